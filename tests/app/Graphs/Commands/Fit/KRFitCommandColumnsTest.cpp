// The fit command's derived columns: their names, rows aligned with the
// table (masked and missing rows, outliers, rows before the first fitted
// one), the peak columns, the cache and the circular reply, the clipboard
// text, the export actions with their enabling and the outlier selection.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRMenuInputController.h"

#include <cmath>

#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "tests/app/Graphs/Commands/Fit/KRFitCommandTestSupport.h"

namespace {

using fit_test::range;
using fit_test::valuesOf;
using Names = std::vector<std::string>;

// The pasteboard and the floating alert are reached through static calls and outlive a test. Both
// are therefore cleared here, the pasteboard also beforehand, so that no test sees what another
// one copied or showed.
struct KRFitCommandColumnsTest : fit_test::FitFixture {
    KRFitCommandColumnsTest() { platform::Pasteboard::resetForTesting(); }
    ~KRFitCommandColumnsTest() override {
        platform::Pasteboard::resetForTesting();
        KRFloatingAlert::removeAlert();
    }
    // Turns the mask into numbers that compare and print well: 1 for a row with a value, 0 for an
    // empty one. The length is the mask's own, which can be shorter than the table or, for peak
    // parameters, the number of peaks.
    static std::vector<int> mask(const KRDerivedColumn& c) {
        std::vector<int> m;
        for (int64_t i = 0; i < c.mask->length(); ++i) m.push_back(c.mask->constCharPointer()[i]);
        return m;
    }
    // The substitute "(none)" keeps a pasteboard without a string apart from one holding an empty
    // text, which some tests expect.
    static std::string clipboard() {
        return platform::Pasteboard::generalPasteboard()->stringForType(platform::Pasteboard::kStringType).value_or("(none)");
    }
    // A line with a little ripple and row 5 far off.
    std::shared_ptr<KRFitCommand> lineWithOutlier() {
        std::vector<double> x = range(0, 11), y;
        for (double v : x) y.push_back(2 * v + 1 + (static_cast<int>(v) % 2 ? 0.1 : -0.1));
        // Row 5 would be 2 * 5 + 1 + 0.1 = 11.1 and becomes 17.1, while the other rows stay within
        // 0.1 of the line.
        y[5] += 6;
        auto c = fit(x, y);
        // The option is switched on after the first fit, so another update is needed before the
        // result in force is the one without the outlier.
        c->removeOutliers().setSelectionRecordUndo(true, false);
        c->updateEverythingXLinearYLinear(true, true);
        return c;
    }
};

TEST_F(KRFitCommandColumnsTest, NamesAndPeakNamesFollowTheNumberOfPeaks) {
    const auto c = fit({1, 2, 3}, {1, 2, 3});
    EXPECT_EQ(c->columnNamesExtractedFromCommand(), (Names{"Residual", "Fit", "X Values", "Y Values"}));
    c->functionType().setTagRecordUndo(KRFitCommand::kPeaks, false);
    const Names head{"Residual", "Fit", "X Values", "Y Values", "Centers", "Deviations", "Scales"};
    struct Case {
        const char* peaks;
        size_t count;
    };
    // The count is cut to a whole number and kept within 1 to 100: 3.9 gives 3, 250 gives 100, and
    // 0, -3 and the undefined 0/0 give 1.
    for (const Case k : {Case{"0", 1}, Case{"0/0", 1}, Case{"-3", 1}, Case{"250", 100}, Case{"3.9", 3}}) {
        SCOPED_TRACE(k.peaks);
        c->numberOfPeaks().setNumberStringRecordUndo(k.peaks, false);
        // The names are read straight after the setting changes, with no update in between.
        const Names names = c->columnNamesExtractedFromCommand();
        ASSERT_EQ(names.size(), head.size() + k.count);
        EXPECT_EQ(Names(names.begin(), names.begin() + 7), head);
        EXPECT_EQ(names[7], "Peak 1");
        EXPECT_EQ(names.back(), "Peak " + std::to_string(k.count));
    }
}

TEST_F(KRFitCommandColumnsTest, MaskedRowsAreEmptyInEveryColumnAndInTheClipboardText) {
    const int64_t x = numbers("x", range(0, 9)), y = numbers("y", {1, 3.2, 4.9, 7, 9.1, 11, 12.8, 15, 17.1, 19});
    // The flags are 0 in rows 3 and 7, so these two rows take no part in the fit and must show up
    // as gaps in each derived column.
    const int64_t m = numbers("m", {1, 1, 1, 0, 1, 1, 1, 0, 1, 1});
    const auto c = add(x, y);
    c->maskController().maskColumn().setSelectionRecordUndo(m, false);
    c->maskController().firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    c->updateEverythingXLinearYLinear(true, true);
    // Nothing changed since, so asking for the columns must not fit again
    // (the result is held, so a new one cannot take its address).
    const auto kept = c->fitResult();
    const KRFitResult* fitted = c->resultInForce();
    const std::vector<int> expectedMask{1, 1, 1, 0, 1, 1, 1, 0, 1, 1};
    for (const char* name : {"Residual", "Fit", "X Values", "Y Values"}) {
        SCOPED_TRACE(name);
        const auto column = c->derivedColumnWithName(name);
        ASSERT_TRUE(column && !column->circular);
        EXPECT_EQ(mask(*column), expectedMask);
        // A masked row is marked twice, by 0 in the mask and by NaN in the values, so a reader of
        // the values alone cannot take it for data.
        EXPECT_TRUE(std::isnan(valuesOf(column->values)[3]));
        EXPECT_TRUE(std::isnan(valuesOf(column->values)[7]));
    }
    const auto xs = valuesOf(c->derivedColumnWithName("X Values")->values);
    const auto fittedValues = valuesOf(c->derivedColumnWithName("Fit")->values);
    const auto residual = valuesOf(c->derivedColumnWithName("Residual")->values);
    // By now each of the four columns has been asked for, three of them twice. Both pointers are
    // compared because the result in force can be a different object from the first fit.
    ASSERT_EQ(c->fitResult(), kept);
    ASSERT_EQ(c->resultInForce(), fitted);
    const KRFitResult& fit = *fitted;
    const double a = fit.number("Intercept").value(), b = fit.number("Slope").value();
    // Row 4 lies after the first gap and row 9 after both. If the column held only fitted points,
    // index 4 would contain x = 5 and index 9 would not exist.
    for (int r : {0, 4, 9}) {
        EXPECT_EQ(xs[size_t(r)], r);
        EXPECT_NEAR(fittedValues[size_t(r)], a + b * r, 1e-12);
        // Fit plus residual gives back y, which fixes the sign of the residual as measured minus
        // fitted.
        EXPECT_NEAR(fittedValues[size_t(r)] + residual[size_t(r)], valuesOf(c->derivedColumnWithName("Y Values")->values)[size_t(r)], 1e-12);
    }
    c->putValuesOntoClipboard(c->derivedColumnWithName("X Values"));
    // Masked rows become blank lines, so pasted text keeps its row positions, and the last row
    // ends with a line break too.
    EXPECT_EQ(clipboard(), "0\n1\n2\n\n4\n5\n6\n\n8\n9\n");
}

TEST_F(KRFitCommandColumnsTest, RowsBeforeTheFirstFittedOneAreEmptyAndRowsAfterTheLastAreNotThere) {
    std::vector<double> y(20, NAN);
    y[2] = 1.5, y[3] = 2.25, y[4] = 3, y[5] = 3.5;
    const auto c = fit(range(0, 19), y);
    const auto column = c->derivedColumnWithName("Y Values");
    ASSERT_TRUE(column);
    // The table has 20 rows but the column ends at row 5, the last fitted one. Rows 0 and 1 are
    // kept as empty entries so that index and row number agree.
    EXPECT_EQ(mask(*column), (std::vector<int>{0, 0, 1, 1, 1, 1}));
    c->putValuesOntoClipboard(column);
    EXPECT_EQ(clipboard(), "\n\n1.5\n2.25\n3\n3.5\n");

    // Eight significant digits, trailing zeros removed.
    KRDerivedColumn third;
    // A column built by hand, without a fit behind it, tests the text format alone. Values and
    // mask need the same length, and a row is written only where its mask is set.
    third.values = fit_test::container({1.0 / 3, 2.5});
    third.mask = VQCharacterArrayContainer::createArrayOfLength(2);
    third.mask->mutableCharPointer()[0] = third.mask->mutableCharPointer()[1] = 1;
    c->putValuesOntoClipboard(third);
    EXPECT_EQ(clipboard(), "0.33333333\n2.5\n");
    // No row set: an empty text, the clipboard still replaced.
    third.mask->mutableCharPointer()[0] = third.mask->mutableCharPointer()[1] = 0;
    c->putValuesOntoClipboard(third);
    EXPECT_EQ(clipboard(), "");
    // Nothing to copy leaves the clipboard alone.
    c->putValuesOntoClipboard(std::nullopt);
    EXPECT_EQ(clipboard(), "");
}

TEST_F(KRFitCommandColumnsTest, OutliersAreEmptyRowsAndCanBeSelected) {
    const auto c = lineWithOutlier();
    const auto column = c->derivedColumnWithName("Residual");
    ASSERT_TRUE(column);
    std::vector<int> expected(12, 1);
    expected[5] = 0;
    EXPECT_EQ(mask(*column), expected);
    EXPECT_TRUE(c->validateFitMenuItem("selectOutliers:"));
    EXPECT_TRUE(c->validateFitMenuItem("selectedFittedValues:"));

    // Row 0 is selected first so that the two modes can be told apart: false replaces the
    // selection with the outliers, true adds them to it.
    doc.dataTable.selectRowNumbersExtendSelection({0}, false);
    c->selectOutliers(nullptr, false);
    EXPECT_EQ(doc.dataTable.selectedRows(), (std::vector<int64_t>{5}));
    doc.dataTable.selectRowNumbersExtendSelection({0}, false);
    c->selectOutliers(nullptr, true);
    EXPECT_EQ(doc.dataTable.selectedRows(), (std::vector<int64_t>{0, 5}));

    // Every point kept: nothing to select, and the action says so.
    c->outlierDistance().setNumberStringRecordUndo("100\u03C3", false);
    c->updateEverythingXLinearYLinear(true, true);
    EXPECT_FALSE(c->validateFitMenuItem("selectOutliers:"));
    // The action is called directly although its menu item is disabled, which is how the message
    // is reached.
    c->selectOutliers(nullptr, false);
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), "No outliers were computed");
}

TEST_F(KRFitCommandColumnsTest, PeakColumnsHoldOneRowPerPeakAndTheCurveOfEachPeak) {
    std::vector<double> x, y;
    for (int i = 0; i <= 200; ++i) {
        const double v = i * 0.05;
        x.push_back(v);
        y.push_back(0.5 + 3 * std::exp(-(v - 2) * (v - 2) / 0.5) + 2 * std::exp(-(v - 5) * (v - 5) / 0.8) +
                    1.5 * std::exp(-(v - 8) * (v - 8) / 0.3) + 0.01 * std::sin(7.3 * i));
    }
    const auto c = fit(x, y, KRFitCommand::kPeaks);
    // fit() has already run with the default number of peaks, so the new number needs the update
    // that follows.
    c->numberOfPeaks().setNumberRecordUndo(3, false);
    c->updateEverythingXLinearYLinear(true, true);
    // This reference belongs to the result of the Gaussian fit. After the peak type changes at the
    // end, the test asks the command for its result again instead of using it.
    const KRFitResult& fit = *c->resultInForce();
    ASSERT_TRUE(fit.peaks);
    const auto centers = c->derivedColumnWithName("Centers");
    ASSERT_TRUE(centers);
    // Peak parameters are indexed by peak and not by table row, so the mask has three entries and
    // not 201.
    EXPECT_EQ(mask(*centers), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(valuesOf(c->derivedColumnWithName("Deviations")->values), valuesOf(fit.peaks->deviations));
    EXPECT_EQ(valuesOf(c->derivedColumnWithName("Scales")->values), valuesOf(fit.peaks->scales));

    // The three peak curves add up to the fitted curve (each carries the offset).
    const double offset = fit.peaks->offset.value();
    const auto fitted = valuesOf(c->derivedColumnWithName("Fit")->values);
    std::vector<std::vector<double>> peaks;
    for (const char* name : {"Peak 1", "Peak 2", "Peak 3"}) peaks.push_back(valuesOf(c->derivedColumnWithName(name)->values));
    for (size_t r = 0; r < fitted.size(); r += 17)
        EXPECT_NEAR(peaks[0][r] + peaks[1][r] + peaks[2][r] - 2 * offset, fitted[r], 1e-9) << r;
    // At a peak's centre its curve is area / (σ·√(2π)) + offset.
    const double c2 = valuesOf(fit.peaks->centers)[1], s2 = valuesOf(fit.peaks->scales)[1];
    const double d2 = valuesOf(fit.peaks->deviations)[1];
    // The points are 0.05 apart starting at 0, so dividing by the step gives the row: a centre at
    // 5 belongs to row 100.
    const size_t nearest = static_cast<size_t>(std::lround(c2 / 0.05));
    const double dx = x[nearest] - c2;
    // The fitted centre seldom falls exactly on a sample, so the height is multiplied by the
    // Gaussian factor for the remaining distance dx. The scale is the area under the peak, hence
    // the division by the deviation times sqrt(2π).
    EXPECT_NEAR(peaks[1][nearest], s2 / (d2 * std::sqrt(2 * M_PI)) * std::exp(-dx * dx / (2 * d2 * d2)) + offset, 1e-9);

    // A name this fit does not have: every row empty.
    const auto other = c->derivedColumnWithName("Peak 7");
    ASSERT_TRUE(other);
    // An unknown name still gives a column over all 201 rows, with each mask entry 0, rather than
    // no column at all.
    EXPECT_EQ(other->mask->length(), 201);
    const std::vector<int> otherMask = mask(*other);
    EXPECT_EQ(std::count(otherMask.begin(), otherMask.end(), 1), 0);

    // Lorentzian peaks answer their widths for "Deviations".
    c->peakType().setTagRecordUndo(2, false);
    c->updateEverythingXLinearYLinear(true, true);
    ASSERT_TRUE(c->resultInForce()->peaks && c->resultInForce()->peaks->widths);
    EXPECT_EQ(valuesOf(c->derivedColumnWithName("Deviations")->values), valuesOf(c->resultInForce()->peaks->widths));
}

TEST_F(KRFitCommandColumnsTest, ColumnsAreCachedUntilTheNextRefitAndCircularRequestsAreNot) {
    const auto c = fit({1, 2, 3, 4}, {2, 4.1, 5.9, 8.2});
    const auto first = c->derivedColumnWithName("Fit");
    ASSERT_TRUE(first);
    EXPECT_EQ(c->derivedColumnWithName("Fit")->values, first->values) << "the same record while the fit holds";

    // The lock is held while the lambda runs, which imitates a column that asks for its own
    // command during a calculation. Of the two nested optionals the outer one says that the lambda
    // ran and the inner one holds the column.
    const auto inner = c->lockForDerivedData().run([&] { return c->derivedColumnWithName("Residual"); });
    ASSERT_TRUE(inner && *inner);
    EXPECT_TRUE((*inner)->circular);
    // The circular reply must stay out of the result's cache, or later ordinary requests for
    // "Residual" would be answered with it.
    EXPECT_EQ(c->resultInForce()->derivedColumns.count("Residual"), 0u);

    c->outlierDistance().setNumberStringRecordUndo("2\u03C3", false);
    c->removeOutliers().setSelectionRecordUndo(true, false);
    c->updateEverythingXLinearYLinear(true, true);
    const auto again = c->derivedColumnWithName("Fit");
    ASSERT_TRUE(again);
    // The variable first still holds the old record, so a new one cannot have the same address and
    // the comparison is reliable.
    EXPECT_NE(again->values, first->values) << "a refit recomputes";
}

TEST_F(KRFitCommandColumnsTest, ExportActionsCopyAndAppendAndAreEnabledWithAFit) {
    const auto c = fit({1, 2, 3}, {2, 4, 6.5});
    platform::Menu menu;
    c->addToContextMenu(menu);
    const std::vector<std::string> titles = app_test::menuTitles(menu);
    const std::vector<std::string> tail{"Copy Residual Graphic", "-", "Copy X Values as Text", "Append X Values Column",
                                        "Copy Y Values as Text", "Append Y Values Column", "Copy Function Values as Text",
                                        "Append Function Values Column", "Copy Residual as Text", "Append Residual Column"};
    // Guards the iterator arithmetic below, which steps back ten titles from the end, and leaves
    // room for entries in front of them.
    ASSERT_GE(titles.size(), tail.size() + 2);
    EXPECT_EQ(titles.front(), "Fitting Function");
    EXPECT_EQ(std::vector<std::string>(titles.end() - tail.size(), titles.end()), tail);
    for (const char* action : {"copyXColumn:", "appendResidualColumn:"}) EXPECT_TRUE(c->validateFitMenuItem(action));
    // Outlier removal is off in this fit, so there is nothing to select even though the export
    // actions are enabled.
    EXPECT_FALSE(c->validateFitMenuItem("selectOutliers:"));

    c->performExportAction("copyYColumn:");
    EXPECT_EQ(clipboard(), "2\n4\n6.5\n");
    // Positions count from 0, so the old number of columns is the position of the appended one.
    const int64_t before = doc.dataTable.numberOfColumns();
    c->performExportAction("appendFunctionColumn:");
    ASSERT_EQ(doc.dataTable.numberOfColumns(), before + 1);
    AmbrelColumn* added = doc.dataTable.columnNumber(before);
    // The new column is named after the derived column "Fit", not after the menu's wording
    // "Function Values".
    EXPECT_EQ(added->name(), "Fit");
    EXPECT_EQ(added->className(), "KRDataColumnFromCommand");

    // Without a fit result nothing is enabled and a copy leaves the clipboard alone.
    const auto none = add(numbers("empty x", {}), numbers("empty y", {}));
    none->updateEverythingXLinearYLinear(true, true);
    ASSERT_FALSE(none->fitResult());
    EXPECT_FALSE(none->validateFitMenuItem("copyXColumn:"));
    // The action is performed although it is disabled, to show that the text copied earlier
    // survives.
    none->performExportAction("copyXColumn:");
    EXPECT_EQ(clipboard(), "2\n4\n6.5\n");
}

}  // namespace
