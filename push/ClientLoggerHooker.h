// The engine log file: the sink the engine host installs when config.json switches the log on. Every finished
// engine log line of every level goes to "yelm_service-<local time of creation>.log" in the given directory
// (by default the host executable's), one line each, in the order they were logged. The lines are queued and
// written by the sink's own thread, so no engine thread waits for the disk; the destructor writes every
// queued line before it closes the file.
//
// The file is opened for appending, created when missing for the module's user alone (mode 0600; on Windows
// a protected DACL for LocalSystem, the Administrators and that user). When it cannot be opened, every line is
// dropped silently.
//
// Thread safety: every engine thread logs through it; lines never interleave. It takes no other lock.
#pragma once

#include <string>

#include "platform/host_paths.h"
#include "yelm/base/Logger.h"
#include "yelm/base/LoggerWriter.h"

class ClientLoggerHooker final : public yelm::LoggerHooker {
  public:
    static constexpr const char kFileNamePattern[] = "yelm_service-%Y-%m-%d-%H-%M-%S.log";

    explicit ClientLoggerHooker(const std::string& directory = platform::GetHostDirectory());
    ~ClientLoggerHooker();
    ClientLoggerHooker(const ClientLoggerHooker&) = delete;
    ClientLoggerHooker& operator=(const ClientLoggerHooker&) = delete;

    void info(const char* line) override;
    void debug(const char* line) override;
    void warn(const char* line) override;
    void error(const char* line) override;

    // The file's full path, also when it could not be opened.
    const std::string& Path() const { return mPath; }
    bool IsOpen() const { return mFd >= 0; }
    // Returns once every line logged before the call is in the file.
    void Flush() { mWriter.flush(); }

  private:
    void WriteLine(const char* line);

    const std::string mPath;
    const int mFd;  // -1 when the file could not be opened
    yelm::LoggerWriter mWriter;  // after mFd, which it writes
};
