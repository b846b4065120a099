/*
 * Checks how KRPlotCommand cuts a plot into pieces along which x, or the value, runs one way. The
 * tests write their input as point lists, plotOf packs them into the plot's array, and segmentsOf
 * unpacks the split plot into lists that can be compared directly. Both helpers rely on the same
 * array layout, so a change to one needs the same change in the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_geometry_test_file {

namespace {
using Points = std::vector<std::pair<double, double>>;

// A plot of segments given as point lists.
KRPlotCommand::PlotPtr plotOf(const std::vector<Points>& segments) {
    // A segment takes one header column, with 0 above its point count, and then one column per
    // point. Segments of two points and one point need 3 + 2 = 5 columns.
    long n = 0;
    for (const Points& s : segments) n += static_cast<long>(s.size()) + 1;
    MutableDoubleArray a(2, n, 1);
    long j = 0;
    for (const Points& s : segments) {
        a(0, j) = 0;
        a(1, j++) = static_cast<double>(s.size());
        for (auto [x, f] : s) a(0, j) = x, a(1, j++) = f;
    }
    return VQContainerPlot1D::createFromObject(Plot1D(a));
}

std::vector<Points> segmentsOf(const KRPlotCommand::PlotPtr& plot) {
    std::vector<Points> out;
    // No plot and an empty plot both come out as no segments, so a test that must tell them apart
    // looks at the pointer itself.
    const Plot1D* p = plot ? plot->plotPointer() : nullptr;
    if (!p || p->IsEmpty()) return out;
    const DoubleArray& a = p->data();
    for (long h = 0; h < a.n();) {
        const long k = static_cast<long>(a(1, h));
        Points s;
        for (long i = h + 1; i <= h + k; ++i) s.push_back({a(0, i), a(1, i)});
        out.push_back(s);
        h += k + 1;
    }
    return out;
}
}  // namespace

TEST(KRPlotCommandGeometry, SplitsAtTurningPoints) {
    // x turns back at 2. The point (2, 2) ends one piece and starts the next, so the pieces still
    // join.
    auto split = KRPlotCommand::splitPlotIntoIncreasingComponents(plotOf({{{0, 0}, {1, 1}, {2, 2}, {1, 3}, {0, 4}}}));
    EXPECT_EQ(segmentsOf(split), (std::vector<Points>{{{0, 0}, {1, 1}, {2, 2}}, {{2, 2}, {1, 3}, {0, 4}}}));
}

TEST(KRPlotCommandGeometry, FlatRunsBecomeTheirOwnPiece) {
    auto split = KRPlotCommand::splitPlotIntoIncreasingComponents(plotOf({{{0, 0}, {1, 5}, {1, 7}, {2, 0}}}));
    EXPECT_EQ(segmentsOf(split), (std::vector<Points>{{{0, 0}, {1, 5}}, {{1, 5}, {1, 7}}, {{1, 7}, {2, 0}}}));
    // A repeated point is no flat piece in the x form: it starts the next piece.
    auto repeated = KRPlotCommand::splitPlotIntoIncreasingComponents(plotOf({{{0, 0}, {0, 0}, {1, 1}}}));
    EXPECT_EQ(segmentsOf(repeated), (std::vector<Points>{{{0, 0}, {1, 1}}}));
}

TEST(KRPlotCommandGeometry, OnePointSegmentsOnlyStayAlongTheValue) {
    auto plot = plotOf({{{0, 0}, {1, 1}}, {{5, 5}}});
    EXPECT_EQ(segmentsOf(KRPlotCommand::splitPlotIntoIncreasingComponents(plot)),
              (std::vector<Points>{{{0, 0}, {1, 1}}}));
    EXPECT_EQ(segmentsOf(KRPlotCommand::splitPlotIntoIncreasingValueComponents(plot)),
              (std::vector<Points>{{{0, 0}, {1, 1}}, {{5, 5}}}));
    // Along the value the direction is read from f.
    auto byValue = KRPlotCommand::splitPlotIntoIncreasingValueComponents(plotOf({{{0, 0}, {1, 2}, {2, 1}}}));
    // x rises throughout, so only f, going 0, 2, 1, can cause this cut.
    EXPECT_EQ(segmentsOf(byValue), (std::vector<Points>{{{0, 0}, {1, 2}}, {{1, 2}, {2, 1}}}));
}

TEST(KRPlotCommandGeometry, NoneAndEmptyPlots) {
    // No plot gives no plot, while an empty one gives a container that exists and is empty.
    EXPECT_EQ(KRPlotCommand::splitPlotIntoIncreasingComponents(nullptr), nullptr);
    auto empty = KRPlotCommand::splitPlotIntoIncreasingComponents(VQContainerPlot1D::createEmpty());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());
}

}  // namespace kr_plot_command_geometry_test_file
