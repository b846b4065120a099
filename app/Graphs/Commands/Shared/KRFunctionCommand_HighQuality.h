#pragma once
// The magnifier's redraw of a function curve: the function sampled again
// over the visible part of its interval only, thinned and simplified to the
// magnified pixel scale, with its fill down to a lower function and the
// "Crop Y" band of the line. Attached to the drawings of the function command
// and a fit's guess curve; it keeps everything it was made with.
#include <memory>
#include <optional>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/VQExpression/Expression/VQExpression.h"

class VQ1DAdezDrawingInfo;
class VQContainerPlot1D;

class KRFunctionCommand_HighQuality : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRFunctionCommand_HighQuality>;
    using InfoPtr = std::shared_ptr<const VQ1DAdezDrawingInfo>;

    // The line style (none: no line), a solid fill style or a fill graphic
    // (none: no fill, or with a lower function only the graphic's outline).
    struct Settings {
        VQExpression::Ptr function;
        VQBoundingRange range = VQBoundingRangeCreateInvalid();
        double ymin = 0, ymax = 0;  // the "Crop Y" band
        VQDrawingStyleCurve::Ptr lineStyle;
        VQDrawingStyleCurve::Ptr fillStyle;
        VQExpression::Ptr lFunction;
        VQDrawingGroup::Ptr graphicForFill;
        InfoPtr info;
    };

    static Ptr create(Settings settings) { return std::make_shared<KRFunctionCommand_HighQuality>(std::move(settings)); }
    explicit KRFunctionCommand_HighQuality(Settings settings) : s_(std::move(settings)) {}
    std::string description() const override { return "KRFunctionCommand_HighQuality"; }
    const Settings& settings() const { return s_; }

    // The drawing of the part that the magnified rectangle K shows.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const override;

protected:
    // The curve over the visible part [lo, hi] of the interval: the function
    // sampled at kCurveSamples points. Subclasses that redraw another curve
    // the same way (a fit's) answer these two.
    virtual bool canSample() const { return s_.function != nullptr; }
    virtual std::shared_ptr<VQContainerPlot1D> sampleCurve(double lo, double hi, bool xLinear) const;

private:
    struct Visible {
        double lo, hi;
        Box2D box;  // the unmagnified drawing that lands inside K
    };
    std::optional<Visible> visiblePart(double s, _Point2D p, _Point2D q, const VQRect& K) const;
    VQContainerPath2D::Ptr pathFor(const std::shared_ptr<VQContainerPlot1D>& plot, double s,
                                   const Box2D& box) const;

    Settings s_;
};
