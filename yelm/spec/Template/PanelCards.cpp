#include "yelm/spec/Template/PanelCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void SwitchPanel::fields(V& v) {
    v.field("title", title);
    v.field("skill_icon", skill_icon);
    v.field("launcher", launcher);
    v.field("status", status);
    v.field("type", type);
    v.field("target", target);
    v.field("background", background);
    v.field("display", display);
    v.field("number_title", number_title);
}
YELM_TEMPLATE_FIELDS(SwitchPanel);

template <class V>
void SwitchItem::fields(V& v) {
    v.field("title", title);
    v.field("status", status);
    v.field("target", target);
    v.field("launcher", launcher);
    v.field("number_title", number_title);
}
YELM_TEMPLATE_FIELDS(SwitchItem);

template <class V>
void SwitchPanelList::fields(V& v) {
    v.field("titles", titles);
    v.field("skill_icon", skill_icon);
    v.field("launcher", launcher);
    v.field("type", type);
    v.field("items", items);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(SwitchPanelList);

template <class V>
void DeviceInfoV1::fields(V& v) {
    v.field("device_id", device_id);
    v.field("category", category);
    v.field("room", room);
}
YELM_TEMPLATE_FIELDS(DeviceInfoV1);

template <class V>
void DeviceItem::fields(V& v) {
    v.field("title", title);
    v.field("info", info);
    v.field("images", images);
    v.field("launcher", launcher);
}
YELM_TEMPLATE_FIELDS(DeviceItem);

template <class V>
void DeviceList::fields(V& v) {
    v.field("items", items);
    v.field("skill_icon", skill_icon);
    v.field("show_index", show_index);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(DeviceList);

template <class V>
void TableTitle::fields(V& v) {
    v.field("text", text);
    v.field("image", image);
}
YELM_TEMPLATE_FIELDS(TableTitle);

template <class V>
void Align::fields(V& v) {
    v.field("h_align", h_align);
    v.field("v_align", v_align);
}
YELM_TEMPLATE_FIELDS(Align);

template <class V>
void TableAttribute::fields(V& v) {
    v.field("align", align);
}
YELM_TEMPLATE_FIELDS(TableAttribute);

template <class V>
void TableHeader::fields(V& v) {
    v.field("text", text);
    v.field("attributes", attributes);
}
YELM_TEMPLATE_FIELDS(TableHeader);

template <class V>
void TableCell::fields(V& v) {
    v.field("text", text);
    v.field("image", image);
}
YELM_TEMPLATE_FIELDS(TableCell);

template <class V>
void TableData::fields(V& v) {
    v.field("headers", headers);
    v.field("data", data);
}
YELM_TEMPLATE_FIELDS(TableData);

template <class V>
void Table::fields(V& v) {
    v.field("title", title);
    v.field("values", values);
    v.field("skill_icon", skill_icon);
    v.field("type", type);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(Table);

}  // namespace yelm::Template
