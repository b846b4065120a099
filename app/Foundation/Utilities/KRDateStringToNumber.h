#pragma once
// A date converter turns the text of one cell into seconds since 1970-01-01
// 00:00:00, counted in the text's own clock (no local time zone), plus an
// optional shift; NaN when the text does not have the expected form. Date
// columns hold one converter per column and call it for every cell, from
// several threads at once.
//
// Converters are immutable and shared through std::shared_ptr. Every one but
// the system-formatter converter may be used by any number of threads at
// once; a caller that parses on several threads gives each thread the result
// of copyIfFallback().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class KRDateStringToNumber : public std::enable_shared_from_this<KRDateStringToNumber> {
public:
    using Ptr = std::shared_ptr<const KRDateStringToNumber>;

    // Texts longer than this are no date of any form and give NaN.
    static constexpr size_t kMaxTextLength = 1024;

    virtual ~KRDateStringToNumber() = default;

    // A NUL-terminated UTF-8 text; none gives NaN. The base gives NaN.
    virtual double convertFromPointer(const char* text) const;
    // The same for a text that need not end in NUL. A text holding a NUL byte
    // or longer than kMaxTextLength gives NaN.
    double convertFromString(std::string_view text) const;
    double convertFromUTF8(std::string_view text) const { return convertFromString(text); }

    // A converter that one more thread may use at the same time as this one.
    virtual Ptr copyIfFallback() const { return shared_from_this(); }

    // Whether the text is empty or holds spaces (0x20) only.
    static bool parseSpaces(std::string_view text);

    // Compiles a date pattern (Unicode date-pattern syntax) into the fastest
    // converter that reads it: a field parser when the pattern has one of
    // their forms and the localization is 1 (English), else a converter over
    // the system date formatter. Never none. May post "Didn't parse %@,
    // started with %@" for a year-first digit run whose year is neither two
    // nor four digits.
    static Ptr createWithFormatStringLocalizationShift(const std::string& pattern, int64_t localization,
                                                       double shift);

protected:
    KRDateStringToNumber() = default;
};

// The seconds of the time of day at `text` by the reader that the time tag
// names (1: no time, the text must end here; 2 to 10: the readers of
// VQTimeParsing.h), or NaN. `end` is set behind the time text, or to `text`
// when nothing was read. An unknown tag gives NaN.
double VQParseTime(int64_t timeTag, const char* text, const char** end);
