/*
 * Redraws a pattern for the crop rectangle alone, and gives nothing without a pattern.
 */
#include "app/Settings/InputControllers/KRPatternHighQuality.h"

VQDrawingBasic::Ptr KRPatternHighQuality::scaleBy(double, _Point2D, _Point2D, const VQRect& crop) const {
    if (!pattern_) return nullptr;
    return pattern_->patternGraphicForRect(crop);
}
