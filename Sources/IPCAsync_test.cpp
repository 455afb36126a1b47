/*
 * Runs channels over real pipe pairs, with the test acting as the peer, and checks frames in both
 * directions, ordering, the queue bound, failure reports and release. A fixture builds an
 * unstarted channel wired to a recording handler and a counting observer, so a test can act on it
 * before starting its threads. Callbacks arrive on the channel's own threads, so results go
 * through guarded or atomic state that tests wait on. To check that a channel is freed, a test
 * first drops its own reference. Separate tests cover splitting frames and joining them again
 * without a channel.
 */
#include "Sources/IPCAsync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <thread>

#include "Sources/PipeFrame.h"
#include "Sources/testing/GuardedState.h"
#include "Sources/testing/PipeTestSupport.h"
#include "Sources/testing/ProcessMemory.h"

namespace {

using testing_support::AsText;
using testing_support::Bytes;
using testing_support::GuardedState;
using testing_support::OutputCapture;
using testing_support::RecvWithin;

// What a RecordingHandler has seen, copied out as a whole so a test compares values from a single
// moment. maxInHandler goes above 1 only if two OnMessage calls overlap.
struct Seen {
    std::vector<std::string> messages;
    std::vector<uint32_t> failures;
    int syncs = 0;  // "sync" messages among messages
    int inHandler = 0;
    int maxInHandler = 0;
    int onOneThread = 0;  // messages handled on the thread that handled the last one, that one included
};

// Each thread counts from 0, so if messages were spread over several threads, the last one's count
// would fall short of the total.
thread_local int tMessagesHandled = 0;

// Records what a channel reports. Optional actions let a test act from inside the callbacks.
class RecordingHandler : public IPCMessageHandler {
  public:
    void OnMessage(IIPC* channel, const uint8_t* data, uint32_t length) override {
        const std::string text(reinterpret_cast<const char*>(data), length);
        // Counted on entry, before any early exit, so an overlapping call would raise the maximum
        // to 2.
        mSeen.Update([](Seen& s) { s.maxInHandler = std::max(s.maxInHandler, ++s.inHandler); });
        if (text == "throw") {
            // The throw skips the bookkeeping at the end, so the call is counted out here;
            // otherwise the next message would look like an overlap. The text "throw" is never
            // recorded.
            mSeen.Update([](Seen& s) { --s.inHandler; });
            throw std::runtime_error("handler failure");
        }
        if (text == "release" && channel != nullptr) {
            // This runs on the dispatch thread, which still holds a reference, so the channel
            // stays valid after the release and the message is recorded below.
            channel->Release(false);
        }
        const int onThisThread = ++tMessagesHandled;
        // The text and the sync count change in one update, so a test woken by the sync count also
        // finds all earlier messages in the list.
        mSeen.Update([&](Seen& s) {
            s.onOneThread = onThisThread;
            s.messages.push_back(text);
            s.syncs += text == "sync" ? 1 : 0;
            --s.inHandler;
        });
    }
    void OnFailed(IIPC* channel, uint32_t error) override {
        // Recorded before the release, so a waiting test may wake while the channel is still being
        // released; waiting until it is freed covers the release too.
        mSeen.Update([&](Seen& s) { s.failures.push_back(error); });
        channel->Release(true);  // as the server's default handler does
    }
    void OnConnected(IIPC*) override {}

    // The waits accept n or more, so a test that needs an exact number checks it afterwards on a
    // snapshot.
    bool WaitForMessages(size_t n) {
        return mSeen.WaitFor([n](const Seen& s) { return s.messages.size() >= n; });
    }
    bool WaitForSyncs(int n) {
        return mSeen.WaitFor([n](const Seen& s) { return s.syncs >= n; });
    }
    bool WaitForFailures(size_t n) {
        return mSeen.WaitFor([n](const Seen& s) { return s.failures.size() >= n; });
    }
    Seen Get() const { return mSeen.Get(); }

  private:
    GuardedState<Seen> mSeen;
};

// The counters are atomic because OnClosed runs on whichever thread releases the channel, often
// the monitor thread, while the test reads them.
class CountingObserver : public IKeyChangeObserver {
  public:
    void OnKeyChanged(IIPC*) override { ++keyChanges; }
    void OnClosed(IIPC*) override { ++closed; }
    std::atomic<int> keyChanges{0};
    std::atomic<int> closed{0};
};

// A channel that says when it is freed. The flag is shared, so a channel freed late never writes into a
// finished test.
class TrackedChannel : public IPCAsync {
  public:
    // Deriving gives the test access to the protected IPCAsync constructor. The channel still has
    // to be made as a shared_ptr, because StartThreads calls shared_from_this.
    explicit TrackedChannel(std::shared_ptr<GuardedState<bool>> freed) : mFreed(std::move(freed)) {}
    ~TrackedChannel() override {
        // Set when destruction begins, before the base destructor joins or detaches the remaining
        // threads. By then every channel thread has dropped its reference, so none calls the
        // handler any more.
        mFreed->Update([](bool& f) { f = true; });
    }

  private:
    std::shared_ptr<GuardedState<bool>> mFreed;
};

// A running channel on one end of a real pipe; the test plays the peer on the other end.
class IPCAsyncTest : public ::testing::Test {
  protected:
    void SetUp() override { MakeChannel(); }
    // A fresh, not yet started channel and peer.
    void MakeChannel() {
        // May be called again within a test: the peer, flag and channel are replaced, while the
        // handler and observer stay and keep accumulating across channels.
        std::unique_ptr<platform::MsgSocket> own;
        ASSERT_TRUE(testing_support::MakePipePair(own, mPeer));
        mFreed = std::make_shared<GuardedState<bool>>();
        mChannel = std::make_shared<TrackedChannel>(mFreed);
        mChannel->SetPipe(std::move(own));
        mChannel->SetHandler(&mHandler);
        mChannel->SetObserver(&mObserver);
    }
    void TearDown() override {
        if (mChannel) {
            // Also correct after a test has released the channel itself: a second release finds
            // the work done and returns. Tests that reset mChannel skip this and wait for the
            // channel to be freed instead.
            mChannel->Release(false);
        }
    }
    void PeerSends(const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(mPeer->Send(bytes.data(), bytes.size()), 0u);
    }
    std::vector<uint8_t> PeerReceives() {
        std::vector<uint8_t> got;
        EXPECT_EQ(RecvWithin(*mPeer, got), 0u);
        return got;
    }
    // Waits until the channel has handled everything the peer sent before.
    void Sync() {
        // Counts relative to the syncs already seen, so it can be called repeatedly. It works
        // because messages are handled one at a time in order; the "sync" text itself stays as the
        // last recorded message.
        const int before = mHandler.Get().syncs;
        PeerSends({0, 0, 0, 0, 's', 'y', 'n', 'c'});
        ASSERT_TRUE(mHandler.WaitForSyncs(before + 1));
    }

    bool WaitUntilFreed() {
        return mFreed->WaitFor([](bool f) { return f; });
    }

    // The handler and observer are declared before the channel and so destroyed after it; the
    // channel holds only raw pointers to them.
    RecordingHandler mHandler;
    CountingObserver mObserver;
    std::shared_ptr<GuardedState<bool>> mFreed;
    std::unique_ptr<platform::MsgSocket> mPeer;
    std::shared_ptr<IPCAsync> mChannel;
};

TEST_F(IPCAsyncTest, ReceivedFrames) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> messages;  // what the handler gets
        std::string name;                   // the channel's name afterwards (it starts as "old")
    };
    // Byte 0 is the type and bytes 2 and 3 are the name length, low byte first. For {0, 0, 2, 0,
    // x, y, P, Q} the name takes 2 bytes after the 4-byte header, so the payload starts at offset
    // 6 and is "PQ". A length of 0xC8, 200, with only 3 bytes left makes the frame ignored.
    const std::vector<Case> cases = {
        {"empty message", {}, {}, "old"},
        {"1 byte", {0}, {}, "old"},
        {"2 bytes", {1, 0}, {}, "old"},
        {"3 bytes", {1, 0, 0}, {}, "old"},
        {"empty name", {1, 0, 0, 0}, {}, ""},
        {"name abc", {1, 0, 3, 0, 'a', 'b', 'c'}, {}, "abc"},
        {"name, trailing bytes unread", {1, 0, 3, 0, 'a', 'b', 'c', 'd', 'e'}, {}, "abc"},
        {"name longer than message", {1, 0, 5, 0, 'a', 'b'}, {}, "old"},
        {"empty data frame", {0, 0, 0, 0}, {""}, "old"},
        {"type 2 is data", {2, 0, 0, 0, 'A'}, {"A"}, "old"},
        {"type 0xFF is data", {0xFF, 0x7F, 0, 0, 'B'}, {"B"}, "old"},
        {"data frame skips its name", {0, 0, 2, 0, 'x', 'y', 'P', 'Q'}, {"PQ"}, "old"},
        {"name length 200 that does not fit", {0, 0, 0xC8, 0, 'x', 'y', 'z'}, {}, "old"},
    };
    ASSERT_TRUE(mChannel->StartThreads());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets the name before each case, so "old" afterwards proves that the frame did not
        // touch it.
        PeerSends({1, 0, 3, 0, 'o', 'l', 'd'});
        const size_t before = mHandler.Get().messages.size();
        PeerSends(c.bytes);
        Sync();
        const Seen seen = mHandler.Get();
        // Keeps only what this case produced: it skips earlier cases' messages and drops the final
        // "sync".
        const std::vector<std::string> got(seen.messages.begin() + before, seen.messages.end() - 1);
        EXPECT_EQ(got, c.messages);
        EXPECT_EQ(mChannel->GetName(), c.name);
    }
    // Malformed frames are ignored and do not end the channel.
    EXPECT_TRUE(mHandler.Get().failures.empty());
}

TEST_F(IPCAsyncTest, SentFrames) {
    ASSERT_TRUE(mChannel->StartThreads());
    // The name is read when the frame is queued, so this one announces the empty name even though
    // SetName follows at once.
    mChannel->SendName();
    mChannel->SetName("abc");
    mChannel->SendName();
    mChannel->Send("xyz", 3);
    mChannel->Send(nullptr, 0);
    mChannel->SendFrame("q", 1, 2);
    mChannel->SendFrame("ignored", 7, kPipeFrameName);  // a name frame carries the name, never data
    const std::vector<std::vector<uint8_t>> expected = {
        {1, 0, 0, 0}, {1, 0, 3, 0, 'a', 'b', 'c'}, {0, 0, 0, 0, 'x', 'y', 'z'},
        {0, 0, 0, 0}, {2, 0, 0, 0, 'q'},           {1, 0, 3, 0, 'a', 'b', 'c'},
    };
    for (const auto& frame : expected) {
        EXPECT_EQ(PeerReceives(), frame);
    }
    // A name never outgrows its 16-bit length field.
    EXPECT_EQ(BuildFrame(kPipeFrameName, std::string(70000, 'n')).size(), 4u + 0xFFFF);
}

TEST_F(IPCAsyncTest, FramesQueuedBeforeStartGoFirstAndOrderHoldsPerSender) {
    // No write thread exists yet, so the frame simply waits at the front of the queue.
    mChannel->Send("first", 5);
    ASSERT_TRUE(mChannel->StartThreads());
    constexpr int kSenders = 4;
    constexpr int kFramesEach = 100;
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenders; ++t) {
        senders.emplace_back([this, t] {
            for (int i = 0; i < kFramesEach; ++i) {
                const std::string text = std::to_string(t) + ":" + std::to_string(i);
                mChannel->Send(text.data(), static_cast<uint32_t>(text.size()));
            }
        });
    }
    EXPECT_EQ(AsText(PeerReceives()), std::string(4, '\0') + "first");
    std::map<int, int> next;
    for (int n = 0; n < kSenders * kFramesEach; ++n) {
        const std::string text = AsText(PeerReceives()).substr(4);
        const size_t colon = text.find(':');
        ASSERT_NE(colon, std::string::npos);
        const int sender = std::stoi(text.substr(0, colon));
        // A sender missing from the map starts at 0. Frames of different senders may interleave
        // freely; only each sender's own numbers must rise without gaps.
        EXPECT_EQ(std::stoi(text.substr(colon + 1)), next[sender]++) << text;
    }
    for (auto& t : senders) {
        t.join();
    }
}

TEST_F(IPCAsyncTest, OversizeAndEmptyMessagesFromThePeer) {
    ASSERT_TRUE(mChannel->StartThreads());
    // 131073 bytes: the first 131072 are one data frame, the last byte alone is no frame.
    std::vector<uint8_t> big(platform::kPipeReadBytes + 1, 'b');
    big[0] = big[1] = big[2] = big[3] = 0;
    PeerSends(big);
    // An empty message must not be taken for the end of the pipe, or the sync after it would never
    // be handled.
    PeerSends({});
    Sync();
    const Seen seen = mHandler.Get();
    ASSERT_EQ(seen.messages.size(), 2u);
    EXPECT_EQ(seen.messages[0], std::string(platform::kPipeReadBytes - 4, 'b'));
    EXPECT_EQ(seen.messages[1], "sync");
    EXPECT_EQ(seen.maxInHandler, 1);
}

TEST_F(IPCAsyncTest, OneDispatchThreadHandlesEveryMessageInOrder) {
    ASSERT_TRUE(mChannel->StartThreads());
    constexpr int kMessages = 200;
    for (int i = 0; i < kMessages; ++i) {
        PeerSends(Bytes(std::string(4, '\0') + std::to_string(i)));
    }
    Sync();
    const Seen seen = mHandler.Get();
    ASSERT_EQ(seen.messages.size(), static_cast<size_t>(kMessages + 1));
    for (int i = 0; i < kMessages; ++i) {
        EXPECT_EQ(seen.messages[i], std::to_string(i));
    }
    EXPECT_EQ(seen.maxInHandler, 1);
    // 200 messages plus the sync give 201, which the last thread's own counter reaches only if it
    // handled them all.
    EXPECT_EQ(seen.onOneThread, kMessages + 1) << "messages were handled on more than one thread";
}

TEST_F(IPCAsyncTest, FramesLongerThanOneMessageArriveWholeInPieces) {
    ASSERT_TRUE(mChannel->StartThreads());
    constexpr size_t kKiB = 1024;
    constexpr size_t kMiB = 1024 * kKiB;
    // A frame of exactly this size, header included, goes out as one message; one payload byte
    // more makes it two pieces.
    const size_t oneMessage = mPeer->MaxMessageBytes();
    const struct {
        const char* what;
        size_t payload;
    } cases[] = {
        {"1 KB", kKiB},
        {"exactly one message", oneMessage - kPipeFrameHeaderBytes},
        {"one byte more", oneMessage - kPipeFrameHeaderBytes + 1},
        {"1.9 MiB", 19 * kMiB / 10},
        {"4 MiB", 4 * kMiB},
        {"16 MiB", 16 * kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string payload(c.payload, '\0');
        for (size_t i = 0; i < payload.size(); ++i) {
            // i * 7 alone repeats every 256 bytes; adding i / 4096 stretches the pattern to 1 MiB,
            // so that misplaced pieces are far more likely to show.
            payload[i] = static_cast<char>(i * 7 + i / 4096);
        }
        mChannel->Send(payload.data(), static_cast<uint32_t>(payload.size()));
        std::vector<uint8_t> frame;
        // The limit lies above the largest case, 16 MiB plus 4 header bytes, since ReceiveFrame
        // drops a frame longer than its limit.
        ASSERT_EQ(ReceiveFrame(*mPeer, frame, 17 * kMiB), 0u);
        ASSERT_EQ(frame.size(), payload.size() + kPipeFrameHeaderBytes);
        EXPECT_EQ(frame[0], kPipeFrameData);
        EXPECT_EQ(frame[1], 0);
        // EXPECT_TRUE keeps a mismatch from printing megabytes of payload.
        EXPECT_TRUE(std::string(frame.begin() + kPipeFrameHeaderBytes, frame.end()) == payload);
    }
    // The next frame is unaffected.
    mChannel->Send("next", 4);
    std::vector<uint8_t> frame;
    ASSERT_EQ(ReceiveFrame(*mPeer, frame, kMiB), 0u);
    EXPECT_EQ(AsText(frame), std::string(4, '\0') + "next");
    EXPECT_TRUE(mHandler.Get().failures.empty());
}

TEST_F(IPCAsyncTest, APeerThatStopsReadingEndsAsFailedWithinTheBound) {
    OutputCapture output;
    ASSERT_TRUE(mChannel->StartThreads());
    constexpr size_t kMiB = 1024 * 1024;
    const std::string chunk(8 * 1024, 'f');
    const size_t before = testing_support::ResidentBytes();
    size_t peak = before;
    // Three times the bound, in frames of 8 KiB, to a peer that never reads.
    int n = 0;
    // Each queued frame takes 8196 bytes with its header, so 4094 of them (33554424 bytes) fit
    // under the bound and one more waiting ends the channel. The remaining sends return at once.
    for (size_t sent = 0; sent < 3 * IPCAsync::kMaxQueuedBytes; sent += chunk.size()) {
        mChannel->Send(chunk.data(), static_cast<uint32_t>(chunk.size()));
        // 128 frames of 8 KiB make one memory sample per MiB sent.
        if (++n % 128 == 0) {
            peak = std::max(peak, testing_support::ResidentBytes());
        }
    }
    std::printf("peer not reading: %zu MiB sent, resident %zu -> peak %zu MiB (+%zu MiB)\n",
                3 * IPCAsync::kMaxQueuedBytes / kMiB, before / kMiB, peak / kMiB, (peak - before) / kMiB);
    ASSERT_TRUE(mHandler.WaitForFailures(1)) << output.Text();
    EXPECT_EQ(mHandler.Get().failures, std::vector<uint32_t>{platform::kErrBrokenPipe});
    EXPECT_EQ(mObserver.closed.load(), 1);
    EXPECT_TRUE(output.WaitForText("pipe channel: over 33554432 bytes waiting to be sent, ended\n"));
    if (testing_support::kResidentSizeIsMeaningful) {
        // Allows 48 MiB of growth, while a queue without a bound would have kept nearly all of the
        // 96 MiB sent.
        EXPECT_LT(peak - before, IPCAsync::kMaxQueuedBytes + 16 * kMiB);
    }
    mChannel.reset();
    EXPECT_TRUE(WaitUntilFreed()) << "the handler's release frees the channel";
}

TEST(PipeFrameTest, SplitFrameCutsOnlyDataFramesThatDoNotFit) {
    const size_t max = 10;  // 6 payload bytes per piece
    // Byte 1 set to 1 means that more pieces follow, and the last piece has 0. Twelve payload
    // bytes give two pieces of 6 with no empty one after them. The name frame is 12 bytes, over
    // the limit of 10, yet stays whole.
    const struct {
        const char* what;
        std::string frame;
        std::vector<std::string> pieces;
    } cases[] = {
        {"fits", std::string(4, '\0') + "abcdef", {std::string(4, '\0') + "abcdef"}},
        {"one byte over",
         std::string(4, '\0') + "abcdefg",
         {std::string{0, 1, 0, 0} + "abcdef", std::string(4, '\0') + "g"}},
        {"exact multiple",
         std::string(4, '\0') + "abcdefghijkl",
         {std::string{0, 1, 0, 0} + "abcdef", std::string(4, '\0') + "ghijkl"}},
        {"name frames stay whole",
         std::string{1, 0, 8, 0} + "longname",
         {std::string{1, 0, 8, 0} + "longname"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SplitFrame(c.frame, max), c.pieces);
    }
}

TEST(PipeFrameTest, ReceiveFrameJoinsPiecesAndDropsWhatIsTooLong) {
    std::unique_ptr<platform::MsgSocket> writerEnd;
    std::unique_ptr<platform::MsgSocket> readerEnd;
    ASSERT_TRUE(testing_support::MakePipePair(writerEnd, readerEnd));
    platform::MsgSocket& writer = *writerEnd;
    platform::MsgSocket& reader = *readerEnd;
    const std::vector<std::string> messages = {
        std::string{0, 1, 0, 0} + "abc",  // pieces of one frame, too long for a limit of 8
        std::string(4, '\0') + "def",    std::string{1, 0, 1, 0} + "n",  // a name frame
        std::string{0, 1, 0, 0} + "ab",  std::string(4, '\0') + "cd",    // one frame of 8 bytes
    };
    // From a thread of its own: a pipe may hold no message until it is read (a named pipe under Wine).
    std::atomic<int> sent{0};
    std::thread sender([&] {
        for (const std::string& m : messages) {
            if (writer.Send(m.data(), m.size()) == 0) {
                ++sent;
            }
        }
    });
    std::vector<uint8_t> frame;
    // The first two messages join to 4 + 6 = 10 bytes, over the limit of 8, so they are dropped
    // without an error and this call returns the name frame after them.
    EXPECT_EQ(ReceiveFrame(reader, frame, 8), 0u);
    EXPECT_EQ(AsText(frame), (std::string{1, 0, 1, 0} + "n"));
    EXPECT_EQ(ReceiveFrame(reader, frame, 8), 0u);
    // 4 header bytes plus "ab" and "cd" make exactly 8, which the limit still admits.
    EXPECT_EQ(AsText(frame), std::string(4, '\0') + "abcd");
    sender.join();
    EXPECT_EQ(sent.load(), static_cast<int>(messages.size()));
    writer.Shutdown();
    EXPECT_NE(ReceiveFrame(reader, frame, 8), 0u);
}

TEST_F(IPCAsyncTest, HandlerExceptionEndsOnlyItsMessage) {
    ASSERT_TRUE(mChannel->StartThreads());
    PeerSends(Bytes(std::string(4, '\0') + "throw"));
    PeerSends(Bytes(std::string(4, '\0') + "after"));
    // Only "after" can satisfy this wait, as the throwing message is never recorded.
    ASSERT_TRUE(mHandler.WaitForMessages(1));
    EXPECT_EQ(mHandler.Get().messages, std::vector<std::string>{"after"});
}

TEST_F(IPCAsyncTest, PeerCloseIsReportedOnceAndTheReleasedChannelIsFreed) {
    ASSERT_TRUE(mChannel->StartThreads());
    mChannel->Send("pending", 7);
    mChannel.reset();  // from now on only the channel's own threads hold it
    mPeer.reset();
    ASSERT_TRUE(mHandler.WaitForFailures(1));
    // Released from OnFailed, on its monitor thread: freed once that thread lets go.
    EXPECT_TRUE(WaitUntilFreed());
    const Seen seen = mHandler.Get();
    ASSERT_EQ(seen.failures.size(), 1u);
    // Which code arrives depends on whether the read or the write thread hits the closed pipe
    // first, and in what state.
    EXPECT_TRUE(seen.failures[0] == platform::kErrBrokenPipe || seen.failures[0] == platform::kErrNoData ||
                seen.failures[0] == platform::kErrPipeNotConnected);
    EXPECT_EQ(mObserver.closed.load(), 1);
}

TEST_F(IPCAsyncTest, OwnStopIsNeverReported) {
    struct Case {
        const char* what;
        void (*stop)(IPCAsync&);
    };
    const Case cases[] = {
        {"Release(false)", [](IPCAsync& c) { c.Release(false); }},
        {"Release(true)", [](IPCAsync& c) { c.Release(true); }},
        {"StopThreads", [](IPCAsync& c) { c.StopThreads(); }},
        {"ClosePipe, then StopThreads",
         [](IPCAsync& c) {
             // The threads may end before StopThreads sets its stop flag; the monitor then
             // recognises the channel's own close by the pipe's shutdown state.
             c.ClosePipe();
             c.StopThreads();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeChannel();
        ASSERT_TRUE(mChannel->StartThreads());
        mChannel->Send("hello", 5);
        EXPECT_EQ(AsText(PeerReceives()), std::string(4, '\0') + "hello");
        c.stop(*mChannel);  // returns with every thread of the channel joined
        std::vector<uint8_t> got;
        EXPECT_EQ(RecvWithin(*mPeer, got), platform::kErrBrokenPipe);  // the peer sees end of file
        EXPECT_TRUE(mHandler.Get().failures.empty());
        mChannel->Send("late", 4);  // dropped, no crash
        // After the two Release cases this does nothing more; after the StopThreads cases it is
        // the first release and only has the observer left to drop.
        mChannel->Release(false);
    }
}

TEST_F(IPCAsyncTest, ReleaseFromTheHandlerDoesNotWaitForItself) {
    ASSERT_TRUE(mChannel->StartThreads());
    mChannel.reset();
    // Release on the dispatch thread joins just the write and monitor threads; the read thread is
    // waiting for this very message to be handled.
    PeerSends(Bytes(std::string(4, '\0') + "release"));  // the handler releases the channel from OnMessage
    std::vector<uint8_t> got;
    EXPECT_EQ(RecvWithin(*mPeer, got), platform::kErrBrokenPipe);
    EXPECT_TRUE(WaitUntilFreed());
    EXPECT_TRUE(mHandler.Get().failures.empty());
}

TEST_F(IPCAsyncTest, ConcurrentReleasesActOnce) {
    ASSERT_TRUE(mChannel->StartThreads());
    // The peer goes while the owner releases: whatever the order, one release does the work, the other waits.
    mPeer.reset();
    // The thread holds its own reference, so the channel cannot go away under either caller.
    std::thread other([c = mChannel] { c->Release(true); });
    mChannel->Release(true);
    other.join();
    mChannel.reset();
    EXPECT_TRUE(WaitUntilFreed());
    // None if an owner's release shut the pipe first, one if the monitor saw the peer go before
    // that.
    EXPECT_LE(mHandler.Get().failures.size(), 1u);
    // Every competing release here passes true, including the one in OnFailed, so whichever comes
    // first notifies the observer, and only that one does.
    EXPECT_EQ(mObserver.closed.load(), 1);
}

TEST_F(IPCAsyncTest, SetKeyTellsTheObserverOnlyOfChanges) {
    mChannel->SetKey("k1");
    mChannel->SetKey("k1");
    mChannel->SetKey("k2");
    // From the initial empty key, "k1" is one change, its repeat none and "k2" the second. The
    // observer is called on the calling thread, so no wait or running channel is needed.
    EXPECT_EQ(mObserver.keyChanges.load(), 2);
    EXPECT_EQ(mChannel->GetKey(), "k2");
}

}  // namespace
