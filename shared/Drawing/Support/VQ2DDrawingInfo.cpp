/*
 * Fits a data box into a drawing rectangle and maps boxes, points and regions between the two
 * spaces. A fit stores one scale and shift per axis, and the conversions read those fields, so it
 * must come before them. The inverse conversions divide by the scales, so they need both to be
 * nonzero.
 */
#include "shared/Drawing/Support/VQ2DDrawingInfo.h"

#include <cmath>

#include "shared/Support/Errors/VQMessageCenter.h"

void VQ2DDrawingInfo::reset() {
    VQDrawingInfo::reset();
    scaleX_ = scaleY_ = 1;
    shiftX_ = shiftY_ = 0;
}

void VQ2DDrawingInfo::setScaleToGoFromInto(const VQBoundingBox2D& box, const VQRect& rect) {
    double w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    scaleX_ = w > 0 ? rect.width / w : 0;
    scaleY_ = h > 0 ? rect.height / h : 0;
    // A flat box borrows the other axis's scale: width 0 and height 10 into 100 by 50 gives 5 for
    // both. A single point leaves both at 0.
    if (scaleX_ == 0) scaleX_ = scaleY_;
    if (scaleY_ == 0) scaleY_ = scaleX_;
    if (std::fabs(scaleX_ - scaleY_) < 0.0001 * scaleX_) scaleX_ = scaleY_;
    // Uses the final scales, so it must follow the adjustments above; otherwise xmin would not
    // land on rect.x.
    shiftX_ = rect.x - box.xmin * scaleX_;
    shiftY_ = rect.y - box.ymin * scaleY_;
}

double VQ2DDrawingInfo::scaleXY() const {
    if (scaleX_ != scaleY_) VQMessageCenter::addMessage("Debug: scaleX and scaleY are not the same.");
    return scaleX_;
}

bool VQ2DDrawingInfo::sameScalingInformation(const VQDrawingInfo* other) const {
    const VQRect zero;
    const VQRect& g = other ? other->graphRegion() : zero;
    const VQRect& d = other ? other->drawRegion() : zero;
    // A null other counts as scales of 0, so it never matches a freshly reset mapping, whose
    // scales are 1.
    return scaleX_ == (other ? other->scaleX() : 0) && scaleY_ == (other ? other->scaleY() : 0) &&
           shiftX_ == (other ? other->shiftX() : 0) && shiftY_ == (other ? other->shiftY() : 0) &&
           graphRegion() == g && drawRegion() == d;
}

VQRect VQ2DDrawingInfo::transformBox(const Box2D& box) const {
    return VQRect{box.xmin * scaleX_ + shiftX_, box.ymin * scaleY_ + shiftY_, (box.xmax - box.xmin) * scaleX_,
                  (box.ymax - box.ymin) * scaleY_};
}

bool VQ2DDrawingInfo::intersectionWith(const VQBoundingBox2D& box) const {
    return VQRectIntersects(transformBox(CreateBox2D(box.xmin, box.xmax, box.ymin, box.ymax)), drawRegion());
}

_Point2D VQ2DDrawingInfo::fromScreenToCoordinates(_Point2D p) const {
    return _Point2D{(p.x - shiftX_) / scaleX_, (p.y - shiftY_) / scaleY_};
}

Box2D VQ2DDrawingInfo::regionInCoordinates(const VQRect& r) const {
    return CreateBox2D((r.x - shiftX_) / scaleX_, (r.x + r.width - shiftX_) / scaleX_, (r.y - shiftY_) / scaleY_,
                       (r.y + r.height - shiftY_) / scaleY_);
}
