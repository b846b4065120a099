// Contour crossings of curvilinear meshes checked against contourpy on the
// same grid, values and mask (levels off the node values): the same number
// of segments and the same crossing points, each found on the other side.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "shared/Variables/2D/StructuredMesh2D/StructuredMesh2D_Contour.h"
#include "tests/shared/Support/Misc/PythonReference.h"
#include "tests/shared/Variables/2D/Mesh2D/MeshTestSupport.h"

using namespace mesh_test;

namespace {

// Reads m, n, then X, Y, Z and the mask (i fastest, one line each), then the
// levels; prints for each level the number of segments and every line point.
// Quads with a masked corner are left out whole (corner_mask off), as ours are.
const char* kScript = R"(
import sys
import numpy as np
import contourpy
lines = sys.stdin.read().split('\n')
m, n = map(int, lines[0].split())
grid = [np.array(lines[k].split(), dtype=float).reshape(n, m) for k in range(1, 5)]
x, y, z, keep = grid
z = np.ma.masked_array(z, mask=keep == 0)
gen = contourpy.contour_generator(x, y, z, name="serial", line_type="Separate", corner_mask=False)
for level in map(float, lines[5].split()):
    pieces = gen.lines(level)
    points = [repr(float(v)) for p in pieces for point in p for v in point]
    print(' '.join([str(sum(len(p) - 1 for p in pieces))] + points))
)";

struct Crossings {
    long segments = 0;
    std::vector<std::pair<double, double>> points;
};

Crossings crossingsOf(const Path2D& path) {
    Crossings c;
    const std::vector<Segment> segments = segmentsOf(path.Segments());
    c.segments = static_cast<long>(segments.size());
    for (const Segment& s : segments) {
        c.points.emplace_back(s[0], s[1]);
        c.points.emplace_back(s[2], s[3]);
    }
    return c;
}

Crossings parseReference(const std::string& line) {
    std::istringstream in(line);
    in.imbue(std::locale::classic());
    Crossings c;
    in >> c.segments;
    double x, y;
    while (in >> x >> y) c.points.emplace_back(x, y);
    return c;
}

// Every point of a has one of b within the tolerance.
void expectAllFound(const Crossings& a, const Crossings& b, const char* what, float level) {
    for (const auto& [x, y] : a.points) {
        double best = INFINITY;
        for (const auto& [u, v] : b.points) best = std::min(best, std::hypot(x - u, y - v));
        EXPECT_LT(best, 1e-4) << what << " point (" << x << ", " << y << ") at level " << level;
    }
}

std::string row(const FloatArray& a) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(9);
    for (long k = 0; k < a.Length(); ++k) out << (k ? " " : "") << a.Pointer()[k];
    return out.str();
}

struct Case {
    const char* name;
    std::vector<long> masked;  // flat indices i + j m left out of the domain
};

}  // namespace

TEST(StructuredMesh2DContourReferenceTest, CrossingsMatchContourpy) {
    constexpr long m = 9, n = 7;
    MutableFloatArray X(m, n, 1), Y(m, n, 1), Z(m, n, 1);
    for (long j = 0; j < n; ++j)
        for (long i = 0; i < m; ++i) {
            const double a = double(i), b = double(j);
            X(i, j) = static_cast<float>(a + 0.2 * std::sin(b));
            Y(i, j) = static_cast<float>(b + 0.15 * std::cos(1.3 * a) + 0.1 * a);
            // Two bumps of opposite sign give closed loops, open lines and saddle cells.
            Z(i, j) = static_cast<float>(std::sin(0.9 * a) * std::cos(0.8 * b) + 0.05 * a);
        }
    const std::vector<float> levels = {-0.55f, -0.05f, 0.0123f, 0.31f, 0.72f};
    const Case cases[] = {{"whole grid", {}}, {"masked points", {12, 30, 31, 58}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CharacterArray mask = maskWithout(m, n, c.masked);
        const StructuredMesh2D mesh(StructuredGrid2D(X, Y, mask), Z);
        MutableFloatArray keep(m, n, 1);
        for (long k = 0; k < m * n; ++k) keep.Pointer()[k] = mask.Pointer()[k] ? 1.0f : 0.0f;
        std::ostringstream input;
        input.imbue(std::locale::classic());
        input << m << ' ' << n << '\n' << row(X) << '\n' << row(Y) << '\n' << row(Z) << '\n' << row(keep) << '\n';
        for (float level : levels) input << std::setprecision(9) << level << ' ';
        input << '\n';
        const auto output = ambrel_test::runPython(kScript, input.str());
        ASSERT_TRUE(output.has_value()) << "/usr/bin/python3 is needed (scripts/install-deps)";
        std::istringstream lines(*output);
        long total = 0;
        for (float level : levels) {
            std::string line;
            ASSERT_TRUE(std::getline(lines, line)) << "contourpy failed: " << *output;
            const Crossings reference = parseReference(line);
            const Crossings ours = crossingsOf(Contour(mesh, level, 0));
            EXPECT_EQ(ours.segments, reference.segments) << "level " << level;
            expectAllFound(ours, reference, "Ambrel", level);
            expectAllFound(reference, ours, "contourpy", level);
            total += ours.segments;
        }
        EXPECT_GT(total, 40);  // the levels cross the grid
    }
}
