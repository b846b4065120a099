// The table overview: a box for each column of the table (not the row
// numbers), laid out by the view matrix; the matrix of the ticked columns'
// texts, as long as the longest of them; a box unticked takes its column
// out, and the window follows columns added and renamed.
#include <gtest/gtest.h>

#include "app/Foundation/Views/Matrix/KRViewMatrix.h"
#include "app/Windows/TableOverview/KRTableOverviewWindow.h"
#include "platform/UI/Button.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct TableOverview : table_test::Fixture {
    ~TableOverview() override { window().close(); }
    static KRTableOverviewWindow& window() { return KRTableOverviewWindow::shared(); }
    void show() {
        window().show([this] { return &table(); });
    }
    platform::Button& box(size_t i) {
        auto* button = dynamic_cast<platform::Button*>(window().boxes()->viewList().at(i).get());
        EXPECT_TRUE(button);
        return *button;
    }
    // The matrix as its data source answers it: column titles, then each row's entries.
    std::vector<Strings> matrix() {
        KRDataMatrixView& view = *window().matrix();
        std::vector<Strings> shown(1);
        for (int32_t c = 0; c < window().howManyColumns(view); ++c)
            shown[0].push_back(window().titleForMatrixColumn(view, c).value_or("-"));
        for (int32_t r = 0; r < window().howManyRows(view); ++r) {
            Strings row{window().titleForMatrixRow(view, r).value_or("-")};
            for (int32_t c = 0; c < window().howManyColumns(view); ++c)
                row.push_back(window().entryForMatrixRowColumn(view, r, c).value_or(""));
            shown.push_back(row);
        }
        return shown;
    }
};

TEST_F(TableOverview, ShowsTheTicksColumnsTextsAndFollowsTheTable) {
    numbers("x", {"1", "2", "3"});
    texts("name", {"a", "b"});
    show();
    EXPECT_EQ(window().columnNames(), (Strings{"x", "name"})) << "no box for the row numbers";
    ASSERT_EQ(window().boxes()->viewList().size(), 2u);
    EXPECT_EQ(box(1).title(), "name");
    EXPECT_EQ(box(0).state(), platform::Button::kOn);
    // As long as the longest column; a shorter one has nothing below its end.
    EXPECT_EQ(matrix(), (std::vector<Strings>{{"x", "name"}, {"1", "1", "a"}, {"2", "2", "b"}, {"3", "3", ""}}));
    EXPECT_EQ(window().matrix()->numberOfRows(), 3);
    EXPECT_EQ(window().matrix()->width(), 60 + 2 * 80);

    // Unticked: out of the matrix, the table keeps it.
    box(0).click();
    EXPECT_EQ(window().shownNames(), (Strings{"name"}));
    EXPECT_EQ(matrix(), (std::vector<Strings>{{"name"}, {"1", "a"}, {"2", "b"}}));
    EXPECT_EQ(window().matrix()->numberOfColumns(), 1) << "the matrix read its source again";

    // A new column gets a ticked box and shows at once; the unticked one stays out.
    numbers("y", {"7"});
    window().follow();
    EXPECT_EQ(window().columnNames(), (Strings{"x", "name", "y"}));
    EXPECT_EQ(box(0).state(), platform::Button::kOff);
    EXPECT_EQ(box(2).state(), platform::Button::kOn);
    EXPECT_EQ(matrix(), (std::vector<Strings>{{"name", "y"}, {"1", "a", "7"}, {"2", "b", ""}}));

    // Ticked again: back in its place.
    box(0).click();
    EXPECT_EQ(window().shownNames(), (Strings{"x", "name", "y"}));
}

TEST_F(TableOverview, AnEmptyTableShowsNoBoxesAndNothingInTheMatrix) {
    show();
    EXPECT_TRUE(window().columnNames().empty());
    EXPECT_TRUE(window().boxes()->viewList().empty());
    EXPECT_EQ(window().matrix()->numberOfRows(), 0);
}

}  // namespace
