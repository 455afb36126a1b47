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
    void fields(V& v) {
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
};

// "Template.Stock", an instruction: stock quotes.
struct Stock : BoundPayload<Stock, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Stock");
    std::vector<std::shared_ptr<StockDetail>> stocks;
    Optional<std::string> tip;
    Optional<std::string> h5_url;
    Optional<std::shared_ptr<Launcher>> intent;  // the launch target travels under the key "intent"

    template <class V>
    void fields(V& v) {
        v.field("stocks", stocks);
        v.field("tip", tip);
        v.field("h5_url", h5_url);
        v.field("intent", intent);
    }
};

// The wifi of a hotel with its icon.
struct SmartHotelWifi : BoundPayload<SmartHotelWifi> {
    static constexpr char LOG_TAG[] = "Template";
    std::string wifi;
    Optional<std::shared_ptr<Image>> icon;

    template <class V>
    void fields(V& v) {
        v.field("wifi", wifi);
        v.field("icon", icon);
    }
};

// A base fact of a hotel with its icon.
struct SmartHotelBaseInfo : BoundPayload<SmartHotelBaseInfo> {
    static constexpr char LOG_TAG[] = "Template";
    std::string text;
    Optional<std::shared_ptr<Image>> icon;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("icon", icon);
    }
};

// The hotel's summary.
struct SmartHotelSummary : BoundPayload<SmartHotelSummary> {
    static constexpr char LOG_TAG[] = "Template";
    std::string content;
    Optional<std::shared_ptr<Image>> icon;
    Optional<std::shared_ptr<SmartHotelWifi>> wifi;
    Optional<std::vector<std::shared_ptr<SmartHotelBaseInfo>>> base_infos;

    template <class V>
    void fields(V& v) {
        v.field("content", content);
        v.field("icon", icon);
        v.field("wifi", wifi);
        v.field("base_infos", base_infos);
    }
};

// Where a facility is, with an icon.
struct FacilityLocation : BoundPayload<FacilityLocation> {
    static constexpr char LOG_TAG[] = "Template";
    std::string location;
    Optional<std::shared_ptr<Image>> icon;

    template <class V>
    void fields(V& v) {
        v.field("location", location);
        v.field("icon", icon);
    }
};

// When a facility is open, with an icon.
struct FacilityTime : BoundPayload<FacilityTime> {
    static constexpr char LOG_TAG[] = "Template";
    std::string time;
    Optional<std::shared_ptr<Image>> icon;

    template <class V>
    void fields(V& v) {
        v.field("time", time);
        v.field("icon", icon);
    }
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
    void fields(V& v) {
        v.field("name", name);
        v.field("image", image);
        v.field("location", location);
        v.field("time", time);
        v.field("desc", desc);
    }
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
    void fields(V& v) {
        v.field("name", name);
        v.field("image", image);
        v.field("summary", summary);
        v.field("facilities", facilities);
        v.field("category", category);
        v.field("base_infos", base_infos);
    }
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
    void fields(V& v) {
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
};

// One recommended shop.
struct ShopRecommendationItem : BoundPayload<ShopRecommendationItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<ShopInfo> shop_info;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::shared_ptr<Button>> button;

    template <class V>
    void fields(V& v) {
        v.field("shop_info", shop_info);
        v.field("launcher", launcher);
        v.field("button", button);
    }
};

// "Template.ShopRecommendation", an instruction: recommended shops.
struct ShopRecommendation : BoundPayload<ShopRecommendation, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "ShopRecommendation");
    std::vector<std::shared_ptr<ShopRecommendationItem>> items;
    Optional<std::shared_ptr<Image>> skill_icon;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("skill_icon", skill_icon);
        v.field("background", background);
        v.field("display", display);
    }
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
    void fields(V& v) {
        v.field("lines", lines);
        v.field("bus_name", bus_name);
        v.field("current_station", current_station);
        v.field("skill_icon", skill_icon);
        v.field("display", display);
    }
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
    void fields(V& v) {
        v.field("description", description);
        v.field("numbers", numbers);
        v.field("date", date);
        v.field("week_day", week_day);
        v.field("launcher", launcher);
        v.field("skill_icon", skill_icon);
    }
};

// "Template.SmartHotels", an instruction: hotel information.
struct SmartHotels : BoundPayload<SmartHotels, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "SmartHotels");
    std::vector<std::shared_ptr<SmartHotel>> hotels;

    template <class V>
    void fields(V& v) {
        v.field("hotels", hotels);
    }
};

}  // namespace yelm::Template
