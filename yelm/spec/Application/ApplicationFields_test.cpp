#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "yelm/spec/Application/ApplicationPayloads.h"
#include "yelm/spec/testing/LogCapture.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Application {
namespace {

using testing::expectCases;
using testing::parse;
using testing::render;

TEST(ApplicationFieldsTest, AppOperationsAndLists) {
    expectCases(
        NAMESPACE,
        {
            {"Operate", R"({"operation":"OPEN","apps":[],"keyword":"k","use_local_app":false,"hints":[]})",
             true, R"({"apps":[],"hints":[],"keyword":"k","operation":"OPEN","use_local_app":false})"},
            {"Operate", R"({"operation":"open","apps":[],"keyword":"k","use_local_app":false,"hints":[]})",
             true, R"({"apps":[],"hints":[],"keyword":"k","operation":"UNKNOWN","use_local_app":false})"},
            // An application without its icon fails the list.
            {"Operate", R"({"operation":"OPEN","apps":[{"name":"a","pkg_name":"p"}]})", false,
             R"({"apps":[],"hints":[],"keyword":"","operation":"OPEN","use_local_app":false})"},
            {"Operate",
             R"({"operation":"OPEN","apps":[],"keyword":"k","use_local_app":false,"hints":[],)"
             R"("app_extras":[{"pkg_name":"p","ads":{"with_ads":true,"ext_apk_channel":"c",)"
             R"("view_monitor_urls":[],)"
             R"("click_monitor_urls":[]}}]})",
             false,
             R"({"app_extras":[],"apps":[],"hints":[],"keyword":"k","operation":"OPEN","use_local_app":)"
             R"(false})"},
            {"Operate",
             R"({"operation":"OPEN","apps":[],"keyword":"k","use_local_app":false,"hints":[{"tag":)"
             R"("TOO_MANY"}]})",
             false, R"({"apps":[],"hints":[],"keyword":"k","operation":"OPEN","use_local_app":false})"},
            {"OperateTvApp", R"({"operation":"OPEN","app_names":[],"content":null})", false,
             R"({"app_names":[],"content":null,"operation":"OPEN"})"},
            {"OperateTvApp", R"({"operation":"OPEN","app_names":[]})", false,
             R"({"app_names":[],"content":null,"operation":"OPEN"})"},
            {"OperateTvApp", R"({"operation":"OPEN","app_names":[],"content":{}})", true,
             R"({"app_names":[],"content":{},"operation":"OPEN"})"},
            {"OperateTvApp", R"({"operation":"OPEN","app_names":[],"content":-2.5})", true,
             R"({"app_names":[],"content":-2.5,"operation":"OPEN"})"},
            {"AppDetail", R"({"foreground_app":{},"available_apps":[]})", false,
             R"({"available_apps":[],"foreground_app":null})"},
            {"AppDetail", R"({"available_apps":[{"pkg_name":"p","version_code":2147483648}]})", false,
             R"({"available_apps":[]})"},
            {"AppDetailV1", R"({"available_apps":[],"foreground_app":{"pkg_name":"p","version_code":1}})",
             false, R"({"available_apps":[],"foreground_app":""})"},
            {"CheckApps", R"({"apps":[{"pkg_name":"p","min_version":"100"}]})", false, R"({"apps":[]})"},
            {"CheckApps", R"({"apps":[]})", true, R"({"apps":[]})"},
            {"CheckAppsFailed", R"({"apps":[{"pkg_name":"p"}],"dialog_id":"d"})", false, R"({"apps":[]})"},
            {"QuickAppState", R"({"cookie":null})", true, "{}"},
            {"TaskState", R"({"all":["a",{}]})", false, R"({"all":[]})"},
        });
}

TEST(ApplicationFieldsTest, DriveModeAndClicks) {
    expectCases(
        NAMESPACE,
        {
            {"SimulateClickV0", R"({"nodes":{},"rcmd_list":[3,1,2]})", true,
             R"({"nodes":{},"rcmd_list":[3,1,2]})"},
            {"SimulateClickV0", R"({"nodes":[],"rcmd_list":[]})", true, R"({"nodes":[],"rcmd_list":[]})"},
            {"SimulateClickV0", R"({"nodes":[],"rcmd_list":[3,"1",2]})", false,
             R"({"nodes":[],"rcmd_list":[]})"},
            {"SimulateClickV0", R"({"nodes":[],"rcmd_list":[1.0,4294967296]})", false,
             R"({"nodes":[],"rcmd_list":[]})"},
            {"SimulateClickV0", R"({"nodes":[]})", false, R"({"nodes":[],"rcmd_list":[]})"},
            {"SimulateClickV0", R"({"nodes":null,"rcmd_list":[1]})", false,
             R"({"nodes":null,"rcmd_list":[]})"},
            {"SimulateClickV0", R"({"nodes":0,"rcmd_list":[1],"hints":null,"type":"wechat"})", true,
             R"({"nodes":0,"rcmd_list":[1],"type":"UNKNOWN"})"},
            {"SimulateClickV0", R"({"nodes":0,"rcmd_list":[1],"contact_slots":{"name":"n"}})", false,
             R"({"contact_slots":null,"nodes":0,"rcmd_list":[1]})"},
            {"OperateWXInDriveMode", R"({"operate":"IGNORE"})", true, R"({"operate":"UNKNOWN"})"},
            {"OperateWXInDriveMode", R"({"operate":"SKIP","receiver":1})", false,
             R"({"operate":"SKIP","receiver":""})"},
            {"DriveModeState", R"({"enable":true})", true, R"({"enable":true})"},
            {"DriveModeState", R"({"wechat_state":{"is_passive_mode":"no"}})", false,
             R"({"wechat_state":null})"},
            {"SimulateClickState", R"({"node_id":"7"})", false, R"({"node_id":0})"},
        });

    SimulateClickV0 click;
    ASSERT_TRUE(click.fromJson(parse(R"({"nodes":[],"rcmd_list":[3,1,2]})")));
    EXPECT_EQ((std::vector<int32_t>{3, 1, 2}), click.rcmd_list);
    OperateWXInDriveMode operate;
    ASSERT_TRUE(operate.fromJson(parse(R"({"operate":"SKIP"})")));
    EXPECT_EQ(WXOperation{6}, operate.operate);
}

TEST(ApplicationFieldsTest, RelayShareAndActions) {
    expectCases(NAMESPACE,
                {
                    {"RelayContent", R"({"type":"AUDIO","to_device":"DEVICE_SOUNDBOX"})", true,
                     R"({"to_device":"DEVICE_SOUNDBOX","type":"AUDIO"})"},
                    {"RelayContent", R"({"type":"HOLOGRAM","from_device":"PHONE"})", true,
                     R"({"from_device":"UNKNOWN","type":"VIDEO_TELEPHONE"})"},
                    {"RelayContent", R"({"type":"AUDIO","audio_relay_param":{}})", false,
                     R"({"audio_relay_param":null,"type":"AUDIO"})"},
                    {"ReportRelayDevices",
                     R"({"devices":[{"uid":"u","zubo_did":"z","status":"IDLE"},{"uid":"u2",)"
                     R"("status":"IDLE"}]})",
                     false, R"({"devices":[]})"},
                    {"ReportRelayDevices", R"({"devices":[{"uid":"u","zubo_did":"z","status":"busy"}]})",
                     true, R"({"devices":[{"status":"UNKNOWN","uid":"u","zubo_did":"z"}]})"},
                    {"Vibrate", R"({"duration_in_ms":4294967296})", true, R"({"duration_in_ms":4294967296})"},
                    {"Vibrate", R"({"duration_in_ms":1.5})", false, R"({"duration_in_ms":0})"},
                    {"SwitchTimeFormat", R"({"format":"HOUR_36"})", true, R"({"format":"HOUR_12"})"},
                    {"Translation", R"({"src_lang":"zh","target_lang":"en","text":"t","support_lang":[]})",
                     true, R"({"src_lang":"zh","support_lang":[],"target_lang":"en","text":"t"})"},
                    {"Translation", R"({"src_lang":"zh","target_lang":"en","text":"t"})", false,
                     R"({"src_lang":"zh","support_lang":[],"target_lang":"en","text":"t"})"},
                    {"GenerateSpeak", R"({"text":null})", true, "{}"},
                    {"Share", R"({"type":"LINK","params":"p","style":{"type":"ROUND"}})", true,
                     R"({"params":"p","style":{"type":"CARD"},"type":"LINK"})"},
                });
}

// "style" is required: without one the share fails to read, and a share without one cannot be written.
TEST(ApplicationFieldsTest, ShareNeedsAStyle) {
    testing::LogCapture logs;
    const char* inputs[] = {
        R"({"type":"LINK","params":{}})",
        R"({"type":"LINK","params":{},"style":[]})",
        R"({"type":"LINK","params":{},"style":{"title":"t"}})",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        Share share;
        EXPECT_FALSE(share.fromJson(parse(input)));
        EXPECT_EQ(nullptr, share.style);
        EXPECT_EQ(R"({"params":{},"style":null,"type":"LINK"})", render(share, false));
    }
    std::shared_ptr<Payload> created;
    ASSERT_TRUE(createPayload(NAMESPACE, "Share", created));
    EXPECT_EQ(R"({"params":null,"style":null,"type":"UNKNOWN"})", render(*created, false));
    EXPECT_EQ(4, logs.count(Logger::ERROR_LEVEL, "Application", "toJson: style not set!"));
    EXPECT_EQ(4u, logs.size());
}

TEST(ApplicationFieldsTest, AssistantScreen) {
    expectCases(
        NAMESPACE,
        {
            {"CameraState", R"({"module":"VIDEO","lens":"front"})", true,
             R"({"lens":"UNKNOWN","module":"VIDEO"})"},
            {"CameraState", R"({"lens":"FRONT"})", false, R"({"lens":"UNKNOWN","module":"UNKNOWN"})"},
            {"AdsInfo", R"({"track_info":[]})", true, R"({"track_info":[]})"},
            {"AdsInfo", "{}", true, "{}"},
            {"AdsInfo",
             R"({"track_info":[{"extra":"e","view_monitor_urls":[],"click_monitor_urls":[],)"
             R"("type":"BANNER"}]})",
             true,
             R"({"track_info":[{"click_monitor_urls":[],"extra":"e","type":"TOAST","view_monitor_urls":)"
             R"([]}]})"},
            {"AdsInfo", R"({"track_info":[{"extra":"e","view_monitor_urls":[]}]})", false,
             R"({"track_info":[]})"},
            {"BaikeEvent", "{}", true, "{}"},
            {"PersonEvent", R"({"wiki_data":{"text":"t"}})", false, R"({"wiki_data":null})"},
            {"PersonEvent", R"({"wiki_data":{"category":"ENTITY","text":"t"}})", true,
             R"({"wiki_data":{"category":"ENTITY","text":"t"}})"},
            {"BaikeEvent", R"({"wiki_data":{"category":"MEANING","mentions":["m"]}})", false,
             R"({"wiki_data":null})"},
            {"DisplayAvatar", "{}", false, R"({"action":""})"},
            {"DisplayAvatarV2", "{}", true, "{}"},
            {"SetBonusAssistantProperty", R"({"name":"n"})", false, R"({"name":"n","value":""})"},
        });
}

TEST(ApplicationFieldsTest, DeviceState) {
    expectCases(
        NAMESPACE,
        {
            {"State", R"({"support_tones":[]})", true, R"({"support_tones":[]})"},
            {"State", R"({"switch_status":[{"name":"","enabled":false},{"name":"PARENTAL","enabled":true}]})",
             true,
             R"({"switch_status":[{"enabled":false,"name":"SMART_KID_PROTECTION"},)"
             R"({"enabled":true,"name":"SMART_KID_PROTECTION"}]})"},
            {"State", R"({"switch_status":[{"name":"x","enabled":1}]})", false, R"({"switch_status":[]})"},
            {"State", R"({"switch_status":[{"name":1,"enabled":true}]})", false, R"({"switch_status":[]})"},
            {"State", R"({"cp_state":{"cps":[],"cp_level":"SINGLE"}})", true,
             R"({"cp_state":{"cp_level":"ONE","cps":[]}})"},
            {"State", R"({"cp_state":{"cp_level":"ONE"}})", false, R"({"cp_state":null})"},
            {"State", R"({"zubo_state":{"execute_mode":"LOCAL"}})", true,
             R"({"zubo_state":{"execute_mode":"ONLINE_NLP_OFFLINE_EXEC"}})"},
            {"State", R"({"support_tones":[{"id":"t","type":"ROBOT","name":"x"}]})", true,
             R"({"support_tones":[{"id":"t","name":"UNKNOWN","type":"UNKNOWN"}]})"},
            {"State", R"({"user_state":{"user_vip_states":[{"vip_type":"GOLD","is_valid":"yes"}]}})", false,
             R"({"user_state":null})"},
            {"PersonalState", R"({"menstrual":{"period_begin_timestamp":9007199254740993}})", true,
             R"({"menstrual":{"period_begin_timestamp":9007199254740993}})"},
            {"PersonalState", R"({"menstrual":{"period_end_timestamp":1.5}})", false,
             R"({"menstrual":null})"},
            {"VoiceWakeupState", R"({"type":"TYPE_B","last_close_time":-1})", true,
             R"({"last_close_time":-1,"type":"UNKNOWN"})"},
            {"ResourceInfo", R"({"need_paid_resource":"false"})", false, R"({"need_paid_resource":false})"},
        });

    ToneInfo tone;
    ASSERT_TRUE(tone.fromJson(parse(R"({"id":"t","type":"FEMALE","name":"QING_CONG"})")));
    EXPECT_EQ(Gender{2}, tone.type);
    EXPECT_EQ(ToneName{2}, tone.name);
}

TEST(ApplicationFieldsTest, Converters) {
    testing::expectLiterals<AppOperation>({"UNKNOWN", "OPEN", "INSTALL", "UNINSTALL", "CLOSE", "SEARCH"});
    testing::expectLiterals<HintTag>({"UNKNOWN", "EXECUTE", "TOO_MANY", "NOT_INSTALLED", "NOT_SUPPORTED"});
    testing::expectLiterals<WXOperation>({"UNKNOWN", "REPROMPT", "READ_MESSAGE", "NO_READ", "SEND_MESSAGE",
                                          "REINPUT_MESSAGE", "SKIP", "CLOSE_IM_BROADCAST",
                                          "BLOCK_MESSAGE_SENDER", "PROACTIVE_SEND_MESSAGE",
                                          "PROACTIVE_SEND_MESSAGE_SKIP"});
    testing::expectLiterals<SimulateClickType>({"UNKNOWN", "DEFAULT", "WECHAT", "PERSONALIZE"});
    testing::expectLiterals<RelayType>({"VIDEO_TELEPHONE", "VIDEO", "AUDIO"});
    testing::expectLiterals<RelayDeviceStatus>({"UNKNOWN", "IDLE", "PLAYING", "CAST_PLAYING", "CAST_PAUSED"});
    testing::expectLiterals<ShareType>({"UNKNOWN", "LINK", "PIC", "ANIMATION", "WX_MINI_PROGRAM"});
    testing::expectLiterals<ShareStyleType>({"CARD", "BUTTON", "HIGHLIGHT_BUTTON"});
    testing::expectLiterals<TranslationType>(
        {"UNKNOWN", "DIALOG", "WORD", "SWITCH_WORD", "SWITCH_SYNONYM_WORD"});
    testing::expectLiterals<CameraModule>({"UNKNOWN", "VIDEO", "PHOTO", "PORTRAIT"});
    testing::expectLiterals<CameraLens>({"UNKNOWN", "BACK", "FRONT"});
    testing::expectLiterals<AdsTrackType>({"TOAST", "AUDIO_PLAYER", "ATTACHMENT", "SPEAKER"});
    testing::expectLiterals<CpLevel>({"ONE", "MULTIPLE", "AGGREGATE"});
    testing::expectLiterals<ExecuteMode>({"ONLINE_NLP_OFFLINE_EXEC", "ONLINE_NLP_ONLINE_EXEC",
                                          "RACING_NLP_OFFLINE_EXEC", "OFFLINE_NLP_OFFLINE_EXEC"});
    testing::expectLiterals<SwitchName>({"SMART_KID_PROTECTION"});
    testing::expectLiterals<ToneName>({"UNKNOWN", "QO_TANG", "QING_CONG", "MO_LI", "PAO_FU"});
    testing::expectLiterals<VipType>({"UNKNOWN", "KIDS", "EDU_PRIMARY", "EDU_JUNIOR", "EDU_SENIOR", "CHANGBA",
                                      "QUANMIN_KTV", "QQ_MUSIC", "DVD", "MOVIES"});
    testing::expectLiterals<WakeupType>({"UNKNOWN", "TYPE_A"});
    EXPECT_EQ("PROACTIVE_SEND_MESSAGE_SKIP", wxOperationToString(WXOperation{10}));
    EXPECT_EQ(SimulateClickType{3}, simulateClickTypeFromString("PERSONALIZE"));
    EXPECT_EQ("SMART_KID_PROTECTION", switchNameToString(SwitchName{0}));
    EXPECT_EQ("", switchNameToString(SwitchName{1}));
    EXPECT_EQ("Application.SimulateClickV0", SimulateClickV0::FULL_NAME);
}

}  // namespace
}  // namespace yelm::Application
