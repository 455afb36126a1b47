/*
 * Checks the store against two hand-written tables, one of keys with their defaults and one of
 * keys that start out absent, and then its behaviour under later sets. The helper expectOnly
 * carries most of the checking: it asks every getter for one key and accepts an answer from the
 * expected kind alone. Tests that need a store build their own, so they share no state and may run
 * in any order. The last test puts readers and writers on one store at the same time.
 */
#include "yelm/base/YelmConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <variant>

namespace yelm {
namespace {

using Expected = std::variant<bool, int, std::string>;

// Written from the key table, independently of the store's own list.
const std::pair<const char*, Expected> kExpectedDefaults[] = {
    {"yelm.env", 0},
    {"connection.connect_timeout", 15},
    {"connection.max_reconnect_interval", 1800},
    {"connection.enable_lite_crypt", true},
    {"connection.keep_alive_type", 0},
    {"connection.max_shortly_alive_time", 900},
    {"connection.http_dns_timeout", 604800},
    {"connection.enable_http_dns", true},
    {"connection.enable_abroad_url", false},
    {"connection.enable_network_detect", true},
    {"connection.enable_lws_full_log", false},
    {"connection.enable_instruction_ack", true},
    {"connection.ping_interval", 90},
    {"connection.enable_headers_update", false},
    {"connection.headers_update_ahead_time", 600},
    {"connection.headers_update_retry_interval", 60},
    {"connection.enable_refresh_token_ahead", true},
    {"connection.enable_refresh_token_limit", true},
    {"connection.refresh_token_min_interval", 30},
    {"connection.enable_cloud_control", true},
    {"connection.enable_auto_ping_interval", true},
    {"connection.max_ping_interval", 90},
    {"connection.min_ping_interval", 30},
    {"connection.ping_interval_adjust_step", 15},
    {"connection.abnormal_count_threshold", 3},
    {"connection.ping_interval_expire_at", 3},
    {"auth.oauth.enable_upload_zubo_did", false},
    {"asr.format.codec", std::string("PCM")},
    {"asr.bits", 16},
    {"asr.bitrate", 16000},
    {"asr.channel", 1},
    {"asr.vad_type", 1},
    {"asr.recv_timeout", 5},
    {"asr.lang", std::string("zh-CN")},
    {"asr.track", 2},
    {"asr.opus.encode_by_client", false},
    {"asr.enable_partial_result", true},
    {"asr.remove_end_punctuation", true},
    {"tts.codec", std::string("MP3")},
    {"tts.lang", std::string("zh-CN")},
    {"tts.audio_type", std::string("stream")},
    {"tts.recv_timeout", 5},
    {"nlp.recv_timeout", 10},
    {"track.enable", true},
    {"track.max_track_data_num", 8},
    {"track.max_track_times", 100},
    {"track.max_local_track_num", 100},
    {"track.max_wait_time", 10},
    {"track.enable_local_cache", true},
    {"log_upload.min_upload_interval", 7},
    {"log_upload.max_log_size", 2097152},
    {"general_track.max_local_track_num", 100},
    {"general_track.max_track_data_num", 10},
    {"worker.wait_interval", 15},
};

// Keys that have a constant in the header but no cell in a fresh store. A key that gains a default
// must move from here to the table above, and both expected sizes change with it.
const char* const kKeysWithoutDefault[] = {
    "auth.client_id",
    "auth.oauth.client_secret",
    "auth.oauth.redirect_url",
    "auth.req_token_by_sdk",
    "auth.req_token_hybrid",
    "auth.device_token.sign",
    "auth.anonymous.api_key",
    "auth.anonymous.sign_secret",
    "auth.anonymous.cert_md5",
    "auth.anonymous.cert_sha256",
    "auth.anonymous.package_name",
    "connection.external_connect_url",
    "connection.user_agent",
    "yelm.client_version",
    "asr.opus.bitrate",
    "asr.opus.frame_size",
    "asr.enable_timeout",
    "asr.vendor",
    "asr.max_audio_seconds",
    "tts.vendor",
    "tts.audio_vendor",
    "tts.audio_speaker",
    "tts.speed",
    "tts.tone",
    "tts.volume",
    "tts.rate",
    "locale.langs",
    "locale.location",
    "locale.region",
    "push.umeng_push_device_token",
};

// True when the key holds exactly one kind, and that kind's value.
void expectOnly(const YelmConfig& c, const std::string& key, const Expected& want) {
    bool b = false;
    // Marker values: a getter that fails but still writes its output would overwrite them, and the
    // checks at the end would show it.
    int i = -12345;
    std::string s = "untouched";
    std::vector<std::string> l;
    // All three getters run before anything is checked, each with its own output, so one wrong
    // answer does not hide the others.
    bool hasB = c.getBool(key, b), hasI = c.getInt(key, i), hasS = c.getString(key, s);
    // Expected has no list alternative, so a list is never a right answer here and this helper
    // cannot be used for a StringList key.
    EXPECT_FALSE(c.getStringArray(key, l)) << key;
    EXPECT_EQ(hasB, std::holds_alternative<bool>(want)) << key;
    EXPECT_EQ(hasI, std::holds_alternative<int>(want)) << key;
    EXPECT_EQ(hasS, std::holds_alternative<std::string>(want)) << key;
    // std::get throws if want holds another alternative. The comparisons above do not stop the
    // test, so by then the failure has been recorded with its key.
    if (hasB) {
        EXPECT_EQ(b, std::get<bool>(want)) << key;
    }
    if (hasI) {
        EXPECT_EQ(i, std::get<int>(want)) << key;
    }
    if (hasS) {
        EXPECT_EQ(s, std::get<std::string>(want)) << key;
    }
    if (!hasI) {
        EXPECT_EQ(i, -12345) << key;
    }
    if (!hasS) {
        EXPECT_EQ(s, "untouched") << key;
    }
}

TEST(YelmConfigTest, FreshStoreHoldsExactlyTheDefaults) {
    YelmConfig config;
    // Guards against a row lost in editing. The 54 keys here and the 30 below make 84, one for
    // each key constant in the header.
    EXPECT_EQ(std::size(kExpectedDefaults), 54u);
    for (const auto& [key, want] : kExpectedDefaults) {
        // For "connection.ping_interval", for example, getInt must answer true with 90 while the
        // other getters fail and leave their outputs alone.
        expectOnly(config, key, want);
    }
    EXPECT_EQ(std::size(kKeysWithoutDefault), 30u);
    for (const char* key : kKeysWithoutDefault) {
        // Each preset differs from its type's empty value, so a getter that cleared its output on
        // failure would be caught as well as one that filled it.
        bool b = true;
        int i = 7;
        std::string s = "x";
        std::vector<std::string> l{"y"};
        // The chain stops at the first getter that answers true, but that already fails the
        // expectation; when it passes, all four have run.
        EXPECT_FALSE(config.getBool(key, b) || config.getInt(key, i) || config.getString(key, s) ||
                     config.getStringArray(key, l))
            << key;
        EXPECT_TRUE(b);
        EXPECT_EQ(i, 7);
        EXPECT_EQ(s, "x");
        EXPECT_EQ(l, std::vector<std::string>{"y"});
    }
}

// Compares characters rather than addresses, with samples from both nesting depths and one codec
// name.
TEST(YelmConfigTest, ConstantsNameTheirKeys) {
    EXPECT_STREQ(YelmConfig::Auth::CLIENT_ID, "auth.client_id");
    EXPECT_STREQ(YelmConfig::Auth::Anonymous::CERT_SHA256, "auth.anonymous.cert_sha256");
    EXPECT_STREQ(YelmConfig::Asr::Format::CODEC, "asr.format.codec");
    EXPECT_STREQ(YelmConfig::LogUpload::MAX_LOG_SIZE, "log_upload.max_log_size");
    EXPECT_STREQ(YelmConfig::Auth::Oauth::CLIENT_SECRET, "auth.oauth.client_secret");
    EXPECT_STREQ(CODEC_PCM_SOUNDAI, "PCM_SOUNDAI");
}

TEST(YelmConfigTest, SetterReplacesKindAndValue) {
    YelmConfig config;
    // The default is the int 90. Using the same digits as text shows that the kind decides, not
    // whether the text could be read as a number.
    config.setString(YelmConfig::Connection::PING_INTERVAL, "90");
    // The explicit std::string matters: under the first C++17 rules for std::variant a bare
    // literal converts to the bool alternative.
    expectOnly(config, YelmConfig::Connection::PING_INTERVAL, std::string("90"));
    config.setBool(YelmConfig::Connection::PING_INTERVAL, false);
    expectOnly(config, YelmConfig::Connection::PING_INTERVAL, false);

    config.setString(YelmConfig::Auth::CLIENT_ID, "first");
    // A second set of the same kind must win as well; a plain map insert would keep "first".
    config.setString(YelmConfig::Auth::CLIENT_ID, "second");
    expectOnly(config, YelmConfig::Auth::CLIENT_ID, std::string("second"));

    // Keys outside the header's constants are accepted too, and the text "true" does not become a
    // Bool.
    config.setString("any.new.key", "true");
    bool b = false;
    EXPECT_FALSE(config.getBool("any.new.key", b));
}

// The caller's string is its own copy, so replacing the cell afterwards must not change it.
TEST(YelmConfigTest, CopiedValueOutlivesLaterSet) {
    YelmConfig config;
    config.setString("k", "one");
    std::string copy;
    ASSERT_TRUE(config.getString("k", copy));
    config.setString("k", "two");
    EXPECT_EQ(copy, "one");
}

TEST(YelmConfigTest, ConcurrentReadersAndWriters) {
    YelmConfig config;
    // Atomic because both reader threads may set it while the other is running.
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop goes on changing it; the store
        // and the flag are shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // Threads 1 and 3 write, threads 0 and 2 read.
                if (t % 2) {
                    // The two texts have equal length and no character in common, so a copy mixed
                    // from two writes matches neither. At 64 characters they also exceed the usual
                    // inline string buffers, which brings heap memory into play.
                    config.setString("shared", i % 2 ? std::string(64, 'a') : std::string(64, 'b'));
                    config.setInt("n", i);
                } else {
                    std::string s;
                    // Before the first write the key is absent; the failed read then skips the
                    // comparison instead of counting as torn.
                    if (config.getString("shared", s) && s != std::string(64, 'a') &&
                        s != std::string(64, 'b')) {
                        torn = true;
                    }
                    int n = 0;
                    // The answer is ignored: the call is there to read an Int cell while writers
                    // replace it.
                    config.getInt("n", n);
                }
            }
        });
    }
    // Joining must come before the flag is read and before the store goes out of scope, since the
    // threads refer to both; destroying a joinable std::thread would also end the process.
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_FALSE(torn.load());
}

}  // namespace
}  // namespace yelm
