#pragma once
// The redraw of one contour of a scalar field inside a magnified view. The
// labels of a contour are placed in points along the line, so enlarging the
// drawing would enlarge them and spread them apart: the magnified line is
// cut and labelled again instead, with labels of the same size and spacing
// in the view's points. A contour drawn without labels is redrawn as a
// line of its own width, with the detail the normal scale had thinned away.
//
// Own coordinates are the drawing coordinates the contour was drawn in.
#include <memory>
#include <optional>
#include <string>

#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRScalarField_MagnifyContour : public VQDrawHighQuality2D {
public:
    struct Settings {
        // The whole contour in drawing coordinates, not cropped.
        VQContainerPath2D::Ptr contour;
        // Without a text the contour is redrawn as a plain line.
        std::optional<std::string> drawString;
        VQDrawingStyleFont::Ptr fontStyle;
        double borderRadius = 0;
        std::optional<VQColor> borderColor;
        VQDrawingStyleCurve::Ptr theLineStyle;
        double minLen = 0, strideLen = 0;
    };

    explicit KRScalarField_MagnifyContour(Settings settings) : s_(std::move(settings)) {}
    std::string description() const override { return "KRScalarField_MagnifyContour"; }
    const Settings& settings() const { return s_; }

    // None for an empty contour, an empty group when nothing of it lies in
    // the view, else the line (with its labels) in magnified coordinates.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const override;

private:
    Settings s_;
};
