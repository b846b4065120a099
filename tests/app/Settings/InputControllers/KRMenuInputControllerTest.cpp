/*
 * Drives a KRMenuInputController through stand-alone pop-up buttons, tab views, context menus and
 * plain views, then checks that they agree on one selected tag. Most tests start from a fixture
 * whose controller holds tag 2 and has taken over two pop-ups; the choice then changes through a
 * user selection, a context menu item, a program call or undo. Tags and positions are separate
 * numbers here: separators take up a position, so tag 2 sits at position 1 and tag 3 at position
 * 3. The fixture's owner and document supply the lock, the read-only state and the undo record
 * that the tests check against.
 */
#include "app/Settings/InputControllers/KRMenuInputController.h"

#include <gtest/gtest.h>

#include "platform/SystemLog/SystemLog.h"
#include "tests/app/AppTestSupport.h"

using app_test::received;

namespace {
// A null title makes a separator and its tag is ignored. Titles such as "-" are ordinary items
// with a tag of their own, which matters to the tests that count tags.
std::shared_ptr<platform::PopUpButton> popUp(std::initializer_list<std::pair<const char*, int>> items) {
    auto p = std::make_shared<platform::PopUpButton>();
    for (auto& [title, tag] : items) {
        if (title)
            p->addItemWithTitle(title, tag);
        else
            p->menu()->addItem(platform::MenuItem::separatorItem());
    }
    // Starting on the first item means that a pop-up found on another item later was moved there
    // by the controller or by a simulated user.
    p->selectItemAtIndex(0);
    return p;
}

KRMenuDescription description(std::initializer_list<KRMenuEntry> entries) {
    return std::make_shared<std::vector<KRMenuEntry>>(entries);
}

// The description is set before the pop-ups are taken over, because taking over is what fills
// them: each starts with a single item of tag 0 and ends with the four entries. The controller
// that first holds the pop-ups lives only inside the constructor, so the fixture keeps its own
// pointers to them.
struct MenuInput : app_test::Fixture {
    MenuInput() {
        menu = connect(std::make_shared<KRMenuInputController>(2), "Scale");
        menu->setSharedMenuDescription(description({{"Linear", 1}, {"Log", 2}, KRMenuEntry::separator(), {"Power", 3}}));
        main = popUp({{"x", 0}});
        second = popUp({{"y", 0}});
        auto template_ = std::make_shared<KRMenuInputController>();
        template_->setPopUpMenu(main);
        template_->setPopUpMenu2(second);
        menu->moveUIFrom(template_.get());
    }
    std::shared_ptr<KRMenuInputController> menu;
    std::shared_ptr<platform::PopUpButton> main, second;
};
}  // namespace

// With no pop-up and no description the stored number stands by itself. A stored 0 reads back as
// tag 1 but is still saved as 0, so reading the selection does not rewrite what gets saved.
TEST(MenuInputAlone, StoredTagsWithoutAPopUp) {
    KRMenuInputController three(3), zero(0);
    EXPECT_EQ(three.whichTagSelected(), 3);
    EXPECT_EQ(zero.whichTagSelected(), 1);
    EXPECT_EQ(zero.propertyList({}), platform::PropertyList::integer(0));
    zero.setFromPropertyList(platform::PropertyList::integer(7));
    EXPECT_EQ(zero.whichTagSelected(), 7);
    zero.setFromPropertyList(platform::PropertyList::string("8"));  // wrong kind: kept
    EXPECT_EQ(zero.whichTagSelected(), 7);
    EXPECT_EQ(zero.selectionDescription(), "tag = 7");
    // Once a description exists, a stored tag that it lacks, here 7, has no description text at
    // all instead of the "tag = 7" form.
    zero.setSharedMenuDescription(description({{"A", 1}}));
    EXPECT_EQ(zero.selectionDescription(), std::nullopt);
}

TEST_F(MenuInput, TakingOverFillsThePopUpsFromTheDescription) {
    ASSERT_EQ(main->numberOfItems(), 4);
    EXPECT_TRUE(main->itemAtIndex(2)->isSeparator());
    EXPECT_EQ(main->titleOfSelectedItem(), "Log");
    EXPECT_EQ(second->selectedTag(), 2);
    EXPECT_EQ(menu->whichEntrySelected(), 1);
    EXPECT_EQ(main->target(), menu.get());
    EXPECT_FALSE(main->autoenablesItems());
    EXPECT_EQ(menu->selectionDescription(), "Log");
}

// This controller has no description, so the pop-up keeps its own items A and B. Stored tag 7
// matches neither, and the selection falls to the first item, tag 1.
TEST_F(MenuInput, AStoredTagNoItemHasIsReportedAndTheFirstTaken) {
    auto loose = connect(std::make_shared<KRMenuInputController>(), "Loose");
    loose->setFromPropertyList(platform::PropertyList::integer(7));
    auto template_ = std::make_shared<KRMenuInputController>();
    template_->setPopUpMenu(popUp({{"A", 1}, {"B", 2}}));
    loose->moveUIFrom(template_.get());
    EXPECT_TRUE(received("Tag not found in menu"));
    EXPECT_EQ(loose->whichTagSelected(), 1);
}

TEST_F(MenuInput, ProgramSelection) {
    int changes = owner->changes;
    menu->setTagNoNotification(9);  // no item has it: nothing changes
    EXPECT_EQ(menu->whichTagSelected(), 2);
    EXPECT_EQ(owner->changes, changes);
    doc.startingAnUndoStream();
    menu->setTagRecordUndo(9, true);  // still records and broadcasts
    // Tag 0 adds neither a step nor a broadcast, which is why the group holds one step and the
    // owner counts one change after two calls.
    menu->setTagRecordUndo(0, true);  // ignored
    doc.endingAnUndoStream();
    EXPECT_EQ(doc.undo.stepsInNewestGroup(), 1u);
    EXPECT_EQ(owner->changes, changes + 1);
    EXPECT_EQ(menu->whichTagSelected(), 2);
    // Out-of-range starts land on the nearest end: 10 gives tag 3, the last item, and -5 gives tag
    // 1, the first.
    menu->setStartingSelection(10);
    EXPECT_TRUE(received("Needed to adjust"));
    EXPECT_EQ(menu->whichTagSelected(), 3);
    menu->setStartingSelection(-5);
    EXPECT_EQ(menu->whichTagSelected(), 1);
    EXPECT_EQ(main->indexOfSelectedItem(), 0);
}

// A tab view whose labels name tags is matched by tag, with "*" taking tags no other tab lists.
// One with plain labels is matched by the position of the entry, separators counted, and held to
// its last tab: tag 3 is at position 3, so a two-tab view shows tab 1.
TEST_F(MenuInput, TabViewsFollowTheirTagMaps) {
    auto mapped = std::make_shared<platform::TabView>();
    mapped->addTab(std::string("Tag 1,2"));
    mapped->addTab(std::string("Tag 3"));
    mapped->addTab(std::string("Tag *"));
    auto plain = std::make_shared<platform::TabView>();
    plain->addTab(std::string("first"));
    plain->addTab(std::string("second"));
    auto short_ = std::make_shared<platform::TabView>();
    short_->addTab(std::string("Tag 1"));
    short_->addTab(std::string("Tag 2, 3"));
    menu->setTabView(0, mapped);
    menu->setTabView(1, plain);
    menu->setTabView(2, short_);
    EXPECT_EQ(mapped->indexOfSelectedTab(), 0);  // tag 2
    EXPECT_EQ(plain->indexOfSelectedTab(), 1);   // position 1
    EXPECT_EQ(short_->indexOfSelectedTab(), 1);
    menu->setTagNoNotification(3);
    EXPECT_EQ(mapped->indexOfSelectedTab(), 1);
    EXPECT_EQ(plain->indexOfSelectedTab(), 1);  // position 3 past its last tab: the last
    EXPECT_EQ(short_->indexOfSelectedTab(), 1);
    menu->changeMenuDescription(description({{"Linear", 1}, {"Other", 7}}));
    menu->setTagNoNotification(7);
    EXPECT_EQ(mapped->indexOfSelectedTab(), 2);  // "*"
    // The tab is moved without the controller's knowledge; enforcing puts it back to 1, the
    // position of tag 7 in the new description.
    plain->selectTabAtIndex(0);
    menu->enforceTabViewSelection();
    EXPECT_EQ(plain->indexOfSelectedTab(), 1);
}

// Existing items are reused in order. The separator goes in at position 1 and pushes "X" to
// position 2, where it becomes "B" with tag 2 but keeps its identity; the leftover items are
// dropped.
TEST_F(MenuInput, FillingAMenuKeepsItemsAndInsertsSeparators) {
    auto p = popUp({{"A", 1}, {"X", 5}, {"Y", 6}, {"B", 2}});
    auto picture = p->itemAtIndex(1);
    picture->setToolTip("kept");
    menu->setSharedMenuDescription(description({{"A", 1}, KRMenuEntry::separator(), {"B", 2}}));
    menu->copyMenuItemsInto(*p->menu());
    ASSERT_EQ(p->numberOfItems(), 3);
    EXPECT_EQ(p->itemAtIndex(0)->title(), "A");
    EXPECT_TRUE(p->itemAtIndex(1)->isSeparator());
    EXPECT_EQ(p->itemAtIndex(2)->title(), "B");
    EXPECT_EQ(p->itemAtIndex(2)->tag(), 2);
    EXPECT_EQ(p->itemAtIndex(2), picture);  // "X" retitled in place
    EXPECT_EQ(menu->whichEntrySelected(), 2);
}

// The owner's hook sees "2 -> 3", so the new tag is already readable from the controller when
// validation runs, while dependents have not yet been told.
TEST_F(MenuInput, AUserChoiceIsOneStepAndTheOwnerHearsOfItFirst) {
    auto mini = popUp({{"Linear", 1}, {"Log", 2}, {"-", 0}, {"Power", 3}});
    menu->connectToMini(mini);
    std::vector<std::string> order;
    owner->extraAnswers.insert(KROwnerQuestion::ValidateMenu);
    owner->onValidateMenu = [&](platform::ActionSender* s, KRMenuInputController& m, int32_t previous) {
        order.push_back("validate " + std::to_string(previous) + " -> " + std::to_string(m.whichTagSelected()));
        EXPECT_EQ(s, static_cast<platform::ActionSender*>(main.get()));
    };
    struct Listener : KRDependencyBase {
        void entryChangedAlreadySentFor(KRDependencyBase* s, KRVisitedSet& v) override {
            log->push_back("broadcast");
            KRDependencyBase::entryChangedAlreadySentFor(s, v);
        }
        std::vector<std::string>* log;
    };
    auto listener = std::make_shared<Listener>();
    listener->log = &order;
    listener->connectAsSupplier(menu.get());
    main->userSelects(3);
    EXPECT_EQ(order, (std::vector<std::string>{"validate 2 -> 3", "broadcast"}));
    EXPECT_EQ(second->selectedTag(), 3);
    EXPECT_EQ(mini->selectedTag(), 3);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Menu Selection");
    main->userSelects(3);  // the same item: nothing
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    doc.undo.undo();
    EXPECT_EQ(menu->whichTagSelected(), 2);
    EXPECT_EQ(main->selectedTag(), 2);
    doc.undo.redo();
    EXPECT_EQ(menu->whichTagSelected(), 3);
    // The listener writes to a vector local to this test, while the controller belongs to the
    // fixture and outlives it, so the link is cut first.
    listener->disconnectAsSupplier(menu.get());
}

// The simulated click has already moved the button to tag 1, so refusing means setting the button
// back as well as keeping the stored tag 2.
TEST_F(MenuInput, ARefusedChoiceSpringsBack) {
    owner->locked = true;
    main->userSelects(0);
    EXPECT_EQ(main->selectedTag(), 2);
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(KRFloatingAlert::anchor(), main.get());
    owner->locked = false;
    doc.readOnly = true;
    main->userSelects(0);
    EXPECT_EQ(menu->whichTagSelected(), 2);
    EXPECT_EQ(doc.undo.undoCount(), 0u);
}

TEST_F(MenuInput, ContextMenus) {
    platform::Menu context;
    auto submenu = menu->addToContextMenuWithTitle(context, "Scale");
    ASSERT_TRUE(submenu);
    EXPECT_EQ(context.itemAtIndex(0)->submenu(), submenu);
    EXPECT_EQ(submenu->itemAtIndex(1)->state(), platform::MenuItem::kOn);
    submenu->itemAtIndex(3)->choose();
    EXPECT_EQ(menu->whichTagSelected(), 3);
    EXPECT_EQ(doc.undo.undoActionName(), "Context Menu Selection");
    EXPECT_EQ(main->selectedTag(), 3);
    doc.undo.undo();
    EXPECT_EQ(menu->whichTagSelected(), 2);
    // Read-only: nothing, and no alert.
    doc.readOnly = true;
    // The submenu was built while the document was writable, so the refusal has to come when an
    // item is chosen, not when the menu is made.
    submenu->itemAtIndex(0)->choose();
    EXPECT_EQ(menu->whichTagSelected(), 2);
    EXPECT_FALSE(KRFloatingAlert::isShown());
    doc.readOnly = false;
    // Without a pop-up the items come from the description.
    auto bare = connect(std::make_shared<KRMenuInputController>(1), "Bare");
    platform::Menu other;
    EXPECT_FALSE(bare->addToContextMenuWithTitle(other, "None"));
    bare->addMenuEntriesInto(other);
    EXPECT_TRUE(received("No menu description specified"));
    bare->setSharedMenuDescription(description({{"One", 1}, KRMenuEntry::separator(), {"Two", 2}}));
    auto built = bare->addToContextMenuWithTitle(other, "Bare");
    ASSERT_EQ(built->numberOfItems(), 3);
    EXPECT_FALSE(built->autoenablesItems());
    built->itemAtIndex(2)->choose();
    EXPECT_EQ(bare->whichTagSelected(), 2);
    EXPECT_EQ(doc.undo.undoActionName(), "Menu Selection");
}

TEST_F(MenuInput, ALockedOwnerRefusesContextChoicesToo) {
    platform::Menu context;
    menu->addMenuEntriesInto(context);
    owner->locked = true;
    context.itemAtIndex(0)->choose();
    EXPECT_EQ(menu->whichTagSelected(), 2);
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(doc.undo.undoCount(), 0u);
}

// Negative tags may repeat, as the two -1 items show, but the second item with tag 2 makes the
// connection fail and leaves the earlier pop-up in place.
TEST_F(MenuInput, ConnectingAPopUpChecksItsTags) {
    platform::SystemLog::clearForTesting();
    auto good = popUp({{"A", 1}, {"-", -1}, {"=", -1}, {"B", 2}});
    EXPECT_TRUE(menu->connectPopUpMenu(good));
    EXPECT_EQ(good->selectedTag(), 2);
    EXPECT_EQ(menu->whichEntrySelected(), 3);
    auto bad = popUp({{"A", 1}, {"B", 2}, {"C", 2}});
    EXPECT_FALSE(menu->connectPopUpMenu(bad));
    EXPECT_EQ(menu->popUpMenu(), good);
    auto lines = platform::SystemLog::recentLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Tag 2 is repeated in menu");
}

TEST_F(MenuInput, RegisteredViewsFollowTheChoice) {
    auto logView = std::make_shared<platform::View>(), powerView = std::make_shared<platform::View>();
    menu->setViewForTag(logView, 2);
    menu->setViewForTag(powerView, 3);
    EXPECT_FALSE(logView->isHidden());
    EXPECT_TRUE(powerView->isHidden());
    main->userSelects(3);
    EXPECT_TRUE(logView->isHidden());
    EXPECT_FALSE(powerView->isHidden());
    menu->setTagNoNotification(2);  // a program change moves the views too
    EXPECT_FALSE(logView->isHidden());
    EXPECT_TRUE(powerView->isHidden());
    EXPECT_GT(doc.keyViewLoops, 0);
    EXPECT_EQ(menu->getViewForTag(3), powerView);
}

// The text follows the pop-up's current titles, not the description, which still says "Linear".
// Non-ASCII characters are written as octal escapes of their UTF-8 bytes: "ö" is C3 B6, giving
// \303\266.
TEST_F(MenuInput, SourceTextOfTheItems) {
    main->itemAtIndex(0)->setTitle("Größe");
    EXPECT_EQ(menu->menuDescriptionSourceText(),
              "{KRMenuEntry{\"Gr\\303\\266\\303\\237e\", 1}, KRMenuEntry{\"Log\", 2}, KRMenuEntry::separator(), "
              "KRMenuEntry{\"Power\", 3}}");
}
