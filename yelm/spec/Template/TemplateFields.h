// For a field list kept out of its header: the full-screen weather fragments hold a Template::WeatherItem,
// whose header theirs must not include, so their list is defined in their .cpp, after both headers, and
// instantiated there for both visitors. Every Template class keeps its list in its header.
//
//     template <class V>
//     void WeatherFragmentData::fields(V& v) { ... }
//     YELM_TEMPLATE_FIELDS(WeatherFragmentData);
#pragma once

#include "yelm/spec/FieldBinding.h"

#define YELM_TEMPLATE_FIELDS(Class)                                         \
    template void Class::fields<::yelm::FieldReader>(::yelm::FieldReader&); \
    template void Class::fields<::yelm::FieldWriter>(::yelm::FieldWriter&)
