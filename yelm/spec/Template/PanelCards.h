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

// The field lists are defined in PanelCards.cpp (TemplateFields.h says why).

namespace yelm::Template {

YELM_ENUM(SwitchPanelType, switchPanelType, "UNKNOWN", "DEFAULT", "COUNTDOWN")
YELM_ENUM(TableType, tableType, "UNKNOWN", "NBA_STANDINGS", "WORLD_CUP_STANDINGS", "WORLD_CUP_SQUAD_LISTS",
          "WORLD_CUP_BEST_GOALSCORERS")

// "Template.SwitchPanel", an instruction: the switch of one device or function.
struct SwitchPanel : BoundPayload<SwitchPanel, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "SwitchPanel");
    std::shared_ptr<Title> title;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::string> status;  // switch state as text
    Optional<SwitchPanelType> type;
    Optional<std::shared_ptr<LocalTarget>> target;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;
    Optional<std::string> number_title;

    template <class V>
    void fields(V& v);
};

// One switch.
struct SwitchItem : BoundPayload<SwitchItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    Optional<std::string> status;
    Optional<std::shared_ptr<LocalTarget>> target;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<std::string> number_title;

    template <class V>
    void fields(V& v);
};

// "Template.SwitchPanelList", an instruction: several switches.
struct SwitchPanelList : BoundPayload<SwitchPanelList, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "SwitchPanelList");
    std::vector<std::shared_ptr<SwitchItem>> titles;
    std::shared_ptr<Image> skill_icon;
    Optional<std::shared_ptr<Launcher>> launcher;
    Optional<SwitchPanelType> type;
    Optional<std::vector<std::shared_ptr<SwitchItem>>> items;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v);
};

// A smart device.
struct DeviceInfoV1 : BoundPayload<DeviceInfoV1> {
    static constexpr char LOG_TAG[] = "Template";
    std::string device_id;
    std::string category;
    Optional<std::string> room;

    template <class V>
    void fields(V& v);
};

// One device entry.
struct DeviceItem : BoundPayload<DeviceItem> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> title;
    Optional<std::shared_ptr<DeviceInfoV1>> info;
    Optional<std::vector<std::shared_ptr<Image>>> images;
    Optional<std::shared_ptr<Launcher>> launcher;

    template <class V>
    void fields(V& v);
};

// "Template.DeviceList", an instruction: a list of smart devices.
struct DeviceList : BoundPayload<DeviceList, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "DeviceList");
    std::vector<std::shared_ptr<DeviceItem>> items;
    Optional<std::shared_ptr<Image>> skill_icon;
    bool show_index = false;  // must be a JSON bool
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v);
};

// The title of a table card.
struct TableTitle : BoundPayload<TableTitle> {
    static constexpr char LOG_TAG[] = "Template";
    std::shared_ptr<Title> text;
    Optional<std::shared_ptr<Image>> image;

    template <class V>
    void fields(V& v);
};

// The alignment of a column.
struct Align : BoundPayload<Align> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::string> h_align;
    Optional<std::string> v_align;

    template <class V>
    void fields(V& v);
};

// The layout of a column.
struct TableAttribute : BoundPayload<TableAttribute> {
    static constexpr char LOG_TAG[] = "Template";
    Optional<std::shared_ptr<Align>> align;

    template <class V>
    void fields(V& v);
};

// One column header.
struct TableHeader : BoundPayload<TableHeader> {
    static constexpr char LOG_TAG[] = "Template";
    std::string text;
    Optional<std::shared_ptr<TableAttribute>> attributes;

    template <class V>
    void fields(V& v);
};

// One cell.
struct TableCell : BoundPayload<TableCell> {
    static constexpr char LOG_TAG[] = "Template";
    std::string text;
    Optional<std::shared_ptr<Image>> image;

    template <class V>
    void fields(V& v);
};

// One table.
struct TableData : BoundPayload<TableData> {
    static constexpr char LOG_TAG[] = "Template";
    std::vector<std::shared_ptr<TableHeader>> headers;
    std::vector<std::vector<std::shared_ptr<TableCell>>> data;

    template <class V>
    void fields(V& v);
};

// "Template.Table", an instruction: a table card.
struct Table : BoundPayload<Table, InstructionPayload> {
    YELM_PAYLOAD_NAMES("Template", "Table");
    Optional<std::shared_ptr<TableTitle>> title;
    std::vector<std::shared_ptr<TableData>> values;
    std::shared_ptr<Image> skill_icon;
    Optional<TableType> type;
    Optional<std::shared_ptr<CustomBackground>> background;
    Optional<std::shared_ptr<DisplayCommon>> display;

    template <class V>
    void fields(V& v);
};

}  // namespace yelm::Template
