// The column merge: quick paths, connections, the remembered choices.
#include <gtest/gtest.h>

#include "app/DataTable/Paste/KRColumnMergeController.h"
#include "tests/app/DataTable/TableTestSupport.h"

namespace {

using Cells = std::vector<std::string>;
using Connections = std::map<size_t, size_t>;

struct ColumnMerge : table_test::Fixture {
    KRColumnMergeController& merge = KRColumnMergeController::mergeControllerOf(table());
    std::shared_ptr<AmbrelColumn> input(const std::string& name, const Cells& cells) {
        auto c = KRDataColumnSpecified::createFromListForDocument(cells, nullptr);
        if (!name.empty()) c->setName(name);
        return c;
    }
    ~ColumnMerge() override { merge.cancelMergeAction(); }
};

TEST_F(ColumnMerge, InputsThatFitByPositionAndNameMergeAtOnce) {
    auto a = numbers("a", {"1", "2"});
    auto b = numbers("b", {"3", "4"});
    ASSERT_TRUE(merge.askWithInputColumnsRowNumbers({input("a", {"7"}), input("", {"8"})}, {2}));
    EXPECT_FALSE(merge.isOpen());
    EXPECT_EQ(cells(*a), (Cells{"1", "2", "7"}));
    EXPECT_EQ(cells(*b), (Cells{"3", "4", "8"}));
    EXPECT_EQ(table().selectedRows(), (std::vector<int64_t>{2}));
    doc.undo.undo();
    EXPECT_EQ(cells(*a), (Cells{"1", "2"}));
    EXPECT_FALSE(merge.askWithInputColumnsRowNumbers({input("a", {"7"})}, {}));  // no rows
}

TEST_F(ColumnMerge, ConnectingByNameGivesEachTargetOneInput) {
    auto x1 = numbers("x", {"1"});
    auto y = numbers("y", {"2"});
    auto x2 = numbers("x", {"3"});
    // Two inputs named x: only the first meets the first x when the sheet opens.
    ASSERT_TRUE(merge.askWithInputColumnsRowNumbers({input("x", {"7"}), input("x", {"8"})}, {0}));
    ASSERT_TRUE(merge.isOpen());
    EXPECT_EQ(merge.connections(), (Connections{{0, 0}}));
    EXPECT_FALSE(merge.canConnectOneToOne());
    // The gear menu's form: the k-th x to the k-th x.
    merge.connectByName();
    EXPECT_EQ(merge.connections(), (Connections{{0, 0}, {1, 2}}));
    // A target that has an input refuses a second one; an input let go frees it.
    EXPECT_FALSE(merge.connectInputToTarget(1, 0));
    merge.removeConnectionOfInput(1);
    EXPECT_TRUE(merge.connectInputToTarget(1, 1));
    merge.mergeAction();
    EXPECT_FALSE(merge.isOpen());
    EXPECT_EQ(cells(*x1), (Cells{"7"}));
    EXPECT_EQ(cells(*y), (Cells{"8"}));
    EXPECT_EQ(cells(*x2), (Cells{"3"}));
}

TEST_F(ColumnMerge, ChoicesAreRememberedForTheSameNamesAndTheOldestOfFiveIsDropped) {
    numbers("p", {"1"});
    numbers("q", {"2"});
    const auto open = [&](const std::string& name) {
        return merge.askWithInputColumnsRowNumbers({input(name, {"7"})}, {0});
    };
    ASSERT_TRUE(open("m0"));
    merge.connectInputToTarget(0, 1);
    merge.mergeAction();
    ASSERT_TRUE(open("m0"));
    EXPECT_EQ(merge.connections(), (Connections{{0, 1}}));
    merge.cancelMergeAction();
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(open("m" + std::to_string(i)));
        merge.mergeAction();
    }
    EXPECT_EQ(merge.cachedLists().asArray().size(), KRColumnMergeController::kRememberedChoices);
    ASSERT_TRUE(open("m0"));
    EXPECT_TRUE(merge.connections().empty());
    merge.cancelMergeAction();

    // A stored choice that gives one target two inputs is not used.
    using PL = platform::PropertyList;
    merge.setFromPropertyList(PL::array({PL::dictionary(
        {{"Input", PL::array({PL::string("m9"), PL::string("m8")})},
         {"Output", PL::array({PL::string("p"), PL::string("q")})},
         {"Connections", PL::dictionary({{"0", PL::integer(1)}, {"1", PL::integer(1)}})}})}));
    ASSERT_TRUE(merge.askWithInputColumnsRowNumbers({input("m9", {"7"}), input("m8", {"8"})}, {0}));
    EXPECT_EQ(merge.connections(), (Connections{{0, 0}, {1, 1}}));  // the default: by order
}

}  // namespace
