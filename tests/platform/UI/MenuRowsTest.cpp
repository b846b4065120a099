// A menu's groups laid out in its list: each submenu's items below its
// title, indented, filled as they open; a row picked chooses the item it
// stands for, in the pop-up's own menu or in a group's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/UI/MenuRows.h"
#include "platform/UI/PopUpButton.h"

namespace {
using platform::Menu;
using platform::MenuItem;

struct MenuRowRecorder : platform::ControlTarget {
    std::vector<std::string> actions;
    std::vector<int> tags;
    void performAction(const std::string& action, platform::ActionSender& sender) override {
        actions.push_back(action);
        tags.push_back(sender.tag());
    }
};

// A group's members made only when its submenu opens, as the column
// pop-ups fill theirs.
struct MemberFiller : platform::MenuDelegate {
    MenuRowRecorder* target = nullptr;
    std::shared_ptr<Menu> inner;  // the nested group
    int opened = 0;
    void menuNeedsUpdate(Menu& menu) override {
        ++opened;
        menu.removeAllItems();
        if (menu.title() == "outer") {
            menu.addItem(MenuItem::createWithAction("time", target, "pick:", 11));
            auto nested = MenuItem::create("inner");
            nested->setSubmenu(inner);
            menu.addItem(nested);
            menu.addItem(MenuItem::separatorItem());
            auto hidden = MenuItem::createWithAction("gone", target, "pick:", 12);
            hidden->setHidden(true);
            menu.addItem(hidden);
        } else {
            menu.addItem(MenuItem::createWithAction("signal", target, "pick:", 13));
        }
    }
};

struct MenuRowsTest : ::testing::Test {
    MenuRowRecorder popUpTarget, itemTarget;
    MemberFiller filler;
    platform::PopUpButton popUp;
    MenuRowsTest() {
        filler.target = &itemTarget;
        filler.inner = std::make_shared<Menu>("inner");
        filler.inner->setDelegate(&filler);
        popUp.addItemWithTitle("Nothing");
        auto group = MenuItem::create("Group of columns");
        auto outer = std::make_shared<Menu>("outer");
        outer->setDelegate(&filler);
        group->setSubmenu(outer);
        popUp.menu()->addItem(group);
        popUp.addItemWithTitle("after");
        popUp.setTarget(&popUpTarget);
        popUp.setAction("choose:");
    }
    std::vector<std::shared_ptr<MenuItem>> rows() { return platform::spreadMenuRows(*popUp.menu()); }
};

TEST_F(MenuRowsTest, GroupsShowTheirMembersIndentedBelowTheirTitles) {
    const std::vector<std::shared_ptr<MenuItem>> shown = rows();
    // Titles, "!" after a row that cannot be picked (a group's heading), "-" a separator.
    std::vector<std::string> titles;
    for (const auto& row : shown) titles.push_back(row->isSeparator() ? "-" : row->title() + (row->isEnabled() ? "" : "!"));
    // Both levels filled as they were laid out; the hidden member left out.
    EXPECT_EQ(titles, (std::vector<std::string>{"Nothing", "Group of columns!", "    time", "    inner!",
                                                "        signal", "-", "after"}));
    EXPECT_EQ(filler.opened, 2);
    // An indented row stands for the item itself, whose title stays its own.
    const std::shared_ptr<MenuItem> signal = platform::itemOfMenuRow(shown[4]);
    EXPECT_EQ(signal->title(), "signal");
    EXPECT_EQ(signal->tag(), 13);
    EXPECT_EQ(platform::rowOfMenuItem(shown, signal), 4);
    EXPECT_EQ(platform::rowOfMenuItem(shown, popUp.menu()->itemAtIndex(2)), 6);
    EXPECT_EQ(platform::rowOfMenuItem(shown, MenuItem::create("elsewhere")), -1);
}

TEST_F(MenuRowsTest, APickedRowChoosesTheItemItStandsFor) {
    struct Case {
        int row;
        std::vector<std::string> popUpActions, itemActions;
        std::vector<int> itemTags;
        int selected;
    };
    const Case cases[] = {
        // A member of a group, at either depth: its own action with its tag; the pop-up untouched.
        {2, {}, {"pick:"}, {11}, 0},
        {4, {}, {"pick:"}, {13}, 0},
        // An item of the pop-up's own: its choice.
        {6, {"choose:"}, {}, {}, 2},
        // A group's heading and a separator choose nothing.
        {1, {}, {}, {}, 0},
        {3, {}, {}, {}, 0},
        {5, {}, {}, {}, 0},
    };
    for (const Case& c : cases) {
        popUpTarget.actions.clear();
        itemTarget.actions.clear();
        itemTarget.tags.clear();
        popUp.selectItemAtIndex(0);
        const std::vector<std::shared_ptr<MenuItem>> shown = rows();
        platform::chooseMenuRowOfPopUp(popUp, shown[size_t(c.row)]);
        EXPECT_EQ(popUpTarget.actions, c.popUpActions) << "row " << c.row;
        EXPECT_EQ(itemTarget.actions, c.itemActions) << "row " << c.row;
        EXPECT_EQ(itemTarget.tags, c.itemTags) << "row " << c.row;
        EXPECT_EQ(popUp.indexOfSelectedItem(), c.selected) << "row " << c.row;
    }
    // A disabled member is no choice.
    const std::vector<std::shared_ptr<MenuItem>> shown = rows();
    platform::itemOfMenuRow(shown[2])->setEnabled(false);
    itemTarget.actions.clear();
    platform::chooseMenuRowOfPopUp(popUp, shown[2]);
    EXPECT_TRUE(itemTarget.actions.empty());
}

}  // namespace
