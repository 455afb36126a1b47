// Test only: a program run as a child of the test the way a person runs it from a terminal: standard input a
// pipe the test writes to, standard output and error one pipe that a thread of this object reads into a buffer
// the test waits on. On Windows the child has a console of its own, without a window, so that Interrupt reaches it
// alone.
//
// The destructor kills a child that still runs, reaps it and joins the reader: no process or thread outlives the
// object.
//
// Thread safety: Output and WaitForOutput may be called from any thread; everything else from the owner's.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace demo_road {

class ChildProcess {
  public:
    struct Options {
        std::string program;
        std::vector<std::string> args;
        std::string workDir;  // empty: the test's own
    };

    // Null, with the reason in *error, when the program cannot be started. The child inherits the test's
    // environment and nothing else of it but the three standard streams.
    static std::unique_ptr<ChildProcess> Start(const Options& options, std::string* error);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Writes to its standard input; false when that is closed.
    bool WriteInput(const std::string& text);
    // The end of its standard input.
    void CloseInput();
    // What it has printed so far, standard error included.
    std::string Output() const;
    // Waits until its output holds text; false at the deadline, or once its output has ended without it.
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) const;
    // What a person's Ctrl+C does: SIGINT on Linux, CTRL_C_EVENT on its console on Windows.
    bool Interrupt();
    // Its exit code (128 + the signal number when a signal ended it on Linux) once it has exited within the
    // timeout; its whole output is in Output() then.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    // Ends it at once; WaitForExit then reaps it.
    void Kill();
    const std::string& Program() const { return mProgram; }

  private:
    explicit ChildProcess(std::string program) : mProgram(std::move(program)) {}
    void ReadOutput();
    void CloseOutput();
    // After the child's exit: waits for the reader to have read everything.
    void FinishOutput(std::chrono::steady_clock::time_point deadline);

    const std::string mProgram;
    std::thread mReader;
    mutable std::mutex mMutex;
    mutable std::condition_variable mChanged;
    std::string mOutput;       // GUARDED_BY(mMutex)
    bool mOutputEnded = false;  // GUARDED_BY(mMutex)
    std::optional<int> mExitCode;
#ifdef _WIN32
    void* mProcess = nullptr;
    unsigned long mPid = 0;
    void* mInput = nullptr;         // the write end of its standard input
    void* mOutputPipe = nullptr;    // the read end of its standard output and error
    void* mReaderThread = nullptr;  // GUARDED_BY(mMutex); the reader's own handle, for CancelSynchronousIo
#else
    int mPid = -1;
    int mPidFd = -1;  // readable once it has exited
    int mInput = -1;
    int mOutputPipe = -1;
#endif
};

}  // namespace demo_road
