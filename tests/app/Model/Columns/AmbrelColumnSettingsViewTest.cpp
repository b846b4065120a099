// A column's settings panel: opening and closing, the toggle view's content,
// the note button and window with undo, and the tool tips.
#include <gtest/gtest.h>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/Model/Columns/ColumnTestSupport.h"

using namespace column_test;
using app_test::received;

namespace {

struct ColumnPanel : Fixture {
    // Makes a view of a chosen height, so that a change of the box height can be traced to the
    // view placed in the toggle area.
    std::shared_ptr<platform::View> view(double height) {
        auto v = std::make_shared<platform::View>();
        v->setFrameSize(260, height);
        return v;
    }
    // The panel is dereferenced without a check, so containingListView has to be called on the
    // column before this.
    double boxHeight(AmbrelColumn& c) { return c.settingsPanel()->rectForBox().height; }
};

TEST_F(ColumnPanel, OpeningAndClosingGrowAndShrinkTheBoxByTheToggleView) {
    auto c = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    // Asking for the list view builds the panel; until then viewExists is false and there is no
    // box to measure.
    ASSERT_NE(c->containingListView(), nullptr);
    EXPECT_TRUE(c->viewExists());
    const double closed = boxHeight(*c);
    c->setViewInsideToggleView(view(120));
    EXPECT_EQ(boxHeight(*c), closed);  // closed: the toggle view takes no room
    c->openToggle();
    EXPECT_EQ(boxHeight(*c), closed + 120);
    EXPECT_EQ(c->disclosureButton()->state(), platform::Button::kOn);
    c->openToggle();  // an open panel stays as it is
    EXPECT_EQ(boxHeight(*c), closed + 120);
    c->setViewInsideToggleView(view(50));  // while open: by 50 less the old 120
    EXPECT_EQ(boxHeight(*c), closed + 50);
    c->closeToggle();
    EXPECT_EQ(boxHeight(*c), closed);

    // The triangle opens it, and the panel asks to be scrolled into sight.
    c->disclosureButton()->click();
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(boxHeight(*c), closed + 50);
    // The rectangle asked for begins 2 above and 2 left of the box and is 4 higher than it: closed
    // + 50 + 4 gives closed + 54. The width is the box's own.
    EXPECT_EQ(*c->settingsPanel()->lastScrollRequest(),
              (platform::GraphicsRect{-2, -2, c->settingsPanel()->rectForBox().width, closed + 54}));
    VQDraggableViewsController list;
    // The list passed in is empty, so folding the panel does not depend on the column being in it.
    c->compressTheView(list);
    EXPECT_FALSE(c->isOpen());
}

TEST_F(ColumnPanel, TheViewListRestacksWhenAPanelOpens) {
    auto a = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    auto b = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    VQViewList list;
    list.addSubview(a->containingListView());
    list.addSubview(b->containingListView());
    a->setViewInsideToggleView(view(80));
    const double before = b->settingsPanel()->frameOrigin().y;
    a->openToggle();
    // The test asks for no new layout itself. Opening the first panel has to move the second down
    // by the full 80 of the view inside.
    EXPECT_EQ(b->settingsPanel()->frameOrigin().y, before + 80);
}

TEST_F(ColumnPanel, ANoteClearedInItsWindowGoesAndUndoBringsItBack) {
    auto c = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    c->setName("speed");
    // Called for its effect: the panel must exist before its width can be measured and the note
    // button can appear.
    c->containingListView();
    const double width = c->settingsPanel()->width();
    c->addNote();
    ASSERT_NE(c->commentButton(), nullptr);
    // The note button is 21 wide, but the panel reserves 30 on the right and grows by the same
    // amount.
    EXPECT_EQ(c->settingsPanel()->emptySpaceOnRight(), 30);
    EXPECT_EQ(c->settingsPanel()->width(), width + 30);
    EXPECT_EQ(c->commentButton()->frame().width, 21);
    ASSERT_NE(c->controllerForComment(), nullptr);
    EXPECT_TRUE(c->controllerForComment()->isShown());
    EXPECT_EQ(c->commentButton()->imageName(), "MBCommentOn");

    // One edit in the note window: the text reaches the column when it ends.
    auto type = [&c](const std::string& text) {
        // The window is looked up at each use because it is null once closed, so this helper may
        // be called only while the note window is open.
        MBCommentController& window = *c->controllerForComment();
        window.textDidBeginEditing();
        window.textDidChange(text);
        window.textDidEndEditing();
    };
    type("in m/s");
    EXPECT_EQ(c->commentButton()->toolTipAtPoint({5, 5}), "in m/s");
    // This is a second edit and a second undo step. The window is still open, so the helper can be
    // used again.
    type("");
    c->toggleNodePopUp();  // the window closes
    // Closing the window over an empty text removes the window, the button and the 30 of extra
    // width together. The note then counts as absent, not as an empty string.
    EXPECT_EQ(c->controllerForComment(), nullptr);
    EXPECT_EQ(c->commentButton(), nullptr);
    EXPECT_EQ(c->settingsPanel()->emptySpaceOnRight(), 0);
    EXPECT_EQ(c->settingsPanel()->width(), width);
    EXPECT_FALSE(c->commentForComputation().has_value());

    doc.undo.undo();  // the clearing
    // The steps come back in reverse order: first the text from before the clearing, then the
    // state before any text.
    EXPECT_EQ(c->commentForComputation(), "in m/s");
    ASSERT_NE(c->commentButton(), nullptr);
    // The text is back although the window was closed, so the button shows the Off image, unlike
    // the On image seen while the window was open.
    EXPECT_EQ(c->commentButton()->imageName(), "MBCommentOff");
    EXPECT_EQ(c->settingsPanel()->emptySpaceOnRight(), 30);
    doc.undo.undo();  // the first text
    EXPECT_FALSE(c->commentForComputation().has_value());
    EXPECT_EQ(c->commentButton(), nullptr);
}

TEST_F(ColumnPanel, AColumnWithoutAPanelChangesOnlyItsNoteAndOpenState) {
    auto c = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    // None of the calls up to the first containingListView has a panel to work on. They must cope
    // with missing views and still keep the open state and the note.
    c->addNote();
    c->toggleNodePopUp();
    c->setViewInsideToggleView(view(40));
    c->changeToggleViewSizeBy(10);
    c->openToggle();
    c->setUpForEditing(true);
    EXPECT_TRUE(c->isOpen());
    EXPECT_EQ(c->controllerForComment(), nullptr);
    EXPECT_EQ(c->commentButton(), nullptr);
    c->setNewCommentString("kept");
    EXPECT_EQ(c->commentForComputation(), "kept");
    EXPECT_FALSE(c->viewExists());
    // A panel made later shows the note's button at once.
    c->containingListView();
    EXPECT_NE(c->commentButton(), nullptr);
    // Clearing the view drops the panel and its button, while the note stays because the column
    // holds it and not the view.
    c->clearView();
    EXPECT_FALSE(c->viewExists());
    EXPECT_EQ(c->commentButton(), nullptr);
    EXPECT_EQ(c->commentForComputation(), "kept");
}

TEST_F(ColumnPanel, ToolTipsNameTheColumnAndShowTheNote) {
    auto c = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    c->containingListView();
    const std::string tip = c->toolTipForColumn();
    EXPECT_EQ(c->imageView()->toolTipAtPoint({1, 1}), tip);  // no name: the kind's text alone
    c->setName("speed");
    // The text saved before the column had a name is still the second line, so toolTipForColumn
    // gives the kind's text and the name is put in front of it.
    EXPECT_EQ(c->imageView()->toolTipAtPoint({1, 1}), "speed\n" + tip);
    platform::View other;
    // The view passed here is not one of the column's, and it gets the placeholder text.
    EXPECT_EQ(c->viewStringForToolTip(other, 0, {}, 0), "Not set");
}

}  // namespace

TEST_F(ColumnPanel, AnotherColumnsPanelIsTakenOverWithTheTakersStateAndLetGoCleanly) {
    auto from = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    auto to = doc.add(KRDataColumnSpecified::createEmptyFor(&doc));
    from->setName("from");
    to->setName("to");
    // The taker gets its note and its open state before it has any panel, so what the controls
    // show afterwards must come from the column and not from the panel's former holder.
    to->changeCommentStringWithUndo("a note");
    to->openToggle();
    // The panel and its buttons are held here so that they can still be examined after each column
    // has let them go.
    const std::shared_ptr<platform::View> panel = from->containingView();
    const std::shared_ptr<platform::Button> disclosure = from->disclosureButton(), help = from->helpButton(),
                                            gotoColumn = from->gotoColumnButton();
    to->moveUIFrom(from.get());
    EXPECT_FALSE(from->viewExists());
    EXPECT_FALSE(from->disclosureButton());
    EXPECT_FALSE(from->listNameField());
    // The same panel object changes hands and no new one is built, so whatever in it pointed at
    // the former column has to be set again.
    EXPECT_EQ(to->settingsPanel(), panel);
    EXPECT_EQ(to->listNameField()->stringValue(), "to");
    // With the old target left in place, a click on the triangle would still go to the column that
    // gave the panel up.
    EXPECT_EQ(disclosure->target(), to.get());
    EXPECT_EQ(disclosure->state(), platform::Button::kOn);  // the taker is open
    EXPECT_EQ(help->target(), to.get());
    EXPECT_EQ(help->action(), "showHelp:");
    EXPECT_EQ(gotoColumn->target(), to.get());
    EXPECT_TRUE(gotoColumn->isHidden());  // not shown in the grid
    ASSERT_TRUE(to->commentButton());      // the taker's note
    // The former holder had no note, so this button has to be added to the panel when it is taken
    // over.
    EXPECT_EQ(to->commentButton()->superview(), panel.get());

    // Something that is not a column gives nothing over.
    app_test::clearMessages();
    // A text setting stands in for the wrong kind of object. The messages were cleared just
    // before, so the one found below comes from this call.
    to->moveUIFrom(to->nameField());
    EXPECT_TRUE(received("Wrong type - KRDataColumnSpecified"));
    EXPECT_EQ(to->settingsPanel(), panel);

    // Let go, the controls still held elsewhere no longer reach the column.
    to->disconnectUI();
    EXPECT_FALSE(to->viewExists());
    // The local pointers keep the buttons alive past the panel, which is why their targets have to
    // be emptied.
    EXPECT_EQ(disclosure->target(), nullptr);
    EXPECT_EQ(help->target(), nullptr);
    EXPECT_EQ(gotoColumn->target(), nullptr);
    // Only the interface is let go; the column's own data stays.
    EXPECT_EQ(to->name(), "to");
}
