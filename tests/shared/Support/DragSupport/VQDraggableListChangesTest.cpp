/*
 * Exercises the list controller without gestures: each test calls it directly, then compares the
 * order of entry names, the notices and undo steps that reached the owner, and the messages
 * collected by the message center. The tests on the shared fixture start from six entries, a to f,
 * and most of them end by running undo or redo through the owner's undo manager. The message
 * center is shared state, so it is reset before a list is built. Message counts are compared with
 * an earlier count from the same test, since one bad access may log more than one message.
 */
#include <gtest/gtest.h>

#include "tests/shared/Support/DragSupport/DragTestSupport.h"

using namespace drag_test;

namespace {

struct Five : ::testing::Test {
    Five() {
        VQMessageCenter::resetForTesting();
        list = VQDraggableViewsController::initWithDelegate(&owner);
        for (const char* n : {"a", "b", "c", "d", "e", "f"}) list->addControllerToEnd(E(n));
        // The six adds above are setup; clearing the counter keeps them out of what a test counts.
        owner.added = 0;
    }
    // Declared before the list, so it is destroyed after it: the list holds a plain pointer to
    // this owner.
    Owner owner;
    std::unique_ptr<VQDraggableViewsController> list;
};

}  // namespace

TEST(DraggableList, DelegateAndBounds) {
    VQMessageCenter::resetForTesting();
    EXPECT_EQ(VQDraggableViewsController::initWithDelegate(nullptr), nullptr);
    struct Incomplete : Owner {
        bool isCompleteListDelegate() const override { return false; }
    } incomplete;
    VQDraggableViewsController list;
    list.setDelegate(&incomplete);
    // An incomplete delegate is reported but still installed, unlike the null delegate above,
    // which yields no list at all.
    EXPECT_EQ(list.delegate(), &incomplete);
    EXPECT_TRUE(received("Internal error, incomplete delegate"));
    EXPECT_EQ(list.controllerAtIndex(-1), nullptr);
    // The number of messages per bad access is left open. The count is a running total, so a
    // second bad access must bring it to exactly twice this value.
    int once = countOf("Out of bounds");
    EXPECT_GT(once, 0);
    // Index 0 is out of bounds as well, because the list is still empty.
    EXPECT_EQ(list.controllerAtIndex(0), nullptr);
    EXPECT_EQ(countOf("Out of bounds"), 2 * once);
    auto noView = E("x");
    // An entry without a view is refused when added: the count stays 0 and a message is logged.
    noView->hasView = false;
    list.addControllerToEnd(noView);
    EXPECT_EQ(list.numberOfControllers(), 0);
    EXPECT_TRUE(received("Internal: Not defining containingView"));
}

TEST_F(Five, InsertingClampsThePositionAndUndoRemovesIt) {
    // Position -3 is clamped to 0, so x lands in front of a. The six entries behind it shift,
    // which gives the one moved notice.
    list->insertControllerIntoPositionRecordUndo(E("x"), -3, true);
    EXPECT_EQ(names(*list)[0], "x");
    EXPECT_TRUE(received("Negative"));
    EXPECT_EQ(owner.moves, 1);
    // With seven entries this asks for position 12, which is clamped to 7, the end.
    list->insertControllerIntoPositionRecordUndo(E("y"), list->numberOfControllers() + 5, true);
    EXPECT_EQ(names(*list).back(), "y");
    EXPECT_TRUE(received("Out of bounds"));
    EXPECT_EQ(owner.moves, 1);  // an insert at the end sends no moved notice
    // The two inserts are separate steps: the first undo takes out y, the second x. The redo
    // further down therefore brings back x, and at the clamped position 0.
    owner.undo.undo();
    owner.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    owner.undo.redo();
    EXPECT_EQ(names(*list)[0], "x");
}

TEST_F(Five, MovesReportWhatShifted) {
    // The new place is the index after the move. b goes from 1 to 4, and c, d and e each move up
    // one, from 2, 3, 4 to 1, 2, 3. The vectors from and to pair up by index and hold just the
    // entries that shifted, so a and f are absent.
    EXPECT_TRUE(list->moveEntryOldPlaceNewPlace(1, 4));
    EXPECT_EQ(owner.from, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(owner.to, (std::vector<int32_t>{4, 1, 2, 3}));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "c", "d", "e", "b", "f"}));
    // The way back has the same old places in ascending order, but now c, d and e go down one and
    // b, at old place 4, goes to 1.
    EXPECT_TRUE(list->moveEntryOldPlaceNewPlace(4, 1));
    EXPECT_EQ(owner.from, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(owner.to, (std::vector<int32_t>{2, 3, 4, 1}));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    // A missing old place is turned down with false instead of being read as an index.
    EXPECT_FALSE(list->moveEntryOldPlaceNewPlace(std::nullopt, 1));
    list->moveFromTo(0, 5);
    EXPECT_EQ(names(*list).back(), "a");
    owner.undo.undo();
    EXPECT_EQ(names(*list).front(), "a");
    owner.undo.redo();
    EXPECT_EQ(names(*list).back(), "a");
}

TEST_F(Five, RemovingNumbersSkipsBadOnesAndUndoPutsEntriesBack) {
    // Sets the message count for one bad number, so the mixed call below can show that its valid
    // number 2 adds no message.
    list->removeEntryNumbers({-1});
    int once = countOf("Out of bounds access");
    EXPECT_GT(once, 0);
    // The bad number is skipped and does not stop the rest: c at index 2 is still removed, and one
    // undo restores it.
    list->removeEntryNumbers({-1, 2});
    EXPECT_EQ(countOf("Out of bounds access"), 2 * once);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "d", "e", "f"}));
    owner.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));

    // Both numbers refer to the list before the call. Taking out c first would move f from 5 to 4,
    // so using 5 afterwards would miss it. The pair is one undo step.
    list->removeEntryNumbers({2, 5});
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "d", "e"}));
    owner.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_TRUE(owner.lastCreated);
    owner.undo.redo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "d", "e"}));
}

TEST_F(Five, ReadOnlyBlocksUserRemovalsButNotOwnerTools) {
    owner.readOnly = true;
    // While the owner is read-only, the call that reports a result returns false and removeEntry
    // leaves the list as it was; both are checked by the count of six.
    EXPECT_FALSE(list->removeControllerRecordUndo(list->controllers()[0], true));
    list->removeEntry(list->controllers()[0]);
    EXPECT_EQ(list->numberOfControllers(), 6);
    EXPECT_FALSE(list->performQXAction(platform::PropertyList::dictionary({{"Command", platform::PropertyList::string("MoveSelector")}})));
    owner.readOnly = false;
    // The same call works once the flag is cleared, and it records its own undo step.
    list->removeEntry(list->controllers()[0]);
    EXPECT_EQ(names(*list)[0], "b");
    owner.undo.undo();
    EXPECT_EQ(names(*list)[0], "a");
}

TEST_F(Five, ReorderingChecksTheArrayAndUndoes) {
    // Five numbers cannot describe an order of six entries, so the call fails before the list is
    // touched.
    EXPECT_FALSE(list->reorderVariables({0, 1, 2, 3, 4}));
    EXPECT_TRUE(received("Internal error, reorderVariables:, incompatible arrays"));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    // The entries are passed as e, b but arrive as b, e: a block keeps its list order, not the
    // order of the argument. One undo puts both back.
    list->moveControllersMoveTo({list->controllers()[4], list->controllers()[1]}, 0);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"b", "e", "a", "c", "d", "f"}));
    owner.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(Five, SavingLeavesOutFailingEntriesAndFillingReplacesTheList) {
    // The entry c refuses to be saved. It is left out of the saved array, which gets five items,
    // while the list itself keeps all six until it is filled again.
    static_cast<Entry*>(list->controllers()[2].get())->failSaving = true;
    auto saved = list->propertyList(platform::PropertyList());
    EXPECT_EQ(saved.size(), 5u);
    list->fillFromPropertyList(platform::PropertyList::dictionary());  // not an array: nothing changes
    EXPECT_EQ(list->numberOfControllers(), 6);
    // Filling replaces the content: five entries result, not the six old ones plus five.
    list->fillFromPropertyList(saved);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "d", "e", "f"}));
}

TEST_F(Five, ReplacementIsUndoneFromTheOldDescription) {
    // The replaced entry b is reported to the owner as removed, and undo brings an entry of that
    // name back to position 1.
    list->replaceControllerAtPositionRecordUndo(E("z"), 1, true);
    EXPECT_EQ(names(*list)[1], "z");
    EXPECT_EQ(owner.removed.back(), "b");
    owner.undo.undo();
    EXPECT_EQ(names(*list)[1], "b");
}

TEST(DraggableList, OwnRegistrationsWhenTheDelegateKeepsNone) {
    VQMessageCenter::resetForTesting();
    Owner owner;
    // The owner no longer handles undo for the list and offers a document undo manager instead, so
    // the list registers its steps there itself and must keep track of which are its own.
    owner.answered.erase(VQListDelegateOperation::UndoForDragController);
    owner.answered.insert(VQListDelegateOperation::DocumentUndoManager);
    platform::UndoManager other;
    {
        VQDraggableViewsController list;
        list.setDelegate(&owner);
        list.addControllerToEnd(E("a"));
        owner.undo.registerUndo([] {});  // somebody else's step stays
        list.insertControllerIntoPositionRecordUndo(E("b"), 0, true);
        // The manager holds two steps by now, but the list counts just the one it registered.
        EXPECT_EQ(list.howManyUndosRecorded(), 1);
        owner.undo.undo();  // the list's own record: b removed
        EXPECT_EQ(names(list), (std::vector<std::string>{"a"}));
        owner.undo.redo();
        EXPECT_EQ(names(list), (std::vector<std::string>{"b", "a"}));
        list.setDelegate(nullptr);  // takes back exactly its own records
        EXPECT_EQ(list.howManyUndosRecorded(), 0);
    }
    // The foreign step outlives both the reset of the delegate and the list, whose scope has
    // ended.
    EXPECT_EQ(owner.undo.undoCount(), 1u);
    EXPECT_EQ(owner.undo.redoCount(), 0u);
}

TEST_F(Five, CommandsInDictionaryForm) {
    auto cmd = [](const char* name) { return platform::PropertyList::dictionary({{"Command", platform::PropertyList::string(name)}}); };
    platform::PropertyList move = cmd("MoveSelector");
    move.set("RemoveFrom", platform::PropertyList::integer(0));
    // PutIn is the index after removal: a leaves 0 and ends at 2, behind b and c. Read as a gap in
    // the old list, 2 would have put it at 1.
    move.set("PutIn", platform::PropertyList::integer(2));
    EXPECT_TRUE(list->performQXAction(move));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"b", "c", "a", "d", "e", "f"}));
    platform::PropertyList add = cmd("AddVariableSelector");
    add.set("Property", platform::PropertyList::dictionary({{"Name", platform::PropertyList::string("n")}}));
    add.set("WhereToPut", platform::PropertyList::integer(1));
    EXPECT_TRUE(list->performQXAction(add));
    EXPECT_EQ(names(*list)[1], "n");
    platform::PropertyList remove = cmd("RemoveVariableSelectors");
    // The list is now b, n, c, a, d, e, f, so 0 and 1 name b and n. As above, the numbers count
    // from the state before the removal.
    remove.set("WhichToRemove", platform::PropertyList::array({platform::PropertyList::integer(0), platform::PropertyList::integer(1)}));
    EXPECT_TRUE(list->performQXAction(remove));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"c", "a", "d", "e", "f"}));
    // An unknown command still returns true, so the result does not tell whether something was
    // done.
    EXPECT_TRUE(list->performQXAction(cmd("Unknown")));
    EXPECT_EQ(owner.records, 0);  // dictionary commands record no undo of their own here
}
