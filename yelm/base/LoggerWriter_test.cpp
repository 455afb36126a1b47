#include "yelm/base/LoggerWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace yelm {
namespace {

#if defined(_WIN32)
int openPipe(int fds[2]) { return ::_pipe(fds, 64 * 1024, _O_BINARY | _O_NOINHERIT); }
int readSome(int fd, char* buffer, size_t size) { return ::_read(fd, buffer, static_cast<unsigned int>(size)); }
int closeFd(int fd) { return ::_close(fd); }
#else
int openPipe(int fds[2]) { return ::pipe2(fds, O_CLOEXEC); }
ssize_t readSome(int fd, char* buffer, size_t size) { return ::read(fd, buffer, size); }
int closeFd(int fd) { return ::close(fd); }
#endif

// A pipe whose read end is drained into a string by a thread started on demand.
class PipeSink {
  public:
    PipeSink() { EXPECT_EQ(openPipe(mFds), 0); }
    ~PipeSink() {
        closeWriteEnd();
        if (mReader.joinable()) {
            mReader.join();
        }
        closeFd(mFds[0]);
    }
    int writeFd() const { return mFds[1]; }
    void startReading() {
        mReader = std::thread([this] {
            char buffer[65536];
            for (auto n = readSome(mFds[0], buffer, sizeof buffer); n > 0;
                 n = readSome(mFds[0], buffer, sizeof buffer)) {
                mText.append(buffer, static_cast<size_t>(n));
            }
        });
    }
    // Everything written, once the write end is closed.
    const std::string& text() {
        closeWriteEnd();
        if (mReader.joinable()) {
            mReader.join();
        }
        return mText;
    }

  private:
    void closeWriteEnd() {
        if (mFds[1] >= 0) {
            closeFd(mFds[1]);
            mFds[1] = -1;
        }
    }
    int mFds[2] = {-1, -1};
    std::thread mReader;
    std::string mText;
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LoggerWriterTest, LinesOfManyThreadsArriveWholeInEachThreadsOrderAndNoneIsLostAtStop) {
    constexpr int kThreads = 4;
    constexpr int kLines = 2000;
    PipeSink sink;
    sink.startReading();
    {
        LoggerWriter writer(sink.writeFd());
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&writer, t] {
                for (int i = 0; i < kLines; ++i) {
                    writer.write("t" + std::to_string(t) + " " + std::to_string(i) + " " +
                                 std::string(static_cast<size_t>(i % 300), 'x') + "\n");
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        writer.stop();
        writer.write("after stop\n");  // written at once on this thread
    }
    const std::vector<std::string> lines = linesOf(sink.text());
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines + 1));
    std::vector<int> next(kThreads, 0);
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        int t = -1;
        int i = -1;
        ASSERT_EQ(std::sscanf(lines[k].c_str(), "t%d %d", &t, &i), 2) << lines[k];
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(i, next[static_cast<size_t>(t)]++) << "out of order for thread " << t;
        const std::string expected =
            "t" + std::to_string(t) + " " + std::to_string(i) + " " + std::string(static_cast<size_t>(i % 300), 'x');
        EXPECT_EQ(lines[k], expected);
    }
    EXPECT_EQ(lines.back(), "after stop");
}

// A sink nobody reads does not hold up the callers while the queue has room; once the queue is full they
// wait for it (nothing is dropped), and everything arrives when the sink is read again.
TEST(LoggerWriterTest, CallersDoNotWaitForAStalledSinkAndTheBoundLosesNothing) {
    PipeSink sink;  // a pipe takes 64 KiB without a reader
    const std::string line = std::string(1023, 'a') + "\n";
    const size_t beforeReading = 1024 * 1024 / line.size();
    const size_t overBound = (LoggerWriter::kMaxQueuedBytes + 4 * 1024 * 1024) / line.size();
    {
        LoggerWriter writer(sink.writeFd());
        for (size_t i = 0; i < beforeReading; ++i) {
            writer.write(line);  // would block in the pipe if the caller wrote it
        }
        sink.startReading();
        for (size_t i = 0; i < overBound; ++i) {
            writer.write(line);
        }
        writer.flush();
    }
    EXPECT_EQ(sink.text().size(), (beforeReading + overBound) * line.size());
}

}  // namespace
}  // namespace yelm
