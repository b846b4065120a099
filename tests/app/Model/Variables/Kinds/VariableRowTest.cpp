// The row of a variable: its layout, the lock and its undo, the note button
// and the space it keeps, the gear menu, the red dot and the ordering by
// position.
#include <gtest/gtest.h>

#include "platform/Workspace/Workspace.h"

#include "app/Model/Variables/Kinds/KRFontStyle.h"
#include "app/Model/Variables/Kinds/KRParameterDate.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRParameterString.h"
#include "app/Model/Variables/Kinds/KRParameterValue.h"
#include "app/Model/Variables/Kinds/KRVariableTextBlock.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "tests/app/Model/RowLayoutCheck.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

using namespace variables_test;

TEST_F(VariableFixture, LockAndUndo) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    // The view is made first, so that there is a lock icon whose state can be checked.
    v->containingView();
    v->lockVariable();
    EXPECT_TRUE(v->isLocked());
    EXPECT_TRUE(v->lockIconShown());
    doc.undo.undo();
    EXPECT_FALSE(v->isLocked());
    EXPECT_FALSE(v->lockIconShown());
    doc.undo.redo();
    EXPECT_TRUE(v->isLocked());
    app_test::clearMessages();
    // The redo left the variable locked, so locking it once more changes nothing and must not add
    // a second step.
    v->lockVariable();
    EXPECT_EQ(doc.undo.undoCount(), 1u);
}

// Follows a note through its life: the button and its 30 points of space come with "Add Note",
// stay while there is text, and go when the text is emptied. The menu answers -1 for a title it
// does not hold.
TEST_F(VariableFixture, NoteButtonAndItsSpace) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingView();
    auto menu = v->gearMenuFor();
    EXPECT_NE(menu->indexOfItemWithTitle("Add Note"), -1);
    menu->itemAtIndex(menu->indexOfItemWithTitle("Add Note"))->choose();
    EXPECT_TRUE(v->noteButton());
    EXPECT_EQ(v->emptySpaceOnRight(), 30);
    EXPECT_TRUE(v->commentWindowOpen());
    // A button without text: "Add Note" is not offered again.
    EXPECT_EQ(v->gearMenuFor()->indexOfItemWithTitle("Add Note"), -1);
    v->setNewCommentString("remember");
    // Closing the window keeps the button because the note has text; its title changes to the
    // closed picture's name.
    v->commentWindowClosed();
    EXPECT_TRUE(v->noteButton());
    EXPECT_EQ(v->noteButton()->title(), "MBCommentOff");
    // An empty text means no note at all: button, reserved space and the saved "Comment Note" key
    // all go, so an empty note leaves no trace in a saved document.
    v->setNewCommentString("");
    EXPECT_FALSE(v->noteButton());
    EXPECT_EQ(v->emptySpaceOnRight(), 0);
    EXPECT_FALSE(v->propertyList(platform::PropertyList()).contains("Comment Note"));
    // Undoing the emptying brings back the text, and the button has to return with it.
    doc.undo.undo();
    EXPECT_EQ(v->commentNote(), std::optional<std::string>("remember"));
    EXPECT_TRUE(v->noteButton());
}

TEST_F(VariableFixture, TheNoteButtonOpensTheNoteWindowAndTypingReachesTheVariable) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingView();
    v->addNote();
    ASSERT_TRUE(v->controllerForComment());
    // The reference is good only while the window is open; after the toggle below the controller
    // is asked for again and not reached through this name.
    MBCommentController& window = *v->controllerForComment();
    EXPECT_TRUE(window.isShown());
    EXPECT_EQ(window.anchor(), v->noteButton().get());
    EXPECT_EQ(v->noteButton()->title(), "MBCommentOn");
    // The typing goes in through the window's own text calls, with no call that ends the edit, so
    // closing the window must deliver the text itself.
    window.textDidBeginEditing();
    window.textDidChange("in volts");
    v->toggleNodePopUp();  // the button again: the edit ends, the window goes
    EXPECT_FALSE(v->commentWindowOpen());
    EXPECT_EQ(v->commentNote(), std::optional<std::string>("in volts"));
    EXPECT_EQ(v->noteButton()->title(), "MBCommentOff");
    // Opened again, the window is filled from the variable's note, which shows that the text was
    // stored there and not just kept in the old window.
    v->toggleNodePopUp();
    ASSERT_TRUE(v->controllerForComment());
    EXPECT_EQ(v->controllerForComment()->contentString(), "in volts");
    // Closed by the system: the variable hears of it and lets the window go.
    v->controllerForComment()->popoverDidClose();
    EXPECT_FALSE(v->commentWindowOpen());
}

// The gear's Help opens the kind's page of the help site with the desktop's browser.
TEST_F(VariableFixture, GearHelpOpensTheKindsPage) {
    auto a = doc.add(KRParameterValue::createValueFor(&doc), "a");
    std::vector<std::string> opened;
    // The handler takes the place of the desktop's browser and records what it is given. It holds
    // `opened` by reference, so it is removed before that vector goes out of scope.
    platform::Workspace::setOpenHandler([&](const std::string& what, const std::string&) {
        opened.push_back(what);
        return true;
    });
    auto menu = a->gearMenuFor();
    ASSERT_TRUE(menu->itemAtIndex(menu->indexOfItemWithTitle("Help"))->choose());
    platform::Workspace::setOpenHandler(nullptr);
    // One choice must open exactly one page; the check comes before opened[0] is read, since an
    // empty vector has no first element.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], a->helpPage());
    EXPECT_NE(opened[0].find("variable-"), std::string::npos) << opened[0];
}

TEST_F(VariableFixture, GearMenuListsSuppliersOnlyWhenThereAreAny) {
    auto a = doc.add(KRParameterValue::createValueFor(&doc), "a");
    auto b = doc.add(KRParameterValue::createValueFor(&doc), "b");
    auto menu = a->gearMenuFor();
    // Without suppliers the menu has no "Suppliers" item, yet "Clients" is listed even though
    // nothing reads a.
    EXPECT_EQ(app_test::menuTitles(*menu), (std::vector<std::string>{"-", "Clients", "-", "Lock Variable", "Add Note", "Help"}));
    EXPECT_EQ(menu->itemAtIndex(5)->title(), "Help");
    // This makes b a supplier of a, and so a a client of b: the two submenus below show the same
    // link from its two ends.
    a->connectAsSupplier(b.get());
    // The menu is asked for again because the earlier one was built before the link existed.
    // "Suppliers" now takes index 1, where "Clients" was.
    menu = a->gearMenuFor();
    EXPECT_EQ(app_test::menuTitles(*menu)[1], "Suppliers");
    auto suppliers = menu->itemAtIndex(1)->submenu();
    suppliers->open();
    EXPECT_EQ(app_test::menuTitles(*suppliers), (std::vector<std::string>{"Variables:", "b"}));
    auto bMenu = b->gearMenuFor();
    auto clients = bMenu->itemAtIndex(1)->submenu();
    clients->open();
    EXPECT_EQ(app_test::menuTitles(*clients), (std::vector<std::string>{"Variables:", "a"}));
    a->setLocked(true);
    EXPECT_NE(a->gearMenuFor()->indexOfItemWithTitle("Unlock Variable"), -1);
    // "variable-value" is 14 characters long, so this compares the end of the page's address and
    // leaves its beginning open.
    EXPECT_EQ(a->helpPage().substr(a->helpPage().size() - 14), "variable-value");
}

// The comparison gives -1 for "before" and 1 for everything else, never 0: even a against itself
// gives 1. A variable in the list comes before one that is not in it.
TEST_F(VariableFixture, OrderingByListPositionNeverAnswersSame) {
    auto a = doc.add(KRParameterValue::createValueFor(&doc), "a");
    auto b = doc.add(KRParameterValue::createValueFor(&doc), "b");
    auto outside = KRParameterValue::createValueFor(&doc);
    EXPECT_EQ(a->compareLocationInList(b.get()), -1);
    EXPECT_EQ(b->compareLocationInList(a.get()), 1);
    EXPECT_EQ(a->compareLocationInList(a.get()), 1);
    EXPECT_EQ(a->compareLocationInList(outside.get()), -1);
    EXPECT_EQ(outside->compareLocationInList(a.get()), 1);
    // Never listed, so not reached by the fixture's detachAll.
    outside->setDocument(nullptr);
}

TEST_F(VariableFixture, RedDotShowsWhy) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingView();
    // "1+" lacks its second operand, so the text cannot be evaluated and the variable turns
    // invalid.
    v->valueField()->enter("1+");
    EXPECT_TRUE(v->dotShown());
    // An old alert is cleared so that the text compared next must come from this press.
    KRFloatingAlert::removeAlert();
    v->mouseDownInImageView();
    EXPECT_EQ(KRFloatingAlert::text(), *v->whyIsThisInvalid());
    v->valueField()->enter("1");
    EXPECT_FALSE(v->dotShown());
}

TEST_F(VariableFixture, EditingRegistrationWithTheDocument) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingView();
    // typeText leaves the edit open, unlike enter: the document lists one editor until
    // commitEditing ends the edit, takes the name over and removes the entry.
    v->nameField()->typeText("w");
    EXPECT_EQ(doc.editing.size(), 1u);
    EXPECT_TRUE(v->commitEditing());
    EXPECT_TRUE(doc.editing.empty());
    EXPECT_EQ(v->name(), "w");
}

// The row the definitions list shows: the name field, the dot, the lock and
// the gear on the top line, then a named line for each of the kind's
// controls, inside the row and none over another; laid out once.
TEST_F(VariableFixture, TheListRowShowsTheNameAndALineForEachControl) {
    // A variable and the labels its row should show, in the order of the row's subviews; an empty
    // list means a row with its top line alone.
    struct Case {
        std::shared_ptr<KRVariable> variable;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {KRParameterSlider::createSliderFor(&doc), {"Value", "Slider", "Range", "Integer"}},
        {KRParameterValue::createValueFor(&doc), {"Value"}},
        {KRParameterDate::createDateFor(&doc), {"Date"}},
        {KRParameterString::createStringFor(&doc), {"Text"}},
        {KRFontStyle::createFontStyleFor(&doc), {"Font", "Size", "Color"}},
        {KRVariableTextBlock::createEmptyFor(&doc), {}},
    };
    for (const Case& c : cases) {
        // The index in the array gives each variable its own name, from "v0" for the slider to
        // "v5" for the text block. Adding them to the document also lets the fixture detach them.
        auto v = doc.add(c.variable, "v" + std::to_string(&c - cases));
        SCOPED_TRACE(v->className());
        const std::shared_ptr<platform::View> row = v->containingListView();
        ASSERT_TRUE(row);
        const KRVariable::Row& parts = *v->row();
        ASSERT_TRUE(v->nameField());
        EXPECT_EQ(v->nameField()->superview(), row.get());
        EXPECT_EQ(v->nameField()->stringValue(), v->name());
        std::vector<std::string> labels;
        for (const auto& sub : row->subviews()) {
            auto* field = dynamic_cast<platform::TextField*>(sub.get());
            // A line's label is told from other text fields by being read-only and starting within
            // 30 points of the left edge; the name field is editable and so is left out.
            if (field && !field->isEditable() && field->frame().x < 30) labels.push_back(field->stringValue());
        }
        EXPECT_EQ(labels, c.lines);
        // Five parts are common to all rows, and each line adds two: the slider with four lines
        // has 5 + 8 = 13 subviews, the text block with none has 5.
        EXPECT_EQ(row->subviews().size(), 5 + 2 * c.lines.size())
            << "the picture, the name, the dot, the lock and the gear, and a label and a control per line";
        row_check::expectLaidOutInside(*row);
        // The top line: the name, then the dot, the lock and the gear to its right.
        const double top = row->height() - KRVariable::kRowHeight;
        // x is the right edge of the part last looked at. It starts at the end of the name field
        // and moves on with each part, so an overlap or a wrong order fails.
        double x = v->nameField()->frame().x + v->nameField()->frame().width;
        // The parts have different pointer types; the casts give the braced list one common type,
        // without which it would not compile.
        for (const platform::View* part : {parts.dot.get(), static_cast<platform::View*>(parts.lock.get()),
                                           static_cast<platform::View*>(parts.gear.get())}) {
            EXPECT_GE(part->frame().y, top) << "on the top line";
            EXPECT_GE(part->frame().x, x) << "in order from the name rightwards";
            x = part->frame().x + part->frame().width;
        }
        EXPECT_GE(v->nameField()->frame().y, top) << "the name on the top line";
        // After the loop x is the gear's right edge: it must leave a gap, but one under 12 points.
        EXPECT_GT(row->width() - x, 0);
        EXPECT_LT(row->width() - x, 12) << "the gear keeps to the right edge";
        const size_t count = row->subviews().size();
        // A second request must return the same row and add nothing, otherwise the controls would
        // pile up on one another.
        EXPECT_EQ(v->containingListView(), row);
        EXPECT_EQ(row->subviews().size(), count) << "laid out once";
        // A note: its button at the right of the top line, the others moved left for it.
        v->setNewCommentString("a note");
        v->createNoteButton();
        ASSERT_TRUE(v->noteButton());
        EXPECT_EQ(v->noteButton()->superview(), row.get());
        row_check::expectLaidOutInside(*row);
        // The gear stood less than 12 points from the edge, so a note button to its right fits
        // inside the row only if the gear has moved left.
        EXPECT_GE(v->noteButton()->frame().x, parts.gear->frame().x + parts.gear->frame().width);
        EXPECT_GE(v->noteButton()->frame().y, top);
        v->setNewCommentString("");
        EXPECT_FALSE(v->noteButton());
        EXPECT_EQ(row->subviews().size(), count) << "the note's button leaves the row with the note";
        // With the button gone the gear is back at the right edge, so the space for the note is
        // given up too.
        EXPECT_LT(row->width() - (parts.gear->frame().x + parts.gear->frame().width), 12);
    }
}

// The lock on the row and the gear's item each lock and unlock, one undo
// step each; the lock shows the state, undone too.
TEST_F(VariableFixture, TheRowsLockAndTheGearsItemLockAndUnlockWithOneUndoStep) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingListView();
    platform::Button& lock = *v->row()->lock;
    EXPECT_EQ(lock.state(), platform::Button::kOff);
    // A click goes the whole way from the button to the variable, while the undos below go the
    // other way: the variable changes and the button has to follow.
    lock.click();
    EXPECT_TRUE(v->isLocked());
    EXPECT_EQ(lock.state(), platform::Button::kOn);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    v->valueField()->enter("9");
    EXPECT_NE(v->valueOfVariable(), 9) << "a locked variable refuses the typed value";
    lock.click();
    EXPECT_FALSE(v->isLocked());
    EXPECT_EQ(doc.undo.undoCount(), 2u);
    // Undoing the second click locks the variable again and undoing the first unlocks it, so the
    // lock passes through on before it ends at off.
    doc.undo.undo();
    EXPECT_TRUE(v->isLocked());
    EXPECT_EQ(lock.state(), platform::Button::kOn);
    doc.undo.undo();
    EXPECT_FALSE(v->isLocked());
    EXPECT_EQ(lock.state(), platform::Button::kOff);

    // The gear pops up the variable's menu; its lock item is the same step.
    std::shared_ptr<KRGearButton> gear = v->row()->gear;  // held: the row may go with disconnectUI
    ASSERT_TRUE(gear && gear->delegate());
    std::shared_ptr<platform::Menu> menu = gear->delegate()->gearMenuFor(*gear);
    ASSERT_TRUE(menu);
    EXPECT_EQ(app_test::menuTitles(*menu), app_test::menuTitles(*v->gearMenuFor()));
    // The count is taken afresh here, because the undos above have changed it; the menu's item
    // must add exactly one.
    const size_t before = doc.undo.undoCount();
    ASSERT_TRUE(menu->itemAtIndex(menu->indexOfItemWithTitle("Lock Variable"))->choose());
    EXPECT_TRUE(v->isLocked());
    EXPECT_EQ(lock.state(), platform::Button::kOn);
    EXPECT_EQ(doc.undo.undoCount(), before + 1);
    // A new menu is needed: the lock item's title follows the state and now reads "Unlock
    // Variable".
    menu = gear->delegate()->gearMenuFor(*gear);
    ASSERT_TRUE(menu->itemAtIndex(menu->indexOfItemWithTitle("Unlock Variable"))->choose());
    EXPECT_FALSE(v->isLocked());
    // A row let go of its variable pops up nothing.
    v->disconnectUI();
    // Holds either way, whether the gear has lost its delegate or the delegate gives no menu.
    EXPECT_FALSE(gear->delegate() && gear->delegate()->gearMenuFor(*gear));
}

// The dot shows while the variable is invalid, and a press on it tells why.
TEST_F(VariableFixture, TheRowsDotShowsWhileInvalidAndAPressTellsWhy) {
    auto v = doc.add(KRParameterValue::createValueFor(&doc), "v");
    v->containingListView();
    platform::View& dot = *v->row()->dot;
    EXPECT_TRUE(dot.isHidden());
    v->valueField()->enter("1+");
    EXPECT_FALSE(dot.isHidden());
    KRFloatingAlert::removeAlert();
    // The press is sent to the dot's view itself, so this also checks that the view passes it on
    // to its variable.
    dot.mouseDown(platform::Event());
    EXPECT_EQ(KRFloatingAlert::text(), *v->whyIsThisInvalid());
    v->valueField()->enter("2");
    EXPECT_TRUE(dot.isHidden());
}

// A row taken over by another variable of its kind answers to that one.
TEST_F(VariableFixture, ARowTakenOverAnswersToItsNewVariable) {
    auto a = doc.add(KRParameterValue::createValueFor(&doc), "a");
    auto b = doc.add(KRParameterValue::createValueFor(&doc), "b");
    // b is locked and a is not, so the lock's state after the move can only be b's.
    b->setLocked(true);
    a->containingListView();
    std::shared_ptr<platform::Button> lock = a->row()->lock;
    b->moveUIFrom(a.get());
    ASSERT_TRUE(b->row());
    EXPECT_FALSE(a->row());
    // The same button object has changed hands; no new row was built for b.
    EXPECT_EQ(b->row()->lock, lock);
    EXPECT_EQ(lock->state(), platform::Button::kOn) << "the lock shows the new variable's state";
    // The click must now reach b. Had the button kept its tie to a, a would be locked here and b
    // would stay locked.
    lock->click();
    EXPECT_FALSE(b->isLocked());
    EXPECT_FALSE(a->isLocked());
}
