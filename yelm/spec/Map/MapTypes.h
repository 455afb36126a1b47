// The nested value types of the Map namespace. Busline is also the element type of a display card's bus-line
// list.
#pragma once

#include <memory>
#include <string>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Map/MapEnums.h"
#include "yelm/spec/Template/Launcher.h"

namespace yelm::Map {

// A point of interest.
struct Poi : BoundPayload<Poi> {
    static constexpr char LOG_TAG[] = "Map";
    PoiType type{};
    std::string name;
    std::string address;
    Optional<std::string> id;
    Optional<double> longitude;  // any JSON number, written as a real
    Optional<double> latitude;

    template <class V>
    void fields(V& v) {
        v.field("type", type);
        v.field("name", name);
        v.field("address", address);
        v.field("id", id);
        v.field("longitude", longitude);
        v.field("latitude", latitude);
    }
};

// A place given only as text.
struct RawPlace : BoundPayload<RawPlace> {
    static constexpr char LOG_TAG[] = "Map";
    std::string keyword;
    Optional<std::string> district;
    Optional<std::string> city;
    Optional<std::string> province;
    Optional<std::string> country;

    template <class V>
    void fields(V& v) {
        v.field("keyword", keyword);
        v.field("district", district);
        v.field("city", city);
        v.field("province", province);
        v.field("country", country);
    }
};

// One entry of a tips list.
struct Place : BoundPayload<Place> {
    static constexpr char LOG_TAG[] = "Map";
    std::shared_ptr<Poi> poi;
    std::string distance;
    Optional<std::shared_ptr<Template::AndroidIntent>> intent;
    Optional<std::shared_ptr<Poi>> start_poi;

    template <class V>
    void fields(V& v) {
        v.field("poi", poi);
        v.field("distance", distance);
        v.field("intent", intent);
        v.field("start_poi", start_poi);
    }
};

// One bus line.
struct Busline : BoundPayload<Busline> {
    static constexpr char LOG_TAG[] = "Map";
    std::string id;
    std::string dest_station_id;
    std::string name;
    std::string description;
    std::shared_ptr<Template::Launcher> launcher;  // launch target of the line

    template <class V>
    void fields(V& v) {
        v.field("id", id);
        v.field("dest_station_id", dest_station_id);
        v.field("name", name);
        v.field("description", description);
        v.field("launcher", launcher);
    }
};

}  // namespace yelm::Map
