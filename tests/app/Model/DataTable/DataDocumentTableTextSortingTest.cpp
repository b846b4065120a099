/*
 * Checks natural text ordering first as a bare comparison and then through the table sorts that
 * put rows in order by a text column. The sort tests fill a fixture table with a key column and a
 * second column, sort both by the key, and read the cells back. The second column shows that rows
 * move as a whole. One undo must then bring back the starting cells in both columns.
 */
#include <gtest/gtest.h>

#include "app/Model/DataTable/MBSortStringColumnSupport.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

using namespace table_test;

namespace {
struct TextSorting : Fixture {};
}  // namespace

TEST(MBSortStringColumnSupport, NaturalOrderTable) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"file 9", "file 10", -1},     // digit runs by value
        {"file10", "file9", 1},
        {"x2y10", "x2y9", 1},          // every run, not only the first
        {"File 3", "file 3", -1},      // equal but for case: a fixed order, never 0
        {"file 3", "File 3", 1},
        {"abc", "ABD", -1},            // case folded before the bytes decide
        {"\xEF\xBC\xA1" "2", "a10", -1},  // full-width A reads as a
        {"007", "7", 1},               // equal values: fewer leading zeros first
        {"7", "007", -1},
        {"a", "a1", -1},               // a prefix first
        {"", "a", -1},
        {"same", "same", 0},
        {"99999999999999999999", "100000000000000000000", -1},  // runs longer than any integer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(MBSortStringColumnSupport::compareNatural(c.a, c.b), c.expected);
        // Swapping the arguments has to negate the result, and since exact values are compared,
        // the function must return -1, 0 or 1 and not just a number of the right sign.
        EXPECT_EQ(MBSortStringColumnSupport::compareNatural(c.b, c.a), -c.expected);
    }
    const auto record = MBSortStringColumnSupport::initWithStringIndex("row 2", 4);
    EXPECT_EQ(record.string(), "row 2");
    EXPECT_EQ(record.index(), 4);
    // Byte order would put "row 10" first, since '1' sorts before '2'. The digit runs compare as 2
    // < 10, and the indexes 4 and 0 play no part, or the result would be positive.
    EXPECT_LT(record.compareNatural(MBSortStringColumnSupport("row 10", 0)), 0);
}

TEST_F(TextSorting, NaturalSortReordersTheColumnsAndIsOneUndoStep) {
    auto key = texts("k", {"img12", "img2", "IMG1", "img1"});
    auto other = numbers("n", {"12", "2", "100", "1"});
    // Column 0 holds the row numbers, so the two columns added above are 1 and 2.
    table().sortNaturalColumnsUsingColumnIncreasing({1, 2}, key.get(), true);
    EXPECT_EQ(cells(*key), (std::vector<std::string>{"IMG1", "img1", "img2", "img12"}));
    // These follow the key's rows, not their own values: 100 stood beside IMG1, so it comes first.
    EXPECT_EQ(cells(*other), (std::vector<std::string>{"100", "1", "2", "12"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*key), (std::vector<std::string>{"img12", "img2", "IMG1", "img1"}));
    EXPECT_EQ(cells(*other), (std::vector<std::string>{"12", "2", "100", "1"}));

    // The undo above put the cells back in their first order, so this sort starts from unsorted
    // data again. Descending also turns the case tie round: img1 now comes before IMG1.
    table().sortNaturalColumnsUsingColumnIncreasing({1, 2}, key.get(), false);
    EXPECT_EQ(cells(*key), (std::vector<std::string>{"img12", "img2", "img1", "IMG1"}));

    // An order that is already right changes nothing and leaves no undo step.
    auto sorted = texts("s", {"a1", "a2", "a10"});
    // Counted after the column is added, so that only a step left by the sort could change the
    // number.
    const size_t steps = doc.undo.undoCount();
    table().sortNaturalColumnsUsingColumnIncreasing({3}, sorted.get(), true);
    EXPECT_EQ(doc.undo.undoCount(), steps);
    EXPECT_EQ(cells(*sorted), (std::vector<std::string>{"a1", "a2", "a10"}));
}

TEST_F(TextSorting, LastWordSortPutsTheLastWordFirst) {
    EXPECT_EQ(DataDocumentTable::lastWordFirst("Ada King Lovelace"), "Lovelace Ada King");
    EXPECT_EQ(DataDocumentTable::lastWordFirst("Plato"), "Plato");
    auto names = texts("who", {"Grace Hopper", "alan turing", "Plato", "Ada Lovelace"});
    auto born = numbers("born", {"1906", "1912", "-428", "1815"});
    table().sortColumnsUsingLastWordOfColumnIncreasing({1, 2}, names.get(), true);
    // The last words compared are Hopper, Lovelace, Plato and turing; a name of one word is its
    // own last word. The cells keep their original wording.
    EXPECT_EQ(cells(*names), (std::vector<std::string>{"Grace Hopper", "Ada Lovelace", "Plato", "alan turing"}));
    EXPECT_EQ(cells(*born), (std::vector<std::string>{"1906", "1815", "-428", "1912"}));
    doc.undo.undo();
    EXPECT_EQ(cells(*names), (std::vector<std::string>{"Grace Hopper", "alan turing", "Plato", "Ada Lovelace"}));
    EXPECT_EQ(cells(*born), (std::vector<std::string>{"1906", "1912", "-428", "1815"}));
}
