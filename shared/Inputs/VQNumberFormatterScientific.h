#pragma once
// Every value as a mantissa with a fixed number of digits after the separator
// and a power of ten, so that all tick labels of an axis look alike.
#include <memory>
#include <vector>

#include "shared/Inputs/VQNumberFormatterBase.h"

class VQFormattedText;

class VQNumberFormatterScientific : public VQNumberFormatterBase {
public:
    explicit VQNumberFormatterScientific(int64_t digitsAfterDecimal = 0) : howManyDigitsAfterDecimal_(digitsAfterDecimal) {}
    static std::shared_ptr<VQNumberFormatterScientific> initScientificWithDigitsAfterDecimal(int64_t d);
    // The digits that print every mantissa of the list exactly.
    static std::shared_ptr<VQNumberFormatterScientific> formatterForList(const std::vector<double>& values);

    int64_t howManyDigitsAfterDecimal() const { return howManyDigitsAfterDecimal_; }
    void setRemoveTrailingZeros(bool flag) { mRemoveTrailingZeros_ = flag; }
    bool removesTrailingZeros() const { return mRemoveTrailingZeros_; }

    std::string convertNumber(double value) const override;
    int64_t lengthOfStringFor(double value) const override;

private:
    void write(double value, VQFormattedText& text) const;

    int64_t howManyDigitsAfterDecimal_ = 0;
    bool mRemoveTrailingZeros_ = false;
};
