#pragma once
// A snapshot of a label formatter: turns a row of the label column, or a
// computed number, into a label text. It keeps the formatters it was given
// (which the label formatter never changes afterwards), so a command may
// keep using it while the settings change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Formatters/PlatformDateFormatter.h"
#include "platform/Formatters/PlatformNumberPattern.h"

class KRColumnLink;
class VQCurrencyFormatter;
class VQNumberFormatterBase;

class KRLabelFormatterInstance {
public:
    // Kinds of label column.
    enum Type : int { kNoColumn = 0, kNumberColumn = 1, kTextColumn = 2, kDateColumn = 3 };

    struct Formatters {
        std::shared_ptr<const VQNumberFormatterBase> number;
        std::shared_ptr<const VQCurrencyFormatter> currency;
        std::optional<platform::PlatformNumberPatternFormatter> pattern;
        std::optional<platform::PlatformDateFormatter> date;
    };

    // The append and prepend texts are kept only when not empty and when no
    // pattern formatter is given.
    KRLabelFormatterInstance(int currentType, int32_t whichType, Formatters formatters, const std::string& append,
                             const std::string& prepend, bool replaceUnderscore);
    virtual ~KRLabelFormatterInstance() = default;

    int currentType() const { return currentType_; }
    int32_t whichType() const { return whichType_; }
    const Formatters& formatters() const { return formatters_; }
    const std::optional<std::string>& app() const { return app_; }
    const std::optional<std::string>& pre() const { return pre_; }
    bool replaceUnderscore() const { return replaceUnderscore_; }

    virtual std::string stringForColumnRow(const KRColumnLink& column, int64_t row) const;
    virtual std::string stringForNumber(double value) const;
    // Whether the caller draws the text with its formatting codes interpreted.
    virtual bool useFormat() const { return true; }

private:
    std::optional<std::string> numberText(double value) const;
    std::string withTexts(std::string text) const;

    int currentType_;
    int32_t whichType_;
    Formatters formatters_;
    std::optional<std::string> app_;
    std::optional<std::string> pre_;
    bool replaceUnderscore_;
};

// Text columns taken literally: the row's text as it is, drawn without
// interpreting formatting codes.
class KRLabelFormatterInstanceRawString : public KRLabelFormatterInstance {
public:
    KRLabelFormatterInstanceRawString() : KRLabelFormatterInstance(kTextColumn, 1, {}, {}, {}, false) {}
    std::string stringForColumnRow(const KRColumnLink& column, int64_t row) const override;
    std::string stringForNumber(double) const override { return {}; }
    bool useFormat() const override { return false; }
};
