/*
 * Redraws a contour for a magnified view by cutting the stored line to the view, scaling and
 * thinning what remains, and drawing it again with or without labels.
 */
#include "app/Graphs/Commands/ScalarField/KRScalarField_MagnifyContour.h"

#include "app/Graphs/Commands/ScalarField/KRScalarFieldCommand.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

VQDrawingBasic::Ptr KRScalarField_MagnifyContour::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const {
    if (!s_.contour || s_.contour->numberOfPoints() == 0) return nullptr;
    const VQContainerRegion2D::Ptr region = spaceCroppingFor(K, s, p, q);
    const VQContainerPath2D::Ptr cropped = region ? s_.contour->cropWith2D(region) : nullptr;
    if (!cropped || cropped->numberOfPoints() == 0) return VQDrawingGroup::createWithCapacity(0);
    // Scaling comes before thinning, so the 0.1 error is measured in magnified coordinates: at a
    // scale of 10 it amounts to 0.01 in the contour's own. Thinning first would enlarge the error
    // along with the line. Labels are laid out on this scaled path, which keeps their spacing
    // independent of the scale.
    const VQContainerPath2D::Ptr mapped = cropped->scaleWith2D(combineScaleBy(s, p, q));
    const VQContainerPath2D::Ptr simple = mapped ? mapped->simplifyAllowingError(0.1) : nullptr;
    if (!simple || simple->numberOfPoints() == 0) return VQDrawingGroup::createWithCapacity(0);
    if (s_.drawString)
        return KRScalarFieldCommand::labelledContour(simple->path2D(), *s_.drawString, s_.fontStyle, s_.borderRadius,
                                                     s_.borderColor, s_.theLineStyle, s_.minLen, s_.strideLen);
    auto group = VQDrawingGroup::createWithCapacity(1);
    if (auto line = VQDrawingPathFromObj::createFromPath(simple)) {
        line->setCurveStyle(s_.theLineStyle);
        group->addObject(line);
    }
    return group;
}
