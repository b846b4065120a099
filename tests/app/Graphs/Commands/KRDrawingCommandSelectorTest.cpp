/*
 * Checks how a command's selector stores, resolves, changes and shows its choice of another
 * command. Reading has two steps: setFromPropertyList keeps the stored reference, and
 * establishDependencyConnections looks the command up in the graph. A choice made with
 * selectThisCommand can be undone, one made through selectThisCommandRecordUndo with false leaves
 * no undo step. Later tests attach a pop-up menu and choose by item or by drop, and the last ones
 * show the command list in a window so that its rows can be pointed at and dragged. The global
 * property list group, the floating arrow and the application's beep count are shared between
 * tests.
 */
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"

#include <gtest/gtest.h>

#include "app/Foundation/SerialRemap/KRPropertyListGroup.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelectorMenu.h"
#include "app/Settings/InputControllers/KRMenuIcons.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Dragging.h"
#include "platform/UI/Event.h"
#include "platform/UI/ScrollView.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Graphs/Commands/Support/DrawingCommandTestSupport.h"

namespace {
using graph_test::CommandFixture;
using graph_test::CountingCommand;

struct SelectorFixture : CommandFixture {
    // A braced list is evaluated from left to right, so the index here equals the command's place
    // among the plain commands of the graph. The head entries of the graph's list are not counted.
    std::vector<std::shared_ptr<CountingCommand>> commands{add(), add(), add(), add(), add()};
    // The selector under test belongs to the last command, which leaves the others free to be
    // chosen.
    KRDrawingCommandSelector& selector() { return *commands.back()->cropWithSelector(); }
    DataDrawingCommand* read(const platform::PropertyList& stored) {
        selector().setFromPropertyList(stored);
        // Without this second step the reference would only be waiting and no command would be
        // found yet.
        selector().establishDependencyConnections();
        return DataDrawingCommand::from(selector().selectedCommand());
    }
};

platform::PropertyList reference(std::initializer_list<std::pair<const char*, int64_t>> entries) {
    platform::PropertyList r = platform::PropertyList::dictionary();
    for (const auto& [key, value] : entries) r.set(key, platform::PropertyList::integer(value));
    return r;
}

TEST(KRDrawingCommandSelector, ResolvesStoredReferencesInTheOwnersGraph) {
    SelectorFixture f;
    // A bare integer names a place as "Command" does, but its 0 means no choice. In the dictionary
    // form -1 means that, and a place past the end such as 99 also finds nothing.
    EXPECT_EQ(f.read(platform::PropertyList::integer(3)), f.commands[3].get());
    EXPECT_EQ(f.read(platform::PropertyList::integer(0)), nullptr);
    EXPECT_EQ(f.read(reference({{"Command", 1}})), f.commands[1].get());
    EXPECT_EQ(f.read(reference({{"Command", -1}})), nullptr);
    EXPECT_EQ(f.read(reference({{"Command", 99}})), nullptr);
    // A head entry (the main axis at list position 2) is named by its place in the whole list.
    EXPECT_EQ(f.read(reference({{"Location", 2}})), f.graph->commandList()[2].get());
    // The serial number outranks the position: command 2 is found although "Command" says 0.
    EXPECT_EQ(f.read(reference({{"Serial Number", f.commands[2]->serialNumber()}, {"Command", 0}})),
              f.commands[2].get());
    // A serial number no command has finds nothing, whatever the position says.
    EXPECT_EQ(f.read(reference({{"Serial Number", 1 << 30}, {"Command", 0}})), nullptr);
    // Old messages are removed so that the one expected below can only come from the read of place
    // 400.
    app_test::clearMessages();
    EXPECT_EQ(f.read(reference({{"Location", 400}})), nullptr);
    EXPECT_TRUE(app_test::received("Index out of bounds"));
}

TEST(KRDrawingCommandSelector, HeadEntriesAreWrittenByLocation) {
    SelectorFixture f;
    f.doc.inStream([&] { f.selector().selectThisCommand(f.graph->commandList()[2].get()); });
    const platform::PropertyList copy = platform::PropertyList::dictionary({{"For a Dictionary", platform::PropertyList::boolean(true)}});
    // "Location" counts the whole list, head entries included, so place 2 can be written for an
    // entry that has no place among the plain commands.
    EXPECT_EQ(f.selector().propertyList(copy), reference({{"Location", 2}}));
}

TEST(KRDrawingCommandSelector, ChoosingIsOneUndoStepAndTheSameChoiceNone) {
    SelectorFixture f;
    f.doc.inStream([&] { f.selector().selectThisCommand(f.commands[1].get()); });
    // Choosing command 1 again must record nothing. Three choices thus leave two steps: the first
    // undo brings back command 1, the second the empty choice, and then nothing is left to undo.
    f.doc.inStream([&] { f.selector().selectThisCommand(f.commands[1].get()); });
    f.doc.inStream([&] { f.selector().selectThisCommand(nullptr); });
    EXPECT_EQ(f.selector().selectedCommand(), nullptr);
    f.doc.undo.undo();
    EXPECT_EQ(f.selector().selectedCommand(), f.commands[1].get());
    f.doc.undo.undo();
    EXPECT_EQ(f.selector().selectedCommand(), nullptr);
    EXPECT_FALSE(f.doc.undo.canUndo());
}

TEST(KRDrawingCommandSelector, ReadingDropsTheOldSupplierLinkAtOnce) {
    SelectorFixture f;
    f.doc.inStream([&] { f.selector().selectThisCommand(f.commands[1].get()); });
    ASSERT_TRUE(f.selector().suppliers() && f.selector().suppliers()->contains(f.commands[1].get()));
    // Only the first reading step runs here. The link to command 1 has to go at once, or the owner
    // would still depend on a command it no longer names. The new reference is unresolved, yet it
    // already counts as a selection.
    f.selector().setFromPropertyList(reference({{"Command", 2}}));
    EXPECT_FALSE(f.selector().suppliers()->contains(f.commands[1].get()));
    EXPECT_TRUE(f.selector().commandIsSelected());
}

}  // namespace

namespace {
// A command whose selector accepts every plain command but itself; it may
// also stand for the start (1) or end (2) of a group of commands.
class ChoosingCommand : public CountingCommand {
public:
    std::string className() const override { return "ChoosingCommand"; }
    int collapserType() const override { return kind; }
    // Says yes to the two owner questions whose methods are overridden below and leaves all others
    // to the base class.
    bool answers(KROwnerQuestion question) const override {
        return question == KROwnerQuestion::CommandSelectorShouldAllow || question == KROwnerQuestion::NewCommandSelected ||
               CountingCommand::answers(question);
    }
    bool commandSelectorShouldAllow(KRDrawingCommandSelector&, KRCommandLink& command) override {
        // The cast keeps out entries of other types, such as the graph's axes. The selector's own
        // owner is refused because it can't refer to itself, and refused takes out one more
        // command when a test sets it.
        return dynamic_cast<ChoosingCommand*>(&command) && &command != this && refused != &command;
    }
    void newCommandSelectedPreviousSelection(KRDrawingCommandSelector&, KRCommandLink*) override { ++told; }
    // Kind is the value collapserType reports, with 0 for a plain command. The counter told rises
    // with each notice of a new choice.
    int kind = 0;
    int told = 0;
    KRCommandLink* refused = nullptr;
};

struct ChoosingFixture : CommandFixture {
    std::shared_ptr<ChoosingCommand> add(const std::string& name, int kind = 0) {
        auto c = DataDrawingCommand::createNewFor<ChoosingCommand>(graph.get());
        // Kind and name are set before the command is appended, so the graph never holds a group
        // start that still looks like a plain command.
        c->kind = kind;
        c->setName(name);
        graph->appendCommand(c);
        return c;
    }
    // The order makes the group: b stands between the start "G" and the nameless end, so it is a
    // member, while a, c and owner lie outside. Menu indexes in the tests follow from this order.
    std::shared_ptr<ChoosingCommand> a = add("a"), group = add("G", 1), b = add("b"), end = add("", 2),
                                     c = add("c"), owner = add("owner");
    std::shared_ptr<KRDrawingCommandSelectorMenu> popUp = std::make_shared<KRDrawingCommandSelectorMenu>();
    KRDrawingCommandSelector& selector() { return *owner->cropWithSelector(); }
    ChoosingFixture() { selector().setSelectionMenu(popUp); }
    static std::vector<std::string> titles(const platform::Menu& menu) { return app_test::menuTitles(menu); }
};

TEST(KRDrawingCommandSelector, SerialNumbersOnlyInListsAGroupIsCopiedThrough) {
    SelectorFixture f;
    f.doc.inStream([&] { f.selector().selectThisCommand(f.commands[1].get()); });
    // A document save passes no context either: no serial number without a copy under way.
    EXPECT_EQ(f.selector().propertyList(platform::PropertyList()), reference({{"Command", 1}}));
    // While the global group is open, a copy is under way and the written reference carries the
    // serial number beside the position. Each start needs its stop, or later writes would carry
    // serial numbers too.
    KRPropertyListGroup::startGlobal();
    const platform::PropertyList inMemory = f.selector().propertyList(platform::PropertyList());
    KRPropertyListGroup::stopUsingGlobal();
    ASSERT_TRUE(inMemory.contains("Serial Number"));
    EXPECT_EQ(inMemory.get("Serial Number")->asInteger(), f.commands[1]->serialNumber());
    // Each context is tried alone in a new dictionary, so none can hide the effect of another.
    for (const char* context : {"For a Dictionary", "Data File", "Wrapper"}) {
        platform::PropertyList options = platform::PropertyList::dictionary();
        options.set(context, platform::PropertyList::boolean(true));
        EXPECT_EQ(f.selector().propertyList(options), reference({{"Command", 1}})) << context;
    }
    // The undo record of a choice names it by position only.
    EXPECT_EQ(f.selector().selectionInformation(), reference({{"Command", 1}}));
    // A read reference that waits is written to a file without its serial number.
    f.selector().setFromPropertyList(inMemory);
    // The selector has just read a reference with a serial number and not resolved it. Written
    // now, it must not simply pass on what it read.
    platform::PropertyList options = platform::PropertyList::dictionary({{"For a Dictionary", platform::PropertyList::boolean(true)}});
    EXPECT_FALSE(f.selector().propertyList(options).contains("Serial Number"));
}

TEST(KRDrawingCommandSelector, SerialNumbersFollowTheCopiesWhileAGroupIsRecreated) {
    SelectorFixture f;
    KRPropertyListGroup::startGlobal();
    // Stands for a pasted group: the original's number 12345 is mapped to the number its copy
    // received.
    KRPropertyListGroup::global()->mapNumberToNumber(12345, f.commands[3]->serialNumber());
    // A copied command is found by its copy's number; another number still names its own command.
    EXPECT_EQ(f.read(reference({{"Serial Number", 12345}, {"Command", 0}})), f.commands[3].get());
    EXPECT_EQ(f.read(reference({{"Serial Number", f.commands[2]->serialNumber()}})), f.commands[2].get());
    // With the group closed the mapping is gone. 12345 now belongs to no command, and position 0
    // is not used as a substitute.
    KRPropertyListGroup::stopUsingGlobal();
    EXPECT_EQ(f.read(reference({{"Serial Number", 12345}, {"Command", 0}})), nullptr);
}

TEST(KRDrawingCommandSelector, RemovingTheChosenCommandOrItsGraphClearsWithUndo) {
    SelectorFixture f;
    f.doc.inStream([&] { f.selector().selectThisCommand(f.commands[1].get()); });
    // The notice names another command, so the choice stays. The next one names the chosen command
    // and clears it, as a step that undo takes back.
    f.doc.inStream([&] { f.selector().removingDrawingCommand(*f.commands[2]); });
    EXPECT_EQ(f.selector().selectedCommand(), f.commands[1].get());
    f.doc.inStream([&] { f.selector().removingDrawingCommand(*f.commands[1]); });
    EXPECT_EQ(f.selector().selectedCommand(), nullptr);
    f.doc.undo.undo();
    EXPECT_EQ(f.selector().selectedCommand(), f.commands[1].get());
    // In own-graph mode the selector goes with its graph: the notice changes nothing.
    f.selector().removingGraph(*f.graph);
    EXPECT_EQ(f.selector().selectedCommand(), f.commands[1].get());
}

TEST(KRDrawingCommandSelector, AllGraphsModeForgetsACommandOfARemovedGraph) {
    SelectorFixture f;
    auto other = f.doc.addGraph();
    KRDrawingCommandSelector selector;
    // Puts this free-standing selector, which has no owning command, into the mode where it may
    // name commands of any graph. It then has to react when a graph is removed, because it
    // outlives that graph.
    selector.shouldAllowAllCommands();
    selector.setDocument(&f.doc);
    selector.selectThisCommandRecordUndo(f.commands[0].get(), false);
    // Removing a graph that does not hold the chosen command changes nothing.
    selector.removingGraph(*other);
    EXPECT_EQ(selector.selectedCommand(), f.commands[0].get());
    selector.removingGraph(*f.graph);
    EXPECT_EQ(selector.selectedCommand(), nullptr);
    // Lets go of the document before the selector and the fixture are destroyed.
    selector.setDocument(nullptr);
}

TEST(KRDrawingCommandSelector, OwnGraphMenuListsAcceptedCommandsAndGroups) {
    ChoosingFixture f;
    f.selector().updatePopUpMenu();
    const platform::Menu& menu = *f.popUp->menu();
    // The owner is missing because it refuses itself, b because it sits in the submenu of G, and
    // the nameless end because it only closes the group. "-" is the separator, so c has index 4.
    EXPECT_EQ(f.titles(menu), (std::vector<std::string>{"Nothing", "-", "a", "G", "c"}));
    EXPECT_EQ(f.popUp->indexOfSelectedItem(), 0);
    // The group is a submenu filled when it opens.
    std::shared_ptr<platform::Menu> sub = menu.itemAtIndex(3)->submenu();
    ASSERT_TRUE(sub);
    // The submenu gets its items on opening, so reading it before this call would not show its
    // contents.
    sub->open();
    EXPECT_EQ(f.titles(*sub), (std::vector<std::string>{"b"}));
    // Choosing an item is one undo step and tells the owner.
    f.doc.inStream([] {});
    menu.itemAtIndex(4)->choose();
    EXPECT_EQ(f.selector().selectedCommand(), f.c.get());
    EXPECT_EQ(f.owner->told, 1);
    f.doc.undo.undo();
    EXPECT_EQ(f.selector().selectedCommand(), nullptr);
}

TEST(KRDrawingCommandSelector, TheMenuShowsThePathToTheChoiceInline) {
    ChoosingFixture f;
    // The choice lies inside the group, which is what makes the menu open the group in place
    // instead of giving it a submenu.
    f.selector().selectThisCommandRecordUndo(f.b.get(), false);
    // The owner no longer accepts the chosen command: it is listed all the same.
    f.owner->refused = f.b.get();
    f.selector().updatePopUpMenu();
    const platform::Menu& menu = *f.popUp->menu();
    // The end of the group is not listed, so c follows b directly. The chosen b is at index 4,
    // below the header at 3, although its owner refuses it now.
    EXPECT_EQ(f.titles(menu), (std::vector<std::string>{"Nothing", "-", "a", "G", "b", "c"}));
    EXPECT_FALSE(menu.itemAtIndex(3)->isEnabled());  // the group's header
    EXPECT_FALSE(menu.itemAtIndex(3)->submenu());
    EXPECT_EQ(f.popUp->indexOfSelectedItem(), 4);
    // The member of the group carries the indentation of its depth.
    EXPECT_EQ(menu.itemAtIndex(4)->imageName().rfind("Indent 1 - ", 0), 0u);
    // Its name stands for a picture: the marks of depth 1 composed with the icon, 14 points high.
    auto picture = KRMenuIcons::picture(menu.itemAtIndex(4)->imageName());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pointHeight(), KRMenuIcons::kIconHeight);
    EXPECT_GE(picture->pointWidth(), 8);
}

TEST(KRDrawingCommandSelector, CircularChoicesAreListedDisabledAndRefusedAsDrops) {
    ChoosingFixture f;
    // a reads the owner's selector, so choosing a would close a loop.
    f.a->cropWithSelector()->selectThisCommandRecordUndo(f.owner.get(), false);
    f.selector().updatePopUpMenu();
    std::shared_ptr<platform::MenuItem> item = f.popUp->menu()->itemAtIndex(2);
    ASSERT_EQ(item->title(), "a");
    EXPECT_FALSE(item->isEnabled());
    ASSERT_TRUE(item->attributedTitle());
    // The mark is in the attributed title alone. The plain title stays "a", so looking an item up
    // by title still works.
    EXPECT_EQ(item->attributedTitle()->text, "a (Circular)");
    EXPECT_EQ(item->toolTip(), "Can not be selected because it would cause a circular reference.");
    // A drop goes around the menu, so it needs the same check: a is refused and shows no border,
    // while c, which closes no loop, is accepted.
    EXPECT_FALSE(f.popUp->draggingEntered(f.a.get()));
    EXPECT_FALSE(f.popUp->drawDragBorder());
    EXPECT_TRUE(f.popUp->draggingEntered(f.c.get()));
    EXPECT_TRUE(f.popUp->drawDragBorder());
}

TEST(KRDrawingCommandSelector, DropsOfCommandRows) {
    ChoosingFixture f;
    EXPECT_TRUE(f.popUp->performDragOperation(f.c.get()));
    EXPECT_EQ(f.selector().selectedCommand(), f.c.get());
    EXPECT_EQ(f.doc.undo.undoActionName(), "Change Command");
    // The chosen command again: accepted, nothing recorded.
    const int told = f.owner->told;
    EXPECT_TRUE(f.popUp->performDragOperation(f.c.get()));
    EXPECT_EQ(f.owner->told, told);
    // A read-only document refuses the drop and keeps the choice. The flag is reset before
    // undoing.
    f.doc.readOnly = true;
    EXPECT_FALSE(f.popUp->performDragOperation(f.a.get()));
    EXPECT_EQ(f.selector().selectedCommand(), f.c.get());
    f.doc.readOnly = false;
    // One undo returns to the empty choice, which also shows that the repeated drop of c added no
    // step.
    f.doc.undo.undo();
    EXPECT_EQ(f.selector().selectedCommand(), nullptr);
}

TEST(KRDrawingCommandSelector, TheClosedPopUpShowsTheChoice) {
    ChoosingFixture f;
    f.selector().selectThisCommandRecordUndo(f.c.get(), false);
    f.selector().updateMenuContent();
    // The closed pop-up is not filled with the whole list: c stands at index 2, where the full
    // menu would have a and list c at 4. Its content is still up to date, so no update is asked
    // for.
    EXPECT_EQ(f.popUp->indexOfSelectedItem(), 2);
    EXPECT_EQ(f.popUp->titleOfSelectedItem(), "c");
    EXPECT_FALSE(f.selector().menuNeedsToBeUpdated());
    // A click with the command key held opens nothing.
    EXPECT_FALSE(f.popUp->click(platform::Event::mouse(platform::EventType::LeftMouseDown, {0, 0}, platform::ModifierFlags::kCommand)));
    f.selector().selectThisCommandRecordUndo(nullptr, false);
    f.selector().updateMenuContent();
    EXPECT_EQ(f.popUp->indexOfSelectedItem(), 0);
}

namespace {
// The owner's graph with its command list shown in a window.
struct ShownListFixture : ChoosingFixture {
    // The base class has already added the commands, and the members below exist before this body
    // runs. Arrow and application are reset first, as earlier tests may have left them changed.
    // The view list is placed in the window before it is connected, and the forced reset then
    // builds the rows that the tests use.
    ShownListFixture() {
        KRFloatingArrow::resetForTesting();
        platform::Application::resetForTesting();
        window->setFrame({100, 100, 320, 400});
        window->setContentView(scroll);
        scroll->setFrame({0, 0, 320, 400});
        scroll->setContentSize(320, 400);
        scroll->setDocumentView(viewList);
        graph->commandController().connectViewList(viewList);
        graph->commandController().forceViewReset();
    }
    // The arrow goes first: a destructor's body runs before the members are destroyed, so the
    // views it may point at still exist.
    ~ShownListFixture() { KRFloatingArrow::removeArrow(); }
    // Looks in the top level of the current menu only, so members of a submenu are not found here.
    std::shared_ptr<platform::MenuItem> item(const std::string& title) {
        platform::Menu& menu = *popUp->menu();
        return menu.itemAtIndex(menu.indexOfItemWithTitle(title));
    }
    // Nothing is put on the pasteboard: the source view alone tells the pop-up which command is
    // being dragged.
    platform::DraggingInfo dragFrom(platform::View* source) {
        platform::DraggingInfo info;
        info.source = source;
        info.pasteboard = platform::Pasteboard::dragPasteboard();
        return info;
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::ScrollView> scroll = std::make_shared<platform::ScrollView>();
    std::shared_ptr<VQViewList> viewList = std::make_shared<VQViewList>();
};
}  // namespace

TEST(KRDrawingCommandSelector, LingeringOnAnItemPointsAtTheCommandsRowThenFollowsAtOnce) {
    ShownListFixture f;
    // The test drives the time itself, so the pauses below cost no real waiting and their order is
    // exact.
    platform::RunLoop::TestClock clock;
    ASSERT_TRUE(f.c->trackedRowView() && f.c->trackedRowView()->window());
    f.popUp->click(platform::Event());
    platform::Menu& menu = *f.popUp->menu();
    f.selector().menuWillHighlightItem(menu, f.item("a").get());
    // The wait starts again with each item. After 1000 ms on a, the next 1000 ms on c are not
    // enough although 2000 ms have passed. Another 600 ms make 1600 ms on c, and the arrow
    // appears.
    clock.advance(std::chrono::milliseconds(1000));
    f.selector().menuWillHighlightItem(menu, f.item("c").get());  // moved before the pause ended
    clock.advance(std::chrono::milliseconds(1000));
    EXPECT_FALSE(KRFloatingArrow::isShown());
    clock.advance(std::chrono::milliseconds(600));
    EXPECT_TRUE(f.selector().showsArrow());
    EXPECT_EQ(KRFloatingArrow::pointsAt(), f.c->trackedRowView());
    // From then on at once: a group's item points at the group's icon.
    f.selector().menuWillHighlightItem(menu, f.item("G").get());
    EXPECT_EQ(KRFloatingArrow::pointsAt(), f.group->trackedPointView());
    // No highlighted item hides the arrow. Closing the menu then ends the state in which it
    // follows at once, so the next opening has to wait again.
    f.selector().menuWillHighlightItem(menu, nullptr);
    EXPECT_FALSE(KRFloatingArrow::isShown());
    f.popUp->menuClosed();
    EXPECT_FALSE(f.selector().showsArrow());

    // A command list in no window shows no arrow.
    f.scroll->removeFromSuperview();
    f.window->setContentView(std::make_shared<platform::View>());
    f.popUp->click(platform::Event());
    f.selector().menuWillHighlightItem(*f.popUp->menu(), f.item("c").get());
    // 1600 ms was enough above, so a missing arrow can't be due to a wait that was too short.
    clock.advance(std::chrono::milliseconds(1600));
    EXPECT_FALSE(KRFloatingArrow::isShown());
    f.popUp->menuClosed();
}

TEST(KRDrawingCommandSelector, RowsOfTheCommandListAreTakenAsDrops) {
    ShownListFixture f;
    EXPECT_EQ(f.popUp->registeredDraggedTypes(), std::vector<std::string>{"KRCommand"});
    platform::DraggingInfo fromRow = f.dragFrom(f.c->trackedRowView());
    EXPECT_EQ(f.popUp->draggingEntered(fromRow), platform::DragOperation::kGeneric);
    EXPECT_TRUE(f.popUp->drawDragBorder());
    EXPECT_EQ(f.popUp->dragBorderRect().x, 4);
    // Leaving removes the border but does not rule out a drop: the choice below depends on the row
    // that is dropped, not on an earlier entry.
    f.popUp->draggingExited(fromRow);
    EXPECT_FALSE(f.popUp->drawDragBorder());
    EXPECT_TRUE(f.popUp->performDragOperation(fromRow));
    EXPECT_EQ(f.selector().selectedCommand(), f.c.get());
    EXPECT_EQ(f.doc.undo.undoActionName(), "Change Command");

    // Not a row: refused without a beep. The owner's own row: refused with one.
    platform::View elsewhere;
    // A view that belongs to no command row offers nothing to choose, so neither entering nor
    // dropping does anything.
    platform::DraggingInfo fromElsewhere = f.dragFrom(&elsewhere);
    EXPECT_EQ(f.popUp->draggingEntered(fromElsewhere), platform::DragOperation::kNone);
    EXPECT_FALSE(f.popUp->performDragOperation(fromElsewhere));
    EXPECT_EQ(platform::Application::beepCount(), 0);
    platform::DraggingInfo fromOwner = f.dragFrom(f.owner->trackedRowView());
    EXPECT_EQ(f.popUp->draggingEntered(fromOwner), platform::DragOperation::kNone);
    EXPECT_FALSE(f.popUp->performDragOperation(fromOwner));
    // Entering and dropping together give one beep, so hovering over the pop-up with a refused row
    // makes no sound beyond it. The choice made earlier stays.
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(f.selector().selectedCommand(), f.c.get());

    // Without a document the pop-up takes no drags.
    f.selector().setDocument(nullptr);
    // Setting the document to null must also withdraw the registration, or the pop-up would still
    // be offered rows it can't take.
    EXPECT_TRUE(f.popUp->registeredDraggedTypes().empty());
}

}  // namespace
