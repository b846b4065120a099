// Cells converted as a user reads them: formula cells of xls workbooks with
// their stored results, dates in the workbook's own date system, dates in
// a text column in ISO form and numbers in their exact shortest text.
#include <gtest/gtest.h>

#include "app/Foundation/XLS/KRConvertXLSDocument.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"
#include "tests/platform/Spreadsheet/XlsFormulaFixture.h"
#include "tests/platform/Spreadsheet/XlsOldFixture.h"

namespace {

struct Column {
    std::string name, type;
    std::vector<std::string> strings;
    bool operator==(const Column&) const = default;
    friend void PrintTo(const Column& c, std::ostream* out) {
        *out << c.name << " (" << c.type << "):";
        for (const auto& s : c.strings) *out << " \"" << s << "\"";
    }
};

std::vector<Column> columnsOf(const std::filesystem::path& path) {
    auto list = KRConvertXLSDocument(path.string(), std::nullopt);
    EXPECT_TRUE(list) << path;
    std::vector<Column> out;
    if (!list) return out;
    for (const auto& c : list->get("Column List")->asArray()) {
        Column column{c.get("Name")->asString(), c.get("Type")->asString(), {}};
        for (const auto& s : c.get("Strings")->asArray()) column.strings.push_back(s.asString());
        out.push_back(column);
    }
    return out;
}

std::string dayText(int daysSince1970) { return VQNumberFormatter::convertFromDate(daysSince1970 * 86400.0); }

// The formulas' stored results are the cells' values: in BIFF8 workbooks
// and in those of the years before 1997 (their texts from bytes of the
// workbook's code page), each in both date systems.
TEST(XLSCellKinds, FormulaResultsOfAnXlsWorkbookAreItsValues) {
    ambrel_test::WorkbookFolder folder;
    ASSERT_TRUE(folder.python(ambrel_test::kXlsFormulaWorkbooks));
    ASSERT_TRUE(folder.python(ambrel_test::kXlsOldWorkbooks));
    // Numbers (a date among them) outnumber the texts: a number column; an
    // error is a missing value, the date the same day in either system.
    const std::vector<Column> biff8{{"x", "Number", {"1", "2", "3", "4", "5", "6", "date"}},
                                    {"y", "Number", {"2.5", "two \u00e4", "1", "", "-1e-300", "", "1970-01-01"}}};
    const std::vector<Column> biff5{{"x", "Number", {"1", "2", "3", "4", "5", "date", "after"}},
                                    {"y", "Number", {"2.5", "caf\u00e9 \u2013 two", "1", "", "", "1970-01-01"}}};
    for (const auto& [name, expected] : {std::pair{"formulas.xls", &biff8}, {"mac.xls", &biff8}, {"old.xls", &biff5},
                                         {"oldmac.xls", &biff5}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(columnsOf(folder / name), *expected);
    }
}

// openpyxl stores the serial days of the workbook's own system, and numbers with 16 digits.
const char* kDates = R"(
import datetime, openpyxl
for name, mac in (("pc.xlsx", False), ("mac.xlsx", True)):
    wb = openpyxl.Workbook()
    if mac:
        wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    ws = wb.active
    ws.append(["day", "mixed"])
    rows = [(datetime.date(2007, 1, 1), datetime.date(2007, 1, 1)),
            (datetime.date(1970, 1, 2), "n/a"),
            (datetime.date(2024, 1, 31), 1234.567890123456),
            (datetime.date(2024, 2, 29), datetime.datetime(2024, 1, 31, 12, 30)),
            (datetime.date(2024, 3, 1), "later"),
            (datetime.date(1999, 12, 31), 123456789.12345679),
            (datetime.date(2000, 1, 1), "x"),
            (datetime.date(2000, 1, 2), "y")]
    for r in rows:
        ws.append(list(r))
    wb.save(name)
)";

TEST(XLSCellKinds, DatesFollowTheDateSystemAndTextColumnsKeepIsoDatesAndExactNumbers) {
    ambrel_test::WorkbookFolder folder;
    ASSERT_TRUE(folder.python(kDates));
    for (const char* name : {"pc.xlsx", "mac.xlsx"}) {
        SCOPED_TRACE(name);
        const auto columns = columnsOf(folder / name);
        ASSERT_EQ(columns.size(), 2u);
        EXPECT_EQ(columns[0], (Column{"day", "Date",
                                      {dayText(13514), dayText(1), dayText(19753), dayText(19782), dayText(19783),
                                       dayText(10956), dayText(10957), dayText(10958)}}));
        EXPECT_EQ(columns[1], (Column{"mixed", "String",
                                      {"2007-01-01", "n/a", "1234.567890123456", "2024-01-31 12:30:00", "later",
                                       "123456789.1234568", "x", "y"}}));
    }
}

// A spreadsheet program's own workbook part: the date system on the workbook's
// workbookPr, and a second, namespaced workbookPr of an extension after it
// that says nothing of dates. openpyxl writes the cells; the part is replaced.
const char* kProgramSaved1904 = R"(
import datetime, openpyxl, zipfile
wb = openpyxl.Workbook()
wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
ws = wb.active
ws.append(["when", "n", "mixed"])
ws.append([datetime.date(2016, 5, 23), 1, 5])
ws.append([datetime.date(2000, 2, 29), 2, datetime.date(2016, 5, 23)])
ws.append([datetime.date(2000, 3, 1), 3, 6])
wb.save("plain.xlsx")
part = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x15" xmlns:x15="http://schemas.microsoft.com/office/spreadsheetml/2010/11/main">
<fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="22228"/>
<workbookPr date1904="1" defaultThemeVersion="166925"/>
<bookViews><workbookView xWindow="0" yWindow="460" windowWidth="28800" windowHeight="17540"/></bookViews>
<sheets><sheet name="Sheet" sheetId="1" r:id="rId1"/></sheets>
<calcPr calcId="191029"/>
<extLst><ext uri="{140A7094-0E35-4892-8432-C4D2E57EDEB5}" xmlns:x15="http://schemas.microsoft.com/office/spreadsheetml/2010/11/main"><x15:workbookPr chartTrackingRefBase="1"/></ext><ext uri="{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}" xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"><x14:workbookPr defaultImageDpi="220"/></ext></extLst>
</workbook>"""
with zipfile.ZipFile("plain.xlsx") as source, zipfile.ZipFile("saved.xlsx", "w", zipfile.ZIP_DEFLATED) as out:
    for item in source.infolist():
        data = source.read(item.filename)
        out.writestr(item, part if item.filename == "xl/workbook.xml" else data)
)";

TEST(XLSCellKinds, TheDateSystemIsTheWorkbooksOwnNotAnExtensionsOne) {
    ambrel_test::WorkbookFolder folder;
    ASSERT_TRUE(folder.python(kProgramSaved1904));
    const auto columns = columnsOf(folder / "saved.xlsx");
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0], (Column{"when", "Date", {dayText(16944), dayText(11016), dayText(11017)}}));
    EXPECT_EQ(columns[1], (Column{"n", "Number", {"1", "2", "3"}}));
    // A date among numbers is written in ISO form, as the text of a number column.
    EXPECT_EQ(columns[2], (Column{"mixed", "Number", {"5", "2016-05-23", "6"}}));
}

}  // namespace
