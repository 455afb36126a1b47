// The switch panels, the device list and the table card.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/FieldBinding.h"
#include "yelm/spec/Template/CustomBackground.h"
#include "yelm/spec/Template/DisplayCommon.h"
#include "yelm/spec/Template/Image.h"
#include "yelm/spec/Template/Launcher.h"
#include "yelm/spec/Template/LocalTarget.h"
#include "yelm/spec/Template/TemplateNamespace.h"
#include "yelm/spec/Template/Title.h"

namespace yelm::Template {

// Positions give the values: "UNKNOWN" is 0, "DEFAULT" 1 and "COUNTDOWN" 2. An unlisted name is
// read as entry 0, so it becomes "UNKNOWN" and not "DEFAULT". New names belong at the end, which
// keeps the existing numbers.
YELM_ENUM(SwitchPanelType, switchPanelType, "UNKNOWN", "DEFAULT", "COUNTDOWN")
YELM_ENUM(TableType, tableType, "UNKNOWN", "NBA_STANDINGS", "WORLD_CUP_STANDINGS", "WORLD_CUP_SQUAD_LISTS",
          "WORLD_CUP_BEST_GOALSCORERS")

// "Template.SwitchPanel", an instruction: the switch of one device or function.
struct SwitchPanel : BoundPayload<SwitchPanel, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "SwitchPanel");
    // Title and skill_icon are the required objects of this card. They start as null and must both
    // be set before a card built in code is written, because writing stops at the first null one.
    std::shared_ptr<Title> title;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    // Free text, so unlike type below it has no list of names, and any string is kept as it came.
    Optional<std::string> status;  // switch state as text
    Optional<SwitchPanelType> type;
    Optional<std::shared_ptr<LocalTarget>> target;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<std::string> number_title;

    // The two required objects come first. A malformed optional field after them still fails the
    // read, but title and skill_icon are then already filled in.
    template <class V>
    void fields(V& v) {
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
};

// One switch.
struct SwitchItem : BoundPayload<SwitchItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    Optional<std::string> status;
    Optional<std::shared_ptr<LocalTarget>> target;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::string> number_title;

    // Only the title is required, so {"title":{...}} with a valid title is a complete switch.
    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("status", status);
        v.field("target", target);
        v.field("launcher", launcher);
        v.field("number_title", number_title);
    }
};

// "Template.SwitchPanelList", an instruction: several switches.
struct SwitchPanelList : BoundPayload<SwitchPanelList, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "SwitchPanelList");
    // Holds whole switches, not Title objects, despite the name. It is required, though the array
    // may be empty.
    std::vector<std::shared_ptr<SwitchItem>> titles;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<SwitchPanelType> type;
    // Same element type as titles, but the key may be missing. Unset and set to an empty vector
    // are different states, and the two lists are read separately, with no merging or comparison
    // here.
    Optional<std::vector<std::shared_ptr<SwitchItem>>> items;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    // A refused switch in titles stops the read at once, which leaves skill_icon null and the
    // optional fields unset.
    template <class V>
    void fields(V& v) {
        v.field("titles", titles);
        v.field("skill_icon", skill_icon);
        v.field("launcher", launcher);
        v.field("type", type);
        v.field("items", items);
        v.field("background", background);
        v.field("display", display);
    }
};

// A smart device.
struct DeviceInfoV1 : BoundPayload<DeviceInfoV1> {
    static constexpr char LOG_TAG[] = "Template";
    std::string device_id;
    std::string category;
    Optional<std::string> room;

    // Device_id and category must both be present as strings; a device without a room is accepted
    // and room stays unset.
    template <class V>
    void fields(V& v) {
        v.field("device_id", device_id);
        v.field("category", category);
        v.field("room", room);
    }
};

// One device entry.
struct DeviceItem : BoundPayload<DeviceItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    Optional<std::shared_ptr<DeviceInfoV1>> info;
    // Unset when the key is missing, set and empty when the JSON holds an empty array.
    Optional<std::vector<std::shared_ptr<Image>>> images;
    Optional<std::shared_ptr<Launcher>> launcher;

    // Info may be absent, but if it is given without its device_id or category the entry is
    // refused, and that refusal empties the list in DeviceList.
    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("info", info);
        v.field("images", images);
        v.field("launcher", launcher);
    }
};

// "Template.DeviceList", an instruction: a list of smart devices.
struct DeviceList : BoundPayload<DeviceList, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "DeviceList");
    std::vector<std::shared_ptr<DeviceItem>> items;
    Optional<std::shared_ptr<Image>> skill_icon;
    // Not Optional, so the key is required. The false is a starting value, not a fallback for a
    // missing key.
    bool show_index = false;  // must be a JSON bool
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    // Show_index is the last required field, but the optional skill_icon is read before it. A
    // malformed icon therefore ends the read with show_index still false, whatever the JSON says.
    template <class V>
    void fields(V& v) {
        v.field("items", items);
        v.field("skill_icon", skill_icon);
        v.field("show_index", show_index);
        v.field("background", background);
        v.field("display", display);
    }
};

// The title of a table card.
struct TableTitle : BoundPayload<TableTitle> {
    static constexpr char LOG_TAG[] = "Template";
    // A Title object, whereas the text of TableHeader and TableCell is a plain string.
    std::shared_ptr<Title> text;
    Optional<std::shared_ptr<Image>> image;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("image", image);
    }
};

// The alignment of a column.
struct Align : BoundPayload<Align> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> h_align;
    Optional<std::string> v_align;

    // Both alignments are optional text, so an empty object is accepted and the values are not
    // checked against any list of names.
    template <class V>
    void fields(V& v) {
        v.field("h_align", h_align);
        v.field("v_align", v_align);
    }
};

// The layout of a column.
struct TableAttribute : BoundPayload<TableAttribute> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::shared_ptr<Align>> align;

    // With its single optional field, this accepts an empty object too. Code that wants an
    // alignment must check attributes, align and the wanted direction, each of which may be unset.
    template <class V>
    void fields(V& v) {
        v.field("align", align);
    }
};

// One column header.
struct TableHeader : BoundPayload<TableHeader> {
    static constexpr char LOG_TAG[] = "Template";
    std::string text;
    Optional<std::shared_ptr<TableAttribute>> attributes;

    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("attributes", attributes);
    }
};

// One cell.
struct TableCell : BoundPayload<TableCell> {
    static constexpr char LOG_TAG[] = "Template";
    std::string text;
    Optional<std::shared_ptr<Image>> image;

    // The text key is required in each cell, but it may be an empty string, which is how a cell
    // with only an image can be given.
    template <class V>
    void fields(V& v) {
        v.field("text", text);
        v.field("image", image);
    }
};

// One table.
struct TableData : BoundPayload<TableData> {
    static constexpr char LOG_TAG[] = "Template";
    std::vector<std::shared_ptr<TableHeader>> headers;
    // A list of lists of cells. Nothing here ties the length of an inner list to the number of
    // headers, so an index that is valid in headers must still be checked against the inner list.
    std::vector<std::vector<std::shared_ptr<TableCell>>> data;

    // Both arrays are required and may be empty. One refused cell refuses this table, and that in
    // turn empties values in the card.
    template <class V>
    void fields(V& v) {
        v.field("headers", headers);
        v.field("data", data);
    }
};

// "Template.Table", an instruction: a table card.
struct Table : BoundPayload<Table, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Table");
    // Optional for the card, but if a title is given its text object is required.
    Optional<std::shared_ptr<TableTitle>> title;
    std::vector<std::shared_ptr<TableData>> values;
    std::shared_ptr<Image> skill_icon;
    Optional<TableType> type;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    // The optional title is read first, so a malformed one ends the read before values and
    // skill_icon. When writing, a null skill_icon cuts off type, background and display, even if
    // they are set.
    template <class V>
    void fields(V& v) {
        v.field("title", title);
        v.field("values", values);
        v.field("skill_icon", skill_icon);
        v.field("type", type);
        v.field("background", background);
        v.field("display", display);
    }
};

}  // namespace yelm::Template
