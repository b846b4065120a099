#pragma once
// Reading fill outlines back as lists of segments, for the fill tests.
#include <cmath>
#include <memory>
#include <vector>

#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace plot_test {

struct XY {
    double x, y;
};
using Segment = std::vector<XY>;

inline std::vector<Segment> segmentsOf(const std::shared_ptr<VQContainerPlot1D>& plot) {
    std::vector<Segment> out;
    if (!plot || plot->isEmpty()) return out;
    const Plot1D p = plot->plot();
    const double* v = p.data().Pointer();
    ForEachPlot1DSegment(p.data(), [&](const Plot1DSegment& s) {
        Segment seg;
        for (long c = s.first(); c <= s.last(); ++c) seg.push_back({v[2 * c], v[2 * c + 1]});
        out.push_back(seg);
    });
    return out;
}

// The segments joined end to start into closed figures (a segment that begins
// where the last one ended continues it).
inline std::vector<Segment> figuresOf(const std::shared_ptr<VQContainerPlot1D>& plot) {
    std::vector<Segment> figures;
    for (const Segment& s : segmentsOf(plot)) {
        if (!figures.empty() && !figures.back().empty() && figures.back().back().x == s.front().x &&
            figures.back().back().y == s.front().y) {
            figures.back().insert(figures.back().end(), s.begin() + 1, s.end());
        } else {
            figures.push_back(s);
        }
    }
    return figures;
}

// The signed area of a closed polygon (last point back to the first).
inline double areaOf(const Segment& s) {
    double a = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const XY& p = s[i];
        const XY& q = s[(i + 1) % s.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

}  // namespace plot_test
