// The pivot command's settings panel: the result table's columns, titles and
// separator lines, the summary line and the grouping pages.
#include <gtest/gtest.h>

#include "tests/app/Graphs/Commands/Pivot/KRPivotCommandFixture.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_pivot_command_panel_test_file {

using pivot_test::PivotFixture;
using Strings = std::vector<std::string>;

namespace {
Strings titles(const KRPivotPanel& panel) {
    Strings out;
    for (const auto& c : panel.columns) out.push_back(c.title);
    return out;
}
Strings identifiers(const KRPivotPanel& panel) {
    Strings out;
    for (const auto& c : panel.columns) out.push_back(c.identifier);
    return out;
}
}  // namespace

TEST_F(PivotFixture, PanelTableFollowsTheGroups) {
    command->showPanel();
    ASSERT_TRUE(command->panel());
    EXPECT_EQ(command->panel()->information, "");  // no matrix yet
    EXPECT_EQ(command->panel()->rowPage, "Nothing");

    choose(command->rowsColumn(), texts("fruit", {"pear", "apple", "pear", "fig"}));
    choose(command->columnsColumn(), texts("shop", {"a", "b", "a", "c"}));
    update();
    command->updateCommandResultNeeded();
    const KRPivotPanel& panel = *command->panel();
    EXPECT_EQ(panel.rowPage, "String");
    EXPECT_TRUE(panel.rowAreCategoriesHidden);
    // The row titles, a column per group in display order, then the margins of each row.
    ASSERT_EQ(panel.columns.size(), 5u);
    EXPECT_EQ(identifiers(panel), (Strings{"-1", "0", "1", "2", "3"}));
    EXPECT_EQ(titles(panel), (Strings{"", "a", "b", "c", ""}));
    EXPECT_EQ(panel.lineAfterColumns, std::optional<int64_t>(4));
    EXPECT_EQ(panel.lineAfterRow, 2);  // under the last of three row groups
    EXPECT_TRUE(command->dataTableUpToDate());
    EXPECT_EQ(panel.information, "3 rows and 3 columns, total of 4 rows from table");

    // Fewer groups: only the surplus at the end goes, the rest keep their identifiers.
    choose(command->columnsColumn(), texts("kind", {"x", "x", "y", "y"}));
    update();
    command->updateDataTable();
    EXPECT_EQ(identifiers(*command->panel()), (Strings{"-1", "0", "1", "2"}));
    EXPECT_EQ(titles(*command->panel()), (Strings{"", "x", "y", ""}));

    // A number column chooses the number page and shows its categories switch.
    choose(command->rowsColumn(), numbers("weight", {1, 2, 3, 4}));
    EXPECT_EQ(command->panel()->rowPage, "Number");
    EXPECT_FALSE(command->panel()->rowAreCategoriesHidden);
}

TEST_F(PivotFixture, PanelTableStopsAtFiveHundredDataColumns) {
    Strings rows, columns;
    for (int i = 0; i < 620; ++i) {
        rows.push_back(i % 2 ? "odd" : "even");
        columns.push_back("c" + std::to_string(1000 + i));
    }
    choose(command->rowsColumn(), texts("rows", rows));
    choose(command->columnsColumn(), texts("columns", columns));
    command->showPanel();
    update();
    command->updateDataTable();
    const KRPivotPanel& panel = *command->panel();
    // 620 groups with per-row margins: the first 500 groups, no margins column.
    ASSERT_EQ(panel.columns.size(), 501u);
    EXPECT_EQ(panel.columns.back().title, "c1499");
    EXPECT_EQ(panel.lineAfterColumns, std::optional<int64_t>(500));
    EXPECT_EQ(panel.information, "2 rows and 620 columns, total of 620 rows from table");
}

}  // namespace kr_pivot_command_panel_test_file
