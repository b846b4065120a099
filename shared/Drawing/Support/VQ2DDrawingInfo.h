#pragma once
// Drawing information with one affine mapping per axis: drawing x =
// x·scaleX + shiftX, drawing y = y·scaleY + shiftY (scale first, then shift).
#include "shared/Classes/Box2D.h"
#include "shared/Classes/VQBoundingBox2D.h"
#include "shared/Drawing/Support/VQDrawingInfo.h"

class VQ2DDrawingInfo : public VQDrawingInfo {
public:
    VQ2DDrawingInfo() = default;
    void reset() override;

    // Fits the box into the rectangle: the box's lower-left corner lands on
    // the rectangle's origin; nearly equal scales become equal.
    void setScaleToGoFromInto(const VQBoundingBox2D& box, const VQRect& rect);
    void setScaleXY(double s) { scaleX_ = scaleY_ = s; }
    void setScaleX(double s) { scaleX_ = s; }
    void setScaleY(double s) { scaleY_ = s; }
    void setShiftX(double s) { shiftX_ = s; }
    void setShiftY(double s) { shiftY_ = s; }
    void setShiftXShiftY(double x, double y) {
        shiftX_ = x;
        shiftY_ = y;
    }
    // scaleX; a debug message first when the two scales differ.
    double scaleXY() const;
    double scaleX() const override { return scaleX_; }
    double scaleY() const override { return scaleY_; }
    double shiftX() const override { return shiftX_; }
    double shiftY() const override { return shiftY_; }

    bool isEqual(const VQDrawingInfo* other) const { return sameScalingInformation(other); }
    // Scales, shifts, graph and draw regions all exactly equal (a NaN never is).
    bool sameScalingInformation(const VQDrawingInfo* other) const override;

    double transformX(double x) const override { return x * scaleX_ + shiftX_; }
    double transformY(double y) const override { return y * scaleY_ + shiftY_; }
    VQRect transformBox(const Box2D& box) const;
    // Whether the mapped box overlaps the draw region (interiors; flags not looked at).
    bool intersectionWith(const VQBoundingBox2D& box) const;
    _Point2D transform2DPoint(_Point2D p) const { return _Point2D{transformX(p.x), transformY(p.y)}; }
    _Point2D fromScreenToCoordinates(_Point2D p) const override;
    // The rectangle mapped back; the ends are not sorted.
    Box2D regionInCoordinates(const VQRect& rect) const;

private:
    double scaleX_ = 1, scaleY_ = 1, shiftX_ = 0, shiftY_ = 0;
};
