#pragma once
// An x axis drawn inside the loupe. Attached to an empty group of the
// graph's axis layer, it draws nothing in the normal drawing; in the loupe
// it draws an axis line with tick marks and labels for the part of the axis
// in view, pinned to the square inscribed in the loupe circle when the real
// axis lies outside it.
#include <memory>
#include <optional>
#include <string>

#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Drawing/Support/VQAxis.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

class KRStyleSettings;

// What the loupe axes keep of the style sheet and of the graph's axes.
struct KRLoupeAxisSettings {
    VQDrawingStyleCurve::Ptr lineStyleFromSettings;  // the axis line style
    VQDrawingStyleFont::Ptr mainFontType;            // the axis font
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
    int64_t thisNumber = 0;              // which axis of its direction (0 the main one)
    int64_t howManyX = 0, howManyY = 0;  // numbers of split x and y axes
    bool joinX = false, joinY = false;   // split axes joined

    static KRLoupeAxisSettings fromStyle(const KRStyleSettings& settings, int64_t thisNumber, int64_t howManyX,
                                         int64_t howManyY, bool joinX, bool joinY);
};

class KRHighQualityXLabels : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRHighQualityXLabels>;
    using InfoPtr = std::shared_ptr<const VQ1DAdezDrawingInfo>;

    KRHighQualityXLabels(VQAxis::Ptr axis, InfoPtr drawInfo, KRLoupeAxisSettings settings, double rotation);
    static Ptr createWithAxis(VQAxis::Ptr axis, InfoPtr drawInfo, const KRStyleSettings& settings, double rotation,
                              int64_t xAxisNumber, int64_t howManyXAxes, int64_t howManyYAxes, bool joinX, bool joinY);
    std::string description() const override { return "KRHighQualityXLabels"; }

    const VQAxis::Ptr& axis() const { return axis_; }
    const InfoPtr& drawInfo() const { return drawInfo_; }
    const KRLoupeAxisSettings& settings() const { return settings_; }
    double labelRotation() const { return labelRotation_; }

    // The axis for the loupe; an empty group when nothing is in view.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D a, _Point2D c, const VQRect& K) const override;

private:
    VQAxis::Ptr axis_;
    InfoPtr drawInfo_;
    KRLoupeAxisSettings settings_;
    double labelRotation_;
};
