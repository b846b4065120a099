/*
 * Checks how error columns become bars and how those bars widen the axis ranges. A plot gets its
 * error columns and style through its controllers, then an update call builds an array with one
 * column per bar, which the tests read together with the bar types and ranges. The bars depend on
 * the plot's cached columns and axis kinds, so a change to either needs a cache update before the
 * bars are updated. The expected ends are exact in binary, so plain equality is enough.
 */
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "tests/app/Graphs/Commands/LinePlot/KRPlotCommandTestSupport.h"

using plot_test::PlotFixture;

namespace {
// Column k of the 6-row bar array.
std::vector<double> bar(const KRPlotCommand& p, long k) {
    // From top to bottom a column holds x, y, low x, high x, low y and high y. The caller must
    // have updated the bars and must pass a k below the bar count.
    const DoubleArray a = p.errorBars()->doubleArray();
    std::vector<double> out;
    for (long r = 0; r < 6; ++r) out.push_back(a(r, k));
    return out;
}
}  // namespace

// Covers one column used for both directions, then a second column for the low ends, including an
// empty and a negative entry.
TEST_F(PlotFixture, SymmetricAndSeparateErrors) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t y = doc.addNumbers(std::vector<double>{10, 20, 30});
    const int64_t e = doc.addNumbers(std::vector<std::string>{"0.5", "-1", ""});
    const int64_t n = doc.addNumbers(std::vector<double>{2, 2, 2});
    auto p = plotOf(x, y);
    p->errorStyle().setTagRecordUndo(2, false);
    p->errorPosY().setSelectionRecordUndo(e, false);
    ASSERT_TRUE(p->errorBarsSelected());
    p->updateErrorBars();
    // The third row has no error entry and gives no bar; a negative error counts by its size.
    ASSERT_EQ(p->errorBars()->doubleArray().n(), 2);
    // The error 0.5 around y = 10 gives 9.5 and 10.5. No x error is selected, so both x ends
    // repeat the point's own x.
    EXPECT_EQ(bar(*p, 0), (std::vector<double>{1, 10, 1, 1, 9.5, 10.5}));
    EXPECT_EQ(bar(*p, 1), (std::vector<double>{2, 20, 2, 2, 19, 21}));
    // The same 4 | 8 is expected for each bar that has both y ends and no x ends.
    EXPECT_EQ(p->barTypes()->characterArray()(0), 4 | 8);
    EXPECT_EQ(p->yBarRange().minR, 9.5);
    EXPECT_EQ(p->yBarRange().maxR, 21);
    EXPECT_FALSE(p->xBarRange().couldBeFound);
    p->updateDataXLinearYLinear(true, true);
    const VQBoundingRange v = p->valueRangeXLinearYLinear(true, true);
    // The value range joins data and bars: the low end 9.5 comes from the first bar, the high end
    // 30 from the third point, which has no bar.
    EXPECT_EQ(v.minR, 9.5);
    EXPECT_EQ(v.maxR, 30);

    // Separate columns: the negative one gives the low ends.
    p->errorYType().setTagRecordUndo(2, false);
    p->errorNegY().setSelectionRecordUndo(n, false);
    p->updateErrorBars();
    // The low end now uses the second column, 10 - 2 = 8. The third row gets a bar as well, since
    // its low error is 2 although its other entry is empty.
    EXPECT_EQ(bar(*p, 0)[4], 8);
    EXPECT_EQ(p->errorBars()->doubleArray().n(), 3);
}

TEST_F(PlotFixture, ErrorStylesOneAndTen) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    const int64_t e = doc.addNumbers(std::vector<double>{5, 5});
    auto p = plotOf(x, x);
    p->errorPosX().setSelectionRecordUndo(e, false);
    // Style 1: the ranges leave the bars out.
    p->updateDataXLinearYLinear(true, true);
    // The smallest x is the data value 1; with the bars included it would be 1 - 5 = -4, as style
    // 10 shows next.
    EXPECT_EQ(p->domainRangeXLinearYLinear(true, true).minR, 1);
    p->errorStyle().setTagRecordUndo(10, false);
    p->updateDataXLinearYLinear(true, true);
    EXPECT_EQ(p->domainRangeXLinearYLinear(true, true).minR, -4);
    // Style 10: no bars drawn.
    EXPECT_EQ(p->computeErrorBarsCropWith(*plot_test::linearInfo(-5, 10, -5, 10), VQBoundingRangeCreate(-5, 10)),
              nullptr);
}

// A low end at or below zero has no place on a logarithmic axis. It stays in the bar array, but
// must not pull the range down.
TEST_F(PlotFixture, LogarithmicAxisKeepsLowEndsOutOfTheRange) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2});
    const int64_t y = doc.addNumbers(std::vector<double>{5, 20});
    const int64_t e = doc.addNumbers(std::vector<double>{10, 10});
    auto p = plotOf(x, y);
    p->errorStyle().setTagRecordUndo(2, false);
    p->errorPosY().setSelectionRecordUndo(e, false);
    p->updateCacheXLinearYLinear(true, false);
    p->updateErrorBars();
    // The first bar still stores 5 - 10 = -5 and keeps its type, while the range starts at the
    // second bar's low end, 20 - 10 = 10.
    EXPECT_EQ(bar(*p, 0)[4], -5);
    EXPECT_EQ(p->barTypes()->characterArray()(0), 4 | 8);
    EXPECT_EQ(p->yBarRange().minR, 10);
    // Unchanged columns: the cache stands.
    const auto bars = p->errorBars();
    // The pointer comparison shows that a second update with nothing changed keeps the array and
    // does not build an equal one.
    p->updateErrorBars();
    EXPECT_EQ(p->errorBars(), bars);
}

TEST_F(PlotFixture, ErrorColumnsOfOtherLengths) {
    const int64_t x = doc.addNumbers(std::vector<double>{1, 2, 3});
    const int64_t shortErrors = doc.addNumbers(std::vector<double>{1});
    const int64_t longErrors = doc.addNumbers(std::vector<double>{1, 1, 1, 1, 1});
    auto p = plotOf(x, x);
    p->errorStyle().setTagRecordUndo(2, false);
    p->errorPosX().setSelectionRecordUndo(shortErrors, false);
    p->updateErrorBars();
    EXPECT_EQ(p->errorBars()->doubleArray().n(), 1);  // rows past the error column get no end
    p->errorPosX().setSelectionRecordUndo(longErrors, false);
    p->updateErrorBars();
    EXPECT_EQ(p->errorBars()->doubleArray().n(), 3);  // rows past the plot are not examined
    // Row numbers against row numbers give no bars.
    p->setXColumnYColumn(0, 0);
    p->updateCacheXLinearYLinear(true, true);  // new plot columns drop the bars
    p->updateErrorBars();
    // The array still exists here and has no columns, so callers can ask for its size without a
    // null check.
    EXPECT_EQ(p->errorBars()->doubleArray().n(), 0);
}
