#pragma once
// Redraws a part of a drawing sharply when it is shown magnified. A drawing
// group carries one of these as its higher-quality callback; asked to scale
// by s around p, move the centre to q and crop to K, the object rebuilds its
// content for that view from its source (a drawing tree, a bitmap, a
// command's data) instead of enlarging the coarse drawing. A point z of the
// drawing goes to (z - p)·s + q.
//
// The base records the mapping from data to drawing with which the content
// was made (drawing = data·scale + shift) and the magnification it stands
// for, and offers the mapping arithmetic the subclasses share.
#include <memory>

#include "platform/ImageIO/BitmapImage.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "shared/Variables/2D/Containers/VQContainerRegion2D.h"
#include "shared/Variables/2D/ShiftScale2D/VQContainerShiftScale2D.h"

class VQDrawHighQuality2D : public VQDrawingHighQualityCallback {
public:
    using Ptr = std::shared_ptr<VQDrawHighQuality2D>;

    VQDrawHighQuality2D() = default;
    static Ptr createEmpty() { return std::make_shared<VQDrawHighQuality2D>(); }
    std::string description() const override { return "VQDrawHighQuality2D"; }

    double shiftX() const { return shiftX_; }
    double shiftY() const { return shiftY_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double magnification() const { return magnification_; }
    // Stored as given (negative or unequal scales included).
    void setShiftXShiftYScaleXScaleY(double shiftX, double shiftY, double scaleX, double scaleY);
    void setCroppingPath(VQContainerPath2D::Ptr path) { cropPath_ = std::move(path); }
    const VQContainerPath2D::Ptr& cropPath() const { return cropPath_; }
    // Points added around the visible rectangle on every side.
    static constexpr double padding() { return 3; }

    // The base has nothing to redraw: an empty group.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const override;

    // The rectangle moved by the magnification, then intersected with K.
    static VQRect mapRectangle(const VQRect& rect, double s, _Point2D p, _Point2D q, const VQRect& K);
    // The data that lands inside K (padded) under the combined mapping.
    VQContainerRegion2D::Ptr spaceCroppingFor(const VQRect& K, double s, _Point2D p, _Point2D q) const;
    // The combined mapping: data to magnified drawing.
    VQContainerShiftScale2D::Ptr combineScaleBy(double s, _Point2D p, _Point2D q) const;
    // Gives another object the combined mapping and multiplies its magnification by s.
    void mapScaleBy(VQDrawHighQuality2D& other, double s, _Point2D p, _Point2D q) const;

    // A group holding the drawing that redraws it enlarged rather than
    // scaling a picture of it (titles, labels, texts, images).
    static VQDrawingGroup::Ptr graphicThatMagnifies(const VQDrawingBasic::Ptr& drawing);

protected:
    // The visible data window [x0, x0 + w] x [y0, y0 + h] for K.
    struct Window {
        double x0, y0, width, height, X0, Y0, SX, SY;
    };
    Window visibleWindow(const VQRect& K, double s, _Point2D p, _Point2D q) const;

private:
    double shiftX_ = 0, shiftY_ = 0, scaleX_ = 1, scaleY_ = 1;
    double magnification_ = 1;
    VQContainerPath2D::Ptr cropPath_;
};

// Re-renders a drawing tree at the new magnification: lines, fonts and
// coordinates are enlarged, not the picture.
class VQDrawHighQuality2DZoomedGraphic : public VQDrawHighQuality2D {
public:
    explicit VQDrawHighQuality2DZoomedGraphic(VQDrawingGroup::Ptr entry) : entry_(std::move(entry)) {}
    static std::shared_ptr<VQDrawHighQuality2DZoomedGraphic> createWith(VQDrawingGroup::Ptr entry) {
        return std::make_shared<VQDrawHighQuality2DZoomedGraphic>(std::move(entry));
    }
    std::string description() const override { return "VQDrawHighQuality2DZoomedGraphic"; }
    const VQDrawingGroup::Ptr& entry() const { return entry_; }
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const override;

private:
    VQDrawingGroup::Ptr entry_;
};

// Re-samples only the visible pixels of a bitmap drawn into a rectangle:
// pixels smaller than half a point on screen are averaged, large ones are
// drawn crisp, so the work follows the visible area, not the bitmap's size.
class VQDrawHighQuality2D_NSBitmap : public VQDrawHighQuality2D {
public:
    using Bitmap = std::shared_ptr<const platform::BitmapImage>;
    VQDrawHighQuality2D_NSBitmap(Bitmap bitmap, const VQRect& drawInside)
        : bitmap_(std::move(bitmap)), drawInside_(drawInside) {}
    std::string description() const override { return "VQDrawHighQuality2D_NSBitmap"; }
    const Bitmap& bitmap() const { return bitmap_; }
    const VQRect& drawInside() const { return drawInside_; }
    int interpolation() const { return interpolation_; }
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& K) const override;

private:
    Bitmap bitmap_;
    VQRect drawInside_;
    int interpolation_ = 1;
};
