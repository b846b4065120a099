#pragma once
// A leaf that draws one small drawing, the stamp, at many positions: the
// marker cloud of a scatter plot is one such node. The stamp is drawn once
// (on a bitmap once per sub-pixel placement) and its picture composited at
// every offset, in order; a PDF holds it once as a form, an SVG once as a
// definition each copy uses. A large stamp, a crop to one survivor and
// scaled copies go through the expansion into an ordinary group of shifted
// copies.
//
// Copy i has its stamp origin at (x_i − shift.x, y_i − shift.y); its stamp
// box is that origin with the node's size.
#include <memory>

#include "shared/Quartz/VQDrawingBasic.h"

class VQDrawingGroup;
class VQFloatArrayContainer;

class VQDrawingRepeated : public VQDrawingElement {
public:
    using Ptr = std::shared_ptr<VQDrawingRepeated>;
    using OffsetsPtr = std::shared_ptr<VQFloatArrayContainer>;
    // Stamp boxes above this area (square drawing units) are drawn expanded.
    static constexpr double kLayerAreaLimit = 250000;

    // None when there are no offsets or they are not two rows.
    static Ptr drawing(std::shared_ptr<VQDrawingGroup> stamp, _Point2D size, _Point2D shift, OffsetsPtr offsets);
    VQDrawingRepeated(std::shared_ptr<VQDrawingGroup> stamp, _Point2D size, _Point2D shift, OffsetsPtr offsets);
    // None for a description of another shape.
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    std::string className() const override { return "VQDrawingRepeated"; }

    const std::shared_ptr<VQDrawingGroup>& object() const { return stamp_; }
    void setObject(std::shared_ptr<VQDrawingGroup> stamp);
    const OffsetsPtr& offsets() const { return offsets_; }
    long count() const;
    _Point2D size() const { return size_; }
    _Point2D shift() const { return shift_; }

    // A group of shifted copies of the stamp, one per offset in order.
    std::shared_ptr<VQDrawingGroup> expandObject() const;
    Ptr setMinimumLineWidth(double width) const;

    VQDrawingBasic::Ptr copy() const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    std::string textDescription() const override;
    std::optional<platform::PropertyList> qxgDescription() const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    VQRect computeBoundingRectangle() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    // The magnifier's form: the expanded group, scaled.
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    bool containsTransparency() const override;
    VQDrawingBasic::Ptr nonTransparentVersion() const override;
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override;
    void drawToCurrentContext(VQDrawingContext& context) const override;

private:
    VQRect stampBox(long i) const;
    Ptr withOffsets(OffsetsPtr offsets) const;

    std::shared_ptr<VQDrawingGroup> stamp_;
    OffsetsPtr offsets_;
    _Point2D size_, shift_;
};
