// How long an event posted around a (re)connection waits before it reaches the cloud, measured on the local
// test cloud's own clock: from the frame that made the connection usable (the init event after a start, the
// challenge acknowledgement after a reconnection) to the event's frame.
//
// Run: build/bench/connection_bench --benchmark_repetitions=5 (needs a build with ORVANE_TEST_ENDPOINTS).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "yelm/core/EngineTestDoubles.h"
#include "yelm/net/NetTestCloud.h"
#include "yelm/net/WsClientEngineImpl.h"
#include "yelm/spec/MessageBuilder.h"
#include "yelm/spec/Nlp/NlpPayloads.h"

namespace {

using orvane::testcloud::TestCloud;
using namespace yelm;

const std::chrono::seconds kWait{20};

Json::Value frameIn(const std::string& name) {
    Json::Value m;
    m["type"] = "frame";
    m["dir"] = "in";
    m["name"] = name;
    return m;
}

std::shared_ptr<Event> nlpRequest(EngineImpl& engine) {
    auto payload = std::make_shared<Nlp::Request>();
    payload->query = "bench";
    std::shared_ptr<Event> event;
    buildEvent(payload, engine.genUUID(), event);
    return event;
}

struct Rig {
    explicit Rig(TestCloud& cloud) : cloud(cloud) {
        builder.config->setString(YelmConfig::Auth::CLIENT_ID, "client-1");
        builder.config->setBool(YelmConfig::Connection::ENABLE_HTTP_DNS, false);
        builder.components.makeLongConnection = makeWsClient;
        builder.provider->state.update([](yelm::testing::FakeAuthProvider::State& s) {
            s.header = "DO-TOKEN-V1 app_id:client-1,scope_data:e30,access_token:bench";
        });
    }
    // Seconds between two cloud events.
    double between(const Json::Value& first, const Json::Value& second) {
        return second["time"].asDouble() - first["time"].asDouble();
    }
    TestCloud& cloud;
    yelm::testing::EngineBuilder builder;
};

void BM_FirstEventAfterStart(benchmark::State& state) {
    std::string error;
    TestCloud* cloud = yelm::testing::NetTestCloud::get(&error);
    if (!cloud) {
        state.SkipWithError(error.c_str());
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        cloud->reset();
        Rig rig(*cloud);
        const int64_t since = cloud->lastSeq();
        std::shared_ptr<EngineImpl> engine = rig.builder.started();
        std::shared_ptr<Event> event = nlpRequest(*engine);
        if (!engine->isAvailable() || !engine->postEvent(event)) {
            state.SkipWithError("no start");
            break;
        }
        Json::Value init = cloud->waitFor(frameIn("Settings.GlobalConfig"), since, kWait);
        Json::Value sent = cloud->waitFor(frameIn("Nlp.Request"), since, kWait);
        engine->release();
        if (init.isNull() || sent.isNull()) {
            state.SkipWithError("event not seen");
            break;
        }
        const double waited = rig.between(init, sent);
        worst = std::max(worst, waited);
        state.SetIterationTime(waited);
    }
    state.counters["worst_ms"] = worst * 1000;
}
BENCHMARK(BM_FirstEventAfterStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FirstEventAfterReconnection(benchmark::State& state) {
    std::string error;
    TestCloud* cloud = yelm::testing::NetTestCloud::get(&error);
    if (!cloud) {
        state.SkipWithError(error.c_str());
        return;
    }
    cloud->reset();
    Rig rig(*cloud);
    std::shared_ptr<EngineImpl> engine = rig.builder.started();
    if (!engine->isAvailable()) {
        state.SkipWithError("no start");
        return;
    }
    Json::Value late;
    late["challenge"]["delay_ms"] = 300;
    double worst = 0;
    int overtook = 0;
    for (auto _ : state) {
        cloud->setOptions(late);
        int64_t since = cloud->lastSeq();
        cloud->closeConnection(1001);
        Json::Value closed;
        closed["type"] = "close";
        cloud->waitFor(closed, since, kWait);
        // Posted while the connection is down: it waits for the next usable one.
        engine->postEvent(nlpRequest(*engine));
        Json::Value ackMatch;
        ackMatch["type"] = "challenge_ack";
        Json::Value ack = cloud->waitFor(ackMatch, since, kWait);
        Json::Value sent = cloud->waitFor(frameIn("Nlp.Request"), since, kWait);
        if (ack.isNull() || sent.isNull()) {
            state.SkipWithError("event not seen");
            break;
        }
        const double waited = rig.between(ack, sent);
        worst = std::max(worst, waited);
        // An event on the wire before the acknowledgement went out on a connection not yet usable.
        overtook += waited < 0 ? 1 : 0;
        state.SetIterationTime(std::max(waited, 0.0));
    }
    state.counters["worst_ms"] = worst * 1000;
    state.counters["before_ack"] = overtook;
    engine->release();
}
BENCHMARK(BM_FirstEventAfterReconnection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
