// The payload classes of the Map namespace: route planning between points of interest or places given as
// text, waypoints, searches along the route, traffic queries, map directives, modes and preferences, feature
// switches, tips with places, and bus-line information.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Map/MapEnums.h"
#include "yelm/spec/Map/MapNamespace.h"
#include "yelm/spec/Map/MapTypes.h"
#include "yelm/spec/Template/Image.h"

namespace yelm::Map {

// ---- Instruction payloads.

struct AddMidPoi : BoundPayload<AddMidPoi, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "AddMidPoi");
    std::shared_ptr<Poi> poi;

    template <class V>
    void fields(V& v) {
        v.field("poi", poi);
    }
};

struct ExecuteDirective : BoundPayload<ExecuteDirective, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "ExecuteDirective");
    Directive directive{};
    Optional<std::string> pkg_name;

    template <class V>
    void fields(V& v) {
        v.field("directive", directive);
        v.field("pkg_name", pkg_name);
    }
};

struct ModifyUsualAddress : BoundPayload<ModifyUsualAddress, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "ModifyUsualAddress");
    PoiType poi_type{};

    template <class V>
    void fields(V& v) {
        v.field("poi_type", poi_type);
    }
};

struct PlanRoute : BoundPayload<PlanRoute, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "PlanRoute");
    std::string pkg_name;
    MapDisplayPage map_display_page{};
    TripMode trip_mode{};
    std::shared_ptr<Poi> start_poi;
    std::shared_ptr<Poi> end_poi;
    std::vector<RoutePreference> route_preference;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("map_display_page", map_display_page);
        v.field("trip_mode", trip_mode);
        v.field("start_poi", start_poi);
        v.field("end_poi", end_poi);
        v.field("route_preference", route_preference);
    }
};

struct RawPlanRoute : BoundPayload<RawPlanRoute, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "RawPlanRoute");
    std::shared_ptr<RawPlace> dest;
    std::shared_ptr<RawPlace> raw_dest;
    Optional<std::shared_ptr<RawPlace>> origin;
    Optional<std::vector<std::shared_ptr<RawPlace>>> passing;  // waypoints
    Optional<std::string> tag;
    Optional<std::string> directive;  // free text, not the Directive enumeration
    std::vector<RoutePreference> route_preference;

    template <class V>
    void fields(V& v) {
        v.field("dest", dest);
        v.field("raw_dest", raw_dest);
        v.field("origin", origin);
        v.field("passing", passing);
        v.field("tag", tag);
        v.field("directive", directive);
        v.field("route_preference", route_preference);
    }
};

struct SetBroadcastMode : BoundPayload<SetBroadcastMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "SetBroadcastMode");
    BroadcastMode mode{};

    template <class V>
    void fields(V& v) {
        v.field("mode", mode);
    }
};

struct SetMapMode : BoundPayload<SetMapMode, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "SetMapMode");
    std::vector<MapMode> map_mode;

    template <class V>
    void fields(V& v) {
        v.field("map_mode", map_mode);
    }
};

struct SetPreference : BoundPayload<SetPreference, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "SetPreference");
    std::vector<RoutePreference> route_preference;

    template <class V>
    void fields(V& v) {
        v.field("route_preference", route_preference);
    }
};

struct ShowTips : BoundPayload<ShowTips, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "ShowTips");
    std::string pkg_name;
    MapDisplayPage map_display_page{};
    TripMode trip_mode{};
    std::vector<std::shared_ptr<Place>> items;
    std::vector<RoutePreference> route_preference;
    Optional<std::shared_ptr<Template::Image>> skill_icon;

    template <class V>
    void fields(V& v) {
        v.field("pkg_name", pkg_name);
        v.field("map_display_page", map_display_page);
        v.field("trip_mode", trip_mode);
        v.field("items", items);
        v.field("route_preference", route_preference);
        v.field("skill_icon", skill_icon);
    }
};

// A map feature switched: TurnOn, TurnOff.
template <class Self>
struct FeatureSwitch : BoundPayload<Self, InstructionPayload> {
    Feature feature{};

    template <class V>
    void fields(V& v) {
        v.field("feature", feature);
    }
};

struct TurnOff : FeatureSwitch<TurnOff> {
    YELM_PAYLOAD_NAMES("Map", "TurnOff");
};
struct TurnOn : FeatureSwitch<TurnOn> {
    YELM_PAYLOAD_NAMES("Map", "TurnOn");
};

// A place named by text: QueryTrafficCondition, SearchAlong.
template <class Self>
struct NamedQuery : BoundPayload<Self, InstructionPayload> {
    std::string name;

    template <class V>
    void fields(V& v) {
        v.field("name", name);
    }
};

struct QueryTrafficCondition : NamedQuery<QueryTrafficCondition> {
    YELM_PAYLOAD_NAMES("Map", "QueryTrafficCondition");
};
struct SearchAlong : NamedQuery<SearchAlong> {
    YELM_PAYLOAD_NAMES("Map", "SearchAlong");
};

// Instructions without fields.
struct BackToNavigation : BoundPayload<BackToNavigation, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "BackToNavigation");
};
struct ZoomIn : BoundPayload<ZoomIn, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "ZoomIn");
};
struct ZoomOut : BoundPayload<ZoomOut, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "ZoomOut");
};

// ---- Bus lines: the device's event and the cloud's instruction share one layout.

template <class Self, class Kind>
struct BuslineList : BoundPayload<Self, Kind> {
    std::vector<std::shared_ptr<Busline>> lines;

    template <class V>
    void fields(V& v) {
        v.field("lines", lines);
    }
};

struct RefreshBuslines : BuslineList<RefreshBuslines, EventPayload> {
    YELM_PAYLOAD_NAMES("Map", "RefreshBuslines");
};
struct RefreshBuslinesInfo : BuslineList<RefreshBuslinesInfo, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Map", "RefreshBuslinesInfo");
};

// ---- Event payloads.

struct AmbiguousPlaces : BoundPayload<AmbiguousPlaces, EventPayload> {
    YELM_PAYLOAD_NAMES("Map", "AmbiguousPlaces");
    TripMode tripMode{};  // camelCase key, unlike "trip_mode" elsewhere
    std::vector<std::string> places;

    template <class V>
    void fields(V& v) {
        v.field("tripMode", tripMode);
        v.field("places", places);
    }
};

}  // namespace yelm::Map
