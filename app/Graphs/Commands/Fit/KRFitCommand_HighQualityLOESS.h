#pragma once
// The magnifier's redraw of a local-regression curve: the sorted points
// smoothed again at 1000 x values over the visible part of the curve's range
// only (each segment on its own when the fit had runs), thinned to the
// magnified pixel scale, with the fill down to the fill level.
#include <memory>
#include <optional>
#include <vector>

#include "app/Graphs/Commands/Fit/KRFitResult.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

class VQ1DAdezDrawingInfo;
class VQDoubleArrayContainer;

class KRFitCommand_HighQualityLOESS : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRFitCommand_HighQualityLOESS>;
    using InfoPtr = std::shared_ptr<const VQ1DAdezDrawingInfo>;
    using ArrayPtr = std::shared_ptr<VQDoubleArrayContainer>;

    // What both forms share: the smoothing and the look of the curve and its
    // fill (fillValue is the fill level in drawing coordinates).
    struct Settings {
        double radius = 0;
        bool secondOrder = false;
        VQBoundingRange range = VQBoundingRangeCreateInvalid();
        VQDrawingStyleCurve::Ptr style;
        double fillValue = 0;
        VQDrawingStyleCurve::Ptr fillStyle;
        VQDrawingGroup::Ptr graphToClip;
        InfoPtr info;
    };

    // createWithXYData:… (the sorted points) and createWithXYList:… (the segments).
    static Ptr createWithXYData(ArrayPtr xyValues, Settings settings);
    static Ptr createWithXYList(std::vector<KRLOESSSegment> xyValuesList, Settings settings);
    KRFitCommand_HighQualityLOESS(ArrayPtr xyValues, std::optional<std::vector<KRLOESSSegment>> list, Settings settings)
        : xyValues_(std::move(xyValues)), xyValuesList_(std::move(list)), s_(std::move(settings)) {}
    std::string description() const override { return "KRFitCommand_HighQualityLOESS"; }
    const Settings& settings() const { return s_; }

    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const override;
    // The redrawn curve of one set of sorted points over the x interval; an
    // empty group when the magnified view shows none of it.
    VQDrawingGroup::Ptr graphicFrom(const ArrayPtr& points, const VQBoundingRange& range, double s, _Point2D p,
                                    _Point2D q, const VQRect& K) const;

private:
    ArrayPtr xyValues_;
    std::optional<std::vector<KRLOESSSegment>> xyValuesList_;
    Settings s_;
};
