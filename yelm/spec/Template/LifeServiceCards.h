// The life-service cards: stocks, hotels, shop recommendations, bus lines and the driving restriction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Common/CommonEnums.h"
#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Map/MapTypes.h"
#include "yelm/spec/Template/Button.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/TemplateNamespace.h"

// The field lists are defined in LifeServiceCards.cpp (TemplateFields.h says why).

namespace yelm::Template {

YELM_ENUM(SmartHotelCategory, smartHotelCategory, "SUMMARY", "WIFI", "RESTAURANT", "BREAKFAST", "LOBBYBAR",
          "GYM", "COSMETIC", "SHOPPING", "ATM", "BUSINESS", "MEETING", "PARKING", "STADIUM", "CHILDCARE",
          "GARDEN", "AROUND", "POOL", "WASH_HOUSE", "CARDS_ROOM", "FRONT_PHONE", "CHECKOUT_TIME",
          "COMPLAINT_PHONE", "UMBRELLA_BORROW", "TAKEOUT_COLLECT", "DELIVERY_COLLECT", "LEFT_LUGGAGE",
          "LOCATION")

// One quote.
struct StockDetail : BoundPayload<StockDetail> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> code;
    Optional<std::string> market;
    Optional<std::string> name;
    Optional<double> highest_price;
    Optional<double> lowest_price;
    Optional<double> close_price;
    Optional<double> cur_price;
    Optional<double> change_amount;
    Optional<double> change_ratio;

    template <class V>
    void fields(V& v);
};

// "Template.Stock", an instruction: stock quotes.
struct Stock : BoundPayload<Stock, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Stock");
    std::vector<std::shared_ptr<StockDetail>> stocks;
    Optional<std::string> tip;
    Optional<std::string> h5_url;
    Optional<std::shared_ptr<Launcher>> intent;  // the launch target travels under the key "intent"

    template <class V>
    void fields(V& v);
};

// The wifi of a hotel with its icon.
struct SmartHotelWifi : BoundPayload<SmartHotelWifi> {
    static constexpr char LOG_TAG[] = "Template";
    std::string wifi;
    Optional<std::shared_ptr<Image>> icon;

    template <class V>
    void fields(V& v);
};

// A base fact of a hotel with its icon.
struct SmartHotelBaseInfo : BoundPayload<SmartHotelBaseInfo> {
    static constexpr char LOG_TAG[] = "Template";
    std::string text;
    Optional<std::shared_ptr<Image>> icon;

    template <class V>
    void fields(V& v);
};

// The hotel's summary.
struct SmartHotelSummary : BoundPayload<SmartHotelSummary> {
    static constexpr char LOG_TAG[] = "Template";
    std::string content;
    Optional<std::shared_ptr<Image>> icon;
    Optional<std::shared_ptr<SmartHotelWifi>> wifi;
    Optional<std::vector<std::shared_ptr<SmartHotelBaseInfo>>> base_infos;

    template <class V>
    void fields(V& v);
};

// Where a facility is, with an icon.
struct FacilityLocation : BoundPayload<FacilityLocation> {
    static constexpr char LOG_TAG[] = "Template";
    std::string location;
    Optional<std::shared_ptr<Image>> icon;

    template <class V>
    void fields(V& v);
};

// When a facility is open, with an icon.
struct FacilityTime : BoundPayload<FacilityTime> {
    static constexpr char LOG_TAG[] = "Template";
    std::string time;
    Optional<std::shared_ptr<Image>> icon;

    template <class V>
    void fields(V& v);
};

// One facility.
struct SmartHotelFacility : BoundPayload<SmartHotelFacility> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    Optional<std::shared_ptr<Image>> image;
    Optional<std::shared_ptr<FacilityLocation>> location;
    Optional<std::shared_ptr<FacilityTime>> time;
    Optional<std::string> desc;

    template <class V>
    void fields(V& v);
};

// One hotel.
struct SmartHotel : BoundPayload<SmartHotel> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> name;
    Optional<std::shared_ptr<Image>> image;
    Optional<std::shared_ptr<SmartHotelSummary>> summary;
    Optional<std::vector<std::shared_ptr<SmartHotelFacility>>> facilities;
    Optional<SmartHotelCategory> category;
    Optional<std::vector<std::shared_ptr<SmartHotelBaseInfo>>> base_infos;

    template <class V>
    void fields(V& v);
};

// The shop's facts.
struct ShopInfo : BoundPayload<ShopInfo> {
    static constexpr char LOG_TAG[] = "Template";
    std::string name;
    Optional<std::string> location;
    Optional<std::string> distance;  // distance as display text
    Optional<float> score;
    Optional<std::string> average_price;
    Optional<std::string> tag;
    Optional<std::string> coupon;
    Optional<bool> open;
    Optional<std::shared_ptr<Image>> logo;

    template <class V>
    void fields(V& v);
};

// One recommended shop.
struct ShopRecommendationItem : BoundPayload<ShopRecommendationItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<ShopInfo> shop_info;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<Button>> button;

    template <class V>
    void fields(V& v);
};

// "Template.ShopRecommendation", an instruction: recommended shops.
struct ShopRecommendation : BoundPayload<ShopRecommendation, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "ShopRecommendation");
    std::vector<std::shared_ptr<ShopRecommendationItem>> items;
    Optional<std::shared_ptr<Image>> skill_icon;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v);
};

// "Template.BuslineInfo", an instruction: bus-line information: the lines, a bus name and the current
// station.
struct BuslineInfo : BoundPayload<BuslineInfo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "BuslineInfo");
    std::vector<std::shared_ptr<Map::Busline>> lines;
    std::string bus_name;
    std::string current_station;
    Optional<std::shared_ptr<Image>> skill_icon;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v);
};

// "Template.RestrictDriving", an instruction: the driving restriction of a day.
struct RestrictDriving : BoundPayload<RestrictDriving, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "RestrictDriving");
    std::string description;
    std::vector<int32_t> numbers;
    Optional<std::string> date;
    Optional<Common::WeekDay> week_day;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<Image>> skill_icon;

    template <class V>
    void fields(V& v);
};

// "Template.SmartHotels", an instruction: hotel information.
struct SmartHotels : BoundPayload<SmartHotels, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "SmartHotels");
    std::vector<std::shared_ptr<SmartHotel>> hotels;

    template <class V>
    void fields(V& v);
};

}  // namespace yelm::Template
