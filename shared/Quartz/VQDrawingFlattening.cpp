/*
 * Renders a node through a temporary group whose frame is set to the wanted rectangle before the
 * bitmap is asked for, so that rectangle decides the area covered. The opaque form puts a white
 * rectangle in the group before the node, then converts the result.
 */
#include "shared/Quartz/VQDrawingFlattening.h"

#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

std::shared_ptr<VQDrawingBitmap> VQDrawingBitmapOf(const VQDrawingBasic::Ptr& node, const VQRect& frame) {
    auto group = VQDrawingGroup::createWithDrawingObject(node);
    group->setGroupFrame(frame);
    return group->bitmapVersion();
}

VQDrawingBasic::Ptr VQDrawingOpaqueBitmapOf(const VQDrawingBasic::Ptr& node, const VQRect& frame) {
    auto white = VQDrawingPathRectangle::createWithRect(frame);
    white->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 1, 1)));
    auto group = VQDrawingGroup::createWithDrawingObject(white);
    group->addObject(node);
    group->setGroupFrame(frame);
    auto bitmap = group->bitmapVersion();
    // A missing bitmap is passed on as null, so callers must check the result.
    return bitmap ? bitmap->nonTransparentVersion() : nullptr;
}
