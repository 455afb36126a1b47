// The engine's downlink queue and its one dispatcher. Received instructions (JSON text frames), received
// audio, the event manager's own instructions and error records arrive as WsData items and are handled one at
// a time, in arrival order, on the manager's thread: each instruction is acknowledged, passed through the
// permission rule, reported to the watchdog and tracking, and handed to the host's instruction capability
// unless it concerns the engine only; audio of the playing synthesis goes to the same capability and errors
// to the error capability. Between items, and every 500 ms when idle, the thread runs the watchdog's check
// and reconnects when a request timed out.
//
// Thread safety: `post`, `clear` and `release` may be called from any thread. Every capability call of this
// manager happens on its thread, outside its mutex.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "yelm/core/QueueThread.h"
#include "yelm/core/WsData.h"
#include "yelm/core/YelmError.h"

namespace yelm {

class EngineImpl;
class Instruction;

class InstructionManager {
  public:
    // Milliseconds of one idle wait, so the watchdog is checked at least twice a second.
    static constexpr int64_t kIdleWaitMs = 500;

    // Reads "connection.enable_instruction_ack"; the thread starts with `start`.
    explicit InstructionManager(EngineImpl* engine);
    ~InstructionManager();
    InstructionManager(const InstructionManager&) = delete;
    InstructionManager& operator=(const InstructionManager&) = delete;

    void start();
    // An error for the error capability.
    void post(const std::shared_ptr<YelmError>& error);
    // A received frame, or an instruction the engine made itself.
    void post(const std::shared_ptr<WsData>& data);
    // Forgets the playing synthesis (its audio is dropped from now on).
    void clear();
    void release();

  private:
    void queueLoop();
    void process(const std::shared_ptr<WsData>& item);
    void processBinary(const std::shared_ptr<WsData>& item);
    void processError(const std::shared_ptr<WsData>& item);
    void processText(const std::shared_ptr<WsData>& item);
    void sendAck(const std::shared_ptr<Instruction>& instruction);
    std::string speakDialogId();

    EngineImpl* const mEngine;
    bool mInstructionAck = true;
    std::string mSpeakDialogId;  // GUARDED_BY(mThread's mutex)
    QueueThread<std::shared_ptr<WsData>> mThread;
};

}  // namespace yelm
