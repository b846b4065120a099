// The print panel: its choices checked, shown in its summary, set into the
// print information or turned into job options, and the sheet ended once.
#include <gtest/gtest.h>

#include "app/Foundation/Views/Printing/KRPrintPanel.h"
#include "platform/Settings/Settings.h"

namespace {

struct PrintPanel : ::testing::Test {
    PrintPanel() { platform::Settings::resetForTesting(); }
    ~PrintPanel() override { platform::Settings::resetForTesting(); }
    platform::PrintInfo info;
};

}  // namespace

TEST_F(PrintPanel, ChoicesOutsideTheirLimitsAreRefusedAndTheRestBecomeJobOptions) {
    KRPrintPanel panel(info);
    EXPECT_EQ(panel.paperName(), "US Letter");
    EXPECT_TRUE(panel.jobOptions().empty());
    struct Range {
        int from, to;
        bool taken;
    };
    for (const Range& r : {Range{0, 1, false}, Range{3, 2, false}, Range{-1, 4, false}, Range{2, 2, true}, Range{1, 5, true}})
        EXPECT_EQ(panel.setPageRange(r.from, r.to), r.taken) << r.from << "-" << r.to;
    for (int copies : {0, -3, KRPrintPanel::kMaximumCopies + 1}) EXPECT_FALSE(panel.setCopies(copies)) << copies;
    EXPECT_EQ(panel.copies(), 1);
    EXPECT_TRUE(panel.setCopies(4));
    EXPECT_FALSE(panel.selectPaper("Napkin"));
    EXPECT_TRUE(panel.selectPaper("A4"));
    EXPECT_DOUBLE_EQ(info.paperWidth, 595);
    EXPECT_DOUBLE_EQ(info.paperHeight, 842);
    EXPECT_EQ(panel.jobOptions(), (platform::Printer::Options{{"copies", "4"}, {"page-ranges", "1-5"}}));

    const auto summary = panel.summaryItems();
    ASSERT_EQ(summary.size(), 4u);
    EXPECT_EQ(summary[0].description, "4");
    EXPECT_EQ(summary[1].description, "1 to 5");
    EXPECT_EQ(summary[2].description, "A4");
    // The accessory's crop marks, on at the first print.
    EXPECT_EQ(summary[3].name, "Print Crop Marks");
    EXPECT_EQ(summary[3].description, "On");
    EXPECT_TRUE(MBPrintPanelAccessoryController::cropMarksIn(info));

    // A one-page document: a range starting past it cannot be printed.
    EXPECT_FALSE(panel.problemForPageCount(1));
    ASSERT_TRUE(panel.setPageRange(2, 3));
    EXPECT_EQ(panel.problemForPageCount(1),
              std::optional<std::string>("The pages 2 to 3 are not in the document, which has 1 page"));
    panel.setAllPages();
    EXPECT_FALSE(panel.problemForPageCount(1));
}

TEST_F(PrintPanel, APanelOnA4StartsOnA4AndItsSheetEndsOnce) {
    info.paperWidth = 595;
    info.paperHeight = 842;
    KRPrintPanel panel(info);
    EXPECT_EQ(panel.paperName(), "A4");
    std::vector<bool> ends;
    panel.beginSheet([&](KRPrintPanel&, bool print) { ends.push_back(print); });
    EXPECT_TRUE(panel.isShown());
    // A second sheet cancels the first.
    panel.beginSheet([&](KRPrintPanel&, bool print) { ends.push_back(print); });
    panel.userPrints();
    panel.userPrints();
    panel.userCancels();
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}
