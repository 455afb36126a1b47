// Shows the engine foundation at work: logs through the engine logger and prints a few configuration defaults
// as one compact JSON text.
#include <cstdio>

#include "yelm/base/Logger.h"
#include "yelm/base/TextUtils.h"
#include "yelm/base/TimeUtils.h"
#include "yelm/base/YelmConfig.h"

int main() {
    using yelm::YelmConfig;
    YelmConfig config;
    yelm::Logger::log(yelm::Logger::INFO_LEVEL, "Demo", "foundation demo started");

    Json::Value out;
    int n = 0;
    std::string s;
    bool b = false;
    if (config.getInt(YelmConfig::Connection::PING_INTERVAL, n))
        out["connection.ping_interval"] = n;
    if (config.getInt(YelmConfig::Connection::CONNECT_TIMEOUT, n))
        out["connection.connect_timeout"] = n;
    if (config.getBool(YelmConfig::Connection::ENABLE_LITE_CRYPT, b))
        out["connection.enable_lite_crypt"] = b;
    if (config.getString(YelmConfig::Asr::Format::CODEC, s))
        out["asr.format.codec"] = s;
    std::string date;
    yelm::TimeUtils::formatHttpDate(date);
    out["date"] = date;

    std::string text;
    yelm::TextUtils::json2text(out, text);
    std::printf("%s\n", text.c_str());
    yelm::Logger::log(yelm::Logger::INFO_LEVEL, "Demo", "foundation demo done");
    return 0;
}
