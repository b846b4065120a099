// The spreadsheet import sheet over workbooks made by openpyxl: which sheets
// get tabs, the texts and types of the imported columns, titles and
// transposing, and the import-selection button.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Model/DataTable/Paste/DataDocumentTable_ImportExcel.h"
#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSheetView.h"
#include "platform/UI/OpenPanel.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

namespace {

using IE = DataDocumentTable_ImportExcel;
using Cells = std::vector<std::string>;

// Sheet 0 "Block": a 3 × 4 block with titles in the first row and column;
// sheet 1 a chart sheet; sheet 2 "Votes": columns of 10 cells — 6 dates and
// 4 numbers, 5 dates and 5 numbers, 5 texts and 5 numbers; sheet 3 "Cells":
// times, dates and booleans; sheet 4 empty.
const char* kBook = R"(
import openpyxl
wb = openpyxl.Workbook()
block = wb.active
block.title = "Block"
for row in [["", "a", "b", "c"], ["p", 1, 2, 3], ["q", 4, 5, 6]]:
    block.append(row)
wb.create_chartsheet("Chart")
votes = wb.create_sheet("Votes")
for i in range(10):
    votes.cell(i + 1, 1, 45000 + i).number_format = "yyyy-mm-dd" if i < 6 else "0"
    votes.cell(i + 1, 2, 45000 + i).number_format = "yyyy-mm-dd" if i < 5 else "0"
    votes.cell(i + 1, 3, "t%d" % i if i < 5 else i)
cells = wb.create_sheet("Cells")
for c, (v, f) in enumerate([(0.02, "yyyy-mm-dd"), (0.5, "yyyy-mm-dd"), (1, "yyyy-mm-dd"), (25569, "yyyy-mm-dd"),
                            (2.5, "0.00"), (True, None), (False, None), ("é", None)], 1):
    cell = cells.cell(1, c, v)
    if f:
        cell.number_format = f
wb.create_sheet("Empty")
wb.save("book.xlsx")
)";

struct ImportExcel : table_test::Fixture {
    ImportExcel() {
        EXPECT_TRUE(books.python(kBook));
        sheet.popTheQuestionWithFile((books / "book.xlsx").string());
    }
    // The sheet of the tab, as the import reads it.
    const KRXLSSheet& sheetOfTab(int tab) {
        sheet.tableViewSelectionDidChange(tab);
        return *sheet.previewOfSelectedTab()->sheet();
    }
    ambrel_test::WorkbookFolder books;
    IE& sheet = IE::importExcelControllerOf(table());
};

TEST_F(ImportExcel, WorksheetsWithCellsGetATabNamedByThemAndNumberedAsInTheWorkbook) {
    ASSERT_TRUE(sheet.isOpen());
    platform::TabView& tabs = sheet.tabView();
    ASSERT_EQ(tabs.numberOfTabs(), 3);  // the chart sheet and the empty sheet have none
    const Cells labels = {tabs.tabAtIndex(0).label, tabs.tabAtIndex(1).label, tabs.tabAtIndex(2).label};
    EXPECT_EQ(labels, (Cells{"Block", "Votes", "Cells"}));
    EXPECT_EQ(tabs.tabAtIndex(1).identifier, std::optional<std::string>("2"));
    ASSERT_EQ(sheet.numberOfRowsInTableView(), 3);
    EXPECT_EQ(sheet.objectValueForRow(2), std::optional<std::string>("Cells"));
    EXPECT_EQ(sheet.objectValueForRow(3), std::nullopt);
    EXPECT_TRUE(app_test::received("Sheet not found"));
    // Selecting a row of the list shows its tab.
    sheet.tableViewSelectionDidChange(1);
    EXPECT_EQ(tabs.indexOfSelectedTab(), 1);
}

TEST_F(ImportExcel, ColumnTypesFollowTheCountsOfTheirCells) {
    const KRXLSSheet& votes = sheetOfTab(1);
    const auto list = IE::descriptionsOf(votes, votes.rowRange(), votes.columnRange(), false, false);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].type, "Date");  // 6 dates of 10 numbers
    ASSERT_TRUE(list[0].settings);
    EXPECT_EQ(list[0].settings->get("Date Type")->asInteger(), 7);
    EXPECT_EQ(list[1].type, "Ascii");  // 5 of 10 is not more than half
    EXPECT_EQ(list[2].type, "String");  // as many texts as numbers
    EXPECT_FALSE(list[0].name);
    EXPECT_EQ(list[2].strings->front(), "t0");
    EXPECT_EQ(list[2].strings->back(), "9");
}

TEST_F(ImportExcel, CellsBecomeTexts) {
    const KRXLSSheet& cells = sheetOfTab(2);
    Cells texts;
    for (int c = 0; c < 9; ++c) texts.push_back(IE::textOfCell(cells, 0, c));
    // Under an hour a date cell is minutes and seconds (0.02 days are 28 minutes 48 seconds);
    // day 0.5 is noon of 30 December 1899, day 1 the next day, day 25,569 the first of 1970.
    EXPECT_EQ(texts, (Cells{"28:48", "1899:12:30:12:00", "1899:12:31", "1970:1:1", "2.5", "1", "0", "é", ""}));
}

TEST_F(ImportExcel, OneRowWithTitlesGivesEmptyTextColumnsNamedByItsCells) {
    KRXLSheetView& block = *sheet.previews()[0];
    sheet.tableViewSelectionDidChange(0);
    sheet.titlesBox().setState(platform::Button::kOn);
    block.selectRegion(0, 1, 0, 3);  // a, b, c
    const auto list = IE::descriptionsOf(*block.sheet(), block.rowRange(), block.columnRange(), true, false);
    ASSERT_EQ(list.size(), 3u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].name, std::optional<std::string>(Cells{"a", "b", "c"}[i]));
        EXPECT_EQ(list[i].type, "String");
        EXPECT_TRUE(list[i].strings->empty());
    }
}

TEST_F(ImportExcel, ATransposedBlockWithTitlesIsImportedAsItsRows) {
    sheet.tableViewSelectionDidChange(0);
    sheet.titlesBox().setState(platform::Button::kOn);
    sheet.transposeBox().setState(platform::Button::kOn);
    sheet.previews()[0]->selectRegion(2, 3, 0, 0);  // corners in either order
    sheet.importSelection();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_TRUE(sheet.previews().empty());
    // Three columns named by the first column's cells (the corner's blank: the kind's name), three values each.
    EXPECT_EQ(names(), (Cells{"#", "Text", "p", "q"}));
    EXPECT_EQ(cells(*table().columnNumber(1)), (Cells{"a", "b", "c"}));
    EXPECT_EQ(cells(*table().columnNumber(2)), (Cells{"1", "2", "3"}));
    EXPECT_EQ(cells(*table().columnNumber(3)), (Cells{"4", "5", "6"}));
}

TEST_F(ImportExcel, TheSelectionButtonFollowsTheShownTabsSelection) {
    sheet.tableViewSelectionDidChange(0);
    EXPECT_FALSE(sheet.importSelectionButton().isEnabled());
    sheet.previews()[0]->selectRegion(1, 1, 2, 2);
    EXPECT_TRUE(sheet.importSelectionButton().isEnabled());
    sheet.tableViewSelectionDidChange(1);  // a tab without a selection
    EXPECT_FALSE(sheet.importSelectionButton().isEnabled());
    sheet.tableViewSelectionDidChange(0);
    sheet.previews()[0]->clearSelection();
    EXPECT_FALSE(sheet.importSelectionButton().isEnabled());
    sheet.cancelImport();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(names(), (Cells{"#"}));
}

TEST_F(ImportExcel, TheMenuActionAsksForOneWorkbookAndOpensTheSheetForIt) {
    sheet.cancelImport();
    sheet.importExcelSheet();
    auto panel = platform::OpenPanel::shownSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->allowedFileTypes(), (Cells{"xlsx", "xls", "xltx", "xltm"}));
    EXPECT_FALSE(panel->allowsMultipleSelection());
    panel->userChooses({(books / "book.xlsx").string()});
    EXPECT_TRUE(sheet.isOpen());
    EXPECT_EQ(sheet.tabView().numberOfTabs(), 3);
    sheet.cancelImport();
    // A cancelled panel opens nothing.
    sheet.importExcelSheet();
    platform::OpenPanel::shownSheet()->userCancels();
    EXPECT_FALSE(sheet.isOpen());
    // A read-only document offers no panel.
    doc.readOnly = true;
    sheet.importExcelSheet();
    EXPECT_FALSE(platform::OpenPanel::shownSheet());
}

TEST_F(ImportExcel, AFileThatIsNoWorkbookShowsNothing) {
    sheet.cancelImport();
    std::ofstream(books / "text.xlsx") << "not a workbook";
    app_test::clearMessages();
    sheet.popTheQuestionWithFile((books / "text.xlsx").string());
    EXPECT_FALSE(sheet.isOpen());
    sheet.popTheQuestionWithFile("");
    EXPECT_FALSE(sheet.isOpen());
}

}  // namespace
