#pragma once
// The general number formatter: significant digits, fixed digits after the
// separator, or scientific notation; the choosers that pick settings for a
// list of values or an axis; and (VQNumberFormatter+Dates.cpp) the time,
// date and byte-size texts.
#include <cstdint>
#include <memory>
#include <vector>

#include "shared/Inputs/VQNumberFormatterBase.h"

class VQFormattedText;

class VQNumberFormatter : public VQNumberFormatterBase {
public:
    enum FormatType : int64_t { kSignificant = 0, kFixed = 1, kScientific = 2 };

    VQNumberFormatter() = default;  // 5 significant digits, trailing zeros removed

    static std::shared_ptr<VQNumberFormatter> initWithSignificantDigitsRemoveTrails(int32_t n, bool removeTrails);
    static std::shared_ptr<VQNumberFormatter> createWithSignificantDigits(int32_t n);
    static std::shared_ptr<VQNumberFormatter> createWithSignificantDigitsRemoveTrailingZeros(int32_t n, bool flag);
    static std::shared_ptr<VQNumberFormatter> initWithFixed(int64_t digitsAfterDecimal);
    static std::shared_ptr<VQNumberFormatter> createWithFixedDigitsAfterDecimal(int64_t digitsAfterDecimal);
    static std::shared_ptr<VQNumberFormatter> initWithScientific(int64_t digits);
    static std::shared_ptr<VQNumberFormatter> createWithScientificNotationDigits(int64_t digits);

    void setExponentAfter(int64_t e) { exponentAfter_ = e; }
    int64_t exponentAfter() const { return exponentAfter_; }
    void setSkipLeadingZero() { skipLeadingZero_ = true; }
    int64_t significantDigits() const { return mSignificantDigits_; }
    int64_t howManyDigitsAfterDecimal() const { return howManyDigitsAfterDecimal_; }
    int64_t formatType() const { return formatType_; }
    bool removesTrailingZeros() const { return mRemoveTrailingZeros_; }

    std::string convertNumber(double value) const override;
    int64_t lengthOfStringFor(double value) const override;
    // The value the text shows.
    double valueAfterConversion(double value) const;

    // A formatter with which every value of the list prints exactly; none for an empty list.
    static std::shared_ptr<VQNumberFormatter> formatterForListAfterScaleBy(const std::vector<double>& values,
                                                                           double scale);
    // The labels of one axis's ticks: formatterForListAfterScaleBy, with a
    // zero tick written with the decimals of its neighbours.
    static std::shared_ptr<VQNumberFormatter> formatterForTickLabels(const std::vector<double>& values, double scale);
    // The fixed formatter whose digits resolve one pixel of an axis.
    static std::shared_ptr<VQNumberFormatter> createBasedOnMinValueMaxValueDistanceInPixels(double minValue,
                                                                                           double maxValue,
                                                                                           double pixels);
    // 15 significant digits, one process-wide formatter.
    static std::string convert(double value);
    // 5 significant digits.
    static std::string shortDouble(double value);

    // Time, date and size texts.
    static std::string convertToMinuteSeconds(double seconds);
    static std::string convertToHourMinuteSeconds(double seconds);
    static std::string convertFromDate(double secondsSince1970);
    static double snapToNiceDateValueScaleShift(double value, double scale, double shift);
    static double snapDownToNiceDateValueScaleShift(double value, double scale, double shift);
    static double snapUpToNiceDateValueScaleShift(double value, double scale, double shift);
    static std::string sizeString(int64_t bytes);
    static std::string convertToLocalizedCount(int64_t count);

private:
    VQNumberFormatter(int64_t type, int64_t significant, bool removeTrails, int64_t afterDecimal, int64_t exponentAfter);
    // Writes the text into the buffer; false when the text is not valid UTF-8.
    bool write(double value, VQFormattedText& text) const;
    bool writeFixed(double a, VQFormattedText& text) const;
    void writeSignificant(double a, VQFormattedText& text) const;

    int64_t formatType_ = kSignificant;
    bool skipLeadingZero_ = false;
    int64_t mSignificantDigits_ = 5;
    bool mRemoveTrailingZeros_ = true;
    int64_t howManyDigitsAfterDecimal_ = 0;
    int64_t exponentAfter_ = 5;
};
