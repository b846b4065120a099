#pragma once
// Time zones over ICU: the offset from GMT, in seconds, of a named zone
// ("Europe/Berlin", "EST", "GMT+02:00") or of the user's zone at a date,
// daylight saving included.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// None for a name ICU does not know.
std::optional<int32_t> timeZoneOffsetSeconds(const std::string& name, double secondsSince1970);
// The zone of the process (TZ, else the system's).
int32_t localTimeZoneOffsetSeconds(double secondsSince1970);

}  // namespace platform
