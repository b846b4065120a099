/*
 * Rebuilds drawing content for a magnified view. The base class combines its stored
 * data-to-drawing mapping with the magnification and, through visibleWindow, turns the view K back
 * into a window of data. The zoomed graphic magnifies its whole tree and does not crop to K, while
 * the bitmap version uses the window to cut out, average or replicate just the pixels needed. The
 * shift, scale and cropping path have to be set before scaleBy, which reads them.
 */
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"

#include <algorithm>
#include <cmath>

#include "shared/Classes/Box2D.h"
#include "shared/Quartz/VQBitmapEnlargement.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Variables/2D/Drawing/VQContainerPath2D+Drawing.h"

void VQDrawHighQuality2D::setShiftXShiftYScaleXScaleY(double shiftX, double shiftY, double scaleX, double scaleY) {
    shiftX_ = shiftX;
    shiftY_ = shiftY;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

VQDrawingBasic::Ptr VQDrawHighQuality2D::scaleBy(double, _Point2D, _Point2D, const VQRect&) const {
    return VQDrawingGroup::create();
}

VQRect VQDrawHighQuality2D::mapRectangle(const VQRect& rect, double s, _Point2D p, _Point2D q, const VQRect& K) {
    const double x0 = (rect.x - p.x) * s + q.x, y0 = (rect.y - p.y) * s + q.y;
    const double x1 = x0 + rect.width * s, y1 = y0 + rect.height * s;
    // The corners are sorted first, since a negative s or size swaps them. For x 0, width 10, s 2
    // and p.x = q.x = 5 the edges go to -5 and 15, and a K from 0 to 10 cuts them to 0 and 10.
    const double lx = std::max(std::min(x0, x1), K.x), ly = std::max(std::min(y0, y1), K.y);
    const double hx = std::min(std::max(x0, x1), K.x + K.width), hy = std::min(std::max(y0, y1), K.y + K.height);
    if (hx <= lx || hy <= ly) return VQRect{};
    return VQRect{lx, ly, hx - lx, hy - ly};
}

// Inverts the combined mapping, so both scales and s must be non-zero. A negative combined scale
// gives a negative width or height, which callers have to allow for.
VQDrawHighQuality2D::Window VQDrawHighQuality2D::visibleWindow(const VQRect& K, double s, _Point2D p,
                                                                _Point2D q) const {
    Window w{};
    w.X0 = (shiftX_ - p.x) * s + q.x;
    w.Y0 = (shiftY_ - p.y) * s + q.y;
    w.SX = scaleX_ * s;
    w.SY = scaleY_ * s;
    const double pad = padding();
    // The padding is taken in magnified drawing units, before the division. With shift 0, scale 1,
    // s 2, p = q = 0 and K from 0 to 100, the window starts at -3 / 2 = -1.5 and is 106 / 2 = 53
    // wide.
    w.x0 = (K.x - pad - w.X0) / w.SX;
    w.y0 = (K.y - pad - w.Y0) / w.SY;
    w.width = (K.width + 2 * pad) / w.SX;
    w.height = (K.height + 2 * pad) / w.SY;
    return w;
}

VQContainerRegion2D::Ptr VQDrawHighQuality2D::spaceCroppingFor(const VQRect& K, double s, _Point2D p,
                                                               _Point2D q) const {
    const Window w = visibleWindow(K, s, p, q);
    // Sorted because the window's width and height are negative when the combined scale is.
    return VQContainerRegion2D::createWithRegion(CreateBox2D(std::min(w.x0, w.x0 + w.width),
                                                             std::max(w.x0, w.x0 + w.width),
                                                             std::min(w.y0, w.y0 + w.height),
                                                             std::max(w.y0, w.y0 + w.height)));
}

// The same mapping as X0, Y0, SX and SY in visibleWindow, without padding; the two must stay in
// step, or a crop path and its content would drift apart.
VQContainerShiftScale2D::Ptr VQDrawHighQuality2D::combineScaleBy(double s, _Point2D p, _Point2D q) const {
    return VQContainerShiftScale2D::createWithPointAndScaleXY(
        _Point2D{(shiftX_ - p.x) * s + q.x, (shiftY_ - p.y) * s + q.y}, scaleX_ * s, scaleY_ * s);
}

void VQDrawHighQuality2D::mapScaleBy(VQDrawHighQuality2D& other, double s, _Point2D p, _Point2D q) const {
    other.setShiftXShiftYScaleXScaleY((shiftX_ - p.x) * s + q.x, (shiftY_ - p.y) * s + q.y, scaleX_ * s,
                                      scaleY_ * s);
    // Multiplies what the other object already has, so 2 with s 3 becomes 6 and a second call
    // multiplies again; shift and scale are overwritten instead.
    other.magnification_ *= s;
}

VQDrawingGroup::Ptr VQDrawHighQuality2D::graphicThatMagnifies(const VQDrawingBasic::Ptr& drawing) {
    auto group = VQDrawingGroup::createWithCapacity(1);
    if (!drawing) return group;
    group->addObject(drawing);
    // The callback gets a group of its own: handed the outer group, which carries the callback,
    // the two would refer to each other.
    auto inner = VQDrawingGroup::createWithCapacity(1);
    inner->addObject(drawing);
    group->setHigherQualityCallback(VQDrawHighQuality2DZoomedGraphic::createWith(inner));
    return group;
}

VQDrawingBasic::Ptr VQDrawHighQuality2DZoomedGraphic::scaleBy(double s, _Point2D p, _Point2D q,
                                                             const VQRect&) const {
    auto group = VQDrawingGroup::createWithCapacity(1);
    if (entry_) {
        if (auto big = entry_->magnifyBy(s)) group->addObject(big);
    }
    // Only the shift takes part in the magnification here, as magnifyBy has already applied s to
    // the content; multiplying the scales by s too would enlarge it twice. Shift 10 with p 4, s 2
    // and q 0 becomes 12.
    group->shiftByAndScaleXY(_Point2D{(shiftX() - p.x) * s + q.x, (shiftY() - p.y) * s + q.y}, scaleX(), scaleY());
    return group;
}

namespace {
// Used for block sizes and repeat counts, where 0 would make no sense: 0.3 gives 1 and 2.5 gives
// 3.
int roundedAtLeastOne(double v) { return std::max(1, static_cast<int>(std::lround(v))); }
}  // namespace

// Works in order: find the visible columns and rows, cut them out, average pixels that are too
// small, choose the interpolation, then place the result and its crop path. Whenever nothing is
// left to show, the still empty group is returned, never null.
VQDrawingBasic::Ptr VQDrawHighQuality2D_NSBitmap::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const {
    auto group = VQDrawingGroup::createWithCapacity(1);
    if (!bitmap_ || bitmap_->pixelsWide() <= 0 || bitmap_->pixelsHigh() <= 0) return group;
    const Window w = visibleWindow(K, s, p, q);
    const double gx = w.x0, gy = w.y0, xmax = w.x0 + w.width, ymax = w.y0 + w.height;

    VQContainerPath2D::Ptr reduced;
    if (cropPath()) {
        reduced = cropPath()->simplifyOutside(spaceCroppingFor(K, s, p, q));
        // A crop path with nothing in view hides the whole bitmap, so the pixel work is skipped.
        if (!reduced || reduced->isEmpty()) return group;
    }

    const int wide = bitmap_->pixelsWide(), high = bitmap_->pixelsHigh();
    const double dx0 = drawInside_.width / wide, dy0 = drawInside_.height / high;
    // Written as a negation so that NaN is turned away along with zero and negative pixel sizes.
    if (!(dx0 > 0) || !(dy0 > 0)) return group;
    // The first column or row is rounded down and the end, which is exclusive, is rounded up with
    // one to spare. With pixels 2 wide from x 0 and a window from 9 to 31, c0 is 4 and c1 is 17,
    // so columns 4 to 16 are taken.
    const double c0 = std::max(0.0, std::floor((gx - drawInside_.x) / dx0));
    const double r0 = std::max(0.0, std::floor((gy - drawInside_.y) / dy0));
    const double c1 = std::min(static_cast<double>(wide), std::ceil((xmax - drawInside_.x) / dx0) + 1);
    const double r1 = std::min(static_cast<double>(high), std::ceil((ymax - drawInside_.y) / dy0) + 1);
    // Checked while the values are still doubles: past this point 0 <= c0 < c1 <= wide, and
    // likewise for rows, so the casts below cannot overflow.
    if (!(c1 > c0) || !(r1 > r0)) return group;
    const auto firstColumn = static_cast<int64_t>(c0), firstRow = static_cast<int64_t>(r0);
    auto pixels = VQBitmapEnlargement::cropOutColumnsRows(
        bitmap_, VQPixelRange{firstColumn, static_cast<int64_t>(c1) - firstColumn},
        VQPixelRange{firstRow, static_cast<int64_t>(r1) - firstRow});
    if (!pixels) return group;

    double dx = dx0, dy = dy0;
    // dx * w.SX is the size of a pixel in the magnified drawing. At 0.2 five columns are averaged
    // into one, and dx grows fivefold to match, which brings the size to 1.
    if (dx * w.SX < 0.5) {
        const int k = roundedAtLeastOne(1 / (dx * w.SX));
        pixels = VQBitmapEnlargement::averageXPixels(pixels, k);
        dx *= k;
    }
    if (pixels && dy * w.SY < 0.5) {
        const int k = roundedAtLeastOne(1 / (dy * w.SY));
        pixels = VQBitmapEnlargement::averageYPixels(pixels, k);
        dy *= k;
    }
    if (!pixels) return group;
    // Measured before any replication below, which adds pixels but must not enlarge the rectangle
    // they fill.
    const double width = pixels->pixelsWide() * dx, height = pixels->pixelsHigh() * dy;
    int code = 2;
    if (dx * w.SX > 1 && dy * w.SY > 1) {
        code = 1;
    } else if (dx * w.SX > 2.5 || dy * w.SY > 2.5) {
        auto bigger = VQBitmapEnlargement::replicateRowColumn(pixels, roundedAtLeastOne(dx * w.SX / 2),
                                                              roundedAtLeastOne(dy * w.SY / 2));
        if (bigger) pixels = bigger;
    }
    // Starts at the edge of the first pixel taken, not at the window's edge, and uses the original
    // pixel size, because c0 and r0 count unaveraged pixels. Otherwise the image would shift by
    // part of a pixel.
    const _Point2D corner{drawInside_.x + c0 * dx0, drawInside_.y + r0 * dy0};
    const VQRect rect{(corner.x - p.x) * s + q.x, (corner.y - p.y) * s + q.y, width * s, height * s};
    auto node = VQDrawingBitmap::createBitmap(pixels, rect);
    if (!node) return group;
    node->setInterpolation(code);
    group->addObject(node);
    if (reduced) {
        auto mapped = reduced->scaleWith2D(combineScaleBy(s, p, q));
        // Simplified after the mapping, so that the 0.1 applies to the magnified drawing and not
        // to data units.
        if (mapped) mapped = mapped->simplifyAllowingError(0.1);
        if (mapped && !mapped->isEmpty()) group->setCrop(drawingObject(mapped));
    }
    return group;
}
