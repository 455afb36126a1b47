// Test only: fakes of the parts an engine is assembled from, recording capabilities, and a builder that makes
// an engine over them. Everything a test waits for is waited on with a condition and a deadline.
#pragma once

#include <json/json.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/base/YelmConfig.h"
#include "yelm/core/Capability.h"
#include "yelm/core/EngineComponents.h"
#include "yelm/core/EngineImpl.h"
#include "yelm/core/FakeStorageCapability.h"
#include "yelm/core/NullComponents.h"
#include "yelm/core/WsData.h"
#include "yelm/spec/Instruction.h"
#include "yelm/spec/Settings/SettingsTypes.h"

namespace yelm {
namespace testing {

constexpr int64_t kWaitMs = 10000;

// A guarded value with a condition: the one way tests wait for engine threads.
template <class T>
class Watched {
  public:
    // The wake-up under the lock too: a waiter that sees the change may destroy this object at once.
    template <class F>
    void update(F f) {
        // The callback runs with the mutex held and the mutex is not recursive, so it must not
        // call back into the same Watched.
        std::lock_guard<std::mutex> lock(mMutex);
        f(mValue);
        mCond.notify_all();
    }
    // The predicate is tested before the first wait, so a change made before the call counts too.
    // At the deadline the result is whatever the predicate says then, so false means the state was
    // never seen in time.
    template <class P>
    bool waitFor(P predicate, int64_t ms = kWaitMs) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mCond.wait_for(lock, std::chrono::milliseconds(ms), [&]() { return predicate(mValue); });
    }
    // Hands out a copy, so callers can loop over it without the lock; changes made afterwards do
    // not show in it.
    T get() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mValue;
    }

  private:
    std::mutex mMutex;
    std::condition_variable mCond;
    // Value-initialised, which is why a Gate starts closed (false) with nobody arrived (0).
    T mValue{};
};

// A gate a fake blocks on until the test opens it.
class Gate {
  public:
    // The flag is never reset: once open, later calls of pass go straight through.
    void open() {
        mOpen.update([](bool& v) { v = true; });
    }
    // Arrival is counted before blocking, so awaitReached can return while this thread is still
    // held. The wait is bounded at 60000 ms, six times the default deadline, and its result is
    // dropped: a gate nobody opens lets the thread go on after a minute.
    void pass() {
        mReached.update([](int& v) { ++v; });
        mOpen.waitFor([](bool v) { return v; }, 60000);
    }
    // Counts arrivals since construction, not threads now inside: with count 2 it returns after
    // the second pass, even if the first has left.
    bool awaitReached(int count = 1) {
        return mReached.waitFor([count](int v) { return v >= count; });
    }

  private:
    Watched<bool> mOpen;
    Watched<int> mReached;
};

// Collects every engine log line (debug level and up) while it lives, like TestLogCapture, and lets a test
// wait for a line.
class LogWatch {
  public:
    // The old level is read in the initialiser list, before the body raises it, so the destructor
    // can put it back.
    LogWatch() : mSink(std::make_shared<Sink>()), mPreviousLevel(Logger::getLevel()) {
        Logger::setLevel(Logger::DEBUG_LEVEL);
        Logger::setHooker(mSink);
    }
    ~LogWatch() {
        Logger::setHooker(nullptr);
        Logger::setLevel(mPreviousLevel);
    }
    // A copy would clear the hook in its destructor while the first object was still collecting.
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    bool contains(const std::string& fragment) { return count(fragment) > 0; }
    // Counts lines, not occurrences: a line that holds the fragment twice adds one.
    int count(const std::string& fragment) {
        int n = 0;
        for (const std::string& line : mSink->lines.get()) {
            n += line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    // Lines logged before the call count as well, so times is a total since construction. With
    // times 2, one match already there and one still to come are enough.
    bool awaitLine(const std::string& fragment, int times = 1) {
        return mSink->lines.waitFor([&](const std::vector<std::string>& lines) {
            // Counted here on the vector passed in, because count() would take the lock that
            // waitFor already holds.
            int n = 0;
            for (const std::string& line : lines) {
                n += line.find(fragment) != std::string::npos ? 1 : 0;
            }
            return n >= times;
        });
    }

  private:
    // All four levels land in one list in order of arrival, without a mark of their level. Each
    // line is copied into a string, so the logger's buffer need not outlive the call.
    struct Sink final : LoggerHooker {
        void info(const char* line) override { add(line); }
        void debug(const char* line) override { add(line); }
        void warn(const char* line) override { add(line); }
        void error(const char* line) override { add(line); }
        void add(const char* line) {
            lines.update([line](std::vector<std::string>& v) { v.emplace_back(line); });
        }
        Watched<std::vector<std::string>> lines;
    };

    std::shared_ptr<Sink> mSink;
    int mPreviousLevel;
};

// Shared record of the order in which fakes were stopped.
using Order = Watched<std::vector<std::string>>;

// A connection that exists only as a State: calls are counted, frames kept in order, and the
// connected flag moves as the test has arranged.
class FakeLongConnection : public ILongConnection {
  public:
    explicit FakeLongConnection(std::shared_ptr<Order> order = nullptr) : mOrder(std::move(order)) {}

    // Returns the flag after the call, not whether this call connected: with openConnects false,
    // opening a connection that is already up still returns true.
    bool open() override {
        bool result = false;
        state.update([&](State& s) {
            ++s.opens;
            if (s.openConnects) {
                s.connected = true;
            }
            result = s.connected;
        });
        return result;
    }
    void close() override {
        state.update([](State& s) {
            ++s.closes;
            s.connected = false;
        });
        // Recorded after the state lock is released, so the two locks are never held together.
        if (mOrder) {
            mOrder->update([](std::vector<std::string>& v) { v.push_back("close"); });
        }
    }
    // By default reconnectConnects is false, so a reconnect is only counted and the connected flag
    // stays as it was.
    void reconnect() override {
        state.update([](State& s) {
            ++s.reconnects;
            if (s.reconnectConnects) {
                s.connected = true;
            }
        });
    }
    // Unlike close, this leaves no entry in the stop order.
    void disconnect() override {
        state.update([](State& s) {
            ++s.disconnects;
            s.connected = false;
        });
    }
    bool isConnected() override { return state.get().connected; }
    // A frame is either kept in sent or counted in dropped. With refuseSends at 1 on a live
    // connection, the first send is refused and brings it to 0, and the second is taken. While
    // disconnected, sends are dropped without using up refusals.
    bool send(std::shared_ptr<WsData> data) override {
        bool taken = false;
        state.update([&](State& s) {
            // Decided before the decrement below; taken afterwards, the last refusal would let its
            // own frame through.
            taken = s.connected && s.refuseSends == 0;
            if (s.connected && s.refuseSends > 0) {
                --s.refuseSends;
            }
            if (taken) {
                s.sent.push_back(std::move(data));
            } else {
                ++s.dropped;
            }
        });
        return taken;
    }
    void switchToWssMode() override {
        state.update([](State& s) { ++s.wssSwitches; });
    }

    // Changes the flag without counting an open or a close, as when the link comes or goes by
    // itself.
    void setConnected(bool connected) {
        state.update([connected](State& s) { s.connected = connected; });
    }
    // The texts sent so far, in order.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        // The loop's reference to the member keeps the whole copied State alive until the loop
        // ends.
        for (const auto& data : state.get().sent) {
            if (data->type == WsDataType::TEXT) {
                out.push_back(*data->text);
            }
        }
        return out;
    }
    // Waits until a text frame whose header has this namespace.name (and id, when given) was sent.
    bool awaitText(const std::string& fullName, const std::string& id = std::string()) {
        return state.waitFor([&](const State& s) { return findText(s, fullName, id) != nullptr; });
    }
    // Does not wait; gives the first match in sending order, or a null Json value if there is
    // none. The local copy of the state shares ownership of the frames, which keeps the found
    // pointer valid while it is parsed.
    Json::Value findSent(const std::string& fullName, const std::string& id = std::string()) {
        State s = state.get();
        const WsData* found = findText(s, fullName, id);
        Json::Value json;
        if (found) {
            TextUtils::text2json(*found->text, json);
        }
        return json;
    }
    int countSent(const std::string& fullName) {
        int n = 0;
        for (const std::string& text : texts()) {
            Json::Value json;
            if (TextUtils::text2json(text, json) && fullNameOf(json) == fullName) {
                ++n;
            }
        }
        return n;
    }
    // Gives "General.Push" for namespace General and name Push, and an empty string if the header
    // or either part is missing or of another type. The object test comes first because looking up
    // a key in a header that is a string or number is an error in JsonCpp.
    static std::string fullNameOf(const Json::Value& json) {
        const Json::Value& header = json["header"];
        if (!header.isObject() || !header["namespace"].isString() || !header["name"].isString()) {
            return std::string();
        }
        return header["namespace"].asString() + "." + header["name"].asString();
    }

    struct State {
        bool connected = false;
        bool openConnects = true;
        bool reconnectConnects = false;
        int opens = 0;
        int closes = 0;
        int reconnects = 0;
        int disconnects = 0;
        int wssSwitches = 0;
        // Counts frames turned away while disconnected as well as those refused through
        // refuseSends.
        int dropped = 0;
        // The next sends refused on a connected connection, as when it went between the check and the send.
        int refuseSends = 0;
        std::vector<std::shared_ptr<WsData>> sent;
    };
    Watched<State> state;

  private:
    // Takes no lock itself, so it serves both awaitText, which already holds it, and findSent,
    // which works on a copy. The pointer lasts only as long as something owns the frame. An empty
    // id matches any frame of that name; otherwise the header's id must be an equal string.
    static const WsData* findText(const State& s, const std::string& fullName, const std::string& id) {
        for (const auto& data : s.sent) {
            // Must precede the parsing below, which dereferences the text.
            if (data->type != WsDataType::TEXT) {
                continue;
            }
            Json::Value json;
            if (!TextUtils::text2json(*data->text, json) || fullNameOf(json) != fullName) {
                continue;
            }
            if (id.empty() || (json["header"]["id"].isString() && json["header"]["id"].asString() == id)) {
                return data.get();
            }
        }
        return nullptr;
    }

    std::shared_ptr<Order> mOrder;
};

// Takes tracking calls without sending anything, and notes its release in the shared order as
// "track", to be compared with the connection's "close".
class FakeTrackManager : public NullTrackManager {
  public:
    explicit FakeTrackManager(std::shared_ptr<Order> order) : mOrder(std::move(order)) {}
    bool trackAppData(const Json::Value& /*appData*/) override { return true; }
    void release() override {
        if (mOrder) {
            mOrder->update([](std::vector<std::string>& v) { v.push_back("track"); });
        }
    }

  private:
    std::shared_ptr<Order> mOrder;
};

class FakeAuthProvider : public IAuthProvider {
  public:
    struct State {
        std::string header = "DO-TOKEN-V1 token";
        int64_t expireAt = 0;  // seconds; 0: none known
        int64_t refreshAt = 0;
        // What a forced refresh turns the expiry into (0: unchanged).
        int64_t refreshedExpireAt = 0;
        int forcedFetches = 0;
        int fetches = 0;
    };

    // Each call adds to fetches, and a forced one to forcedFetches too. With expireAt 100 and
    // refreshedExpireAt 200, a plain fetch leaves 100 and a forced one makes it 200. The header
    // stays the same in both cases.
    std::string getAuthHeader(bool forceRefresh, bool /*needTrack*/) override {
        std::string header;
        state.update([&](State& s) {
            ++s.fetches;
            if (forceRefresh) {
                ++s.forcedFetches;
                if (s.refreshedExpireAt != 0) {
                    s.expireAt = s.refreshedExpireAt;
                }
            }
            header = s.header;
        });
        return header;
    }
    // An expireAt of 0 returns false and leaves both outputs untouched.
    bool getExpireAt(int64_t& expireAt, int64_t& refreshAt) override {
        State s = state.get();
        if (s.expireAt == 0) {
            return false;
        }
        expireAt = s.expireAt;
        refreshAt = s.refreshAt;
        return true;
    }
    std::string getTokenKeyPrefix() override { return std::string(); }
    std::shared_ptr<YelmError> getLastError() override { return nullptr; }
    // Returned by reference, so the value has to be a member; it stays a null Json value.
    const Json::Value& getTrackData() override { return mTrackData; }

    Watched<State> state;

  private:
    Json::Value mTrackData;
};

class RecordingInstructionCapability : public InstructionCapability {
  public:
    bool processBinary(const uint8_t* data, int length) override {
        // Copies the bytes, so the caller's buffer is free to go after the call.
        binaries.update([&](std::vector<std::vector<uint8_t>>& v) { v.emplace_back(data, data + length); });
        return true;
    }
    bool process(const std::shared_ptr<Instruction>& instruction) override {
        // Called before the instruction is recorded, so once awaitInstruction returns, the hook
        // has finished for that instruction. It runs outside the lock and may therefore call
        // received. The function object itself is not guarded: set it before the engine starts.
        if (onProcess) {
            onProcess(instruction);
        }
        const auto& header = instruction->getHeader();
        instructions.update(
            [&](std::vector<std::string>& v) { v.push_back(header->getFullName() + "#" + header->getId()); });
        return true;
    }
    // Needs the whole string to be equal, for example "General.Push#p1", unlike the fragments of
    // LogWatch.
    bool awaitInstruction(const std::string& fullNameAndId) {
        return instructions.waitFor([&](const std::vector<std::string>& v) {
            for (const std::string& s : v) {
                if (s == fullNameAndId) {
                    return true;
                }
            }
            return false;
        });
    }
    // Looks once without waiting, which suits a check that something did not arrive.
    bool received(const std::string& fullNameAndId) {
        for (const std::string& s : instructions.get()) {
            if (s == fullNameAndId) {
                return true;
            }
        }
        return false;
    }

    std::function<void(const std::shared_ptr<Instruction>&)> onProcess;
    Watched<std::vector<std::string>> instructions;  // "Namespace.Name#id"
    Watched<std::vector<std::vector<uint8_t>>> binaries;
};

class RecordingErrorCapability : public ErrorCapability {
  public:
    void onError(const std::shared_ptr<YelmError>& error) override {
        errors.update([&](std::vector<std::shared_ptr<YelmError>>& v) { v.push_back(error); });
    }
    // Errors reported before the call count too, since the list is never cleared.
    bool awaitCode(int code) {
        return errors.waitFor([code](const std::vector<std::shared_ptr<YelmError>>& v) {
            for (const auto& e : v) {
                if (e->code == code) {
                    return true;
                }
            }
            return false;
        });
    }
    Watched<std::vector<std::shared_ptr<YelmError>>> errors;
};

// A text instruction frame.
inline std::shared_ptr<WsData> instructionFrame(const std::string& ns, const std::string& name,
                                                const std::string& id, const std::string& dialogId,
                                                const std::string& payload = "{}") {
    // Joined without escaping: namespace, name and ids must hold no quotes or backslashes, and
    // payload must itself be valid JSON. An empty dialogId leaves the dialog_id key out altogether
    // rather than sending it empty.
    std::string text =
        "{\"header\":{\"namespace\":\"" + ns + "\",\"name\":\"" + name + "\",\"id\":\"" + id + "\"";
    if (!dialogId.empty()) {
        text += ",\"dialog_id\":\"" + dialogId + "\"";
    }
    text += "},\"payload\":" + payload + "}";
    return WsData::fromText(std::make_shared<const std::string>(text));
}

// A push instruction, the one that passes without an active dialog.
inline std::shared_ptr<WsData> pushFrame(const std::string& id, const std::string& dialogId = std::string()) {
    return instructionFrame("General", "Push", id, dialogId, "{\"instructions\":[{\"k\":1}]}");
}

inline std::shared_ptr<Settings::ClientInfo> clientInfoWithDevice(const std::string& deviceId) {
    auto info = std::make_shared<Settings::ClientInfo>();
    info->device_id.emplace(std::string(deviceId));
    return info;
}

// An engine over fakes. Adjust `config`, `components` and the fakes before `make`.
struct EngineBuilder {
    // The members declared below have their default values before this body runs, so config and
    // clock can be used here.
    EngineBuilder() {
        config->setString(YelmConfig::Auth::CLIENT_ID, "c1");
        config->setBool(YelmConfig::Connection::ENABLE_NETWORK_DETECT, false);
        config->setBool(YelmConfig::Connection::ENABLE_CLOUD_CONTROL, false);
        components.clock = clock;
        // The factories capture this builder by address, so it has to stay in place until the
        // engine has been made; a copy's factories would still write to the first builder.
        components.makeLongConnection = [this](EngineImpl&) -> std::unique_ptr<ILongConnection> {
            auto connection = std::make_unique<FakeLongConnection>(order);
            // Known only once the engine runs this factory. If a test installs another
            // makeLongConnection, the pointer stays null.
            longConnection = connection.get();
            return connection;
        };
        components.makeTrackManager = [this](EngineImpl&) -> std::unique_ptr<ITrackManager> {
            return std::make_unique<FakeTrackManager>(order);
        };
        components.makeAuthProvider = [this](EngineImpl&, int type) -> std::shared_ptr<IAuthProvider> {
            providerType = type;
            // Shared with the engine, so a test can change the provider's state while the engine
            // runs.
            return provider;
        };
    }

    std::shared_ptr<EngineImpl> make() {
        // Assigned again because a test may have replaced clock since the constructor copied it. A
        // clock set directly in components is overwritten here.
        components.clock = clock;
        return EngineImpl::create(config, clientInfo, authType, components);
    }
    // Made, host capabilities registered, started and connected.
    std::shared_ptr<EngineImpl> started() {
        std::shared_ptr<EngineImpl> engine = make();
        // Registered before start, so the recorders are in place before the engine begins its
        // work.
        engine->registerCapability(instructions);
        engine->registerCapability(errors);
        engine->registerCapability(storage);
        // The result is dropped; a test that depends on a successful start has to check the engine
        // itself.
        engine->start();
        return engine;
    }

    std::shared_ptr<YelmConfig> config = std::make_shared<YelmConfig>();
    std::shared_ptr<Settings::ClientInfo> clientInfo = clientInfoWithDevice("d1");
    int authType = 1;
    std::shared_ptr<Clock> clock = Clock::system();
    EngineComponents components;
    std::shared_ptr<Order> order = std::make_shared<Order>();
    std::shared_ptr<FakeAuthProvider> provider = std::make_shared<FakeAuthProvider>();
    std::shared_ptr<RecordingInstructionCapability> instructions =
        std::make_shared<RecordingInstructionCapability>();
    std::shared_ptr<RecordingErrorCapability> errors = std::make_shared<RecordingErrorCapability>();
    std::shared_ptr<FakeStorageCapability> storage = std::make_shared<FakeStorageCapability>();
    // Dangles once the engine has destroyed its connection, so read it only while that lives.
    FakeLongConnection* longConnection = nullptr;  // owned by the engine
    // Stays -1 until the engine asks for a provider, then holds the type it asked for.
    int providerType = -1;
};

}  // namespace testing
}  // namespace yelm
