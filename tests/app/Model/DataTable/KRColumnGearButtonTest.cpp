// The gear button in a column's settings panel: pressed, it pops up the
// menu the table builds for the column's kind, and the item the user
// chooses acts on that column with undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/Foundation/Views/KRFloatingArrow.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "platform/UI/PopUpMenus.h"
#include "platform/UI/View.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;
using platform::Menu;
using platform::PopUpMenus;

struct ColumnGear : table_test::Fixture {
    ColumnGear() { PopUpMenus::resetForTesting(); }
    ~ColumnGear() override {
        PopUpMenus::resetForTesting();
        KRFloatingArrow::resetForTesting();
    }

    // Presses the gear of the column's panel; the user sees the menu and
    // chooses the item at the title path ("Sort (Increasing)/Sort this
    // column only"), none to close it. Answers the titles shown.
    Strings pressGear(AmbrelColumn& column, const Strings& path = {}) {
        column.containingView();
        KRGearButton* gear = column.gearButton().get();
        EXPECT_NE(gear, nullptr);
        if (!gear) return {};
        Strings shown;
        PopUpMenus::setUser([&](Menu& menu) {
            shown = app_test::menuTitles(menu);
            Menu* at = &menu;
            for (size_t i = 0; i < path.size(); ++i) {
                auto item = table_test::findItem(*at, path[i]);
                ASSERT_TRUE(item) << path[i];
                if (i + 1 == path.size()) {
                    ASSERT_TRUE(item->isEnabled()) << path[i];
                    item->choose();
                } else {
                    ASSERT_TRUE(item->submenu()) << path[i];
                    at = item->submenu().get();
                }
            }
        });
        gear->mouseDown({});
        return shown;
    }
};

TEST_F(ColumnGear, ThePanelsGearShowsTheMenuOfTheColumnsKind) {
    auto x = numbers("x", {"3", "1", "2"});
    auto t = texts("t", {"b", "a"});
    auto g = group("G");
    close();
    // The number column's panel is its own; the text column takes over a
    // template's panel, and the button asks the column that took it.
    EXPECT_EQ(pressGear(*x), app_test::menuTitles(*KRColumnMenus(table(), *x).gearMenuFor(true)));
    const Strings text = pressGear(*t);
    EXPECT_EQ(text, app_test::menuTitles(*KRColumnMenus(table(), *t).gearMenuFor(true)));
    EXPECT_NE(std::find(text.begin(), text.end(), "Natural Sort"), text.end());
    EXPECT_EQ(pressGear(*g), app_test::menuTitles(*KRColumnGroupMenus(table(), *g).gearMenuFor()));
    // The row numbers are neither converted nor sorted: the common entries alone.
    EXPECT_EQ(pressGear(*table().entryAt(0)), (Strings{"No Clients", "-", "Lock Column", "Add Note", "Help"}));
    EXPECT_EQ(PopUpMenus::count(), 4);
    // The gear's menu has the note entry, not the context menu's row items.
    const Strings gear = pressGear(*x);
    EXPECT_NE(std::find(gear.begin(), gear.end(), "Add Note"), gear.end());
    EXPECT_EQ(std::find(gear.begin(), gear.end(), "Hide Column"), gear.end());
    EXPECT_EQ(std::find(gear.begin(), gear.end(), "Set selected rows to 0"), gear.end());
}

TEST_F(ColumnGear, TheChosenItemActsOnTheColumnAndUndoes) {
    struct Case {
        Strings path;
        std::function<bool(ColumnGear&)> done;  // the change is there
    };
    const std::vector<Case> cases = {
        {{"Convert to Text column"},
         [](ColumnGear& f) { return f.table().entryAt(1)->className() == "KRDataColumnString"; }},
        {{"Lock Column"}, [](ColumnGear& f) { return f.table().entryAt(1)->isLocked(); }},
        {{"Sort (Increasing)", "Sort this column only"},
         [](ColumnGear& f) { return cells(*f.table().entryAt(1)) == Strings{"1", "2", "3"}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.front());
        table().removeAllColumns();
        auto x = numbers("x", {"3", "1", "2"});
        doc.undo.removeAllActions();
        doc.startingAnUndoStream();
        pressGear(*x, c.path);
        doc.endingAnUndoStream();
        EXPECT_TRUE(c.done(*this));
        doc.undo.undo();
        EXPECT_FALSE(c.done(*this));
        EXPECT_EQ(table().entryAt(1)->className(), "KRDataColumnSpecified");
    }
}

TEST_F(ColumnGear, AddNoteGivesThePanelItsNoteButtonAndLeavesTheMenu) {
    auto x = numbers("x", {"1"});
    auto g = group("G");
    close();
    // A column's menu and a group's: while the new note's window is open
    // (its text still empty) the menu offers no second note.
    for (AmbrelColumn* column : {static_cast<AmbrelColumn*>(x.get()), static_cast<AmbrelColumn*>(g.get())}) {
        SCOPED_TRACE(column->className());
        pressGear(*column, {"Add Note"});
        ASSERT_TRUE(column->commentButton());
        EXPECT_EQ(column->commentButton()->superview(), column->settingsPanel().get());
        const Strings again = pressGear(*column);
        EXPECT_EQ(std::find(again.begin(), again.end(), "Add Note"), again.end());
    }
}

TEST_F(ColumnGear, NothingPopsUpForAColumnOutsideTheTableOrAGroupEnd) {
    auto loose = KRDataColumnSpecified::createFromListForDocument({"1"}, &doc);
    group("G");
    close();
    pressGear(*loose);
    EXPECT_EQ(PopUpMenus::count(), 0);
    EXPECT_FALSE(table().gearMenuForColumn(*table().entryAt(table().numberOfColumns() - 1)));
    // A column taken out of the table keeps its panel, and its gear shows nothing.
    auto x = numbers("x", {"1"});
    x->containingView();
    table().removeColumns({table().indexOfColumn(x.get())});
    pressGear(*x);
    EXPECT_EQ(PopUpMenus::count(), 0);
}

TEST_F(ColumnGear, ClosingTheMenuTakesAwayTheArrowItLeft) {
    auto x = numbers("x", {"1"});
    auto window = std::make_shared<platform::Window>();
    x->containingView();
    // The arrow a supplier item points with stays while the menu is open.
    PopUpMenus::setUser([&](Menu&) { KRFloatingArrow::createArrowAt({100, 100}, window); });
    x->gearButton()->mouseDown({});
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());
}

}  // namespace
