#include "app/Graphs/Commands/Markers/KRMarkerStamps.h"

#include <algorithm>
#include <cmath>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"

double KRMarkerStamps::sideFor(double size, double lineWidth) {
    // A mitre reaches at most half the miter limit (10) times the width past the corner.
    return 2 * std::ceil(0.5 * size + 1 + 5 * std::max(0.0, lineWidth));
}

std::shared_ptr<VQDrawingRepeated> KRMarkerStamps::place(std::shared_ptr<VQDrawingGroup> marker, double side,
                                                         const std::vector<float>& centres) {
    const long n = static_cast<long>(centres.size() / 2);
    if (!marker || n == 0) return nullptr;
    MutableFloatArray a(2, n, 1);
    std::copy(centres.begin(), centres.begin() + 2 * n, a.Pointer());
    return place(std::move(marker), side, a);
}

std::shared_ptr<VQDrawingRepeated> KRMarkerStamps::place(std::shared_ptr<VQDrawingGroup> marker, double side,
                                                         const MutableFloatArray& centres) {
    if (!marker || centres.IsEmpty() || centres.m() != 2) return nullptr;
    marker->setGroupFrame(VQRect{0, 0, side, side});
    return VQDrawingRepeated::drawing(std::move(marker), {side, side}, {side / 2, side / 2},
                                      VQFloatArrayContainer::createArrayWithMutableObject(centres));
}
