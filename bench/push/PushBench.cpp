// push_bench: the push path end to end on loopback, beside the floor of steps it cannot avoid.
//
// This process is the host service: it links the real module (liborvane_push.so), serves the account pipe
// with the fake account service and starts the local test cloud. Four push-client processes read the push
// pipe and stamp every push; the cloud stamps every frame right before writing it (both on CLOCK_MONOTONIC).
// In the same run, and the same way, it measures the four floor steps: a WebSocket frame from the cloud
// read whole by a bare reader (ws: plain, wss: TLS), one thread hand-off, one SOCK_SEQPACKET
// write->read across processes, and one jsoncpp parse of the frame. Then, per mode, the highest rate at which
// every push reaches all four clients, with the cloud's batched sender.
//
//   push_bench [--samples N] [--rate R] [--sizes 1024,8192] [--modes ws,wss] [--no-ceiling]
//              [--ceiling-seconds S] [--smoke] [--keep]
//
// The module's own standard output and error go to files in the run's directory, as a service's would go to
// its journal; the report goes to the standard output the benchmark was started with.
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <time.h>
#include <json/json.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Sources/testing/GuardedState.h"
#include "bench/push/BenchClient.h"
#include "bench/push/BenchIo.h"
#include "bench/push/FloorSocket.h"
#include "bench/push/PushFrames.h"
#include "platform/host_paths.h"
#include "push/OrvanePushModule.h"
#include "tools/fake-account-service/FakeAccountService.h"
#include "tools/testcloud/TestCloud.h"

namespace {

using orvane::testcloud::TestCloud;
using push_bench::ClientHandle;
using push_bench::kPlaceholder;
using push_bench::PushTemplate;
using push_bench::WithSeq;
using push_bench::NowNs;
using push_bench::ResidentKiB;
using testing_support::GuardedState;

// The table headings and lastOfFour spell out the number four themselves and have to change with
// this.
constexpr int kPushClients = 4;
// SetUpProcesses appends this to the pipes directory for the clients and names the same directory
// in ORVANE_PIPE_DIR, so both sides meet at one path.
constexpr char kPushPipe[] = "C18BBFA5-2E51-4C8B-8421-D1F43620389E_OrvanePush";
constexpr char kLongAccessPath[] = "/speech/v1.0/longaccess";
constexpr char kProbePath[] = "/speech/v1.0/hijack_detect";

FILE* gReport = stdout;  // the benchmark's own standard output, kept when the module's is redirected

// Declared apart from its definition because GCC accepts the format attribute in this place only
// on a declaration. With it, the compiler checks the arguments against the format.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(gReport, format, args);
    va_end(args);
    std::fflush(gReport);
}

// std::exit does not destroy the Bench object in main and TearDown is not reached, so the run
// directory stays with its logs. The clients still end, since their control sockets close with
// this process.
[[noreturn]] void Fail(const std::string& what) {
    Report("push_bench: %s\n", what.c_str());
    std::exit(1);
}

struct Options {
    // Pushes per cell, and also the number of rounds for each floor step.
    int samples = 2000;
    // Per second, for the pushes and the floor steps alike, so that both see the same idle time
    // between messages; the ceiling uses rates of its own.
    double rate = 100;
    std::vector<int> sizes{1024, 8192};
    std::vector<std::string> modes{"ws", "wss"};
    bool ceiling = true;
    int ceilingSeconds = 3;
    bool smoke = false;
    bool keep = false;  // leave the run directory (logs of the module, the cloud and the host) in place
};

// Empty items are dropped: "1024,,8192," gives two entries.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) {
            out.push_back(item);
        }
    }
    return out;
}

// Arguments apply from left to right and later ones win: --smoke --samples 50 takes 50 samples,
// the reverse order 20. An option that lacks its value matches no branch with hasValue and ends as
// an unknown argument.
Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--samples" && hasValue) {
            // atoi gives 0 for text that is not a number, which the lower bound turns into 1.
            o.samples = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--rate" && hasValue) {
            o.rate = std::max(1.0, std::atof(argv[++i]));
        } else if (arg == "--sizes" && hasValue) {
            o.sizes.clear();
            for (const std::string& s : SplitList(argv[++i])) {
                o.sizes.push_back(std::max(256, std::atoi(s.c_str())));
            }
        } else if (arg == "--modes" && hasValue) {
            o.modes = SplitList(argv[++i]);
        } else if (arg == "--no-ceiling") {
            o.ceiling = false;
        } else if (arg == "--ceiling-seconds" && hasValue) {
            o.ceilingSeconds = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--keep") {
            o.keep = true;
        } else if (arg == "--smoke") {
            // A short run that shows every piece works: a few samples of one size, a short ceiling step.
            o.smoke = true;
            o.samples = 20;
            o.rate = 200;
            o.sizes = {1024};
            o.ceilingSeconds = 1;
        } else {
            Fail("unknown argument " + arg);
        }
    }
    for (const std::string& mode : o.modes) {
        if (mode != "ws" && mode != "wss") {
            Fail("modes are ws and wss");
        }
    }
    return o;
}

// ---- numbers

struct Stats {
    // 0 means that there were no samples; the percentiles then stay 0 as well.
    size_t n = 0;
    double p50 = 0;
    double p99 = 0;
    double p999 = 0;
};

// Microseconds, from nanosecond samples.
Stats StatsOf(std::vector<int64_t> ns) {
    Stats s;
    s.n = ns.size();
    if (ns.empty()) {
        return s;
    }
    std::sort(ns.begin(), ns.end());
    // Picks the sample at index q * n, rounded down, without interpolation. For 2000 samples p50,
    // p99 and p99.9 are at 1000, 1980 and 1998; for the 20 of a smoke run they are at 10, 19 and
    // 19, so both upper percentiles are the maximum.
    auto at = [&](double q) {
        const size_t i = std::min(ns.size() - 1, static_cast<size_t>(q * static_cast<double>(ns.size())));
        return static_cast<double>(ns[i]) / 1000.0;
    };
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    s.p999 = at(0.999);
    return s;
}


// Sleeps until the absolute CLOCK_MONOTONIC time: the pacing of the floor steps, not a wait for a condition.
void PaceUntil(int64_t ns) {
    // Splits the time into seconds and the rest: 2500000000 becomes 2 s and 500000000 ns. Because
    // the time is absolute, the call can simply be repeated after a signal without sleeping
    // longer, and a time already past returns at once.
    timespec t{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// ---- the frames

// ---- the cloud's sender

struct PacedRun {
    int64_t sent = 0;
    int64_t elapsedNs = 0;
    // Write times in nanoseconds, where entry i belongs to the number first + i; empty when stamps
    // were not asked for.
    std::vector<int64_t> stamps;
};

// Blocks until the cloud has sent the whole series, so callers start to wait for arrivals only
// afterwards. A rate of 0, as in WarmUp, sets no pace.
PacedRun SendPaced(const TestCloud& cloud, int conn, const std::string& templateText, int64_t first, int64_t count,
                   double rate, int batch, bool stamps) {
    Json::Value request;
    request["cmd"] = "send_paced";
    request["conn"] = conn;
    request["template"] = templateText;
    request["placeholder"] = kPlaceholder;
    request["first"] = static_cast<Json::Int64>(first);
    request["count"] = static_cast<Json::Int64>(count);
    request["rate"] = rate;
    request["batch"] = batch;
    request["stamps"] = stamps;
    // A minute plus twice the planned duration: 2000 pushes at 100/s should take 20 s and get 60 +
    // 40 = 100 s. Without a rate each push adds one millisecond.
    const auto timeout = std::chrono::milliseconds(
        60000 + (rate > 0 ? static_cast<int64_t>(static_cast<double>(count) * 2000.0 / rate) : count));
    const Json::Value answer = cloud.call(request, timeout);
    if (!answer["ok"].asBool()) {
        Fail("send_paced: " + answer["error"].asString());
    }
    PacedRun run;
    run.sent = answer["sent"].asInt64();
    run.elapsedNs = answer["elapsed_ns"].asInt64();
    for (const Json::Value& s : answer["stamps_ns"]) {
        run.stamps.push_back(s.asInt64());
    }
    return run;
}

// ---- the thread hand-off floor: one item through a mutex, a condition and a queue to a waiting thread

class HandOff {
  public:
    HandOff() : mThread([this] { Run(); }) {}
    // mRunning changes under the mutex so that Run cannot miss it between testing its condition
    // and going to sleep. The join keeps the members alive until the thread has left them.
    ~HandOff() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mRunning = false;
        }
        mCv.notify_all();
        mThread.join();
    }
    // Posts one stamp and returns the latency the other thread saw.
    int64_t Once() {
        // Stamped before the lock is taken, so the mutex, the queue and the wake-up all count
        // towards the latency.
        const int64_t sent = NowNs();
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mQueue.push_back(sent);
        }
        // Notified after the lock is released, so the woken thread does not run straight into a
        // held mutex.
        mCv.notify_one();
        std::unique_lock<std::mutex> lock(mMutex);
        // -1 stands for no answer yet. It is put back before returning, or the next call would
        // take this latency for its own; the class therefore serves one caller at a time.
        mDoneCv.wait(lock, [this] { return mLatency >= 0; });
        const int64_t latency = mLatency;
        mLatency = -1;
        return latency;
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mMutex);
        for (;;) {
            // The wait gives up the mutex while it sleeps; the rest of the loop runs with it held,
            // so Once sees the latency only when it is complete.
            mCv.wait(lock, [this] { return !mRunning || !mQueue.empty(); });
            if (!mRunning) {
                return;
            }
            const int64_t sent = mQueue.front();
            mQueue.pop_front();
            // Computed on the receiving thread, so the way back to Once is not part of the result.
            mLatency = NowNs() - sent;
            mDoneCv.notify_one();
        }
    }

    std::mutex mMutex;
    std::condition_variable mCv;
    std::condition_variable mDoneCv;
    std::deque<int64_t> mQueue;
    int64_t mLatency = -1;
    bool mRunning = true;
    // Declared last because members are built in this order: Run starts at once and needs the
    // mutex, the conditions and the flags ready.
    std::thread mThread;
};

// ---- the run

struct Cell {
    std::string mode;
    int size = 0;
    Stats push;       // every client's arrival
    Stats lastOfFour;  // the push's arrival at the last of the four
    Stats ws, handOff, seqpacket, parse;
    // Counted per client: one push that misses two clients adds 2.
    int64_t lost = 0;
    // A sum of medians, not the median of a sum: steps of 40, 10, 15 and 25 us give a floor of 90
    // us.
    double Floor() const { return ws.p50 + handOff.p50 + seqpacket.p50 + parse.p50; }
};

// Runs the benchmark in one fixed order. Processes and directories come first, then the cloud and
// the account service, then the module, which is reloaded for each mode and measured over that
// mode's long connection. Each measurement draws its own range of sequence numbers from mSeq, has
// the cloud or this process send it, and asks the receivers for the arrival times; the latency is
// the difference of two readings of the same machine-wide clock. Results gather in mCells and
// mCeilings and are printed once the module has been shut down.
class Bench {
  public:
    Bench(Options options, std::string self) : mOptions(std::move(options)), mSelf(std::move(self)) {}

    // 0 when every measured push reached every client.
    int Run() {
        SetUpProcesses();
        SetUpServices();
        // The callback writes to mHostLog, so SetUpProcesses must have opened it, and the module
        // is shut down before TearDown closes it.
        InitOrvanePushModule([this](const wchar_t* text, int level) {
            // As a host service would: one line per module message in its own log.
            std::fprintf(mHostLog, "[module %d] %ls\n", level, text);
            std::fflush(mHostLog);
        });
        // The callback holds its own share of the counter, so a late call does not depend on this
        // object being alive.
        RegisterAccountConnectCallback([starts = mStarts] { starts->Update([](int& n) { ++n; }); });
        int starts = 0;
        for (const std::string& mode : mOptions.modes) {
            // The callback's counter is never reset, so each mode waits for a higher total: 1 for
            // the first, 2 for the second.
            StartInMode(mode, ++starts);
            const int conn = LongAccessConnection(mode);
            WarmUp(conn);
            for (int size : mOptions.sizes) {
                mCells.push_back(MeasureCell(mode, size, conn));
            }
            if (mOptions.ceiling) {
                Ceiling(mode, conn);
            }
        }
        // Comes before TearDown, while the services and the log that the module uses still exist.
        UninitOrvanePushModule();
        PrintTable();
        TearDown();
        int64_t lost = mCeilingLost;
        for (const Cell& c : mCells) {
            lost += c.lost;
        }
        return lost == 0 ? 0 : 1;
    }

  private:
    void SetUpProcesses() {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char work[] = "/tmp/orvane-push-bench-XXXXXX";
        if (mkdtemp(work) == nullptr) {
            Fail("mkdtemp");
        }
        mWorkDir = work;
        // mkdtemp creates the directory with mode 0700, which would keep other users from reaching
        // the pipes below it.
        chmod(mWorkDir.c_str(), 0755);
        const std::string pipes = mWorkDir + "/pipes";
        mkdir(pipes.c_str(), 0755);
        // Set before the clients, the cloud and the module are started, so all of them see these
        // values.
        setenv("ORVANE_PIPE_DIR", pipes.c_str(), 1);
        std::ofstream(mWorkDir + "/sessions.json") << "[]";  // nobody to launch
        setenv("ORVANE_SESSIONS_FILE", (mWorkDir + "/sessions.json").c_str(), 1);
        // Relative paths now lead into the run directory. Spawning still works afterwards because
        // mSelf is an absolute path.
        if (chdir(mWorkDir.c_str()) != 0) {
            Fail("chdir");
        }
        // The clients first, while this process holds nothing they could inherit.
        for (int i = 0; i < kPushClients; ++i) {
            // The pipe does not exist yet; each client keeps trying to connect for up to 120
            // seconds, which has to cover the start of the services and the engine.
            mClients.push_back(ClientHandle::StartPushClient(mSelf, pipes + "/" + kPushPipe, i));
            if (!mClients.back().Started()) {
                Fail("cannot start a push client");
            }
        }
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
            Fail("socketpair");
        }
        mFloorFd = pair[0];
        // pair[1] belongs to the client from here on and is closed in this process by Spawn;
        // pair[0] stays as the end that MeasureLocalFloors writes to.
        mFloorClient = ClientHandle::StartFloorClient(mSelf, pair[1]);
        if (!mFloorClient.Started()) {
            Fail("cannot start the floor client");
        }
        // The module's standard output and error go to files, the report to the original standard output.
        const int report = dup(STDOUT_FILENO);
        // The duplicate has to be made before RedirectTo replaces descriptor 1. From here on
        // Report and Fail still reach the original output.
        gReport = fdopen(report, "w");
        RedirectTo(STDOUT_FILENO, mWorkDir + "/host-stdout.log");
        RedirectTo(STDERR_FILENO, mWorkDir + "/host-stderr.log");
        mHostLog = std::fopen((mWorkDir + "/host-messages.log").c_str(), "w");
        if (gReport == nullptr || mHostLog == nullptr) {
            Fail("cannot open the logs");
        }
    }

    // Replacing the descriptor itself catches what the module writes through stdio, iostreams or
    // plain write calls. dup2 leaves fd as a second reference to the file, so the first can be
    // closed.
    static void RedirectTo(int fd, const std::string& path) {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0 || dup2(file, fd) < 0) {
            Fail("cannot redirect to " + path);
        }
        close(file);
    }

    void SetUpServices() {
        std::string error;
        orvane::testcloud::TestCloudOptions cloudOptions;
        cloudOptions.workDir = mWorkDir + "/cloud";
        cloudOptions.timeLimitSeconds = 3600;
        mCloud = TestCloud::start(cloudOptions, &error);
        if (!mCloud) {
            Fail("test cloud: " + error);
        }
        mHostDir = platform::GetHostDirectory();
        if (!mCloud->installSettings(mHostDir, &error)) {
            Fail("settings: " + error);
        }
        // The temporary stream is destroyed at the end of the statement, so the file is complete
        // before the engine is started.
        std::ofstream(mHostDir + "/config.json") << R"({"env": "production", "log": false})";

        mService = std::make_unique<fake_account::FakeAccountService>();
        if (!mService->Start()) {
            Fail("fake account service");
        }
        // The login state and the account answer are in place before StartInMode loads the engine,
        // so its first question finds them.
        mService->SetLoggedOn(true);
        fake_account::AuthInfoAnswer auth;
        auth.accessToken = "AT-bench-0001";
        auth.deviceId = "dev-bench";
        auth.expiresIn = 7200;
        mService->SetAuthInfo(auth);
    }

    void StartInMode(const std::string& mode, int starts) {
        if (mode == "wss") {
            // A 426 on the plain upgrade switches the engine to wss.
            Json::Value request;
            // Queued before the reload, so that the refusal is waiting when the engine makes its
            // plain attempt.
            request["cmd"] = "queue_upgrade";
            request["answers"].append(TestCloud::refusal(426));
            request["mode"] = "ws";
            request["path"] = "longaccess";
            std::string error;
            if (!mCloud->command(request, &error)) {
                Fail("queue_upgrade: " + error);
            }
        }
        TryReloadEngine(true);
        // Waits for the total number of starts to reach the given one; a test for a change alone
        // could miss a start that came before the wait.
        if (!mStarts->WaitFor([starts](int n) { return n >= starts; }, std::chrono::seconds(90))) {
            Fail("the engine did not start in mode " + mode);
        }
    }

    int LongAccessConnection(const std::string& mode) {
        int conn = -1;
        Json::Value match;
        match["type"] = "frame";
        match["dir"] = "in";
        match["name"] = "Settings.GlobalConfig";
        match["mode"] = mode;
        // The search begins at event 0, so a frame that came in before this call also matches. The
        // mode keeps a frame of the other mode's connection from being taken.
        const Json::Value config = mCloud->waitFor(match, 0, std::chrono::seconds(30));
        if (config.isNull()) {
            Fail("no long connection in mode " + mode);
        }
        for (const Json::Value& c : mCloud->connections()) {
            if (c["path"].asString() == kLongAccessPath && c["mode"].asString() == mode) {
                // When several connections match, the highest number is taken.
                conn = std::max(conn, c["conn"].asInt());
            }
        }
        if (conn < 0) {
            Fail("no open long connection in mode " + mode);
        }
        return conn;
    }

    // Single pushes until all four clients have said hello and receive.
    void WarmUp(int conn) {
        const std::string templateText = PushTemplate(1024);
        for (int attempt = 0; attempt < 100; ++attempt) {
            // Each attempt gets a new number, so a late arrival from an earlier attempt cannot
            // pass for this one.
            const int64_t seq = NextSeq(1);
            SendPaced(*mCloud, conn, templateText, seq, 1, 0, 1, false);
            bool all = true;
            for (ClientHandle& client : mClients) {
                // The wait stands left of && so that it runs for every client. The other way
                // round, one failure would skip the rest and the next attempt would start without
                // giving them time.
                all = client.WaitFor(seq, 1, 2000) == 1 && all;
            }
            if (all) {
                for (ClientHandle& client : mClients) {
                    // Reading erases, and numbers start at 1, so the range 0 to seq covers every
                    // warm-up push including those of failed attempts.
                    client.Arrivals(0, seq + 1);  // forget the warm-up
                }
                return;
            }
        }
        Fail("the push clients never all received a push");
    }

    // Hands out ranges that never overlap: with mSeq at 1, a request for 2000 returns 1 and the
    // next one starts at 2001. Leftovers of one measurement therefore cannot count in another.
    int64_t NextSeq(int64_t count) {
        const int64_t first = mSeq;
        mSeq += count;
        return first;
    }

    Cell MeasureCell(const std::string& mode, int size, int conn) {
        Cell cell;
        cell.mode = mode;
        cell.size = size;
        const std::string templateText = PushTemplate(size);
        const int64_t n = mOptions.samples;

        // The push path.
        const int64_t first = NextSeq(n);
        const PacedRun run = SendPaced(*mCloud, conn, templateText, first, n, mOptions.rate, 1, true);
        std::vector<std::vector<int64_t>> arrivals;
        for (ClientHandle& client : mClients) {
            // The result is not needed, as a push that is still missing after the timeout shows up
            // as -1 below. Asking the clients one after another does not affect the figures,
            // because the times were taken on arrival.
            client.WaitFor(first, n, 20000);
            arrivals.push_back(client.Arrivals(first, n));
        }
        std::vector<int64_t> each;
        std::vector<int64_t> last;
        for (int64_t i = 0; i < n && i < static_cast<int64_t>(run.stamps.size()); ++i) {
            // Say a push is stamped 1000 and arrives at 1050, 1060, 1055 and 1080: each receives
            // 50, 60, 55 and 80, and last receives 80. If one client misses it, the other three
            // still count in each, but last gets nothing, since the slowest arrival is unknown.
            int64_t latest = -1;
            bool all = true;
            for (const auto& a : arrivals) {
                if (a[static_cast<size_t>(i)] < 0) {
                    all = false;
                    ++cell.lost;
                    continue;
                }
                each.push_back(a[static_cast<size_t>(i)] - run.stamps[static_cast<size_t>(i)]);
                latest = std::max(latest, a[static_cast<size_t>(i)]);
            }
            if (all) {
                last.push_back(latest - run.stamps[static_cast<size_t>(i)]);
            }
        }
        cell.push = StatsOf(each);
        cell.lastOfFour = StatsOf(last);

        // The floors run after the push series has been collected, so they do not compete with it
        // for the processor.
        cell.ws = MeasureWebSocketFloor(mode, templateText);
        MeasureLocalFloors(templateText, cell);
        Report("%-4s %5d B: push p50 %.0f us p99 %.0f us (%zu samples, %lld lost); floor %.0f us\n", mode.c_str(),
               size, cell.push.p50, cell.push.p99, cell.push.n, static_cast<long long>(cell.lost), cell.Floor());
        return cell;
    }

    // The cloud's frames to the least reader there is, over the probe path of the mode's port (frames there
    // are not encrypted, which the floor leaves out).
    Stats MeasureWebSocketFloor(const std::string& mode, const std::string& templateText) {
        std::map<std::string, std::string> headers;
        const Json::Value probe = mCloud->info()["probe"];
        for (const std::string& name : probe.getMemberNames()) {
            headers[name] = probe[name].asString();
        }
        headers["Heartbeat-Client"] = "30";
        headers["Date"] = "Tue, 29 Dec 2026 00:00:00 GMT";
        const bool tls = mode == "wss";
        // Taken before connecting, so that the wait below finds this connection's upgrade and not
        // that of an earlier cell.
        const int64_t since = mCloud->lastSeq();
        push_bench::FloorSocket socket;
        std::string error;
        // The two modes use different ports of the cloud. For wss the host has to be the name that
        // the certificate is checked against, and a non-empty CA is what turns TLS on.
        if (!socket.Open(tls ? "localhost" : "127.0.0.1", tls ? mCloud->speechPort() : mCloud->accessPort(),
                         kProbePath, headers, tls ? mCloud->caPem() : std::string(), error)) {
            Fail("the floor's WebSocket: " + error);
        }
        Json::Value match;
        match["type"] = "upgrade";
        match["path"] = kProbePath;
        match["mode"] = mode;
        const Json::Value upgrade = mCloud->waitFor(match, since, std::chrono::seconds(10));
        if (upgrade.isNull()) {
            Fail("no upgrade event for the floor");
        }
        const int64_t n = mOptions.samples;
        const int64_t first = NextSeq(n);
        const PacedRun run =
            SendPaced(*mCloud, upgrade["conn"].asInt(), templateText, first, n, mOptions.rate, 1, true);
        // A timeout is not an error here: frames that did not come are -1 in Take's result and are
        // left out of the samples.
        socket.WaitRange(first, n, std::chrono::seconds(20));
        const std::vector<int64_t> arrivals = socket.Take(first, n);
        std::vector<int64_t> samples;
        for (size_t i = 0; i < arrivals.size() && i < run.stamps.size(); ++i) {
            if (arrivals[i] >= 0) {
                samples.push_back(arrivals[i] - run.stamps[i]);
            }
        }
        return StatsOf(samples);
    }

    // The hand-off, the cross-process SEQPACKET message and the parse, each once per tick at the push rate.
    void MeasureLocalFloors(const std::string& templateText, Cell& cell) {
        const int64_t n = mOptions.samples;
        const int64_t first = NextSeq(n);
        // Nanoseconds between ticks: 10000000 at 100/s.
        const int64_t period = static_cast<int64_t>(1e9 / mOptions.rate);
        // One thread serves all rounds, so the cost of starting a thread is not measured.
        HandOff handOff;
        Json::CharReaderBuilder readerBuilder;
        const std::unique_ptr<Json::CharReader> reader(readerBuilder.newCharReader());
        std::vector<int64_t> handOffs, parses, writes;
        int64_t next = NowNs();
        for (int64_t i = 0; i < n; ++i) {
            PaceUntil(next);
            // Advances from the schedule and not from the current time, so one late tick does not
            // delay all later ones.
            next += period;
            // Built before the clock is read, so filling in the number is not charged to the
            // parse.
            const std::string text = WithSeq(templateText, first + i);

            int64_t t0 = NowNs();
            Json::Value root;
            std::string errors;
            if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors)) {
                Fail("the push text does not parse: " + errors);
            }
            parses.push_back(NowNs() - t0);

            handOffs.push_back(handOff.Once());

            t0 = NowNs();
            if (send(mFloorFd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
                Fail("floor write");
            }
            // The time before send is kept, so the system call itself is part of the latency. One
            // entry per round keeps writes[i] matched with arrivals[i].
            writes.push_back(t0);
        }
        mFloorClient.WaitFor(first, n, 20000);
        const std::vector<int64_t> arrivals = mFloorClient.Arrivals(first, n);
        std::vector<int64_t> seqpacket;
        for (size_t i = 0; i < arrivals.size(); ++i) {
            if (arrivals[i] >= 0) {
                seqpacket.push_back(arrivals[i] - writes[i]);
            }
        }
        cell.handOff = StatsOf(handOffs);
        cell.parse = StatsOf(parses);
        cell.seqpacket = StatsOf(seqpacket);
    }

    // Rising rates of 1 KB pushes, each for a few seconds, until one loses a push at some client.
    void Ceiling(const std::string& mode, int conn) {
        const std::string templateText = PushTemplate(1024);
        const std::vector<double> rates = mOptions.smoke ? std::vector<double>{1000}
                                                         : std::vector<double>{1000, 2000, 5000, 10000, 20000,
                                                                               40000, 80000};
        double best = 0;
        for (double rate : rates) {
            // At 5000/s for 3 seconds this is 15000 pushes.
            const int64_t count = static_cast<int64_t>(rate) * mOptions.ceilingSeconds;
            const int64_t first = NextSeq(count);
            // The batch grows with the rate: 1 at 1000/s, 5 at 5000/s and 80 at 80000/s.
            const int batch = std::max(1, static_cast<int>(rate / 1000));  // about one write a millisecond
            const int64_t rssBefore = ResidentKiB();
            const PacedRun run = SendPaced(*mCloud, conn, templateText, first, count, rate, batch, false);
            // Starts at the full count and drops to the worst client's number; a client that fails
            // to answer returns -1 and so counts as a loss.
            int64_t worst = count;
            for (ClientHandle& client : mClients) {
                worst = std::min(worst, client.WaitFor(first, count, 30000));
            }
            for (ClientHandle& client : mClients) {
                client.Arrivals(first, count);  // forget them
            }
            // The rate the cloud really reached: 15000 pushes in 3.75 s are 4000/s. An elapsed
            // time of 0 gives 0 instead of a division by zero.
            const double achieved = run.elapsedNs > 0 ? 1e9 * static_cast<double>(run.sent) /
                                                            static_cast<double>(run.elapsedNs)
                                                      : 0;
            const int64_t rssAfter = ResidentKiB();
            Report("%-4s ceiling step %6.0f/s: sent %lld at %.0f/s, fewest at a client %lld, host RSS %lld -> %lld KiB,"
                   " client RSS %lld KiB\n",
                   mode.c_str(), rate, static_cast<long long>(run.sent), achieved, static_cast<long long>(worst),
                   static_cast<long long>(rssBefore), static_cast<long long>(rssAfter),
                   static_cast<long long>(mClients[0].RssKiB()));
            // A sender more than a tenth below the requested rate counts as the limit: 17000/s
            // where 20000/s was asked for. Higher steps would then only repeat the same load.
            const bool senderBound = achieved < 0.9 * rate;
            if (worst < count || run.sent < count) {
                if (mOptions.smoke) {
                    // In a full run a loss is the expected way to find the ceiling and leaves the
                    // exit status alone; in a smoke run it makes the status 1. If 990 of 1000
                    // arrive at the worst client, 10 are added.
                    mCeilingLost += count - std::min(worst, run.sent);  // the smoke step is well below any ceiling
                }
                break;
            }
            // Takes the lower of the two rates, so a sender slightly ahead of its schedule does
            // not raise the result above what was asked for.
            best = std::max(best, std::min(rate, achieved));
            if (senderBound) {
                mSenderBound[mode] = true;  // the cloud sends no faster: the module's own ceiling is higher
                break;
            }
        }
        // Stays 0 when the first step already loses a push.
        mCeilings.emplace_back(mode, best);
    }

    void PrintTable() {
        Report("\n| mode, size | p50 | p99 | p99.9 | last of 4 p50 / p99 | floor (sum of p50s) | p50/floor |"
               " p99/floor | lost |\n|---|---|---|---|---|---|---|---|---|\n");
        for (const Cell& c : mCells) {
            const double floor = c.Floor();
            // A p50/floor of 2.5 says that the median push takes two and a half times the sum of
            // the unavoidable steps.
            Report("| %s %d KB | %.0f us | %.0f us | %.0f us | %.0f / %.0f us | %.0f us | %.1f | %.1f | %lld |\n",
                   c.mode.c_str(), c.size / 1024, c.push.p50, c.push.p99, c.push.p999, c.lastOfFour.p50,
                   c.lastOfFour.p99, floor, c.push.p50 / floor, c.push.p99 / floor, static_cast<long long>(c.lost));
        }
        Report("\nfloor steps, p50 / p99 (us):\n| mode, size | ws frame | hand-off | seqpacket | parse |\n"
               "|---|---|---|---|---|\n");
        for (const Cell& c : mCells) {
            Report("| %s %d KB | %.0f / %.0f | %.0f / %.0f | %.0f / %.0f | %.0f / %.0f |\n", c.mode.c_str(),
                   c.size / 1024, c.ws.p50, c.ws.p99, c.handOff.p50, c.handOff.p99, c.seqpacket.p50, c.seqpacket.p99,
                   c.parse.p50, c.parse.p99);
        }
        // Looking up a mode in mSenderBound creates a false entry when Ceiling set none, so a mode
        // stopped by a loss prints no remark.
        for (const auto& ceiling : mCeilings) {
            Report("ceiling %s: %.0f pushes/s reached all %d clients with no loss%s\n", ceiling.first.c_str(),
                   ceiling.second, kPushClients,
                   mSenderBound[ceiling.first] ? " (as fast as the cloud sends: the module's ceiling is higher)" : "");
        }
        Report("samples per cell: %d at %.0f/s\n", mOptions.samples, mOptions.rate);
        if (mOptions.keep) {
            Report("run directory: %s\n", mWorkDir.c_str());
        }
    }

    // Expects the module to be shut down already, since it removes the services and the log that
    // the module worked with.
    void TearDown() {
        mService.reset();
        mCloud.reset();
        // These two files in the host directory are removed by name even with --keep, which
        // preserves only the run directory.
        std::remove((mHostDir + "/orvane-push.json").c_str());
        std::remove((mHostDir + "/config.json").c_str());
        mClients.clear();
        close(mFloorFd);
        // Assigning an empty handle closes the control socket and waits for the floor client to
        // exit.
        mFloorClient = ClientHandle();
        std::fclose(mHostLog);
        if (!mOptions.keep) {
            // FTW_DEPTH visits the contents before their directory, which remove needs because it
            // deletes only empty ones. FTW_PHYS does not follow symbolic links, so a link is
            // removed and its target left alone.
            nftw(mWorkDir.c_str(), [](const char* path, const struct stat*, int, FTW*) { return ::remove(path); },
                 16, FTW_DEPTH | FTW_PHYS);
        }
    }

    const Options mOptions;
    const std::string mSelf;
    std::string mWorkDir;
    std::string mHostDir;
    std::vector<ClientHandle> mClients;
    ClientHandle mFloorClient;
    // The writing end of the floor client's socket pair.
    int mFloorFd = -1;
    FILE* mHostLog = nullptr;
    std::unique_ptr<TestCloud> mCloud;
    std::unique_ptr<fake_account::FakeAccountService> mService;
    std::shared_ptr<GuardedState<int>> mStarts = std::make_shared<GuardedState<int>>();
    // The next free sequence number, shared by the warm-up, the push, the floor and the ceiling
    // series of all modes.
    int64_t mSeq = 1;
    int64_t mCeilingLost = 0;
    std::vector<Cell> mCells;
    std::vector<std::pair<std::string, double>> mCeilings;
    std::map<std::string, bool> mSenderBound;
};

}  // namespace

int main(int argc, char** argv) {
    // The same executable plays both roles, so this test comes before any option is parsed. The
    // client sees its mode word as argv[0].
    if (argc >= 2 && std::strcmp(argv[1], "--client") == 0) {
        return push_bench::RunClientProcess(argc - 2, argv + 2);
    }
    // With the signal ignored, a write to a client that has died returns an error that the caller
    // can report.
    signal(SIGPIPE, SIG_IGN);
    char self[4096] = {};
    // readlink adds no terminator; passing one byte less than the size keeps the last zero of the
    // array in place.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        return 1;
    }
    Bench bench(ParseOptions(argc, argv), self);
    return bench.Run();
}
