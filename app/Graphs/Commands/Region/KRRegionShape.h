#pragma once
// The shapes of the region command without any drawing: the tilted ellipse
// inscribed in a box (from the quadratic form u²/a² + v²/b² − 2f·uv/(ab) =
// 1 − f²), and the test of data points against a region of each type, with
// the mask column it gives for a point collection.
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>

#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQBoundingRange.h"

class PointCollection2D;
class VQCharacterArrayContainer;
class VQDoubleArrayContainer;

struct KRRegionEllipse {
    _Point2D center;
    double firstAxis, secondAxis, angle;
};
struct KRRegionDiagonal {
    _Point2D from, to;
};
using KRRegionTilted = std::variant<KRRegionEllipse, KRRegionDiagonal>;

// Region type tags.
enum KRRegionType : int32_t { kRegionEllipse = 1, kRegionRectangle = 2, kRegionRounded = 3, kRegionTilted = 4 };

// The tilted ellipse of ellipticity f (clamped by the caller to [-1, 1]) in
// the box, or the diagonal it collapses onto for |f| >= 1. None for a box of
// zero or non-finite width or height, which has no ellipse.
std::optional<KRRegionTilted> KRTiltedEllipseInBox(double xmin, double xmax, double ymin, double ymax, double f);

// Which data points lie inside a region: rectangles (and rounded ones, whose
// corners are ignored) include their edges, ellipses exclude their outline.
// On a logarithmic axis the ellipses are tested in ln of that coordinate.
class KRRegionMaskTest {
public:
    // None when either range is not found or empty.
    static std::optional<KRRegionMaskTest> create(int32_t type, double f, const VQBoundingRange& x,
                                                  const VQBoundingRange& y, bool xLog, bool yLog);
    bool inside(double x, double y) const;
    // Calls `use` with a predicate (x, y) → inside specialised for the
    // shape, so that a loop over millions of points has no dispatch inside.
    template <class Use>
    void withPredicate(Use&& use) const;

private:
    int32_t type_ = kRegionRectangle;
    bool xLog_ = false, yLog_ = false;
    bool nothingInside_ = false;
    double xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
    double cx_ = 0, cy_ = 0, kx_ = 0, ky_ = 0;
    double cosT_ = 1, sinT_ = 0, k1_ = 0, k2_ = 0;
};

// One entry per row: "Values" 1 inside, 0 outside; "Mask" 1 where the row has
// a point. With point numbers, the column is as long as the largest number
// plus one (points need not come in row order) and rows without a point are
// masked off; without, one entry per point, all unmasked.
struct KRRegionMaskColumn {
    std::shared_ptr<VQDoubleArrayContainer> values;
    std::shared_ptr<VQCharacterArrayContainer> mask;
};
KRRegionMaskColumn KRRegionMaskColumnFor(const PointCollection2D& points, const KRRegionMaskTest& test);
