// Test double of the host's storage: an in-memory map with a switch that makes `save` fail, and a count of
// calls.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "yelm/core/Capability.h"

namespace yelm {
namespace testing {

class FakeStorageCapability : public StorageCapability {
  public:
    bool save(const std::string& key, const std::string& value) override {
        std::lock_guard<std::mutex> lock(mMutex);
        ++saves;
        if (failSaves) {
            return false;
        }
        values[key] = value;
        return true;
    }
    bool read(const std::string& key, std::string& value) override {
        std::lock_guard<std::mutex> lock(mMutex);
        auto it = values.find(key);
        if (it == values.end()) {
            value.clear();
            return false;
        }
        value = it->second;
        return true;
    }
    bool remove(const std::string& key) override {
        std::lock_guard<std::mutex> lock(mMutex);
        return values.erase(key) > 0;
    }
    bool clear() override {
        std::lock_guard<std::mutex> lock(mMutex);
        values.clear();
        return true;
    }

    // Tests read and set these directly while no engine thread runs.
    std::map<std::string, std::string> values;
    bool failSaves = false;
    int saves = 0;

  private:
    std::mutex mMutex;
};

}  // namespace testing
}  // namespace yelm
