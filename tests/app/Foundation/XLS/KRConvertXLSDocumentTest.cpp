// Workbooks made by openpyxl read back as cells, tab-delimited text and
// column lists.
#include "app/Foundation/XLS/KRConvertXLSDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Foundation/XLS/KRXLSFormat.h"
#include "app/Foundation/XLS/KRXLSSheet.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQUTF8String.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

using platform::PropertyList;

namespace {

const char* kBook = R"(
import datetime, shutil, openpyxl
from openpyxl.styles import PatternFill
wb = openpyxl.Workbook()
def sheet(name, rows):
    ws = wb.create_sheet(name)
    for r, row in enumerate(rows, 1):
        for c, v in enumerate(row, 1):
            if v is None:
                continue
            if isinstance(v, tuple):
                ws.cell(r, c, v[0]).number_format = v[1]
            else:
                ws.cell(r, c, v)
    return ws
wb.remove(wb.active)
sheet("Titles", [["x", "y"], [1, 2], [3, 4]])
sheet("NumberTitles", [[1, 2], [], [], [5, 6]])
sheet("Mixed", [["a", 1], [2, 3]])
day = "yyyy-mm-dd"
sheet("Votes", [[(45000 + i, day), (45000 + i if i < 4 else 7, day if i < 4 else "0"), "t" if i % 2 else 1]
                for i in range(10)] + [["u", None, None], ["v", None, None]])
sheet("Small", [[(0.75, "h:mm:ss"), (45.5, day), (44927, day), (44927.99999999942, "yyyy-mm-dd hh:mm:ss")]])
ws = sheet("Gaps", [["p", None, "q", None], [1, None, 2, None], [3, None, "=1/0", None]])
err = ws["C3"]
err.value = "#DIV/0!"
err.data_type = "e"
ws["D5"].fill = PatternFill("solid", fgColor="FF0000")
sheet("Cells", [[True, None, "c"], [False, (25569, day), (0.5, day)]])
wb.create_sheet("Empty")
wb.save("book.xlsx")
shutil.copy("book.xlsx", "named.xls")
shutil.copy("book.xlsx", "named.data")
mac = openpyxl.Workbook()
mac.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
mac.active.title = "Mac"
mac.active["A1"] = 25569
mac.active["A1"].number_format = "yyyy-mm-dd"
mac.save("mac.xlsx")
far = openpyxl.Workbook()
far.active.title = "Far"
for cell, v in (("A1", "x"), ("A2", 1), ("A3", 2), ("C2", "t"), ("XFD1048576", 5)):
    far.active[cell] = v
far.save("far.xlsx")
)";

// The script runs once for the whole suite and the tests read its files. Its outcome is kept in a
// static member, and SetUp stops each test at once if it failed, instead of letting it stumble
// over missing files.
class Workbooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new ambrel_test::WorkbookFolder;
        made = folder->python(kBook);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(made); }
    static std::string path(const std::string& name) { return (*folder / name).string(); }

    // The column list of one sheet: per column its name, type and texts.
    struct Column {
        std::string name, type;
        std::vector<std::string> strings;
        bool operator==(const Column&) const = default;
    };
    // Asking for a sheet by name gives that sheet's own list, with "Column List" at the top level.
    // ASSERT macros need a void function, so a failed conversion is reported by EXPECT and returns
    // no columns.
    static std::vector<Column> columnsOf(const std::string& sheet) {
        auto list = KRConvertXLSDocument(path("book.xlsx"), sheet);
        EXPECT_TRUE(list);
        if (!list) return {};
        EXPECT_EQ(list->get("Name")->asString(), sheet);
        std::vector<Column> out;
        for (const auto& c : list->get("Column List")->asArray()) {
            Column column{c.get("Name")->asString(), c.get("Type")->asString(), {}};
            for (const auto& s : c.get("Strings")->asArray()) column.strings.push_back(s.asString());
            out.push_back(column);
        }
        return out;
    }
    static ambrel_test::WorkbookFolder* folder;
    static bool made;
};
ambrel_test::WorkbookFolder* Workbooks::folder = nullptr;
bool Workbooks::made = false;

// Expected texts go through the program's own formatter, so the tests check which moment or number
// a cell holds and not how it is spelled.
std::string date(double seconds) { return VQNumberFormatter::convertFromDate(seconds); }
std::string number(double v) { return VQNumberFormatter::convert(v); }

TEST_F(Workbooks, HeaderRowsAreFoundByTheirCells) {
    // The first row is all text and names the columns, so only the two rows below it are values.
    // In "Mixed", further down, the 1 beside "a" prevents that: the names stay empty, the row
    // counts as data, and one text against one number makes a String column.
    EXPECT_EQ(columnsOf("Titles"), (std::vector<Column>{{"x", "Number", {"1", "3"}}, {"y", "Number", {"2", "4"}}}));
    // Numbers over an empty row are titles; the empty rows after them are skipped.
    EXPECT_EQ(columnsOf("NumberTitles"),
              (std::vector<Column>{{number(1), "Number", {"5"}}, {number(2), "Number", {"6"}}}));
    // A title row must be all text.
    EXPECT_EQ(columnsOf("Mixed"), (std::vector<Column>{{"", "String", {"a", "2"}}, {"", "Number", {"1", "3"}}}));
}

TEST_F(Workbooks, ColumnTypesAreVotedByTheirCells) {
    auto columns = columnsOf("Votes");
    ASSERT_EQ(columns.size(), 3u);
    // The first row holds numbers and so is no title row; all twelve rows vote.
    EXPECT_EQ(columns[0].type, "Date");   // 10 dates, 2 texts
    EXPECT_EQ(columns[1].type, "Number"); // 4 dates, 6 plain numbers
    // A tie goes to text.
    EXPECT_EQ(columns[2].type, "String"); // 5 numbers, 5 texts
    // 25569 is the serial day of 1970-01-01, so 45000 is day 19431 after it, 2023-03-15.
    EXPECT_EQ(columns[0].strings.front(), date((45000 - 25569) * 86400.0));
    // The outvoted texts "u" and "v" keep their places in the date column.
    EXPECT_EQ(columns[0].strings.size(), 12u);
    EXPECT_EQ(columns[1].strings.size(), 10u);  // the empty cells at its end are dropped
    // Converted again because columnsOf leaves out the settings, which the date column has and the
    // number column lacks.
    auto list = KRConvertXLSDocument(path("book.xlsx"), std::string("Votes"));
    ASSERT_TRUE(list);
    const PropertyList& first = list->get("Column List")->asArray().front();
    ASSERT_TRUE(first.get("Settings"));
    EXPECT_EQ(first.get("Settings")->get("Date Type")->asInteger(), 7);
    EXPECT_FALSE(list->get("Column List")->asArray()[1].get("Settings"));
}

TEST_F(Workbooks, SmallDateValuesAreTimesOrDaysAfter1970) {
    auto columns = columnsOf("Small");
    ASSERT_EQ(columns.size(), 4u);
    // 0.75 of a day is 64800 seconds, shown as a time without a date.
    EXPECT_EQ(columns[0].strings, (std::vector<std::string>{VQNumberFormatter::convertToHourMinuteSeconds(0.75 * 86400)}));
    // 45.5 is counted from 1970 and not from the spreadsheet's day zero: noon on 1970-02-15.
    EXPECT_EQ(columns[1].strings, (std::vector<std::string>{date(45.5 * 86400)}));
    // A serial day of usual size has the 25569 days taken off: 44927 becomes day 19358,
    // 2023-01-01.
    EXPECT_EQ(columns[2].strings, (std::vector<std::string>{date((44927 - 25569) * 86400.0)}));
    // A hair below a whole second is that second.
    EXPECT_EQ(columns[3].strings, (std::vector<std::string>{date((44928 - 25569) * 86400.0)}));
}

// An error cell keeps its place as a missing value, and the user is told.
TEST_F(Workbooks, EmptyColumnsAtTheEndGoAndErrorsAreMissingValues) {
    // The unnamed second column stays, since "q" follows it, while the fourth goes because its
    // only cell has a colour and no value. The gaps in the first row do not stop it from being the
    // titles.
    EXPECT_EQ(columnsOf("Gaps"), (std::vector<Column>{{"p", "Number", {"1", "3"}},
                                                      {"", "String", {}},
                                                      {"q", "Number", {"2", ""}}}));
    // The conversion above sends the message. The centre is shared and may hold others, so all of
    // them are searched.
    bool told = false;
    for (const auto& m : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        told = told || m.longDescription().value_or("").find("1 cell(s) of the sheet \"Gaps\" hold an error instead "
                                                             "of a value (first in cell C3)") != std::string::npos;
    EXPECT_TRUE(told);
}

// A few cells whose used area is the whole sheet: converted in the time of
// the cells and the places of the columns they make (the conversion once
// visited all 17 billion places), and refused past the memory it leaves.
TEST_F(Workbooks, AFewCellsSpanningTheWholeSheetConvertInTheTimeOfTheirCells) {
    const auto start = std::chrono::steady_clock::now();
    // The workbook has a single sheet, so without a sheet name the result is that sheet's column
    // list, with no "List" around it.
    auto list = KRConvertXLSDocument(path("far.xlsx"), std::nullopt);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10);
    ASSERT_TRUE(list);
    const auto& columns = list->get("Column List")->asArray();
    // The cell in XFD1048576 keeps every column before it, even those without a value.
    ASSERT_EQ(columns.size(), 16384u);
    auto strings = [&](size_t c) {
        std::vector<std::string> out;
        for (const auto& s : columns[c].get("Strings")->asArray()) out.push_back(s.asString());
        return out;
    };
    EXPECT_EQ(columns[0].get("Name")->asString(), "x");
    // Empty places after a column's last value are not filled up to the sheet's last row, which
    // keeps the other columns short.
    EXPECT_EQ(strings(0), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(strings(1).empty());
    EXPECT_EQ(strings(2), std::vector<std::string>{"t"});
    EXPECT_EQ(columns[2].get("Type")->asString(), "String");
    const auto last = strings(16383);
    // Row 1 holds the title, which leaves 1048576 - 1 values: 1048574 empty ones and the 5 at the
    // end.
    ASSERT_EQ(last.size(), 1048575u);
    EXPECT_EQ(last.back(), "5");
    EXPECT_EQ(std::count(last.begin(), last.end(), ""), 1048574);

    auto document = KRXLSDocument::createWithPath(path("far.xlsx"));
    ASSERT_TRUE(document);
    auto text = document->convertToTabDelimited();
    ASSERT_TRUE(text);
    const std::string tabbed(text->view());
    // Tabs are written only up to a row's last value, so "2" has none after it and an empty row is
    // a bare line end.
    EXPECT_EQ(tabbed.substr(0, 10), "x\n1\t\tt\n2\n\n");
    EXPECT_EQ(tabbed.substr(tabbed.size() - 3), "\t5\n");
    // 16383 tabs lead to the last column in the last row, and 2 lead to C2.
    EXPECT_EQ(std::count(tabbed.begin(), tabbed.end(), '\t'), 16383 + 2);

    std::string error;
    // The same workbook with 32 MB allowed is refused before it is converted, with a message
    // naming the sheet and the limit. The estimated need is not compared, only the words around
    // it.
    EXPECT_FALSE(KRConvertXLSDocument(path("far.xlsx"), std::nullopt, &error, int64_t(32) << 20));
    EXPECT_NE(error.find("its sheet \"Far\" is too large to be read into memory: its columns need about "),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("MB of memory, and 32 MB are available"), std::string::npos) << error;
}

TEST_F(Workbooks, SeveralSheetsMakeAListNamedBySheet) {
    auto all = KRConvertXLSDocument(path("book.xlsx"), std::nullopt);
    ASSERT_TRUE(all);
    const auto& lists = all->get("List")->asArray();
    std::vector<std::string> names;
    for (const auto& l : lists) names.push_back(l.get("Name")->asString());
    // The lists keep the workbook's order, and the sheet without cells is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Titles", "NumberTitles", "Mixed", "Votes", "Small", "Gaps", "Cells"}));
    std::string error;
    // Sheet names are matched with their case: "Titles" exists, "titles" does not.
    EXPECT_FALSE(KRConvertXLSDocument(path("book.xlsx"), std::string("titles"), &error));
    EXPECT_NE(error.find("no sheet named"), std::string::npos);
    // Asked for by name, a sheet without cells gives no list either.
    EXPECT_FALSE(KRConvertXLSDocument(path("book.xlsx"), std::string("Empty")));
}

TEST_F(Workbooks, CellsReadAsNumbersDatesAndTexts) {
    auto document = KRXLSDocument::createWithPath(path("book.xlsx"));
    ASSERT_TRUE(document);
    std::unique_ptr<KRXLSSheet> sheet;
    // Sheets are fetched by number, so the name is looked up one by one until it is found.
    for (int i = 0; i < document->numberOfSheets() && !sheet; ++i)
        if (auto s = document->sheetNumber(i); s->name() == "Cells") sheet = std::move(s);
    ASSERT_TRUE(sheet);
    // A boolean reads as 1 or 0, both as text and as a number.
    EXPECT_EQ(sheet->stringForRowColumn(0, 0), "1");
    EXPECT_EQ(sheet->numberForRowColumn(1, 0), 0);
    EXPECT_EQ(sheet->numberForRowColumn(0, 0), 1);
    // A cell that was never written has no text at all, which differs from an empty one.
    EXPECT_EQ(sheet->stringForRowColumn(0, 1), std::nullopt);
    EXPECT_EQ(sheet->cellTypeAtRowColumn(1, 1), KRXLSSheet::CellKind::Date);
    EXPECT_EQ(sheet->numberForRowColumn(1, 1), 0);  // 1970-01-01
    // 0.5 is no bare time: noon of the spreadsheet's day zero.
    EXPECT_EQ(sheet->stringForRowColumn(1, 2), date((0.5 - 25569) * 86400));
    // The missing B1 still takes its place between two tabs, so "c" stays in the third column.
    EXPECT_EQ(sheet->convertToTabDelimited()->asString(), "1\t\tc\n0\t" + date(0) + "\t" + date((0.5 - 25569) * 86400) + "\n");

    auto mac = KRXLSDocument::createWithPath(path("mac.xlsx"));
    ASSERT_TRUE(mac);
    EXPECT_TRUE(mac->dateFrom1904());
    // The 1904 system starts 1462 days later, so serial day 25569 is 1974-01-02 here and not
    // 1970-01-01.
    EXPECT_EQ(mac->sheetNumber(0)->numberForRowColumn(0, 0), 1462 * 86400.0);

    for (int i = 0; i < document->numberOfSheets(); ++i) {
        auto s = document->sheetNumber(i);
        // A sheet without cells still converts to a text, of length zero, rather than to nothing.
        if (s->name() != "Empty") continue;
        EXPECT_EQ(s->rowRange().length, 0);
        EXPECT_EQ(s->convertToTabDelimited()->length(), 0);
    }
}

TEST_F(Workbooks, EndingsDecideTheAttempts) {
    EXPECT_TRUE(KRXLSDocument::createWithPath(path("named.xls")));   // xlsx by the second attempt
    EXPECT_TRUE(KRXLSDocument::createWithPath(path("named.data")));  // any other ending is tried as xlsx
    // Neither attempt can read this file, so the caller gets no document and a reason.
    std::ofstream(*folder / "text.xls") << "not a workbook";
    std::string error;
    EXPECT_FALSE(KRXLSDocument::createWithPath(path("text.xls"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(KRXLSFormats, CustomNumberAndDateFormatsGiveTheDisplayTexts) {
    ambrel_test::WorkbookFolder folder;
    // Four cells hold the same number, so only their formats differ.
    ASSERT_TRUE(folder.python(R"(
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
for row, fmt in enumerate(["yyyy-mm-dd hh:mm", "GENERAL", "0.000", "0.00"], 1):
    ws.cell(row, 1, 3.14159265358979).number_format = fmt
wb.save("formats.xlsx")
)"));
    auto document = KRXLSDocument::createWithPath((folder / "formats.xlsx").string());
    ASSERT_TRUE(document);
    auto sheet = document->sheetNumber(0);
    ASSERT_TRUE(sheet);
    // Rows and columns count from 0 here, from 1 in the script.
    auto format = [&](int row) { return sheet->formatForRowColumn(row, 0); };
    // Each format is used through its pointer below, so a missing one has to end the test first.
    ASSERT_TRUE(format(0) && format(1) && format(2) && format(3));
    // Lower-case m stands for the month in both places (2024-01-31 12:30 UTC).
    EXPECT_EQ(format(0)->formatDate(1706704200), "2024-01-31 12:01");
    // General shows up to 15 significant digits, whatever the case of its name.
    EXPECT_EQ(format(1)->formatDoubleNumber(1.0 / 3), VQNumberFormatter::createWithSignificantDigits(15)->convertNumber(1.0 / 3));
    EXPECT_EQ(format(2)->formatDoubleNumber(3.14159), "3.142");
    // The built-in "0.00" does not cut to two decimals as the custom "0.000" cuts to three; the
    // number takes the program's usual form.
    EXPECT_EQ(format(3)->formatDoubleNumber(3.14159), VQNumberFormatter::convert(3.14159));  // built in
    EXPECT_EQ(format(3)->formatDate(0), date(0));
}

TEST(KRXLSColors, PaletteAndPackedColours) {
    // With 0 the flag decides between white and black, while 8 is black even when the default is
    // white. Palette greys such as 150 / 255 are expected with the rounding of a float, but a
    // packed colour keeps the precision of a double.
    const struct {
        int value;
        bool defaultIsWhite;
        double r, g, b;
    } cases[] = {
        {0, true, 1, 1, 1},        {0, false, 0, 0, 0},      {-3, true, 1, 1, 1},
        {24, false, 0.5, 0.5, 0.5}, {32767, false, 0.5, 0.5, 0.5}, {13, false, 1, 1, 0},
        {8, true, 0, 0, 0},        {65, false, 1, 1, 1},     {55, false, double(float(150 / 255.0)), double(float(150 / 255.0)), double(float(150 / 255.0))},
        {platform::Spreadsheet::packColor(255, 128, 0), false, 1, 128 / 255.0, 0},
    };
    for (const auto& c : cases) {
        VQColor color = KRXLSDocument::colorFromDefaultIsWhite(c.value, c.defaultIsWhite);
        // No expected component is negative, so one that is never filled in fails the comparison.
        double r = -1, g = -1, b = -1, a = -1;
        color.getColorComponents(r, g, b, a);
        EXPECT_DOUBLE_EQ(r, c.r) << c.value;
        EXPECT_DOUBLE_EQ(g, c.g) << c.value;
        EXPECT_DOUBLE_EQ(b, c.b) << c.value;
    }
}

}  // namespace
