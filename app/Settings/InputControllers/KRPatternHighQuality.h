#pragma once
// Attached to a pattern drawing: a magnified redraw makes the pattern afresh
// for the magnified geometry, so that its spacing and line width keep their
// size on the output instead of growing with the magnification.
#include <memory>

#include "app/Settings/InputControllers/KRPattern.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"

class KRPatternHighQuality : public VQDrawHighQuality2D {
public:
    explicit KRPatternHighQuality(KRPattern::Ptr pattern) : pattern_(std::move(pattern)) {}
    static std::shared_ptr<KRPatternHighQuality> createWithPattern(KRPattern::Ptr pattern) {
        return std::make_shared<KRPatternHighQuality>(std::move(pattern));
    }
    std::string description() const override { return "KRPatternHighQuality"; }
    const KRPattern::Ptr& pattern() const { return pattern_; }
    // The pattern drawn for the crop rectangle, which is already in the
    // coordinates of the magnified output: scale and shift are not applied.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& crop) const override;

private:
    KRPattern::Ptr pattern_;
};
