#pragma once
// The segments (x1, y1, x2, y2) of a path node, for tests of grid lines,
// tick marks and axis lines.
#include <array>
#include <memory>
#include <vector>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace segment_test {

using Segment = std::array<double, 4>;

inline std::vector<Segment> segmentsOf(const VQDrawingBasic::Ptr& node) {
    std::vector<Segment> result;
    auto path = std::dynamic_pointer_cast<VQDrawingPathFromObj>(node);
    if (!path || !path->path()) return result;
    auto table = path->path()->segments();
    const double* v = table->constDoublePointer();
    for (int64_t i = 0; i + 3 < table->length(); i += 4) result.push_back({v[i], v[i + 1], v[i + 2], v[i + 3]});
    return result;
}

}  // namespace segment_test
