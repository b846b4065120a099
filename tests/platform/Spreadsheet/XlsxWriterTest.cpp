/*
 * Checks XlsxWriter by writing whole workbooks and reading them back with independent readers, and
 * by making it refuse input. One helper fills a book whose cells go in by rising row and column;
 * the first test then compares what Python's zipfile and openpyxl and the project's own Book
 * reader find in it. The other tests cover the failure path: once a write is refused or the file
 * cannot be opened, save() fails too and error() holds a reason.
 */
#include "platform/Spreadsheet/XlsxWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/Spreadsheet/Spreadsheet.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

using platform::Spreadsheet::Book;
using platform::Spreadsheet::CellType;
using platform::Spreadsheet::XlsxWriter;

namespace {

// A file that cannot be opened gives an empty string, so a missing result shows up as a failed
// comparison.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr int kRows = 120000;  // several compressed pieces of sheet XML

// A book with awkward texts and numbers on "Data", many rows after them,
// and a second sheet.
void writeBook(const std::string& path) {
    XlsxWriter book(path);
    ASSERT_TRUE(book.isOpen());
    ASSERT_TRUE(book.addSheet("Data"));
    const std::string texts[] = {"a&b<c>\"d\"", std::string("ctrl\x01z"), " spaced ", "caf\xC3\xA9", "", "two\nlines"};
    for (int j = 0; j < 6; ++j) ASSERT_TRUE(book.writeText(0, j, texts[j]));
    // These values strain number formatting: 0.1 has no exact binary form, 1e300 needs an
    // exponent, -2.5e-310 is subnormal. Infinity has no numeric cell form and comes back as the
    // error #NUM!.
    const double numbers[] = {0.1, 1e300, -0.0, 123456789012345678.0, -2.5e-310, INFINITY};
    for (int j = 0; j < 6; ++j) ASSERT_TRUE(book.writeNumber(1, j, numbers[j]));
    // Columns count from 0, so 27 is AB (26 is AA). This one cell widens the sheet to 28 columns.
    // Serial day 45000 is 2023-03-15 and the half day is noon.
    ASSERT_TRUE(book.writeDate(2, 27, 45000.5));  // column AB
    // Starts at 3 because rows 0 to 2 are filled and an earlier row would be refused.
    for (int i = 3; i < kRows; ++i) {
        ASSERT_TRUE(book.writeNumber(i, 0, i / 7.0));
        ASSERT_TRUE(book.writeText(i, 2, "row " + std::to_string(i)));
    }
    ASSERT_TRUE(book.addSheet("Notes"));
    ASSERT_TRUE(book.writeText(0, 1, "note"));
    ASSERT_TRUE(book.save()) << book.error();
}

}  // namespace

TEST(XlsxWriter, ABookReadsBackWithZipfileOpenpyxlAndOurOwnReader) {
    ambrel_test::WorkbookFolder folder;
    const std::string path = (folder / "book.xlsx").string();
    writeBook(path);
    // A failed ASSERT inside writeBook returns only from that helper, so the test has to stop here
    // itself.
    ASSERT_FALSE(HasFailure());

    // testzip() gives None when the checksums of all entries match. openpyxl counts rows and
    // columns from 1, so its cell(120000, 1) is row 119999, column 0 here.
    ASSERT_TRUE(folder.python(R"PY(
import zipfile, openpyxl
z = zipfile.ZipFile('book.xlsx')
bad = z.testzip()
book = openpyxl.load_workbook('book.xlsx')
data, notes = book['Data'], book['Notes']
out = [str(bad), book.sheetnames, data.dimensions, notes.dimensions]
out += [repr(data.cell(1, j).value) for j in range(1, 7)]
out += [repr(data.cell(2, j).value) for j in range(1, 7)]
out += [data['AB3'].number_format, data['AB3'].value.isoformat()]
out += [repr(data.cell(120000, 1).value), repr(data.cell(120000, 3).value), repr(notes['B1'].value)]
ro = openpyxl.load_workbook('book.xlsx', read_only=True)
out += [str(ro['Data'].max_row), str(ro['Data'].max_column)]
open('read.txt', 'w').write('\n'.join(str(x) for x in out) + '\n')
)PY"));
    EXPECT_EQ(fileText(folder / "read.txt"),
              "None\n['Data', 'Notes']\nA1:AB120000\nB1:B1\n"
              // A control character is written in the workbook's _xHHHH_ form,
              // which openpyxl leaves as it is; whole numbers read back as ints.
              "'a&b<c>\"d\"'\n'ctrl_x0001_z'\n' spaced '\n'café'\n''\n'two\\nlines'\n"
              "0.1\n1e+300\n0\n123456789012345680\n-2.5e-310\n'#NUM!'\n"
              "mm-dd-yy\n2023-03-15T12:00:00\n"
              "17142.714285714286\n'row 119999'\n'note'\n"
              "120000\n28\n");

    std::string why;
    const auto read = Book::loadXlsx(path, &why);
    ASSERT_TRUE(read) << why;
    ASSERT_EQ(read->sheetCount(), 2);
    const auto* data = read->sheet(0);
    EXPECT_EQ(*data->readText(0, 0), "a&b<c>\"d\"");
    EXPECT_EQ(*data->readText(0, 2), " spaced ");
    EXPECT_DOUBLE_EQ(data->readNumber(1, 1), 1e300);
    EXPECT_EQ(data->readNumber(1, 3), 123456789012345678.0);
    EXPECT_EQ(data->cellType(1, 5), CellType::Error);
    // Compared exactly, not nearly: the written digits must parse back to the same double.
    EXPECT_EQ(data->readNumber(kRows - 1, 0), (kRows - 1) / 7.0);
    // lastRow() is one past the last zero-based row: 119999 is the last row written, 120000 is
    // returned.
    EXPECT_EQ(data->lastRow(), kRows);
}

TEST(XlsxWriter, CellsOutOfOrderBadNamesAndLongTextsAreRefused) {
    ambrel_test::WorkbookFolder folder;
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing and get the writer as
        // their argument.
        bool (*write)(XlsxWriter&);
    } cases[] = {
        {"an earlier row", [](XlsxWriter& b) { return b.writeNumber(3, 0, 1) && b.writeNumber(2, 0, 1); }},
        {"the same column twice", [](XlsxWriter& b) { return b.writeNumber(0, 1, 1) && b.writeText(0, 1, "x"); }},
        {"a row past the sheet", [](XlsxWriter& b) { return b.writeNumber(XlsxWriter::kMaximumRow + 1, 0, 1); }},
        {"a text longer than a cell takes",
         [](XlsxWriter& b) { return b.writeText(0, 0, std::string(32768, 'x')); }},
        {"a bad sheet name", [](XlsxWriter& b) { return b.addSheet("a/b"); }},
        {"a sheet name twice", [](XlsxWriter& b) { return b.addSheet("Data"); }},
    };
    for (const Case& c : cases) {
        // The rounds can share one file name because a refused book leaves no file behind.
        const std::string path = (folder / "refused.xlsx").string();
        XlsxWriter book(path);
        ASSERT_TRUE(book.addSheet("Data"));
        EXPECT_FALSE(c.write(book)) << c.what;
        EXPECT_FALSE(book.error().empty()) << c.what;
        // What was written before the refusal is not saved either.
        EXPECT_FALSE(book.save()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    }
    // A text of exactly the largest length is a cell.
    XlsxWriter book((folder / "longest.xlsx").string());
    ASSERT_TRUE(book.addSheet("Data"));
    EXPECT_TRUE(book.writeText(0, 0, std::string(32767, 'x')));
    EXPECT_TRUE(book.save()) << book.error();
}

TEST(XlsxWriter, ABookInAFolderThatCannotTakeItIsNotStarted) {
    ambrel_test::WorkbookFolder folder;
    // The folder "missing" is never created, so opening fails in the constructor, and the later
    // calls must report failure.
    XlsxWriter book((folder / "missing" / "book.xlsx").string());
    EXPECT_FALSE(book.isOpen());
    EXPECT_FALSE(book.addSheet("Data"));
    EXPECT_FALSE(book.save());
    EXPECT_FALSE(book.error().empty());
}
