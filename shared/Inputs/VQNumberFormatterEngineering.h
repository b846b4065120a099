#pragma once
// Exponents that are multiples of three, written as SI prefixes where the
// chosen set of units has one ("10.00k", "25{\micro}"), else as "×10^{G}".
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "shared/Inputs/VQNumberFormatterBase.h"

class VQFormattedText;

class VQNumberFormatterEngineering : public VQNumberFormatterBase {
public:
    // Digits after the separator per group exponent (a missing group counts 0).
    using DigitsByGroup = std::map<int64_t, int64_t>;

    static std::shared_ptr<VQNumberFormatterEngineering> initEngineeringAfterDecimal(int64_t d);
    static std::shared_ptr<VQNumberFormatterEngineering> initEngineeringWithDigitsAfterDecimal(DigitsByGroup digits);
    static std::shared_ptr<VQNumberFormatterEngineering> formatterForList(const std::vector<double>& values);

    // 2: every SI prefix, yocto to yotta; 3: femto to kilo; anything else: none.
    void setUnits(int64_t units) { exponentUnits_ = units; }
    int64_t exponentUnits() const { return exponentUnits_; }
    int64_t howManyDigitsAfterDecimal() const { return howManyDigitsAfterDecimal_; }
    const std::optional<DigitsByGroup>& howManyDigitsAfterDecimalDictionary() const { return digitsByGroup_; }

    std::string convertNumber(double value) const override;
    int64_t lengthOfStringFor(double value) const override;

    // The largest multiple of three not above the decimal exponent of a (a ≥ 1e−45).
    static int64_t groupExponent(double a);

private:
    void write(double value, VQFormattedText& text) const;
    int64_t digitsFor(int64_t group) const;

    std::optional<DigitsByGroup> digitsByGroup_;
    int64_t howManyDigitsAfterDecimal_ = 0;
    int64_t exponentUnits_ = 0;
};
