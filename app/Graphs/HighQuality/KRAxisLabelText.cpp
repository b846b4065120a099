/*
 * Prepares the label texts of an axis once, in the constructor, and hands them out by index. Texts
 * carried by the axis win; otherwise its formatter, or one chosen here from the positions, writes
 * the numbers. The exponent and scale are settled before the formatter is chosen, because that
 * choice depends on them. The static dateLines() works apart from this state and splits date
 * labels into two lines.
 */
#include "app/Graphs/HighQuality/KRAxisLabelText.h"

#include <algorithm>
#include <cmath>

#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Inputs/VQNumberFormatterThousands.h"

namespace {
// The marker with which the second line of date labels is stored.
const std::string kSecondLine = "\\n ";
}  // namespace

int KRAxisLabelText::commonExponent(const std::vector<double>& positions, double maximum) {
    // Written as negated comparisons so that a NaN maximum also returns 0.
    if (!(maximum > 0) || !(maximum < 0.001 || maximum >= 100000)) return 0;
    int e = 400, highest = -400;
    for (double v : positions)
        if (v != 0 && std::isfinite(v)) {
            // The 0.001 keeps a logarithm that rounding left just short of a whole number from
            // falling into the decade below.
            const int own = static_cast<int>(std::floor(std::log10(std::fabs(v)) + 0.001));
            e = std::min(e, own);
            highest = std::max(highest, own);
        }
    // e still at its start value of 400 means there was no finite, non-zero position. Exponents
    // from -2 to 2 are not worth factoring out.
    if (e > 390 || std::abs(e) < 3) return 0;
    // Factored, every label reads as one digit and its decimals times the
    // power ("2×10⁵"); labels that would read "10×10⁴" keep their numbers.
    if (highest != e) return 0;
    // Positions 200000 and 400000 both have exponent 5 and give 5; 50000 and 100000 have 4 and 5
    // and were turned away above.
    return e;
}

KRAxisLabelText::KRAxisLabelText(const VQAxis& axis, bool linear, const VQBoundingRange& range,
                                 const std::string& decimalSeparator, const std::string& thousandsSeparator)
    : labels_(axis.labelValues()), mask_(axis.majorTickMarksMask()), formatter_(axis.formatter()) {
    if (axis.labelPositions()) positions_ = *axis.labelPositions();
    // bareText() indexes the texts by position, so a list of another length is dropped and the
    // positions are formatted as numbers.
    if (labels_ && labels_->size() != positions_.size()) labels_.reset();
    if (linear && !labels_ && !formatter_) {
        const double maximum = std::max(std::fabs(range.minR), std::fabs(range.maxR));
        exponent_ = commonExponent(positions_, maximum);
        // The scale undoes the power: exponent 5 turns 200000 into 2, and fullText() appends the
        // exponent text.
        scale_ = std::pow(10.0, -exponent_);
        if (exponent_ > 0) exponentText_ = "\\times 10^{" + std::to_string(exponent_) + "}";
        if (exponent_ < 0) exponentText_ = "\\times 10^{\\minus " + std::to_string(-exponent_) + "}";
    }
    if (!formatter_ && !positions_.empty()) {
        // Positions such as 1, 10, 100 count as decades, judged by the first two only. The zero
        // test protects the division.
        const bool decades = !linear && positions_.size() >= 2 && positions_[0] != 0 &&
                             std::fabs(positions_[1] / positions_[0] - 10) < 0.0001;
        const bool large =
            std::any_of(positions_.begin(), positions_.end(), [](double v) { return std::fabs(v) >= 10000; });
        if (decades)
            formatter_ = VQNumberFormatter::createWithSignificantDigitsRemoveTrailingZeros(12, true);
        else if (linear && scale_ == 1 && large)
            formatter_ = VQNumberFormatterThousands::formatterForListType(positions_, 1);
        else
            formatter_ = VQNumberFormatter::formatterForTickLabels(positions_, scale_);
        if (formatter_) {
            formatter_->setFancyExponent(true);
            formatter_->setUseUnicodeMinus(true);
            formatter_->setZeroKeepsFixedDigits(true);
        }
    }
    // The separators also go to a formatter that came with the axis; the settings above are only
    // for one made here.
    if (formatter_) {
        formatter_->setDecimalSeparator(decimalSeparator);
        formatter_->setThousandsSeparator(thousandsSeparator);
    }
}

// Labels beyond the end of the mask are shown, as are all labels when there is no mask.
bool KRAxisLabelText::shown(size_t i) const { return !mask_ || i >= mask_->size() || (*mask_)[i]; }

std::string KRAxisLabelText::bareText(size_t i) const {
    if (labels_) return (*labels_)[i];
    return formatter_ ? formatter_->convertNumber(positions_[i] * scale_) : std::string();
}

std::string KRAxisLabelText::fullText(size_t i, const std::string& prefix, const std::string& suffix) const {
    std::string text = prefix + bareText(i);
    // Zero stays a plain "0", since a power of ten after it would add nothing.
    if (positions_[i] != 0 && exponent_ != 0) text += exponentText_;
    return text + suffix;
}

std::optional<KRAxisLabelText::DateLines> KRAxisLabelText::dateLines(const VQAxis& axis) {
    const auto& information = axis.information();
    if (!information || !information->contains("Is Date")) return std::nullopt;
    DateLines lines;
    const auto& positions = axis.labelPositions();
    const auto& labels = axis.labelValues();
    // A date axis with missing or mismatched lists yields empty lines, which callers can tell from
    // the nullopt of an axis without dates.
    if (!positions || !labels || positions->size() != labels->size()) return lines;
    for (size_t i = 0; i < labels->size(); ++i) {
        const std::string& text = (*labels)[i];
        // The marker is a backslash, an n and a space as typed characters, not a real line break.
        // It is cut off before the text is stored.
        if (text.rfind(kSecondLine, 0) == 0)
            lines.second.emplace_back((*positions)[i], text.substr(kSecondLine.size()));
        else
            lines.first.emplace_back((*positions)[i], text);
    }
    return lines;
}
