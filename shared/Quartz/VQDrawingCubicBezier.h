#pragma once
// A leaf of cubic Bézier paths given as control points: a 2 × N array in
// drawing coordinates whose paths each begin with a header column (0, c)
// followed by c columns, the start point and then three columns per cubic
// piece (first control point, second control point, end point). Smooth
// plot lines and their fills are drawn this way, one exact piece per
// interval of the spline, instead of being sampled.
//
// Drawn, clipped, hit-tested and written like the graphics-path leaf it
// extends; derived forms (copies, magnified and scaled nodes, the part near
// a rectangle) stay Bézier leaves and keep the fill mark.
#include <memory>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"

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

class VQDrawingCubicBezier : public VQDrawingPathFromCGPath {
public:
    using Ptr = std::shared_ptr<VQDrawingCubicBezier>;
    static constexpr const char* kInvalidSize = "+ (VQDrawingCubicBezier *)createWithArray: array has invalid size.";

    // None, after the message kInvalidSize, for an array of another shape
    // (not two rows, a header that is not (0, 1 + 3k) or runs past the end).
    static Ptr createWithArray(const std::shared_ptr<VQDoubleArrayContainer>& array);
    static Ptr createWithArray(const DoubleArray& columns);
    // Whether the columns are in the form above.
    static bool validArray(const DoubleArray& columns);

    VQDrawingCubicBezier(DoubleArray columns, std::shared_ptr<const platform::GraphicsPath> path);
    std::string className() const override { return "VQDrawingCubicBezier"; }

    const DoubleArray& controlPoints() const { return columns_; }
    long howManyControlPoints() const { return columns_.IsEmpty() ? 0 : columns_.n(); }
    bool isEmpty() const override { return howManyControlPoints() == 0; }
    // Filled whatever its style says (a style that fills fills as well).
    void shouldFillCurve() { fillCurve_ = true; }
    bool fillsCurve() const { return fillCurve_; }

    // The paths near the rectangle: a piece whose control points reach into
    // it is kept whole (so the part inside is exact); a piece wholly outside
    // one side of it is dropped from a stroked curve, and in a filled one
    // becomes straight lines between its ends moved onto the rectangle's
    // edge, which leaves the filled area inside the rectangle unchanged.
    Ptr simplifyOutside(const VQRect& rect) const;

    void drawToCurrentContext(VQDrawingContext& context) const override;
    bool hitTestForPointScale(_Point2D p, double scale) const override;
    VQDrawingBasic::Ptr copy() const override;
    VQDrawingBasic::Ptr magnify(double f) const override;
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const override;
    int64_t memoryUsed() const override;

private:
    // A node of other control points with this node's style, fill mark and description.
    Ptr derived(DoubleArray columns) const;

    DoubleArray columns_;
    bool fillCurve_ = false;
};
