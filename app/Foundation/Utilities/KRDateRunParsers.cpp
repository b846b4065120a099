// The field parsers without separators: digit runs, a time of day alone, a
// year alone and a year with its day of the year.
#include <cmath>

#include "app/Foundation/Utilities/KRDateFieldParsers.h"
#include "app/Foundation/Utilities/KRDateTextReading.h"
#include "shared/Support/Misc/VQCalendar.h"

using namespace krdate;

namespace {

// Exactly n digits (the caller has counted them).
int32_t fixedDigits(const char*& p, int32_t n) {
    int32_t v = 0;
    for (int32_t k = 0; k < n; ++k, ++p) v = v * 10 + (*p - '0');
    return v;
}

double dayStart(int32_t year, int32_t month, int32_t day) {
    return 86400.0 * ComputeDaysSinceJan1st1970(year, month, day);
}

// The date, then the time by the tag and the end of the text.
double checkedDateAndTime(int32_t year, int32_t month, int32_t day, int64_t timeTag, const char* rest,
                          double shift) {
    if (!ValidYearMonthDay(year, month, day)) return kNaN;
    double time = readTimeAndEnd(timeTag, rest);
    if (std::isnan(time)) return kNaN;
    return dayStart(year, month, day) + time + shift;
}

}  // namespace

double KRDateStringToNumberDDMMYYYYYNoSep::convertFromPointer(const char* text) const {
    if (!text) return kNaN;
    const char* p = skipSpaces(text);
    // Each byte is looked at only when the one before it matched, so the
    // reads stop at the terminating NUL.
    if (!(p[0] >= '0' && p[0] <= '3') || !isDigit(p[1])) return kNaN;
    if (!(p[2] == '0' || p[2] == '1') || !isDigit(p[3])) return kNaN;
    int32_t day = (p[0] - '0') * 10 + (p[1] - '0');
    int32_t month = (p[2] - '0') * 10 + (p[3] - '0');
    p += 4;
    int32_t year = 0;
    for (int k = 0; k < 4 && isDigit(*p); ++k, ++p) year = year * 10 + (*p - '0');
    return checkedDateAndTime(year, month, day, timeTag_, skipSpaces(p), shift_);
}

KRDateStringToNumberYYYYYMMDDNoSep::KRDateStringToNumberYYYYYMMDDNoSep(std::optional<std::string> skip,
                                                                       int32_t lengthY, int32_t lengthM,
                                                                       int32_t lengthD, int32_t timeTag,
                                                                       double shift)
    : skip_(std::move(skip)),
      howManyY_(lengthY),
      howManyM_(lengthM),
      howManyD_(lengthD),
      timeTag_(timeTag),
      shift_(shift) {}

double KRDateStringToNumberYYYYYMMDDNoSep::convertFromPointer(const char* text) const {
    // Widths outside a year of one to four digits and a month and a day of
    // one or two read no text.
    if (!text || howManyY_ < 1 || howManyY_ > 4 || howManyM_ < 1 || howManyM_ > 2 || howManyD_ < 1 ||
        howManyD_ > 2)
        return kNaN;
    const char* p = skipSpaces(text);
    int32_t count = 0;
    while (count < 10 && isDigit(p[count])) ++count;
    if (count != howManyY_ + howManyM_ + howManyD_) return kNaN;
    int32_t year = fixedDigits(p, howManyY_);
    if (howManyY_ == 2) year = year <= 49 ? 2000 + year : 1900 + year;
    int32_t month = fixedDigits(p, howManyM_);
    int32_t day = fixedDigits(p, howManyD_);
    p = skipSpaces(p);
    if (skip_) {
        // As with the separated dates: a time must follow the skip text, a
        // date without time may end behind it.
        if (!readLiteral(p, skip_->c_str())) return kNaN;
        if (timeTag_ != 1 && *p == 0) return kNaN;
        p = skipSpaces(p);
    }
    return checkedDateAndTime(year, month, day, timeTag_, p, shift_);
}

double KRDateStringToNumberTimeOfDay::convertFromPointer(const char* text) const {
    if (!text) return kNaN;
    const char* end = text;
    double time = VQParseTime(timeTag_, text, &end);
    if (end == text || !std::isfinite(time) || *skipSpaces(end) != 0) return kNaN;
    return time + shift_;
}

namespace {

// A text of one number and nothing else but spaces; false for an empty text
// or a run longer than maxDigits.
bool readLoneNumber(const char* text, int maxDigits, int32_t& value) {
    if (!text) return false;
    const char* p = skipSpaces(text);
    int count = 0;
    if (!readDigits(p, maxDigits, value, count) || count == 0) return false;
    return *skipSpaces(p) == 0;
}

}  // namespace

double KRDateStringToNumberYY::convertFromPointer(const char* text) const {
    int32_t v = 0;
    return readLoneNumber(text, kYearDigits, v) ? dayStart(twoDigitYear(v), 1, 1) : kNaN;
}

double KRDateStringToNumberYYYY::convertFromPointer(const char* text) const {
    int32_t v = 0;
    return readLoneNumber(text, kYearDigits, v) ? dayStart(v, 1, 1) : kNaN;
}

double KRDateStringToNumberYYDDD::convertFromPointer(const char* text) const {
    int32_t n = 0;
    if (!readLoneNumber(text, 7, n)) return kNaN;
    int32_t year = n / 1000 + (n < 50000 ? 2000 : 1900);
    int32_t dayOfYear = n % 1000;
    bool valid = (dayOfYear >= 1 && dayOfYear <= 365) || (dayOfYear == 366 && ValidYearMonthDay(year, 2, 29));
    return valid ? dayStart(year, 1, 1) + 86400.0 * (dayOfYear - 1) : kNaN;
}
