#pragma once
// Numbers written by a pattern the user typed ("#.##", "0.#"), as the axes
// and the scalar field's labels offer it: an empty text where the pattern
// cannot write the number.
#include <string>
#include <utility>

#include "platform/Formatters/PlatformNumberPattern.h"
#include "shared/Inputs/VQNumberFormatterBase.h"

class KRPatternNumberFormatter : public VQNumberFormatterBase {
public:
    explicit KRPatternNumberFormatter(platform::NumberPatternStyle style) : formatter_(std::move(style)) {}
    std::string convertNumber(double value) const override {
        return formatter_.stringFromNumber(value).value_or(std::string());
    }

private:
    platform::PlatformNumberPatternFormatter formatter_;
};
