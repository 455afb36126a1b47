#include "yelm/core/StorageManager.h"

#include "yelm/base/Logger.h"
#include "yelm/core/EngineImpl.h"

namespace yelm {
namespace {
constexpr const char kTag[] = "StorageM";
}  // namespace

const char* StorageManager::schemeTag(int authType) {
    switch (authType) {
        case 1:
            return "DO-TOKEN-V1";
        case 2:
            return "ZUBO-TOKEN-V1";
        case 3:
            return "TP-TOKEN-V1";
        case 4:
            return "AO-TOKEN-V1";
        case 5:
            return "AA-TOKEN-V1";
        default:
            return "unknown_auth_type";
    }
}

StorageManager::StorageManager(std::shared_ptr<StorageCapability> storage, int authType, std::string deviceId,
                               const YelmConfig& config)
    : mStorage(std::move(storage)) {
    if (!mStorage) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "StorageManager: error, StorageCapability not register!!!\n");
        return;
    }
    mAuthType = authType;
    mDeviceId = std::move(deviceId);
    if (!config.getString(YelmConfig::Auth::CLIENT_ID, mClientId)) {
        Logger::log(Logger::ERROR_LEVEL, kTag, "AuthProvider:YelmConfig::Auth::CLIENT_ID is not set\n");
        mClientId.clear();
    }
}

StorageManager::StorageManager(EngineImpl* engine)
    : StorageManager(engine->findCapability<StorageCapability>(StorageCapability::NAME), engine->getAuthType(),
                     engine->getDeviceId(), *engine->getConfig()) {}

std::string StorageManager::makeKey(const std::string& name) const {
    return mClientId + "_" + mDeviceId + "_" + schemeTag(mAuthType) + "_" + name;
}

bool StorageManager::get(const std::string& name, std::string& value) const {
    return mStorage && mStorage->read(makeKey(name), value);
}

bool StorageManager::put(const std::string& name, const std::string& value) const {
    return mStorage && mStorage->save(makeKey(name), value);
}

bool StorageManager::remove(const std::string& name) const {
    return mStorage && mStorage->remove(makeKey(name));
}

}  // namespace yelm
