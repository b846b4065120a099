#pragma once
// The texts of the labels of a number axis: the label texts the tick set
// carries, or its label positions written by one formatter. On a linear
// axis whose values are all very large or very small, one power of ten is
// factored out: the labels show the mantissas, each followed by the
// exponent text ("\times 10^{5}").
//
// Also reads the two lines of a date axis out of a tick set that carries
// them as label texts (the second line's texts start with a line break).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/Drawing/Support/VQAxis.h"

class VQNumberFormatterBase;

class KRAxisLabelText {
public:
    // The labels of the axis; `linear` tells whether the axis maps linearly.
    KRAxisLabelText(const VQAxis& axis, bool linear, const VQBoundingRange& range, const std::string& decimalSeparator,
                    const std::string& thousandsSeparator);

    size_t count() const { return positions_.size(); }
    double position(size_t i) const { return positions_[i]; }
    // The mask of the tick set keeps the label.
    bool shown(size_t i) const;
    // The labels are texts of their own (category names), not formatted numbers.
    bool namesItsTicks() const { return labels_.has_value(); }
    // The label text or the formatted number, without prefix, suffix or exponent.
    std::string bareText(size_t i) const;
    // prefix + text + the exponent text (for a non-zero position) + suffix.
    std::string fullText(size_t i, const std::string& prefix, const std::string& suffix) const;
    int exponent() const { return exponent_; }
    double scale() const { return scale_; }
    const std::string& exponentText() const { return exponentText_; }

    // The exponent factored out of positions spanning `maximum` (the larger
    // absolute end of the range): 0 unless maximum is below 0.001 or at least 100000.
    static int commonExponent(const std::vector<double>& positions, double maximum);

    // The (time, text) labels of a date axis's first and second line; none
    // for a tick set that is not a date axis.
    struct DateLines {
        std::vector<std::pair<double, std::string>> first, second;
    };
    static std::optional<DateLines> dateLines(const VQAxis& axis);

private:
    std::vector<double> positions_;
    std::optional<VQAxis::Labels> labels_;
    std::optional<std::vector<bool>> mask_;
    std::shared_ptr<VQNumberFormatterBase> formatter_;
    int exponent_ = 0;
    double scale_ = 1;
    std::string exponentText_;
};
