#pragma once

#include <cstdint>
#include <ctime>

namespace zd {

// Dates are kept as "seconds since 1970-01-01 00:00:00 local time": the local
// wall-clock fields counted as if they were UTC.
int64_t LocalSecondsFromUtc(time_t utc);
time_t UtcFromLocalSeconds(int64_t localSeconds);
int64_t LocalNowSeconds();

} // namespace zd
