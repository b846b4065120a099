#pragma once
// Amounts of money: an optional currency sign, grouped thousands, optional
// cents, negative amounts with a minus sign or in parentheses, optionally
// marked red for the typesetter. Amounts are divided by a unit first.
#include <memory>

#include "shared/Inputs/VQNumberFormatterBase.h"

class VQCurrencyFormatter : public VQNumberFormatterBase {
public:
    // 1 "$", 2 "€", 3 "£", 4 "¥", 5 "₣"; any other value: no sign.
    explicit VQCurrencyFormatter(int32_t currencyType = 0) : currencyType_(currencyType) {}
    static std::shared_ptr<VQCurrencyFormatter> initWithCurrencyType(int32_t type);
    static std::shared_ptr<VQCurrencyFormatter> createForCurrencyType(int32_t type);

    int32_t currencyType() const { return currencyType_; }
    void setDrawCents(bool flag) { drawCents_ = flag; }
    bool drawCents() const { return drawCents_; }
    void setUnit(double unit) { unit_ = unit; }
    double unit() const { return unit_; }
    void setNegativeInParenthesis(bool flag) { negativeInParenthesis_ = flag; }
    bool negativeInParenthesis() const { return negativeInParenthesis_; }
    void setNegativeRed(bool flag) { negativeRed_ = flag; }
    bool negativeRed() const { return negativeRed_; }

    void setFractionSeparator(const std::string& text) { setDecimalSeparator(text); }
    // On: "," between thousands. Off: no thousands separator.
    void setDrawCommaBetweenThousands(bool flag);

    std::string convertNumber(double value) const override;

private:
    int32_t currencyType_ = 0;
    bool drawCents_ = true;
    bool negativeInParenthesis_ = false;
    bool negativeRed_ = false;
    double unit_ = 1;
};
