// Drag and drop of list entries, played as gestures: a press on a row, a move
// past the threshold, the scripted path of the drag and its end.
#include <gtest/gtest.h>

#include "platform/UI/Application.h"
#include "shared/Support/DragSupport/VQListDragTypes.h"
#include "tests/shared/Support/DragSupport/ListViewTestSupport.h"

namespace drag_test {
namespace {

using DropTest = ShownList;
using platform::DragEnding;
using platform::ModifierFlags;

// Builds entries that neither start nor end a group, so that row numbers and list positions agree.
std::vector<std::shared_ptr<ViewEntry>> plain(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<ViewEntry>> out;
    for (const auto& n : names) out.push_back(V(n));
    return out;
}

// The y of the drop line above view n (rows 20 high, 2 apart, from 2).
double above(int n) { return 2 + 22 * n + 1; }

TEST_F(DropTest, DraggingAnEntryDownMovesItWithOneUndoStep) {
    show(plain({"a", "b", "c", "d", "e", "f"}));
    // Drops c on the line above row 5, at y = 2 + 110 + 1 = 113, just before f. The line is a gap
    // in the old list: once c has left index 2, the gap before f is index 4, where c ends up.
    dragTo(2, above(5));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "d", "e", "c", "f"}));
    EXPECT_EQ(owner.records, 1);
    EXPECT_EQ(owner.undo.undoActionName(), "Move Entries");
    EXPECT_EQ(platform::Pasteboard::dragPasteboard()->types().empty(), true);  // cleared after the drag
    // The limit on where a drag may go lasts for one drag. If it stayed narrowed, the next drag
    // would be held to the old range.
    EXPECT_EQ(viewList->allowableDraggingRange(), (VQIndexRange{0, VQViewList::kWholeRange}));
    owner.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    owner.undo.redo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "d", "e", "c", "f"}));
}

TEST_F(DropTest, AMoveBehindAClosedGroupLandsAfterItsEnd) {
    show({V("A"), V("S", 1), V("x"), V("y"), V("E", 2), V("B")});
    // Setting the flag does not lay out the rows by itself. The two calls below request the reset
    // and carry it out at once, so the row coordinates used by the drag match the closed group.
    at(1)->open = false;
    list->resetViews();
    list->forceViewReset();  // views: A, S, B
    // View 2 is B, but B is at list position 5 because x, y and E have no row. A is inserted
    // there, and after its own removal from 0 it stands at 4, behind E. Using the view number as a
    // list position would drop it inside the closed group.
    dragTo(0, above(2));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"S", "x", "y", "E", "A", "B"}));
}

std::vector<std::shared_ptr<ViewEntry>> listOf(const std::string& letters) {
    // Upper case S and T start groups, E and F end them.
    std::vector<std::shared_ptr<ViewEntry>> out;
    // The second argument of V is the kind: 1 starts a group, 2 ends one, 0 is a plain entry. Each
    // letter becomes the name of one entry, so a string spells out a whole list.
    for (char c : letters) out.push_back(V(std::string(1, c), c == 'S' || c == 'T' ? 1 : (c == 'E' || c == 'F' ? 2 : 0)));
    return out;
}

// The reverse of listOf: the names joined in list order, so a result can be compared with one
// string.
std::string letters(const VQDraggableViewsController& list) {
    std::string out;
    for (const auto& n : names(list)) out += n;
    return out;
}

TEST_F(DropTest, AGroupEndDraggedAloneStaysInsideItsGroup) {
    // One drag of a group end: the list before, the row picked up, the row above whose top it is
    // dropped, the list afterwards and the alert. All groups are open, so a row number is also the
    // index of the letter. In the first case row 3 is E and row 5 is T: E lands between c and T,
    // and c becomes part of the group. A refused drop leaves the list as it was.
    struct Case {
        const char* list;
        int row;
        int dropAbove;
        const char* after;
        const char* alert;
    } cases[] = {
        {"aSbEcTdFe", 3, 5, "aSbcETdFe", ""},  // down past a plain entry: it joins the group
        {"aSbTcFdEe", 5, 8, "aSbTcFdEe", "Can't drag a group closer out of the parent group."},
        {"aSbEc", 3, 1, "aSbEc",
         "Can't drag a group closer above the position where the group starts.  To drag the group up, drag the start "
         "of the group."},
        {"aSTbFcE", 6, 4, "aSTbFcE", "Can't drag a group closer into a sub group."},
        {"aSTbFcE", 6, 2, "aSETbFc", ""},  // up past a whole nested group
        {"aSTbFcE", 6, 5, "aSTbFEc", ""},  // up, out of the way of a plain entry
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so entries and alerts of the case before have to go first;
        // otherwise the rows would be off and the first alert could be an old one.
        list->removeAllControllers();
        alerts.clear();
        show(listOf(c.list));
        dragTo(size_t(c.row), above(c.dropAbove));
        EXPECT_EQ(letters(*list), c.after) << c.list << " " << c.row << " " << c.dropAbove;
        EXPECT_EQ(alerts.empty() ? "" : alerts.front(), std::string(c.alert)) << c.list;
    }
}

TEST_F(DropTest, AGroupStartAndAnEntryOutsideMoveAsOneBlock) {
    show({V("a"), V("S", 1), V("b"), V("E", 2), V("c"), V("d")});
    // Selecting the start S is enough to bring b and E along. d is selected separately and joins
    // the block, while c between them stays. Dropped above row 0, the block S, b, E, d comes
    // before a and c, and one undo restores the whole order.
    list->selectEntry(at(1));
    list->selectEntry(at(5));
    dragTo(1, above(0));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"S", "b", "E", "d", "a", "c"}));
    owner.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "S", "b", "E", "c", "d"}));
}

TEST_F(DropTest, ADragOfAnIncompleteGroupIsNotStarted) {
    show({V("a"), V("S", 1), V("b"), V("E", 2)});
    list->selectEntry(at(0));
    list->selectEntry(at(3));  // an end without its start, with another entry
    // The press is on a, but the whole selection is checked before a drag begins. That is why the
    // drag count below stays 0 and the user gets the alert and one beep instead.
    dragTo(0, above(4));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Need to select a complete group."}));
    EXPECT_EQ(platform::DragSession::dragCount(), 0);
    EXPECT_EQ(platform::Application::beepCount(), 1);

    list->deselectAll();
    // A group end by itself is a legal drag, since it just moves the border of its group. It
    // offers the entry's own type plus the one the trash takes.
    list->selectEntry(at(3));  // the end alone may be dragged
    auto types = list->whatTypesToDragForDragView(*at(3)->view);
    ASSERT_TRUE(types.has_value());
    EXPECT_EQ(*types, (std::vector<std::string>{"TestEntry", "VQCanTrash"}));
}

TEST_F(DropTest, TheShowingWindowsTypesReplaceTheEntriesOwn) {
    show(plain({"a", "b", "c"}));
    std::vector<size_t> asked;
    // Called with the entries about to be dragged; its answer replaces the types completely, and
    // an empty answer stops the drag. The sizes are kept to show what it was asked about: one
    // entry for an unselected row, two for the selection of a and b.
    VQListDragTypes::set(*list, [&asked](const std::vector<VQEntryPtr>& dragged) {
        asked.push_back(dragged.size());
        return dragged.size() > 1 ? std::vector<std::string>{} : std::vector<std::string>{"Window"};
    });
    auto types = list->whatTypesToDragForDragView(*at(1)->view);
    ASSERT_TRUE(types.has_value());
    EXPECT_EQ(*types, std::vector<std::string>{"Window"}) << "neither the entries' types nor the trash's";
    list->selectEntry(at(0));
    list->selectEntry(at(1));
    EXPECT_FALSE(list->whatTypesToDragForDragView(*at(1)->view).has_value()) << "an empty answer drags nothing";
    EXPECT_EQ(asked, (std::vector<size_t>{1, 2}));
    // A drag carries the window's types, so a list that takes them moves its row.
    list->deselectAll();
    // Without a selection a is dragged alone, as type Window. The list does not accept that type
    // yet, so the drop has no effect.
    dragTo(0, above(3));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c"})) << "the list takes only its own types";
    list->setAcceptableDraggedTypes({"Window"});
    // Row 3 does not exist in a list of three, so this is the line below the last row, and a goes
    // to the end.
    dragTo(0, above(3));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"b", "c", "a"}));
    // Passing null brings back the entries' own types. It also drops the function, which refers to
    // the local vector asked, while the list belongs to the fixture and lives longer.
    VQListDragTypes::set(*list, nullptr);
    EXPECT_EQ(*list->whatTypesToDragForDragView(*at(1)->view), (std::vector<std::string>{"TestEntry", "VQCanTrash"}));
}

TEST_F(DropTest, AVetoShowsItsReason) {
    show(plain({"a", "b", "c"}));
    struct LockedOwner : ViewOwner {
        // The owner can veto the new order before it takes effect, and the text it leaves in
        // message is shown as the alert.
        bool dragControllerAllowNewControllerListError(VQDraggableViewsController&, const std::vector<VQEntryPtr>&,
                                                       std::string& message) override {
            message = "Locked";
            return false;
        }
    };
    LockedOwner locked;
    // The owner states in answered which optional operations it handles; the override goes
    // together with this entry.
    locked.answered.insert(VQListDelegateOperation::AllowNewControllerList);
    list->setDelegate(&locked);
    dragTo(0, above(3));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(alerts, (std::vector<std::string>{"Locked"}));
    EXPECT_EQ(locked.records, 0);
    // The local owner is destroyed before the fixture's list, so the list must be given the
    // fixture's owner again or it would keep a dangling pointer.
    list->setDelegate(&owner);
}

TEST_F(DropTest, ADropOnTheTrashRemovesTheEntry) {
    show(plain({"a", "b"}));
    // The path leaves the list for a point over no view and the drag then ends on the trash. The
    // removal of b is one undo step with its own name.
    drag(1, {{viewList.get(), inList(*viewList, 5)}, {nullptr, {500, 500}}}, DragEnding::Trash);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a"}));
    EXPECT_EQ(owner.undo.undoActionName(), "Remove Entry");
    owner.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b"}));
}

// A refused removal on the trash must not remove the entry at the end of a
// later drag that ends nowhere.
TEST_F(DropTest, ARefusedTrashDropIsNotRemovedByTheNextDrag) {
    struct Refusing : ViewOwner {
        // The refusal can be switched off, so that the same owner can refuse one drag and allow
        // removals during the next.
        bool canRemoveEntriesFromController(const std::vector<VQEntryPtr>&, VQDraggableViewsController&) override {
            return !refuse;
        }
        bool refuse = true;
    };
    Refusing refusing;
    refusing.answered.insert(VQListDelegateOperation::CanRemoveEntries);
    list->setDelegate(&refusing);
    show(plain({"a", "b"}));
    drag(1, {{nullptr, {500, 500}}}, DragEnding::Trash);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(platform::Application::beepCount(), 1);
    // Removal is allowed from here on. If the refused drop had left b marked for removal, the
    // cancelled drag below would now take it out, and the list would show it.
    refusing.refuse = false;
    drag(1, {{nullptr, {500, 500}}}, DragEnding::Cancel);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b"}));
    list->setDelegate(&owner);
}

TEST_F(DropTest, TheDragImageHasARowPerEntry) {
    show(plain({"a", "b", "c", "d", "e"}));
    // With all five selected, the image covers the whole selection although the drag view asked
    // about is only the third one.
    for (auto& e : entries) list->selectEntry(e);
    platform::GraphicsPoint hot;
    auto image = list->getDragImageForDragViewHotSpot(*at(2)->view, hot);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pointHeight(), 100);  // five rows of at least 20 points
    // Two full rows of 20 plus half a row: 2 * 20 + 10 = 50.
    EXPECT_EQ(hot.y, 50);                  // the middle of the third row from the top
    EXPECT_EQ(hot.x, std::round(16 - image->pointWidth() / 2));

    // A single entry without an image gives none.
    list->deselectAll();
    // With the selection cleared, just this entry would be drawn, and it has no picture to offer.
    at(0)->image = nullptr;
    EXPECT_EQ(list->getDragImageForDragViewHotSpot(*at(0)->view, hot), nullptr);
}

// ---- drops from elsewhere ---------------------------------------------------------------------

// A second list beside the first, with its own owner.
struct TwoLists : ShownList {
    TwoLists() {
        otherScroll->setFrame({300, 0, 300, 400});
        otherScroll->setContentSize(300, 400);
        otherScroll->setFrameOrigin({300, 0});
        // Window and content are made 600 wide because the second list covers x from 300 to 600.
        // Points in it have to lie inside the window for a drag to reach it.
        window->setFrame({100, 100, 600, 400});
        content->setFrameSize(600, 400);
        content->addSubview(otherScroll);
        otherScroll->setDocumentView(otherView);
        other->connectViewList(otherView);
        // Both lists take the same type, which lets entries from the first be dropped on the
        // second.
        other->setAcceptableDraggedTypes({"TestEntry"});
    }
    // The destructor body runs before the members are destroyed, so list and view are separated
    // while both still exist.
    ~TwoLists() override { other->disconnectViewList(); }
    // Declared before the second list, so it is still there when that list is destroyed.
    ViewOwner otherOwner;
    std::unique_ptr<VQDraggableViewsController> other = VQDraggableViewsController::initWithDelegate(&otherOwner);
    std::shared_ptr<platform::ScrollView> otherScroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> otherView = std::make_shared<VQViewList>();
};

TEST_F(TwoLists, CopiesGoInAtTheDropLineWithAnUndoStepEach) {
    show(plain({"a", "b", "c", "d"}));
    for (const char* n : {"x", "y"}) other->addControllerToEnd(V(n));
    // Lays out x and y now; the drop position below is computed from row coordinates in this view.
    other->forceViewReset();
    // b is left out on purpose: the source positions 0, 2, 3 have a gap, while the copies land
    // side by side.
    for (size_t i : {0, 2, 3}) list->selectEntry(at(i));
    // The copies are made while the drop state tells where they come from and go.
    struct Watcher : ViewOwner {
        // Takes a snapshot of the static drop state each time an entry is to be made, then lets
        // the base class make it, so watching does not alter the drop.
        VQEntryPtr controllerForPropertyList(VQDraggableViewsController& c, const VQEntryDescription& d) override {
            seen.push_back({VQDraggableViewsController::addingEntriesTo() == &c,
                            VQDraggableViewsController::addingEntriesToLocations(),
                            VQDraggableViewsController::copyingEntriesFromLocations(),
                            platform::Pasteboard::dragPasteboard()->stringForType("TestEntry").value_or("")});
            return ViewOwner::controllerForPropertyList(c, d);
        }
        struct Seen {
            bool addingHere;
            std::set<int64_t> to, from;
            std::string onPasteboard;
        };
        std::vector<Seen> seen;
    };
    Watcher watcher;
    other->setDelegate(&watcher);
    // The line above row 1 of the second list lies between x and y, so the three copies take
    // positions 1, 2 and 3.
    drag(0, {{otherView.get(), inList(*otherView, above(1))}});
    EXPECT_EQ(names(*other), (std::vector<std::string>{"x", "a", "c", "d", "y"}));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "c", "d"}));  // the source keeps its entries
    // Each copy is recorded on its own, in contrast to a move of several entries. Three undos are
    // needed further down to get back to x and y.
    EXPECT_EQ(watcher.records, 3);
    ASSERT_EQ(watcher.seen.size(), 3u);
    EXPECT_TRUE(watcher.seen[0].addingHere);
    // Already the first snapshot has all three target and source positions: the sets are complete
    // before the first copy is made.
    EXPECT_EQ(watcher.seen[0].to, (std::set<int64_t>{1, 2, 3}));
    EXPECT_EQ(watcher.seen[0].from, (std::set<int64_t>{0, 2, 3}));
    EXPECT_EQ(watcher.seen[0].onPasteboard, "Nothing");  // no entry data travels on the pasteboard
    EXPECT_TRUE(watcher.lastCreated);
    EXPECT_EQ(VQDraggableViewsController::addingEntriesTo(), nullptr);  // all four cleared after the drop
    EXPECT_EQ(VQDraggableViewsController::copyingEntriesFrom(), nullptr);
    EXPECT_TRUE(VQDraggableViewsController::addingEntriesToLocations().empty());
    EXPECT_TRUE(VQDraggableViewsController::copyingEntriesFromLocations().empty());
    for (int i = 0; i < 3; ++i) watcher.undo.undo();
    EXPECT_EQ(names(*other), (std::vector<std::string>{"x", "y"}));
    // The watcher is a local and goes away before the second list does.
    other->setDelegate(&otherOwner);
}

TEST_F(DropTest, OptionCopiesWithinTheList) {
    show(plain({"a", "b"}));
    // With the Option key held, a drag inside one list copies: the original a stays at 0 and the
    // copy goes below the last row, as one step.
    dragTo(0, above(2), ModifierFlags::kOption);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(owner.records, 1);
}

// A drag view whose delegate is not a list: the entry it describes is
// inserted where the drop line stands, as a list position, and undone.
struct SettingsRow : VQDragViewDelegate {
    // Only the description is offered, so the list has to build the entry from that and cannot ask
    // for an entry of another list.
    bool answersDragViewOperation(VQDragViewDelegateOperation op) const override {
        return op == VQDragViewDelegateOperation::PropertyList;
    }
    VQEntryDescription propertyListForDrop() override {
        platform::PropertyList p = platform::PropertyList::dictionary();
        p.set("Name", platform::PropertyList::string("new"));
        return p;
    }
};

TEST_F(DropTest, ADropOfAViewOfNoListLandsAtTheListPositionOfTheDropLineAndUndoes) {
    show({V("a"), V("S", 1), V("x"), V("E", 2), V("b")});
    at(1)->open = false;
    list->resetViews();
    list->forceViewReset();  // views: a, S, b
    SettingsRow settings;
    // Created after its delegate, so the delegate outlives it. The drop below carries a raw
    // pointer to this view, which must stay alive during the call.
    auto source = std::make_shared<VQDragView>();
    source->setDelegate(&settings);
    VQViewListDrop drop;
    drop.entryNumber = 2;  // the drop line above b
    drop.whatEntry = source.get();
    // The notification is handed to the list directly, with no gesture. Entry number 2 counts
    // views; with x and E hidden it becomes list position 4, between E and b.
    list->addView(platform::Notification{VQViewList::kAddEntryNotification, viewList.get(), drop});
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "S", "x", "E", "new", "b"}));
    EXPECT_EQ(owner.records, 1);
    owner.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "S", "x", "E", "b"}));
}

// Files and data from other programs go to the owner.
struct FileOwner : ViewOwner {
    // Makes one entry per character of the dropped text and notes the position it was given.
    // Without a pasteboard or without text, it returns no entries.
    std::vector<VQEntryPtr> controllerForDragAndDrop(VQDraggableViewsController&, const VQViewListDrop& drop) override {
        putInto = drop.putInto;
        std::vector<VQEntryPtr> made;
        auto text = drop.pasteboard ? drop.pasteboard->stringForType(platform::Pasteboard::kStringType) : std::nullopt;
        if (text)
            for (char c : *text) made.push_back(V(std::string(1, c)));
        return made;
    }
    std::optional<int64_t> putInto;
};

TEST_F(DropTest, ForeignDataGoesToTheOwnerAndNothingMadeChangesNothing) {
    FileOwner files;
    files.answered.insert(VQListDelegateOperation::ControllerForDragAndDrop);
    list->setDelegate(&files);
    show(plain({"a", "b"}));
    auto pasteboard = std::make_shared<platform::Pasteboard>("elsewhere");
    // The list's own type is declared so that the drag is accepted, but only the plain text gets
    // data. The drag comes from no list, so the owner is asked to make the entries.
    pasteboard->declareTypes({"TestEntry", platform::Pasteboard::kStringType});
    pasteboard->setStringForType("pq", platform::Pasteboard::kStringType);
    platform::DragSession::playForeignDrag(pasteboard, {{viewList.get(), inList(*viewList, above(1))}});
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "p", "q", "b"}));
    EXPECT_EQ(files.putInto, 1);
    // Both entries come from one answer of the owner and are inserted as one step, unlike the
    // copies between two lists, which record one each.
    EXPECT_EQ(files.records, 1);  // one step for both
    files.undo.undo();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b"}));

    // Kept for comparison: when the owner answers with no entries, neither the list nor this count
    // may change, or the user would get an undo step without effect.
    const int records = files.records;
    pasteboard->setStringForType("", platform::Pasteboard::kStringType);
    platform::DragSession::playForeignDrag(pasteboard, {{viewList.get(), inList(*viewList, above(1))}});
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(files.records, records);  // no undo step for nothing
    list->setDelegate(&owner);
}

}  // namespace
}  // namespace drag_test
