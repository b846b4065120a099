#pragma once
// The major grid lines of a y axis, redrawn for the loupe with ticks
// recomputed for the part of the axis in view (spaced by the axis font
// size). Outside the loupe's view it draws nothing.
//
// The y tick recomputation is shared with the magnified y axis labels.
#include <memory>

#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

class KRHighQualityYGrid : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRHighQualityYGrid>;
    using InfoPtr = std::shared_ptr<const VQ1DAdezDrawingInfo>;

    // A tick set with major ticks but no information is reported.
    KRHighQualityYGrid(VQAxis::Ptr axis, InfoPtr drawInfo, double fontSize, VQDrawingStyleCurve::Ptr gridStyle);
    static Ptr createWithAxis(VQAxis::Ptr axis, InfoPtr drawInfo, double fontSize, VQDrawingStyleCurve::Ptr gridStyle);
    std::string description() const override { return "KRHighQualityYGrid"; }

    const VQAxis::Ptr& axis() const { return axis_; }
    const InfoPtr& drawInfo() const { return drawInfo_; }
    const VQDrawingStyleCurve::Ptr& gridStyle() const { return gridStyle_; }
    double fontSize() const { return fontSize_; }

    // The grid lines for the loupe; an empty group when nothing is in view.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D a, _Point2D c, const VQRect& K) const override;

    // A new tick set for the part of the y axis in view, or none.
    static VQAxis::Ptr scaledAxis(const VQAxis& axis, const VQDrawHighQuality2D& controller,
                                  const VQ1DAdezDrawingInfo& drawInfo, double fontSize, double s, _Point2D a,
                                  _Point2D c, const VQRect& K);

private:
    VQAxis::Ptr axis_;
    InfoPtr drawInfo_;
    VQDrawingStyleCurve::Ptr gridStyle_;
    double fontSize_;
};
