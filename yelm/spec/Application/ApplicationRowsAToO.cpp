#include "yelm/spec/Application/ApplicationPayloads.h"
#include "yelm/spec/Application/ApplicationRows.h"
#include "yelm/spec/PayloadRows.h"

namespace yelm::Application {

bool createPayloadFromAToO(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<AdsInfo, AppDetail, AppDetailV1, BaikeEvent, CameraState, CancelUserDeviceExecution,
                       CheckApps, CheckAppsFailed, DisableDriveMode, DisplayAvatar, DisplayAvatarV2,
                       DriveModeState, EnableDriveMode, GenerateSpeak, Operate, OperateTvApp,
                       OperateWXInDriveMode>::create(name, out);
}

}  // namespace yelm::Application
