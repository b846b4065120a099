// The spline fills and the smooth line's Bézier pieces against scipy's
// natural CubicSpline: where the outline is cut (the spline's roots against
// the level, or of the difference of two splines), the second derivatives
// it carries, and the curve midway between the points.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/VQDrawingCubicBezier.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotFillTestSupport.h"
#include "tests/shared/Support/Misc/PythonReference.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_spline_reference_test_file {

using plot_test::Segment;
using plot_test::segmentsOf;

namespace {

std::string line(const std::vector<double>& v) {
    std::string s;
    for (double d : v) {
        char b[32];
        s.append(b, std::to_chars(b, b + sizeof b, d).ptr);
        s += ' ';
    }
    return s + "\n";
}

std::vector<double> numbers(const std::string& text) {
    std::vector<double> v;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        double d = 0;
        std::from_chars(word.data(), word.data() + word.size(), d);
        v.push_back(d);
    }
    return v;
}

// What scipy says of the natural spline through (x, f) (f = y1 - y2 for two
// curves): its roots against the level inside the data, the spline of y1 and
// its second derivative at those roots and at the points, and y1's spline
// halfway between the points. One line each.
std::vector<std::vector<double>> reference(const std::vector<double>& x, const std::vector<double>& y1,
                                           const std::vector<double>& y2, double level) {
    const std::string script = R"(
import sys
import numpy as np
from scipy.interpolate import CubicSpline
rows = [np.array([float(t) for t in l.split()]) for l in sys.stdin.read().strip().split('\n')]
x, y1, y2, level = rows[0], rows[1], rows[2], rows[3][0]
s1 = CubicSpline(x, y1, bc_type='natural')
d = CubicSpline(x, y1 - y2 if len(y2) else y1 - level, bc_type='natural')
r = np.unique(np.round(d.roots(extrapolate=False), 12))
r = r[(r > x[0]) & (r < x[-1])]
r = np.array([t for t in r if np.min(np.abs(x - t)) > 1e-9])
mid = (x[:-1] + x[1:]) / 2
for v in (r, s1(r), s1(r, 2), s1(x, 2), mid, s1(mid)):
    print(' '.join(repr(float(t)) for t in v))
)";
    const std::optional<std::string> out = ambrel_test::runPython(script, line(x) + line(y1) + line(y2) + line({level}));
    EXPECT_TRUE(out) << "/usr/bin/python3 is needed";
    std::vector<std::vector<double>> rows;
    std::istringstream in(out.value_or(""));
    std::string text;
    while (std::getline(in, text)) rows.push_back(numbers(text));
    EXPECT_EQ(rows.size(), 6u) << "scipy gave no answer";
    rows.resize(6);
    return rows;
}

// The distinct x of outline points that are no data point: the cuts.
std::vector<double> cutsOf(const std::vector<Segment>& outline, const std::vector<double>& x) {
    std::vector<double> cuts;
    for (const Segment& s : outline)
        for (const plot_test::XY& p : s) {
            bool data = false, known = false;
            for (double d : x) data |= std::fabs(d - p.x) < 1e-9;
            for (double c : cuts) known |= std::fabs(c - p.x) < 1e-9;
            if (!data && !known) cuts.push_back(p.x);
        }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

struct Data {
    std::vector<double> x, y1, y2;
};

Data wave(int n) {
    Data d;
    for (int i = 0; i < n; ++i) {
        d.x.push_back(i * 0.7 + 0.05 * i * i);
        d.y1.push_back(2 * std::sin(i * 0.9) + 0.3);
        d.y2.push_back(std::cos(i * 0.6));
    }
    return d;
}

}  // namespace

TEST(KRPlotSplineReference, LevelCutsAreTheSplinesRoots) {
    // A wave, and a spike whose spline rings: it crosses a level just above 0
    // twice between points that all lie below it (bumps), or dips below one
    // just under 0 between points above it.
    Data spike;
    for (int i = 0; i < 13; ++i) spike.x.push_back(i), spike.y1.push_back(i == 6 ? 1 : 0);
    const struct {
        Data data;
        double level;
    } cases[] = {{wave(14), 0.25}, {spike, 1e-4}, {spike, -1e-4}};
    for (const auto& c : cases) {
        const Data& d = c.data;
        const double level = c.level;
        const std::vector<std::vector<double>> ref = reference(d.x, d.y1, {}, level);
        ASSERT_GE(ref[0].size(), 3u);
        plot_test::PlotDocument doc;
        KRColumnLink* x = doc.columns.columns[size_t(doc.addNumbers(d.x))].get();
        KRColumnLink* y = doc.columns.columns[size_t(doc.addNumbers(d.y1))].get();
        for (int type : {2, 3}) {
            const auto f =
                KRPlotCommand::splitForSplineFillTypeBridgeGapsXColYColCachedMaskXLinearYLinearShiftXShiftYY0SplineType(
                    type, false, x, y, nullptr, true, true, 0, 0, level, 1);
            ASSERT_TRUE(f);
            const std::vector<Segment> path = segmentsOf(f->path), second = segmentsOf(f->derivatives);
            const std::vector<double> cuts = cutsOf(path, d.x);
            ASSERT_EQ(cuts.size(), ref[0].size()) << type << " " << level;
            for (size_t i = 0; i < cuts.size(); ++i) EXPECT_NEAR(cuts[i], ref[0][i], 1e-9) << type;
            // Every point carries the spline's second derivative where it lies
            // on the curve (a cut, or a data point of a curve segment).
            for (size_t s = 0; s < path.size(); ++s) {
                if (path[s].size() == 2 && second[s][0].y == 0 && second[s][1].y == 0) continue;  // sides, baselines
                for (size_t k = 0; k < path[s].size(); ++k) {
                    const double px = path[s][k].x, m = second[s][k].y;
                    for (size_t i = 0; i < d.x.size(); ++i) {
                        if (std::fabs(d.x[i] - px) < 1e-12 && path[s][k].y == d.y1[i]) {
                            EXPECT_NEAR(m, ref[3][i], 1e-9);
                        }
                    }
                    for (size_t i = 0; i < ref[0].size(); ++i) {
                        if (std::fabs(ref[0][i] - px) < 1e-9) {
                            EXPECT_NEAR(m, ref[2][i], 1e-7);
                            EXPECT_EQ(path[s][k].y, level);
                        }
                    }
                }
            }
        }
    }
}

TEST(KRPlotSplineReference, CutsBetweenTwoCurvesAreTheRootsOfTheirDifference) {
    const Data d = wave(12);
    const std::vector<std::vector<double>> ref = reference(d.x, d.y1, d.y2, 0);
    ASSERT_GE(ref[0].size(), 3u);
    plot_test::PlotDocument doc;
    KRColumnLink* x = doc.columns.columns[size_t(doc.addNumbers(d.x))].get();
    KRColumnLink* y1 = doc.columns.columns[size_t(doc.addNumbers(d.y1))].get();
    KRColumnLink* y2 = doc.columns.columns[size_t(doc.addNumbers(d.y2))].get();
    for (int type : {2, 3}) {
        const auto f =
            KRPlotCommand::splitForSplineFillTypeBridgeGapsXColY1ColY2ColCachedMaskXLinearYLinearShiftXShiftYSplineType(
                type, false, x, y1, y2, nullptr, true, true, 0, 0, 1);
        ASSERT_TRUE(f);
        const std::vector<Segment> path = segmentsOf(f->path);
        const std::vector<double> cuts = cutsOf(path, d.x);
        ASSERT_EQ(cuts.size(), ref[0].size()) << type;
        for (size_t i = 0; i < cuts.size(); ++i) {
            EXPECT_NEAR(cuts[i], ref[0][i], 1e-9) << type;
            for (const Segment& s : path)
                for (const plot_test::XY& p : s) {
                    if (std::fabs(p.x - cuts[i]) < 1e-9) {
                        EXPECT_NEAR(p.y, ref[1][i], 1e-9);
                    }
                }
        }
    }
}

TEST(KRPlotSplineReference, TheSmoothLineIsTheSplineOnTheScreen) {
    const Data d = wave(9);
    const std::vector<std::vector<double>> ref = reference(d.x, d.y1, {}, 0);
    plot_test::PlotDocument doc;
    auto graph = doc.addGraph();
    auto p = plot_test::newPlot(graph.get());
    p->setXColumnYColumn(doc.addNumbers(d.x), doc.addNumbers(d.y1));
    p->lineType().setTagRecordUndo(2, false);
    auto info = plot_test::linearInfo(-1, 10, -4, 4);
    auto drawing = p->computeDrawingObjectForScale(1, *info);
    ASSERT_NE(drawing, nullptr);
    const auto curves = plot_test::nodesOf<VQDrawingCubicBezier>(drawing);
    ASSERT_EQ(curves.size(), 1u);
    const auto curve = curves[0];
    ASSERT_NE(curve, nullptr);
    const DoubleArray a = curve->controlPoints();
    ASSERT_EQ(a.n(), 1 + 1 + 3 * long(d.x.size() - 1));
    for (size_t i = 0; i + 1 < d.x.size(); ++i) {
        const long c = 2 + 3 * long(i);  // first control point of piece i
        auto at = [&](long col, int row) { return a(row, col); };
        // The cubic halfway: (P0 + 3 P1 + 3 P2 + P3) / 8.
        const double X = (at(c - 1, 0) + 3 * at(c, 0) + 3 * at(c + 1, 0) + at(c + 2, 0)) / 8;
        const double Y = (at(c - 1, 1) + 3 * at(c, 1) + 3 * at(c + 1, 1) + at(c + 2, 1)) / 8;
        EXPECT_NEAR(X, info->transformX(ref[4][i]), 1e-9);
        EXPECT_NEAR(Y, info->transformY(ref[5][i]), 1e-9) << "piece " << i;
    }
}

}  // namespace kr_plot_command_spline_reference_test_file
