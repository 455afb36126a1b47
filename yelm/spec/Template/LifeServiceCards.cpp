#include "yelm/spec/Template/LifeServiceCards.h"

#include "yelm/spec/Template/TemplateFields.h"

namespace yelm::Template {

template <class V>
void StockDetail::fields(V& v) {
    v.field("code", code);
    v.field("market", market);
    v.field("name", name);
    v.field("highest_price", highest_price);
    v.field("lowest_price", lowest_price);
    v.field("close_price", close_price);
    v.field("cur_price", cur_price);
    v.field("change_amount", change_amount);
    v.field("change_ratio", change_ratio);
}
YELM_TEMPLATE_FIELDS(StockDetail);

template <class V>
void Stock::fields(V& v) {
    v.field("stocks", stocks);
    v.field("tip", tip);
    v.field("h5_url", h5_url);
    v.field("intent", intent);
}
YELM_TEMPLATE_FIELDS(Stock);

template <class V>
void SmartHotelWifi::fields(V& v) {
    v.field("wifi", wifi);
    v.field("icon", icon);
}
YELM_TEMPLATE_FIELDS(SmartHotelWifi);

template <class V>
void SmartHotelBaseInfo::fields(V& v) {
    v.field("text", text);
    v.field("icon", icon);
}
YELM_TEMPLATE_FIELDS(SmartHotelBaseInfo);

template <class V>
void SmartHotelSummary::fields(V& v) {
    v.field("content", content);
    v.field("icon", icon);
    v.field("wifi", wifi);
    v.field("base_infos", base_infos);
}
YELM_TEMPLATE_FIELDS(SmartHotelSummary);

template <class V>
void FacilityLocation::fields(V& v) {
    v.field("location", location);
    v.field("icon", icon);
}
YELM_TEMPLATE_FIELDS(FacilityLocation);

template <class V>
void FacilityTime::fields(V& v) {
    v.field("time", time);
    v.field("icon", icon);
}
YELM_TEMPLATE_FIELDS(FacilityTime);

template <class V>
void SmartHotelFacility::fields(V& v) {
    v.field("name", name);
    v.field("image", image);
    v.field("location", location);
    v.field("time", time);
    v.field("desc", desc);
}
YELM_TEMPLATE_FIELDS(SmartHotelFacility);

template <class V>
void SmartHotel::fields(V& v) {
    v.field("name", name);
    v.field("image", image);
    v.field("summary", summary);
    v.field("facilities", facilities);
    v.field("category", category);
    v.field("base_infos", base_infos);
}
YELM_TEMPLATE_FIELDS(SmartHotel);

template <class V>
void ShopInfo::fields(V& v) {
    v.field("name", name);
    v.field("location", location);
    v.field("distance", distance);
    v.field("score", score);
    v.field("average_price", average_price);
    v.field("tag", tag);
    v.field("coupon", coupon);
    v.field("open", open);
    v.field("logo", logo);
}
YELM_TEMPLATE_FIELDS(ShopInfo);

template <class V>
void ShopRecommendationItem::fields(V& v) {
    v.field("shop_info", shop_info);
    v.field("launcher", launcher);
    v.field("button", button);
}
YELM_TEMPLATE_FIELDS(ShopRecommendationItem);

template <class V>
void ShopRecommendation::fields(V& v) {
    v.field("items", items);
    v.field("skill_icon", skill_icon);
    v.field("background", background);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(ShopRecommendation);

template <class V>
void BuslineInfo::fields(V& v) {
    v.field("lines", lines);
    v.field("bus_name", bus_name);
    v.field("current_station", current_station);
    v.field("skill_icon", skill_icon);
    v.field("display", display);
}
YELM_TEMPLATE_FIELDS(BuslineInfo);

template <class V>
void RestrictDriving::fields(V& v) {
    v.field("description", description);
    v.field("numbers", numbers);
    v.field("date", date);
    v.field("week_day", week_day);
    v.field("launcher", launcher);
    v.field("skill_icon", skill_icon);
}
YELM_TEMPLATE_FIELDS(RestrictDriving);

template <class V>
void SmartHotels::fields(V& v) {
    v.field("hotels", hotels);
}
YELM_TEMPLATE_FIELDS(SmartHotels);

}  // namespace yelm::Template
