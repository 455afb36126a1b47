#include "yelm/core/TrackCapabilityImpl.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "yelm/base/TextUtils.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/EngineTestDoubles.h"
#include "yelm/core/FakeStorageCapability.h"
#include "yelm/core/StorageKeys.h"
#include "yelm/core/TestLogCapture.h"
#include "yelm/core/TrackInfo.h"
#include "yelm/core/TrackManager.h"
#include "yelm/net/NetTestCloud.h"
#include "yelm/spec/Settings/SettingsTypes.h"

namespace yelm {
namespace {

using orvane::testcloud::TestCloud;
using testing::FakeStorageCapability;

constexpr std::chrono::seconds kEventWait{20};
constexpr char kTrackPath[] = "/track/perf";

// Keeps what the capability hands back for upload.
class ReplayRecorder : public ITrackManager {
  public:
    std::shared_ptr<TrackInfo> getTrackInfo() override { return nullptr; }
    void trackEvent(const std::shared_ptr<Event>&) override {}
    void trackEvent2(const std::shared_ptr<Event>&) override {}
    void trackData() override {}
    void trackData2() override {}
    void trackInstruction0(const std::shared_ptr<Instruction>&) override {}
    void trackI(const std::shared_ptr<Instruction>&) override {}
    void trackTtsData(const std::string&) override {}
    void trackTtsData2(const std::string&) override {}
    bool trackAppData(const Json::Value&) override { return false; }
    void postLocalTrackInfo(const std::string& text) override {
        std::lock_guard<std::mutex> lock(mMutex);
        mReplayed.push_back(text);
    }
    void release() override {}

    std::vector<std::string> replayed() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mReplayed;
    }

  private:
    std::mutex mMutex;
    std::vector<std::string> mReplayed;  // GUARDED_BY(mMutex)
};

std::string compact(const Json::Value& value) {
    std::string text;
    TextUtils::json2text(value, text);
    return text;
}

// The stored form of a list of documents.
std::string storedArray(const std::vector<std::string>& documents) {
    Json::Value array(Json::arrayValue);
    for (const std::string& document : documents) {
        array.append(document);
    }
    return compact(array);
}

// A real upload document with one finished record.
std::string uploadDocument(const std::string& requestId) {
    TrackInfo info(std::make_shared<YelmConfig>(), "device-1", 1);
    info.createTrackData(requestId)->finish();
    return info.collectFinished(false);
}

Json::Value header(const Json::Value& event, const std::string& name) {
    for (const Json::Value& pair : event["headers"]) {
        if (strcasecmp(pair[0].asCString(), name.c_str()) == 0) {
            return pair[1];
        }
    }
    return Json::Value();
}

Json::Value waitForUpload(TestCloud* cloud, int64_t since) {
    Json::Value match;
    match["type"] = "http";
    match["path"] = kTrackPath;
    return cloud->waitFor(match, since, kEventWait);
}

class TrackCapabilityImplTest : public ::testing::Test {
  protected:
    // An engine whose tracking manager is `manager` (null: the real one), with `storage` registered (when
    // given) and the engine's own tracking capability.
    std::shared_ptr<EngineImpl> makeEngine(std::shared_ptr<FakeStorageCapability> storage, bool realManager) {
        EngineComponents components;
        components.clock = Clock::system();
        if (realManager) {
            components.makeTrackManager = [](EngineImpl& engine) -> std::unique_ptr<ITrackManager> {
                return std::make_unique<TrackManager>(&engine);
            };
        } else {
            components.makeTrackManager = [](EngineImpl&) -> std::unique_ptr<ITrackManager> {
                return std::make_unique<ReplayRecorder>();
            };
        }
        auto clientInfo = std::make_shared<Settings::ClientInfo>();
        clientInfo->device_id.emplace(std::string("device-1"));
        std::shared_ptr<EngineImpl> engine = EngineImpl::create(mConfig, clientInfo, 1, components);
        if (storage) {
            engine->registerCapability(storage);
        }
        engine->registerCapability(std::make_shared<TrackCapabilityImpl>(engine.get()));
        return engine;
    }

    static TrackCapabilityImpl& capabilityOf(EngineImpl& engine) {
        auto capability = engine.findCapability<TrackCapabilityImpl>(TrackCapability::NAME);
        EXPECT_NE(capability, nullptr);
        return *capability;
    }

    static ReplayRecorder& recorderOf(EngineImpl& engine) {
        return dynamic_cast<ReplayRecorder&>(engine.getTrackManager());
    }

    std::shared_ptr<YelmConfig> mConfig = std::make_shared<YelmConfig>();
    std::shared_ptr<FakeStorageCapability> mStorage = std::make_shared<FakeStorageCapability>();
};

TEST_F(TrackCapabilityImplTest, UploadIsPostedAsPlainJsonToTheTrackingService) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    std::shared_ptr<EngineImpl> engine = makeEngine(mStorage, false);
    const std::string document = uploadDocument("r1");
    const int64_t since = cloud->lastSeq();
    capabilityOf(*engine).onEventTrack(document);

    const Json::Value request = waitForUpload(cloud, since);
    ASSERT_FALSE(request.isNull());
    EXPECT_EQ(request["method"].asString(), "POST");
    EXPECT_EQ(request["body"].asString(), document);
    EXPECT_EQ(header(request, "Content-Type").asString(), "application/json");
    EXPECT_FALSE(header(request, "Date").asString().empty());
    EXPECT_TRUE(header(request, "Content-Encoding").isNull());
    EXPECT_EQ(request["status"].asInt(), 200) << compact(request["errors"]);
    EXPECT_EQ(mStorage->saves, 0);
    EXPECT_EQ(mStorage->values.count(StorageKeys::TRACK_INFOS), 0u);
}

TEST_F(TrackCapabilityImplTest, FailedUploadsAreStoredInOrderAndHandedBackOnLoad) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    std::shared_ptr<EngineImpl> engine = makeEngine(mStorage, false);
    TrackCapabilityImpl& capability = capabilityOf(*engine);
    const std::string first = uploadDocument("r1");
    const std::string second = uploadDocument("r2");

    ASSERT_TRUE(cloud->queueHttp(kTrackPath, TestCloud::httpAnswer(500, "busy")));
    capability.onEventTrack(first);
    EXPECT_EQ(mStorage->values[StorageKeys::TRACK_INFOS], storedArray({first}));

    ASSERT_TRUE(cloud->queueHttp(kTrackPath, TestCloud::action("close")));  // no answer at all
    capability.onEventTrack(second);
    EXPECT_EQ(mStorage->values[StorageKeys::TRACK_INFOS], storedArray({first, second}));

    // After the next established connection: removed from storage first, then queued for upload.
    capability.loadTrackInfo();
    EXPECT_EQ(mStorage->values.count(StorageKeys::TRACK_INFOS), 0u);
    EXPECT_EQ(recorderOf(*engine).replayed(), (std::vector<std::string>{first, second}));
}

// The whole road: the final upload of an engine being released fails at once (release cancels the engine's
// requests) and is stored, and the next engine's first connection sends it through its tracking thread.
TEST_F(TrackCapabilityImplTest, DocumentStoredByOneEngineIsUploadedByTheNext) {
    YELM_REQUIRE_TEST_CLOUD(cloud);
    testing::LogWatch log;
    std::string stored;
    {
        std::shared_ptr<EngineImpl> engine = makeEngine(mStorage, true);
        std::shared_ptr<TrackData> record =
            engine->getTrackManager().getTrackInfo()->createTrackData("conn-1");
        record->set("sdk.connect.result", "failed");
        record->finish();
        engine->release();  // the final upload, on the tracking thread, before release returns
        EXPECT_TRUE(log.contains("start: cancelled"));
        stored = mStorage->values[StorageKeys::TRACK_INFOS];
    }
    Json::Value documents;
    ASSERT_TRUE(TextUtils::parseJson(stored, documents));
    ASSERT_TRUE(documents.isArray());
    ASSERT_EQ(documents.size(), 1u);
    const std::string document = documents[0].asString();
    Json::Value upload;
    ASSERT_TRUE(TextUtils::parseJson(document, upload));
    EXPECT_EQ(upload["data"][0]["request.id"].asString(), "conn-1");
    EXPECT_EQ(upload["data"][0]["sdk.connect.result"].asString(), "failed");

    std::shared_ptr<EngineImpl> next = makeEngine(mStorage, true);
    const int64_t since = cloud->lastSeq();
    capabilityOf(*next).loadTrackInfo();
    EXPECT_EQ(mStorage->values.count(StorageKeys::TRACK_INFOS), 0u);
    const Json::Value resent = waitForUpload(cloud, since);
    ASSERT_FALSE(resent.isNull());
    EXPECT_EQ(resent["body"].asString(), document);
    EXPECT_EQ(resent["status"].asInt(), 200) << compact(resent["errors"]);
    // Answered before the release, which would otherwise cancel it and store it again.
    EXPECT_TRUE(log.awaitLine("onEventTrack success"));
    next->release();
    EXPECT_EQ(mStorage->values.count(StorageKeys::TRACK_INFOS), 0u);  // delivered: not stored again
    EXPECT_TRUE(log.contains("onEventTrack failed, save it"));
    EXPECT_TRUE(log.contains("onEventTrack success"));
}

TEST_F(TrackCapabilityImplTest, LocalCountLimitsStoresBetweenLoads) {
    testing::TestLogCapture log;
    mConfig->setInt(YelmConfig::Track::MAX_LOCAL_TRACK_NUM, 1);
    // Left by an earlier engine: the limit counts this engine's stores, not the stored array.
    mStorage->values[StorageKeys::TRACK_INFOS] = storedArray({"old1", "old2"});
    std::shared_ptr<EngineImpl> engine = makeEngine(mStorage, false);
    TrackCapabilityImpl& capability = capabilityOf(*engine);

    capability.saveTrackInfo("a");
    EXPECT_EQ(mStorage->values[StorageKeys::TRACK_INFOS], storedArray({"old1", "old2", "a"}));
    EXPECT_TRUE(log.contains("localTrackInfoArray size:3"));
    capability.saveTrackInfo("b");  // 3 stored >= 1: dropped
    EXPECT_EQ(mStorage->values[StorageKeys::TRACK_INFOS], storedArray({"old1", "old2", "a"}));
    EXPECT_TRUE(log.contains("saveTrackInfo: local track num over 1"));

    capability.loadTrackInfo();
    EXPECT_EQ(recorderOf(*engine).replayed(), (std::vector<std::string>{"old1", "old2", "a"}));
    capability.saveTrackInfo("c");  // the load reset the count
    EXPECT_EQ(mStorage->values[StorageKeys::TRACK_INFOS], storedArray({"c"}));
}

TEST_F(TrackCapabilityImplTest, StoredValuesThatHoldNoDocuments) {
    struct Case {
        const char* stored;
        std::vector<std::string> replayed;
        std::string afterSave;  // the stored text after saving "doc" over it
    };
    const Case cases[] = {
        {"", {}, storedArray({"doc"})},
        {"not json", {}, storedArray({"doc"})},
        {R"({"an":"object"})", {}, storedArray({"doc"})},
        {R"([1,"kept",{"a":1},null])", {"kept"}, R"([1,"kept",{"a":1},null,"doc"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto storage = std::make_shared<FakeStorageCapability>();
        storage->values[StorageKeys::TRACK_INFOS] = c.stored;
        std::shared_ptr<EngineImpl> engine = makeEngine(storage, false);
        capabilityOf(*engine).saveTrackInfo("doc");
        EXPECT_EQ(storage->values[StorageKeys::TRACK_INFOS], c.afterSave);

        storage->values[StorageKeys::TRACK_INFOS] = c.stored;
        capabilityOf(*engine).loadTrackInfo();
        EXPECT_EQ(storage->values.count(StorageKeys::TRACK_INFOS), 0u);
        EXPECT_EQ(recorderOf(*engine).replayed(), c.replayed);
    }
}

TEST_F(TrackCapabilityImplTest, WithoutLocalCacheOrStorageNothingIsStored) {
    mConfig->setBool(YelmConfig::Track::ENABLE_LOCAL_CACHE, false);
    mStorage->values[StorageKeys::TRACK_INFOS] = storedArray({"earlier"});
    {
        std::shared_ptr<EngineImpl> engine = makeEngine(mStorage, false);
        capabilityOf(*engine).saveTrackInfo("doc");
        capabilityOf(*engine).loadTrackInfo();
        EXPECT_EQ(mStorage->values[StorageKeys::TRACK_INFOS], storedArray({"earlier"}));
        EXPECT_TRUE(recorderOf(*engine).replayed().empty());
    }
    mConfig->setBool(YelmConfig::Track::ENABLE_LOCAL_CACHE, true);
    std::shared_ptr<EngineImpl> engine = makeEngine(nullptr, false);  // no storage capability
    capabilityOf(*engine).saveTrackInfo("doc");
    capabilityOf(*engine).loadTrackInfo();
    EXPECT_TRUE(recorderOf(*engine).replayed().empty());
    EXPECT_EQ(mStorage->saves, 0);
}

}  // namespace
}  // namespace yelm
