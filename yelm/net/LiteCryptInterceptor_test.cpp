/*
 * Exercises key preparation, header filling, encoding and record upkeep of the interceptor, first
 * against an in-memory storage with a fixed clock, then over real WebSocket connections to a local
 * test cloud. In both fixtures `make()` builds a fresh interceptor over the one `mEngine`, so what
 * one object leaves for the next travels through the storage records, which the tests also write
 * and read directly. An object must pass `setRequestHeader` before it can encode or decode,
 * because its key and Date-derived IV come from that call. Checks on headers and cipher text use
 * the private RSA keys and a separate decryption with the stored key, not the interceptor's own
 * decoding alone.
 */
#include "yelm/net/LiteCryptInterceptor.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tools/testcloud/TestCloud.h"
#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/base/TimeUtils.h"
#include "yelm/core/DeploymentSettings.h"
#include "yelm/core/TestKeys.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/net/CodecUtils.h"
#include "yelm/net/EndPointHosts.h"
#include "yelm/net/FakeEngineServices.h"
#include "yelm/net/NetTestCloud.h"
#include "yelm/net/RecordingWebSocketListener.h"
#include "yelm/net/SecurityUtils.h"
#include "yelm/net/UrlUtils.h"
#include "yelm/net/WebSocket.h"

namespace yelm {
namespace {

using Headers = std::map<std::string, std::string>;
using std::chrono::seconds;

constexpr const char kAuthorization[] = "DO-TOKEN-V1 app_id:client-1,access_token:secret-access-token";
// The prefix in both names has to match the identity that `mEngine` hands to the interceptor. With
// another prefix the tests would plant and inspect entries that the interceptor never touches.
constexpr const char kAesRecord[] = "client-1_device-1_DO-TOKEN-V1_aes_key_info";
constexpr const char kRsaRecord[] = "client-1_device-1_DO-TOKEN-V1_rsa_key_info";
constexpr int64_t kNowMs = 1700000000000;  // the fixed clock of the unit tests
// The two records use different units for the same instant: the AES record holds its expiry in
// seconds (1700000000 for now), the public-key record in milliseconds (1700000000000).
constexpr int64_t kNowSeconds = kNowMs / 1000;

std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string textOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string b64url(const std::vector<uint8_t>& bytes) {
    std::string out;
    CodecUtils::base64UrlEncode(bytes.data(), static_cast<int>(bytes.size()), out);
    return out;
}

// The decoder's result is not checked here, so callers notice bad input by the length or content
// of what comes back.
std::vector<uint8_t> unb64url(const std::string& text) {
    std::vector<uint8_t> out;
    CodecUtils::base64UrlDecode(text.data(), static_cast<int>(text.size()), out);
    return out;
}

std::string jsonText(const Json::Value& value) {
    std::string out;
    TextUtils::json2text(value, out);
    return out;
}

// The parse result is not checked. If the text yields no value the caller holds a JSON null, whose
// members read as null, so a missing or broken record shows up as a failed comparison in the test.
Json::Value parsed(const std::string& text) {
    Json::Value value;
    TextUtils::parseJson(text, value);
    return value;
}

// AES-128-CBC decryption under the IV that the Date header gives: the cloud's side of the encoded forms.
std::string decryptUnderDate(const std::vector<uint8_t>& key, const std::string& date,
                             const std::vector<uint8_t>& cipher) {
    // An MD5 digest has 16 bytes, exactly one AES block, so it serves as the IV without cutting or
    // padding.
    std::vector<uint8_t> iv;
    CodecUtils::md5(reinterpret_cast<const uint8_t*>(date.data()), static_cast<int>(date.size()), iv);
    std::vector<uint8_t> plain;
    if (!SecurityUtils::aesDecrypt(key.data(), iv.data(), cipher.data(), static_cast<int>(cipher.size()),
                                   plain)) {
        // A marker instead of an empty string, because an empty plain text is a valid result: the
        // binary round trip includes length 0.
        return "<undecryptable>";
    }
    return textOf(plain);
}

// --------------------------------------------------------------------------------------------------------------
// Against an in-memory storage, a fixed clock and RSA keys made at test time.

class LiteCryptInterceptorTest : public ::testing::Test {
  protected:
    // Runs once for the whole suite, since generating 2048-bit RSA keys is slow. The two pairs
    // differ, so a header wrapped under one does not unwrap with the other and a test can tell
    // which public key was used. The default key has to exist before the settings document, which
    // embeds its PEM text.
    static void SetUpTestSuite() {
        sDefaultKey = new testing::TestRsaKey(2048);
        sServiceKey = new testing::TestRsaKey(2048);
        Json::Value document(Json::objectValue);
        document["test_endpoints"]["default_rsa_public_key"] = sDefaultKey->publicPem();
        document["test_endpoints"]["default_rsa_key_id"] = kDefaultKeyId;
        sSettings = std::make_shared<DeploymentSettings>(DeploymentSettings::parse(jsonText(document), true));
    }
    static void TearDownTestSuite() {
        delete sDefaultKey;
        delete sServiceKey;
        sDefaultKey = nullptr;
        sServiceKey = nullptr;
        sSettings.reset();
    }

    // Runs ahead of any `make()` in the test body, so the interceptors find the suite's generated
    // key as their default instead of the build's key.
    void SetUp() override {
        DeploymentSettings::install(sSettings);
        mEngine.nowMillis = kNowMs;
        mEngine.authorization = kAuthorization;
    }

    // Each call stands for a new connection attempt or request: nothing is remembered in the
    // object, but the records in `mEngine.storage` stay. The storage flag has to be set before
    // `services()` is called, and it holds until the next `make()` sets it again.
    std::unique_ptr<LiteCryptInterceptor> make(bool withStorage = true) {
        mEngine.registered->storage = withStorage;
        return std::make_unique<LiteCryptInterceptor>(mEngine.services(), 2048);
    }

    // The map's `operator[]` inserts an empty entry when the name is absent, and `aesRecord()` and
    // `storedKey()` go through it too. To ask whether a record exists use `hasRecord`, and call it
    // before these, or the question itself creates the entry.
    std::string& record(const char* name) { return mEngine.storage->values[name]; }
    bool hasRecord(const char* name) const { return mEngine.storage->values.count(name) > 0; }
    Json::Value aesRecord() { return parsed(record(kAesRecord)); }
    std::vector<uint8_t> storedKey() { return unb64url(aesRecord()["aes_key"].asString()); }
    // Replaces the whole record with a complete one; `expireAt` is in seconds. Tests that need a
    // malformed member change it afterwards.
    void storeAes(const std::vector<uint8_t>& key, const std::string& token, int64_t expireAt) {
        Json::Value value(Json::objectValue);
        value["aes_key"] = b64url(key);
        value["aes_token"] = token;
        value["aes_key_expire_at"] = static_cast<Json::Int64>(expireAt);
        record(kAesRecord) = jsonText(value);
    }
    // Expiry in milliseconds here, unlike `storeAes`. Each caller picks a distance from `kNowMs`
    // to land on one side of the renewal margin.
    void storeServiceKey(int64_t expireAtMs) {
        Json::Value value(Json::objectValue);
        value["key_id"] = kServiceKeyId;
        value["public_key"] = sServiceKey->publicPem();
        value["expire_at"] = static_cast<Json::Int64>(expireAtMs);
        record(kRsaRecord) = jsonText(value);
    }
    // The key carried by a key header, unwrapped with the private half of `key`; empty when it does not
    // unwrap.
    static std::vector<uint8_t> unwrap(testing::TestRsaKey& key, const std::string& header,
                                       const std::string& keyId) {
        const std::string prefix = "pubkeyid:" + keyId + ",key:";
        // `rfind` with position 0 can match only at the very start, so this is a prefix test. A
        // header that names a different key id gives an empty vector without any attempt at
        // decryption, which makes the key id part of what `unwrap` checks.
        if (header.rfind(prefix, 0) != 0) {
            return {};
        }
        std::vector<uint8_t> plain;
        return key.decrypt(unb64url(header.substr(prefix.size())), plain) ? plain : std::vector<uint8_t>();
    }

    static constexpr const char kDefaultKeyId[] = "ZGVmYXVsdC1rZXktaWQtMDE=";
    static constexpr const char kServiceKeyId[] = "c2VydmljZS1rZXktaWQtMDI=";
    static testing::TestRsaKey* sDefaultKey;
    static testing::TestRsaKey* sServiceKey;
    static std::shared_ptr<const DeploymentSettings> sSettings;

    testing::FakeEngineServices mEngine;
};
testing::TestRsaKey* LiteCryptInterceptorTest::sDefaultKey = nullptr;
testing::TestRsaKey* LiteCryptInterceptorTest::sServiceKey = nullptr;
std::shared_ptr<const DeploymentSettings> LiteCryptInterceptorTest::sSettings;
// Before C++17 a static constexpr member needs a definition outside the class once its address is
// used, as happens when these arrays are turned into strings; without it the link fails. From
// C++17 on the lines are redundant but allowed.
constexpr const char LiteCryptInterceptorTest::kDefaultKeyId[];
constexpr const char LiteCryptInterceptorTest::kServiceKeyId[];

TEST_F(LiteCryptInterceptorTest, FirstRequestMakesAKeyAndWrapsItUnderTheDefaultKey) {
    auto interceptor = make();
    // The caller's map may already hold entries from an earlier attempt. Date must be overwritten,
    // a leftover token must be removed because this request carries a key instead, and unrelated
    // entries must survive.
    Headers headers{{"Date", "stale"}, {"YELM-Encryption-Token", "stale"}, {"Other", "kept"}};
    ASSERT_TRUE(interceptor->setRequestHeader(headers));

    // The new key is 16 lower-case hex characters, stored as base64url without padding.
    Json::Value stored = aesRecord();
    // A fresh record has this one member. The token and its expiry are added later by
    // `updateAesToken` or `setCookie`, so their absence is what makes the next request send the
    // key headers again.
    EXPECT_EQ(stored.getMemberNames(), std::vector<std::string>{"aes_key"});
    // 16 bytes are 128 bits; at 6 bits a character that needs 22 characters, and no `=` follows.
    EXPECT_EQ(stored["aes_key"].asString().size(), 22u);
    std::vector<uint8_t> key = storedKey();
    ASSERT_EQ(key.size(), 16u);
    for (uint8_t c : key) {
        EXPECT_NE(std::string(CodecUtils::RANDOM_ALPHABET).find(static_cast<char>(c)), std::string::npos);
    }

    EXPECT_EQ(headers.count("YELM-Encryption-Token"), 0u);
    EXPECT_EQ(headers["Other"], "kept");
    EXPECT_EQ(headers["Content-Type"], "application/json");
    EXPECT_NE(headers["Date"], "stale");
    EXPECT_EQ(headers["Date"].substr(headers["Date"].size() - 4), " GMT");
    const std::string& keyHeader = headers["YELM-Encryption-Key"];
    // A 2048-bit RSA block is 256 bytes, which takes 342 base64url characters unpadded. With 9
    // characters for `pubkeyid:`, 24 for the key id and 5 for `,key:` the header comes to 380.
    EXPECT_EQ(keyHeader.size(), std::string("pubkeyid:").size() + 24 + std::string(",key:").size() + 342);
    EXPECT_EQ(unwrap(*sDefaultKey, keyHeader, kDefaultKeyId), key);
    std::string crc;
    // The checksum covers the 16 raw key bytes, neither their base64url form in the record nor the
    // wrapped form in the header, so the receiver can verify it only after unwrapping.
    CodecUtils::crc32Hex(key.data(), 16, crc);
    EXPECT_EQ(headers["YELM-Encryption-CRC"], crc);
    EXPECT_EQ(decryptUnderDate(key, headers["Date"], unb64url(headers["Authorization"])), kAuthorization);

    // No stored public key: the key service is asked, for the production environment by default.
    ASSERT_EQ(mEngine.queuedRsaKeyJobs().size(), 1u);
    EXPECT_EQ(mEngine.queuedRsaKeyJobs()[0], EndPointUrls::active().rsaKeyProduction);
}

TEST_F(LiteCryptInterceptorTest, StoredKeyIsReusedAndATokenReplacesTheKeyHeaders) {
    Headers first;
    // The temporary interceptor is gone after this line, so the equal key in the next request can
    // have come only from the stored record.
    ASSERT_TRUE(make()->setRequestHeader(first));
    std::vector<uint8_t> key = storedKey();

    // Only a key stored: the key headers go out again, with the same key.
    Headers second;
    ASSERT_TRUE(make()->setRequestHeader(second));
    EXPECT_EQ(storedKey(), key);
    EXPECT_EQ(unwrap(*sDefaultKey, second["YELM-Encryption-Key"], kDefaultKeyId), key);

    // A token arrives with the challenge; the next request sends it instead.
    Optional<std::string> token;
    token.emplace(std::string("token-1"));
    Optional<int32_t> expiresIn;
    expiresIn.emplace(86400);
    // This object never prepared a request. Storing a token needs only an existing key record, and
    // the token is added beside the key without changing it.
    make()->updateAesToken(token, expiresIn);
    EXPECT_EQ(aesRecord()["aes_token"].asString(), "token-1");
    EXPECT_EQ(aesRecord()["aes_key_expire_at"].asInt64(), kNowSeconds + 86400);

    // Stale key headers are planted because a request must carry either the key pair of headers or
    // the token, not both.
    Headers third{{"YELM-Encryption-Key", "stale"}, {"YELM-Encryption-CRC", "stale"}};
    auto interceptor = make();
    ASSERT_TRUE(interceptor->setRequestHeader(third));
    EXPECT_EQ(third["YELM-Encryption-Token"], "token-1");
    EXPECT_EQ(third.count("YELM-Encryption-Key"), 0u);
    EXPECT_EQ(third.count("YELM-Encryption-CRC"), 0u);
    // The token only names the key to the cloud; the encryption still runs under the same key that
    // was made for the first request.
    EXPECT_EQ(decryptUnderDate(key, third["Date"], unb64url(third["Authorization"])), kAuthorization);
}

TEST_F(LiteCryptInterceptorTest, TokenIsRenewedOnceCloserThan10000SecondsToItsExpiry) {
    const std::vector<uint8_t> key = bytesOf("0123456789abcdef");
    struct Case {
        const char* name;
        // A JSON value rather than an integer, so that one case can store text where a number
        // belongs.
        Json::Value expireAt;
        bool tokenKept;
    };
    // The boundary is inclusive for keeping: 1700010000 minus 1700000000 is exactly 10000 and the
    // token stays, while 9999 is closer and renews. An expiry of 0 lies far in the past, and one
    // that is not a number has the same effect.
    const Case cases[] = {
        {"exactly 10000 s ahead", Json::Int64(kNowSeconds + 10000), true},
        {"9999 s ahead", Json::Int64(kNowSeconds + 9999), false},
        {"no lifetime", Json::Int64(0), false},
        {"expiry not a number", Json::Value("soon"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TestLogCapture log;
        // `storeAes` takes only integers, so a complete record is written first and the expiry
        // member is then swapped for the value of the case.
        storeAes(key, "token-1", 0);
        Json::Value value = aesRecord();
        value["aes_key_expire_at"] = c.expireAt;
        record(kAesRecord) = jsonText(value);

        Headers headers;
        ASSERT_TRUE(make()->setRequestHeader(headers));
        if (c.tokenKept) {
            EXPECT_EQ(headers["YELM-Encryption-Token"], "token-1");
            EXPECT_EQ(storedKey(), key);
        } else {
            EXPECT_EQ(headers.count("YELM-Encryption-Token"), 0u);
            EXPECT_EQ(headers.count("YELM-Encryption-Key"), 1u);
            // Renewal replaces the key as well as the token. The old token belongs to the old key,
            // so the new record must not carry it over, or the next request would send a token
            // that names another key.
            EXPECT_NE(storedKey(), key);
            EXPECT_FALSE(aesRecord().isMember("aes_token"));
        }
        EXPECT_EQ(log.contains("LiteCryptI") && log.contains("expireAt:"), !c.tokenKept) << log.all();
    }
}

TEST_F(LiteCryptInterceptorTest, UnusableKeyRecordsAreReplacedByANewKey) {
    // Each text breaks one demand on the record: it must parse, be an object, hold the key as
    // text, and decode to exactly 16 bytes. None of them may make the request fail; a new key
    // simply takes the record's place.
    const std::string cases[] = {
        "not json",
        "[1,2,3]",
        "{\"aes_key\":\"" + b64url(bytesOf("0123456789abcde")) + "\"}",  // 15 bytes
        "{\"aes_key\":12}",
        "{\"aes_token\":\"token-without-key\",\"aes_key_expire_at\":99999999999}",
    };
    for (const std::string& stored : cases) {
        SCOPED_TRACE(stored);
        record(kAesRecord) = stored;
        Headers headers;
        ASSERT_TRUE(make()->setRequestHeader(headers));
        EXPECT_EQ(storedKey().size(), 16u);
        // Matters most for the last case: its token expires at second 99999999999, far beyond the
        // renewal margin, yet without its key the token is useless and must not go out.
        EXPECT_EQ(headers.count("YELM-Encryption-Token"), 0u);
        EXPECT_EQ(unwrap(*sDefaultKey, headers["YELM-Encryption-Key"], kDefaultKeyId), storedKey());
    }
}

TEST_F(LiteCryptInterceptorTest, StoredPublicKeyIsUsedUntilItNearsItsExpiry) {
    struct Case {
        const char* name;
        std::function<void()> store;
        bool serviceKeyUsed;
        const char* logLine;
    };
    // Starts from a valid record an hour ahead and changes a single member, so that member alone
    // can be the reason for refusing the record.
    auto storeMember = [this](const char* member, const Json::Value& value) {
        storeServiceKey(kNowMs + 3600000);
        Json::Value rsa = parsed(record(kRsaRecord));
        rsa[member] = value;
        record(kRsaRecord) = jsonText(rsa);
    };
    // The margin is drawn at random between 10000 and 42767 ms. At 42768 ms ahead the key is kept
    // whatever the draw, at 9999 ms it is renewed whatever the draw; a distance between those two
    // would make the test depend on chance, so none is used.
    const Case cases[] = {
        {"an hour ahead", [&] { storeServiceKey(kNowMs + 3600000); }, true, "rsa key: now:"},
        // The renewal starts 10000 ms plus at most 32767 ms ahead.
        {"42768 ms ahead", [&] { storeServiceKey(kNowMs + 42768); }, true, "rsa key: now:"},
        {"9999 ms ahead", [&] { storeServiceKey(kNowMs + 9999); }, false, "rsa key expire, need refresh"},
        {"expired", [&] { storeServiceKey(kNowMs - 1); }, false, "rsa key expire, need refresh"},
        {"empty key id", [&] { storeMember("key_id", ""); }, false, "rsa key incorrect, ignore!"},
        {"no expiry", [&] { storeMember("expire_at", 0); }, false, "rsa key incorrect, ignore!"},
        {"key not a text", [&] { storeMember("public_key", 5); }, false, "rsa key incorrect, ignore!"},
        {"not json", [&] { record(kRsaRecord) = "{"; }, false, "no cache, refresh rsa key"},
        {"none", [&] { mEngine.storage->values.erase(kRsaRecord); }, false, "no cache, refresh rsa key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `mEngine` lives through the whole loop, so key jobs queued by an earlier case would be
        // counted in this one.
        mEngine.clearQueuedJobs();
        c.store();
        testing::TestLogCapture log;
        Headers headers;
        // From the second case on, the AES record of the previous case is still there with a key
        // but no token. The key header therefore goes out every time, and which private key
        // unwraps it tells which public key was chosen.
        ASSERT_TRUE(make()->setRequestHeader(headers));
        std::vector<uint8_t> key = storedKey();
        if (c.serviceKeyUsed) {
            EXPECT_EQ(unwrap(*sServiceKey, headers["YELM-Encryption-Key"], kServiceKeyId), key);
            EXPECT_TRUE(mEngine.queuedRsaKeyJobs().empty());
        } else {
            EXPECT_EQ(unwrap(*sDefaultKey, headers["YELM-Encryption-Key"], kDefaultKeyId), key);
            EXPECT_EQ(mEngine.queuedRsaKeyJobs().size(), 1u);
            // The failure is logged while `setRequestHeader` still returns true: the default key
            // stands in at once and the request does not wait for the queued key job.
            EXPECT_TRUE(log.contains("setRequestHeader: getRsaPubKey failed")) << log.all();
        }
        EXPECT_TRUE(log.contains(c.logLine)) << log.all();
    }
}

TEST_F(LiteCryptInterceptorTest, KeyServiceFollowsTheEnvironment) {
    const std::string production = EndPointUrls::active().rsaKeyProduction;
    const std::string staging = EndPointUrls::active().rsaKeyStaging;
    // Were the two addresses equal, the comparisons below would pass whichever one was returned.
    EXPECT_NE(production, staging);
    for (int env : {0, 1, 3}) {
        mEngine.config->setInt(YelmConfig::Yelm::ENV, env);
        EXPECT_EQ(LiteCryptInterceptor::keyServiceUrl(mEngine.config.get()), production) << env;
    }
    // Staging is not tied to the value 2 alone; unknown values such as 4 and -1 also lead there,
    // whereas 0, 1 and 3 have to be named to reach production.
    for (int env : {2, 4, -1}) {
        mEngine.config->setInt(YelmConfig::Yelm::ENV, env);
        EXPECT_EQ(LiteCryptInterceptor::keyServiceUrl(mEngine.config.get()), staging) << env;
    }
    // Unreadable counts as staging.
    mEngine.config->setString(YelmConfig::Yelm::ENV, "0");
    // The text "0" would mean production if it were converted to a number. It is not: a setting of
    // the wrong type falls back to 2. A null configuration takes the same path.
    EXPECT_EQ(LiteCryptInterceptor::keyServiceUrl(mEngine.config.get()), staging);
    EXPECT_EQ(LiteCryptInterceptor::keyServiceUrl(nullptr), staging);
}

TEST_F(LiteCryptInterceptorTest, UnusablePublicKeyClearsBothRecordsAndFails) {
    storeServiceKey(kNowMs + 3600000);
    Json::Value rsa = parsed(record(kRsaRecord));
    // The id, the type of the key member and the expiry all pass the record checks, so the fault
    // surfaces only when the key is used for wrapping. That is later than in the cases of the
    // expiry test, where the default key can still step in.
    rsa["public_key"] = "-----BEGIN PUBLIC KEY-----\nbm90IGEga2V5\n-----END PUBLIC KEY-----\n";
    record(kRsaRecord) = jsonText(rsa);
    testing::TestLogCapture log;
    Headers headers;
    EXPECT_FALSE(make()->setRequestHeader(headers));
    // Both records go. The AES record was created by this very call and has not reached the cloud,
    // and a public key left in place would make every later attempt fail the same way until its
    // expiry.
    EXPECT_FALSE(hasRecord(kAesRecord));
    EXPECT_FALSE(hasRecord(kRsaRecord));
    EXPECT_EQ(headers.count("Authorization"), 0u);
    EXPECT_TRUE(log.contains("rsa public key incorrect, clear aes key and rsa key")) << log.all();
}

TEST_F(LiteCryptInterceptorTest, WithoutStorageOrWhenTheKeyCannotBeStoredNothingIsEncrypted) {
    {
        testing::TestLogCapture log;
        auto interceptor = make(false);
        Headers headers;
        EXPECT_FALSE(interceptor->setRequestHeader(headers));
        // The key step fails before any header is written, so the caller's map stays as it was.
        EXPECT_TRUE(headers.empty());
        EXPECT_TRUE(log.contains("setRequestHeader:get aes key failed")) << log.all();
        // Clearing without a storage capability does nothing but log, so a caller need not check
        // for storage first.
        interceptor->clearAes();
        interceptor->clearPubkey();
        EXPECT_TRUE(log.contains("clearAes:mStorageCapability is not registered")) << log.all();
        EXPECT_TRUE(log.contains("clearPubkey:mStorageCapability is not registered")) << log.all();
        // Filled beforehand to show that the output is emptied on refusal, not merely left alone.
        std::string out = "x";
        interceptor->encodeText("abc", 3, out);
        EXPECT_EQ(out, "");
    }
    // Storage is registered again by the next `make()`, but refuses to save. A key that cannot be
    // stored fails the request, because a token that arrives later would find no record to join.
    mEngine.storage->failSaves = true;
    Headers headers;
    EXPECT_FALSE(make()->setRequestHeader(headers));
}

TEST_F(LiteCryptInterceptorTest, EncodedFormsUseTheKeyAndTheDateOfThisObject) {
    // One object is used throughout this test: a second one would take its own Date and so another
    // IV, and could not decode what this one encoded.
    auto interceptor = make();
    std::string text;
    interceptor->encodeText("early", 5, text);
    EXPECT_EQ(text, "") << "no key before the request headers are made";

    Headers headers;
    ASSERT_TRUE(interceptor->setRequestHeader(headers));
    std::vector<uint8_t> key = storedKey();
    const std::string plain = "{\"header\":{\"name\":\"Ping\"},\"payload\":{}}";
    std::string encoded;
    interceptor->encodeText(plain.data(), static_cast<int>(plain.size()), encoded);
    EXPECT_EQ(encoded.find('='), std::string::npos);
    EXPECT_EQ(decryptUnderDate(key, headers["Date"], unb64url(encoded)), plain);
    // The IV restarts for every call: the same text gives the same cipher text.
    std::string again;
    interceptor->encodeText(plain.data(), static_cast<int>(plain.size()), again);
    EXPECT_EQ(again, encoded);
    std::string decoded;
    interceptor->decodeText(encoded.data(), static_cast<int>(encoded.size()), decoded);
    EXPECT_EQ(decoded, plain);

    // Binary: 1 to 16 bytes of padding, raw cipher text.
    for (size_t length : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        std::vector<uint8_t> bytes(length, 0xA5);
        std::vector<uint8_t> cipher;
        // For length 0 the vector may hand over a null pointer, so the length has to decide what
        // is read.
        interceptor->encodeBinary(bytes.data(), static_cast<int>(bytes.size()), cipher);
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(decryptUnderDate(key, headers["Date"], cipher), textOf(bytes));
        std::vector<uint8_t> back;
        interceptor->decodeBinary(cipher.data(), static_cast<int>(cipher.size()), back);
        EXPECT_EQ(back, bytes) << length;
    }

    // Undecodable input gives nothing.
    testing::TestLogCapture log;
    decoded = "x";
    // Empty text counts as undecodable at the base64 step, before any decryption. An encoded empty
    // message is not empty itself, since padding makes it one block.
    interceptor->decodeText("", 0, decoded);
    EXPECT_EQ(decoded, "");
    EXPECT_TRUE(log.contains("decodeText: base64Decode failed")) << log.all();
    // This one passes the base64 step but decodes to 17 bytes, which is not a multiple of the
    // 16-byte block, so the decryption step has to refuse it.
    const std::string notCipher = b64url(bytesOf("seventeen bytes!!"));
    interceptor->decodeText(notCipher.data(), static_cast<int>(notCipher.size()), decoded);
    EXPECT_EQ(decoded, "");
    std::vector<uint8_t> broken(encoded.size(), 0);
    std::vector<uint8_t> out{1};
    interceptor->decodeBinary(broken.data(), 32, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(LiteCryptInterceptorTest, CookieTokens) {
    const std::vector<uint8_t> key = bytesOf("0123456789abcdef");
    struct Case {
        const char* name;
        const char* cookie;  // null: no set-cookie entry
        const char* token;   // null: nothing stored
        int64_t expireAt;
    };
    // Items are parted at `;`, names end at the first `=`, and blanks around both sides are
    // dropped, in any order of items. So ` Max-Age = 60 ;YELM-Encryption-Token = a=b ` yields the
    // token `a=b` with expiry 1700000060. A token without a usable lifetime is refused here,
    // whereas `updateAesToken` accepts one.
    const Case cases[] = {
        {"token, lifetime and another item", "YELM-Encryption-Token=tok-9; Max-Age=3600; Path=/", "tok-9",
         kNowSeconds + 3600},
        {"blanks around names and values", " Max-Age = 60 ;YELM-Encryption-Token = a=b ", "a=b",
         kNowSeconds + 60},
        {"later item wins", "YELM-Encryption-Token=one; YELM-Encryption-Token=two; Max-Age=5", "two",
         kNowSeconds + 5},
        {"name in other letter case", "yelm-encryption-token=tok; Max-Age=3600", nullptr, 0},
        {"no lifetime", "YELM-Encryption-Token=tok", nullptr, 0},
        {"lifetime not a number", "YELM-Encryption-Token=tok; Max-Age=soon", nullptr, 0},
        {"empty token", "YELM-Encryption-Token=; Max-Age=3600", nullptr, 0},
        {"items without =", "YELM-Encryption-Token; Max-Age", nullptr, 0},
        {"no cookie", nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored token is valid and differs from every token in the cases, so an ignored
        // cookie is seen by "old" staying in place and an accepted one by its replacement.
        storeAes(key, "old", kNowSeconds + 50000);
        Headers response;
        if (c.cookie) {
            response["set-cookie:"] = c.cookie;
        }
        testing::TestLogCapture log;
        make()->setCookie(response);
        Json::Value stored = aesRecord();
        // Checked in accepted and refused cases alike: the key the cloud knows must survive any
        // cookie, or the new token would name a key that is lost.
        EXPECT_EQ(unb64url(stored["aes_key"].asString()), key);
        if (c.token) {
            EXPECT_EQ(stored["aes_token"].asString(), c.token);
            EXPECT_EQ(stored["aes_key_expire_at"].asInt64(), c.expireAt);
        } else {
            EXPECT_EQ(stored["aes_token"].asString(), "old");
            EXPECT_TRUE(
                log.contains(c.cookie ? "setCookie: incorrect aes token, ignore!" : "setCookie: no cookie"))
                << log.all();
        }
    }
    // Without a stored key the token is dropped.
    mEngine.storage->values.erase(kAesRecord);
    make()->setCookie({{"set-cookie:", "YELM-Encryption-Token=tok; Max-Age=3600"}});
    // A record holding only a token would be thrown away by the next `setRequestHeader`, which
    // cannot use a token without its key, so none is created.
    EXPECT_FALSE(hasRecord(kAesRecord));
}

TEST_F(LiteCryptInterceptorTest, ChallengeTokens) {
    const std::vector<uint8_t> key = bytesOf("0123456789abcdef");
    Optional<std::string> token;
    Optional<int32_t> expiresIn;
    testing::TestLogCapture log;

    storeAes(key, "old", 7);
    // The optional has no value yet; an absent token and an empty one are treated the same and
    // leave the record alone.
    make()->updateAesToken(token, expiresIn);
    EXPECT_EQ(aesRecord()["aes_token"].asString(), "old");
    token.emplace(std::string(""));
    make()->updateAesToken(token, expiresIn);
    EXPECT_EQ(aesRecord()["aes_token"].asString(), "old");
    EXPECT_TRUE(log.contains("updateAesToken:do nothing")) << log.all();

    // Without a lifetime the expiry is 0: the token serves the connection that received it only.
    token.emplace(std::string("fresh"));
    make()->updateAesToken(token, expiresIn);
    EXPECT_EQ(aesRecord()["aes_token"].asString(), "fresh");
    EXPECT_EQ(aesRecord()["aes_key_expire_at"].asInt64(), 0);
    Headers headers;
    ASSERT_TRUE(make()->setRequestHeader(headers));
    // The expiry of 0 is 1700000000 seconds behind the clock, well inside the renewal margin, so
    // the next request makes a new key instead of sending "fresh".
    EXPECT_EQ(headers.count("YELM-Encryption-Token"), 0u);

    mEngine.storage->values.erase(kAesRecord);
    make()->updateAesToken(token, expiresIn);
    EXPECT_FALSE(hasRecord(kAesRecord));
}

TEST_F(LiteCryptInterceptorTest, RefusalSubCodesRemoveTheNamedRecord) {
    struct Case {
        std::string body;
        bool aesKept;
        bool rsaKept;
        const char* logLine;
    };
    // The code counts only as a number at `status.code`. The same digits as text, one level higher
    // or inside an array are ignored, and so is a body that does not parse: an answer that cannot
    // be read removes no record. An unknown numeric code is logged with the whole body.
    const Case cases[] = {
        {"{\"status\":{\"code\":40110018}}", false, true, nullptr},
        {"{\"status\":{\"code\":40110020}}", true, false, nullptr},
        {"{\"status\":{\"code\":40110021,\"msg\":\"bad\"}}", true, false, nullptr},
        {"{\"status\":{\"code\":40110022}}", true, true,
         "unknow error code: 40110022, {\"status\":{\"code\":40110022}}"},
        {"{\"status\":{\"code\":\"40110018\"}}", true, true, nullptr},
        {"{\"status\":40110018}", true, true, nullptr},
        {"{\"code\":40110018}", true, true, nullptr},
        {"[40110018]", true, true, nullptr},
        {"not json", true, true, nullptr},
        {"", true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Both records are written anew for every case, as the previous one may have removed
        // either.
        storeAes(bytesOf("0123456789abcdef"), "tok", kNowSeconds + 50000);
        storeServiceKey(kNowMs + 3600000);
        testing::TestLogCapture log;
        make()->handleError(c.body);
        EXPECT_EQ(hasRecord(kAesRecord), c.aesKept);
        EXPECT_EQ(hasRecord(kRsaRecord), c.rsaKept);
        if (c.logLine) {
            EXPECT_TRUE(log.contains(c.logLine)) << log.all();
        }
    }
}

TEST_F(LiteCryptInterceptorTest, EncryptedBodyIsMarkedByExactlyTrue) {
    auto interceptor = make();
    EXPECT_TRUE(interceptor->isEncryptedBody({{"yelm-encryption-body:", "true"}}));
    // The comparison is exact, including letter case and trailing blanks; a near miss leaves the
    // body treated as plain.
    for (const char* value : {"TRUE", "True", "true ", "1", ""}) {
        EXPECT_FALSE(interceptor->isEncryptedBody({{"yelm-encryption-body:", value}})) << value;
    }
    // The trailing colon is part of the key in the client's response-header map, so the name
    // without it is a different entry.
    EXPECT_FALSE(interceptor->isEncryptedBody({{"yelm-encryption-body", "true"}}));
    EXPECT_FALSE(interceptor->isEncryptedBody({}));
}

TEST_F(LiteCryptInterceptorTest, KeysTokensAndAuthorizationNeverReachTheLog) {
    // The capture has to begin before the first interceptor is built, so that every line logged on
    // the way is searched below.
    testing::TestLogCapture log;
    Headers headers;
    ASSERT_TRUE(make()->setRequestHeader(headers));
    Optional<std::string> token;
    token.emplace(std::string("very-secret-token"));
    Optional<int32_t> expiresIn;
    expiresIn.emplace(86400);
    // Run so that the second request takes the token path and the cookie then replaces the token;
    // both ways a token can arrive are covered by one log.
    make()->updateAesToken(token, expiresIn);
    Headers again;
    ASSERT_TRUE(make()->setRequestHeader(again));
    make()->setCookie({{"set-cookie:", "YELM-Encryption-Token=cookie-secret; Max-Age=3600"}});
    const std::string all = log.all();
    // Proves that the capture holds the interceptor's lines. An empty log would pass all the
    // searches below without showing anything.
    EXPECT_NE(all.find("mRsaKeyId:"), std::string::npos);
    // The key header is cut at 40 because its first 38 characters are the prefix with the public
    // key id, which may be logged; what remains is wrapped key material. The AES key is searched
    // in both its stored and its raw form.
    for (const std::string& secret :
         {std::string("secret-access-token"), aesRecord()["aes_key"].asString(), textOf(storedKey()),
          std::string("very-secret-token"), std::string("cookie-secret"), headers["Authorization"],
          headers["YELM-Encryption-Key"].substr(40)}) {
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    }
}

// --------------------------------------------------------------------------------------------------------------
// Against the local test cloud: the cloud unwraps the key with its private key, decrypts the Authorization
// header and every frame on its own, and logs what it read.

class LiteCryptCloudTest : public testing::CloudSuite {
  protected:
    LiteCryptCloudTest() : CloudSuite(true) { mEngine.authorization = kAuthorization; }

    // The clock is removed from this copy of the services only. Expiry times are compared with the
    // real time in this fixture, so an interceptor on a fixed clock would misjudge them.
    std::unique_ptr<LiteCryptInterceptor> make() {
        EngineServices services = mEngine.services();
        services.clockMillis = nullptr;  // the wall clock, which dates the stored service key
        return std::make_unique<LiteCryptInterceptor>(services, 2048);
    }

    static std::string longAccessUrl() { return "ws://" + sCloud->accessHost() + "/speech/v1.0/longaccess"; }
    static Json::Value match(const char* type) {
        Json::Value m(Json::objectValue);
        m["type"] = type;
        return m;
    }
    // `since` is a sequence number taken before the step under test, which keeps events of earlier
    // connections from matching. The wait is limited to ten seconds.
    static Json::Value waitEvent(Json::Value m, int64_t since) {
        return sCloud->waitFor(m, since, seconds(10));
    }

    // The service key of the cloud's PKI, stored as the key service would store it.
    void storeServiceKey() {
        std::ifstream in(sCloud->workDir() + "/pki.json");
        std::stringstream text;
        text << in.rdbuf();
        const Json::Value pki = parsed(text.str());
        for (const Json::Value& key : pki["rsa_keys"]) {
            if (key["role"].asString() == "service") {
                Json::Value rsa(Json::objectValue);
                rsa["key_id"] = key["key_id"];
                rsa["public_key"] = key["public_key"];
                // One day ahead, far beyond the largest renewal margin of 42767 ms, so the key
                // stays in use for the whole test.
                rsa["expire_at"] = static_cast<Json::Int64>(TimeUtils::currentTimeMillis() + 86400000);
                mEngine.storage->values[kRsaRecord] = jsonText(rsa);
            }
        }
        // Reports a `pki.json` without a service key at this point. A fatal assertion leaves only
        // this helper, not the test that called it.
        ASSERT_EQ(mEngine.storage->values.count(kRsaRecord), 1u);
    }

    testing::FakeEngineServices mEngine;
};

using testing::RecordingWebSocketListener;
using Kind = RecordingWebSocketListener::Kind;

TEST_F(LiteCryptCloudTest, CloudAcceptsTheHeadersAndFramesRoundTripEncryptedBothWays) {
    // The storage outlives the first round, whose key and token are what the second round starts
    // from. Interceptor, listener and socket are new each time.
    for (int connection = 1; connection <= 2; ++connection) {
        SCOPED_TRACE(connection);
        int64_t since = sCloud->lastSeq();
        auto interceptor = make();
        Headers headers;
        ASSERT_TRUE(interceptor->setRequestHeader(headers));
        // Declared ahead of the socket, which keeps a pointer to it: locals are destroyed in
        // reverse order, so the listener outlives the socket.
        RecordingWebSocketListener listener;
        WebSocket socket(&listener, longAccessUrl(), &headers);
        socket.connect();
        ASSERT_TRUE(listener.waitFor(Kind::Connected));

        Json::Value upgrade = waitEvent(match("upgrade"), since);
        ASSERT_EQ(upgrade["answer"]["status"].asInt(), 101) << upgrade;
        EXPECT_EQ(upgrade["authorization"].asString(), kAuthorization);
        if (connection == 1) {
            // No key stored yet: the key goes out under the default key, and the key job is queued.
            EXPECT_EQ(upgrade["encryption"]["source"].asString(), "key") << upgrade;
            EXPECT_EQ(upgrade["encryption"]["key_id"].asString(), sCloud->defaultKeyId());
            EXPECT_TRUE(upgrade["encryption"]["crc_ok"].asBool());
            EXPECT_EQ(mEngine.queuedRsaKeyJobs().size(), 1u);
        } else {
            // The token of the first connection stands in for the key.
            EXPECT_EQ(upgrade["encryption"]["source"].asString(), "token") << upgrade;
            EXPECT_EQ(headers.count("YELM-Encryption-Key"), 0u);
        }
        // Names this connection to the cloud when it is told to send the pushes further down.
        const int conn = upgrade["conn"].asInt();

        // The challenge is the first frame.
        ASSERT_TRUE(listener.waitFor(Kind::Message));
        std::string wire = listener.nth(Kind::Message).text;
        std::string text;
        // The frame can be decoded only by the object that made the upgrade headers, as the cloud
        // derives the IV from the Date header of that request.
        interceptor->decodeText(wire.data(), static_cast<int>(wire.size()), text);
        Json::Value challenge = parsed(text);
        ASSERT_EQ(challenge["header"]["name"].asString(), "ConnectionChallenge") << text;
        const Json::Value& payload = challenge["payload"];
        Optional<std::string> token;
        token.emplace(payload["aes_token"].asString());
        Optional<int32_t> expiresIn;
        expiresIn.emplace(payload["token_expires_in"].asInt());
        // Only the stored record gains the token. The frames of this connection go on under the
        // key and IV fixed at the upgrade.
        interceptor->updateAesToken(token, expiresIn);

        Json::Value ack;
        ack["header"]["namespace"] = "Settings";
        ack["header"]["name"] = "ConnectionChallengeAck";
        ack["header"]["id"] = "ack-" + std::to_string(connection);
        std::string md5;
        const std::string challengeText = payload["challenge"].asString();
        // The acknowledgement proves that the challenge was decrypted: it returns the hex MD5 of
        // the challenge text, computed over the text exactly as received.
        CodecUtils::md5Hex(reinterpret_cast<const uint8_t*>(challengeText.data()),
                           static_cast<int>(challengeText.size()), md5);
        ack["payload"]["challenge_md5"] = md5;
        std::string encoded;
        const std::string ackText = jsonText(ack);
        interceptor->encodeText(ackText.data(), static_cast<int>(ackText.size()), encoded);
        socket.sendText(encoded);
        Json::Value acked = waitEvent(match("challenge_ack"), since);
        EXPECT_TRUE(acked["ok"].asBool()) << acked;

        // 17 bytes need two blocks, with 15 bytes of padding. The seven closing 7s look like
        // padding themselves, so a receiver that strips more than the real padding would lose
        // audio and fail the comparison.
        const std::vector<uint8_t> audio{0, 1, 2, 3, 250, 251, 252, 253, 254, 255, 7, 7, 7, 7, 7, 7, 7};
        std::vector<uint8_t> cipher;
        interceptor->encodeBinary(audio.data(), static_cast<int>(audio.size()), cipher);
        socket.sendBinary(cipher);
        Json::Value binaryMatch = match("frame");
        binaryMatch["dir"] = "in";
        binaryMatch["opcode"] = "binary";
        Json::Value binary = waitEvent(binaryMatch, since);
        EXPECT_TRUE(binary["decrypt_ok"].asBool()) << binary;
        EXPECT_EQ(binary["binary_b64"].asString(), "AAECA/r7/P3+/wcHBwcHBwc=");

        // The cloud encrypts what it sends under the same key and IV.
        ASSERT_TRUE(sCloud->sendText(
            "{\"header\":{\"name\":\"Push\"},\"payload\":{\"n\":" + std::to_string(connection) + "}}", conn));
        // Two text messages in total, the challenge and this push; `nth` counts from zero, so the
        // push is number 1.
        ASSERT_TRUE(listener.waitFor(Kind::Message, 2));
        wire = listener.nth(Kind::Message, 1).text;
        interceptor->decodeText(wire.data(), static_cast<int>(wire.size()), text);
        EXPECT_EQ(text,
                  "{\"header\":{\"name\":\"Push\"},\"payload\":{\"n\":" + std::to_string(connection) + "}}");
        ASSERT_TRUE(sCloud->sendBinary({9, 8, 7}, conn));
        ASSERT_TRUE(listener.waitFor(Kind::Binary));
        std::vector<uint8_t> bytes = listener.nth(Kind::Binary).bytes;
        std::vector<uint8_t> plain;
        interceptor->decodeBinary(bytes.data(), static_cast<int>(bytes.size()), plain);
        EXPECT_EQ(plain, (std::vector<uint8_t>{9, 8, 7}));

        // The record now carries the token and its lifetime for the next connection.
        Json::Value stored = parsed(mEngine.storage->values[kAesRecord]);
        EXPECT_EQ(stored["aes_token"].asString(), payload["aes_token"].asString());
        // The expiry was computed when the challenge was handled, a little before this line, hence
        // the tolerance of five seconds around one day.
        EXPECT_NEAR(static_cast<double>(stored["aes_key_expire_at"].asInt64()),
                    static_cast<double>(TimeUtils::currentTimeMillis() / 1000 + 86400), 5.0);
        // The cloud decrypted every frame of ours.
        for (const Json::Value& frame : sCloud->events(since, {"frame"})) {
            if (frame["dir"].asString() == "in") {
                EXPECT_TRUE(frame["decrypt_ok"].asBool()) << frame;
            }
        }
    }
}

TEST_F(LiteCryptCloudTest, StoredServiceKeyIsUsedAndRefusalSubCodesClearTheNamedRecords) {
    storeServiceKey();
    struct Case {
        int subCode;
        bool aesKept;
        bool rsaKept;
    };
    const Case cases[] = {
        {40110018, false, true},
        {40110020, true, false},
        {40110021, true, false},
        {40110022, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subCode);
        // The sub-codes 40110020 and 40110021 remove the public key, so the following case has to
        // get it back before it can repeat the accepted attempt.
        if (mEngine.storage->values.count(kRsaRecord) == 0) {
            storeServiceKey();
        }
        // An accepted attempt first: the stored service key wraps the key, no key job.
        mEngine.clearQueuedJobs();
        // Forces a new key and with it the key header, whose key id the upgrade event reports;
        // every case then starts from the same state.
        mEngine.storage->values.erase(kAesRecord);
        int64_t since = sCloud->lastSeq();
        {
            Headers headers;
            ASSERT_TRUE(make()->setRequestHeader(headers));
            RecordingWebSocketListener listener;
            WebSocket socket(&listener, longAccessUrl(), &headers);
            socket.connect();
            ASSERT_TRUE(listener.waitFor(Kind::Connected));
            Json::Value upgrade = waitEvent(match("upgrade"), since);
            EXPECT_EQ(upgrade["encryption"]["key_id"].asString(), sCloud->serviceKeyId()) << upgrade;
            EXPECT_TRUE(mEngine.queuedRsaKeyJobs().empty());
        }
        ASSERT_EQ(mEngine.storage->values.count(kAesRecord), 1u);

        // Then a refusal whose WWW-Authenticate names a sub-code.
        ASSERT_TRUE(sCloud->queueUpgrade(orvane::testcloud::TestCloud::refusal(401, c.subCode), 1, "ws"));
        auto interceptor = make();
        Headers headers;
        ASSERT_TRUE(interceptor->setRequestHeader(headers));
        // Kept outside the inner block so that the recorded failure can still be read once the
        // socket is gone.
        RecordingWebSocketListener listener;
        {
            WebSocket socket(&listener, longAccessUrl(), &headers);
            socket.connect();
            ASSERT_TRUE(listener.waitFor(Kind::ConnectFailed));
        }
        RecordingWebSocketListener::Call failed = listener.nth(Kind::ConnectFailed);
        EXPECT_EQ(failed.status, 401);
        std::string body;
        // The refusal arrives URL-encoded in a header rather than as a body. Once decoded it is
        // the same JSON that `handleError` expects from an HTTP 401 answer, so both transports
        // share that method.
        UrlUtils::decode(failed.headers["www-authenticate:"], body);
        interceptor->handleError(body);
        EXPECT_EQ(mEngine.storage->values.count(kAesRecord) == 1, c.aesKept);
        EXPECT_EQ(mEngine.storage->values.count(kRsaRecord) == 1, c.rsaKept);
    }
}

}  // namespace
}  // namespace yelm
