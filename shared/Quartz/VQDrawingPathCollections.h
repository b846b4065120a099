#pragma once
// Leaves that draw many equal primitives from one array with one style:
// circles from a 3 x N array (x, y, radius per column) and independent
// line segments from a 4 x N array (x1, y1, x2, y2), optionally each
// segment in its own colour (3 or 4 x N: red, green, blue [, alpha]).
#include <memory>

#include "shared/Quartz/VQDrawingPath.h"

class VQArrayContainer;
class VQDoubleArrayContainer;

class VQDrawingPathCircleCollection : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingPathCircleCollection>;
    using Array = std::shared_ptr<VQDoubleArrayContainer>;
    static constexpr size_t kNotFound = static_cast<size_t>(INT64_MAX);

    // None for no array or an empty one; none with a message when it is not 3 x N x 1.
    static Ptr createFromArray(const std::shared_ptr<VQArrayContainer>& array);
    explicit VQDrawingPathCircleCollection(Array centersAndRadius) : array_(std::move(centersAndRadius)) {}
    std::string className() const override { return "VQDrawingPathCircleCollection"; }

    const Array& centersAndRadius() const { return array_; }
    void shouldFillCurve() { fillCurve_ = true; }
    bool isEmpty() const override;
    int64_t memoryUsed() const override;
    std::string textDescription() const override;
    size_t whichCenterWasHit(_Point2D p) const;

    std::optional<platform::PropertyList> qxgDescription() const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                    const std::optional<std::string>& styleString) const override;
    void drawPathToContext(VQDrawingContext& context) const;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    void clipWithPath(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double, double) const override { return self(); }

private:
    long count() const;
    const double* column(long i) const;

    Array array_;
    bool fillCurve_ = false;
};

class VQDrawingPathLineCollection : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingPathLineCollection>;
    using Array = std::shared_ptr<VQDoubleArrayContainer>;
    static constexpr long kMaxSegments = 400'000;

    // None for no or empty segments; none with "Invalid line array object"
    // or "Invalid line color object" for arrays of the wrong shape.
    static Ptr createLines(const std::shared_ptr<VQArrayContainer>& segments,
                           const std::shared_ptr<VQArrayContainer>& colors);
    VQDrawingPathLineCollection(Array segments, Array colors);
    std::string className() const override { return "VQDrawingPathLineCollection"; }

    const Array& lineSegments() const { return segments_; }
    const Array& colorList() const { return colors_; }
    bool isEmpty() const override { return count() == 0; }
    int64_t memoryUsed() const override;
    std::string textDescription() const override;

    std::optional<platform::PropertyList> qxgDescription() const override;
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);
    void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                    const std::optional<std::string>& styleString) const override;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    VQRect computeBoundingRectangle() const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override;
    VQDrawingBasic::Ptr simplifyForBitmapAfterScale(double scale, double pixelSize) const override;

private:
    long count() const;
    // The segments whose end points do not both lie beyond one side of the window.
    Ptr keepWithin(double xmin, double ymin, double xmax, double ymax, double s, _Point2D p, _Point2D q,
                   bool map) const;

    Array segments_;
    Array colors_;
};
