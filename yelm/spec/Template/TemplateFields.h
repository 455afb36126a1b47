// The field lists of the cards and of their nested types are defined in the .cpp of their group and compiled
// there once, for both visitors; their headers only declare them. So the registry file that creates the
// cards, and a namespace that embeds one of these types, do not instantiate the whole tree of nested readers
// again. (The small shared value types, Image, Launcher and the like, keep their lists in their headers.)
//
//     template <class V>
//     void Lists::fields(V& v) { ... }
//     YELM_TEMPLATE_FIELDS(Lists);
#pragma once

#include "yelm/spec/FieldBinding.h"

#define YELM_TEMPLATE_FIELDS(Class)                                         \
    template void Class::fields<::yelm::FieldReader>(::yelm::FieldReader&); \
    template void Class::fields<::yelm::FieldWriter>(::yelm::FieldWriter&)
