// The engine's key/value store: every key a string member of one JSON object in memory, mirrored whole in
// "data.json" after every change, so that tokens, keys and caches outlive the engine and the process.
//
// File format: the object as compact JSON (members in byte-wise key order) and one line feed. Keys that were
// read but never saved stand with null: a read adds the key it asks for, and the next change writes it.
// A store that was never filled is written as "null".
//
// The file is loaded once, at construction, and from then on only written: each change replaces it whole
// through a temporary file in the same directory (written, flushed to disk, renamed over the old one), so a
// crash leaves either the old or the new state, never a mix. The file holds the sign-in tokens: it is made
// for the module's user alone (mode 0600; on Windows a protected DACL for LocalSystem, the Administrators and
// that user, yelm/base/PrivateFile.h). When a rewrite fails nothing is written or reported; the change stays
// in memory and reaches the file with the next successful rewrite.
//
// Thread safety: the engine calls from several threads at once; one mutex is held across every operation,
// the rewrite included.
#pragma once

#include <json/json.h>

#include <mutex>
#include <string>

#include "platform/host_paths.h"
#include "yelm/core/Capability.h"

class StorageCapabilityImpl : public yelm::StorageCapability {
  public:
    // The store of "<directory>/data.json": loaded now (a missing or unreadable file gives an empty store; a
    // file that is not a JSON object or null gives an empty store too).
    explicit StorageCapabilityImpl(const std::string& directory = platform::CurrentDirectory());
    // Logs "~StorageCapabilityImpl"; writes nothing.
    ~StorageCapabilityImpl() override;
    StorageCapabilityImpl(const StorageCapabilityImpl&) = delete;
    StorageCapabilityImpl& operator=(const StorageCapabilityImpl&) = delete;

    // Always true.
    bool save(const std::string& key, const std::string& value) override;
    // The stored text (numbers and booleans of an outside edit as their JSON text; null, arrays and objects
    // as ""); true when it is not empty.
    bool read(const std::string& key, std::string& value) override;
    // Always true; an absent key changes nothing, but the file is rewritten all the same.
    bool remove(const std::string& key) override;
    // Always true.
    bool clear() override;

    const std::string& Path() const { return mPath; }

  private:
    void Load();
    // Requires mMutex.
    void Rewrite();

    const std::string mDirectory;
    const std::string mPath;
    std::mutex mMutex;
    Json::Value mStore;  // GUARDED_BY(mMutex): null, or an object
};
