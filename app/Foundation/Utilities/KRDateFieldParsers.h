#pragma once
// The date converters that read a fixed field layout straight from the UTF-8
// bytes, in one pass and without allocating: numeric year, month and day in
// three orders, dates with English month names, digit runs without
// separators, a time of day alone, a year alone, and a year with a day of the
// year. They hold only values fixed when they are made, so one converter
// serves any number of threads at once.
//
// Shared rules: only ASCII is read; a space is 0x20 alone; a number field is
// a run of digits (none reads as 0 unless a parser says otherwise; a run
// longer than its field gives NaN); years follow the two-digit rule of
// krdate::twoDigitYear unless said otherwise; every date is checked with
// ValidYearMonthDay; an empty text gives NaN.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "app/Foundation/Utilities/KRDateStringToNumber.h"

// Numeric year, month and day with separators, optional skip text (text
// that must follow the day directly; without one, spaces may), optional time,
// plus the shift. A space separator also takes the spaces after it.
class KRDateStringToNumberSeparated : public KRDateStringToNumber {
public:
    enum class Order { YMD, DMY };
    KRDateStringToNumberSeparated(Order order, char firstSeparator, char secondSeparator,
                                  std::optional<std::string> skipOver, int64_t timeTag, double shift);
    double convertFromPointer(const char* text) const override;

    char firstSep() const { return firstSep_; }
    char secondSep() const { return secondSep_; }
    const std::optional<std::string>& skipOverCharacters() const { return skip_; }
    int64_t timeTag() const { return timeTag_; }
    double shiftTime() const { return shiftTime_; }

private:
    std::optional<std::string> skip_;
    Order order_;
    char firstSep_;
    char secondSep_;
    int64_t timeTag_;
    double shiftTime_;
};

// Year, separator, month, separator, day.
class KRDateStringToNumberYMD : public KRDateStringToNumberSeparated {
public:
    KRDateStringToNumberYMD(char firstSeparator, char secondSeparator, int64_t timeTag)
        : KRDateStringToNumberYMD(firstSeparator, secondSeparator, std::nullopt, timeTag, 0) {}
    KRDateStringToNumberYMD(char firstSeparator, char secondSeparator, std::optional<std::string> skipOver,
                            int64_t timeTag, double shift)
        : KRDateStringToNumberSeparated(Order::YMD, firstSeparator, secondSeparator, std::move(skipOver), timeTag,
                                        shift) {}
};

// Day, separator, month, separator, year.
class KRDateStringToNumberDMY : public KRDateStringToNumberSeparated {
public:
    KRDateStringToNumberDMY(char firstSeparator, char secondSeparator, int64_t timeTag)
        : KRDateStringToNumberDMY(firstSeparator, secondSeparator, std::nullopt, timeTag, 0) {}
    KRDateStringToNumberDMY(char firstSeparator, char secondSeparator, std::optional<std::string> skipOver,
                            int64_t timeTag, double shift)
        : KRDateStringToNumberSeparated(Order::DMY, firstSeparator, secondSeparator, std::move(skipOver), timeTag,
                                        shift) {}
};

// Month, separator, day, separator, year, optional time; no skip text, no shift.
class KRDateStringToNumberMDY : public KRDateStringToNumber {
public:
    KRDateStringToNumberMDY(char firstSeparator, char secondSeparator, int64_t timeTag)
        : firstSep_(firstSeparator), secondSep_(secondSeparator), timeTag_(timeTag) {}
    double convertFromPointer(const char* text) const override;

private:
    char firstSep_;
    char secondSep_;
    int64_t timeTag_;
};

// The three layouts with an English month name (three-letter abbreviation or
// full name, any case). A space separator takes the spaces after it; so does
// any separator whose allowSpaces flag is set.
class KRDateStringToNumberMonthName : public KRDateStringToNumber {
public:
    enum class Order { DMMMY, MMMDY, YMMMD };
    KRDateStringToNumberMonthName(Order order, char firstSeparator, bool firstSpace, char secondSeparator,
                                  bool secondSpace, int64_t timeTag);
    double convertFromPointer(const char* text) const override;

private:
    bool readFields(const char*& p, int32_t& year, int32_t& month, int32_t& day) const;

    Order order_;
    char firstSep_;
    char secondSep_;
    bool firstSpace_;
    bool secondSpace_;
    int64_t timeTag_;
};

// Day, month name, year; the year may also be an apostrophe and two digits ('20).
class KRDateStringToNumberDMMMY : public KRDateStringToNumberMonthName {
public:
    KRDateStringToNumberDMMMY(char firstSeparator, bool firstSpace, char secondSeparator, bool secondSpace,
                              int64_t timeTag)
        : KRDateStringToNumberMonthName(Order::DMMMY, firstSeparator, firstSpace, secondSeparator, secondSpace,
                                        timeTag) {}
};

// Month name, day, year.
class KRDateStringToNumberMMMDY : public KRDateStringToNumberMonthName {
public:
    KRDateStringToNumberMMMDY(char firstSeparator, bool firstSpace, char secondSeparator, bool secondSpace,
                              int64_t timeTag)
        : KRDateStringToNumberMonthName(Order::MMMDY, firstSeparator, firstSpace, secondSeparator, secondSpace,
                                        timeTag) {}
};

// Year, month name, day.
class KRDateStringToNumberYMMMD : public KRDateStringToNumberMonthName {
public:
    KRDateStringToNumberYMMMD(char firstSeparator, bool firstSpace, char secondSeparator, bool secondSpace,
                              int64_t timeTag)
        : KRDateStringToNumberMonthName(Order::YMMMD, firstSeparator, firstSpace, secondSeparator, secondSpace,
                                        timeTag) {}
};

// DDMM and a year of up to four digits taken as written, no separators.
class KRDateStringToNumberDDMMYYYYYNoSep : public KRDateStringToNumber {
public:
    KRDateStringToNumberDDMMYYYYYNoSep(int64_t timeTag, double shift) : timeTag_(timeTag), shift_(shift) {}
    double convertFromPointer(const char* text) const override;
    int64_t timeTag() const { return timeTag_; }

private:
    int64_t timeTag_;
    double shift_;
};

// One run of digits holding year, month and day of fixed widths (a year of
// four digits is taken as written, one of two by the two-digit rule).
class KRDateStringToNumberYYYYYMMDDNoSep : public KRDateStringToNumber {
public:
    KRDateStringToNumberYYYYYMMDDNoSep(std::optional<std::string> skip, int32_t lengthY, int32_t lengthM,
                                       int32_t lengthD, int32_t timeTag, double shift);
    double convertFromPointer(const char* text) const override;

    int32_t howManyY() const { return howManyY_; }
    int32_t howManyM() const { return howManyM_; }
    int32_t howManyD() const { return howManyD_; }
    int64_t timeTag() const { return timeTag_; }
    const std::optional<std::string>& skipOverCharacters() const { return skip_; }

private:
    std::optional<std::string> skip_;
    int32_t howManyY_, howManyM_, howManyD_;
    int64_t timeTag_;
    double shift_;
};

// A time of day alone, plus the shift (which places it on a chosen day):
// hours and minutes (time tag 3), with whole seconds (4), with decimal seconds (6).
class KRDateStringToNumberTimeOfDay : public KRDateStringToNumber {
public:
    KRDateStringToNumberTimeOfDay(int64_t timeTag, double shift) : timeTag_(timeTag), shift_(shift) {}
    double convertFromPointer(const char* text) const override;

private:
    int64_t timeTag_;
    double shift_;
};

class KRDateStringToNumberHHMM : public KRDateStringToNumberTimeOfDay {
public:
    explicit KRDateStringToNumberHHMM(double shift) : KRDateStringToNumberTimeOfDay(3, shift) {}
};

class KRDateStringToNumberHHMMSS : public KRDateStringToNumberTimeOfDay {
public:
    explicit KRDateStringToNumberHHMMSS(double shift) : KRDateStringToNumberTimeOfDay(4, shift) {}
};

class KRDateStringToNumberHHMMSSS : public KRDateStringToNumberTimeOfDay {
public:
    explicit KRDateStringToNumberHHMMSSS(double shift) : KRDateStringToNumberTimeOfDay(6, shift) {}
};

// A year alone by the two-digit rule: 1 January of it, 00:00.
class KRDateStringToNumberYY : public KRDateStringToNumber {
public:
    double convertFromPointer(const char* text) const override;
};

// A year alone, taken as written.
class KRDateStringToNumberYYYY : public KRDateStringToNumber {
public:
    double convertFromPointer(const char* text) const override;
};

// Year and day of the year in one number of up to seven digits: YYDDD.
class KRDateStringToNumberYYDDD : public KRDateStringToNumber {
public:
    double convertFromPointer(const char* text) const override;
};
