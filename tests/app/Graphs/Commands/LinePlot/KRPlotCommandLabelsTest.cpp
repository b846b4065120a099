#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "app/Graphs/Commands/Shared/KRPlotCommand_HighQuality_Labels.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"
#include "tests/support/OneProcessor.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_plot_command_labels_test_file {

using plot_test::linearInfo;
using plot_test::PlotFixture;

namespace {

using Texts = std::vector<std::string>;

std::vector<std::shared_ptr<VQDrawingExpressionText>> textsOf(const VQDrawingBasic::Ptr& node) {
    return plot_test::nodesOf<VQDrawingExpressionText>(node);
}

struct Labels : PlotFixture {
    // A plot of y over x labelled with the texts.
    std::shared_ptr<KRPlotCommand> labelled(const std::vector<double>& x, const std::vector<double>& y,
                                            const Texts& texts, const char* offset) {
        auto p = plotOf(doc.addNumbers(x), doc.addNumbers(y));
        p->labels().setSelectionRecordUndo(doc.addTexts(texts), false);
        p->labelsOffset().setStringValueRecordUndo(offset, false);
        return p;
    }
    std::vector<std::shared_ptr<VQDrawingExpressionText>> draw(KRPlotCommand& p, const VQ1DAdezDrawingInfo& info,
                                                                bool xLinear = true) {
        p.updateCacheXLinearYLinear(xLinear, true);
        return textsOf(p.labelsForScale(info));
    }
};

}  // namespace

TEST_F(Labels, AFixedOffsetChoosesTheAlignment) {
    struct Case {
        const char* offset;
        double dx, dy;
        int64_t h;
        int32_t v;
    } cases[] = {{"0,5", 0, 5, 2, 2}, {"-4,1", -4, 1, 1, 1}, {"0,0", 0, 0, 0, 1}, {"3,-9", 3, -9, 2, 0}};
    for (const Case& c : cases) {
        auto p = labelled({1}, {1}, {"A"}, c.offset);
        const auto texts = draw(*p, *linearInfo(0, 2, 0, 2));  // the point lies at (200, 150)
        ASSERT_EQ(texts.size(), 1u) << c.offset;
        EXPECT_EQ(texts[0]->stringToCreate(), "A");
        EXPECT_NEAR(texts[0]->whereToDraw().x, 200 + c.dx, 1e-9) << c.offset;
        EXPECT_NEAR(texts[0]->whereToDraw().y, 150 + c.dy, 1e-9) << c.offset;
        EXPECT_EQ(texts[0]->alignment(), c.h) << c.offset;
        EXPECT_EQ(texts[0]->vAlignment(), c.v) << c.offset;
    }
}

TEST_F(Labels, AtADistanceTheLabelPointsAwayFromTheCurve) {
    auto info = linearInfo(-1, 3, -2, 2);  // x: 100 per unit from 100; y: 75 per unit from 150
    // A peak: straight above; a valley: straight below.
    auto peak = draw(*labelled({0, 1, 2}, {0, 1, 0}, {"", "p", ""}, "5"), *info);
    ASSERT_EQ(peak.size(), 1u);
    EXPECT_NEAR(peak[0]->whereToDraw().x, 200, 1e-9);
    EXPECT_NEAR(peak[0]->whereToDraw().y, 225 + 5, 1e-9);
    EXPECT_EQ(peak[0]->vAlignment(), 2);
    auto valley = draw(*labelled({0, 1, 2}, {0, -1, 0}, {"", "v", ""}, "5"), *info);
    ASSERT_EQ(valley.size(), 1u);
    EXPECT_NEAR(valley[0]->whereToDraw().y, 75 - 5, 1e-9);
    EXPECT_EQ(valley[0]->vAlignment(), 0);

    // The first point of a closed curve has the second-to-last point before it:
    // on this diamond its label goes straight out to the left.
    auto closed = draw(*labelled({0, 1, 2, 1, 0}, {0, 1, 0, -1, 0}, {"c", "", "", "", ""}, "5"), *info);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_NEAR(closed[0]->whereToDraw().x, 95, 1e-9);
    EXPECT_NEAR(closed[0]->whereToDraw().y, 150, 1e-9);
    EXPECT_EQ(closed[0]->alignment(), 1);
}

// The run of the first row is looked for in chunks at once on a long plot:
// a closed circle of many rows turns the first label straight outwards,
// and a gap anywhere (early, late, in several chunks) leaves it following
// its only neighbour, below. A label column shorter than the plot leaves
// the rest of the run to be read past the labelled rows.
TEST_F(Labels, TheFirstRowOfALongClosedCurveFindsTheEndOfItsRun) {
    const int n = 300001;
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / (n - 1);
        x[size_t(i)] = std::cos(t), y[size_t(i)] = std::sin(t);
    }
    auto info = linearInfo(-1, 3, -2, 2);  // row 0 lies at (200, 150)
    const struct Case {
        std::vector<int> gaps;
        double x, y;
        int texts = n;
    } cases[] = {{{}, 205, 150},           {{2}, 200, 145},          {{250000}, 200, 145},
                 {{299999, 70000, 140000}, 200, 145}, {{}, 205, 150, 5000}, {{250000}, 200, 145, 5000}};
    for (const Case& c : cases) {
        std::vector<double> withGaps = y;
        for (int g : c.gaps) withGaps[size_t(g)] = NAN;
        Texts texts(static_cast<size_t>(c.texts));
        texts[0] = "c";
        const auto labels = draw(*labelled(x, withGaps, texts, "5"), *info);
        ASSERT_EQ(labels.size(), 1u) << c.gaps.size();
        EXPECT_NEAR(labels[0]->whereToDraw().x, c.x, 1e-3) << c.gaps.size();
        EXPECT_NEAR(labels[0]->whereToDraw().y, c.y, 1e-3) << c.gaps.size();
    }
}

TEST_F(Labels, ALabelThatWouldLeaveOnTheLeftTurnsRight) {
    // The first point sits on the left edge; away from the next point is down and to the left.
    auto texts = draw(*labelled({0, 1}, {0, 1}, {"a", ""}, "10"), *linearInfo(0, 1, 0, 1));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_GT(texts[0]->whereToDraw().x, 0);
    EXPECT_LT(texts[0]->whereToDraw().y, 0);
}

TEST_F(Labels, CropAndLogarithmicAxesLeaveRowsOut) {
    auto p = labelled({-1, 1, 2, 3, 6}, {1, 1, 1, 1, 1}, {"a", "b", "c", "d", "e"}, "0,0");
    p->crop().setRangeStringRecordUndo("0.5,2.5", false);
    EXPECT_EQ(draw(*p, *linearInfo(-2, 7, 0, 2)).size(), 2u);
    // On a logarithmic x axis the row at x = -1 has no label.
    p->crop().setRangeStringRecordUndo("-5,50", false);
    auto log = linearInfo(0.1, 10, 0, 2);
    log->setXLogarithmicShiftScale(0, 100);
    EXPECT_EQ(draw(*p, *log, false).size(), 4u);
    EXPECT_EQ(draw(*p, *linearInfo(-2, 7, 0, 2)).size(), 5u);
}

// The labels read the rows straight from the columns' arrays, the redraw
// object finds its anchors through the columns: both leave out an empty
// cell, a row the mask drops, a value that is not finite and points off
// the page (on a logarithmic axis 0 among them, though the axis maps it to
// its left edge), and place the other rows at the same points.
TEST_F(Labels, TheLabelsAndTheRedrawsAnchorsLeaveOutTheSameRows) {
    using Strings = std::vector<std::string>;
    const int64_t x = doc.addNumbers(Strings{"0.5", "1", "", "2", "2.5", "3", "0", "50", "3.5", "1.5"});
    const int64_t y = doc.addNumbers(Strings{"1", "0.5", "1", "inf", "1.5", "1", "1", "1", "-9", "1.2"});
    // Row 3's y is a number, and not finite.
    ASSERT_FALSE(std::isfinite(doc.columns.columns[size_t(y)]->numbersView(10)[3]));
    ASSERT_EQ(doc.columns.columns[size_t(y)]->includedView(10)[3], 1);
    const int64_t keep = doc.addNumbers(Strings{"1", "1", "1", "1", "1", "0", "1", "1", "1", "1"});
    auto p = plotOf(x, y);
    Texts rowNumbers;
    for (int i = 0; i < 10; ++i) rowNumbers.push_back(std::to_string(i));
    p->labels().setSelectionRecordUndo(doc.addTexts(rowNumbers), false);
    p->labelsOffset().setStringValueRecordUndo("0,0", false);
    p->mask().maskColumn().setSelectionRecordUndo(keep, false);
    p->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    auto logarithmic = linearInfo(0.1, 10, 0, 2);
    logarithmic->setXLogarithmicShiftScale(200, 400 / std::log(100.0));  // x from 0.1 to 10 over the 400 points
    const struct Case {
        std::shared_ptr<VQ1DAdezDrawingInfo> info;
        bool xLinear;
        std::vector<int> rows;
    } cases[] = {{linearInfo(0, 4, 0, 2), true, {0, 1, 4, 6, 9}}, {logarithmic, false, {0, 1, 4, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xLinear);
        p->updateCacheXLinearYLinear(c.xLinear, true);
        auto group = p->labelsForScale(*c.info);
        ASSERT_NE(group, nullptr);
        auto redraw = std::dynamic_pointer_cast<KRPlotCommand_HighQuality_Labels>(group->higherQualityCallback());
        ASSERT_NE(redraw, nullptr);
        const auto& anchors = redraw->settings().pts->pointCollection();
        std::vector<int> labelledRows, anchorRows;
        for (long k = 0; k < anchors.PointNumbers().Length(); ++k) anchorRows.push_back(anchors.PointNumbers()(k));
        for (const auto& label : textsOf(group)) {
            const int row = std::stoi(label->stringToCreate());
            labelledRows.push_back(row);
            const auto at = std::find(anchorRows.begin(), anchorRows.end(), row);
            ASSERT_NE(at, anchorRows.end()) << row;
            const _Point2D P = anchors.Points()(long(at - anchorRows.begin()));
            EXPECT_EQ(label->whereToDraw().x, P.x) << row;
            EXPECT_EQ(label->whereToDraw().y, P.y) << row;
        }
        EXPECT_EQ(labelledRows, c.rows);
        EXPECT_EQ(anchorRows, c.rows);
    }
}

TEST_F(Labels, ManyCrowdedLabelsAreThinnedButAllAnchorsAreKept) {
    for (int n : {1000, 1001}) {
        plot_test::PlotDocument d;
        auto g = d.addGraph();
        auto p = plot_test::newPlot(g.get());
        const std::vector<double> one(size_t(n), 1);
        Texts texts(size_t(n), "t");
        // Empty texts are skipped and take no place in a cell.
        for (int i = 0; i < 10; ++i) texts[size_t(i)] = "";
        p->setXColumnYColumn(d.addNumbers(one), d.addNumbers(one));
        p->labels().setSelectionRecordUndo(d.addTexts(texts), false);
        p->updateCacheXLinearYLinear(true, true);
        auto group = p->labelsForScale(*linearInfo(0, 2, 0, 2));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(textsOf(group).size(), n > 1000 ? 11u : size_t(n - 10)) << n;
        auto redraw = std::dynamic_pointer_cast<KRPlotCommand_HighQuality_Labels>(group->higherQualityCallback());
        ASSERT_NE(redraw, nullptr);
        EXPECT_EQ(redraw->settings().pts->numberOfPoints(), n - 10);
        EXPECT_EQ(redraw->settings().pts->pointCollection().PointNumbers()(0), 10);
    }
}

// Many rows over few cells, placed in blocks and chunks at once: the labels
// kept are the first 11 rows in order with a text in each cell of the grid
// (5 points a side, from 10 points before the graph region), with rows
// without a text among those that fill a cell, rows left out by their flags,
// the mask or their values, and on one processor too.
TEST_F(Labels, ThinnedRowsKeepTheFirstElevenWithATextOfEachCell) {
    const int n = 300000;
    std::vector<double> x(static_cast<size_t>(n));
    std::vector<std::string> y(static_cast<size_t>(n)), keep(static_cast<size_t>(n), "1");
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = 3.0 * i / n - 1;
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, 1.8 * std::sin(7.3 * i) * std::cos(0.01 * i));
        y[size_t(i)].assign(text, written.ptr);
        if (i % 11 == 5) y[size_t(i)] = "";  // not a number
        if (i % 17 == 9) y[size_t(i)] = "inf";  // a number, not finite
        if (i % 13 == 7) keep[size_t(i)] = "0";
    }
    const int64_t xColumn = doc.addNumbers(x), yColumn = doc.addNumbers(y), keepColumn = doc.addNumbers(keep);
    for (const int emptyEvery : {0, 7}) {
        SCOPED_TRACE(emptyEvery);
        Texts texts(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            if (emptyEvery == 0 || i % emptyEvery != 3) texts[size_t(i)] = std::to_string(i);
        auto p = plotOf(xColumn, yColumn);
        p->labels().setSelectionRecordUndo(doc.addTexts(texts), false);
        p->labelsOffset().setStringValueRecordUndo("0,0", false);
        p->mask().maskColumn().setSelectionRecordUndo(keepColumn, false);
        p->mask().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
        const auto info = linearInfo(-1, 2, -2, 2);
        p->updateCacheXLinearYLinear(true, true);
        const auto keptRows = [&](const VQDrawingBasic::Ptr& group) {
            std::vector<long> rows;
            for (const auto& t : textsOf(group)) rows.push_back(std::stol(t->stringToCreate()));
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        const auto group = p->labelsForScale(*info);
        ASSERT_NE(group, nullptr);
        // The rule, on the anchors: every row on the page with a text, in order.
        auto redraw = std::dynamic_pointer_cast<KRPlotCommand_HighQuality_Labels>(group->higherQualityCallback());
        ASSERT_NE(redraw, nullptr);
        const auto& anchors = redraw->settings().pts->pointCollection();
        const VQRect G = info->graphRegion();
        const int nx = std::clamp(int(std::ceil((G.width + 20) / 5)), 10, 300);
        const int ny = std::clamp(int(std::ceil((G.height + 20) / 5)), 10, 200);
        const double w = (G.width + 20) / nx, h = (G.height + 20) / ny;
        std::vector<int> inCell(size_t(nx * ny), 0);
        std::vector<long> expected;
        for (long k = 0; k < anchors.PointNumbers().Length(); ++k) {
            const _Point2D P = anchors.Points()(k);
            const int cx = std::clamp(int((P.x - (G.x - 10)) / w), 0, nx - 1);
            const int cy = std::clamp(int((P.y - (G.y - 10)) / h), 0, ny - 1);
            if (inCell[size_t(cy * nx + cx)]++ < 11) expected.push_back(anchors.PointNumbers()(k));
        }
        ASSERT_GT(expected.size(), 5000u);
        EXPECT_LT(expected.size(), size_t(n) / 4);
        std::sort(expected.begin(), expected.end());
        for (const long row : expected) ASSERT_TRUE(row % 11 != 5 && row % 17 != 9 && row % 13 != 7) << row;
        EXPECT_EQ(keptRows(group), expected);
        VQDrawingGroup::Ptr onOne;
        ambrel_test::onOneProcessor([&] { onOne = p->labelsForScale(*info); });
        EXPECT_EQ(keptRows(onOne), expected);
    }
}

// Thousands of labels at a distance: each is placed along its own row's
// direction, the one the redraw object finds for that row on its own. The
// longer plot keeps labels from several blocks of rows.
TEST_F(Labels, ManyLabelsAtADistanceEachFollowTheirOwnRowsDirection) {
    for (const int n : {12000, 600000}) {
        SCOPED_TRACE(n);
        std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        Texts texts(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[size_t(i)] = 3.0 * i / n - 1;
            y[size_t(i)] = 1.8 * std::sin(7.3 * i) * std::cos(0.01 * i);
            texts[size_t(i)] = std::to_string(i);
        }
        auto p = labelled(x, y, texts, "6");
        p->updateCacheXLinearYLinear(true, true);
        auto group = p->labelsForScale(*linearInfo(-1, 2, -2, 2));
        ASSERT_NE(group, nullptr);
        const auto labels = textsOf(group);
        ASSERT_GT(labels.size(), 4000u);
        auto redraw = std::dynamic_pointer_cast<KRPlotCommand_HighQuality_Labels>(group->higherQualityCallback());
        ASSERT_NE(redraw, nullptr);
        const auto& anchors = redraw->settings().pts->pointCollection();
        const IntArray rows = anchors.PointNumbers();
        ASSERT_NE(redraw->settings().offsetDirections, nullptr);
        const DoubleArray directions = redraw->settings().offsetDirections->doubleArray();
        std::vector<long> anchorOfRow(static_cast<size_t>(n), -1);
        for (long k = 0; k < rows.Length(); ++k) anchorOfRow[size_t(rows(k))] = k;
        for (const auto& label : labels) {
            const long k = anchorOfRow[size_t(std::stol(label->stringToCreate()))];
            ASSERT_GE(k, 0) << label->stringToCreate();
            const _Point2D P = anchors.Points()(k);
            EXPECT_NEAR(label->whereToDraw().x, P.x + 6 * directions(0, k), 1e-9) << label->stringToCreate();
            EXPECT_NEAR(label->whereToDraw().y, P.y + 6 * directions(1, k), 1e-9) << label->stringToCreate();
        }
    }
}

TEST_F(Labels, TheRedrawPlacesTheSameLabelsMagnified) {
    auto p = labelled({0, 1, 2}, {0, 1, 0}, {"a", "b", "c"}, "0,4");
    auto info = linearInfo(-1, 3, -2, 2);
    p->updateCacheXLinearYLinear(true, true);
    auto group = p->labelsForScale(*info);
    ASSERT_NE(group, nullptr);
    auto magnified = textsOf(group->scaleBy(2, {200, 225}, {200, 150}, VQRect{0, 0, 400, 300}));
    ASSERT_EQ(magnified.size(), 3u);
    EXPECT_EQ(magnified[1]->stringToCreate(), "b");
    EXPECT_NEAR(magnified[1]->whereToDraw().x, 200, 1e-9);
    EXPECT_NEAR(magnified[1]->whereToDraw().y, 154, 1e-9);
    EXPECT_EQ(magnified[1]->alignment(), 2);

    // Drawn with the plot, the labels follow the line.
    auto drawing = p->computeDrawingObjectForScale(1, *info);
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(textsOf(drawing).size(), 3u);
}


// A filled plot labelled with its own y column: on several processors the
// labels are made while the plot is drawn, from the same column (on two as
// on all, where the widths are measured in parts too). The drawing is the
// one made on one processor (plot first, then every label with its text,
// place and alignment), and its labels those made alone.
TEST_F(Labels, LabelsMadeWhileThePlotIsDrawnAreThoseMadeAfterIt) {
    const int n = 40000;
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n)), b(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        x[size_t(i)] = 3.0 * i / n - 1;
        y[size_t(i)] = 1.8 * std::sin(0.37 * i) * std::cos(0.001 * i);
        b[size_t(i)] = 0.5 * std::cos(0.002 * i);
    }
    const int64_t yColumn = doc.addNumbers(y);
    auto p = plotOf(doc.addNumbers(x), yColumn);
    p->betweenY().setSelectionRecordUndo(doc.addNumbers(b), false);
    p->fillType().fillStyle().setTagRecordUndo(2, false);
    p->labels().setSelectionRecordUndo(yColumn, false);
    p->labelsOffset().setStringValueRecordUndo("6", false);
    p->updateCacheXLinearYLinear(true, true);
    const auto info = linearInfo(-1, 2, -2, 2);

    struct Label {
        std::string text;
        double x, y;
        int64_t h;
        int32_t v;
        bool operator==(const Label&) const = default;
    };
    const auto labelsOf = [](const VQDrawingBasic::Ptr& node) {
        std::vector<Label> out;
        for (const auto& t : textsOf(node))
            out.push_back({t->stringToCreate(), t->whereToDraw().x, t->whereToDraw().y, t->alignment(), t->vAlignment()});
        return out;
    };
    const auto drawn = p->computeDrawingObjectForScale(1, *info);
    VQDrawingGroup::Ptr onOne, onTwo;
    ambrel_test::onOneProcessor([&] { onOne = p->computeDrawingObjectForScale(1, *info); });
    ambrel_test::onFirstProcessors(2, [&] { onTwo = p->computeDrawingObjectForScale(1, *info); });
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(onOne, nullptr);
    ASSERT_NE(onTwo, nullptr);
    ASSERT_EQ(drawn->children().size(), 2u);
    ASSERT_EQ(onOne->children().size(), 2u);
    ASSERT_EQ(onTwo->children().size(), 2u);
    EXPECT_TRUE(textsOf(drawn->children()[0]).empty());
    EXPECT_TRUE(textsOf(onTwo->children()[0]).empty());
    const std::vector<Label> made = labelsOf(drawn->children()[1]);
    EXPECT_GT(made.size(), 1000u);
    EXPECT_TRUE(made == labelsOf(onOne->children()[1]));
    EXPECT_TRUE(made == labelsOf(onTwo->children()[1]));
    EXPECT_TRUE(made == labelsOf(p->labelsForScale(*info)));
}

}  // namespace kr_plot_command_labels_test_file
