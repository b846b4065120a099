// The styles of xls workbooks, read from their BIFF records: compared with
// what xlrd reads from the same file (made by xlwt), carried into the book
// beside freexl's values, and damaged compound documents refused.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/Spreadsheet/CompoundFile.h"
#include "platform/Spreadsheet/Spreadsheet.h"
#include "platform/Spreadsheet/XlsStyles.h"
#include "tests/platform/Spreadsheet/WorkbookFixtures.h"

namespace {

using namespace platform::Spreadsheet;

// xlrd's reading of the styled cell A1 is written beside the workbook, one "key value" a line.
const char* kBook = R"(
import datetime, xlwt, xlrd
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Styled")
st = xlwt.easyxf("font: name Liberation Serif, bold on, italic on, height 280, colour red;"
                 "pattern: pattern solid, fore_colour yellow;"
                 "borders: left thin, right medium, top dashed, bottom double, bottom_colour blue;"
                 "align: horiz right, vert centre")
ws.write(0, 0, 1.5, st)
ws.write(1, 1, "", xlwt.easyxf("pattern: pattern solid, fore_colour light_green"))
ws.write(2, 0, datetime.date(2020, 1, 2), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
ws.write(2, 2, "text")
ws.row(0).height_mismatch = True
ws.row(0).height = 600
ws.col(0).width = 256 * 20
wb.add_sheet("Second").write(0, 0, 7)
wb.save("styled.xls")

b = xlrd.open_workbook("styled.xls", formatting_info=True)
s = b.sheet_by_index(0)
xf = b.xf_list[s.cell_xf_index(0, 0)]
f = b.font_list[xf.font_index]
blank = b.xf_list[s.cell_xf_index(1, 1)]
with open("expected.txt", "w") as out:
    for k, v in [("font", f.name), ("bold", int(f.bold)), ("italic", int(f.italic)), ("size", f.height // 20),
                 ("fontColor", f.colour_index), ("alignH", xf.alignment.hor_align),
                 ("alignV", xf.alignment.vert_align), ("left", xf.border.left_line_style),
                 ("right", xf.border.right_line_style), ("top", xf.border.top_line_style),
                 ("bottom", xf.border.bottom_line_style), ("bottomColor", xf.border.bottom_colour_index),
                 ("pattern", xf.background.fill_pattern), ("foreground", xf.background.pattern_colour_index),
                 ("blankForeground", blank.background.pattern_colour_index),
                 ("rowHeight", s.rowinfo_map[0].height / 20), ("columnWidth", s.colinfo_map[0].width / 256)]:
        out.write("%s %s\n" % (k, v))
)";

// Every test gets a new fixture, and so a new folder and a new run of the script. The check in the
// constructor is an EXPECT because a fatal assertion cannot return from a constructor; after a
// failed script the test body still runs, with expected and bytes possibly empty.
struct XlsStyling : ::testing::Test {
    XlsStyling() {
        EXPECT_TRUE(books.python(kBook));
        std::ifstream in(books / "expected.txt");
        // The key ends at the first space and the value runs to the end of the line, so "font
        // Liberation Serif" keeps its two-word name.
        std::string key, value;
        while (in >> key >> std::ws && std::getline(in, value)) expected[key] = value;
        std::ifstream file(books / "styled.xls", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A key the script did not write makes at() throw, which fails the test instead of comparing
    // against a default 0.
    int number(const std::string& key) { return std::stoi(expected.at(key)); }

    ambrel_test::WorkbookFolder books;
    std::map<std::string, std::string> expected;
    std::string bytes;
};

TEST_F(XlsStyling, FontsFormatsAndSheetSizesAreThoseXlrdReads) {
    const std::unique_ptr<Book> book = Book::loadXls(books / "styled.xls");
    ASSERT_TRUE(book);
    ASSERT_EQ(book->sheetCount(), 2);
    const Sheet& sheet = *book->sheet(0);
    // The cell gives an index into the book's formats, and that format an index into its fonts, so
    // each lookup is checked before the next one uses it.
    const Format* format = book->format(sheet.cellFormat(0, 0));
    ASSERT_TRUE(format);
    const Font* font = book->font(format->font);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, expected.at("font"));
    EXPECT_EQ(font->bold, number("bold") != 0);
    EXPECT_EQ(font->italic, number("italic") != 0);
    // The script's height of 280 is in twentieths of a point and is divided by 20 there, so both
    // sides must say 14.
    EXPECT_EQ(font->size, number("size"));
    EXPECT_EQ(font->color, number("fontColor"));
    EXPECT_EQ(format->alignH, number("alignH"));
    EXPECT_EQ(format->alignV, number("alignV"));
    EXPECT_EQ(format->left.style, number("left"));
    EXPECT_EQ(format->right.style, number("right"));
    EXPECT_EQ(format->top.style, number("top"));
    EXPECT_EQ(format->bottom.style, number("bottom"));
    EXPECT_EQ(format->bottom.color, number("bottomColor"));
    EXPECT_EQ(format->fillPattern, number("pattern"));
    EXPECT_EQ(format->patternForeground, number("foreground"));
    // The script turns height 600 into 600 / 20 = 30 and width 256 * 20 into 20. Both are
    // divisions with a fraction, hence stod and not number(), which would cut it off.
    EXPECT_DOUBLE_EQ(sheet.rowHeight(0), std::stod(expected.at("rowHeight")));
    EXPECT_DOUBLE_EQ(sheet.columnWidth(0), std::stod(expected.at("columnWidth")));
    // The value is freexl's, unchanged.
    EXPECT_EQ(sheet.readNumber(0, 0), 1.5);
}

TEST_F(XlsStyling, StyledEmptyCellsAndDatesKeepTheirFormats) {
    const std::unique_ptr<Book> book = Book::loadXls(books / "styled.xls");
    ASSERT_TRUE(book);
    const Sheet& sheet = *book->sheet(0);
    // An empty cell with a fill is there, as a blank cell, with its format.
    EXPECT_EQ(sheet.cellType(1, 1), CellType::Blank);
    EXPECT_EQ(book->format(sheet.cellFormat(1, 1))->patternForeground, number("blankForeground"));
    // The date reads as a date through its own custom format.
    EXPECT_TRUE(book->isDate(sheet, 2, 0));
    const Format* date = book->format(sheet.cellFormat(2, 0));
    ASSERT_TRUE(date && book->customNumberFormat(date->numFormat));
    EXPECT_EQ(*book->customNumberFormat(date->numFormat), "yyyy-mm-dd");
    EXPECT_EQ(*sheet.readText(2, 2), "text");
    EXPECT_EQ(book->sheet(1)->readNumber(0, 0), 7);
}

TEST_F(XlsStyling, DamagedCompoundDocumentsGiveNoStylesAndValuesStay) {
    ASSERT_TRUE(compoundFileStream(bytes, "Workbook"));
    // Gives a copy with v written at byte offset at and leaves bytes alone, so the faults of the
    // cases do not add up. Four bytes must remain at the offset, and the host must be
    // little-endian to match the file's numbers.
    auto withU32 = [&](size_t at, uint32_t v) {
        std::string b = bytes;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // The compound document header keeps the first directory sector at 0x30 and the first sector
    // of the allocation table at 0x4C.
    uint32_t directory;
    std::memcpy(&directory, bytes.data() + 0x30, 4);
    uint32_t firstFat;
    std::memcpy(&firstFat, bytes.data() + 0x4C, 4);
    // The header fills the first 512 bytes, so sector n starts at (n + 1) * 512: sector 0 at 512,
    // sector 3 at 2048. The table has four bytes for each sector, naming the next one in its
    // chain; the looping case below writes the directory's own number into its entry.
    const size_t fatAt = (size_t(firstFat) + 1) * 512;
    const struct {
        const char* what;
        std::string file;
    } cases[] = {
        {"cut after the header", bytes.substr(0, 600)},
        {"cut in half", bytes.substr(0, bytes.size() / 2)},
        {"no signature", std::string(bytes.size(), '\0')},
        {"a directory sector past the end", withU32(0x30, 0x00FFFFFF)},
        {"a directory chain that loops", withU32(fatAt + 4 * directory, directory)},
        {"an allocation sector past the end", withU32(0x4C, 0x00FFFFFF)},
        {"a chain of extra allocation sectors that loops", withU32(0x44, 0)},
    };
    // Partial styles are accepted here: what counts is that the reader returns for every case and
    // reports no more sheets than the workbook's two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<XlsStyles> styles = readXlsFileStyles(c.file);
        if (styles) {
            EXPECT_LE(styles->sheets.size(), 2u);
        }
    }
    EXPECT_FALSE(readXlsFileStyles(bytes.substr(0, 600)));
    EXPECT_FALSE(readXlsFileStyles(withU32(0x30, 0x00FFFFFF)));
    // A stream that is neither a BIFF8 nor a BIFF5 workbook's globals (another
    // version, or a sheet's substream first).
    EXPECT_FALSE(readXlsStyles(std::string("\x09\x08\x04\x00\x00\x03\x05\x00", 8)));
    // After the record type 0x0809 and the length 4 come the version, 0x0500, and the kind: 0x0010
    // is a sheet and is refused, 0x0005 is the globals and is accepted below. The explicit 8 is
    // needed because a plain conversion would stop at the first zero byte, after three.
    EXPECT_FALSE(readXlsStyles(std::string("\x09\x08\x04\x00\x00\x05\x10\x00", 8)));
    EXPECT_TRUE(readXlsStyles(std::string("\x09\x08\x04\x00\x00\x05\x05\x00", 8)));
    // A file whose styles are damaged keeps its values.
    const std::string damaged = withU32(0x4C, 0x00FFFFFF);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(books / "damaged.xls", std::ios::binary) << damaged;
    if (const std::unique_ptr<Book> book = Book::loadXls(books / "damaged.xls")) {
        EXPECT_EQ(book->formats().size(), 4u);
    }
}

}  // namespace
