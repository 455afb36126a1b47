// The names of usage-tracking fields and values: record keys, time-stamp names (members of a record's
// "timestamps"), connection-step keys and value texts. The cloud's tracking service reads records by these
// names, so they are part of the upload format: never rename one.
//
// Writers: the record classes (identity and common fields), the tracking manager (speech records), the long
// connection and the authentication provider (connection records and steps). Names that nothing in this
// system writes are kept with the others so that the vocabulary stays in one place.
#pragma once

namespace yelm {

struct TrackNames {
    // ---- Common fields of every upload.
    static constexpr const char APP_ID[] = "app_id";
    static constexpr const char DID[] = "did";
    static constexpr const char ENV[] = "env";
    static constexpr const char LOG_VERSION[] = "log.version";
    static constexpr const char LOG_VERSION_VALUE[] = "3.0";
    static constexpr const char CLOUD[] = "cloud";
    static constexpr const char SDK_TYPE[] = "sdk.type";
    static constexpr const char SDK_TYPE_VALUE[] = "cpp";
    static constexpr const char SDK_VERSION[] = "sdk.version";
    static constexpr const char AUTHMODE[] = "authmode";
    static constexpr const char SDK_VAD_TYPE[] = "sdk.vad.type";
    static constexpr const char ANDROID_APP_VERSION[] = "android.app.version";
    static constexpr const char DATA[] = "data";

    // ---- Record identity.
    static constexpr const char TYPE[] = "type";
    static constexpr const char TYPE_VALUE[] = "client.perf.log.keep-alive";
    static constexpr const char REQUEST_ID[] = "request.id";
    static constexpr const char TIMESTAMPS[] = "timestamps";

    // ---- Speech request facts.
    static constexpr const char REQUEST_CMD[] = "request.cmd";
    static constexpr const char CMD_ASR[] = "ASR";
    static constexpr const char CMD_NLP[] = "NLP";
    static constexpr const char CMD_TTS[] = "TTS";
    static constexpr const char NETWORK_WIFI_SIGNAL_LEVEL[] = "network.wifi.signal.level";
    static constexpr const char RESULT[] = "result";

    // ---- Speech time stamps. The three marked "value" hold an offset or a length, not a time.
    static constexpr const char ASR_START_TALKING_OFFSET[] = "v5.sdk.asr.start.talking.offset";    // value
    static constexpr const char ASR_FINISH_TALKING_OFFSET[] = "v5.sdk.asr.finish.talking.offset";  // value
    static constexpr const char ASR_FINAL_SIZE[] = "v5.sdk.asr.final.size";                        // value
    static constexpr const char ASR_RECV_FINAL_IN[] = "v5.sdk.asr.recv.final.in";
    static constexpr const char ASR_RECV_FINAL_OUT[] = "v5.sdk.asr.recv.final.out";
    static constexpr const char ASR_RECV_FIRST_PARTIAL_IN[] = "v5.sdk.asr.recv.first.partial.in";
    static constexpr const char ASR_RECV_FIRST_PARTIAL_OUT[] = "v5.sdk.asr.recv.first.partial.out";
    static constexpr const char ASR_RECV_FIRST_TEXT_IN[] = "v5.sdk.asr.recv.first.text.in";
    static constexpr const char ASR_RECV_FIRST_TEXT_OUT[] = "v5.sdk.asr.recv.first.text.out";
    static constexpr const char ASR_RECV_TRUNCATION_IN[] = "v5.sdk.asr.recv.system.truncationnotification.in";
    static constexpr const char ASR_RECV_TRUNCATION_OUT[] =
        "v5.sdk.asr.recv.system.truncationnotification.out";
    static constexpr const char ASR_SEND_RECOGNIZE_OUT[] = "v5.sdk.asr.send.recognizer.recognize.out";
    static constexpr const char ASR_SEND_RECOGNIZE_IN[] = "v5.sdk.asr.send.recognizer.recognize.in";
    static constexpr const char ASR_SEND_RECOGNIZE_FINISHED_OUT[] =
        "v5.sdk.asr.send.recognizer.recognizefinished.out";
    static constexpr const char ASR_SEND_RECOGNIZE_FINISHED_IN[] =
        "v5.sdk.asr.send.recognizer.recognizefinished.in";
    static constexpr const char ASR_SEND_FIRST_BINARY_OUT[] = "v5.sdk.asr.send.first.binary.out";
    static constexpr const char ASR_SEND_FIRST_BINARY_IN[] = "v5.sdk.asr.send.first.binary.in";
    static constexpr const char ASR_SEND_FIRST_BINARY_SUCC[] = "v5.sdk.asr.send.first.binary.succ";
    static constexpr const char ASR_SEND_LAST_BINARY_OUT[] = "v5.sdk.asr.send.last.binary.out";
    static constexpr const char ASR_SEND_LAST_BINARY_IN[] = "v5.sdk.asr.send.last.binary.in";
    static constexpr const char ASR_SEND_LAST_BINARY_SUCC[] = "v5.sdk.asr.send.last.binary.succ";
    static constexpr const char DIALOG_FINISH_IN[] = "v5.sdk.dialog.finish.in";
    static constexpr const char DIALOG_FINISH_OUT[] = "v5.sdk.dialog.finish.out";
    static constexpr const char NLP_RECV_START_ANSWER_IN[] = "v5.sdk.nlp.recv.startanswer.in";
    static constexpr const char NLP_RECV_START_ANSWER_OUT[] = "v5.sdk.nlp.recv.startanswer.out";
    static constexpr const char NLP_RECV_FINISH_ANSWER_IN[] = "v5.sdk.nlp.recv.finishanswer.in";
    static constexpr const char NLP_RECV_FINISH_ANSWER_OUT[] = "v5.sdk.nlp.recv.finishanswer.out";
    static constexpr const char NLP_RECV_SPEAK_STREAM_IN[] = "v5.sdk.nlp.recv.speak.stream.in";
    static constexpr const char NLP_RECV_SPEAK_STREAM_OUT[] = "v5.sdk.nlp.recv.speak.stream.out";
    static constexpr const char NLP_RECV_SPEAK_URL_IN[] = "v5.sdk.nlp.recv.speak.url.in";
    static constexpr const char NLP_RECV_SPEAK_URL_OUT[] = "v5.sdk.nlp.recv.speak.url.out";
    static constexpr const char TTS_RECV_FINISH_SPEAK_STREAM_IN[] =
        "v5.sdk.tts.recv.synthesizer.finishspeakstream.in";
    static constexpr const char TTS_RECV_FINISH_SPEAK_STREAM_OUT[] =
        "v5.sdk.tts.recv.synthesizer.finishspeakstream.out";
    static constexpr const char TTS_RECV_FIRST_BINARY_OUT[] = "v5.sdk.tts.recv.first.binary.out";
    static constexpr const char TTS_RECV_FIRST_BINARY_IN[] = "v5.sdk.tts.recv.first.binary.in";
    static constexpr const char WAKEUP_SEND_FIRST_BINARY_OUT[] = "v5.sdk.wakeup.send.first.binary.out";
    static constexpr const char WAKEUP_SEND_FIRST_BINARY_IN[] = "v5.sdk.wakeup.send.first.binary.in";
    static constexpr const char WAKEUP_SEND_LAST_BINARY_OUT[] = "v5.sdk.wakeup.send.last.binary.out";
    static constexpr const char WAKEUP_SEND_LAST_BINARY_IN[] = "v5.sdk.wakeup.send.last.binary.in";

    // ---- Connection time stamps.
    static constexpr const char CONNECT_START[] = "sdk.connect.start";
    static constexpr const char CONNECT_WS_START[] = "sdk.connect.ws.start";
    static constexpr const char CONNECT_WS_RECV_CHALLENGE[] = "sdk.connect.ws.recv.challenge";
    static constexpr const char CONNECT_WS_SEND_CHALLENGE_ACK[] = "sdk.connect.ws.send.challengeack";
    static constexpr const char CONNECT_WS_FINISH[] = "sdk.connect.ws.finish";
    static constexpr const char CONNECT_FINISH[] = "sdk.connect.finish";
    static constexpr const char CONNECT_RSA_GETPUBKEY_START[] = "sdk.connect.rsa.getpubkey.start";
    static constexpr const char CONNECT_RSA_GETPUBKEY_FINISH[] = "sdk.connect.rsa.getpubkey.finish";
    static constexpr const char DISCONNECT[] = "sdk.disconnect";

    // ---- Connection facts.
    static constexpr const char CONNECT_RESULT[] = "sdk.connect.result";
    static constexpr const char RESULT_SUCCESS[] = "success";
    static constexpr const char RESULT_FAILED[] = "failed";
    static constexpr const char CONNECT_ERROR_CODE[] = "sdk.connect.error.code";
    static constexpr const char CONNECT_ERROR_MSG[] = "sdk.connect.error.msg";
    static constexpr const char CONNECT_ERROR_STEP[] = "sdk.connect.error.step";
    static constexpr const char CONNECT_ERROR_SUBSTEP[] = "sdk.connect.error.substep";
    static constexpr const char DISCONNECT_TYPE[] = "sdk.disconnect.type";
    static constexpr const char DISCONNECT_MSG[] = "sdk.disconnect.msg";

    // ---- Connection steps: the objects of "sdk.connect.process".
    static constexpr const char CONNECT_PROCESS[] = "sdk.connect.process";
    static constexpr const char STEP_CONNECT[] = "connect";
    static constexpr const char STEP_GETTOKEN[] = "gettoken";
    static constexpr const char STEP_GETPUBKEY[] = "getpubkey";
    static constexpr const char STEP_OAUTH_CODE_2_TOKEN[] = "oauth_code_2_token";
    static constexpr const char STEP_OAUTH_REFRESH_2_TOKEN[] = "oauth_refresh_2_token";
    static constexpr const char URL[] = "url";
    static constexpr const char STATUS[] = "status";
    static constexpr const char MSG[] = "msg";
    static constexpr const char TIMESTAMP[] = "timestamp";
    static constexpr const char EXCEPTION[] = "exception";

    // ---- Device and network facts (no operation of this system writes them).
    static constexpr const char ANDROID_SDK_VERSION[] = "android.androidsdk.version";
    static constexpr const char ANDROID_APP_PACKAGE[] = "android.app.package";
    static constexpr const char ANDROID_DEVICE[] = "android.device";
    static constexpr const char NETWORK[] = "network";
    static constexpr const char NETWORK_2G[] = "2G";
    static constexpr const char NETWORK_3G[] = "3G";
    static constexpr const char NETWORK_4G[] = "4G";
    static constexpr const char NETWORK_WIFI[] = "WIFI";
    static constexpr const char NETWORK_NONE[] = "none";
    static constexpr const char NETWORK_DBM[] = "network.dbm";
    static constexpr const char STOP_CAPTURE0[] = "sdk.stopcapture0";
    static constexpr const char STOP_CAPTURE[] = "sdk.stopcapture";
    static constexpr const char UID[] = "uid";
};

}  // namespace yelm
