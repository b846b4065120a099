// The box plot's other display types: histogram step outlines, value points
// spread across the group, intervals with their caps and markers, violins
// and one-sided smooth shapes cut where the density is insignificant, and
// violins rendered through SVG.
#include <gtest/gtest.h>

#include <array>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Box/KRBoxCommand_HighQuality.h"
#include "app/Graphs/Commands/Box/KRBoxPointSpread.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "tests/app/Graphs/Commands/Box/KRBoxCommandTestSupport.h"
#include "tests/app/Graphs/Commands/Support/ReferenceTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using box_test::BoxFixture;
using box_test::Loop;
using box_test::loopsOf;
using BoxGlyphs = BoxFixture;

namespace {

std::vector<std::shared_ptr<VQDrawingPathFromObj>> pathsOf(const VQDrawingBasic::Ptr& drawing, bool filled) {
    std::vector<std::shared_ptr<VQDrawingPathFromObj>> out;
    for (const auto& node : command_test::nodesOf<VQDrawingPathFromObj>(drawing))
        if (node->curveStyle() && node->curveStyle()->fillCurve() == filled) out.push_back(node);
    return out;
}

void expectBoxLoop(const Loop& got, const Loop& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].first, expected[k].first, 1e-9) << k;
        EXPECT_NEAR(got[k].second, expected[k].second, 1e-9) << k;
    }
}

// A kernel on the grid 0, 1, …, g−1 with the given densities and mask.
KRBoxKernel kernelOf(const std::vector<double>& f, const std::vector<char>& mask) {
    MutableDoubleArray x(long(f.size()), 1, 1), y(long(f.size()), 1, 1);
    for (size_t i = 0; i < f.size(); ++i) {
        x(long(i)) = double(i);
        y(long(i)) = f[i];
    }
    KRBoxKernel kernel;
    kernel.plot = VQContainerPlot1D::createWithDomainAndValues(VQDoubleArrayContainer::createArrayWithConstObject(x),
                                                               VQDoubleArrayContainer::createArrayWithConstObject(y));
    kernel.mask = mask;
    kernel.maxPlotValue = *std::max_element(f.begin(), f.end());
    return kernel;
}

}  // namespace

// Bins 1, 4, 2 of stride 1 from 0 at L = 1 with width 0.5; x in [0, 2] gives 200 units per location,
// y in [0, 10] 30 per value.
TEST_F(BoxGlyphs, HistogramStepOutline) {
    auto command = add(doc.addNumbers({1, 2, 3, 4, 5, 6, 7}));
    update(*command);
    const auto info = command_test::linearInfo(0, 2, 0, 10);
    const KRBoxGroupEntry& entry = command->cachedInformationPerBins()[0];
    const std::vector<int64_t> bins{1, 4, 2};
    auto glyph = command->histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(0, 1, &bins, 4, entry,
                                                                                                1, true, *info);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->descriptionString(), "Histogram at 1");
    auto outlines = pathsOf(glyph, false);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0]->descriptionString(), "Outline");
    // The middle bin reaches L + 0.5 (300), the others L + 0.125 and L + 0.25.
    const auto loops = loopsOf(*outlines[0]);
    ASSERT_EQ(loops.size(), 1u);
    expectBoxLoop(loops[0], {{200, -15}, {225, -15}, {225, 15}, {300, 15}, {300, 45}, {250, 45}, {250, 75}, {200, 75},
                          {200, -15}});

    // Probability heights: a density count / (N·stride) equal to "Probability Maximum" reaches L + w.
    // N = 7 values; the bin of 4 has density 4/7.
    for (auto [typed, pm] : {std::pair{"0", 1.0}, std::pair{"-3", 1.0}, std::pair{"25", 10.0}, std::pair{"0.5", 0.5}}) {
        SCOPED_TRACE(typed);
        setText(command->propMax(), typed);
        auto g = command->histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(0, 1, &bins, 4, entry,
                                                                                                 1, false, *info);
        const auto l = loopsOf(*pathsOf(g, false)[0])[0];
        EXPECT_NEAR(l[3].first - 200, 100 * (4.0 / 7) / pm, 1e-9);
    }

    // No bins at all: a degenerate loop of three equal points; none for a group out of view or no width.
    const std::vector<int64_t> none;
    auto empty = command->histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(0, 1, &none, 0, entry, 1,
                                                                                                 true, *info);
    const auto degenerate = loopsOf(*pathsOf(empty, false)[0]);
    ASSERT_EQ(degenerate.size(), 1u);
    expectBoxLoop(degenerate[0], {{200, -15}, {200, -15}, {200, -15}});
    EXPECT_FALSE(command->histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(0, 1, &bins, 4, entry,
                                                                                                 2.5, true, *info));
    EXPECT_FALSE(command->histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(0, 1, nullptr, 4, entry,
                                                                                                 1, true, *info));
    setText(command->width(), "");
    EXPECT_FALSE(command->histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(0, 1, &bins, 4, entry,
                                                                                                 1, true, *info));
}

// On a logarithmic location axis the heights are measured between T-loc(L) and T-loc(L + w).
TEST_F(BoxGlyphs, HistogramOnLogarithmicLocations) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    update(*command, false, true);
    auto info = command_test::linearInfo(1, 10, 0, 10);
    info->setXLogarithmicShiftScale(0, 100);
    const std::vector<int64_t> bins{2, 1};
    auto glyph = command->histogramStartStrideBinsMaximumBinCountEntryLocationIsProbabilityInfo(
        0, 1, &bins, 2, command->cachedInformationPerBins()[0], 2, true, *info);
    const auto loop = loopsOf(*pathsOf(glyph, false)[0])[0];
    const double base = info->transformX(2), top = info->transformX(2.5);
    EXPECT_NEAR(loop[1].first, top, 1e-9);
    EXPECT_NEAR(loop[3].first, base + (top - base) / 2, 1e-9);
}

TEST(BoxPointOffsets, RunsAreSpreadInRowOrder) {
    // 12 equal values of marker size 5 in a glyph 42 units wide: spacing 3.5 instead of 7.
    const std::vector<double> same(12, 100);
    auto offsets = KRBoxPointOffsets(same, {}, 5, 42, true);
    EXPECT_NEAR(offsets.front(), -19.25, 1e-12);
    EXPECT_NEAR(offsets.back(), 19.25, 1e-12);
    EXPECT_NEAR(offsets[1] - offsets[0], 3.5, 1e-12);
    // On a non-linear location axis the spacing stays 1.4 marker sizes.
    offsets = KRBoxPointOffsets(same, {}, 5, 42, false);
    EXPECT_NEAR(offsets[1] - offsets[0], 7, 1e-12);
    // Two equal values in rows 9 and 4: row 4 first along the location axis.
    offsets = KRBoxPointOffsets({50, 50}, {9, 4}, 5, 100, true);
    EXPECT_EQ(offsets, (std::vector<double>{3.5, -3.5}));
    // Values in different bands stay at the centre; a run among them is spread.
    offsets = KRBoxPointOffsets({0, 7.5, 8, 100}, {}, 5, 100, true);
    EXPECT_EQ(offsets, (std::vector<double>{0, -3.5, 3.5, 0}));
}

TEST_F(BoxGlyphs, PointsNeedAVisibleLineColour) {
    auto command = add(doc.addNumbers({1, 1, 2, 5}));
    setTag(command->boxTypeMenu(), KRBoxCommand::kPoints);
    update(*command);
    KRDrawingScratch scratch;
    const auto info = command_test::linearInfo(0, 2, 0, 10);
    auto drawn = command->computeDrawingObjectForScale(info, scratch);
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(drawn->isEmpty());
    command->pointFillColor().setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    command->lineColor().setColorRecordUndo(VQColor::rgb(0, 0, 0, 0), false);
    const KRBoxGroupStatistics& st = command->cachedInformationPerBins()[0].computed;
    EXPECT_FALSE(command->pointsWithValuesIndicesLocationInfo(&st.values, &st.rows, 1, *info));
}

// A chosen column coloured by a ramp gives each marker the colour of its row; nothing without both.
TEST_F(BoxGlyphs, PointColoursByRow) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    EXPECT_FALSE(command->rowColouring({0, 1, 2}));
    command->fillVariable().setSelectionRecordUndo(doc.addNumbers({0, 0.5, 1}), false);
    EXPECT_FALSE(command->rowColouring({0, 1, 2}));
    KRColorRampVariable::Ptr ramp = KRColorRampVariable::createColorRampFor(&doc);
    command->fillScheme().setVariableRecordUndo(ramp.get(), false);
    const auto colours = command->rowColouring({0, 1, 2});
    ASSERT_TRUE(colours);
    for (int64_t row : {0, 1, 2}) {
        ASSERT_TRUE(colours(row));
        EXPECT_TRUE(*colours(row) == *ramp->colorForValueLabel(row / 2.0, std::nullopt)) << row;
    }
    // Asked by row, not by place in the list; rows not listed have no colour.
    const auto some = command->rowColouring({2});
    EXPECT_TRUE(some(2) && *some(2) == *colours(2));
    EXPECT_FALSE(some(0));
}

// Interval 2 to 8 at L = 1 with width 0.5: location 200 units per unit, value 30 per unit.
TEST_F(BoxGlyphs, IntervalCapsAndMarker) {
    auto command = add(doc.addNumbers({1, 2, 3}));
    update(*command);
    const auto info = command_test::linearInfo(0, 2, 0, 10);
    struct Case {
        int32_t cap;
        std::vector<Loop> loops;
    };
    const std::vector<Case> cases = {
        {1, {{{200, 60}, {200, 240}}}},
        {2, {{{100, 60}, {200, 60}, {200, 240}, {100, 240}}}},
        {3, {{{300, 60}, {200, 60}, {200, 240}, {300, 240}}}},
        {4, {{{150, 60}, {250, 60}}, {{200, 60}, {200, 240}}, {{150, 240}, {250, 240}}}},
        {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cap);
        setTag(command->intervalEndCap(), c.cap);
        auto glyph = command->intervalStartEndMiddleLocationInfo(2, 8, 5, 1, *info);
        ASSERT_TRUE(glyph);
        if (c.loops.empty()) {
            EXPECT_EQ(glyph->children().size(), 1u);  // the marker only
            continue;
        }
        ASSERT_GE(glyph->children().size(), 2u);
        auto line = std::dynamic_pointer_cast<VQDrawingPathFromObj>(glyph->children()[0]);
        ASSERT_TRUE(line);
        const auto loops = loopsOf(*line);
        ASSERT_EQ(loops.size(), c.loops.size());
        for (size_t i = 0; i < loops.size(); ++i) expectBoxLoop(loops[i], c.loops[i]);
        EXPECT_EQ(line->curveStyle()->lineJoin(), 0);
    }

    // Start equal to end: only the marker; option 3: no marker whatever the marker type.
    setTag(command->intervalEndCap(), 1);
    EXPECT_EQ(command->intervalStartEndMiddleLocationInfo(4, 4, 4, 1, *info)->children().size(), 1u);
    setTag(command->intervalPointOption(), 3);
    setTag(command->intervalPoint(), 5);
    auto noMarker = command->intervalStartEndMiddleLocationInfo(2, 8, 5, 1, *info);
    EXPECT_EQ(noMarker->children().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathFromObj>(noMarker->children()[0]));

    // Cross caps on a logarithmic location axis with w = 4 span L/2 to 2L.
    setText(command->width(), "4");
    auto logInfo = command_test::linearInfo(1, 100, 0, 10);
    logInfo->setXLogarithmicShiftScale(0, 100);
    setTag(command->intervalEndCap(), 4);
    const auto loops = loopsOf(*std::dynamic_pointer_cast<VQDrawingPathFromObj>(
        command->intervalStartEndMiddleLocationInfo(2, 8, 5, 10, *logInfo)->children()[0]));
    EXPECT_NEAR(loops[0][0].first, logInfo->transformX(5), 1e-9);
    EXPECT_NEAR(loops[0][1].first, logInfo->transformX(20), 1e-9);
}

// Grid 0..9, centre 100, scale 10: points 2..3 and 6..7 are significant, so two pieces, each grown by one
// grid point on both sides.
TEST(BoxShapes, PiecesOfSignificantDensity) {
    const KRBoxKernel kernel = kernelOf({0, 0.001, 1, 2, 0.001, 0.001, 3, 1, 0.001, 0}, std::vector<char>(10, 0));
    auto violin = KRBoxCommand::convertPlotToViolinAlongXDirectionScaleLinearYScaleShiftScale(kernel, 100, 10, true, 5, 2);
    ASSERT_TRUE(violin);
    auto loops = loopsOf(*violin);
    ASSERT_EQ(loops.size(), 2u);
    // Grid points 1..4: c + f·scale upwards, then c − f·scale back, closed; values mapped x·2 + 5.
    expectBoxLoop(loops[0], {{100.01, 7}, {110, 9}, {120, 11}, {100.01, 13}, {99.99, 13}, {80, 11}, {90, 9}, {99.99, 7},
                          {100.01, 7}});
    EXPECT_EQ(loops[1].size(), 2u * 4 + 1);

    auto smooth = KRBoxCommand::convertPlotToSmoothAlongYDirectionScaleLinearXScaleShiftScale(kernel, 100, -10, true, 0, 1);
    loops = loopsOf(*smooth);
    ASSERT_EQ(loops.size(), 2u);
    // Values along x, the shape below the centre for a negative scale.
    expectBoxLoop(loops[1], {{5, 100}, {5, 99.99}, {6, 70}, {7, 90}, {8, 99.99}, {8, 100}, {5, 100}});

    // A mask flag makes a point significant however small its density.
    std::vector<char> mask(10, 0);
    mask[8] = 1;
    const KRBoxKernel flagged = kernelOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, mask);
    loops = loopsOf(*KRBoxCommand::convertPlotToSmoothAlongXDirectionScaleLinearYScaleShiftScale(flagged, 0, 1, true, 0, 1));
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].front().second, 7);  // grid points 7..8; the last grid point never belongs to a piece
    EXPECT_EQ(loops[0][loops[0].size() - 2].second, 8);

    // Nothing significant: empty along an explicit mapping, the interquartile line through the information.
    const KRBoxKernel flat = kernelOf({0, 0.001, 0.001, 0}, std::vector<char>(4, 0));
    EXPECT_TRUE(KRBoxCommand::convertPlotToViolinAlongXDirectionScaleLinearYScaleShiftScale(flat, 0, 1, true, 0, 1)->isEmpty());
    const auto info = command_test::linearInfo(0, 2, 0, 10);
    loops = loopsOf(*KRBoxCommand::convertPlotToViolinDirectionCenterScaleYFallbackInfo(
        flat, true, 200, 1, VQBoundingRange{2, 4, false, true}, *info));
    ASSERT_EQ(loops.size(), 1u);
    expectBoxLoop(loops[0], {{200, 60}, {200, 120}});
}

TEST_F(BoxGlyphs, ShapesOfTheWrongFormAreRefused) {
    KRBoxKernel kernel = kernelOf({0, 1, 1, 0}, std::vector<char>(4, 1));
    kernel.mask.clear();
    EXPECT_FALSE(KRBoxCommand::convertPlotToViolinAlongXDirectionScaleLinearYScaleShiftScale(kernel, 0, 1, true, 0, 1));
    EXPECT_TRUE(app_test::messages().empty() || app_test::messages().back() != "Unexpected format");
    // Two segments in one plot.
    MutableDoubleArray form(2, 6, 1);
    const double cells[12] = {0, 2, 0, 1, 1, 1, 0, 2, 2, 1, 3, 1};
    for (long i = 0; i < 12; ++i) form(i % 2, i / 2) = cells[i];
    kernel.plot = VQContainerPlot1D::createWithArray(VQDoubleArrayContainer::createArrayWithConstObject(form));
    kernel.mask.assign(4, 1);
    app_test::clearMessages();
    EXPECT_FALSE(KRBoxCommand::convertPlotToSmoothAlongXDirectionScaleLinearYScaleShiftScale(kernel, 0, 1, true, 0, 1));
    ASSERT_FALSE(app_test::messages().empty());
    EXPECT_EQ(app_test::messages().back(), "Unexpected format");
}

// The drawn violin against a kernel sum numpy makes on its own: at every
// outline point the half width is W/2 times the Gaussian density at the
// point's value over the largest density of all groups.
TEST_F(BoxGlyphs, ViolinWidthsFollowAnIndependentKernelSum) {
    const std::vector<double> first = {1.0, 1.5, 2.0, 2.2, 2.4, 3.5, 5.0, 5.1, 7.0};
    const std::vector<double> second = {2.0, 4.0, 4.5, 6.0};
    std::vector<double> values = first, at(first.size(), 1.0);
    values.insert(values.end(), second.begin(), second.end());
    at.insert(at.end(), second.size(), 2.0);
    auto command = add(doc.addNumbers(values), doc.addNumbers(at));
    setText(command->kernelWidth(), "0.6");
    setText(command->width(), "0.8");
    setTag(command->boxTypeMenu(), KRBoxCommand::kViolin);
    update(*command);
    const auto info = command_test::linearInfo(0, 3, -3, 11);
    KRDrawingScratch scratch;
    auto drawing = command->computeDrawingObjectForScale(info, scratch);
    ASSERT_TRUE(drawing);
    ASSERT_EQ(drawing->children().size(), 2u);
    const double W = 0.8 * 400 / 3;
    auto list = [](const std::vector<double>& v) {
        std::string s = "[";
        for (double x : v) s += VQAsciiFormat::formatG(x, 17) + ",";
        return s + "]";
    };
    std::string script = "import numpy as np\ngroups = [np.array(" + list(first) + "), np.array(" + list(second) +
                         ")]\ns = 0.6\n"
                         "f = lambda g, v: np.exp(-(v[:, None] - g[None, :])**2 / (2*s*s)).sum(1) / (len(g)*s*np.sqrt(2*np.pi))\n"
                         "grid = np.linspace(-3, 11, 140001)\n"
                         "print(max(f(g, grid).max() for g in groups))\n";
    // Outline points away from the centre line, as (group, value, half width).
    std::vector<std::array<double, 3>> points;
    for (size_t g = 0; g < 2; ++g) {
        const double c = info->transformX(double(g + 1));
        for (const auto& node : pathsOf(drawing->children()[g], false))
            for (const Loop& loop : loopsOf(*node))
                for (auto [x, y] : loop)
                    if (std::fabs(x - c) > 1) points.push_back({double(g), info->inverseTransformY(y), std::fabs(x - c)});
    }
    ASSERT_GT(points.size(), 40u);
    std::string values0, values1;
    for (const auto& p : points) (p[0] == 0 ? values0 : values1) += VQAsciiFormat::formatG(p[1], 17) + ",";
    script += "for v in f(groups[0], np.array([" + values0 + "])): print(v)\n";
    script += "for v in f(groups[1], np.array([" + values1 + "])): print(v)\n";
    const std::vector<double> numbers = command_test::pythonNumbers(script);
    ASSERT_EQ(numbers.size(), 1 + points.size());
    const double P = command->overallCache().pdfMax;
    // The largest density of the groups, found on the kernel's grid of a tenth of the width.
    EXPECT_NEAR(P, numbers[0], 1e-3 * numbers[0]);
    EXPECT_LE(P, numbers[0] * (1 + 1e-12));
    // The density list follows the points in group order.
    std::vector<std::array<double, 3>> ordered;
    for (int g = 0; g < 2; ++g)
        for (const auto& p : points)
            if (p[0] == g) ordered.push_back(p);
    for (size_t i = 0; i < ordered.size(); ++i)
        EXPECT_NEAR(ordered[i][2], W / 2 * numbers[i + 1] / P, 2e-3 * W) << "group " << ordered[i][0] << " at " << ordered[i][1];
}

// Two groups: six equal values (the densest) and three values far apart. With the default maxima the
// densest group spans the full width; the other is narrower in proportion to its largest density.
TEST_F(BoxGlyphs, ViolinAndSmoothWidths) {
    auto command = add(doc.addNumbers({5, 5, 5, 5, 5, 5, 0, 4, 8}), doc.addNumbers({1, 1, 1, 1, 1, 1, 2, 2, 2}));
    setText(command->kernelWidth(), "0.3");
    setText(command->width(), "0.8");
    const auto info = command_test::linearInfo(0, 3, -2, 14);  // 400/3 units per location
    KRDrawingScratch scratch;
    // Each glyph's outline extent along the location axis.
    auto extent = [&](int32_t type) {
        setTag(command->boxTypeMenu(), type);
        update(*command);
        std::vector<std::pair<double, double>> spans;
        auto drawing = command->computeDrawingObjectForScale(info, scratch);
        for (const auto& glyph : drawing->children()) {
            double lo = HUGE_VAL, hi = -HUGE_VAL;
            for (const auto& node : pathsOf(glyph, false))
                for (const Loop& loop : loopsOf(*node))
                    for (auto [x, y] : loop) lo = std::fmin(lo, x), hi = std::fmax(hi, x);
            spans.emplace_back(lo, hi);
        }
        return spans;
    };
    const double W = 0.8 * 400 / 3;
    const double c1 = 400.0 / 3;
    auto violin = extent(KRBoxCommand::kViolin);
    ASSERT_EQ(violin.size(), 2u);
    EXPECT_NEAR(violin[0].first, c1 - W / 2, 0.1);
    EXPECT_NEAR(violin[0].second, c1 + W / 2, 0.1);
    const double ratio = command->cachedInformationPerBins()[1].kernel->maxPlotValue / command->overallCache().pdfMax;
    EXPECT_NEAR(violin[1].second - violin[1].first, W * ratio, 0.2);
    // The spread group's three clusters give three closed loops.
    const auto spread = command->computeDrawingObjectForScale(info, scratch)->children()[1];
    EXPECT_EQ(loopsOf(*pathsOf(spread, false)[0]).size(), 3u);

    auto up = extent(KRBoxCommand::kSmoothUp);
    EXPECT_NEAR(up[0].first, c1, 0.1);
    EXPECT_NEAR(up[0].second, c1 + W, 0.1);
    auto down = extent(KRBoxCommand::kSmoothDown);
    EXPECT_NEAR(down[0].first, c1 - W, 0.1);
    EXPECT_NEAR(down[0].second, c1, 0.1);

    // Twice the parameter halves every violin; a negative maximum counts as 1.
    setText(command->violinPDFMax(), "2*pdfMax");
    violin = extent(KRBoxCommand::kViolin);
    EXPECT_NEAR(violin[0].second - violin[0].first, W / 2, 0.2);
    setText(command->violinPDFMax(), "-2");
    violin = extent(KRBoxCommand::kViolin);
    EXPECT_NEAR(violin[0].second - violin[0].first, W * command->overallCache().pdfMax, 0.2);

    // No fill and a transparent line: no glyph.
    command->lineColor().setColorRecordUndo(VQColor::rgb(0, 0, 0, 0), false);
    EXPECT_TRUE(extent(KRBoxCommand::kViolin).empty());
}

TEST_F(BoxGlyphs, ViolinsRenderThroughSVG) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    for (int i : {0, 1}) graph->mainAxisCommand()->axis(i).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    // Two clusters far apart in one group: a gap between them with no shape.
    auto command = add(doc.addNumbers({1, 1.2, 1.4, 1.6, 9, 9.2, 9.4, 9.6}));
    setTag(command->boxTypeMenu(), KRBoxCommand::kViolin);
    setText(command->kernelWidth(), "0.3");
    command->fillType().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    command->fillType().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    const auto drawn = graph->lastDrawInfo()->objectAtIJ(0, 0);
    ASSERT_TRUE(drawn);
    auto png = command_test::renderedThroughSVG(graph.get(), KRSize{400, 300}, 400, 300);
    ASSERT_TRUE(png);
    auto colour = [&](double x, double y) { return command_test::pixelAtData(*png, *drawn, x, y, 300); };
    for (double y : {1.3, 9.3}) {
        const auto inside = colour(1, y);
        EXPECT_GT(inside[2], 200) << y;
        EXPECT_LT(inside[0], 60) << y;
    }
    const auto gap = colour(1, 5.3);
    EXPECT_GT(gap[0], 200);
    EXPECT_GT(gap[2], 200);
}

// The magnified redraw recomputes the outline where the unmagnified one lands after the magnification.
TEST_F(BoxGlyphs, MagnifiedRedrawOfShapes) {
    auto command = add(doc.addNumbers({5, 6, 6.5, 7, 9, 20, 22, 25}));
    setText(command->kernelWidth(), "0.5");
    setTag(command->xOrY(), 2);  // horizontal: values along x
    setTag(command->boxTypeMenu(), KRBoxCommand::kViolin);
    update(*command, false, true);
    auto info = command_test::linearInfo(1, 40, 0, 2);
    info->setXLogarithmicShiftScale(0, 400 / std::log(40.0));
    KRDrawingScratch scratch;
    auto drawing = command->computeDrawingObjectForScale(info, scratch);
    ASSERT_TRUE(drawing);
    ASSERT_EQ(drawing->children().size(), 1u);
    auto glyph = std::dynamic_pointer_cast<VQDrawingGroup>(drawing->children()[0]);
    ASSERT_TRUE(glyph);
    auto redraw = std::dynamic_pointer_cast<KRBoxCommand_HighQuality_Violin>(glyph->higherQualityCallback());
    ASSERT_TRUE(redraw);
    const VQRect before = pathsOf(glyph, false)[0]->path()->boundingRectangle();

    const double s = 3;
    const _Point2D p{150, 150}, q{200, 150};
    auto magnified = redraw->scaleBy(s, p, q, VQRectMake(-5000, -5000, 10000, 10000));
    const auto outlines = pathsOf(magnified, false);
    ASSERT_EQ(outlines.size(), 1u);
    const VQRect after = outlines[0]->path()->boundingRectangle();
    // Across the group the width scales exactly; along the values the magnified shape may reach further,
    // as tails too thin to see unmagnified become significant, but never past the kernel's grid.
    const auto grid = command->cachedInformationPerBins()[0].kernel->plot->boundingRange();
    EXPECT_LE(after.x, (before.x - p.x) * s + q.x + 0.5);
    EXPECT_GE(after.x + after.width, (before.x + before.width - p.x) * s + q.x - 0.5);
    EXPECT_GE(after.x, (info->transformX(grid.minR) - p.x) * s + q.x - 1e-6);
    EXPECT_LE(after.x + after.width, (info->transformX(grid.maxR) - p.x) * s + q.x + 1e-6);
    EXPECT_NEAR(after.y, (before.y - p.y) * s + q.y, 0.5);
    EXPECT_NEAR(after.height, before.height * s, 0.5);
    // Unmagnified, the recomputed outline is the drawn one (same pieces, the explicit log mapping equal to T-val).
    const VQRect same = pathsOf(redraw->scaleBy(1, p, p, VQRectMake(-5000, -5000, 10000, 10000)), false)[0]->path()->boundingRectangle();
    EXPECT_NEAR(same.x, before.x, 1e-6);
    EXPECT_NEAR(same.width, before.width, 1e-6);
    EXPECT_NEAR(same.y, before.y, 1e-6);
    EXPECT_NEAR(same.height, before.height, 1e-6);
    // A view that holds none of the shape recomputes nothing; one touching its edge does.
    const double right = after.x + after.width;
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingGroup>(redraw->scaleBy(s, p, q, VQRectMake(right + 1, 0, 50, 300)))->isEmpty());
    EXPECT_FALSE(std::dynamic_pointer_cast<VQDrawingGroup>(
                     redraw->scaleBy(s, p, q, VQRectMake(after.x - 50, after.y, 50 + 0.5, after.height)))->isEmpty());
}

TEST_F(BoxGlyphs, MagnifiedSmoothTowardsSmallerCoordinates) {
    auto command = add(doc.addNumbers({1, 2, 2.5, 3, 5}));
    setText(command->kernelWidth(), "0.5");
    setTag(command->boxTypeMenu(), KRBoxCommand::kSmoothDown);
    update(*command);
    const auto info = command_test::linearInfo(0, 2, -2, 8);
    KRDrawingScratch scratch;
    auto glyph = std::dynamic_pointer_cast<VQDrawingGroup>(command->computeDrawingObjectForScale(info, scratch)->children()[0]);
    auto redraw = std::dynamic_pointer_cast<KRBoxCommand_HighQuality_Smooth>(glyph->higherQualityCallback());
    ASSERT_TRUE(redraw);
    EXPECT_LT(redraw->scaleYValues(), 0);
    const VQRect before = pathsOf(glyph, false)[0]->path()->boundingRectangle();
    const _Point2D p{200, 150};
    auto magnified = redraw->scaleBy(4, p, p, VQRectMake(-5000, -5000, 10000, 10000));
    const VQRect after = pathsOf(magnified, false)[0]->path()->boundingRectangle();
    EXPECT_NEAR(after.x + after.width, 200, 1e-9);  // from c′ = c (scaled about the centre) …
    EXPECT_NEAR(after.width, 4 * before.width, 0.5);  // … towards decreasing x, 4 times as wide

    // Without fill and outline style there is nothing to redraw.
    KRBoxKernel kernel = *command->cachedInformationPerBins()[0].kernel;
    auto bare = KRBoxCommand_HighQuality_Smooth::createWithKernelInfoDirectionCenterScaleYEntryInfoLineStyleCommandInfo(
        kernel, true, 200, -50, command->cachedInformationPerBins()[0], nullptr, command, info);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingGroup>(bare->scaleBy(4, p, p, VQRectMake(-5000, -5000, 10000, 10000)))->isEmpty());
}

// A filled box histogram: its steps grow from the location to the right, the largest bin the full width.
TEST_F(BoxGlyphs, HistogramRendersThroughSVG) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    for (int i : {0, 1}) graph->mainAxisCommand()->axis(i).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    auto command = add(doc.addNumbers({1, 2, 2, 2, 3, 3, 0, 4}));
    setTag(command->boxTypeMenu(), KRBoxCommand::kHistogram);
    setText(command->location(), "1");
    setText(command->width(), "1");
    command->fillType().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    command->fillType().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    ASSERT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    const auto drawn = graph->lastDrawInfo()->objectAtIJ(0, 0);
    ASSERT_TRUE(drawn);
    auto png = command_test::renderedThroughSVG(graph.get(), KRSize{400, 300}, 400, 300);
    ASSERT_TRUE(png);
    auto colour = [&](double x, double y) { return command_test::pixelAtData(*png, *drawn, x, y, 300); };
    // Bin 2 holds 3 values (the full width 1), bin 1 one value (a third of it).
    EXPECT_GT(colour(1.9, 2)[2], 200);
    EXPECT_LT(colour(1.9, 2)[0], 60);
    EXPECT_LT(colour(1.2, 1)[0], 60);
    EXPECT_GT(colour(1.6, 1)[0], 200);
}
