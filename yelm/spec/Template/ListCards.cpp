#include "yelm/spec/Template/ListCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void ListsMoreItem::fields(V& v) {
    v.field("title", title);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(ListsMoreItem);

template <class V>
void Lists::fields(V& v) {
    v.field("title", title);
    v.field("skill_icon", skill_icon);
    v.field("items", items);
    v.field("more", more);
    v.field("item_display_type", item_display_type);
    v.field("background", background);
    v.field("display", display);
    v.field("type", type);
}
YELM_TEMPLATE_FIELDS(Lists);

template <class V>
void QabotLists::fields(V& v) {
    v.field("title", title);
    v.field("items", items);
    v.field("launcher", launcher);
    v.field("skill_icon", skill_icon);
    v.field("display", display);
    v.field("max_row_num", max_row_num);
}
YELM_TEMPLATE_FIELDS(QabotLists);

}  // namespace yelm::Template
