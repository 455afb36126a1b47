#include "yelm/core/StorageManager.h"

#include <gtest/gtest.h>

#include "yelm/core/FakeStorageCapability.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/core/TestLogCapture.h"

namespace yelm {
namespace {

using testing::FakeStorageCapability;
using testing::TestLogCapture;

std::unique_ptr<YelmConfig> configWithClientId(const char* clientId) {
    auto config = std::make_unique<YelmConfig>();
    config->setString(YelmConfig::Auth::CLIENT_ID, clientId);
    return config;
}

TEST(StorageManagerTest, KeyJoinsClientDeviceAndSchemeTag) {
    const std::pair<int, const char*> cases[] = {
        {1, "c1_d1_DO-TOKEN-V1_token_info"},        {2, "c1_d1_ZUBO-TOKEN-V1_token_info"},
        {3, "c1_d1_TP-TOKEN-V1_token_info"},        {4, "c1_d1_AO-TOKEN-V1_token_info"},
        {5, "c1_d1_AA-TOKEN-V1_token_info"},        {6, "c1_d1_unknown_auth_type_token_info"},
        {0, "c1_d1_unknown_auth_type_token_info"},  {-1, "c1_d1_unknown_auth_type_token_info"},
        {99, "c1_d1_unknown_auth_type_token_info"},
    };
    auto config = configWithClientId("c1");
    for (const auto& [authType, key] : cases) {
        StorageManager manager(std::make_shared<FakeStorageCapability>(), authType, "d1", *config);
        EXPECT_EQ(manager.makeKey(StorageKeys::TOKEN_INFO), key) << authType;
    }
}

TEST(StorageManagerTest, IdsAreNotEscaped) {
    auto config = configWithClientId("a_b");
    StorageManager manager(std::make_shared<FakeStorageCapability>(), 1, "c", *config);
    EXPECT_EQ(manager.makeKey("x"), "a_b_c_DO-TOKEN-V1_x");
}

TEST(StorageManagerTest, MissingClientIdLeavesAnEmptyPrefixPartAndALogLine) {
    TestLogCapture log;
    YelmConfig config;
    StorageManager manager(std::make_shared<FakeStorageCapability>(), 3, "d1", config);
    EXPECT_EQ(manager.makeKey("updated_at"), "_d1_TP-TOKEN-V1_updated_at");
    EXPECT_TRUE(log.contains("AuthProvider:YelmConfig::Auth::CLIENT_ID is not set"));
}

TEST(StorageManagerTest, OperationsGoToThePrefixedKey) {
    auto storage = std::make_shared<FakeStorageCapability>();
    auto config = configWithClientId("c1");
    StorageManager manager(storage, 1, "d1", *config);

    EXPECT_TRUE(manager.put(StorageKeys::AES_KEY_INFO, R"({"aes_key":"k"})"));
    EXPECT_EQ(storage->values.count("c1_d1_DO-TOKEN-V1_aes_key_info"), 1u);
    std::string value;
    EXPECT_TRUE(manager.get(StorageKeys::AES_KEY_INFO, value));
    EXPECT_EQ(value, R"({"aes_key":"k"})");
    EXPECT_TRUE(manager.remove(StorageKeys::AES_KEY_INFO));
    EXPECT_TRUE(storage->values.empty());

    // The host's answers are passed on.
    storage->failSaves = true;
    EXPECT_FALSE(manager.put("x", "y"));
    EXPECT_FALSE(manager.remove("never_saved"));
}

TEST(StorageManagerTest, UnknownTypesShareRecords) {
    auto storage = std::make_shared<FakeStorageCapability>();
    auto config = configWithClientId("c1");
    StorageManager six(storage, 6, "d1", *config);
    StorageManager other(storage, 42, "d1", *config);
    ASSERT_TRUE(six.put(StorageKeys::TOKEN_INFO, "{}"));
    std::string value;
    EXPECT_TRUE(other.get(StorageKeys::TOKEN_INFO, value));
    EXPECT_EQ(value, "{}");
}

TEST(StorageManagerTest, WithoutCapabilityEveryOperationAnswersFalse) {
    TestLogCapture log;
    auto config = configWithClientId("c1");
    StorageManager manager(nullptr, 1, "d1", *config);
    EXPECT_TRUE(log.contains("StorageManager: error, StorageCapability not register!!!"));
    EXPECT_FALSE(manager.hasStorage());
    std::string value = "preset";
    EXPECT_FALSE(manager.get("x", value));
    EXPECT_EQ(value, "preset");
    EXPECT_FALSE(manager.put("x", "y"));
    EXPECT_FALSE(manager.remove("x"));
}

// The stored names are the persistent format of installed engines.
TEST(StorageKeysTest, NamesAreThePersistentFormat) {
    const std::pair<const char*, const char*> cases[] = {
        {StorageKeys::TOKEN_INFO, "token_info"},
        {StorageKeys::UPDATED_AT, "updated_at"},
        {StorageKeys::AES_KEY_INFO, "aes_key_info"},
        {StorageKeys::RSA_KEY_INFO, "rsa_key_info"},
        {StorageKeys::AUTO_PING_INTERVAL, "auto_ping_interval"},
        {StorageKeys::WSS_EXPIRE_AT, "wss_expire_at"},
        {StorageKeys::CLOUD_CONTROL_LINK_WSS, "cloud_control_link_wss"},
        {StorageKeys::CLOUD_CONTROL_VERSION, "cloud_control_version"},
        {StorageKeys::NEXT_CLOUD_CONTROL_TIME, "next_cloud_control_time"},
        {StorageKeys::NEXT_CLOUD_CONTROL_INTERVAL, "next_cloud_control_interval"},
        {StorageKeys::NEXT_HIJACK_DETECT_AT, "next_hijack_detect_at"},
        {StorageKeys::TRACK_INFOS, "track_infos"},
        {StorageKeys::LOCAL_GENERAL_TRACK_DATA, "local_general_track_data"},
    };
    for (const auto& [constant, text] : cases) {
        EXPECT_STREQ(constant, text);
    }
}

}  // namespace
}  // namespace yelm
