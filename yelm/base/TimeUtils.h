// Wall-clock helpers. Stateless; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

namespace yelm {

class TimeUtils {
  public:
    // Milliseconds since the Unix epoch: the engine's time base.
    static int64_t currentTimeMillis();
    // Microseconds at millisecond resolution: always a multiple of 1000.
    static int64_t currentTimeMicros();
    // "YYYY-mm-dd HH:MM:SS.mmm" in the process's time zone.
    static void formatLocalTime(std::string& out);
    // "Tue, 1 Mar 2022 08:04:05 GMT": English names whatever the locale, day without a leading zero.
    static void formatHttpDate(std::string& out);
    // The same for a given time in whole seconds since the epoch.
    static void formatHttpDate(int64_t epochSeconds, std::string& out);
};

}  // namespace yelm
