// Real xls workbooks (tests/data/real/xls) read against the cells a
// trusted reader wrote beside them once, formula cells with their stored
// results included.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/Spreadsheet/Spreadsheet.h"
#include "tests/support/TestSupport.h"

using platform::Spreadsheet::Book;
using platform::Spreadsheet::CellType;

namespace {

// Each .xls file has a sibling of the same name ending in .expected, with one cell a line as
// "sheet row column kind value". A fatal assertion ends the whole test, so files after the first
// such mismatch go unread.
TEST(XlsRealFiles, CellsMatchTheTrustedReader) {
    const auto folder = ambrel_test::dataDir() / "real" / "xls";
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        if (item.path().extension() != ".xls") continue;
        ++files;
        SCOPED_TRACE(item.path().filename().string());
        std::string error;
        auto book = Book::loadXls(item.path(), &error);
        ASSERT_TRUE(book) << error;
        std::ifstream in(std::filesystem::path(item.path()).replace_extension(".expected"));
        int cells = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            std::istringstream fields(line);
            int sheet = 0, row = 0, column = 0;
            std::string kind, value;
            fields >> sheet >> row >> column >> kind;
            // Drops the one separator after the kind, so the value keeps any leading spaces of its
            // own and an empty text stays empty.
            fields.get();
            std::getline(fields, value);
            SCOPED_TRACE(line);
            ++cells;
            ASSERT_LT(sheet, book->sheetCount());
            const auto& s = *book->sheet(sheet);
            const CellType type = s.cellType(row, column);
            if (kind == "text") {
                ASSERT_EQ(type, CellType::Text);
                EXPECT_EQ(*s.readText(row, column), value);
            } else if (kind == "error") {
                EXPECT_EQ(type, CellType::Error);
            } else {
                double expected = 0;
                // Parses without regard to the locale; the comparison below is exact, with no
                // tolerance for rounding.
                std::from_chars(value.data(), value.data() + value.size(), expected);
                ASSERT_EQ(type, kind == "boolean" ? CellType::Boolean : CellType::Number);
                EXPECT_EQ(s.readNumber(row, column), expected);
            }
        }
        // A missing .expected file opens as a failed stream and yields no lines; this count keeps
        // it from passing unread.
        EXPECT_GT(cells, 0);
    }
    // Without this, a folder holding no .xls file would pass.
    EXPECT_GE(files, 1);
}

}  // namespace
