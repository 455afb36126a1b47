#include "yelm/spec/Template/PersonCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void Cineaste::fields(V& v) {
    v.field("name", name);
    v.field("id", id);
    v.field("avatar", avatar);
    v.field("meta_id", meta_id);
}
YELM_TEMPLATE_FIELDS(Cineaste);

template <class V>
void CineasteWithTag::fields(V& v) {
    v.field("cineaste", cineaste);
    v.field("tags", tags);
}
YELM_TEMPLATE_FIELDS(CineasteWithTag);

template <class V>
void PersonDisambiguation::fields(V& v) {
    v.field("hits", hits);
    v.field("candidates", candidates);
}
YELM_TEMPLATE_FIELDS(PersonDisambiguation);

template <class V>
void PersonSearchList::fields(V& v) {
    v.field("hit_level", hit_level);
    v.field("hits", hits);
    v.field("cineastes", cineastes);
}
YELM_TEMPLATE_FIELDS(PersonSearchList);

template <class V>
void PersonDetail::fields(V& v) {
    v.field("cineaste", cineaste);
}
YELM_TEMPLATE_FIELDS(PersonDetail);

}  // namespace yelm::Template
