/*
 * Exercises the objects that redraw a plot's line, fill, markers and labels when a drawing is
 * magnified in a loupe. The tests fill a Settings value, create the redraw object from it and call
 * scaleBy with the magnification, the page point to look at, the place in the loupe where it lands
 * and the loupe's rectangle. They then collect nodes by type from the returned drawing. A plot's
 * redraw object keeps its thinned plot and its cut window between calls, so the order of scaleBy
 * calls on one object decides what the counters show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/Graphs/Commands/Shared/KRPlotCommand_HighQuality_Labels.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand_HighQuality_Plot.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_high_quality_test_file {

using plot_test::linearInfo;

namespace {

using HQ = KRPlotCommand_HighQuality_Plot;

KRPlotCommand::PlotPtr wiggle(int n, double step) {
    MutableDoubleArray a(2, n + 1, 1);
    a(0, 0) = 0;
    a(1, 0) = n;
    // About 17 rows make one wave. With a positive step x rises from row to row, so the value is a
    // function of x.
    for (int i = 0; i < n; ++i) a(0, i + 1) = i * step, a(1, i + 1) = std::sin(i * 0.37);
    return VQContainerPlot1D::createFromObject(Plot1D(a, true));
}

HQ::Settings lineOf(const KRPlotCommand::PlotPtr& plot, const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
    // Fill and markers stay at their defaults; a test that wants them adds them to the returned
    // settings.
    HQ::Settings s;
    s.cachedPlot = plot;
    s.info = info;
    s.lineStyle = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1.5);
    return s;
}

const VQRect kLoupe{0, 0, 400, 300};

}  // namespace

TEST(KRPlotHighQualityPlot, LargePlotsAreThinnedForTheMagnification) {
    // 20,000 rows are still drawn as they are, and one row more switches the thinning on.
    for (int n : {20000, 20001}) {
        auto redraw = HQ::createWithCachedPlot(lineOf(wiggle(n, 0.001), linearInfo(0, n * 0.001, -2, 2)));
        ASSERT_NE(redraw->scaleBy(4, {200, 150}, {200, 150}, kLoupe), nullptr);
        EXPECT_EQ(redraw->sparsifiedCachedPlot() != nullptr, n > 20000) << n;
        if (n > 20000) {
            const double t = redraw->scaleUsedToSparsifyCachedPlot();
            // Within a factor of two the thinned plot stays; beyond it is made again.
            redraw->scaleBy(6, {200, 150}, {200, 150}, kLoupe);
            EXPECT_EQ(redraw->scaleUsedToSparsifyCachedPlot(), t);
            // 6 / 4 = 1.5 kept the thinned plot, but 8 / 4 = 2 already counts as too far. The
            // recorded scale grows with the magnification, so it doubles too.
            redraw->scaleBy(8, {200, 150}, {200, 150}, kLoupe);
            EXPECT_EQ(redraw->scaleUsedToSparsifyCachedPlot(), 2 * t);
        }
    }
}

TEST(KRPlotHighQualityPlot, ALargeFillIsRedrawnExactlyFromTheSlabItShows) {
    // A fill between a wave and a line over 30,000 rows: far more than the
    // loupe shows. What the loupe fills must be what the whole outline fills.
    const int n = 30000;
    // Column 0 is the header, columns 1 to n hold the wave from left to right, n + 1 to 2n the
    // other curve from right to left, and the last one closes the outline. The header therefore
    // counts 2n + 1 = 60,001 points.
    MutableDoubleArray a(2, 2 * n + 2, 1);
    a(0, 0) = 0, a(1, 0) = 2 * n + 1;
    for (int i = 0; i < n; ++i) {
        a(0, i + 1) = i * 1e-3, a(1, i + 1) = std::sin(i * 0.01) + 0.3 * std::sin(i * 0.37);
        // Filled from the back: i = 0 goes to column 2n and i = n - 1 to column n + 1. Running
        // this curve the same way as the wave would make the outline cross itself.
        a(0, 2 * n - i) = i * 1e-3, a(1, 2 * n - i) = 0.2 * std::cos(i * 0.003);
    }
    a(0, 2 * n + 1) = a(0, 1), a(1, 2 * n + 1) = a(1, 1);
    auto outline = VQContainerPlot1D::createFromObject(Plot1D(a, true));
    // 30 units lie on 400 points, so at 40 times the loupe spans 0.75 units, or 750 of the 30,000
    // rows.
    auto info = linearInfo(0, 30, -2, 2);
    HQ::Settings s = lineOf(wiggle(n, 1e-3), info);
    s.fillPlot = outline;
    s.fillStyle = VQDrawingStyleCurve::color(VQColor::rgb(1, 0, 0), true);
    auto redraw = HQ::createWithCachedPlot(s);
    const VQRect loupe{0, 0, 400, 300};
    // The point looked at stays in place, so the first view covers page x from 97.5 to 107.5 and
    // the second from 100.425 to 110.425. The second reaches past the first view, so it can share
    // the cut only because the window is wider than the view. The third starts at 292.5 and needs
    // a window of its own.
    for (_Point2D at : {_Point2D{100, 150}, _Point2D{103, 152}, _Point2D{300, 120}}) {
        auto drawing = redraw->scaleBy(40, at, at, loupe);
        std::shared_ptr<VQDrawingPathFromObj> fill;
        // Line and fill are nodes of the same type; the style given in the settings tells them
        // apart.
        for (const auto& node : plot_test::nodesOf<VQDrawingPathFromObj>(drawing))
            if (node->curveStyle() == s.fillStyle) fill = node;
        ASSERT_NE(fill, nullptr);
        // The whole outline mapped the same way, as the reference.
        auto whole = outline->pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(
            true, info->shiftX(), info->scaleX(), true, info->shiftY(), info->scaleY(), CreateBox2D(-1e9, 1e9, -1e9, 1e9));
        // combineScaleBy supplies the mapping for the same arguments as scaleBy, so both paths lie
        // in loupe coordinates.
        whole = whole->scaleWith2D(redraw->combineScaleBy(40, at, at));
        int inside = 0;
        // Uneven steps give 56 by 45 sample points. Comparing inside and outside, not the path's
        // points, lets the cut outline have different points as long as it fills the same area.
        for (double x = 3.3; x < 400; x += 7.1)
            for (double y = 2.9; y < 300; y += 6.7) {
                const bool expected = whole->pointLiesInside({x, y});
                EXPECT_EQ(fill->path()->pointLiesInside({x, y}), expected) << at.x << " " << x << "," << y;
                inside += expected ? 1 : 0;
            }
        // Without a point inside, two paths that fill nothing here would agree and prove nothing.
        EXPECT_GT(inside, 0);
    }
    EXPECT_NE(redraw->sparsifiedCachedPlot(), nullptr);
    EXPECT_EQ(redraw->windowsCut(), 2);  // the second view lies in the first one's window
}

TEST(KRPlotHighQualityPlot, MovingInsideTheWindowReusesTheCutPaths) {
    auto redraw = HQ::createWithCachedPlot(lineOf(wiggle(200, 0.05), linearInfo(0, 10, -2, 2)));
    auto first = redraw->scaleBy(4, {200, 150}, {200, 150}, kLoupe);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(redraw->windowsCut(), 1);
    // Page x from 150 to 250 was in view and now 180 to 280 is, which the first window still
    // covers.
    redraw->scaleBy(4, {230, 160}, {200, 150}, kLoupe);
    EXPECT_EQ(redraw->windowsCut(), 1);
    // These views leave the window first to the right, then downwards in y, then upwards, so each
    // one adds a cut to the first: 1 + 3 = 4.
    for (_Point2D a : {_Point2D{320, 150}, _Point2D{320, 40}, _Point2D{320, 300}}) redraw->scaleBy(4, a, {200, 150}, kLoupe);
    EXPECT_EQ(redraw->windowsCut(), 4);

    // The line keeps its width and lands where the magnification puts it: (p - a)·s + c.
    auto lines = plot_test::nodesOf<VQDrawingPathFromObj>(first);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->curveStyle()->lineWidth(), 1.5);
    // Row 100 lies at x = 5, the centre of the magnification.
    const double Y = (linearInfo(0, 10, -2, 2)->transformY(std::sin(100 * 0.37)) - 150) * 4 + 150;
    // The cut path need not start at row 0, so the row is looked for by its position and not by
    // its index.
    const auto path = lines[0]->path();
    bool found = false;
    for (long i = 0; i < path->numberOfPoints(); ++i)
        found |= std::fabs(path->points()[i].x - 200) < 1e-9 && std::fabs(path->points()[i].y - Y) < 1e-9;
    EXPECT_TRUE(found);
}

TEST(KRPlotHighQualityPlot, TheLineIsCutUnderMarkersThatLetItThrough) {
    auto info = linearInfo(0, 10, -2, 2);
    HQ::Settings s = lineOf(wiggle(20, 0.5), info);
    ArrayOf<_Point2D> points(3);
    // Markers are given in page coordinates, already mapped through info, unlike the rows of the
    // cached plot.
    for (int i = 0; i < 3; ++i) points.Pointer()[i] = {info->transformX(i * 0.5), info->transformY(std::sin(i * 0.37))};
    s.mappedPoints = VQContainerPointCollection2D::createWithObject(PointCollection2D(points));
    s.whichPoint = 3;
    s.pointSize = 5;
    auto cut = [&](double markerAlpha, double lineAlpha) {
        HQ::Settings t = s;
        t.fillPointStyle = VQDrawingStyleCurve::color(VQColor::rgb(0, 0, 1, markerAlpha), true);
        t.lineStyle = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0, lineAlpha), 1);
        auto drawing = HQ::createWithCachedPlot(t)->scaleBy(3, {20, 100}, {200, 150}, kLoupe);
        bool cropped = false;
        // A line cut under its markers shows up as a group that has a cropping path and a single
        // path as its child.
        for (const auto& g : plot_test::nodesOf<VQDrawingGroup>(drawing))
            if (g->croppingPath() && g->count() == 1 && std::dynamic_pointer_cast<VQDrawingPathFromObj>(g->objectAtIndex(0)))
                cropped = true;
        return cropped;
    };
    // Only an opaque marker over an opaque line needs no cut; transparency in either one is enough
    // to ask for it.
    EXPECT_FALSE(cut(1, 1));
    EXPECT_TRUE(cut(0.5, 1));
    EXPECT_TRUE(cut(1, 0.5));
}

TEST(KRPlotHighQualityPlot, FillsToALevelAreRedrawnLoopByLoop) {
    auto info = linearInfo(0, 10, -2, 2);
    HQ::Settings s = lineOf(wiggle(30, 0.35), info);
    s.whichFillType = 2;
    // The level is a page coordinate as well: value 0 lies at y = 150.
    s.fillFromValue = info->transformY(0);
    s.fillStyle = VQDrawingStyleCurve::color(VQColor::rgb(1, 0, 0), true);
    auto redraw = HQ::createWithCachedPlot(s);
    EXPECT_TRUE(redraw->yFunctionOfX());
    auto drawing = redraw->scaleBy(1, {0, 0}, {0, 0}, VQRect{0, 0, 400, 300});
    // The parts above 0 of a wave: several loops, one node each, in the fill style.
    auto nodes = plot_test::nodesOf<VQDrawingPathFromObj>(drawing);
    // The wave runs to 29 · 0.37 = 10.73 radians and is above 0 from 0 to π and from 2π to 3π.
    // That makes two filled loops, and the line is the third node.
    ASSERT_GE(nodes.size(), 3u);
    int filled = 0;
    for (const auto& n : nodes) filled += n->curveStyle() == s.fillStyle ? 1 : 0;
    EXPECT_GE(filled, 2);

    // Both sides of the level in their own styles.
    auto blue = VQDrawingStyleCurve::color(VQColor::rgb(0, 0, 1), true);
    auto both = HQ::createWithFillAboveFillBelow(s, s.fillStyle, blue, true);
    nodes = plot_test::nodesOf<VQDrawingPathFromObj>(both->scaleBy(1, {0, 0}, {0, 0}, VQRect{0, 0, 400, 300}));
    int below = 0;
    for (const auto& n : nodes) below += n->curveStyle() == blue ? 1 : 0;
    EXPECT_GE(below, 1);
}

TEST(KRPlotHighQualityPlot, ThePlotsContentCarriesTheRedrawOfItsFill) {
    plot_test::PlotDocument doc;
    auto graph = doc.addGraph();
    auto p = plot_test::newPlot(graph.get());
    p->setXColumnYColumn(doc.addNumbers(std::vector<double>{0, 1, 2}), doc.addNumbers(std::vector<double>{1, 2, 1}));
    p->betweenY().setSelectionRecordUndo(doc.addNumbers(std::vector<double>{0, 0, 0}), false);
    p->fillType().fillStyle().setTagRecordUndo(2, false);
    auto drawing = p->computeDrawingObjectForScale(1, *linearInfo(0, 2, -1, 3));
    std::shared_ptr<HQ> redraw;
    // The redraw object hangs on a group inside the drawing as its callback, so the groups are
    // searched for one of the right type.
    for (const auto& g : plot_test::nodesOf<VQDrawingGroup>(drawing))
        if (auto hq = std::dynamic_pointer_cast<HQ>(g->higherQualityCallback())) redraw = hq;
    ASSERT_NE(redraw, nullptr);
    // The redraw must hold the very path the plot has cached, not merely an equal one.
    EXPECT_EQ(redraw->settings().fillPlot, p->cachedFilledPath());
    auto magnified = drawing->scaleBy(2, {200, 150}, {200, 150}, kLoupe);
    bool fill = false;
    // A node may have no curve style, hence the check before asking whether it fills.
    for (const auto& n : plot_test::nodesOf<VQDrawingPathFromObj>(magnified)) fill |= n->curveStyle() && n->curveStyle()->fillCurve();
    EXPECT_TRUE(fill);
}

namespace {

// Sets neither texts nor a constant label; the caller has to choose one of them before creating
// the redraw object.
KRPlotCommand_HighQuality_Labels::Settings labelsAt(const std::vector<_Point2D>& at) {
    KRPlotCommand_HighQuality_Labels::Settings s;
    ArrayOf<_Point2D> points(long(at.size()));
    std::copy(at.begin(), at.end(), points.Pointer());
    s.pts = VQContainerPointCollection2D::createWithObject(PointCollection2D(points));
    s.fontType = VQDrawingStyleFont::styleWithFont("Liberation Sans", 9);
    return s;
}

size_t textCount(const VQDrawingBasic::Ptr& node) { return plot_test::nodesOf<VQDrawingExpressionText>(node).size(); }

}  // namespace

TEST(KRPlotHighQualityLabels, ManyLabelsFromAColumnOrAConstantAreThinned) {
    for (int n : {1000, 1001}) {
        // With every label on one spot the crowding is as dense as it can be, so the limit on
        // labels per place shows directly: 1,001 labels leave 6, while 1,000 all stay.
        std::vector<_Point2D> crowded(size_t(n), _Point2D{100, 100});
        auto constant = labelsAt(crowded);
        constant.constantLabel = "x";
        EXPECT_EQ(textCount(KRPlotCommand_HighQuality_Labels::createWithPoints(constant)->scaleBy(1, {0, 0}, {0, 0},
                                                                                                    kLoupe)),
                  n > 1000 ? 6u : size_t(n));
        // Given texts all show.
        auto given = labelsAt(crowded);
        given.strings = std::vector<std::string>(size_t(n), "y");
        EXPECT_EQ(textCount(KRPlotCommand_HighQuality_Labels::createWithPoints(given)->scaleBy(1, {0, 0}, {0, 0},
                                                                                                 kLoupe)),
                  size_t(n));
    }
}

TEST(KRPlotHighQualityLabels, LabelsAlongTheirDirectionsAtTheMagnifiedPoint) {
    auto s = labelsAt({{100, 100}, {200, 100}});
    s.strings = std::vector<std::string>{"a", "b"};
    MutableDoubleArray d(2, 2, 1);
    // One column per label: the first points along (0, 1), the second along (-1, 0).
    d(0, 0) = 0, d(1, 0) = 1, d(0, 1) = -1, d(1, 1) = 0;
    s.offsetDirections = VQDoubleArrayContainer::createArrayWithConstObject(d);
    s.offsetLength = 7;
    auto texts = plot_test::nodesOf<VQDrawingExpressionText>(
        KRPlotCommand_HighQuality_Labels::createWithPoints(s)->scaleBy(2, {100, 100}, {50, 50}, kLoupe));
    ASSERT_EQ(texts.size(), 2u);
    // The anchor is magnified but the offset is not. The first label lands at (50, 50) plus 7 in
    // y, and the second at x = (200 - 100) · 2 + 50 - 7 = 243.
    EXPECT_NEAR(texts[0]->whereToDraw().x, 50, 1e-9);
    EXPECT_NEAR(texts[0]->whereToDraw().y, 57, 1e-9);
    EXPECT_EQ(texts[0]->alignment(), 2);  // above: centred
    EXPECT_NEAR(texts[1]->whereToDraw().x, 243, 1e-9);
    EXPECT_EQ(texts[1]->alignment(), 1);  // to the left: ending there

    // Earlier messages are dropped so that the checks below see only what this case reports.
    app_test::clearMessages();
    s.strings = std::vector<std::string>{"a"};
    auto short_ = KRPlotCommand_HighQuality_Labels::createWithPoints(s);
    EXPECT_TRUE(app_test::received("Length mismatch"));
    // Two points with one text still give a usable object: the mismatch is reported on creation,
    // then drawing places the first label and reports the missing second one.
    EXPECT_EQ(textCount(short_->scaleBy(1, {0, 0}, {0, 0}, kLoupe)), 1u);
    EXPECT_TRUE(app_test::received("Label index out of bounds"));
}

}  // namespace kr_plot_command_high_quality_test_file
