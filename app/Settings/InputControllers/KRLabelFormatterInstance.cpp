/*
 * Turns a row or a computed number into label text, choosing the path by the column kind fixed at
 * construction. Dates and numbers pass through the formatter they were given, text may lose its
 * underscores, and other kinds show the column's own text. A row without a value gives an empty
 * date or formatted number label.
 */
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"

#include <cmath>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"

KRLabelFormatterInstance::KRLabelFormatterInstance(int currentType, int32_t whichType, Formatters formatters,
                                                   const std::string& append, const std::string& prepend,
                                                   bool replaceUnderscore)
    : currentType_(currentType),
      whichType_(whichType),
      formatters_(std::move(formatters)),
      replaceUnderscore_(replaceUnderscore) {
    // Tests the member, because the parameter has already been moved from here.
    if (!formatters_.pattern) {
        if (!append.empty()) app_ = append;
        if (!prepend.empty()) pre_ = prepend;
    }
}

// The first formatter present wins: number, then pattern, then currency. With none the result is
// empty and each caller picks its own fallback.
std::optional<std::string> KRLabelFormatterInstance::numberText(double value) const {
    if (formatters_.number) return formatters_.number->convertNumber(value);
    if (formatters_.pattern) return formatters_.pattern->stringFromNumber(value);
    if (formatters_.currency) return formatters_.currency->convertNumber(value);
    return std::nullopt;
}

// With "$" before and " k" after, "5" becomes "$5 k".
std::string KRLabelFormatterInstance::withTexts(std::string text) const {
    if (app_) text += *app_;
    if (pre_) text = *pre_ + text;
    return text;
}

std::string KRLabelFormatterInstance::stringForColumnRow(const KRColumnLink& column, int64_t row) const {
    switch (currentType_) {
        case kDateColumn: {
            if (!formatters_.date) return column.stringVersionForRow(row).value_or(std::string());
            std::optional<double> v = column.valueAtRow(row);
            if (!v) return {};
            // An infinite or NaN value is no point in time, so the column's own text stands in.
            if (!std::isfinite(*v)) return column.stringVersionForRow(row).value_or(std::string());
            return formatters_.date->stringFromDate(*v).value_or(std::string());
        }
        case kTextColumn: {
            std::string text = column.stringVersionForRow(row).value_or(std::string());
            if (replaceUnderscore_)
                for (char& c : text)
                    if (c == '_') c = ' ';
            return text;
        }
        case kNumberColumn: {
            // Tag 1 leaves before withTexts, so the texts before and after are not added here.
            if (whichType_ == 1) return column.stringVersionForRow(row).value_or(std::string());
            std::optional<double> v = column.valueAtRow(row);
            if (!v) return {};
            std::optional<std::string> text = numberText(*v);
            // Without a formatter the label stays wholly empty rather than showing the added texts
            // alone.
            return text ? withTexts(*text) : std::string();
        }
        default:
            return column.stringVersionForRow(row).value_or(std::string());
    }
}

std::string KRLabelFormatterInstance::stringForNumber(double value) const {
    if (currentType_ == kDateColumn) {
        if (!std::isfinite(value)) return "Not a date";
        return formatters_.date ? formatters_.date->stringFromDate(value).value_or(std::string()) : std::string();
    }
    if (currentType_ != kNumberColumn) return {};
    std::optional<std::string> text = numberText(value);
    // Unlike a row, a bare number has no column text to fall back on, so the general conversion
    // fills in.
    if (!text || text->empty()) text = VQNumberFormatter::convert(value);
    return withTexts(*text);
}

std::string KRLabelFormatterInstanceRawString::stringForColumnRow(const KRColumnLink& column, int64_t row) const {
    return column.stringVersionForRow(row).value_or(std::string());
}
