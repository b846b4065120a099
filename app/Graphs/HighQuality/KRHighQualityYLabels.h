#pragma once
// A y axis drawn inside the loupe: the counterpart of KRHighQualityXLabels,
// pinned to the left side of the square inscribed in the loupe circle (the
// right side for a joined split axis), with a common power of ten factored
// out of large or small linear values.
#include <memory>

#include "app/Graphs/HighQuality/KRHighQualityXLabels.h"

class KRHighQualityYLabels : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRHighQualityYLabels>;
    using InfoPtr = std::shared_ptr<const VQ1DAdezDrawingInfo>;

    // A tick set without information is reported.
    KRHighQualityYLabels(VQAxis::Ptr axis, InfoPtr drawInfo, KRLoupeAxisSettings settings);
    static Ptr createWithAxis(VQAxis::Ptr axis, InfoPtr drawInfo, const KRStyleSettings& settings, int64_t yAxisNumber,
                              int64_t howManyXAxes, int64_t howManyYAxes, bool joinX, bool joinY);
    std::string description() const override { return "KRHighQualityYLabels"; }

    const VQAxis::Ptr& axis() const { return axis_; }
    const InfoPtr& drawInfo() const { return drawInfo_; }
    const KRLoupeAxisSettings& settings() const { return settings_; }

    // The axis for the loupe; an empty group when nothing is in view.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D a, _Point2D c, const VQRect& K) const override;

private:
    VQAxis::Ptr axis_;
    InfoPtr drawInfo_;
    KRLoupeAxisSettings settings_;
};
