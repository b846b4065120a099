/*
 * Builds a circle marker once and repeats it at many centres. The latest markers are kept behind a
 * lock, so requests with equal sizes and paint share one group. The side from sideFor has to go
 * unchanged to both circleMarker and place, because the marker's frame, its middle and the anchor
 * all derive from it.
 */
#include "app/Graphs/Commands/Markers/KRMarkerStamps.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

namespace {

using Style = std::shared_ptr<VQDrawingStyleCurve>;

struct BuiltCircle {
    double r, side;
    Style fill, line;
    std::shared_ptr<VQDrawingGroup> marker;
};

// Two missing styles match, one missing style does not, and distinct objects match if they paint
// alike.
bool samePaint(const Style& a, const Style& b) { return a == b || (a && b && a->paintsAs(*b)); }

// The markers built last, the latest first.
constexpr size_t kMostCirclesKept = 4;
// Held during the build as well as the search, so two threads asking for the same circle get one
// marker.
std::mutex builtLock;
std::vector<BuiltCircle> builtCircles;

}  // namespace

std::shared_ptr<VQDrawingGroup> KRMarkerStamps::circleMarker(double r, double side, const Style& fill,
                                                             const Style& line) {
    std::lock_guard<std::mutex> hold(builtLock);
    for (auto it = builtCircles.begin(); it != builtCircles.end(); ++it)
        if (it->r == r && it->side == side && samePaint(it->fill, fill) && samePaint(it->line, line)) {
            // Moves the hit to the front and shifts newer entries back: A B C with a hit on C
            // becomes C A B. The last entry is thus the one unused longest.
            std::rotate(builtCircles.begin(), it, it + 1);
            return builtCircles.front().marker;
        }
    auto marker = VQDrawingGroup::createWithCapacity(2);
    // The fill goes in before the line so that the outline lies over it.
    for (const Style& s : {fill, line}) {
        if (!s) continue;
        auto leaf = VQDrawingPathCircle::createWithCenter({side / 2, side / 2}, r);
        leaf->setCurveStyle(s);
        marker->addObject(leaf);
    }
    marker->setGroupFrame(VQRect{0, 0, side, side});
    builtCircles.insert(builtCircles.begin(), BuiltCircle{r, side, fill, line, marker});
    if (builtCircles.size() > kMostCirclesKept) builtCircles.pop_back();
    return marker;
}

// Rounding up before doubling gives an even whole side, so the middle is a whole number too. Size
// 5.5 with width 0.5 gives 2.75 + 1 + 2.5 = 6.25, then 7, then 14.
double KRMarkerStamps::sideFor(double size, double lineWidth) {
    // A mitre reaches at most half the miter limit (10) times the width past the corner.
    return 2 * std::ceil(0.5 * size + 1 + 5 * std::max(0.0, lineWidth));
}

std::shared_ptr<VQDrawingRepeated> KRMarkerStamps::place(std::shared_ptr<VQDrawingGroup> marker, double side,
                                                         const std::vector<float>& centres) {
    // The floats are x, y pairs. An odd last value is ignored: 7 floats make 3 points.
    const long n = static_cast<long>(centres.size() / 2);
    if (!marker || n == 0) return nullptr;
    MutableFloatArray a(2, n, 1);
    std::copy(centres.begin(), centres.begin() + 2 * n, a.Pointer());
    return place(std::move(marker), side, a);
}

std::shared_ptr<VQDrawingRepeated> KRMarkerStamps::place(std::shared_ptr<VQDrawingGroup> marker, double side,
                                                         const MutableFloatArray& centres) {
    if (!marker || centres.IsEmpty() || centres.m() != 2) return nullptr;
    // A marker shared with earlier copies has its frame already: it is not written again.
    if (marker->groupFrame() != VQRect{0, 0, side, side}) marker->setGroupFrame(VQRect{0, 0, side, side});
    // The anchor is the middle of the square, so each circle is centred on its point.
    return VQDrawingRepeated::drawing(std::move(marker), {side, side}, {side / 2, side / 2},
                                      VQFloatArrayContainer::createArrayWithMutableObject(centres));
}
