// Rows chosen by a typed row expression: the forms, their messages, and the
// rows kept within those shown; applied to a table with its alert.
#include <gtest/gtest.h>

#include "app/Windows/Application/KRRowSelection.h"
#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

struct Case {
    const char* text;
    int64_t shown;
    std::vector<int64_t> rows;  // numbers from 1
    std::vector<std::string> messages;
};

std::vector<int64_t> numbersFrom1(std::vector<int64_t> indices) {
    for (int64_t& row : indices) ++row;
    return indices;
}

std::vector<int64_t> span(int64_t from, int64_t to) {
    std::vector<int64_t> rows;
    for (int64_t r = from; r <= to; ++r) rows.push_back(r);
    return rows;
}

}  // namespace

TEST(KRRowSelection, FormsAndMessages) {
    const Case cases[] = {
        {"3, 5-7, 10:2:16", 20, {3, 5, 6, 7, 10, 12, 14, 16}, {}},
        {"7-5", 20, {5, 6, 7}, {}},
        {"end", 20, {20}, {}},
        {"last", 9, {9}, {}},
        // "-" splits before evaluation: the parts "end" and "1".
        {"end-1", 6, span(1, 6), {}},
        {"last:-1:1", 5, span(1, 5), {}},
        {"2:4", 9, {2, 3, 4}, {}},
        {"2.9", 9, {2}, {}},
        {"1+1, 2*2", 9, {2, 4}, {}},
        {" , ,4,", 9, {4}, {}},
        {"0", 9, {}, {"0: Has to be a number greater than 0"}},
        {"-0.5", 9, {}, {"-0.5: Could not understand this as a range."}},
        {"a", 9, {}, {"a: Could not understand this as a single number"}},
        {"1-2-3", 9, {}, {"1-2-3: Could not understand this as a range.  Can just use start-end"}},
        {"1-b", 9, {}, {"1-b: Could not understand this as a range."}},
        {"0:3", 9, {}, {"0:3: Both numbers have to be greater than 0."}},
        {"1:2:3:4", 9, {}, {"1:2:3:4: Could not understand this as a range.  Can use start:end or start:stride:end"}},
        {"1:end:5", 9, {}, {"1:end:5: Could not understand this as a range."}},
        {"5:0:5", 9, {}, {}},
        {"1:-1:5", 9, {}, {}},
        {"5:1:1", 9, {}, {}},
        {"2.5:2:7", 9, {3, 5, 7}, {}},
        // A mix: the good entries are kept, each failure is one message.
        {"2, x, 4, 0", 9, {2, 4}, {"x: Could not understand this as a single number", "0: Has to be a number greater than 0"}},
    };
    for (const Case& c : cases) {
        const KRRowSelection got = KRRowSelection::fromText(c.text, c.shown);
        EXPECT_EQ(numbersFrom1(got.rows), c.rows) << c.text;
        EXPECT_EQ(got.messages, c.messages) << c.text;
    }
}

// The stride form never checked its ends: rows before the first and past
// the last are never selected, and a vast span costs no more than the table.
TEST(KRRowSelection, StridesStayWithinTheRowsShown) {
    const Case cases[] = {
        {"-5:2:5", 9, {1, 3, 5}, {}},
        {"-4:3:8", 9, {2, 5, 8}, {}},
        {"20:-4:-20", 9, {4, 8}, {}},
        {"-9:1:-1", 9, {}, {}},
        {"1:1:1e15", 4, span(1, 4), {}},
        {"1e15:-1e14:1", 4, {}, {}},
        {"1-1e300", 3, span(1, 3), {}},
        {"1e300", 3, {}, {}},
        {"3", 0, {}, {}},
    };
    for (const Case& c : cases) {
        const KRRowSelection got = KRRowSelection::fromText(c.text, c.shown);
        EXPECT_EQ(numbersFrom1(got.rows), c.rows) << c.text;
        EXPECT_EQ(got.messages, c.messages) << c.text;
    }
}

namespace {
struct SelectRows : table_test::Fixture {
    SelectRows() { KRFloatingAlert::resetForTesting(); }
    ~SelectRows() override {
        KRFloatingAlert::resetForTesting();
        platform::RunLoop::main().drain();
    }
};
}  // namespace

TEST_F(SelectRows, GoodRowsAreSelectedAndFailuresShownTogether) {
    numbers("a", {"1", "2", "3", "4", "5"});
    table().recomputeNumberOfRows();
    VQAmbrelApp& app = VQAmbrelApp::createMainApp();
    EXPECT_TRUE(app.selectRowNumber(table(), "2, zz, end, 0", nullptr));
    EXPECT_EQ(table().selectedRows(), (DataDocumentTable::IndexSet{1, 4}));
    ASSERT_TRUE(KRFloatingAlert::alertDisplayed());
    EXPECT_EQ(KRFloatingAlert::text(),
              "zz: Could not understand this as a single number\n0: Has to be a number greater than 0");

    // Nothing gathered: the selection stays, and no alert without a failure.
    KRFloatingAlert::resetForTesting();
    EXPECT_FALSE(app.selectRowNumber(table(), "5:0:5", nullptr));
    EXPECT_EQ(table().selectedRows(), (DataDocumentTable::IndexSet{1, 4}));
    EXPECT_FALSE(KRFloatingAlert::alertDisplayed());
    VQAmbrelApp::resetForTesting();
}
