// The engine's configuration store: a dictionary from dotted key to an immutable typed cell.
//
// Thread safety: every operation takes the one mutex; values are copied out under it, so a value a caller
// holds is never shared with the store. Getters fail, and leave their output untouched, on a missing key or
// another kind. Values are never logged: some keys hold secrets.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace yelm {

// Speech codec names held by "asr.format.codec" and "tts.codec"; compared exactly.
constexpr const char CODEC_PCM[] = "PCM";
// Begins with the whole text of CODEC_PCM, so a prefix test for "PCM" would accept this codec too;
// the exact comparison keeps the two apart.
constexpr const char CODEC_PCM_SOUNDAI[] = "PCM_SOUNDAI";
constexpr const char CODEC_OPUS[] = "OPUS";
constexpr const char CODEC_BV32_FLOAT[] = "BV32_FLOAT";
constexpr const char CODEC_MP3[] = "MP3";

// Each key maps to a shared pointer to a const cell. Setting a key puts another cell in its place,
// so kind and value change together and a reader cannot pair the kind of one write with the value
// of another. The mutex member makes the class neither copyable nor movable, so users share one
// store by reference or pointer. Keys without a default, such as "auth.client_id", read as absent
// until they are set.
class YelmConfig {
  public:
    // The numbers are written out and have gaps, so adding a kind does not shift the others. Each
    // kind has its own Value constructor and its own getter; a new kind needs both.
    enum class Kind : int { Bool = 0, Int = 2, StringList = 7, String = 8 };

    // Key constants: each dotted section is a nested group named by the section in UpperCamelCase (every
    // underscore-separated word capitalised: "log_upload" -> LogUpload, "oauth" -> Oauth), the last section
    // is the constant in upper case.
    struct Yelm {
        // Holds an int, 0 by default, so getString on this key fails.
        static constexpr const char ENV[] = "yelm.env";
        static constexpr const char CLIENT_VERSION[] = "yelm.client_version";
    };
    // The keys of this group have an int or bool default, except EXTERNAL_CONNECT_URL and
    // USER_AGENT. Those two have none, so a reader needs its own fallback for a getter that
    // answers false.
    struct Connection {
        static constexpr const char CONNECT_TIMEOUT[] = "connection.connect_timeout";
        static constexpr const char MAX_RECONNECT_INTERVAL[] = "connection.max_reconnect_interval";
        static constexpr const char ENABLE_LITE_CRYPT[] = "connection.enable_lite_crypt";
        static constexpr const char KEEP_ALIVE_TYPE[] = "connection.keep_alive_type";
        static constexpr const char MAX_SHORTLY_ALIVE_TIME[] = "connection.max_shortly_alive_time";
        static constexpr const char HTTP_DNS_TIMEOUT[] = "connection.http_dns_timeout";
        static constexpr const char ENABLE_HTTP_DNS[] = "connection.enable_http_dns";
        static constexpr const char ENABLE_ABROAD_URL[] = "connection.enable_abroad_url";
        static constexpr const char ENABLE_NETWORK_DETECT[] = "connection.enable_network_detect";
        static constexpr const char ENABLE_LWS_FULL_LOG[] = "connection.enable_lws_full_log";
        static constexpr const char ENABLE_INSTRUCTION_ACK[] = "connection.enable_instruction_ack";
        static constexpr const char PING_INTERVAL[] = "connection.ping_interval";
        static constexpr const char ENABLE_HEADERS_UPDATE[] = "connection.enable_headers_update";
        static constexpr const char HEADERS_UPDATE_AHEAD_TIME[] = "connection.headers_update_ahead_time";
        static constexpr const char HEADERS_UPDATE_RETRY_INTERVAL[] =
            "connection.headers_update_retry_interval";
        static constexpr const char ENABLE_REFRESH_TOKEN_AHEAD[] = "connection.enable_refresh_token_ahead";
        static constexpr const char ENABLE_REFRESH_TOKEN_LIMIT[] = "connection.enable_refresh_token_limit";
        static constexpr const char REFRESH_TOKEN_MIN_INTERVAL[] = "connection.refresh_token_min_interval";
        static constexpr const char ENABLE_CLOUD_CONTROL[] = "connection.enable_cloud_control";
        static constexpr const char ENABLE_AUTO_PING_INTERVAL[] = "connection.enable_auto_ping_interval";
        // By default the limits are 90 and 30 and the step is 15, so the range spans (90 - 30) /
        // 15 = 4 steps, and PING_INTERVAL starts at the upper limit. Each key is a separate cell:
        // a reader may see a new maximum beside an old minimum while a caller is still setting
        // both.
        static constexpr const char MAX_PING_INTERVAL[] = "connection.max_ping_interval";
        static constexpr const char MIN_PING_INTERVAL[] = "connection.min_ping_interval";
        static constexpr const char PING_INTERVAL_ADJUST_STEP[] = "connection.ping_interval_adjust_step";
        static constexpr const char ABNORMAL_COUNT_THRESHOLD[] = "connection.abnormal_count_threshold";
        // The default is 3, far too small for a point in time, so do not read the name as a
        // timestamp.
        static constexpr const char PING_INTERVAL_EXPIRE_AT[] = "connection.ping_interval_expire_at";
        static constexpr const char EXTERNAL_CONNECT_URL[] = "connection.external_connect_url";
        static constexpr const char USER_AGENT[] = "connection.user_agent";
    };
    // ENABLE_UPLOAD_ZUBO_DID is the one key of this group with a default (false). The others fail
    // in every getter until they are set, so the reader's preset decides what happens before that.
    struct Auth {
        static constexpr const char CLIENT_ID[] = "auth.client_id";
        static constexpr const char REQ_TOKEN_BY_SDK[] = "auth.req_token_by_sdk";
        static constexpr const char REQ_TOKEN_HYBRID[] = "auth.req_token_hybrid";
        struct Oauth {
            static constexpr const char ENABLE_UPLOAD_ZUBO_DID[] = "auth.oauth.enable_upload_zubo_did";
            static constexpr const char CLIENT_SECRET[] = "auth.oauth.client_secret";
            static constexpr const char REDIRECT_URL[] = "auth.oauth.redirect_url";
        };
        struct DeviceToken {
            static constexpr const char SIGN[] = "auth.device_token.sign";
        };
        struct Anonymous {
            static constexpr const char API_KEY[] = "auth.anonymous.api_key";
            static constexpr const char SIGN_SECRET[] = "auth.anonymous.sign_secret";
            static constexpr const char CERT_MD5[] = "auth.anonymous.cert_md5";
            static constexpr const char CERT_SHA256[] = "auth.anonymous.cert_sha256";
            static constexpr const char PACKAGE_NAME[] = "auth.anonymous.package_name";
        };
    };
    struct Asr {
        struct Format {
            static constexpr const char CODEC[] = "asr.format.codec";
        };
        static constexpr const char BITS[] = "asr.bits";
        static constexpr const char BITRATE[] = "asr.bitrate";
        static constexpr const char CHANNEL[] = "asr.channel";
        // The default is 1, the value of VAL_ASR_VAD_LOCAL below.
        static constexpr const char VAD_TYPE[] = "asr.vad_type";
        static constexpr const char RECV_TIMEOUT[] = "asr.recv_timeout";
        static constexpr const char LANG[] = "asr.lang";
        static constexpr const char TRACK[] = "asr.track";
        struct Opus {
            static constexpr const char ENCODE_BY_CLIENT[] = "asr.opus.encode_by_client";
            // A different key from Asr::BITRATE: that one defaults to 16000, this one has no
            // default. Inside this struct the plain name BITRATE means this constant and hides the
            // outer one.
            static constexpr const char BITRATE[] = "asr.opus.bitrate";
            static constexpr const char FRAME_SIZE[] = "asr.opus.frame_size";
        };
        static constexpr const char ENABLE_PARTIAL_RESULT[] = "asr.enable_partial_result";
        static constexpr const char REMOVE_END_PUNCTUATION[] = "asr.remove_end_punctuation";
        // From here to the end of the group the keys have no default.
        static constexpr const char ENABLE_TIMEOUT[] = "asr.enable_timeout";
        static constexpr const char VENDOR[] = "asr.vendor";
        static constexpr const char MAX_AUDIO_SECONDS[] = "asr.max_audio_seconds";
    };
    // asr.vad_type value: the engine detects the end of speech itself.
    static constexpr int VAL_ASR_VAD_LOCAL = 1;
    struct Tts {
        static constexpr const char CODEC[] = "tts.codec";
        static constexpr const char LANG[] = "tts.lang";
        static constexpr const char AUDIO_TYPE[] = "tts.audio_type";
        static constexpr const char RECV_TIMEOUT[] = "tts.recv_timeout";
        // The four keys above have defaults; from here to the end of the group none has, so these
        // getters fail until a value is set.
        static constexpr const char VENDOR[] = "tts.vendor";
        static constexpr const char AUDIO_VENDOR[] = "tts.audio_vendor";
        static constexpr const char AUDIO_SPEAKER[] = "tts.audio_speaker";
        static constexpr const char SPEED[] = "tts.speed";
        static constexpr const char TONE[] = "tts.tone";
        static constexpr const char VOLUME[] = "tts.volume";
        static constexpr const char RATE[] = "tts.rate";
    };
    struct Nlp {
        static constexpr const char RECV_TIMEOUT[] = "nlp.recv_timeout";
    };
    struct Track {
        static constexpr const char ENABLE[] = "track.enable";
        static constexpr const char MAX_TRACK_DATA_NUM[] = "track.max_track_data_num";
        static constexpr const char MAX_TRACK_TIMES[] = "track.max_track_times";
        static constexpr const char MAX_LOCAL_TRACK_NUM[] = "track.max_local_track_num";
        static constexpr const char MAX_WAIT_TIME[] = "track.max_wait_time";
        static constexpr const char ENABLE_LOCAL_CACHE[] = "track.enable_local_cache";
    };
    struct LogUpload {
        static constexpr const char MIN_UPLOAD_INTERVAL[] = "log_upload.min_upload_interval";
        static constexpr const char MAX_LOG_SIZE[] = "log_upload.max_log_size";
    };
    // Shares two constant names with Track, but the keys are independent and may differ:
    // MAX_TRACK_DATA_NUM defaults to 10 here and to 8 in Track. Setting one leaves the other as it
    // was.
    struct GeneralTrack {
        static constexpr const char MAX_LOCAL_TRACK_NUM[] = "general_track.max_local_track_num";
        static constexpr const char MAX_TRACK_DATA_NUM[] = "general_track.max_track_data_num";
    };
    struct Worker {
        static constexpr const char WAIT_INTERVAL[] = "worker.wait_interval";
    };
    struct Locale {
        static constexpr const char LANGS[] = "locale.langs";
        static constexpr const char LOCATION[] = "locale.location";
        static constexpr const char REGION[] = "locale.region";
    };
    struct Push {
        static constexpr const char UMENG_PUSH_DEVICE_TOKEN[] = "push.umeng_push_device_token";
    };

    // Immutable tagged cell; a setter replaces the whole cell.
    class Value {
      public:
        // The overload picks the kind, so pass text as a std::string. A bare literal, as in
        // Value("90"), would land here: pointer to bool is a built-in conversion and wins over
        // building a std::string, which gives a Bool cell holding true.
        explicit Value(bool v) : mKind(Kind::Bool), mBool(v) {}
        explicit Value(int v) : mKind(Kind::Int), mInt(v) {}
        // Taken by value and then moved, so a temporary reaches the cell without a copy of its
        // text.
        explicit Value(std::string v) : mKind(Kind::String), mString(std::move(v)) {}
        explicit Value(std::vector<std::string> v) : mKind(Kind::StringList), mList(std::move(v)) {}
        Kind kind() const { return mKind; }
        // The accessors do not check the kind. On a cell of another kind they return the field's
        // initial value: false, 0 or empty. Compare kind() first, or a String cell "90" would pass
        // for the int 0.
        bool boolValue() const { return mBool; }
        int intValue() const { return mInt; }
        // Refers into the cell, so it is valid only while someone holds the cell; copy the text
        // before letting go of the shared pointer.
        const std::string& stringValue() const { return mString; }
        const std::vector<std::string>& listValue() const { return mList; }

      private:
        // Has no initial value of its own, so every constructor must set it.
        Kind mKind;
        bool mBool = false;
        int mInt = 0;
        std::string mString;
        std::vector<std::string> mList;
    };

    // Registers every default, in table order.
    YelmConfig();

    // The return value tells whether a Bool cell was found; the setting itself arrives in out. A
    // key set to false answers true here and writes false.
    bool getBool(const std::string& key, bool& out) const;
    // Nothing is converted: once "connection.ping_interval" has been set to the string "90", this
    // answers false for it.
    bool getInt(const std::string& key, int& out) const;
    bool getString(const std::string& key, std::string& out) const;
    bool getStringArray(const std::string& key, std::vector<std::string>& out) const;
    // The setters replace the kind as well. Calling this on a key that others read with getInt
    // makes their reads fail from then on, so keep to the kind of the default.
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);

  private:
    // The returned pointer shares ownership, so the cell outlives a later put on the same key,
    // which exchanges the map's pointer and cannot alter a const cell.
    std::shared_ptr<const Value> find(const std::string& key, Kind kind) const;
    void put(const std::string& key, std::shared_ptr<const Value> cell);

    // Mutable so that the const getters can lock it. It is not recursive: code that already holds
    // it must not call another operation of the store.
    mutable std::mutex mLock;
    // Pointers to const keep cells from being edited in place; a change always means a new cell
    // under the key.
    std::map<std::string, std::shared_ptr<const Value>> mMap;  // GUARDED_BY(mLock)
};

}  // namespace yelm
