/*
 * Pins down two things hosts depend on: the names under which capabilities are registered, and the
 * text forms in which StorageCapability keeps typed values. The storage tests work through an
 * in-memory fake whose values map can be filled or inspected directly, so reading and saving are
 * checked separately as well as in a round trip. Most of them preset the output first, because an
 * empty or absent text must leave it alone.
 */
#include "yelm/core/Capability.h"

#include <gtest/gtest.h>

#include <climits>

#include "yelm/core/FakeStorageCapability.h"

namespace yelm {
namespace {

using testing::FakeStorageCapability;

// Hosts register under these exact texts; the spelling of the first is historical and must stay.
TEST(CapabilityTest, RegistryNamesAreTheHostContract) {
    // The interfaces are abstract, so each local struct overrides every remaining pure virtual
    // merely to be constructible. getName is left alone, so the library's own version is tested.
    struct Auth : AuthCapability {
        bool onAuthSuccess(int) override { return false; }
        std::string onGetAuthCode() override { return {}; }
        bool onGetToken(int, bool, std::string&) override { return false; }
        int64_t onGetExpireAt() override { return 0; }
        std::shared_ptr<AuthorizationTokens> onGetAuthorizationTokens() override { return nullptr; }
    } auth;
    struct Connection : ConnectionCapability {
        void onConnected() override {}
        void onDisconnected() override {}
        int getNetworkType() override { return 0; }
        void onLastPackageSend(const std::string&) override {}
        void getNetworkName(std::string&) override {}
        int getWifiSignalLevel() override { return 0; }
    } connection;
    struct Error : ErrorCapability {
        void onError(const std::shared_ptr<YelmError>&) override {}
    } error;
    struct Instructions : InstructionCapability {
        bool processBinary(const uint8_t*, int) override { return false; }
        bool process(const std::shared_ptr<Instruction>&) override { return false; }
    } instruction;
    FakeStorageCapability storage;
    struct Track : TrackCapability {
        void onEventTrack(const std::string&) override {}
        void loadTrackInfo() override {}
    } track;

    // Held as base pointers, so getName is reached by virtual dispatch, as it is for a caller that
    // knows just a Capability.
    const std::pair<const Capability*, const char*> cases[] = {
        {&auth, "AuthCabability"},       {&connection, "ConnectionCapability"},
        {&error, "ErrorCapability"},     {&instruction, "InstructionCapability"},
        {&storage, "StorageCapability"}, {&track, "TrackCapability"},
    };
    for (const auto& [capability, name] : cases) {
        EXPECT_EQ(capability->getName(), name);
        // The text lives for the process: every call hands out the same one.
        EXPECT_EQ(&capability->getName(), &capability->getName()) << name;
    }
}

TEST(StorageCapabilityTest, ReadIntTakesTheLeadingNumber) {
    struct Case {
        const char* stored;
        bool answer;
        int value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {"-17", true, -17},
        {"12abc", true, 12},             // leading digits, then letters
        {"abc", true, 0},                // letters only: 0, still an answer
        {"  7", true, 7},                // leading blanks skipped, as atoi does
        {"99999999999", true, INT_MAX},  // saturates instead of wrapping
        {"-99999999999", true, INT_MIN},
        {"", false, 555},  // empty counts as absent: the preset stays
    };
    for (const Case& c : cases) {
        FakeStorageCapability storage;
        storage.values["k"] = c.stored;
        // 555 is no case's parsed result, so it separates "abc", which answers true and writes 0,
        // from the empty text, which answers false and writes nothing.
        int value = 555;
        EXPECT_EQ(storage.readInt("k", value), c.answer) << c.stored;
        EXPECT_EQ(value, c.value) << c.stored;
    }
    // A key that was never saved must behave like one saved as empty text.
    FakeStorageCapability empty;
    int value = 3;
    EXPECT_FALSE(empty.readInt("never_saved", value));
    EXPECT_EQ(value, 3);
}

TEST(StorageCapabilityTest, ReadLongKeeps64Bits) {
    FakeStorageCapability storage;
    // The number does not fit in 32 bits, so a step through int on the way in or out would change
    // it. The stored text is checked on its own, since two matching errors could cancel out in a
    // round trip.
    ASSERT_TRUE(storage.saveLong("k", -1700000000123LL));
    EXPECT_EQ(storage.values["k"], "-1700000000123");
    int64_t value = 0;
    EXPECT_TRUE(storage.readLong("k", value));
    EXPECT_EQ(value, -1700000000123LL);
    // The largest 64-bit value must be read exactly, not merely as the result of saturation one
    // digit earlier.
    storage.values["k"] = "9223372036854775807";
    EXPECT_TRUE(storage.readLong("k", value));
    EXPECT_EQ(value, INT64_MAX);
}

TEST(StorageCapabilityTest, ReadBoolIsTrueOnlyForTheExactWord) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"false", false}, {"True", false}, {"TRUE", false}, {"1", false}, {"true ", false},
    };
    for (const auto& [stored, expected] : cases) {
        FakeStorageCapability storage;
        storage.values["k"] = stored;
        // Preset to the opposite of the expected result, so the test passes only if readBool
        // really writes. For "True" the preset is true and must become false.
        bool value = !expected;
        EXPECT_TRUE(storage.readBool("k", value)) << stored;
        EXPECT_EQ(value, expected) << stored;
    }
    FakeStorageCapability storage;
    storage.values["k"] = "";
    // Preset to true because false could not be told from a text that was read as not "true".
    bool value = true;
    EXPECT_FALSE(storage.readBool("k", value));
    EXPECT_TRUE(value);
}

TEST(StorageCapabilityTest, SaveFormsAreDecimalWordsAndCompactJson) {
    FakeStorageCapability storage;
    EXPECT_TRUE(storage.saveInt("i", -5));
    EXPECT_TRUE(storage.saveBool("t", true));
    EXPECT_TRUE(storage.saveBool("f", false));
    Json::Value object;
    object["interval"] = 75;
    // Needs the 64-bit JSON type, as the number is beyond the range of int.
    object["expireAt"] = Json::Int64(1700000000000);
    EXPECT_TRUE(storage.saveJson("j", object));
    EXPECT_EQ(storage.values["i"], "-5");
    EXPECT_EQ(storage.values["t"], "true");
    EXPECT_EQ(storage.values["f"], "false");
    // JsonCpp keeps object members sorted by name, so expireAt comes first although interval was
    // assigned first. There are no blanks and no line end.
    EXPECT_EQ(storage.values["j"], R"({"expireAt":1700000000000,"interval":75})");

    Json::Value back;
    EXPECT_TRUE(storage.readJson("j", back));
    EXPECT_EQ(back, object);
}

TEST(StorageCapabilityTest, SaveJsonAnswersTrueWhenTheHostFails) {
    FakeStorageCapability storage;
    // Makes the fake refuse saves: saveInt and saveBool pass that refusal on, while saveJson hides
    // it, so its answer does not show that anything was stored.
    storage.failSaves = true;
    EXPECT_TRUE(storage.saveJson("j", Json::Value(Json::objectValue)));
    EXPECT_FALSE(storage.saveInt("i", 1));
    EXPECT_FALSE(storage.saveBool("b", true));
    // The fake counts attempts, refused ones included: one each for saveJson, saveInt and
    // saveBool. This shows that saveJson did reach the host.
    EXPECT_EQ(storage.saves, 3);
    EXPECT_TRUE(storage.values.empty());
}

TEST(StorageCapabilityTest, ReadJsonOfBadTextAnswersFalse) {
    FakeStorageCapability storage;
    // Text that is present but does not parse; the absent key below covers the other way to get
    // false, with no text at all.
    storage.values["j"] = "{not json";
    Json::Value value;
    EXPECT_FALSE(storage.readJson("j", value));
    EXPECT_FALSE(storage.readJson("absent", value));
}

}  // namespace
}  // namespace yelm
