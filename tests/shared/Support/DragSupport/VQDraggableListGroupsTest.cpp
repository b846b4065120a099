/*
 * Checks how the flat list of entries is read as nested groups, where a start and a later end mark
 * a group and there is no tree. Most tests share one list with a group inside another and ask for
 * depths, ranges, expanded selections and the mapping between visible rows and list positions. Two
 * further tests build their own lists for closing groups recursively and for repairing bad nesting
 * while reading. Both the message center and the controller class have static state, which is
 * reset where a test depends on it.
 */
#include <gtest/gtest.h>

#include "tests/shared/Support/DragSupport/DragTestSupport.h"

using namespace drag_test;

namespace {

// [a, S1, b, S2, c, E2, d, E1, e]
struct Nested : ::testing::Test {
    Nested() {
        VQMessageCenter::resetForTesting();
        VQDraggableViewsController::resetForTesting();
        list = VQDraggableViewsController::initWithDelegate(&owner);
        for (auto& e : {E("a"), E("S1", 1), E("b"), E("S2", 1), E("c"), E("E2", 2), E("d"), E("E1", 2), E("e")}) {
            // Keeps the entries by their test type and in list order, so that an index into this
            // vector is also a list position and a test can set fields such as open directly.
            all.push_back(e);
            list->addControllerToEnd(e);
        }
    }
    VQEntryPtr at(int i) { return all[size_t(i)]; }
    Owner owner;
    std::unique_ptr<VQDraggableViewsController> list;
    std::vector<std::shared_ptr<Entry>> all;
};

}  // namespace

TEST_F(Nested, DepthAndEnclosingGroup) {
    std::vector<int32_t> depths;
    for (auto& e : all) depths.push_back(list->depthOfController(e.get()));
    // A start has the depth of its surroundings, while an end counts as inside its group: S2 is at
    // 1 and E2 at 2.
    EXPECT_EQ(depths, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 1, 1, 0}));
    EXPECT_EQ(list->groupForController(at(6).get()), at(1));  // d: the group S2…E2 is skipped
    EXPECT_EQ(list->groupForController(at(8).get()), nullptr);
    EXPECT_EQ(list->groupForController(at(0).get()), nullptr);
    EXPECT_EQ(list->groupForController(at(4).get()), at(3));
    Entry stranger("x");
    // An entry that is not in the list gets 0, the same as one at the top level, so the depth does
    // not tell whether an entry belongs to the list.
    EXPECT_EQ(list->depthOfController(&stranger), 0);
}

TEST_F(Nested, GroupRangesAndRuns) {
    // A range is a start and a length with both markers included: S2, c and E2 are positions 3 to
    // 5.
    EXPECT_EQ(list->rangeOfGroupForController(at(3).get()), (VQListRange{3, 3}));
    EXPECT_EQ(list->rangeOfGroupForController(at(1).get()), (VQListRange{1, 7}));
    Entry stranger("x");
    EXPECT_EQ(list->rangeOfGroupForController(&stranger).location, VQDraggableViewsController::kNotFound);

    // A start in the set pulls in its whole group. The next check shows the same for an end: E2
    // brings S2 along, though only c, E2 and d were given. The result is in list order.
    EXPECT_EQ(names(list->contiguousControllersBasedOn({at(2), at(3)})),
              (std::vector<std::string>{"b", "S2", "c", "E2"}));
    EXPECT_EQ(names(list->contiguousControllersBasedOn({at(4), at(5), at(6)})),
              (std::vector<std::string>{"S2", "c", "E2", "d"}));

    // An end alone, a start without its end and an end without its start all count as dangling. A
    // complete group, or plain entries only, do not.
    for (auto set : {std::vector<VQEntryPtr>{at(5)}, {at(3), at(4)}, {at(4), at(5)}})
        EXPECT_TRUE(VQDraggableViewsController::danglingOpenCollapser(set));
    for (auto set : {std::vector<VQEntryPtr>{at(3), at(4), at(5)}, {at(0), at(2)}})
        EXPECT_FALSE(VQDraggableViewsController::danglingOpenCollapser(set));

    EXPECT_EQ(names(list->entriesInACollapser(at(3).get())), (std::vector<std::string>{"S2", "c", "E2"}));
    // Leaves out the group's own markers and also those of the nested group, so S2 and E2 are
    // missing while c stays.
    EXPECT_EQ(names(list->entriesInsideACollapser(at(1).get())), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_TRUE(list->entriesInACollapser(at(0).get()).empty());  // not a start
}

TEST(DraggableGroups, TheWholeListWhenTheStartIsFirst) {
    Owner owner;
    auto list = VQDraggableViewsController::initWithDelegate(&owner);
    auto s = E("S1", 1);
    for (auto& e : {VQEntryPtr(s), VQEntryPtr(E("a")), VQEntryPtr(E("E1", 2)), VQEntryPtr(E("b"))})
        list->addControllerToEnd(e);
    // A start at position 0 yields the whole list: the length is 4, with b behind E1 included,
    // where the group alone would have 3 entries.
    EXPECT_EQ(list->rangeOfGroupForController(s.get()), (VQListRange{0, 4}));
}

TEST_F(Nested, ExpandingSelections) {
    // One selected start is expanded to the complete outer group, nested group included.
    list->selectEntry(at(1));
    EXPECT_EQ(names(*list->entriesThatAreDraggedWith(nullptr)),
              (std::vector<std::string>{"S1", "b", "S2", "c", "E2", "d", "E1"}));
    list->deselectAll();
    // Selected in reverse, end before c, but returned in list order, and S2 is not added here.
    list->selectEntry(at(5));
    list->selectEntry(at(4));
    EXPECT_EQ(names(*list->selectedControllersInIncreasingOrder()), (std::vector<std::string>{"c", "E2"}));
    list->deselectAll();
    list->selectEntry(at(5));
    // A lone end is not expanded to its group; this lets it be dragged by itself to move the
    // border.
    EXPECT_EQ(names(*list->entriesThatAreDraggedWith(nullptr)), (std::vector<std::string>{"E2"}));
    // Without expansion the base set comes back in selection order.
    list->deselectAll();
    list->selectEntry(at(6));
    list->selectEntry(at(2));
    EXPECT_EQ(names(*list->entriesThatAreDraggedWith(nullptr, false)), (std::vector<std::string>{"d", "b"}));
}

TEST_F(Nested, ViewNumbersSkipClosedGroups) {
    all[1]->open = false;
    EXPECT_EQ(list->numberOfShownViews(), 3);  // a, S1, e
    EXPECT_EQ(list->fromViewNumberToListNumber(0), 0);
    EXPECT_EQ(list->fromViewNumberToListNumber(1), 1);
    // Closing S1 hides positions 2 to 7, so the third view is e at position 8. View 3, one past
    // the last, gives 9, the position for inserting at the end, and larger numbers are held to
    // that. Negative ones are not clamped but reported as not found.
    EXPECT_EQ(list->fromViewNumberToListNumber(2), 8);
    EXPECT_EQ(list->fromViewNumberToListNumber(3), 9);
    EXPECT_EQ(list->fromViewNumberToListNumber(7), 9);
    EXPECT_EQ(list->fromViewNumberToListNumber(-1), VQDraggableViewsController::kNotFound);
    // c is two groups deep, and its outer group has to be opened for it to show.
    list->makeSureEntryIsVisible(at(4));
    EXPECT_TRUE(all[1]->open);
}

TEST(DraggableGroups, ClosingRecursivelyStopsAtTheGroupsOwnEnd) {
    Owner owner;
    auto list = VQDraggableViewsController::initWithDelegate(&owner);
    std::vector<std::shared_ptr<Entry>> e = {E("S1", 1), E("S2", 1), E("a"), E("E2", 2), E("S3", 1),
                                             E("b"),     E("E3", 2), E("E1", 2), E("S4", 1), E("E4", 2)};
    for (auto& x : e) list->addControllerToEnd(x);
    list->connectViewList(std::make_shared<VQViewList>());  // resets are scheduled only for a shown list
    // Carries out the reset left over from setup, so that the pending one found at the end comes
    // from closing the groups.
    list->forceViewReset();
    // Closes S1 and the two groups within it. The walk ends at E1, the end that belongs to S1, not
    // at E2, the first end it meets; S3 shows the former and S4 the latter limit.
    list->setOpenCollapserForToStateRecursively(e[0], false);
    EXPECT_FALSE(e[0]->open);
    EXPECT_FALSE(e[1]->open);
    EXPECT_FALSE(e[4]->open);
    EXPECT_TRUE(e[8]->open);  // after E1: not touched
    EXPECT_TRUE(list->resetViewsPending());
}

TEST(DraggableGroups, ReadingRepairsBadNesting) {
    VQMessageCenter::resetForTesting();
    // The nesting message is given only once per run of the class state. Without this reset an
    // earlier test could have used it up, and the first fill would log none.
    VQDraggableViewsController::resetForTesting();
    Owner owner;
    auto list = VQDraggableViewsController::initWithDelegate(&owner);
    auto item = [](const std::string& n, int k) {
        platform::PropertyList p = platform::PropertyList::dictionary();
        p.set("Name", platform::PropertyList::string(n));
        p.set("Kind", platform::PropertyList::integer(k));
        return VQEntryDescription(p);
    };
    // E closes a group that was never opened and S opens one that is never closed. Both markers
    // are dropped and the three plain entries stay in order.
    std::vector<VQEntryDescription> items = {item("a", 0), item("E", 2), item("b", 0), item("S", 1), item("c", 0)};
    list->fillFromPropertyList(items);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c"}));
    int nesting = countOf("Invalid group nesting, input file was corrupt.");
    int removed = countOf("The input file was slightly corrupt.  Had to remove a group.");
    // Makes sure the messages did appear; otherwise the comparisons after the second fill would
    // also hold for two zeros.
    EXPECT_GT(nesting, 0);
    EXPECT_GT(removed, 0);
    list->fillFromPropertyList(items);  // the nesting message only the first time
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(countOf("Invalid group nesting, input file was corrupt."), nesting);
    // The removal message, unlike the nesting one, is repeated with each fill.
    EXPECT_EQ(countOf("The input file was slightly corrupt.  Had to remove a group."), 2 * removed);
    EXPECT_EQ(owner.added, 0);  // filling sends no added notices
}
