/*
 * Reads the system clock and formats its time as numbers, local text or an HTTP date. Every
 * reading goes through one helper that splits it into whole seconds and milliseconds, so a
 * formatted second and its fraction come from the same instant.
 */
#include "yelm/base/TimeUtils.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "yelm/base/Portability.h"

namespace yelm {
namespace {

struct Now {
    int64_t seconds;
    int millis;
};

Now now() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    int64_t seconds = ms / 1000;
    int millis = static_cast<int>(ms % 1000);
    // Division truncates toward zero: -1500 ms gives -1 s and -500 ms, corrected here to -2 s and
    // 500 ms, the same instant with a fraction from 0 to 999.
    if (millis < 0) {  // clock before the epoch
        millis += 1000;
        seconds -= 1;
    }
    return {seconds, millis};
}

// Indexed by tm_wday, where 0 is Sunday; kMonths goes by tm_mon, where 0 is January.
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

int64_t TimeUtils::currentTimeMillis() {
    Now n = now();
    return n.seconds * 1000 + n.millis;
}

int64_t TimeUtils::currentTimeMicros() {
    Now n = now();
    return n.seconds * 1000000 + static_cast<int64_t>(n.millis) * 1000;
}

void TimeUtils::formatLocalTime(std::string& out) {
    Now n = now();
    std::time_t t = static_cast<std::time_t>(n.seconds);
    std::tm tm{};
    portable::localTime(t, tm);
    char date[32] = {0};
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &tm);
    char text[48] = {0};
    std::snprintf(text, sizeof text, "%s.%03d", date, n.millis);
    out = text;
}

void TimeUtils::formatHttpDate(std::string& out) {
    formatHttpDate(now().seconds, out);
}

void TimeUtils::formatHttpDate(int64_t epochSeconds, std::string& out) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    portable::utcTime(t, tm);
    char text[64] = {0};
    // strftime would take the names from the locale, so they come from the tables.
    std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d GMT", kDays[tm.tm_wday % 7], tm.tm_mday,
                  kMonths[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    out = text;
}

}  // namespace yelm
