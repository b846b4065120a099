// The field parsers with separators: numeric dates in three orders and dates
// with month names.
#include <cmath>

#include "app/Foundation/Utilities/KRDateFieldParsers.h"
#include "app/Foundation/Utilities/KRDateTextReading.h"
#include "shared/Support/Misc/VQCalendar.h"
#include "shared/Support/Misc/VQTimeParsing.h"

using namespace krdate;

namespace {

// The result for a checked date and the rest of the text behind it.
double dateAndTime(int32_t year, int32_t month, int32_t day, int64_t timeTag, const char* rest, double shift) {
    // The date is checked first, so the day count below is asked for valid dates alone.
    if (!ValidYearMonthDay(year, month, day)) return kNaN;
    double time = 0;
    // Time tag 4 tries readFullTime first. When that declines, and for the other tags,
    // readTimeAndEnd supplies the time, and a NaN from it rejects the whole text, date included.
    if (!(timeTag == 4 && readFullTime(rest, time))) time = readTimeAndEnd(timeTag, rest);
    if (std::isnan(time)) return kNaN;
    // 2 January 2020 is day 18263, so with time and shift 0 the result is 1577923200.
    return 86400.0 * ComputeDaysSinceJan1st1970(year, month, day) + time + shift;
}

// Does no checking: both bytes must already be known to be digits.
int32_t twoDigitsAt(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// The layout most columns hold, written in full ("2020-01-02"): read in one
// go, as the general reading below would read it. Each byte is looked at only
// when the ones before it matched, so nothing past the NUL is read.
bool readFullYMD(const char*& p, char first, char second, int32_t& year, int32_t& month, int32_t& day) {
    // A separator of 0 would match the text's closing NUL at p[4] or p[7], and the reading would
    // run on past the end.
    if (first == 0 || second == 0) return false;
    // The last test leaves a third day digit to the general reading. On failure p has not moved,
    // so that reading can start over from the same place.
    if (!(isDigit(p[0]) && isDigit(p[1]) && isDigit(p[2]) && isDigit(p[3]) && p[4] == first && isDigit(p[5]) &&
          isDigit(p[6]) && p[7] == second && isDigit(p[8]) && isDigit(p[9]) && !isDigit(p[10])))
        return false;
    // "2020" is put together as 20 * 100 + 20, then goes through the same year rule as in
    // readYear, so both ways of reading agree.
    year = twoDigitYear(twoDigitsAt(p) * 100 + twoDigitsAt(p + 2));
    month = twoDigitsAt(p + 5);
    day = twoDigitsAt(p + 8);
    p += 10;
    return true;
}

// Sets year through the two-digit rule. Unlike readRequiredYear it does not ask how many digits
// were found; a wrong year is left for the date check in dateAndTime.
bool readYear(const char*& p, int32_t& year) {
    int32_t v = 0;
    if (!readDigits(p, kYearDigits, v)) return false;
    year = twoDigitYear(v);
    return true;
}

}  // namespace

KRDateStringToNumberSeparated::KRDateStringToNumberSeparated(Order order, char firstSeparator, char secondSeparator,
                                                             std::optional<std::string> skipOver, int64_t timeTag,
                                                             double shift)
    : skip_(std::move(skipOver)),
      order_(order),
      firstSep_(firstSeparator),
      secondSep_(secondSeparator),
      timeTag_(timeTag),
      shiftTime_(shift) {}

// Reads three numeric fields, then the optional skip text, and leaves the rest to dateAndTime.
// Orders other than YMD are read as day, month, year; month-first dates have their own class.
double KRDateStringToNumberSeparated::convertFromPointer(const char* text) const {
    if (!text) return kNaN;
    const char* p = skipSpaces(text);
    if (*p == 0) return kNaN;
    int32_t year = 0, month = 0, day = 0;
    // The quick reading must stand first: the field-by-field one moves p even when it fails.
    // Within each chain && stops at the first field or separator that does not match.
    bool fieldsRead = order_ == Order::YMD
                          ? readFullYMD(p, firstSep_, secondSep_, year, month, day) ||
                                (readYear(p, year) && readSeparator(p, firstSep_) && readDigits(p, kMonthDayDigits, month) &&
                                 readSeparator(p, secondSep_) && readDigits(p, kMonthDayDigits, day))
                          : readDigits(p, kMonthDayDigits, day) && readSeparator(p, firstSep_) &&
                                readDigits(p, kMonthDayDigits, month) && readSeparator(p, secondSep_) &&
                                readYear(p, year);
    if (!fieldsRead) return kNaN;
    if (skip_) {
        // The skip text follows the day directly. A time must come behind
        // it; a date without time may end there.
        if (!readLiteral(p, skip_->c_str())) return kNaN;
        // For the other time tags p stays right behind the skip text, so any spaces there reach
        // the time reading as they stand.
        if (timeTag_ == 1) p = skipSpaces(p);
        else if (*p == 0) return kNaN;
    } else {
        p = skipSpaces(p);
    }
    return dateAndTime(year, month, day, timeTag_, p, shiftTime_);
}

// Works like the separated converter with the month in front, but knows no skip text and adds no
// shift. "1/2/2020" is 2 January here.
double KRDateStringToNumberMDY::convertFromPointer(const char* text) const {
    if (!text) return kNaN;
    const char* p = skipSpaces(text);
    if (*p == 0) return kNaN;
    int32_t year = 0, month = 0, day = 0;
    if (!readDigits(p, kMonthDayDigits, month) || !readSeparator(p, firstSep_) ||
        !readDigits(p, kMonthDayDigits, day) || !readSeparator(p, secondSep_) || !readYear(p, year))
        return kNaN;
    return dateAndTime(year, month, day, timeTag_, skipSpaces(p), 0);
}

KRDateStringToNumberMonthName::KRDateStringToNumberMonthName(Order order, char firstSeparator, bool firstSpace,
                                                             char secondSeparator, bool secondSpace,
                                                             int64_t timeTag)
    : order_(order),
      firstSep_(firstSeparator),
      secondSep_(secondSeparator),
      firstSpace_(firstSpace),
      secondSpace_(secondSpace),
      timeTag_(timeTag) {}

namespace {

// p moves to end whether or not a name was found, so after a false result callers must give up and
// not try another reading from p.
bool readMonthName(const char*& p, int32_t& month) {
    const char* end = p;
    month = VQMonthNumberFromString(p, &end);
    p = end;
    return month != 0;
}

// At least one digit, by the two-digit rule.
bool readRequiredYear(const char*& p, int32_t& year) {
    int32_t v = 0;
    int count = 0;
    // The digit count is needed because a value of 0 alone cannot tell "no digits" from a year
    // written as 0.
    if (!readDigits(p, kYearDigits, v, count) || count == 0) return false;
    year = twoDigitYear(v);
    return true;
}

// An apostrophe and up to two digits ('20), or a year of at least one digit.
bool readDayFirstYear(const char*& p, int32_t& year) {
    if (*p != '\'') return readRequiredYear(p, year);
    ++p;
    int32_t v = 0;
    // Behind an apostrophe a full year is refused: '20 goes on to the two-digit rule, '2020 fails.
    if (!readDigits(p, kYearDigits, v) || v > 99) return false;
    year = twoDigitYear(v);
    return true;
}

bool readDay(const char*& p, int32_t& day) {
    int count = 0;
    // A day with no digits fails here at once instead of passing on as day 0.
    return readDigits(p, kMonthDayDigits, day, count) && count > 0;
}

}  // namespace

// Reads the three fields in the order set for this converter and leaves p behind the last one.
// After a false result p has moved and some fields may be set, so none of them may be used.
bool KRDateStringToNumberMonthName::readFields(const char*& p, int32_t& year, int32_t& month, int32_t& day) const {
    switch (order_) {
    case Order::DMMMY:
        // The one order that accepts an apostrophe before the year, and that insists on at least
        // one year digit.
        return readDay(p, day) && readSeparator(p, firstSep_, firstSpace_) && readMonthName(p, month) &&
               readSeparator(p, secondSep_, secondSpace_) && readDayFirstYear(p, year);
    case Order::MMMDY:
        // The year comes last through the plain readYear, so an apostrophe form such as '20 is not
        // handled as it is for day-first dates.
        return readMonthName(p, month) && readSeparator(p, firstSep_, firstSpace_) && readDay(p, day) &&
               readSeparator(p, secondSep_, secondSpace_) && readYear(p, year);
    case Order::YMMMD:
        return readYear(p, year) && readSeparator(p, firstSep_, firstSpace_) && readMonthName(p, month) &&
               readSeparator(p, secondSep_, secondSpace_) && readDay(p, day);
    }
    // Reached just when order_ holds none of the listed values; the text then counts as
    // unreadable.
    return false;
}

double KRDateStringToNumberMonthName::convertFromPointer(const char* text) const {
    if (!text) return kNaN;
    const char* p = skipSpaces(text);
    if (*p == 0) return kNaN;
    int32_t year = 0, month = 0, day = 0;
    if (!readFields(p, year, month, day)) return kNaN;
    // Spaces behind the last field are dropped, so the time reading starts at its first character
    // or at the end of the text. No shift applies to dates with month names.
    return dateAndTime(year, month, day, timeTag_, skipSpaces(p), 0);
}
