/*
 * Renders a drawing on a white ground into a bitmap and returns a group that holds this bitmap,
 * scaled and centred in the picture area. The scaling is split in two: s is applied before the
 * bitmap is made and g when it is placed, so the bitmap has more detail than the area strictly
 * needs. For an area of 100 × 100, a drawing of 1000 × 800 is first shrunk by c = 0.4 to 400 ×
 * 320; then s = 0.5 gives a bitmap of 200 × 160, and g = 0.5 places it at 100 × 80, 10 below or
 * above the edge at y.
 */
#include "shared/Quartz/VQThumbnailPicture.h"

#include <algorithm>
#include <cmath>

#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingStyle.h"

namespace {
// Null nodes are skipped, so a rectangle or prepared drawing that could not be made leaves a gap,
// not a null child.
VQDrawingGroup::Ptr thumbnailGroupOf(std::initializer_list<VQDrawingBasic::Ptr> nodes) {
    auto group = VQDrawingGroup::create();
    for (const auto& n : nodes)
        if (n) group->addObject(n);
    return group;
}
}  // namespace

VQDrawingGroup::Ptr VQThumbnailPicture(const VQDrawingGroup::Ptr& graphic, const VQRect& outputRect,
                                       const VQRect& myFrame, double pixelSize) {
    if (!graphic) return nullptr;
    VQRect out = outputRect;
    const double Wm = myFrame.width, Hm = myFrame.height;
    if (out.width <= 0 || out.height <= 0 || Wm <= 0 || Hm <= 0) return nullptr;

    // Very large drawings are shrunk first, so that the rendering stays small.
    VQDrawingGroup::Ptr drawing = graphic;
    if (out.width > 5 * Wm && out.height > 5 * Hm) {
        const double c = 4 * std::min(Wm / out.width, Hm / out.height);
        drawing = drawing->magnifyBy(c);
        // The frame has to shrink by the same factor as the drawing, since all later scales are
        // worked out from it.
        out = VQRect{out.x * c, out.y * c, out.width * c, out.height * c};
    }
    const double Wo = out.width, Ho = out.height;
    // The drawing may be shared with the main thread: frame it in a group of our own.
    auto framed = thumbnailGroupOf({drawing});
    framed->setGroupFrame(out);

    const double s = (Ho > 200 || Wo > 2 * Wm) ? std::min({2 * Wm / Wo, 400 / Ho, 1.0}) : 1.0;
    // s · g is at most the smaller of Wm / Wo and Hm / Ho, so the picture fits the area and is not
    // enlarged.
    const double g = std::min(1.0, std::min(Wm / Wo, Hm / Ho) / s);

    auto prepared = framed->prepareForBitmapAfterScale(s * g, pixelSize);
    auto white = VQDrawingPathRectangle::createWithRect(out);
    if (white) white->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::grey(1)));
    // White comes first in the group, so that it lies under the drawing.
    auto scaled = thumbnailGroupOf({white, prepared})->magnifyBy(s);
    auto wrapped = thumbnailGroupOf({scaled});
    // Rounded up, so that a fractional last row or column is not cut off.
    wrapped->setGroupFrame(VQRect{0, 0, std::ceil(s * Wo), std::ceil(s * Ho)});
    auto bitmap = wrapped->bitmapVersionPixelSize(pixelSize);
    if (!bitmap) return nullptr;
    bitmap->setInterpolation(kThumbnailInterpolation);

    const double drawnW = s * g * Wo, drawnH = s * g * Ho;
    const double x = myFrame.x + (Wm > drawnW ? std::floor((Wm - drawnW) / 2) : 0);
    const double y = myFrame.y + (Hm > drawnH ? std::floor((Hm - drawnH) / 2) : 0);
    auto placed = thumbnailGroupOf({bitmap});
    placed->shiftByAndScale(_Point2D{x, y}, g);
    return placed;
}
