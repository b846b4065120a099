#pragma once
// A leaf of cubic Bézier paths given as control points: a 2 × N array in
// drawing coordinates whose paths each begin with a header column (0, c)
// followed by c columns, the start point and then three columns per cubic
// piece (first control point, second control point, end point). Smooth
// plot lines and their fills are drawn this way, one exact piece per
// interval of the spline, instead of being sampled.
//
// A header count of 2 is a straight line, 3k + 1 a start point and k
// segments, 1 a lone point (it counts in the bounds and draws nothing); of
// any other count only the complete segments are used. Derived forms
// (copies, magnified and scaled nodes, the part inside a rectangle) stay
// Bézier leaves and keep the fill mark.
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Quartz/VQDrawingPath.h"

class VQDoubleArrayContainer;

// Writes control points in the column form above, path by path.
class VQCubicBezierColumns {
public:
    // A new path from p (the path before it ends).
    void start(_Point2D p);
    // A piece to e through the control points a and b, from the last point.
    void piece(_Point2D a, _Point2D b, _Point2D e);
    // A straight piece to e: control points at a third and two thirds.
    void line(_Point2D e);
    bool open() const { return open_; }
    _Point2D last() const { return last_; }
    void finish();
    // The columns written (ends the path); no storage when there are none.
    DoubleArray array();

private:
    void put(_Point2D p);
    std::vector<double> v_;
    size_t header_ = 0;
    _Point2D last_{0, 0};
    bool open_ = false;
};

class VQDrawingCubicBezier : public VQDrawingPath {
public:
    using Ptr = std::shared_ptr<VQDrawingCubicBezier>;
    static constexpr const char* kInvalidSize = "+ (VQDrawingCubicBezier *)createWithArray: array has invalid size.";
    // The key under which a curve filled whatever its style says is marked
    // in a drawing description (readers that do not know it skip it).
    static constexpr const char* kFillCurveKey = "Fill Curve";

    // None, after the message kInvalidSize, for an array of another shape
    // (not two rows and one page, a header that is not a whole count of at
    // least one or runs past the end). No array gives an empty node.
    static Ptr createWithArray(const std::shared_ptr<VQDoubleArrayContainer>& array);
    static Ptr createWithArray(const DoubleArray& columns);
    // Whether the columns are in the form above.
    static bool validArray(const DoubleArray& columns);
    // None for a description of another shape (no two-row points, a header
    // count below 2, not whole or past the last column).
    static VQDrawingBasic::Ptr createFromQXG(const platform::PropertyList& entry, VQDataStorage* file);

    explicit VQDrawingCubicBezier(DoubleArray columns) : columns_(std::move(columns)) {}
    std::string className() const override { return "VQDrawingCubicBezier"; }

    const DoubleArray& controlPoints() const { return columns_; }
    long howManyControlPoints() const { return columns_.IsEmpty() ? 0 : columns_.n(); }
    bool isEmpty() const override { return howManyControlPoints() == 0; }
    // Filled whatever its style says (a style that fills fills as well).
    void shouldFillCurve() { fillCurve_ = true; }
    bool fillsCurve() const { return fillCurve_; }
    // The reduced copy a large stroked curve is drawn from (none when the
    // curve does not qualify); built once, on first use.
    std::optional<DoubleArray> coarseControlPoints() const;

    // The curve cut to the rectangle: a stroked one split at its crossings
    // with the edges (the rectangle grown by the line width), a filled one
    // clipped as a region, its outline running along the edges where it
    // left the rectangle. The receiver when nothing changes; none when the
    // result is more than 10000 units high.
    Ptr simplifyOutside(const VQRect& rect) const;

    std::string textDescription() const override;
    std::string description() const override;
    std::optional<platform::PropertyList> qxgDescription() const override;
    VQRect computeBoundingRectangle() const override;
    void drawPathToContext(VQDrawingContext& context) const;
    void drawToCurrentContext(VQDrawingContext& context) const override;
    void clipWithPath(VQDrawingContext& context) const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    // Even–odd rule; straight two-point pieces are ignored.
    bool pointLiesInside(_Point2D p) const override;
    void addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                    const std::optional<std::string>& styleString) const override;
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr magnifyXY(double fx, double fy) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    int64_t memoryUsed() const override;

private:
    // A node of other control points with this node's fill mark.
    Ptr derived(DoubleArray columns) const;
    Ptr clipStroke(const VQRect& rect) const;
    Ptr clipRegion(const VQRect& rect) const;

    DoubleArray columns_;
    bool fillCurve_ = false;
    mutable std::mutex coarseLock_;
    mutable bool checkedLargePath_ = false;
    mutable std::optional<DoubleArray> coarse_;
};
