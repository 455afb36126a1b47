#include "yelm/spec/System/SystemPayloads.h"
#include "yelm/spec/PayloadRows.h"

namespace yelm::System {

bool createPayloadByName(const std::string& name, std::shared_ptr<Payload>& out) {
    return PayloadRows<Abort, Ack, AudioStore, AudioStoreStreamFinished, AutoLock, ChangeVoiceAssistantLogo,
                       CheckScreenUnlocked, ClientPing, DeviceState, DisplayState, EnvSwitch, EventRoute,
                       Exception, FileStoreFailedNotification, Heartbeat, LockScreen, PhoneLag, Ping, Pong,
                       Power, ReportPhoneLag, Scene, SetKeluDatabase, SetProperty, Sleep, SwitchKeluDatabase,
                       Theme, TruncationNotification, UnlockScreen, UpgradeRom>::create(name, out);
}

}  // namespace yelm::System
