#pragma once
// The major grid lines of an x axis, redrawn for the loupe. Attached to the
// grid group of a Cartesian graph, it recomputes the ticks for the part of
// the axis in view, spaced for the magnified size, instead of enlarging the
// lines spaced for the whole graph. It works in the graph's drawing
// coordinates: a point p is drawn in the loupe at (p - a)·s + c.
//
// The x tick recomputation is shared with the magnified x axis labels.
#include <memory>

#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

class KRHighQualityXGrid : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRHighQualityXGrid>;
    using InfoPtr = std::shared_ptr<const VQ1DAdezDrawingInfo>;

    KRHighQualityXGrid(VQAxis::Ptr axis, bool includeLeft, bool includeRight, InfoPtr drawInfo,
                       VQDrawingStyleCurve::Ptr gridStyle);
    static Ptr createWithAxis(VQAxis::Ptr axis, bool includeLeft, bool includeRight, InfoPtr drawInfo,
                              VQDrawingStyleCurve::Ptr gridStyle);
    std::string description() const override { return "KRHighQualityXGrid"; }

    const VQAxis::Ptr& axis() const { return axis_; }
    bool includeLeft() const { return includeLeft_; }
    bool includeRight() const { return includeRight_; }
    const InfoPtr& drawInfo() const { return drawInfo_; }
    const VQDrawingStyleCurve::Ptr& gridStyle() const { return gridStyle_; }

    // The grid lines for the loupe, or none: the group then magnifies its own lines.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D a, _Point2D c, const VQRect& K) const override;

    // A new tick set for the part of the x axis in view, or none when the
    // graph region or the axis range lies outside it. `controller` gives
    // the mapping of the calling object.
    static VQAxis::Ptr scaledAxis(const VQAxis& axis, const VQDrawHighQuality2D& controller,
                                  const VQ1DAdezDrawingInfo& drawInfo, double s, _Point2D a, _Point2D c,
                                  const VQRect& K);

private:
    VQAxis::Ptr axis_;
    bool includeLeft_, includeRight_;
    InfoPtr drawInfo_;
    VQDrawingStyleCurve::Ptr gridStyle_;
};
