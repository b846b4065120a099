/*
 * Collects the label positions of a tick set and writes each as its own text, a scaled number or a
 * power of ten. The caller checks powersOfTen() to choose between text() and addPowerOfTen().
 */
#include "app/Graphs/HighQuality/KRHighQualityLoupeAxis.h"

#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"

KRLoupeNumberLabels::KRLoupeNumberLabels(const VQAxis& ticks, double lowestVisible, double highestVisible,
                                         double factor, const KRLoupeAxisSettings& settings)
    : labels_(ticks.labelValues()), factor_(factor), font_(settings.mainFontType) {
    const bool hasMajor = ticks.majorTickMarks() && !ticks.majorTickMarks()->empty();
    // Without major tick marks or label texts the positions stay empty, so count() is 0.
    if ((hasMajor || labels_) && ticks.labelPositions()) positions_ = *ticks.labelPositions();
    if (labels_ && labels_->size() != positions_.size()) labels_.reset();
    // Visible values from 1 to 500 are written plainly even if the tick set asks for powers; 1 to
    // 10000 keeps the powers, as the upper bound is strict.
    powersOfTen_ = ticks.powersOfTen() && !(lowestVisible > 0.0001 && highestVisible < 10000);
    formatter_ = VQNumberFormatter::formatterForTickLabels(positions_, factor_);
    if (formatter_) {
        formatter_->setDecimalSeparator(settings.decimalSeparator);
        formatter_->setThousandsSeparator(settings.thousandsSeparator);
    }
}

std::string KRLoupeNumberLabels::text(size_t i) const {
    if (labels_) return (*labels_)[i];
    return formatter_ ? formatter_->convertNumber(positions_[i] * factor_) : std::string();
}

void KRLoupeNumberLabels::addPowerOfTen(VQDrawingGroup& group, double value, _Point2D tenAt, int64_t tenAlignment,
                                        int32_t tenV, _Point2D exponentAt, int64_t exponentAlignment,
                                        int32_t exponentV) const {
    // Zero, negative and non-finite values have no usable logarithm and add nothing to the group.
    if (!font_ || !(value > 0) || !std::isfinite(value)) return;
    if (auto ten = VQDrawingExpressionText::stringAtPoint("10", tenAt, font_, tenAlignment, tenV)) group.addObject(ten);
    // Rounding to the nearest whole exponent absorbs small errors in the logarithm: 1000 gives 3
    // even if it comes out as 2.9999.
    const int exponent = static_cast<int>(std::floor(std::log10(value) + 0.5));
    if (auto small = VQDrawingExpressionText::stringAtPoint(std::to_string(exponent), exponentAt,
                                                            font_->withFontSize(0.8 * font_->fontSize()),
                                                            exponentAlignment, exponentV))
        group.addObject(small);
}
