// Enumerations of the Application namespace. Application::Gender lives in Common/CommonEnums.h, since other
// namespaces use it too.
#pragma once

#include "yelm/spec/EnumLiterals.h"

namespace yelm::Application {

// Application operations and hints.
YELM_ENUM(AppOperation, appOperation, "UNKNOWN", "OPEN", "INSTALL", "UNINSTALL", "CLOSE", "SEARCH")
YELM_ENUM(HintTag, hintTag, "UNKNOWN", "EXECUTE", "TOO_MANY", "NOT_INSTALLED", "NOT_SUPPORTED")

// Drive mode and simulated clicks.
YELM_ENUM(WXOperation, wxOperation, "UNKNOWN", "REPROMPT", "READ_MESSAGE", "NO_READ", "SEND_MESSAGE",
          "REINPUT_MESSAGE", "SKIP", "CLOSE_IM_BROADCAST", "BLOCK_MESSAGE_SENDER", "PROACTIVE_SEND_MESSAGE",
          "PROACTIVE_SEND_MESSAGE_SKIP")
YELM_ENUM(SimulateClickType, simulateClickType, "UNKNOWN", "DEFAULT", "WECHAT", "PERSONALIZE")

// Relay and sharing. RelayType and ShareStyleType have no UNKNOWN: any other text is their first literal.
YELM_ENUM(RelayType, relayType, "VIDEO_TELEPHONE", "VIDEO", "AUDIO")
YELM_ENUM(RelayDeviceStatus, relayDeviceStatus, "UNKNOWN", "IDLE", "PLAYING", "CAST_PLAYING", "CAST_PAUSED")
YELM_ENUM(ShareType, shareType, "UNKNOWN", "LINK", "PIC", "ANIMATION", "WX_MINI_PROGRAM")
YELM_ENUM(ShareStyleType, shareStyleType, "CARD", "BUTTON", "HIGHLIGHT_BUTTON")
YELM_ENUM(TranslationType, translationType, "UNKNOWN", "DIALOG", "WORD", "SWITCH_WORD", "SWITCH_SYNONYM_WORD")

// The assistant screen. AdsTrackType has no UNKNOWN: any other text is TOAST.
YELM_ENUM(CameraModule, cameraModule, "UNKNOWN", "VIDEO", "PHOTO", "PORTRAIT")
YELM_ENUM(CameraLens, cameraLens, "UNKNOWN", "BACK", "FRONT")
YELM_ENUM(AdsTrackType, adsTrackType, "TOAST", "AUDIO_PLAYER", "ATTACHMENT", "SPEAKER")

// Device state. CpLevel and ExecuteMode have no UNKNOWN; SwitchName has a single literal and reads through
// returnZero.
YELM_ENUM(CpLevel, cpLevel, "ONE", "MULTIPLE", "AGGREGATE")
YELM_ENUM(ExecuteMode, executeMode, "ONLINE_NLP_OFFLINE_EXEC", "ONLINE_NLP_ONLINE_EXEC",
          "RACING_NLP_OFFLINE_EXEC", "OFFLINE_NLP_OFFLINE_EXEC")
YELM_ENUM(SwitchName, switchName, "SMART_KID_PROTECTION")
YELM_ENUM(ToneName, toneName, "UNKNOWN", "QO_TANG", "QING_CONG", "MO_LI", "PAO_FU")
YELM_ENUM(VipType, vipType, "UNKNOWN", "KIDS", "EDU_PRIMARY", "EDU_JUNIOR", "EDU_SENIOR", "CHANGBA",
          "QUANMIN_KTV", "QQ_MUSIC", "DVD", "MOVIES")
YELM_ENUM(WakeupType, wakeupType, "UNKNOWN", "TYPE_A")

}  // namespace yelm::Application
