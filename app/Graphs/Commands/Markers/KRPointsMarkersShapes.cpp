/*
 * Provides marker geometry in two forms: tables of offsets for a marker of size 1, which are
 * multiplied by the size and added to a centre, and functions that add circles, lines and arcs
 * straight to a graphics path. The tables are built once as constants, and two of the lookup
 * functions hand out references to them by marker type. LoopPath gathers the points of many loops
 * in two parallel vectors, and container() copies them into one path object at the end.
 */
#include "app/Graphs/Commands/Markers/KRPointsMarkersShapes.h"

#include <cmath>
#include <numbers>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQMarkerTypes.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace kr_markers {

using namespace vqmarkers;

void LoopPath::reserve(size_t columns) {
    x_.reserve(columns);
    y_.reserve(columns);
}

// The count must equal the number of points pushed right after it, because headers and points
// share the same columns. A closed triangle writes (0, 4) and then 4 points, so it takes 5
// columns, and a segment takes 3.
void LoopPath::header(double n) {
    x_.push_back(0);
    y_.push_back(n);
}

// Needs at least one offset, since front() of an empty vector is undefined. outlineOffsets()
// answers an empty list for types without an outline, so test for that first; closedAbsolute() has
// the same precondition.
void LoopPath::closedLoop(double cx, double cy, double s, const std::vector<_Point2D>& offsets) {
    header(static_cast<double>(offsets.size() + 1));
    for (const auto& o : offsets) {
        x_.push_back(cx + o.x * s);
        y_.push_back(cy + o.y * s);
    }
    x_.push_back(cx + offsets.front().x * s);
    y_.push_back(cy + offsets.front().y * s);
}

void LoopPath::closedAbsolute(const std::vector<_Point2D>& pts) {
    header(static_cast<double>(pts.size() + 1));
    for (const auto& p : pts) {
        x_.push_back(p.x);
        y_.push_back(p.y);
    }
    x_.push_back(pts.front().x);
    y_.push_back(pts.front().y);
}

void LoopPath::segment(double ax, double ay, double bx, double by) {
    header(2);
    x_.push_back(ax);
    y_.push_back(ay);
    x_.push_back(bx);
    y_.push_back(by);
}

void LoopPath::openLoop(const std::vector<_Point2D>& pts) {
    header(static_cast<double>(pts.size()));
    for (const auto& p : pts) {
        x_.push_back(p.x);
        y_.push_back(p.y);
    }
}

std::shared_ptr<VQContainerPath2D> LoopPath::container() const {
    const long n = static_cast<long>(x_.size());
    MutableDoubleArray a(2, n, 1);
    double* d = a.Pointer();
    // Interleaves the two vectors, column i going to places 2i and 2i + 1.
    for (long i = 0; i < n; ++i) {
        d[2 * i] = x_[i];
        d[2 * i + 1] = y_[i];
    }
    return VQContainerPath2D::createPathFromObject(Path2D(a));
}

namespace {

// The radii are reused in turn when there are fewer of them than angles: with two, the star's
// point at 18 degrees lies at 0.5 and the next, at 54, at kStarInner. The list of radii must not
// be empty, as its size is the divisor.
std::vector<_Point2D> polar(const std::vector<double>& degrees, const std::vector<double>& radii) {
    std::vector<_Point2D> out;
    for (size_t i = 0; i < degrees.size(); ++i) {
        const double a = degrees[i] * std::numbers::pi / 180;
        out.push_back({radii[i % radii.size()] * std::cos(a), radii[i % radii.size()] * std::sin(a)});
    }
    return out;
}

// Has static storage because the lookups below return references, also for types without a table.
const std::vector<_Point2D> kNone;
const std::vector<_Point2D> kTriangleOutline{{-kT, -0.25}, {kT, -0.25}, {0, 0.5}};
const std::vector<_Point2D> kBoxOutline{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
const std::vector<_Point2D> kDiamondOutline{{0, -0.5}, {0.5, 0}, {0, 0.5}, {-0.5, 0}};
const std::vector<_Point2D> kTriangleDownOutline{{kT, 0.25}, {-kT, 0.25}, {0, -0.5}};
const std::vector<_Point2D> kTriangleLeftOutline{{-0.5, 0}, {0.25, -kT}, {0.25, kT}};
const std::vector<_Point2D> kTriangleRightOutline{{0.5, 0}, {-0.25, kT}, {-0.25, -kT}};
const std::vector<_Point2D> kStarOutline = polar({18, 54, 90, 126, 162, 198, 234, 270, 306, 342}, {0.5, kStarInner});
const std::vector<_Point2D> kPentagonOutline = polar({90, 162, 234, 306, 18}, {0.5});
const std::vector<_Point2D> kHexagonOutline = polar({0, 60, 120, 180, 240, 300}, {0.5});

const std::vector<_Point2D> kPlusSegments{{0, -0.5}, {0, 0.5}, {-0.5, 0}, {0.5, 0}};
const std::vector<_Point2D> kCrossSegments{{-kA, -kA}, {kA, kA}, {kA, -kA}, {-kA, kA}};
const std::vector<_Point2D> kAsteriskHeavySegments{{-kT, -0.25}, {kT, 0.25}, {kT, -0.25}, {-kT, 0.25}, {0, -0.5}, {0, 0.5}};
// Five spokes as pairs, each from the centre to a corner of the pentagon, so 10 points in all.
std::vector<_Point2D> asterisk() {
    std::vector<_Point2D> out;
    for (const auto& p : polar({90, 162, 234, 306, 18}, {0.5})) {
        out.push_back({0, 0});
        out.push_back(p);
    }
    return out;
}
const std::vector<_Point2D> kAsteriskSegments = asterisk();

} // namespace

const std::vector<_Point2D>& outlineOffsets(int64_t type) {
    switch (type) {
    case kTriangle: case kSolidTriangle: return kTriangleOutline;
    // The half boxes get the outline of the whole box; their solid half comes separately from
    // halfRectangleOffsets().
    case kBox: case kSolidBox: case kLeftBox: case kRightBox: case kUpBox: case kDownBox: return kBoxOutline;
    case kDiamond: case kSolidDiamond: return kDiamondOutline;
    case kTriangleDown: case kSolidTriangleDown: return kTriangleDownOutline;
    case kTriangleLeft: case kSolidTriangleLeft: return kTriangleLeftOutline;
    case kTriangleRight: case kSolidTriangleRight: return kTriangleRightOutline;
    case kStar: case kFilledStar: return kStarOutline;
    case kPentagon: return kPentagonOutline;
    case kHexagon: return kHexagonOutline;
    default: return kNone;
    }
}

const std::vector<_Point2D>& segmentOffsets(int64_t type) {
    switch (type) {
    case kPlus: return kPlusSegments;
    case kCross: return kCrossSegments;
    case kAsteriskHeavy: return kAsteriskHeavySegments;
    case kAsterisk: return kAsteriskSegments;
    default: return kNone;
    }
}

std::vector<_Point2D> halfRectangleOffsets(int64_t type) {
    switch (type) {
    case kLeftBox: return {{-0.5, -0.5}, {0, -0.5}, {0, 0.5}, {-0.5, 0.5}};
    case kRightBox: return {{0, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {0, 0.5}};
    case kUpBox: return {{-0.5, 0}, {0.5, 0}, {0.5, 0.5}, {-0.5, 0.5}};
    case kDownBox: return {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0}, {-0.5, 0}};
    default: return {};
    }
}

void addCircle(platform::GraphicsPath& path, double x, double y, double s) {
    path.addEllipseInRect(platform::GraphicsRect{x - s / 2, y - s / 2, s, s});
}

void addSymbolLines(platform::GraphicsPath& path, int64_t type, double x, double y, double s) {
    addCircle(path, x, y, s);
    if (type == kMale) {
        // The shaft starts on the circle at 45 degrees, at s / 2 from the centre, and ends at 1.5
        // s from it. For s = 8 that is about 2.83 to 8.49 in both x and y, with arrowhead strokes
        // 6 long.
        const double a = 0.35355339059327373 * s, tip = 1.0606601717798212 * s;
        path.moveTo(x + a, y + a);
        path.lineTo(x + tip, y + tip);
        path.moveTo(x + tip - 0.75 * s, y + tip);
        path.lineTo(x + tip, y + tip);
        path.lineTo(x + tip, y + tip - 0.75 * s);
    } else {
        // Every type other than kMale ends up here, so the caller must pass only the symbol types.
        path.moveTo(x, y - 0.5 * s);
        path.lineTo(x, y - 1.5 * s);
        path.moveTo(x - 0.5 * s, y - s);
        path.lineTo(x + 0.5 * s, y - s);
    }
}

void addWedge(platform::GraphicsPath& path, int64_t type, double x, double y, double s) {
    constexpr double d = std::numbers::pi / 180;
    struct Wedge {
        double sx, sy, start, end;
    };
    // Right, bottom, left, top, 15 and 45, in tag order.
    static const Wedge table[] = {{0, -0.5, -90, 90},  {-0.5, 0, -180, 0}, {0, 0.5, -270, -90},
                                  {0.5, 0, 0, 180},    {0, 0, 0, 90},      {0, 0, 180, 90}};
    // The table is indexed by type - kWedgeRight, so its rows must follow the tags; this catches a
    // changed number of tags but not a changed order.
    static_assert(std::size(table) == kWedge45 - kWedgeRight + 1);
    if (vqmarkers::outlineOf(type) != vqmarkers::Outline::Wedge) return;
    const Wedge& w = table[type - kWedgeRight];
    // Only the last row needs this: 180 to 90 becomes 180 to 450, a sector of 270 degrees.
    double end = w.end;
    // Counter-clockwise from start to end: an end below the start goes round.
    if (end < w.start) end += 360;
    // For the four half discs this is the arc's own first point, so closing the path draws the
    // diameter; for the last two it is the centre, which gives a sector.
    path.moveTo(x + w.sx * s, y + w.sy * s);
    path.addArc(x, y, s / 2, w.start * d, end * d, false);
    path.closeSubpath();
}

} // namespace kr_markers
