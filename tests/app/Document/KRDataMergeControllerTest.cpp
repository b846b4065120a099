// The merge of clipboard rows into the table by a key column.
#include <gtest/gtest.h>

#include "app/Document/KRDataMergeController.h"
#include "platform/UI/Application.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Cells = std::vector<std::string>;

// The controller takes the fixture's table when it is built, and the application's test state is
// reset for each test, so beep counts and messages start afresh.
struct DataMerge : table_test::Fixture {
    DataMerge() { platform::Application::resetForTesting(); }
    KRDataMergeController merge{table()};
    // The columns put on the clipboard as a copy would put them.
    void copy(const std::vector<AmbrelColumn*>& columns) {
        DataDocumentTable::copyColumnsToClipboardWhichRows(columns, std::nullopt);
    }
};

TEST_F(DataMerge, KeysMatchTheFirstRowWithTheSameText) {
    struct Case {
        const char* what;
        Cells matchColumn, keys;
        std::vector<int32_t> expected;
    };
    // Each expected entry belongs to a key and holds a row of the match column, or -1 for no
    // match. Keys a, b against b, a, a give 1, 0: a stops at row 1 although row 2 holds it too.
    const Case cases[] = {
        {"a key twice in the match column matches the lower row", {"b", "a", "a"}, {"a", "b"}, {1, 0}},
        {"an absent key", {"a"}, {"z", "a"}, {-1, 0}},
        {"an empty match column", {}, {"a", ""}, {-1, -1}},
        {"the empty text is a key like any other", {"x", ""}, {""}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        merge.setMatchColumn(c.matchColumn);
        merge.setKeyColumn(c.keys);
        merge.computeMatch();
        EXPECT_EQ(merge.match(), c.expected);
    }
}

TEST_F(DataMerge, AConfirmedMergeWritesTheMatchedValuesAsOneUndoStep) {
    auto key = texts("k", {"p", "q", "r"});
    auto value = numbers("v", {"1", "2", "3"});
    // The clipboard: keys r, z, p with two value columns.
    auto ck = texts("ck", {"r", "z", "p"});
    auto cv = numbers("cv", {"30", "99", "10"});
    auto cw = texts("w", {"x", "y", "z"});
    copy({ck.get(), cv.get(), cw.get()});
    // The sources leave the table once copied, so the merge can take their values from the
    // clipboard alone. Column 0 is "#", which makes 3, 4 and 5 the three sources.
    table().removeColumns({3, 4, 5});
    ASSERT_EQ(names(), (Cells{"#", "k", "v"}));

    ASSERT_TRUE(merge.applyToColumns({key.get(), value.get()}));
    EXPECT_EQ(merge.unmatchedKeys(), 1);
    merge.performSearchAction();
    EXPECT_FALSE(merge.isOpen());
    // Key r finds row 2 and p finds row 0, so 30 and 10 land there. Row 1 (q) has no clipboard key
    // and keeps its 2, while the 99 of z goes nowhere.
    EXPECT_EQ(cells(*value), (Cells{"10", "2", "30"}));
    EXPECT_EQ(names(), (Cells{"#", "k", "v", "w"}));
    // The second value column has no selected column to go into, so it is added under its own
    // name, with an empty cell where no key matched.
    EXPECT_EQ(cells(*table().columnNumber(3)), (Cells{"z", "", "x"}));
    EXPECT_EQ(doc.undo.undoActionName(), "Merge");
    doc.undo.undo();
    EXPECT_EQ(names(), (Cells{"#", "k", "v"}));
    EXPECT_EQ(cells(*value), (Cells{"1", "2", "3"}));
}

TEST_F(DataMerge, RefusalsBeepOrSaySo) {
    auto n = numbers("n", {"1"});
    auto t = texts("t", {"a"});
    EXPECT_FALSE(merge.applyToColumns({}));
    EXPECT_FALSE(merge.applyToColumns({n.get()}));
    EXPECT_TRUE(app_test::received("Merge needs a text column"));
    // The empty selection and the one without a text column account for a beep each.
    EXPECT_EQ(platform::Application::beepCount(), 2);
    EXPECT_FALSE(merge.applyToColumns({t.get()}));  // no column data: silent
    EXPECT_EQ(platform::Application::beepCount(), 2);
    copy({t.get()});
    EXPECT_FALSE(merge.applyToColumns({t.get()}));  // one clipboard column
    EXPECT_EQ(platform::Application::beepCount(), 3);
}

}  // namespace

namespace {
TEST_F(DataMerge, AMatchColumnChangedWhileTheSheetIsUpIsMatchedAgain) {
    auto key = texts("k", {"p", "q"});
    auto value = numbers("v", {"1", "2"});
    auto ck = texts("ck", {"q"});
    auto cv = numbers("cv", {"5"});
    copy({ck.get(), cv.get()});
    table().removeColumns({3, 4});
    ASSERT_TRUE(merge.applyToColumns({key.get(), value.get()}));
    EXPECT_EQ(merge.match(), (std::vector<int32_t>{1}));
    // Entries holds the texts and Indices picks one for each row, so the column now reads q, p.
    // Key q moves from row 1 to row 0; writing through the earlier match would have given 1, 5
    // instead of 5, 2.
    key->replaceRowEntries(platform::PropertyList::dictionary(
        {{"Entries", platform::PropertyList::array({platform::PropertyList::string("q"), platform::PropertyList::string("p")})},
         {"Indices", platform::PropertyList::array({platform::PropertyList::integer(0), platform::PropertyList::integer(1)})}}));
    merge.performSearchAction();
    EXPECT_EQ(cells(*value), (Cells{"5", "2"}));
}
}  // namespace
