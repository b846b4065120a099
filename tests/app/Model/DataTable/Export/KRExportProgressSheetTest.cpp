/*
 * Checks the export progress sheet, first alone and then as KRTableExporter drives it. The
 * exporter tests start an export, move a made-up clock and call updateExportTimer themselves, so
 * showing the sheet depends on set times and not on the speed of the machine. The export itself
 * runs in the background: waitUntilFinished lets it end, and a further updateExportTimer call then
 * settles the sheet and the queue. Stopping, by the button or by closing the window, must leave
 * the destination as it was before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/Model/DataTable/Export/KRExportProgressSheet.h"
#include "app/Model/DataTable/Export/KRTableExporter.h"
#include "platform/UI/Button.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/TextField.h"
#include "tests/app/Model/DataTable/Export/ExportTestSupport.h"

using export_test::ExportFixture;

namespace {

// An exporter on a clock the test moves, whose sheet is modal for `window`.
struct ProgressSheet : ExportFixture {
    // The exporter's clock reads this field through a captured this. It is declared before the
    // exporter, so it is set before the exporter is built and outlives it.
    double now = 100;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    KRTableExporter exporter{[this] { return now; }};

    ProgressSheet() {
        exporter.setSheetParent([this] { return window; });
    }

    // A text export long enough to be still running when the timer first looks.
    void startLongExport(const std::string& file) {
        // Two million values divided by 7 mostly have long fractions, which makes formatting them
        // take time.
        std::vector<double> v(2000000);
        for (size_t i = 0; i < v.size(); ++i) v[i] = double(i) / 7;
        auto column = values("v", v);
        // The export goes on after this method returns, so its record is a copied snapshot of the
        // column.
        KRTableExporter::Records records{
            KRColumnConversionRecord::forColumn(*column, KRColumnConversionRecord::Snapshot::Copied)};
        // A failed ASSERT here leaves only this helper, not the calling test, which would go on
        // without a running export.
        ASSERT_TRUE(exporter.exportText(std::move(records), "v\n", int64_t(v.size()), std::nullopt, path(file), false));
    }
};

}  // namespace

TEST(ExportProgressSheetModel, ShowsTheCountersAndEndsOnce) {
    KRExportProgressSheet sheet;
    EXPECT_EQ(sheet.window()->title(), "Export Progress");
    EXPECT_EQ(sheet.stopButton().title(), "Stop");
    KRExportProgress progress;
    progress.reset(200, 0);
    // 50 of the 200 rows give the 25 percent expected below.
    progress.updateProgressWithLines(50, 2048);
    progress.updateExportTimer(0.1);
    sheet.showProgress(progress);
    EXPECT_DOUBLE_EQ(sheet.outputProgress().doubleValue(), 25);
    EXPECT_EQ(sheet.rowsOutputReported().stringValue(), progress.rowsText());
    EXPECT_EQ(sheet.sizeOutputReported().stringValue(), progress.sizeText());
    // Without this check the comparison with rowsText() could pass on two empty strings.
    EXPECT_FALSE(progress.rowsText().empty());

    auto parent = std::make_shared<platform::Window>();
    // The handler of the second begin would add 100, so a final count of 1 shows that it was
    // ignored and that the first one ran once.
    int ended = 0, stops = 0;
    sheet.setStopHandler([&] { ++stops; });
    sheet.beginSheetModalForWindow(parent, [&] { ++ended; });
    EXPECT_TRUE(sheet.isShown());
    EXPECT_EQ(sheet.sheetParent(), parent);
    // A second begin while shown changes nothing.
    sheet.beginSheetModalForWindow(nullptr, [&] { ended += 100; });
    EXPECT_EQ(sheet.sheetParent(), parent);
    sheet.stopButton().click();
    EXPECT_EQ(stops, 1);
    sheet.endSheet();
    // The second call finds no sheet shown and must not run the end handler again.
    sheet.endSheet();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(sheet.isShown());
    EXPECT_EQ(sheet.sheetParent(), nullptr);
}

TEST_F(ProgressSheet, ASlowExportShowsTheSheetOnTheWindowAndItsEndReleasesTheQueue) {
    // The sheet is made with the first export, not with the exporter; once made it exists hidden
    // until enough time has passed.
    EXPECT_EQ(exporter.progressSheet(), nullptr);
    startLongExport("slow.txt");
    KRExportProgressSheet* sheet = exporter.progressSheet();
    ASSERT_NE(sheet, nullptr);
    exporter.updateExportTimer();  // no time has passed
    EXPECT_FALSE(sheet->isShown());
    // The clock goes from 100 to 102.5, enough for the sheet to show.
    now += 2.5;
    exporter.updateExportTimer();
    ASSERT_TRUE(sheet->isShown());
    EXPECT_EQ(sheet->sheetParent(), window);
    EXPECT_TRUE(exporter.progress().sheetVisible());
    exporter.waitUntilFinished();
    exporter.updateExportTimer();  // the end: the sheet ends, the queue goes
    // The sheet object is still used after its end: the exporter drops the queue but keeps the
    // sheet with its last figures.
    EXPECT_FALSE(sheet->isShown());
    EXPECT_FALSE(exporter.progress().sheetVisible());
    EXPECT_FALSE(exporter.hasQueue());
    EXPECT_DOUBLE_EQ(sheet->outputProgress().doubleValue(), 100);
    EXPECT_EQ(sheet->rowsOutputReported().stringValue(), exporter.progress().rowsText());
    EXPECT_TRUE(exporter.lastFailure().empty());
    EXPECT_TRUE(std::filesystem::exists(path("slow.txt")));
}

TEST_F(ProgressSheet, StopOnTheSheetCancelsTheExportAndLeavesNoFile) {
    startLongExport("stopped.txt");
    now += 3;
    exporter.updateExportTimer();
    KRExportProgressSheet* sheet = exporter.progressSheet();
    ASSERT_TRUE(sheet && sheet->isShown());
    sheet->stopButton().click();
    // The click hides the sheet at once, while the work may still be winding down. The failure
    // text and the missing file are therefore checked only after the wait.
    EXPECT_FALSE(sheet->isShown());
    exporter.waitUntilFinished();
    EXPECT_EQ(exporter.lastFailure(), "the export was stopped");
    exporter.updateExportTimer();
    EXPECT_FALSE(exporter.hasQueue());
    EXPECT_FALSE(sheet->isShown());
    EXPECT_FALSE(std::filesystem::exists(path("stopped.txt")));
}

// The export is over before the timer first looks, at 0.05 on the clock, so the sheet stays
// hidden. Unlike the slow export, it keeps its queue after the same wait and timer call.
TEST_F(ProgressSheet, AQuickExportNeverShowsTheSheetAndKeepsItsQueue) {
    auto column = values("v", {1, 2, 3});
    KRTableExporter::Records records{
        KRColumnConversionRecord::forColumn(*column, KRColumnConversionRecord::Snapshot::Copied)};
    ASSERT_TRUE(exporter.exportText(std::move(records), "v\n", 3, std::nullopt, path("quick.txt"), false));
    exporter.waitUntilFinished();
    now += 0.05;
    exporter.updateExportTimer();
    EXPECT_FALSE(exporter.progressSheet()->isShown());
    EXPECT_TRUE(exporter.hasQueue());
    EXPECT_EQ(ExportFixture::contents(path("quick.txt")), "v\n1\n2\n3\n");
}

// The sheet's close box stops the export as Stop does: the earlier file of
// that name stays as it was; the next slow export shows the same controls
// in a new window.
TEST_F(ProgressSheet, ClosingTheSheetsWindowStopsTheExportAndTheNextOneShowsAgain) {
    {
        // The block closes the stream, so the earlier text is on disk before the export starts.
        std::ofstream earlier(path("kept.txt"));
        earlier << "earlier\n";
    }
    startLongExport("kept.txt");
    now += 3;
    exporter.updateExportTimer();
    KRExportProgressSheet* sheet = exporter.progressSheet();
    ASSERT_TRUE(sheet && sheet->isShown());
    // Holding this pointer keeps the closed window alive, so the new window can't get the same
    // address and the later comparison means something.
    const std::shared_ptr<platform::Window> first = sheet->window();
    EXPECT_TRUE(first->isVisible());
    first->close();
    EXPECT_FALSE(sheet->isShown());
    exporter.waitUntilFinished();
    EXPECT_EQ(exporter.lastFailure(), "the export was stopped");
    exporter.updateExportTimer();
    EXPECT_EQ(ExportFixture::contents(path("kept.txt")), "earlier\n");

    // The button's address is kept to show that the controls move to the new window rather than
    // being made anew.
    platform::Button* stop = &sheet->stopButton();
    startLongExport("again.txt");
    now += 3;
    exporter.updateExportTimer();
    ASSERT_TRUE(sheet->isShown());
    EXPECT_NE(sheet->window(), first);
    EXPECT_TRUE(sheet->window()->isVisible());
    EXPECT_EQ(&sheet->stopButton(), stop);
    stop->click();
    // Its end closes the window.
    EXPECT_TRUE(sheet->window()->isClosed());
    // The export may still be running after the click; waiting first makes the check for the file
    // reliable.
    exporter.waitUntilFinished();
    EXPECT_FALSE(std::filesystem::exists(path("again.txt")));
}
