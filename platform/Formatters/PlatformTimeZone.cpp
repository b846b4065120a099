/*
 * Asks ICU for a zone's offset from GMT at a given moment; a failure gives none for a named zone
 * and 0 for the local one.
 */
#include "platform/Formatters/PlatformTimeZone.h"

#include <memory>

#include <unicode/timezone.h>

namespace platform {
namespace {
std::optional<int32_t> offsetOf(const icu::TimeZone& zone, double secondsSince1970) {
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts in milliseconds: in a Berlin summer 3600000 + 3600000 becomes 7200.
    zone.getOffset(secondsSince1970 * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return std::nullopt;
    return (raw + dst) / 1000;
}
}  // namespace

std::optional<int32_t> timeZoneOffsetSeconds(const std::string& name, double secondsSince1970) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
    // ICU answers an unknown name with a placeholder zone, not with null.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return offsetOf(*zone, secondsSince1970);
}

int32_t localTimeZoneOffsetSeconds(double secondsSince1970) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    return zone ? offsetOf(*zone, secondsSince1970).value_or(0) : 0;
}

}  // namespace platform
