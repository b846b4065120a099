#pragma once
// The date converters that do not read a fixed numeric field layout: the
// system date formatter, the converter of an empty format, counts of a time
// unit after an origin, colon-separated durations and dates, and web-server
// log time stamps.
#include <memory>
#include <optional>
#include <string>

#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "platform/Formatters/PlatformDateFormatter.h"

// Hands the text to the system date formatter: the slow path of patterns that
// no field parser reads. Leading spaces are dropped; a text that is not
// UTF-8 gives NaN. The formatter keeps one ICU formatter per thread, so this
// converter too may be shared; copyIfFallback still gives each caller a copy
// of its own.
class KRDateStringToNumberFallback : public KRDateStringToNumber {
public:
    // append: text added to the end of every text before it is read (date
    // columns add a fixed year this way), or none.
    KRDateStringToNumberFallback(platform::PlatformDateFormatter formatter, std::optional<std::string> append,
                                 double shift);
    static Ptr createForFormatterAppend(const platform::PlatformDateFormatter& formatter,
                                        std::optional<std::string> append) {
        return createForFormatterAppendShift(formatter, std::move(append), 0);
    }
    static Ptr createForFormatterAppendShift(const platform::PlatformDateFormatter& formatter,
                                             std::optional<std::string> append, double shift);

    double convertFromPointer(const char* text) const override;
    Ptr copyIfFallback() const override;
    // The formatter's date pattern.
    const std::string& formatString() const { return formatter_.pattern(); }
    const platform::PlatformDateFormatter& formatter() const { return formatter_; }
    const std::optional<std::string>& append() const { return append_; }
    double shift() const { return shift_; }

private:
    platform::PlatformDateFormatter formatter_;
    std::optional<std::string> append_;
    double shift_;
};

// Stands for an empty format: every text gives NaN.
class KRDateStringToNumberNaN : public KRDateStringToNumber {};

// A plain number (or, failing that, a formula) read as a count of a time unit
// after an origin: value × scale + shift.
class KRDateStringToNumberFromExpression : public KRDateStringToNumber {
public:
    KRDateStringToNumberFromExpression(double scale, double shift) : scale_(scale), shift_(shift) {}
    static Ptr createWithScaleShift(double scale, double shift) {
        return std::make_shared<KRDateStringToNumberFromExpression>(scale, shift);
    }
    double convertFromPointer(const char* text) const override;

private:
    double scale_;
    double shift_;
};

// Up to six colon-separated fields: seconds, m:s, h:m:s or Y:M:D, d:h:m:s,
// Y:M:D:h:m and Y:M:D:h:m:s, the last field of most forms with a fraction.
class KRDateStringToNumberExpression : public KRDateStringToNumber {
public:
    double convertFromPointer(const char* text) const override;
};

// Web-server log time stamps: 10/Oct/2000:13:55:36 -0700. Years before 1582
// go to a system formatter of the pattern "d/MMM/yyyy:k:m:s z".
class KRDateStringToNumberLog : public KRDateStringToNumber {
public:
    explicit KRDateStringToNumberLog(double shift);
    static Ptr createWithShift(double shift) { return std::make_shared<KRDateStringToNumberLog>(shift); }
    double convertFromPointer(const char* text) const override;

private:
    platform::PlatformDateFormatter outsideRange_;
    double shift_;
};

// At a decimal point: the value of the fraction digits behind it, or NaN when
// anything but spaces follows the digits.
double MBStr2NumFraction(const char* text);

// The ICU locale of a language tag of the date settings (1 English, 2
// German, 3 French, … 17 Chinese); none for tag 0 and every other tag, which
// keep the formatter's locale (the user's).
std::optional<std::string> KRDateLocaleForLanguageTag(int64_t tag);

// A system date formatter as every date converter makes one: the pattern,
// the locale of the language tag (the user's for tags without one) and the
// time zone GMT.
platform::PlatformDateFormatter KRMakeDateFormatter(const std::string& pattern, int64_t languageTag);

// The fixed patterns of the date display menus (a date column's "Display
// Format", a label's "Date"): 2 "yyyy/M/d" … 9 "d/M H:mm:ss", 10 to 13 the
// day and month written out; none for every other tag.
const char* KRDisplayDatePattern(int64_t tag);
