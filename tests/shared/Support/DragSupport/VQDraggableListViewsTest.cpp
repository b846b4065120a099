// The list shown in its view list: the coalesced layout, indentation and
// closed groups, selection by clicks, the arrow keys and the delete key.
#include <gtest/gtest.h>

#include "tests/shared/Support/DragSupport/ListViewTestSupport.h"

namespace drag_test {
namespace {

using ShownListTest = ShownList;
using platform::KeyCode;
using platform::ModifierFlags;

TEST_F(ShownListTest, ManyResetRequestsMakeOneLayout) {
    show({V("a"), V("b")});
    const int before = owner.resets;
    for (int i = 0; i < 10; ++i) list->resetViews();
    EXPECT_TRUE(list->resetViewsPending());
    list->forceViewReset();
    EXPECT_EQ(owner.resets, before + 1);
    platform::RunLoop::main().drain();
    EXPECT_EQ(owner.resets, before + 1);  // nothing runs later
    list->resetViews();
    platform::RunLoop::main().drain();  // a scheduled layout runs from the run loop
    EXPECT_EQ(owner.resets, before + 2);
    EXPECT_FALSE(list->resetViewsPending());

    // Without a view list nothing is scheduled.
    list->disconnectViewList();
    list->resetViews();
    EXPECT_FALSE(list->resetViewsPending());
    EXPECT_EQ(at(0)->view, nullptr);  // the entries dropped their views
}

TEST_F(ShownListTest, RowsAreIndentedByGroupDepthAndClosedGroupsShowOnlyTheirStart) {
    show({V("a"), V("S", 1), V("b"), V("E", 2), V("c")});
    std::vector<double> x;
    for (auto& e : entries) x.push_back(e->view->frameOrigin().x);
    EXPECT_EQ(x, (std::vector<double>{2, 2, 12, 2, 2}));
    EXPECT_EQ(viewList->numberOfViews(), 5);

    at(1)->open = false;
    list->resetViews();
    list->forceViewReset();
    ASSERT_EQ(viewList->numberOfViews(), 3);
    EXPECT_EQ(viewList->viewList()[2], at(4)->view);
    EXPECT_EQ(at(2)->view, nullptr);  // the members' views are dropped
    EXPECT_EQ(at(3)->view, nullptr);
    EXPECT_EQ(at(4)->view->frameOrigin().y, 46);
}

TEST_F(ShownListTest, AnOpenGroupGetsTheSideBarItsStartMakes) {
    show({V("S", 1), V("a"), V("E", 2)});
    at(0)->sideBar = true;
    list->resetViews();
    list->forceViewReset();
    ASSERT_EQ(list->groupSideViews().size(), 1u);
    const auto& bar = list->groupSideViews()[0];
    EXPECT_EQ(bar.top, at(0));
    EXPECT_EQ(bar.bottom, at(2));
    ASSERT_NE(bar.view, nullptr);
    EXPECT_EQ(bar.view->superview(), viewList.get());  // laid over the rows, not stacked
    EXPECT_EQ(viewList->numberOfViews(), 3);
    EXPECT_EQ(bar.view->height(), 64);
}

TEST_F(ShownListTest, ClicksSelectWithAndWithoutShift) {
    show({V("a"), V("b"), V("c")});
    click(0);
    EXPECT_EQ(selected(), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(at(0)->view->entryIsSelected());
    EXPECT_EQ(owner.log, (std::vector<std::string>{"starting", "inside", "changed"}));
    click(1, ModifierFlags::kShift);
    EXPECT_EQ(selected(), (std::vector<std::string>{"a", "b"}));
    click(2);
    EXPECT_EQ(selected(), (std::vector<std::string>{"c"}));
    EXPECT_FALSE(at(0)->view->entryIsSelected());

    // A click between the rows clears the selection (a band that never showed).
    platform::EventTracking::post(platform::Event::mouse(platform::EventType::LeftMouseUp, {5, 5}));
    window->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, {5, 5}));
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(at(2)->view->entryIsSelected());
}

TEST_F(ShownListTest, LeftAndRightOpenCloseAndClimbGroups) {
    show({V("S1", 1), V("a"), V("S2", 1), V("b"), V("E2", 2), V("E1", 2), V("c")});
    list->selectEntry(at(1));
    key(KeyCode::kLeftArrow);  // a member: its group start is selected instead
    EXPECT_EQ(selected(), (std::vector<std::string>{"S1"}));
    EXPECT_EQ(window->firstResponder(), at(0)->view.get());
    key(KeyCode::kLeftArrow);  // the open start closes
    EXPECT_FALSE(at(0)->open);
    EXPECT_TRUE(at(2)->open);
    EXPECT_EQ(viewList->numberOfViews(), 2);  // laid out at once
    key(KeyCode::kRightArrow);
    EXPECT_TRUE(at(0)->open);
    key(KeyCode::kLeftArrow, ModifierFlags::kOption);  // with Option the nested group closes too
    EXPECT_FALSE(at(0)->open);
    EXPECT_FALSE(at(2)->open);
}

TEST_F(ShownListTest, UpAndDownMoveTheSelectionOverShownRows) {
    show({V("a"), V("b"), V("S", 1), V("x"), V("E", 2), V("c")});
    at(2)->open = false;
    list->resetViews();
    list->forceViewReset();
    list->selectEntry(at(0));
    key(KeyCode::kUpArrow);  // on the first entry: nothing
    EXPECT_EQ(selected(), (std::vector<std::string>{"a"}));
    key(KeyCode::kDownArrow);
    EXPECT_EQ(selected(), (std::vector<std::string>{"b"}));
    key(KeyCode::kDownArrow);
    EXPECT_EQ(selected(), (std::vector<std::string>{"S"}));
    key(KeyCode::kDownArrow);  // the closed group's members are passed over
    EXPECT_EQ(selected(), (std::vector<std::string>{"c"}));
    key(KeyCode::kUpArrow, ModifierFlags::kShift);  // Shift keeps the selection
    EXPECT_EQ(selected(), (std::vector<std::string>{"S", "c"}));
}

// A row that has the keys without being selected (Tab walked onto it): Up
// and Down go on from it, whatever else is selected, and the selection
// follows; with no row holding the keys nor selected nothing happens.
TEST_F(ShownListTest, UpAndDownFromARowThatHasTheKeysButIsNotSelected) {
    show({V("a"), V("b"), V("c")});
    ASSERT_TRUE(selected().empty());
    key(KeyCode::kDownArrow);
    EXPECT_TRUE(selected().empty());
    window->makeFirstResponder(at(1)->view.get());
    ASSERT_EQ(window->firstResponder(), at(1)->view.get());
    list->keyDownInViewWithEvent(at(1)->view.get(), platform::Event::key(KeyCode::kDownArrow));
    EXPECT_EQ(selected(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(window->firstResponder(), at(2)->view.get());
    list->deselectAll();
    window->makeFirstResponder(at(1)->view.get());
    ASSERT_EQ(window->firstResponder(), at(1)->view.get());
    key(KeyCode::kUpArrow);  // the row with the keys found without being named
    EXPECT_EQ(selected(), (std::vector<std::string>{"a"}));
    // Another row selected: the arrows go on from the row with the keys all the same.
    list->deselectAll();
    list->selectEntry(at(2));
    window->makeFirstResponder(at(0)->view.get());
    key(KeyCode::kDownArrow);
    EXPECT_EQ(selected(), (std::vector<std::string>{"b"}));
}

TEST_F(ShownListTest, DeletingTheSelectionRemovesWholeGroupsWithOneUndoStep) {
    show({V("a"), V("S", 1), V("b"), V("E", 2), V("c")});
    list->selectEntry(at(3));  // a group end alone
    list->deleteSelectedEntries();
    EXPECT_EQ(alerts, (std::vector<std::string>{"Can't delete the closing part of a group without selecting the top entry."}));
    EXPECT_EQ(alertViews.back(), at(3)->view.get());
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(list->numberOfControllers(), 5);

    list->deselectAll();
    list->selectEntry(at(1));  // the start takes its group along
    list->selectEntry(at(4));
    owner.undo.beginUndoGrouping();
    list->deleteSelectedEntries();
    owner.undo.endUndoGrouping();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a"}));
    EXPECT_EQ(owner.undo.undoActionName(), "Remove Entries");
    owner.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "S", "b", "E", "c"}));

    // A refusing owner: the Delete key deletes nothing.
    owner.readOnly = true;
    list->selectEntry(list->controllerAtIndex(0));
    viewList->keyDown(platform::Event::key(KeyCode::kDelete));
    EXPECT_EQ(list->numberOfControllers(), 5);
}

TEST_F(ShownListTest, ConnectingAnotherViewListLetsTheOldOneGo) {
    show({V("a")});
    auto other = std::make_shared<VQViewList>();
    list->connectViewList(other);
    EXPECT_EQ(viewList->delegate(), nullptr);
    EXPECT_EQ(other->delegate(), list.get());
    EXPECT_EQ(other->numberOfViews(), 1);
    EXPECT_EQ(list->viewListWithoutUpdate(), other.get());

    auto notAList = std::make_shared<platform::View>();
    list->setViewList(notAList);
    EXPECT_TRUE(received("Internal error, setting an incompatible view list"));
    EXPECT_EQ(list->viewListWithoutUpdate(), other.get());
}

TEST_F(ShownListTest, TheCurrentEntryAndTheInputLocationFollowTheUser) {
    show({V("a"), V("S", 1), V("b"), V("E", 2), V("c")});
    EXPECT_EQ(list->suggestedInputLocation(), 5);  // nothing selected, no focus: the end
    window->makeFirstResponder(at(0)->view.get());
    EXPECT_EQ(list->suggestedInputLocation(), 1);
    list->selectEntry(at(1));
    at(1)->open = false;  // a closed group: after its end
    EXPECT_EQ(list->currentControllerFromUsersPOV(), at(3));
    EXPECT_EQ(list->suggestedInputLocation(), 4);
}

}  // namespace
}  // namespace drag_test
