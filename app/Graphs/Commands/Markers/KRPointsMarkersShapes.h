#pragma once
// The geometry of the marker types and the small builders the marker
// services share: loop-form paths, the outline of a marker as offsets
// times its size, and the paths that hold circles and arcs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/GraphicsContext/GraphicsPath.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Classes/VQRect.h"

class VQContainerPath2D;

namespace kr_markers {

inline constexpr double kT = 0.43301270189221935;  // √3/4: half the side of the triangles
inline constexpr double kA = 0.35355339059327373;  // √2/4: the arms of the cross
inline constexpr double kStarInner = 0.19098300562505255;
inline constexpr double kInvSqrtPi = 0.5641895835477563;

// A path in loop form: each loop a header (0, n) followed by its n points.
class LoopPath {
public:
    void reserve(size_t columns);
    // A closed loop through centre + s·offsets, the first point repeated.
    void closedLoop(double cx, double cy, double s, const std::vector<_Point2D>& offsets);
    // A closed loop through the points given, the first point repeated.
    void closedAbsolute(const std::vector<_Point2D>& pts);
    void segment(double ax, double ay, double bx, double by);
    // An open loop through the points as given.
    void openLoop(const std::vector<_Point2D>& pts);
    bool empty() const { return x_.empty(); }
    size_t columns() const { return x_.size(); }
    std::shared_ptr<VQContainerPath2D> container() const;

private:
    void header(double n);
    std::vector<double> x_, y_;
};

// The closed outline of the polygons and half boxes as offsets times the
// size (counter-clockwise); empty for the other types.
const std::vector<_Point2D>& outlineOffsets(int64_t type);
// The open segments of the plus, the cross and the asterisks (pairs of points, times the size).
const std::vector<_Point2D>& segmentOffsets(int64_t type);
// The solid half rectangle of the half boxes as a closed outline; empty otherwise.
std::vector<_Point2D> halfRectangleOffsets(int64_t type);

// The circle of diameter s (the ellipse in its square).
void addCircle(platform::GraphicsPath& path, double x, double y, double s);
// The circle and the open lines of the symbols (male and female).
void addSymbolLines(platform::GraphicsPath& path, int64_t type, double x, double y, double s);
// The solid sector of the wedges.
void addWedge(platform::GraphicsPath& path, int64_t type, double x, double y, double s);

// The size of a marker from a per-point value.
inline double sizeFromValue(double v, double scale, bool sizeIsRadius, double k) {
    if (sizeIsRadius) {
        double s = v * scale;
        return s < 0 ? -s : s;
    }
    return __builtin_sqrt(v < 0 ? -v : v) * k;
}

} // namespace kr_markers
