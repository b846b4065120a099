/*
 * Looks up offsets from UTC in seconds for named zones and for the process's own zone, at instants
 * on both sides of a daylight saving change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/Formatters/PlatformTimeZone.h"

namespace {
// 2024-01-15 and 2024-07-15, 12:00 UTC.
constexpr double kWinter = 1705320000, kSummer = 1721044800;
}  // namespace

TEST(PlatformTimeZone, NamedZonesWithDaylightSavingAndUnknownNames) {
    EXPECT_EQ(platform::timeZoneOffsetSeconds("Europe/Berlin", kWinter), 3600);
    EXPECT_EQ(platform::timeZoneOffsetSeconds("Europe/Berlin", kSummer), 7200);
    EXPECT_EQ(platform::timeZoneOffsetSeconds("America/New_York", kWinter), -5 * 3600);
    EXPECT_EQ(platform::timeZoneOffsetSeconds("GMT+02:30", kWinter), 9000);
    EXPECT_EQ(platform::timeZoneOffsetSeconds("UTC", kSummer), 0);
    EXPECT_FALSE(platform::timeZoneOffsetSeconds("Mars/Olympus", kWinter));
    EXPECT_FALSE(platform::timeZoneOffsetSeconds("", kWinter));
}

TEST(PlatformTimeZone, LocalZoneFollowsTheProcessZone) {
    const char* before = std::getenv("TZ");
    // The copy is needed because setenv() may invalidate the pointer that getenv() returned.
    const std::string kept = before ? before : "";
    setenv("TZ", "Asia/Tokyo", 1);
    tzset();
    EXPECT_EQ(platform::localTimeZoneOffsetSeconds(kWinter), 9 * 3600);
    // An unset TZ must be unset again, since an empty one means something else. tzset() makes the
    // C library take up the change.
    if (before) setenv("TZ", kept.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}
