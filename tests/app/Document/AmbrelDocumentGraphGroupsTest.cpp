// Groups of graphs in the graph list: removing, moving, copying, grouping,
// naming and flagging with their undo steps, the drop rules of a group's
// row, its gear menu and the flagged export of one group.
#include <filesystem>

#include "app/Document/KRExportAccessory.h"
#include "app/Document/KRGraphGroupOpenBox.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "platform/UI/Application.h"
#include "platform/UI/Menu.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

// Builds small documents with one-letter graph names, runs one group operation and compares the
// whole list as a string such as "A [ B C ] D". The brackets are the opening and closing markers
// of a group; they are entries of their own and take up places, so in that string B is at place 2
// and D at place 5. Most operations are then undone, and the string must return to what it was.
// Group pointers are kept across steps that leave the group in the list, while places have to be
// counted again after each change.
struct GroupFixture : Fixture {
    // The alert and the application keep state for the whole process; without the reset, a test
    // could see the alert of an earlier one.
    GroupFixture() {
        KRFloatingAlert::resetForTesting();
        platform::Application::resetForTesting();
    }
    static std::string shape(AmbrelDocument& doc) { return document_test::graphListShape(doc); }
    // A document of graphs named by the letters, the given places wrapped in groups.
    static std::unique_ptr<AmbrelDocument> withGraphs(const std::string& names) {
        // The new document already has a graph, so graphs are added only until there is one per
        // letter.
        auto doc = AmbrelDocument::makeEmpty(false);
        while (doc->numberOfGraphs() < int64_t(names.size())) doc->addNewGraph(false, true);
        for (size_t i = 0; i < names.size(); ++i) doc->setGraphName(int64_t(i), std::string(1, names[i]));
        // Forgets the steps made while building, so an undo in a test reaches only what the test
        // did itself.
        doc->undoManager()->removeAllActions();
        return doc;
    }
    // Gives null when the place holds a graph or a closing marker, so callers must pass the place
    // of an opening one.
    static KRGraphGroupOpen* group(AmbrelDocument& doc, int64_t at) {
        return dynamic_cast<KRGraphGroupOpen*>(doc.graphNumber(at));
    }
};

// Keeps the names in the order they were announced, which shows both the step and its undo, and
// counts the reorder notices.
struct NameCounter : KRDocumentListener {
    std::vector<std::string> names;
    int reordered = 0;
    void groupNameChanged(int64_t, const std::string& name) override { names.push_back(name); }
    void graphsWereReordered() override { ++reordered; }
};

}  // namespace

// Checks the refusal first and on the same document, since a refused removal must leave the list
// ready for the allowed one.
TEST_F(GroupFixture, DeletingAGroupThatHoldsEveryGraphIsRefusedAndAnyOtherIsOneUndoableStep) {
    auto doc = withGraphs("ABC");
    // The two places are the first and last entry to wrap, both included, counted before the
    // markers go in. After this call B and C are at 2 and 3, which the next call uses.
    KRGraphGroupOpen* all = doc->groupGraphs(0, 2, "All");
    KRGraphGroupOpen* inner = doc->groupGraphs(2, 3, "Inner");  // [ A [ B C ] ]
    inner->setOpen(false);
    ASSERT_EQ(shape(*doc), "[ A [ B C ] ]");
    const int64_t innerSerial = inner->serialNumber();

    // The outer group holds A, B and C, so removing it would leave no graph. The list stays as it
    // is and the alert points at the group's own row.
    doc->removeGraphGroup(all);
    EXPECT_EQ(shape(*doc), "[ A [ B C ] ]");
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), "Can't delete all graphs");
    EXPECT_EQ(KRFloatingAlert::anchor(), all->thumbnail().get());

    // A stays behind, so this removal is allowed.
    doc->removeGraphGroup(inner);
    EXPECT_EQ(shape(*doc), "[ A ]");
    // Three entries are left, but the two markers have no canvas and are not counted.
    EXPECT_EQ(doc->numberOfGraphsWithCanvas(), 1);
    doc->undo();
    ASSERT_EQ(shape(*doc), "[ A [ B C ] ]");
    // The markers come back with their name, open state and serial number.
    KRGraphGroupOpen* back = group(*doc, 2);
    // The marker is looked up by its place after the undo, rather than through the pointer held
    // from before the removal.
    EXPECT_EQ(back->nameEntered(), "Inner");
    EXPECT_FALSE(back->isOpen());
    EXPECT_EQ(back->serialNumber(), innerSerial);
    EXPECT_TRUE(doc->groupsAreBalanced());
    // Redo takes away the markers and both graphs together, as the first removal did.
    doc->redo();
    EXPECT_EQ(shape(*doc), "[ A ]");
}

TEST_F(GroupFixture, AGroupAroundAGraphIsUndoneWholeAndRedoneAsANewUnnamedGroup) {
    auto doc = withGraphs("AB");
    KRGraphGroupOpen* made = doc->createGroupAroundGraph(doc->graphNumber(1));
    ASSERT_NE(made, nullptr);
    // Naming the group this way adds no undo step: the single undo below takes away the group
    // itself.
    made->setNameOfGroup("Named");
    const int64_t serial = made->serialNumber();
    EXPECT_EQ(shape(*doc), "A [ B ]");
    doc->undo();
    EXPECT_EQ(shape(*doc), "A B");
    doc->redo();
    ASSERT_EQ(shape(*doc), "A [ B ]");
    // Redo runs the grouping again instead of restoring the old markers, so the name given
    // afterwards is gone and the serial number is a new one.
    EXPECT_EQ(group(*doc, 1)->nameEntered(), "");
    EXPECT_TRUE(group(*doc, 1)->isOpen());
    EXPECT_NE(group(*doc, 1)->serialNumber(), serial);
    // A marker is not a graph: grouping around it is refused.
    app_test::clearMessages();
    // The entry passed here is null; the refusal shows as a null result and a message.
    EXPECT_EQ(doc->createGroupAroundGraph(nullptr), nullptr);
    EXPECT_TRUE(app_test::received("Not found"));
}

// A move is recorded as a pair of places, so undoing 0 to 2 is the move 2 to 0, and redoing it
// swaps them back.
TEST_F(GroupFixture, MovesAreUndoneAndRedoneByRecordsWithSwappedPlaces) {
    auto doc = withGraphs("ABC");
    // The second place is where the entry ends up in the finished list: A leaves the front and
    // lands at 2, behind B and C.
    doc->moveGraphFromTo(0, 2);
    EXPECT_EQ(shape(*doc), "B C A");
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Move Graph");
    doc->undo();
    EXPECT_EQ(shape(*doc), "A B C");
    doc->redo();
    EXPECT_EQ(shape(*doc), "B C A");
    // The same record as data moves the entry back.
    platform::PropertyList record = platform::PropertyList::dictionary();
    // A is at place 2 after the redo, so this record describes the undo of the first move.
    record.set("From", platform::PropertyList::integer(2));
    record.set("To", platform::PropertyList::integer(0));
    EXPECT_TRUE(doc->performDocumentOperation("handleMove:", record));
    EXPECT_EQ(shape(*doc), "A B C");
    // The result tells whether the step's name is known; an unknown one is turned down without
    // touching the list.
    EXPECT_FALSE(doc->performDocumentOperation("noSuchStep:", record));
    // Places outside the list change nothing.
    doc->moveGraphFromTo(0, 3);
    // The list has places 0 to 2. Both the direct call with target 3 and the record with source 7
    // must be ignored.
    record.set("From", platform::PropertyList::integer(7));
    doc->performDocumentOperation("handleMove:", record);
    EXPECT_EQ(shape(*doc), "A B C");
}

// A drop is given by the two entries around it, not by a place number, so the group can be taken
// out of the list without shifting the target.
TEST_F(GroupFixture, GroupDropsBetweenEntriesFollowTheDropPoint) {
    struct Case {
        const char* name;
        int before;  // place of the entry before the drop point, -1 for none
        int after;   // place of the entry after it, -1 for none
        const char* expected;
    };
    // Start: A [ B C ] D E, the group at 1..4.
    const Case cases[] = {
        {"between its own markers", 2, 3, "A [ B C ] D E"},
        {"right behind its close", 4, 5, "A [ B C ] D E"},
        {"on its own row", 1, 2, "A [ B C ] D E"},
        {"at the start", -1, 0, "[ B C ] A D E"},
        {"at the end", 6, -1, "A D E [ B C ]"},
        {"between D and E", 5, 6, "A D [ B C ] E"},
    };
    // A new document for each case keeps the places in the table valid: A 0, markers 1 and 4, B 2,
    // C 3, D 5, E 6.
    for (const Case& c : cases) {
        auto doc = withGraphs("ABCDE");
        KRGraphGroupOpen* g = doc->groupGraphs(1, 2, "G");
        // A null entry stands for the edge of the list, so -1 means that nothing lies on that
        // side.
        auto entry = [&](int at) { return at < 0 ? nullptr : doc->graphNumber(at); };
        doc->moveOpenGroupAfterBefore(g, entry(c.before), entry(c.after));
        EXPECT_EQ(shape(*doc), c.expected) << c.name;
        // Only a drop that changed the list is undone. The first three cases leave the group where
        // it is and end here.
        if (shape(*doc) != "A [ B C ] D E") {
            doc->undo();
            EXPECT_EQ(shape(*doc), "A [ B C ] D E") << c.name;
        }
    }
}

// Adding moves the entry to just before the group's closing marker; an entry already inside, at
// whatever depth, stays where it is.
TEST_F(GroupFixture, AddingToAGroupMakesTheEntryItsLastPartUnlessItIsInsideAlready) {
    auto doc = withGraphs("ABCD");
    KRGraphGroupOpen* outer = doc->groupGraphs(0, 1, "O");  // [ A B ] C D
    // The first group pushed B from place 1 to 2, so 2 to 2 wraps B alone.
    KRGraphGroupOpen* inner = doc->groupGraphs(2, 2, "I");  // [ A [ B ] ] C D
    ASSERT_EQ(shape(*doc), "[ A [ B ] ] C D");
    doc->addGraphToGroup(doc->graphNumber(3), outer);  // B is inside, at depth 2
    EXPECT_EQ(shape(*doc), "[ A [ B ] ] C D");
    // D is at place 7 because four markers stand before it: [ A [ B ] ] C D.
    doc->addGraphToGroup(doc->graphNumber(7), inner);  // D
    EXPECT_EQ(shape(*doc), "[ A [ B D ] ] C");
    doc->undo();
    EXPECT_EQ(shape(*doc), "[ A [ B ] ] C D");
    // A group does not go into itself or into a group inside it.
    doc->addGroupToGroup(outer, inner);
    // The inner group is already inside the outer one, so this call changes nothing either.
    doc->addGroupToGroup(inner, outer);
    EXPECT_EQ(shape(*doc), "[ A [ B ] ] C D");
    // C and D are at 6 and 7. The new group moves as a whole, markers included, to the end of the
    // inner group.
    KRGraphGroupOpen* other = doc->groupGraphs(6, 7, "X");  // C D
    doc->addGroupToGroup(other, inner);
    EXPECT_EQ(shape(*doc), "[ A [ B [ C D ] ] ]");
}

// Sets a name, a closed state and a flag before copying, as default values could not show whether
// they were carried over.
TEST_F(GroupFixture, CopiedGroupsKeepNamesAndStatesAndTakeNewSerialNumbers) {
    auto doc = withGraphs("AB");
    KRGraphGroupOpen* g = doc->groupGraphs(0, 0, "First");  // [ A ] B
    g->setOpen(false);
    // The flag is set before the second group is made, while B is still at place 3; the new marker
    // then moves it to 4.
    doc->setGraphFlagged(3, true);  // B
    KRGraphGroupOpen* target = doc->createGroupAroundGraph(doc->graphNumber(3));  // [ A ] [ B ]
    doc->copyGroupToGroup(g, target);
    ASSERT_EQ(shape(*doc), "[ A ] [ B [ A ] ]");
    // In [ A ] [ B [ A ] ] the copied marker is at place 5 and the copied A at 6.
    KRGraphGroupOpen* copy = group(*doc, 5);
    EXPECT_EQ(copy->nameEntered(), "First");
    EXPECT_FALSE(copy->isOpen());
    EXPECT_NE(copy->serialNumber(), g->serialNumber());
    // The graph in the copy is an object of its own, so editing one does not edit the other.
    EXPECT_NE(doc->graphNumber(6), doc->graphNumber(1));
    doc->undo();
    EXPECT_EQ(shape(*doc), "[ A ] [ B ]");
    // A graph copied into a group is not made current.
    DataDocumentDrawingProtocol* current = doc->currentEntry();
    doc->copyGraphToGroup(doc->graphNumber(4), g);
    EXPECT_EQ(shape(*doc), "[ A B ] [ B ]");
    // The copied B carries its flag along.
    EXPECT_TRUE(doc->graphNumber(2)->flagged());
    EXPECT_EQ(doc->currentEntry(), current);
    // With the Option key a group may be copied into itself.
    EXPECT_TRUE(g->box().performDragOperation(g, true));
    // The copy is made of what the group held before the drop, A and B, and so does not contain
    // itself.
    EXPECT_EQ(shape(*doc), "[ A B [ A B ] ] [ B ]");
}

// The list is [ A [ B ] ] [ C ], with A at 1, the outer closing marker at 5 and C at 7.
TEST_F(GroupFixture, TheDropBoxRefusesToMoveAGroupIntoItselfOrAGroupInsideIt) {
    auto doc = withGraphs("ABC");
    KRGraphGroupOpen* outer = doc->groupGraphs(0, 1, "O");
    KRGraphGroupOpen* inner = doc->groupGraphs(2, 2, "I");  // [ A [ B ] ] C
    KRGraphGroupOpen* lone = doc->createGroupAroundGraph(doc->graphNumber(6));  // ... [ C ]
    DataDocumentDrawingProtocol* close = doc->graphNumber(5);
    ASSERT_EQ(close->entryType(), "Group Close");
    // Rows are dragged only within their own document.
    const std::vector<std::string> type{"KRSingleGraph-" + std::to_string(doc->serialNumber())};
    // The type contains the document's serial number, so the rows of another document carry a
    // different type. Both markers of a group use the same one.
    EXPECT_EQ(outer->whatTypesToDrag(), type);
    EXPECT_EQ(static_cast<KRGraphGroupClose*>(close)->whatTypesToDrag(), type);
    struct Case {
        KRGraphGroupOpen* box;
        DataDocumentDrawingProtocol* source;
        bool allowed;
    };
    // Read each row as target, source, answer. A group may be dropped on the group around it but
    // not on itself or on one inside it, a closing marker can't be dropped, and a null source is
    // let through.
    const Case cases[] = {
        {outer, outer, false}, {inner, outer, false}, {inner, inner, false}, {outer, inner, true},
        {lone, outer, true},   {outer, close, false}, {outer, doc->graphNumber(7), true}, {outer, nullptr, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.box->box().allowDrag(c.source), c.allowed) << c.box->nameEntered() << " <- " << (c.source ? c.source->entryType() : "none");
    // Entering with a forbidden group does not highlight the box, and the drop itself is refused
    // too, not just left unmarked.
    inner->box().draggingEntered(outer);
    EXPECT_FALSE(inner->box().drawSelection());
    EXPECT_FALSE(inner->box().performDragOperation(outer, false));
    lone->box().draggingEntered(doc->graphNumber(1));
    EXPECT_TRUE(lone->box().drawSelection());
    // The second argument is false for a move and true for a copy with the Option key. A therefore
    // leaves the outer group and follows C.
    EXPECT_TRUE(lone->box().performDragOperation(doc->graphNumber(1), false));
    // The drop also clears the highlight that entering had set.
    EXPECT_FALSE(lone->box().drawSelection());
    EXPECT_EQ(shape(*doc), "[ [ B ] ] [ C A ]");
}

TEST_F(GroupFixture, NamesAndFlagsAreUndoableStepsWithTheirActionNames) {
    auto doc = withGraphs("AB");
    NameCounter listener;
    doc->addListenerForSelector(&listener, KRDocumentNotice::GroupNameChanged);
    KRGraphGroupOpen* g = doc->createGroupAroundGraph(doc->graphNumber(0));
    // Counted after the group was made, so the comparison below sees only what the renaming adds.
    const size_t steps = doc->undoManager()->undoCount();
    doc->changeNameFor(doc->graphNumber(1), "A");  // the same name: nothing recorded
    EXPECT_EQ(doc->undoManager()->undoCount(), steps);
    // An empty name is a real change and is recorded, unlike the repeated one above.
    doc->changeNameFor(doc->graphNumber(1), "");
    EXPECT_EQ(static_cast<KRGraphEntry*>(doc->graphNumber(1))->name(), "");
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Change Graph Name");
    doc->undo();
    EXPECT_EQ(static_cast<KRGraphEntry*>(doc->graphNumber(1))->name(), "A");

    // One toggle is one step, so undo clears the flag and redo sets it again.
    doc->toggleFlagFor(doc->graphNumber(1));
    EXPECT_TRUE(doc->graphNumber(1)->flagged());
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Flag Graph");
    EXPECT_EQ(doc->flaggedGraphNumbers(), std::vector<int64_t>{1});
    doc->undo();
    EXPECT_FALSE(doc->graphNumber(1)->flagged());
    doc->redo();
    EXPECT_TRUE(doc->graphNumber(1)->flagged());

    g->nameChanged("Typed");
    EXPECT_EQ(g->nameForGroup(), "Typed");
    doc->undo();
    // A group without a name is shown as "untitled", but the listener is told the stored name,
    // which is empty.
    EXPECT_EQ(g->nameForGroup(), "untitled");
    // The undo is announced like the change itself, so there are two notices.
    EXPECT_EQ(listener.names, (std::vector<std::string>{"Typed", ""}));
    // The listener is a local declared after the document and is destroyed before it, so it has to
    // be taken off first.
    doc->removeListenerForSelector(&listener, KRDocumentNotice::GroupNameChanged);
}

// The group is made before changes are banned. The calls then cover removing, moving, adding,
// copying, flagging, naming and grouping, and one comparison of the list at the end serves for all
// that would alter it.
TEST_F(GroupFixture, AReadOnlyDocumentRefusesEveryGroupOperation) {
    auto doc = withGraphs("ABC");
    KRGraphGroupOpen* g = doc->groupGraphs(0, 1, "G");
    const std::string before = shape(*doc);
    doc->banChanges();
    doc->removeGraphGroup(g);
    doc->moveOpenGroupAfterBefore(g, doc->graphNumber(4), nullptr);
    doc->addGraphToGroup(doc->graphNumber(4), g);
    doc->copyGroupToGroup(g, g);
    doc->toggleFlagFor(doc->graphNumber(1));
    doc->changeGroupNameFor(g, "New");
    // The one call here that returns something reports its refusal as null.
    EXPECT_EQ(doc->createGroupAroundGraph(doc->graphNumber(4)), nullptr);
    EXPECT_EQ(shape(*doc), before);
    EXPECT_EQ(g->nameEntered(), "G");
    EXPECT_FALSE(doc->graphNumber(1)->flagged());
}

// B and C sit in a closed group and have no thumbnail, so the selection must jump over them in
// both directions: from D back to A, and from A on to D.
TEST_F(GroupFixture, RemovingTheCurrentGraphSelectsTheNextShownAndPassesOverClosedGroups) {
    auto doc = withGraphs("ABCD");
    KRGraphGroupOpen* g = doc->groupGraphs(1, 2, "Hidden");  // A [ B C ] D
    g->setOpen(false);
    doc->selectGraphNumber(5);  // D
    // D is the last entry, so the search for a shown graph goes backwards, past places 4 to 1.
    doc->closeGraph(doc->graphNumber(5));
    EXPECT_EQ(static_cast<KRGraphEntry*>(doc->currentEntry())->name(), "A");
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Remove Graph");
    doc->undo();
    EXPECT_EQ(shape(*doc), "A [ B C ] D");
    // The graph comes back as a new object rebuilt from its stored form.
    EXPECT_EQ(static_cast<KRGraphEntry*>(doc->graphNumber(5))->name(), "D");
    doc->selectGraphNumber(0);
    doc->closeGraph(doc->graphNumber(0));
    // With A gone the next shown graph lies behind the group, so the selection moves forward this
    // time.
    EXPECT_EQ(static_cast<KRGraphEntry*>(doc->currentEntry())->name(), "D");
    app_test::clearMessages();
    // Place 0 now holds the opening marker. It can't be selected, and the current graph stays D.
    doc->selectGraphNumber(0);
    EXPECT_TRUE(app_test::received("Can't select this graph type"));
    EXPECT_EQ(static_cast<KRGraphEntry*>(doc->currentEntry())->name(), "D");
}

// Builds nested groups and checks counts, dots and thumbnails against one list: [ [ A ] [ B C ] ]
// D, where C is at place 6.
TEST_F(GroupFixture, GroupRowsCountTheirGraphsAndShowTheBlueDotAroundTheCurrentGraph) {
    auto doc = withGraphs("ABCD");
    KRGraphGroupOpen* outer = doc->groupGraphs(0, 2, "O");  // [ A B C ] D
    KRGraphGroupOpen* inner = doc->groupGraphs(2, 3, "I");  // [ A [ B C ] ] D
    KRGraphGroupOpen* before = doc->groupGraphs(1, 1, "P");  // [ [ A ] [ B C ] ] D
    inner->setOpen(false);
    doc->updateListOfGraphs();
    // The count goes through nested groups but leaves out their markers: the outer group has A, B
    // and C, so 3.
    EXPECT_EQ(outer->howManyGraphsInGroup(), 3);
    EXPECT_EQ(inner->howManyGraphsInGroup(), 2);
    EXPECT_EQ(before->howManyGraphsInGroup(), 1);
    doc->selectGraphNumber(6);  // C
    // The dot depends on whether the group contains the current graph at any depth, not on whether
    // it is closed: the outer group is open and shows it too.
    EXPECT_TRUE(outer->blueDotShown());
    EXPECT_TRUE(inner->blueDotShown());
    EXPECT_FALSE(before->blueDotShown());
    EXPECT_EQ(doc->graphsCurrentlyInThumbnailView().size(), 2u);  // A and D
    inner->pressedTheBlueButton();
    EXPECT_TRUE(inner->isOpen());
    // Opening the inner group brings B and C back into view beside A and D; the group rows
    // themselves are not in this list.
    EXPECT_EQ(doc->graphsCurrentlyInThumbnailView().size(), 4u);
}

// The apply items copy from the current graph to the others in the group, so they appear only if
// the group has a graph other than the current one.
TEST_F(GroupFixture, TheGearMenuOffersTheApplyItemsOnlyForOtherGraphsAndItsItemsAct) {
    auto doc = withGraphs("ABC");
    KRGraphGroupOpen* lone = doc->groupGraphs(0, 0, "Lone");  // [ A ] B C
    doc->selectGraphNumber(1);
    // A is both the current graph and the only one in this group, which leaves nothing to apply
    // to.
    EXPECT_EQ(app_test::menuTitles(*lone->gearMenuFor()), (std::vector<std::string>{"Delete All", "Export Flagged Graphs"}));
    KRGraphGroupOpen* pair = doc->groupGraphs(3, 4, "Pair");  // [ A ] [ B C ]
    // A is still current while this menu is built. It lies outside the pair, so both B and C could
    // receive its settings.
    auto menu = pair->gearMenuFor();
    EXPECT_EQ(app_test::menuTitles(*menu), (std::vector<std::string>{"Delete All", "Export Flagged Graphs", "-",
                                                      "Apply Style Settings from current graph",
                                                      "Apply Canvas Settings from current graph"}));
    // Canvas settings reach the other graph, which keeps its own title; one undo restores it.
    DataDocumentDrawing* b = static_cast<KRGraphEntry*>(doc->graphNumber(4))->drawing();
    DataDocumentDrawing* c = static_cast<KRGraphEntry*>(doc->graphNumber(5))->drawing();
    // Changes the current graph after the menu was made. The item chosen below copies B's value
    // 27, so it takes the graph that is current when it is chosen.
    doc->selectGraphNumber(4);
    auto number = [](DataDocumentDrawing* g, const char* key) {
        return static_cast<KRNumberInputController*>(g->canvasSettingsCommand()->objectWithName(key));
    };
    auto title = [](DataDocumentDrawing* g) {
        return static_cast<KRTokenInputController*>(g->canvasSettingsCommand()->objectWithName("Title"));
    };
    number(b, "Left")->setNumberStringRecordUndo("27", false);
    title(b)->setStringValueRecordUndo("Title of B", false);
    title(c)->setStringValueRecordUndo("Title of C", false);
    // Read before the item acts, as the value that undo must bring back.
    const std::string leftBefore = number(c, "Left")->stringValue();
    // The separator counts as an item: index 2 is the line, 3 applies the style settings and 4 the
    // canvas settings.
    menu->itemAtIndex(4)->choose();
    EXPECT_EQ(number(c, "Left")->stringValue(), "27");
    EXPECT_EQ(title(c)->stringValue(), "Title of C");
    doc->undo();
    EXPECT_EQ(number(c, "Left")->stringValue(), leftBefore);
    // "Delete All" removes the group and its graphs.
    menu->itemAtIndex(0)->choose();
    // The deletion is allowed because A remains in the other group.
    EXPECT_EQ(shape(*doc), "[ A ]");
}

TEST_F(GroupFixture, AGroupExportsOnlyItsFlaggedGraphsAndRefusesMissingOrRepeatedNames) {
    auto doc = withGraphs("ABCD");
    KRGraphGroupOpen* g = doc->groupGraphs(1, 2, "G");  // A [ B C ] D
    // All four graphs are flagged, A and D outside the group among them, so their missing files
    // show that the export is limited to the group.
    for (int64_t at : {0, 2, 3, 5}) doc->setGraphFlagged(at, true);
    doc->exportSettings().selectFormat(8);  // SVG
    std::filesystem::path out = folder / "group";
    std::filesystem::create_directories(out);
    // Stands in for the folder dialog. The lambda refers to the local path, which must live as
    // long as the panel may be asked.
    doc->setFolderPanel([&] { return std::optional<std::string>(out.string()); });
    // The result is the number of graphs exported.
    EXPECT_EQ(g->exportFlaggedGraphs(), 2);
    EXPECT_TRUE(std::filesystem::exists(out / "B.svg"));
    EXPECT_TRUE(std::filesystem::exists(out / "C.svg"));
    EXPECT_FALSE(std::filesystem::exists(out / "A.svg"));
    EXPECT_FALSE(std::filesystem::exists(out / "D.svg"));

    struct Case {
        const char* name;  // given to graph C
        const char* alert;
    };
    // Each case renames C while B keeps its valid name, so one bad name has to stop the export of
    // both.
    for (const Case& c : {Case{"", "One of the flag graphs had no name specified"},
                          Case{"B", "The name \"B\" is repeated"}}) {
        doc->changeNameFor(doc->graphNumber(3), c.name);
        // Removes the files of the earlier export; otherwise the folder could not be found empty
        // below.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        EXPECT_EQ(g->exportFlaggedGraphs(), 0);
        EXPECT_EQ(KRFloatingAlert::text(), c.alert);
        EXPECT_EQ(KRFloatingAlert::anchor(), g->thumbnail().get());
        // B's name is fine, yet B is not written either: the names are checked before the first
        // file is made.
        EXPECT_TRUE(std::filesystem::is_empty(out));
    }
    // Cancelling the folder panel writes nothing.
    doc->changeNameFor(doc->graphNumber(3), "C");
    doc->setFolderPanel([] { return std::optional<std::string>(); });
    // An empty optional from the panel means that it was cancelled, and the export reports 0
    // graphs.
    EXPECT_EQ(g->exportFlaggedGraphs(), 0);
}

// Between the start and the end of a stream the strip is left alone, while listeners still hear of
// each edit.
TEST_F(GroupFixture, ListEditsAreAnnouncedAndTheStripIsRebuiltOncePerStream) {
    auto doc = withGraphs("AB");
    NameCounter listener;
    doc->addListenerForSelector(&listener, KRDocumentNotice::GraphsWereReordered);
    // Building the document may already have rebuilt the strip, so the test compares with this
    // count and not with 0.
    const int rebuilds = doc->listOfGraphsRebuilds();
    doc->startingAnUndoStream();
    doc->moveGraphFromTo(0, 1);
    // The second move swaps A and B back, so the group below is made around A.
    doc->moveGraphFromTo(0, 1);
    doc->createGroupAroundGraph(doc->graphNumber(0));
    EXPECT_EQ(doc->listOfGraphsRebuilds(), rebuilds);
    doc->endingAnUndoStream();
    EXPECT_EQ(doc->listOfGraphsRebuilds(), rebuilds + 1);
    // Two moves and one grouping give three notices, against a single rebuild.
    EXPECT_EQ(listener.reordered, 3);
    doc->undo();  // the whole stream is one step
    EXPECT_EQ(shape(*doc), "A B");
    doc->removeListenerForSelector(&listener, KRDocumentNotice::GraphsWereReordered);
}

// The disclosure button's pictures: one per count and state, kept for the
// process; the button follows the state and the count; a picture draws its
// count inside its 32 × 20 frame.
TEST(GraphGroupImages, OnePicturePerCountAndStateFollowsTheGroup) {
    // The comparisons in this test are between pointers: an equal pointer means the same kept
    // picture, not just one that looks alike.
    auto zero = KRGraphGroupOpen::openImageForCount(0);
    auto twelve = KRGraphGroupOpen::openImageForCount(12);
    ASSERT_TRUE(zero && twelve);
    EXPECT_NE(zero, twelve);
    EXPECT_EQ(KRGraphGroupOpen::openImageForCount(12), twelve) << "made once";
    EXPECT_NE(KRGraphGroupOpen::closedImageForCount(12), twelve);
    const VQRect frame = twelve->groupFrame();
    EXPECT_EQ(std::make_pair(frame.width, frame.height), std::make_pair(32.0, 20.0));
    const VQRect drawn = twelve->boundingRectangle();
    EXPECT_GE(drawn.x, 0);
    // Allows half a unit beyond the right edge of the 32 wide frame.
    EXPECT_LE(drawn.x + drawn.width, 32.5);
    EXPECT_GT(drawn.width, 8) << "the count is written";

    // A group can be used without a document; its count is then set by hand.
    KRGraphGroupOpen group;
    group.setGraphCountInGroup(3);
    EXPECT_EQ(group.toggleButtonImage(), KRGraphGroupOpen::openImageForCount(3));
    group.setOpen(false);
    EXPECT_EQ(group.toggleButtonImage(), KRGraphGroupOpen::closedImageForCount(3));
    // The group was closed just before, so the press opens it, and the button returns to the very
    // picture it had at first.
    group.toggleButton(true);
    EXPECT_EQ(group.toggleButtonImage(), KRGraphGroupOpen::openImageForCount(3));
    const KRGraphGroupDragImage drag = group.dragImage();
    // While dragged, the group shows the same picture as its button, here open with a count of 3.
    EXPECT_EQ(drag.image, KRGraphGroupOpen::openImageForCount(3));
    // The hot spot is halfway across the 32 wide picture, 16, and 3 in the other direction.
    EXPECT_EQ(std::make_pair(drag.hotSpot.x, drag.hotSpot.y), std::make_pair(16.0, 3.0));
    // The closing marker's picture comes from a static function, so it depends on no group and no
    // count, and it has its own hot spot.
    const KRGraphGroupDragImage closer = KRGraphGroupClose::dragImage();
    ASSERT_TRUE(closer.image);
    EXPECT_EQ(std::make_pair(closer.hotSpot.x, closer.hotSpot.y), std::make_pair(17.0, 3.0));
}
