/*
 * Reads workbooks through Book and compares their cells, formats and fonts with what was put into
 * them. Most workbooks are made on the spot by Python scripts run in a temporary folder; the small
 * XLSX ones are given directly as lists of member names and bytes, which makes it easy to damage a
 * single part. A cell leads to its looks by steps: its format number gives the format in the book,
 * and that gives the font. Rows and columns count from 0, so B2 is (1, 1), while lastRow and
 * lastColumn lie one past the last used cell. Loads that must fail are checked for a message as
 * well as for the lack of a book.
 */
#include "platform/Spreadsheet/Spreadsheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/Spreadsheet/WorkbookFixtures.h"
#include "tests/platform/Spreadsheet/XlsFormulaFixture.h"
#include "tests/platform/Spreadsheet/XlsOldFixture.h"

using platform::Spreadsheet::Book;
using platform::Spreadsheet::CellType;
using platform::Spreadsheet::Sheet;

namespace {

const char* kOpenpyxlBook = R"(
import datetime, openpyxl
from openpyxl.styles import Font, PatternFill, Border, Side, Alignment
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Gr\u00fc\u00dfe"
ws["B2"] = "Name"
ws["C2"] = 1.5
ws["D2"] = True
ws["E2"] = datetime.datetime(2024, 1, 31, 12, 30)
ws["F2"] = "=1/0"
ws["B3"] = "x"
ws["C3"] = -2
ws["G4"].fill = PatternFill("solid", fgColor="FFFF00")
ws["B2"].font = Font(name="Carlito", size=14, bold=True, italic=True, strike=True, underline="single",
                     color="FF8000")
ws["C2"].border = Border(bottom=Side(style="thick", color="0000FF"), left=Side(style="double"))
ws["C2"].alignment = Alignment(horizontal="right", vertical="top")
ws["C3"].number_format = "0.000"
ws.row_dimensions[2].height = 30
ws.column_dimensions["B"].width = 20
err = ws["F3"]
err.value = "#N/A"
err.data_type = "e"
empty = wb.create_sheet("Empty")
wb.create_chartsheet("Chart")
wb.save("book.xlsx")
mac = openpyxl.Workbook()
mac.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
mac.active["A1"] = datetime.datetime(1904, 1, 2)
mac.save("mac.xlsx")
)";

TEST(SpreadsheetXlsx, ValuesFormatsAndSheetsOfAnOpenpyxlWorkbook) {
    ambrel_test::WorkbookFolder folder;
    ASSERT_TRUE(folder.python(kOpenpyxlBook));
    std::string error;
    auto book = Book::loadXlsx(folder / "book.xlsx", &error);
    ASSERT_TRUE(book) << error;
    ASSERT_EQ(book->sheetCount(), 3);
    EXPECT_FALSE(book->isDate1904());
    const Sheet& s = *book->sheet(0);
    EXPECT_EQ(s.name.value_or(""), "Gr\u00fc\u00dfe");
    EXPECT_TRUE(s.isStandard);
    EXPECT_FALSE(book->sheet(2)->isStandard);  // the chart sheet
    // The used area covers the formatted blank cell G4 too.
    EXPECT_EQ(s.firstRow(), 1);
    // G4 is row 3 and column 6 counted from 0, and the ends lie one past it: 4 and 7.
    EXPECT_EQ(s.lastRow(), 4);
    EXPECT_EQ(s.firstColumn(), 1);
    EXPECT_EQ(s.lastColumn(), 7);
    const Sheet& empty = *book->sheet(1);
    // A sheet without cells has an area of no rows and no columns, so a loop from first to last
    // does nothing.
    EXPECT_EQ(empty.lastRow() - empty.firstRow(), 0);
    EXPECT_EQ(empty.lastColumn() - empty.firstColumn(), 0);

    EXPECT_EQ(s.cellType(1, 1), CellType::Text);
    ASSERT_TRUE(s.readText(1, 1));
    EXPECT_EQ(*s.readText(1, 1), "Name");
    EXPECT_EQ(s.cellType(1, 2), CellType::Number);
    EXPECT_EQ(s.readNumber(1, 2), 1.5);
    EXPECT_EQ(s.cellType(1, 3), CellType::Boolean);
    EXPECT_TRUE(s.readBool(1, 3));
    EXPECT_EQ(s.cellType(1, 4), CellType::Number);
    // Dates are stored as days, with the time as a fraction: 31 January 2024 is day 45322, and
    // 12:30 is 12.5 / 24 = 0.5208333.
    EXPECT_NEAR(s.readNumber(1, 4), 45322.5208333, 1e-6);
    // The cell type is only Number; its number format is what makes it a date.
    EXPECT_TRUE(book->isDate(s, 1, 4));
    EXPECT_FALSE(book->isDate(s, 1, 2));
    EXPECT_FALSE(book->isDate(s, 2, 2));  // "0.000"
    EXPECT_EQ(s.cellType(1, 5), CellType::Blank);  // a formula without a cached value
    EXPECT_EQ(s.cellType(2, 5), CellType::Error);
    // G4 exists in the file because of its fill, so it is Blank; A1 was never written and is
    // Empty.
    EXPECT_EQ(s.cellType(3, 6), CellType::Blank);
    EXPECT_EQ(s.cellType(0, 0), CellType::Empty);
    EXPECT_EQ(s.cellType(2, 2), CellType::Number);
    EXPECT_EQ(s.readNumber(2, 2), -2);

    EXPECT_EQ(s.rowHeight(1), 30);
    // Row 3 has no height of its own and gets the default.
    EXPECT_EQ(s.rowHeight(2), 15);
    EXPECT_NEAR(s.columnWidth(1), 20, 1e-9);

    // The cell holds an index into the book's formats, and the format an index into its fonts;
    // neither is the font itself.
    const auto* font = book->font(book->format(s.cellFormat(1, 1))->font);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "Carlito");
    EXPECT_EQ(font->size, 14);
    EXPECT_TRUE(font->bold && font->italic && font->strikeOut && font->underline);
    int r = 0, g = 0, b = 0;
    platform::Spreadsheet::unpackColor(font->color, r, g, b);
    // FF8000 split into its bytes: 255, 128, 0.
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 128, 0}));

    const auto* bordered = book->format(s.cellFormat(1, 2));
    // Border styles are numbers here: the thick line reads as 5, the double one as 6, and a side
    // without a border as 0.
    EXPECT_EQ(bordered->bottom.style, 5);
    EXPECT_EQ(bordered->left.style, 6);
    EXPECT_EQ(bordered->top.style, 0);
    EXPECT_EQ(bordered->bottom.color, platform::Spreadsheet::packColor(0, 0, 255));
    // Right is 3 across and top is 0 down; the two directions have separate scales.
    EXPECT_EQ(bordered->alignH, 3);
    EXPECT_EQ(bordered->alignV, 0);
    const auto* filled = book->format(s.cellFormat(3, 6));
    // A solid fill is pattern 1, and its colour is the foreground of the pattern, not the
    // background.
    EXPECT_EQ(filled->fillPattern, 1);
    EXPECT_EQ(filled->patternForeground, platform::Spreadsheet::packColor(255, 255, 0));

    auto mac = Book::loadXlsx(folder / "mac.xlsx", &error);
    ASSERT_TRUE(mac) << error;
    EXPECT_TRUE(mac->isDate1904());
    // In the 1904 system 1 January 1904 is day 0, so the 2nd is day 1.
    EXPECT_NEAR(mac->sheet(0)->readNumber(0, 0), 1, 1e-9);
}

TEST(SpreadsheetXls, ValuesDatesAndTheDateSystemOfAnXlwtWorkbook) {
    ambrel_test::WorkbookFolder folder;
    ASSERT_TRUE(folder.python(R"(
import datetime, xlwt
for name, mac in (("book.xls", False), ("mac.xls", True)):
    wb = xlwt.Workbook(encoding="utf-8")
    wb.dates_1904 = mac
    ws = wb.add_sheet("Daten \u00e4")
    ws.write(0, 0, "Zeit")
    ws.write(0, 2, 2.25)
    ws.write(1, 0, datetime.datetime(2024, 1, 31, 12, 30), xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
    ws.write(2, 0, datetime.date(1970, 1, 1), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
    wb.add_sheet("Second").write(3, 1, 7)
    wb.save(name)
)"));
    // The script writes the same cells twice, once in each date system, so all checks but those of
    // the dates are the same for both files.
    for (const auto& [name, mac] : {std::pair{"book.xls", false}, std::pair{"mac.xls", true}}) {
        SCOPED_TRACE(name);
        std::string error;
        auto book = Book::loadXls(folder / name, &error);
        ASSERT_TRUE(book) << error;
        EXPECT_EQ(book->isDate1904(), mac);
        ASSERT_EQ(book->sheetCount(), 2);
        const Sheet& s = *book->sheet(0);
        EXPECT_EQ(s.name.value_or(""), "Daten \u00e4");
        EXPECT_EQ(*s.readText(0, 0), "Zeit");
        EXPECT_EQ(s.cellType(0, 1), CellType::Empty);
        EXPECT_EQ(s.readNumber(0, 2), 2.25);
        EXPECT_FALSE(book->isDate(s, 0, 2));
        // Serial days of the workbook's own system, as a spreadsheet stores them.
        const double offset = mac ? 1462 : 0;
        // Day numbers of the 1904 system are 1462 lower for the same date: 45322.52 becomes
        // 43860.52, and 25569 becomes 24107. The reader hands out the stored number and leaves the
        // shift to the caller, who has isDate1904 to decide by.
        EXPECT_NEAR(s.readNumber(1, 0), 45322.5208333 - offset, 1e-6);
        EXPECT_TRUE(book->isDate(s, 1, 0));
        EXPECT_NEAR(s.readNumber(2, 0), 25569 - offset, 1e-9);
        EXPECT_EQ(book->sheet(1)->readNumber(3, 1), 7);
        // The second sheet's only cell is in row 3, so the end is 4.
        EXPECT_EQ(book->sheet(1)->lastRow(), 4);
    }
    std::string error;
    EXPECT_FALSE(Book::loadXls(folder / "make.py", &error));
    EXPECT_FALSE(error.empty());
}

// The members of a small workbook, one of them replaced.
Book::Members membersWith(const std::string& name, const std::string& bytes) {
    // The smallest set that leads from the root relationships to the workbook, and from there to
    // its sheet and styles. One target is relative to xl/ and the other starts with a slash, so
    // both ways of writing a path are followed. The sheet uses shared text 1 and format 1; a
    // replacement for the styles or the texts must still provide those, or the load fails for a
    // reason the test did not mean.
    Book::Members m = {
        {"_rels/.rels",
         R"(<Relationships><Relationship Id="r1" Type="http://x/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", R"(<workbook><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Type="http://x/worksheet" Target="worksheets/sheet1.xml"/>
            <Relationship Id="rId2" Type="http://x/styles" Target="/xl/styles.xml"/></Relationships>)"},
        {"xl/styles.xml",
         R"(<styleSheet><fonts count="1"><font><sz val="11"/></font></fonts><fills><fill/></fills>
            <borders><border/></borders><cellXfs><xf fontId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
        {"xl/sharedStrings.xml", R"(<sst><si><t>a</t></si><si><r><t>b</t></r><r><t>c</t></r></si></sst>)"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>1</v></c><c s="1"><v>2</v></c></row></sheetData></worksheet>)"},
    };
    for (auto& [n, b] : m)
        if (n == name) b = bytes;
    // A name that is not in the list is added as a further member. The call with two empty texts
    // thus adds one empty, nameless member and leaves the workbook as it is.
    if (std::none_of(m.begin(), m.end(), [&](const auto& e) { return e.first == name; })) m.emplace_back(name, bytes);
    return m;
}

TEST(SpreadsheetXlsx, MembersAreFollowedThroughTheirRelationships) {
    std::string error;
    auto book = Book::fromXlsxMembers(membersWith("", ""), &error);
    ASSERT_TRUE(book) << error;
    const Sheet& s = *book->sheet(0);
    // Shared text 1 is the second entry, whose runs "b" and "c" make one text.
    EXPECT_EQ(*s.readText(0, 0), "bc");  // rich text runs joined
    // A cell without a reference follows the one before it.
    EXPECT_EQ(s.readNumber(0, 1), 2);
    // Format 1 has the built-in number format 14, a date.
    EXPECT_TRUE(book->isDate(s, 0, 1));

    // Styles nested deep inside unknown elements still resolve (the reader's
    // element stack grows while it looks at a parent's name).
    std::string deep = "<styleSheet>";
    // Each level has a name of its own, and the second loop closes them in reverse, as XML
    // demands. All 40 are closed before the fonts begin, so the reader must be back at the right
    // depth to see those as children of the style sheet.
    for (int i = 0; i < 40; ++i) deep += "<ext" + std::to_string(i) + ">";
    for (int i = 39; i >= 0; --i) deep += "</ext" + std::to_string(i) + ">";
    // The second format stays because the sheet's second cell refers to it.
    deep += R"(<fonts><font><b/><name val="Deep"/></font></fonts><cellXfs><xf/><xf numFmtId="14"/></cellXfs></styleSheet>)";
    auto styled = Book::fromXlsxMembers(membersWith("xl/styles.xml", deep), &error);
    ASSERT_TRUE(styled) << error;
    ASSERT_TRUE(styled->font(0));
    EXPECT_TRUE(styled->font(0)->bold);
    EXPECT_EQ(styled->font(0)->name, "Deep");
}

// Font sizes are whole points within the range a workbook may set; a size
// that is not a number, or far past an int (once cast unchecked), is the
// default.
TEST(SpreadsheetXlsx, FontSizesOutsideTheirRangeAreTheDefault) {
    // 10.5 is cut to 10, so rounding would show. 1 and 409 are the ends of the range, with 0.5 and
    // 410 just outside. 0.5 gives the default 11 rather than 0, because it is below the range
    // before it is cut. The huge values, inf and nan have no int they could become.
    const struct {
        const char* size;
        int points;
    } cases[] = {{"14", 14},    {"10.5", 10}, {"1", 1},    {"409", 409},       {"0.5", 11},
                 {"0", 11},     {"-5", 11},   {"410", 11}, {"3000000000", 11}, {"-3000000000", 11},
                 {"1e300", 11}, {"inf", 11},  {"nan", 11}, {"x", 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Only the size changes from case to case; the two formats are there for the sheet's
        // cells.
        const std::string styles =
            std::string(R"(<styleSheet><fonts><font><sz val=")") + c.size +
            R"("/></font></fonts><cellXfs><xf fontId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)";
        std::string error;
        auto book = Book::fromXlsxMembers(membersWith("xl/styles.xml", styles), &error);
        ASSERT_TRUE(book) << error;
        ASSERT_TRUE(book->font(0));
        EXPECT_EQ(book->font(0)->size, c.points);
    }
}

TEST(SpreadsheetXlsx, DamagedOrHostileMembersGiveAMessageAndNoBook) {
    const std::string sheet = "xl/worksheets/sheet1.xml";
    // Leaves each case with just the rows that matter.
    auto cells = [](const std::string& row) { return "<worksheet><sheetData>" + row + "</sheetData></worksheet>"; };
    // The message is a part of the expected error, enough to show that the load failed for the
    // intended reason. Most numbers are the first beyond a limit: there are two shared texts, so
    // index 2 fails; the last row is 1048576 and the last column XFD, so 1048577 and XFE fail. The
    // document type is refused as such, so its nested entities are never expanded. The target that
    // climbs out of the workbook is looked up among the members only, and is simply missing.
    const struct {
        const char* what;
        std::string member, bytes, message;
    } cases[] = {
        {"shared text out of range", sheet, cells(R"(<row r="1"><c r="A1" t="s"><v>2</v></c></row>)"), "shared text 2"},
        {"negative shared text", sheet, cells(R"(<row r="1"><c r="A1" t="s"><v>-1</v></c></row>)"), "shared text"},
        {"format out of range", sheet, cells(R"(<row r="1"><c r="A1" s="9"><v>1</v></c></row>)"), "format 9"},
        {"row past the limit", sheet, cells(R"(<row r="1048577"><c><v>1</v></c></row>)"), "row number"},
        {"column past the limit", sheet, cells(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"), "cell reference"},
        {"reference without a row", sheet, cells(R"(<row r="1"><c r="A"><v>1</v></c></row>)"), "cell reference"},
        {"cell outside a row", sheet, cells(R"(<c r="A1"><v>1</v></c>)"), "outside a row"},
        {"not XML", sheet, "<worksheet><sheetData><row>", "line"},
        {"document type", sheet,
         R"(<!DOCTYPE x [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]><worksheet>&b;</worksheet>)",
         "document type"},
        {"font out of range", "xl/styles.xml",
         R"(<styleSheet><fonts><font/></fonts><cellXfs><xf fontId="3"/></cellXfs></styleSheet>)", "font 3 of 1"},
        {"fill out of range", "xl/styles.xml",
         R"(<styleSheet><fills><fill/></fills><cellXfs><xf fillId="-1"/></cellXfs></styleSheet>)", "fill -1"},
        {"sheet member missing", "xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId1" Type="http://x/worksheet" Target="../../../etc/passwd"/></Relationships>)",
         "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Book::fromXlsxMembers(membersWith(c.member, c.bytes), &error));
        // An empty message would fail here too, since each case expects some text.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(SpreadsheetXlsx, FilesThatAreNoWorkbook) {
    ambrel_test::WorkbookFolder folder;
    std::ofstream(folder / "text.xlsx") << "just text\n";
    ASSERT_TRUE(folder.python(R"(
import zipfile
with zipfile.ZipFile("other.xlsx", "w") as z:
    z.writestr("readme.txt", "no workbook here")
data = open("other.xlsx", "rb").read()
open("cut.xlsx", "wb").write(data[: len(data) // 2])
)"));
    // In turn: no archive at all, an archive without a workbook, an archive cut in half, which
    // loses the directory at its end, and a file that does not exist.
    for (const char* name : {"text.xlsx", "other.xlsx", "cut.xlsx", "missing.xlsx"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(Book::loadXlsx(folder / name, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(SpreadsheetFormats, DateFormatsAreToldFromNumberFormats) {
    // For the built-in formats the number alone decides, and no text is given. For 164 the text
    // decides, and letters count only where they stand for a part of a date: not within quotes,
    // not after a backslash and not in a colour such as [Red], whose d would otherwise pass for a
    // day. [h] in brackets does count, as elapsed hours.
    const struct {
        int id;
        const char* text;
        bool date;
    } cases[] = {
        {0, nullptr, false},     {14, nullptr, true},           {22, nullptr, true},
        {45, nullptr, true},     {2, nullptr, false},           {164, "yyyy-mm-dd", true},
        {164, "0.00", false},    {164, "General", false},       {164, "\"day\" 0", false},
        {164, "[Red]0.0", false}, {164, "[h]:mm", true},        {164, "[$-409]mmm d", true},
        {164, "0.0;[Red]-0.0", false}, {164, "h:mm AM/PM", true}, {164, "0\\d", false},
    };
    for (const auto& c : cases) {
        const std::string text = c.text ? c.text : "";
        // Passes null, not an empty text, when the case has none, so that a format without a text
        // is what gets tested.
        EXPECT_EQ(platform::Spreadsheet::isDateFormat(c.id, c.text ? &text : nullptr), c.date)
            << c.id << " " << text;
    }
}

}  // namespace

// Formula cells come with the results the workbook stored for them, in the
// cell's own format; a result a sheet stores as a text keeps its characters.
// So do those of workbooks before 1997 (BIFF5), whose texts are bytes of the
// workbook's code page; each kind in both date systems.
TEST(SpreadsheetXls, FormulaCellsHoldTheirStoredResults) {
    ambrel_test::WorkbookFolder folder;
    ASSERT_TRUE(folder.python(ambrel_test::kXlsFormulaWorkbooks));
    ASSERT_TRUE(folder.python(ambrel_test::kXlsOldWorkbooks));
    // One formula's row and expected result. A text of null means the result is no text; "" is a
    // text that happens to be empty, and the two must not be mixed up.
    struct Expected {
        int row;
        CellType type;
        double number;
        const char* text;
    };
    // The tiny negative number shows that a result keeps its sign and exponent, and the empty text
    // that it stays a Text cell instead of turning blank.
    const std::vector<Expected> biff8{{1, CellType::Number, 2.5, nullptr}, {2, CellType::Text, 0, "two \u00e4"},
                                      {3, CellType::Boolean, 1, nullptr}, {4, CellType::Error, 0, nullptr},
                                      {5, CellType::Number, -1e-300, nullptr}, {6, CellType::Text, 0, ""}};
    // This list has no tiny number, so the rows after the error move up by one, and the date
    // stands in row 6 instead of 7.
    const std::vector<Expected> biff5{{1, CellType::Number, 2.5, nullptr},
                                      {2, CellType::Text, 0, "caf\u00e9 \u2013 two"},
                                      {3, CellType::Boolean, 1, nullptr}, {4, CellType::Error, 0, nullptr},
                                      {5, CellType::Text, 0, ""}};
    // Points to one of the two lists above, which therefore have to outlive the loop.
    struct Workbook {
        const char* name;
        const std::vector<Expected>* results;
        int dateRow;
        bool mac;
    };
    for (const Workbook& w : {Workbook{"formulas.xls", &biff8, 7, false}, {"mac.xls", &biff8, 7, true},
                              {"old.xls", &biff5, 6, false}, {"oldmac.xls", &biff5, 6, true}}) {
        SCOPED_TRACE(w.name);
        std::string error;
        auto book = Book::loadXls(folder / w.name, &error);
        ASSERT_TRUE(book) << error;
        EXPECT_EQ(book->isDate1904(), w.mac);
        const Sheet& s = *book->sheet(0);
        EXPECT_EQ(s.lastRow(), 8);
        for (const Expected& e : *w.results) {
            SCOPED_TRACE(e.row);
            // An ASSERT, because the text is dereferenced below and a cell of another type may
            // have none.
            ASSERT_EQ(s.cellType(e.row, 1), e.type);
            // The first column holds the row's own number, which shows that the plain cells beside
            // the formulas are still in their places.
            EXPECT_EQ(s.readNumber(e.row, 0), e.row);
            if (e.text) {
                // Text is compared by its characters. Numbers and booleans go through readNumber,
                // where true is 1, and for errors the type is all there is to check.
                EXPECT_EQ(*s.readText(e.row, 1), e.text);
            } else if (e.type != CellType::Error) {
                EXPECT_EQ(s.readNumber(e.row, 1), e.number);
            }
        }
        // The result in the workbook's own date format is a date: 1 January 1970 in either system.
        EXPECT_TRUE(book->isDate(s, w.dateRow, 1));
        // 25569 in the 1900 system, and 25569 - 1462 = 24107 in the 1904 one.
        EXPECT_EQ(s.readNumber(w.dateRow, 1), w.mac ? 25569 - 1462 : 25569);
    }
    // The older workbook's sheet name, and its cells after the formulas, as before.
    auto old = Book::loadXls(folder / "old.xls");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->sheet(0)->name.value_or(""), "Old");
    EXPECT_EQ(*old->sheet(0)->readText(7, 0), "after");
    // Row 7 has a text in its first column only; a formula's result must not spill into the cell
    // beside it.
    EXPECT_EQ(old->sheet(0)->cellType(7, 1), CellType::Empty);
}

// A workbook larger than 256 MB is read whole, its formulas' results
// included (the file made that large with a hole after the workbook's
// sectors, which no stream reaches).
TEST(SpreadsheetXls, WorkbooksLargerThan256MBKeepTheirFormulaResults) {
    ambrel_test::WorkbookFolder folder;
    ASSERT_TRUE(folder.python(ambrel_test::kXlsFormulaWorkbooks));
    const std::filesystem::path large = folder / "large.xls";
    std::filesystem::copy_file(folder / "formulas.xls", large);
    // Growing the file adds zeros at its end: 300 << 20 is 314572800 bytes, well above the
    // 268435456 of 256 MB. On file systems with sparse files this takes hardly any disk space.
    std::filesystem::resize_file(large, (std::uintmax_t(300) << 20) + 512);
    std::string error;
    auto book = Book::loadXls(large, &error);
    ASSERT_TRUE(book) << error;
    const Sheet& s = *book->sheet(0);
    EXPECT_EQ(s.cellType(1, 1), CellType::Number);
    EXPECT_EQ(s.readNumber(1, 1), 2.5);
    EXPECT_EQ(*s.readText(2, 1), "two \u00e4");
    EXPECT_TRUE(book->isDate(s, 7, 1));
}

// A worksheet file of the versions 2 to 4 (before 1993) is no compound
// document: its values come from freexl, its formulas' results from the
// file's own records, a date among them by its number format. A workbook of
// version 4, whose sheets are not read, is refused saying so.
TEST(SpreadsheetXls, WorksheetsOfTheVersions2To4KeepTheirFormulaResults) {
    ambrel_test::WorkbookFolder folder;
    ASSERT_TRUE(folder.python(ambrel_test::kXlsEarlyWorksheets));
    // The three files hold the same values, so one set of checks serves them all: plain values in
    // the first column, formula results in the second.
    for (const char* name : {"v2.xls", "v3.xls", "v4.xls"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto book = Book::loadXls(folder / name, &error);
        ASSERT_TRUE(book) << error;
        const Sheet& s = *book->sheet(0);
        EXPECT_EQ(s.readNumber(0, 0), 1.5);
        EXPECT_EQ(*s.readText(1, 0), "x");
        ASSERT_EQ(s.cellType(0, 1), CellType::Number);
        EXPECT_EQ(s.readNumber(0, 1), 3);
        ASSERT_EQ(s.cellType(1, 1), CellType::Text);
        EXPECT_EQ(*s.readText(1, 1), "caf\u00e9");
        EXPECT_EQ(s.cellType(2, 1), CellType::Boolean);
        // A boolean result can also be read as a number, 1 for true.
        EXPECT_EQ(s.readNumber(2, 1), 1);
        EXPECT_EQ(s.cellType(3, 1), CellType::Error);
        // Row 0 and row 4 are both numbers; only the number format of the second makes it a date,
        // so both answers are checked.
        EXPECT_FALSE(book->isDate(s, 0, 1));
        EXPECT_TRUE(book->isDate(s, 4, 1));
        EXPECT_EQ(s.readNumber(4, 1), 25569);
    }
    std::string error;
    EXPECT_FALSE(Book::loadXls(folder / "book4.xls", &error));
    // The whole message is compared, since it has to tell the user that the file was recognised
    // and why it is refused.
    EXPECT_EQ(error, "it is a workbook of the version 4, whose sheets are not read");
}
