#pragma once
// The magnifier's redraw of the bars: the outline and the one-colour (or
// graphic) fill cut to the part the magnified view shows and simplified at
// the magnified scale, with the labels placed again at their mapped
// anchors. The paths and anchors it keeps are those of the drawing it was
// made with (drawing coordinates), so its own mapping stays the identity.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"

class VQ1DAdezDrawingInfo;

class KRBarsCommand_HighQuality : public VQDrawHighQuality2D {
public:
    using Ptr = std::shared_ptr<KRBarsCommand_HighQuality>;

    struct Settings {
        VQContainerPath2D::Ptr linePath, fillPath;
        VQDrawingStyleCurve::Ptr lineStyle, fillStyle;
        VQDrawingGroup::Ptr graphicForFill;
        // The labels: the texts of the label rows as the drawing formatted
        // them (kept, so the redraw needs no column), their anchors in data.
        std::vector<std::string> labelTexts;
        std::vector<double> labelX, labelY;
        bool useFormat = false;
        VQDrawingStyleFont::Ptr labelFont;  // none: no labels
        double labelOffset = 0;
        int horizontal = 2, vertical = 2;
        std::shared_ptr<const VQ1DAdezDrawingInfo> info;
    };

    static Ptr create(Settings settings) { return std::make_shared<KRBarsCommand_HighQuality>(std::move(settings)); }
    explicit KRBarsCommand_HighQuality(Settings settings) : s_(std::move(settings)) {}
    std::string description() const override { return "KRBarsCommand_HighQuality"; }
    const Settings& settings() const { return s_; }

    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const override;

private:
    VQDrawingGroup::Ptr labelsFor(double s, _Point2D p, _Point2D q, const Box2D& space) const;

    Settings s_;
};
