/*
 * Exports columns to workbooks and to table files and reads the results back independently:
 * workbooks with openpyxl in Python, table files entry by entry with VQDataFile. Workbook tests go
 * through the table's exporter, which works in the background, so they wait for it before reading
 * the file or its failure. The table file export is a direct call whose file can be opened as soon
 * as it returns. The workbook tests need openpyxl installed for /usr/bin/python3.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/KRDataColumnDivider.h"
#include "app/Model/DataTable/Export/DataDocumentTable_SaveExcelFile.h"
#include "app/Model/DataTable/Export/KRTableExporter.h"
#include "app/Model/DataTable/Export/KRTableFileExport.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "tests/app/Model/DataTable/Export/ExportTestSupport.h"

using export_test::ExportFixture;

namespace {

struct Spreadsheet : ExportFixture {};

// Prints every sheet: its name, then each cell as row,column=value (format).
const char* kReadBook = R"PY(
import openpyxl, sys
book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print('sheet', sheet.title)
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value
            if hasattr(value, 'isoformat'):
                value = value.isoformat()
            print('%d,%d=%r %s' % (cell.row - 1, cell.column - 1, value, cell.number_format))
)PY";

}  // namespace

// Cells print as zero-based row,column, with the titles in row 0. What is missing leaves no cell:
// the empty title at 0,1, the NaN at 2,0, the empty text at 2,1 and the date column's absent third
// entry at 3,2.
TEST_F(Spreadsheet, CellsDatesMissingValuesAndNotesReadBackWithOpenpyxl) {
    auto n = values("n", {1.5, std::nan(""), -2});
    auto s = texts("", {"x", "", "z"});
    auto d = dates("d", {"1/1/1970", "1/2/2000"});
    // The comment becomes one cell per line on the Notes sheet: outer blanks go, the empty line is
    // dropped, and the three lines left fill rows 0 to 2 beside the column's name.
    n->setCommentForComputation("  first line\n\nsecond line\nthird  ");
    ASSERT_TRUE(exportAndWait({n.get(), s.get(), d.get()}, std::nullopt, path("book.xlsx")));
    const std::string read = python(kReadBook, path("book.xlsx"));
    EXPECT_EQ(read,
              "sheet Data\n"
              "0,0='n' General\n0,2='d' General\n"
              "1,0=1.5 General\n1,1='x' General\n1,2='1970-01-01T00:00:00' mm-dd-yy\n"
              "2,2='2000-01-02T00:00:00' mm-dd-yy\n"
              "3,0=-2 General\n3,1='z' General\n"
              "sheet Notes\n"
              "0,0='n' General\n0,1='first line' General\n1,1='second line' General\n2,1='third' General\n")
        << read;
}

// Rows 3, 7 and 8 hold 30, 70 and 80 and land in sheet rows 1, 2 and 3 under the title, with no
// gaps. No column has a comment, so there is no Notes sheet.
TEST_F(Spreadsheet, SelectedRowsBecomeConsecutiveSheetRows) {
    std::vector<double> v;
    for (int i = 0; i < 10; ++i) v.push_back(i * 10);
    auto n = values("n", v);
    ASSERT_TRUE(exportAndWait({n.get()}, std::vector<int64_t>{3, 7, 8}, path("rows.xlsx")));
    EXPECT_EQ(python(kReadBook, path("rows.xlsx")),
              "sheet Data\n0,0='n' General\n1,0=30 General\n2,0=70 General\n3,0=80 General\n");
    EXPECT_EQ(table().exporter().queueLimit(), 1);
}

// The column is one entry longer than allowed, so it is refused both through a row set and as a
// whole. The refusal comes before any file is made, which is why the folder is still empty.
TEST_F(Spreadsheet, MoreRowsThanASheetTakesAreRefused) {
    auto n = values("n", std::vector<double>(KRTableExporter::kMaximumSheetRows + 1, 1.0));
    std::vector<int64_t> rows(size_t(KRTableExporter::kMaximumSheetRows) + 1);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = int64_t(i);
    EXPECT_FALSE(table().exportColumns({n.get()}, rows, path("big.xlsx")));
    EXPECT_FALSE(table().exportColumns({n.get()}, std::nullopt, path("big.xlsx")));
    EXPECT_TRUE(app_test::received("Can't save more than 1024^2 rows"));
    EXPECT_EQ(files(), std::vector<std::string>{});
    // Exactly the largest count is written.
    rows.pop_back();
    // The column itself is still one entry too long; what counts is the number of selected rows.
    ASSERT_TRUE(exportAndWait({n.get()}, rows, path("most.xlsx")));
    // The title takes the first sheet row, so 1048576 sheet rows mean 1048575 rows of data.
    // Read-only mode spares openpyxl from building all the cells just to get the size.
    EXPECT_EQ(python("import openpyxl,sys\nprint(openpyxl.load_workbook(sys.argv[1], read_only=True)['Data'].max_row)",
                     path("most.xlsx")),
              "1048576\n");
}

TEST_F(Spreadsheet, AFailedSaveIsReportedAndLeavesNoFile) {
    auto n = values("n", {1, 2});
    // The call still returns true, because the missing folder is found only when the file is
    // written. The failure can be read once the wait is over.
    EXPECT_TRUE(table().exportColumns({n.get()}, std::nullopt, path("no/folder/book.xlsx")));
    table().exporter().waitUntilFinished();
    EXPECT_FALSE(table().exporter().lastFailure().empty());
    EXPECT_TRUE(app_test::received("The file \"book.xlsx\" could not be written"));
    EXPECT_FALSE(std::filesystem::exists(path("no")));
}

TEST(SaveExcelFile, TheSizeEstimate) {
    // With all counts at zero only the constant 24976.8 is left; it is cut to 24976, where
    // rounding would give 24977.
    EXPECT_EQ(DataDocumentTable_SaveExcelFile::estimatedBytes(0, 0, 0), 24976);
    // 24976.8 + 12224.3 + 1543.81 - 83.432, truncated.
    EXPECT_EQ(DataDocumentTable_SaveExcelFile::estimatedBytes(1000, 100, 500), 38661);
}

// ---- table files ----

namespace {

std::string stringEntry(VQDataFile& file, const std::string& name) {
    auto value = file.readRawString(name);
    return value ? *value : "<none>";
}

struct TableFile : ExportFixture {};

}  // namespace

// The divider takes no number, so n, m and s are 0, 1 and 2 in the Var_ names, while the
// SeqInfo_Var_ names count from 1: SeqInfo_Var_2T is the type of m. Var counts the three written
// columns, and Var_R is the length of the longest, the four entries of m.
TEST_F(TableFile, EntriesDescribeATableOfTypedColumns) {
    auto n = values("n", {1, 2, 3});
    auto m = values("m", {1, std::nan(""), 3, 4});
    auto divider = KRDataColumnDivider::createEmptyFor(&doc);
    auto s = texts("s", {"a", "b", "a"});
    ASSERT_TRUE(KRTableFileExport::exportColumnsQXTable({n.get(), divider.get(), m.get(), s.get()}, path("t.qxtable")));
    auto file = VQDataFile::openFileName(path("t.qxtable"));
    ASSERT_TRUE(file);
    EXPECT_EQ(stringEntry(*file, "Var_0N"), "n");
    EXPECT_EQ(stringEntry(*file, "SeqInfo_Var_1N"), "n");
    EXPECT_EQ(stringEntry(*file, "Var_0V_T"), "Number");
    EXPECT_EQ(stringEntry(*file, "SeqInfo_Var_2T"), "Number");
    EXPECT_EQ(stringEntry(*file, "Var_2V_T"), "Text");
    // No missing value: no mask; one missing: the mask.
    EXPECT_FALSE(file->contains("Var_0V_mask"));
    ASSERT_TRUE(file->contains("Var_1V_mask"));
    EXPECT_EQ(file->readNumber("Var").value_or(VQNumber()).doubleValue(), 3);
    EXPECT_EQ(file->readNumber("SeqInfo_Var_N").value_or(VQNumber()).doubleValue(), 3);
    EXPECT_EQ(file->readNumber("Var_R").value_or(VQNumber()).doubleValue(), 4);
    EXPECT_EQ(stringEntry(*file, "Seq_Var"), "Table");
    auto values = file->readDoubleArray("Var_1V");
    ASSERT_TRUE(values);
    // The missing value keeps its place in the array; only the mask marks it.
    EXPECT_EQ(values->length(), 4);
}

TEST_F(TableFile, AColumnOfUnknownKindLeavesNoEntriesAndTheNextTakesItsNumber) {
    // A stand-alone kind built on the divider: its own type name keeps it from being taken for a
    // divider, and it denies being a number column, so the export finds no kind for it.
    struct Opaque : KRDataColumnDivider {
        using KRDataColumnDivider::KRDataColumnDivider;
        std::string type() const override { return "Opaque"; }
        bool isNumberColumn() override { return false; }
        std::optional<std::string> name() override { return "opaque"; }
    };
    auto o = std::make_shared<Opaque>(&doc);
    auto n = values("n", {1, 2});
    // The export still succeeds when it leaves a column out; only the message tells. The number is
    // not used up, so n becomes Var_0 and the count is 1.
    ASSERT_TRUE(KRTableFileExport::exportColumnsQXTable({o.get(), n.get()}, path("t.qxtable")));
    EXPECT_TRUE(app_test::received("Missing type (qxtable export)"));
    auto file = VQDataFile::openFileName(path("t.qxtable"));
    ASSERT_TRUE(file);
    EXPECT_EQ(stringEntry(*file, "Var_0N"), "n");
    EXPECT_EQ(stringEntry(*file, "SeqInfo_Var_1N"), "n");
    EXPECT_EQ(file->readNumber("Var").value_or(VQNumber()).doubleValue(), 1);
}
