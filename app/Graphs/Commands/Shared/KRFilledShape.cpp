/*
 * Returns either the shape itself, styled in place, or a new group that holds the fill's graphic
 * with the shape as its crop.
 */
#include "app/Graphs/Commands/Shared/KRFilledShape.h"

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"

std::shared_ptr<VQDrawingBasic> KRFilledShape(KRFillStyleInputController& fill, const std::shared_ptr<VQDrawingPath>& shape,
                                              const VQRect& R, const VQRect& V, bool orientation,
                                              bool resolutionIndependent) {
    if (!shape) return nullptr;
    if (fill.solidColor()) {
        // The caller's own shape is changed and returned, so whoever else holds this path sees the
        // new style too.
        shape->setStyle(VQDrawingStyleCurve::color(fill.fillColor().color(), true));
        return shape;
    }
    auto graphic = fill.graphicForRectangle(R, V, orientation, false, resolutionIndependent);
    if (!graphic) return nullptr;
    auto holder = VQDrawingGroup::createWithDrawingObject(graphic);
    holder->setCrop(shape);
    return holder;
}
