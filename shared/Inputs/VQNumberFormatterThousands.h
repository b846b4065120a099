#pragma once
// Fixed-point numbers with grouped thousands ("1,234,567.89").
#include <memory>
#include <vector>

#include "shared/Inputs/VQNumberFormatterBase.h"

class VQNumberFormatterThousands : public VQNumberFormatterBase {
public:
    // 1: digits measured from a list; 2: two digits (money-like); 3: whole numbers.
    enum Type : int64_t { kMeasured = 1, kTwoDigits = 2, kWholeNumbers = 3 };

    VQNumberFormatterThousands() = default;
    VQNumberFormatterThousands(int64_t type, int64_t numberOfDigits) : type_(type), numberOfDigits_(numberOfDigits) {}
    static std::shared_ptr<VQNumberFormatterThousands> initWithTypeNumberOfDigits(int64_t type, int64_t digits);
    // None for an empty list.
    static std::shared_ptr<VQNumberFormatterThousands> formatterForListType(const std::vector<double>& values,
                                                                            int64_t type);

    int64_t type() const { return type_; }
    int64_t numberOfDigits() const { return numberOfDigits_; }
    bool useThousandsSeparator() const { return useThousandsSeparator_; }

    // None also switches grouping off for good.
    void setThousandsSeparator(const std::optional<std::string>& text) override;

    std::string convertNumber(double value) const override;

private:
    int64_t type_ = kMeasured;
    int64_t numberOfDigits_ = 0;
    bool useThousandsSeparator_ = true;
};
