#include "yelm/spec/Application/ApplicationPayloads.h"

#include <gtest/gtest.h>

#include "yelm/spec/Application/ApplicationApps.h"
#include "yelm/spec/testing/PayloadTable.h"

namespace yelm::Application {
namespace {

TEST(ApplicationPayloadsTest, RegisteredClassesRoundTrip) {
    testing::expectRows(
        NAMESPACE,
        {
            {"AdsInfo", 'I',
             R"({"track_info":[{"click_monitor_urls":[],"extra":"e","id":"ad1","type":"SPEAKER",)"
             R"("view_monitor_urls":["v1","v2"]}]})"},
            {"AppDetail", 'C',
             R"({"available_apps":[{"pkg_name":"com.b","version_code":3}],"foreground_app":{"accessibility":)"
             R"(true,)"
             R"("category":"c","framework_version":2,"is_background":false,"pkg_name":"com.a",)"
             R"("version_code":10,)"
             R"("version_name":"1.0"}})"},
            {"AppDetailV1", 'C',
             R"({"available_apps":[],"available_quick_apps":[{"pkg_name":"q","version_code":1}],)"
             R"("foreground_app":"com.a","recently_used_apps":["com.b"]})"},
            {"BaikeEvent", 'E', R"({"wiki_data":{"category":"ENTITY","mentions":"m","sid":"s","text":"t"}})"},
            {"CameraState", 'C', R"({"lens":"FRONT","module":"PORTRAIT"})"},
            {"CancelUserDeviceExecution", 'e', "{}"},
            {"CheckApps", 'I',
             R"({"apps":[{"launched":true,"min_version":100,"name":"A","pkg_name":"com.a"}],)"
             R"("names":["A"]})"},
            {"CheckAppsFailed", 'E',
             R"({"apps":[{"cur_version":90,"is_system_app":true,"launched":false,"name":"A","pkg_name":)"
             R"("com.a"}],)"
             R"("dialog_id":"d"})"},
            {"DisableDriveMode", 'i', "{}"},
            {"DisplayAvatar", 'I', R"({"action":"wave"})"},
            {"DisplayAvatarV2", 'I', R"({"action":"smile","portrait":"p"})"},
            {"DriveModeState", 'C',
             R"({"available":true,"call":true,"enable":false,"no_mask":true,"wechat_state":{)"
             R"("is_passive_mode":true,)"
             R"("need_confirm_education":false,"need_finish_education":false,"need_reply_education":true,)"
             R"("prompt_for_blocked_message_sender":true,"reinput_button_clicked":false}})"},
            {"EnableDriveMode", 'i', "{}"},
            {"GenerateSpeak", 'E', R"({"text":"hello"})"},
            {"Operate", 'I',
             R"({"app_extras":[{"ads":{"ai_ex":"ai","app_ref":"ar","click_monitor_urls":[],"deep_link":"dl",)"
             R"("ex":"ex","ext_apk_channel":"ch","finish_download_monitor_urls":[],)"
             R"("finish_install_monitor_urls":)"
             R"(["f"],"float_card_url":"fc","landing_page_url":"l","launch_monitor_urls":[],)"
             R"("start_download_monitor_urls":[],"start_install_monitor_urls":[],"view_monitor_urls":["v"],)"
             R"("with_ads":true},"control":{"app_sign":"s","launcher":{"url":"u"},"name":"n","nonce":"no",)"
             R"("type":"t"},"pkg_name":"com.a"}],"apps":[{"icon":{"description":"i","sources":[]},"name":)"
             R"("A",)"
             R"("pkg_name":"com.a","rating_score":4.0}],"hints":[{"audio_url":"a","description":"d",)"
             R"("tag":"NOT_INSTALLED"}],"keyword":"k","operation":"INSTALL","use_local_app":true})"},
            {"OperateTvApp", 'I',
             R"({"app_names":["TV app"],"content":{"k":[1]},"operation":"CLOSE","pkg_names":[]})"},
            {"OperateWXInDriveMode", 'I',
             R"({"message":"m","operate":"PROACTIVE_SEND_MESSAGE","receiver":"r"})"},
            {"PersonEvent", 'E', "{}"},
            {"PersonalState", 'C',
             R"({"menstrual":{"period_begin_timestamp":1700000000000,"period_end_timestamp":1700400000000,)"
             R"("predict_period_begin_timestamp":1702000000000,"predict_period_end_timestamp":)"
             R"(1702400000000}})"},
            {"QueryBonusAssistant", 'I', R"({"directive":"d"})"},
            {"QuickAppState", 'C', R"({"cookie":[1,"c"]})"},
            {"RelayContent", 'I',
             R"({"audio_relay_param":{"devices":[{"alias":"a","house_id":"h","mac":"m","name":"n",)"
             R"("room_alias":"ra","room_id":"r","room_name":"rn","status":"CAST_PAUSED","uid":"u",)"
             R"("zubo_did":"z"}]},)"
             R"("from_device":"DEVICE_PHONE","to_device":"DEVICE_SOUNDBOX","type":"AUDIO"})"},
            {"ReportRelayDevices", 'E', R"({"devices":[{"status":"IDLE","uid":"u","zubo_did":"z"}]})"},
            {"ResourceInfo", 'C', R"({"need_paid_resource":true})"},
            {"SetBonusAssistantProperty", 'I', R"({"name":"n","value":"v"})"},
            {"Share", 'I',
             R"({"params":{"appid":"x"},"style":{"description":"d","pic_url":"p","title":"t",)"
             R"("type":"HIGHLIGHT_BUTTON"},"type":"WX_MINI_PROGRAM"})"},
            {"ShowBottomCapture", 'I', R"({"guide":"say something"})"},
            {"SimulateClickState", 'C',
             R"({"input_method_running":true,"node_id":7,"page_id":"p",)"
             R"("wechat_contact_matched":"w"})"},
            {"SimulateClickV0", 'I',
             R"({"contact_slots":{"name":"n","raw_name":"rn"},"directive":"d","hints":"h","is_final_round":)"
             R"(false,)"
             R"("nodes":[{"id":1}],"rcmd_list":[7],"type":"WECHAT"})"},
            {"State", 'C',
             R"({"app_state":{"support_smart_app":true},"cp_state":{"cp_level":"AGGREGATE","cps":["a","b"]},)"
             R"("current_music_player_pkg":"p","current_music_player_version":"v","current_tone_id":"t1",)"
             R"("current_tone_vendor_id":"cv","enable_screening":true,"is_avatar_open":true,)"
             R"("lock_screen_switch":{)"
             R"("query_alarm":true},"parental_control_mode":false,"privacy_setting":{"smart_travel":false},)"
             R"("screening_on":true,"showing_bottom_capture":false,"shutoff_timer":true,"support_tones":[{)"
             R"("id":"t1","name":"QING_CONG","type":"FEMALE"}],"switch_status":[{"enabled":true,)"
             R"("name":"SMART_KID_PROTECTION"}],"use_trip_app_data":false,"user_state":{"user_vip_states":[{)"
             R"("is_valid":true,"vip_type":"QQ_MUSIC"},{}]},"wakeup":{"is_request_sound_off":false},)"
             R"("zubo_state":{"execute_mode":"RACING_NLP_OFFLINE_EXEC"}})"},
            {"State", 'C', "{}"},
            {"StopRelayContent", 'i', "{}"},
            {"SwitchTimeFormat", 'I', R"({"format":"HOUR_24"})"},
            {"TaskState", 'C', R"({"all":["a","b"],"foreground":"a"})"},
            {"Translation", 'E',
             R"({"backup":"b","src_lang":"zh","support_lang":["zh","en"],"target_lang":"en","text":"t",)"
             R"("type":"SWITCH_SYNONYM_WORD"})"},
            {"Vibrate", 'I', R"({"duration_in_ms":5000000000})"},
            {"VoiceWakeupState", 'C', R"({"is_open":true,"last_close_time":1700000000000,"type":"TYPE_A"})"},
            {"WholeHousePlay", 'i', "{}"},
        });
}

// Every int and float field of these classes read at its protocol width (testing::expectWidths).
TEST(ApplicationWidthsTest, NumberFieldsKeepTheirWidth) {
    testing::expectNestedRows({
        {"AppItem", testing::make<AppItem>, R"({"framework_version":7,"pkg_name":"","version_code":7})"},
        {"CheckAppFailedItem", testing::make<CheckAppFailedItem>, R"({"cur_version":7,"pkg_name":""})"},
        {"CheckAppItem", testing::make<CheckAppItem>, R"({"min_version":7,"pkg_name":""})"},
    });
}

}  // namespace
}  // namespace yelm::Application
