#include "yelm/spec/PayloadRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "yelm/spec/Common/CommonNamespace.h"
#include "yelm/spec/EmptyNamespaces.h"
#include "yelm/spec/System/SystemPayloads.h"

namespace yelm {
namespace {

enum class Kind { kEvent, kInstruction, kContext };

struct Row {
    const char* name;
    Kind kind;
    std::function<bool(const Payload*)> isClass;
    const std::string* namespaceConstant;
    const std::string* nameConstant;
    const std::string* fullNameConstant;
};

template <class T>
Row row(const char* name, Kind kind) {
    return {name,          kind,     [](const Payload* p) { return dynamic_cast<const T*>(p) != nullptr; },
            &T::NAMESPACE, &T::NAME, &T::FULL_NAME};
}

// The System rows of the catalogue.
std::vector<Row> systemRows() {
    using namespace System;
    const Kind E = Kind::kEvent;
    const Kind I = Kind::kInstruction;
    const Kind C = Kind::kContext;
    return {
        row<Abort>("Abort", I),
        row<Ack>("Ack", E),
        row<AudioStore>("AudioStore", E),
        row<AudioStoreStreamFinished>("AudioStoreStreamFinished", E),
        row<AutoLock>("AutoLock", I),
        row<ChangeVoiceAssistantLogo>("ChangeVoiceAssistantLogo", I),
        row<CheckScreenUnlocked>("CheckScreenUnlocked", I),
        row<ClientPing>("ClientPing", E),
        row<DeviceState>("DeviceState", C),
        row<DisplayState>("DisplayState", C),
        row<EnvSwitch>("EnvSwitch", I),
        row<EventRoute>("EventRoute", C),
        row<Exception>("Exception", I),
        row<FileStoreFailedNotification>("FileStoreFailedNotification", I),
        row<Heartbeat>("Heartbeat", I),
        row<LockScreen>("LockScreen", I),
        row<PhoneLag>("PhoneLag", E),
        row<Ping>("Ping", I),
        row<Pong>("Pong", I),
        row<Power>("Power", I),
        row<ReportPhoneLag>("ReportPhoneLag", I),
        row<Scene>("Scene", C),
        row<SetKeluDatabase>("SetKeluDatabase", I),
        row<SetProperty>("SetProperty", I),
        row<Sleep>("Sleep", I),
        row<SwitchKeluDatabase>("SwitchKeluDatabase", I),
        row<Theme>("Theme", C),
        row<TruncationNotification>("TruncationNotification", I),
        row<UnlockScreen>("UnlockScreen", I),
        row<UpgradeRom>("UpgradeRom", I),
    };
}

TEST(PayloadRegistryTest, EverySystemRowCreatesItsClass) {
    const std::vector<Row> rows = systemRows();
    ASSERT_EQ(30u, rows.size());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::shared_ptr<Payload> payload;
        ASSERT_TRUE(createPayload("System", r.name, payload));
        ASSERT_NE(nullptr, payload);
        EXPECT_TRUE(r.isClass(payload.get()));
        EXPECT_EQ(r.kind == Kind::kEvent, dynamic_cast<EventPayload*>(payload.get()) != nullptr);
        EXPECT_EQ(r.kind == Kind::kInstruction, dynamic_cast<InstructionPayload*>(payload.get()) != nullptr);
        EXPECT_EQ(r.kind == Kind::kContext, dynamic_cast<ContextPayload*>(payload.get()) != nullptr);
        // The constants the builders stamp headers with are the registry's keys.
        EXPECT_EQ(System::NAMESPACE, *r.namespaceConstant);
        EXPECT_EQ(r.name, *r.nameConstant);
        EXPECT_EQ("System." + std::string(r.name), *r.fullNameConstant);
    }
}

TEST(PayloadRegistryTest, UnknownPairsAreRefusedAndLeaveTheOutputAlone) {
    const std::pair<const char*, const char*> unknown[] = {
        {"system", "Ack"},
        {"System", "ack"},
        {"System ", "Ack"},
        {"System", "Ack "},
        {"", ""},
        {"System", ""},
        {"", "Ack"},
        {"System", "System.Ack"},
        {"System", "BluetoothDeviceInfo"},
        {"System", "DeviceScreen"},
        {"Common", "UserInfo"},
        {"Common", "PropItem"},
        {"Common", "GeneralQuickAppInfo"},
        {"Experiments", "Ack"},
        {"TrackLogV3", "Ping"},
        {"Sys", "Ack"},
        {"SystemX", "Ack"},
    };
    for (const auto& [ns, name] : unknown) {
        SCOPED_TRACE(std::string(ns) + "/" + name);
        auto old = std::make_shared<System::Pong>();
        std::shared_ptr<Payload> out = old;
        EXPECT_FALSE(createPayload(ns, name, out));
        EXPECT_EQ(old, out);
    }
    EXPECT_EQ("Common", Common::NAMESPACE);
    EXPECT_EQ("Experiments", Experiments::NAMESPACE);
    EXPECT_EQ("TrackLogV3", TrackLogV3::NAMESPACE);
}

TEST(PayloadRegistryTest, EachCallMakesANewObjectAndReleasesTheOld) {
    std::shared_ptr<Payload> out = std::make_shared<System::Pong>();
    std::weak_ptr<Payload> old = out;
    ASSERT_TRUE(createPayload("System", "Ping", out));
    EXPECT_TRUE(old.expired());
    EXPECT_NE(nullptr, std::dynamic_pointer_cast<System::Ping>(out));

    std::shared_ptr<Payload> second;
    ASSERT_TRUE(createPayload("System", "Ping", second));
    EXPECT_NE(out, second);
}

TEST(PayloadRegistryTest, CreatedObjectsAreEmpty) {
    std::shared_ptr<Payload> out;
    ASSERT_TRUE(createPayload("System", "DeviceState", out));
    auto state = std::static_pointer_cast<System::DeviceState>(out);
    EXPECT_FALSE(state->mode.hasValue());
    EXPECT_FALSE(state->screen.hasValue());
    EXPECT_FALSE(state->bluetooth_device_infos.hasValue());

    ASSERT_TRUE(createPayload("System", "PhoneLag", out));
    auto lag = std::static_pointer_cast<System::PhoneLag>(out);
    EXPECT_TRUE(lag->data.isNull());
    EXPECT_EQ(System::DiagnoseType{0}, lag->diagnose);

    ASSERT_TRUE(createPayload("System", "Exception", out));
    auto exception = std::static_pointer_cast<System::Exception>(out);
    EXPECT_EQ(0, exception->code);
    EXPECT_EQ("", exception->message);
    EXPECT_FALSE(exception->id.hasValue());
}

}  // namespace
}  // namespace yelm
