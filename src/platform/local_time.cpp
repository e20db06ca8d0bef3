/*
 * Converts between UTC time_t and local wall-clock seconds by passing broken-down fields through
 * localtime_r/timegm and gmtime_r/mktime.
 */
#include "platform/local_time.h"

namespace zd {

int64_t LocalSecondsFromUtc(time_t utc) {
    tm fields{};
    localtime_r(&utc, &fields);
    return static_cast<int64_t>(timegm(&fields));
}

time_t UtcFromLocalSeconds(int64_t localSeconds) {
    time_t asUtc = static_cast<time_t>(localSeconds);
    tm fields{};
    gmtime_r(&asUtc, &fields);
    // -1 lets mktime decide whether daylight saving applies.
    fields.tm_isdst = -1;
    return mktime(&fields);
}

int64_t LocalNowSeconds() {
    return LocalSecondsFromUtc(time(nullptr));
}

} // namespace zd
