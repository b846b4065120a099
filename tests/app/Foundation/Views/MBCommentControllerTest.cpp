#include "app/Foundation/Views/MBCommentController.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Popover.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/TextView.h"
#include "platform/UI/VisualEffectView.h"

namespace {

// An owner that keeps its note and one controller while the note shows, as
// columns, variables and commands do.
struct NoteOwner : MBCommentControllerDelegate {
    std::string commentForPopupWindow() const override { return note; }
    void setNewCommentString(const std::string& text) override {
        note = text;
        ++handedOver;
    }
    void commentWindowClosed() override {
        ++closings;
        controller.reset();  // lets the window go while it tells
    }
    // The note button.
    void press() {
        if (controller) {
            controller->closeWindow();
            return;
        }
        controller = std::make_unique<MBCommentController>(this);
        controller->displaySideView(&button);
    }

    std::string note = "first note";
    platform::Button button;
    std::unique_ptr<MBCommentController> controller;
    int handedOver = 0, closings = 0;
};

TEST(MBCommentController, TheNoteButtonShowsThenHidesTheNoteAndTheOwnerHearsEachClosing) {
    NoteOwner owner;
    owner.button.setFrame({40, 10, 20, 20});
    for (int round = 1; round <= 2; ++round) {
        owner.press();
        ASSERT_TRUE(owner.controller);
        EXPECT_TRUE(owner.controller->isShown());
        EXPECT_TRUE(owner.controller->isVisible());
        EXPECT_EQ(owner.controller->contentString(), "first note");
        EXPECT_EQ(owner.controller->anchor(), &owner.button);
        EXPECT_EQ(owner.controller->positioningRect(), (platform::GraphicsRect{0, 0, 20, 20}));
        EXPECT_EQ(owner.controller->preferredEdge(), MBCommentController::Edge::MaxX);
        owner.press();
        EXPECT_FALSE(owner.controller);
        EXPECT_EQ(owner.closings, round);
    }
    // Closed by the system (a click elsewhere): told once as well.
    owner.press();
    owner.controller->popoverDidClose();
    EXPECT_EQ(owner.closings, 3);
    EXPECT_EQ(owner.handedOver, 0);  // nothing was edited
}

// The screen: it holds the popover shown and closes it as a user's press
// outside or Escape does.
struct Screen : platform::Presenter {
    Screen() { setCurrent(this); }
    ~Screen() override { setCurrent(nullptr); }
    void popoverShown(platform::Popover& p) override {
        shown = &p;
        ++shownCount;
    }
    void popoverClosed(platform::Popover& p) override {
        if (shown == &p) shown = nullptr;
        ++closedCount;
    }
    platform::Popover* shown = nullptr;
    int shownCount = 0, closedCount = 0;
};

TEST(MBCommentController, ItsPopoverShowsTheNoteInATextViewAndAUserCloseHandsTheLinesOverOnce) {
    Screen screen;
    NoteOwner owner;
    owner.button.setFrame({40, 10, 20, 20});
    owner.press();
    ASSERT_NE(screen.shown, nullptr);
    platform::Popover& popover = *screen.shown;
    EXPECT_EQ(popover.positioningView(), &owner.button);
    EXPECT_EQ(popover.preferredEdge(), platform::Popover::Edge::MaxX);
    EXPECT_EQ(popover.behavior(), platform::Popover::Behavior::Transient);
    EXPECT_EQ(popover.contentView(), owner.controller->contentView());
    const std::shared_ptr<platform::TextView> view = owner.controller->commentView();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->superview(), popover.contentView().get());
    EXPECT_EQ(view->string(), "first note");
    // The system font at the system size; the caret after the note, nothing selected.
    ASSERT_TRUE(view->font());
    EXPECT_EQ(view->font()->pointSize(), MBCommentController::kSystemFontSize);
    EXPECT_EQ(view->selectedRange(), (platform::TextView::Range{10, 0}));
    // Room for more than one line.
    EXPECT_GT(view->frame().height, 3 * MBCommentController::kSystemFontSize);
    // The user types two lines in the view, then closes the popover on the screen.
    view->insertText(", then");
    view->insertNewline();
    view->insertText("a second line");
    EXPECT_EQ(owner.controller->contentString(), "first note, then\na second line");
    EXPECT_EQ(owner.handedOver, 0);  // handed over when the edit ends, not at each key
    popover.close();
    EXPECT_EQ(owner.note, "first note, then\na second line");
    EXPECT_EQ(owner.handedOver, 1);
    EXPECT_EQ(owner.closings, 1);
    EXPECT_FALSE(owner.controller);  // the owner let it go while told
    EXPECT_EQ(screen.closedCount, 1);
    // The button again: a new popover shows both lines; the button once more takes it off the screen.
    owner.press();
    EXPECT_EQ(screen.shownCount, 2);
    EXPECT_EQ(owner.controller->commentView()->lines(),
              (std::vector<std::string>{"first note, then", "a second line"}));
    owner.press();
    EXPECT_EQ(screen.shown, nullptr);
    EXPECT_EQ(screen.closedCount, 2);
    EXPECT_EQ(owner.closings, 2);
    EXPECT_EQ(owner.handedOver, 1);  // nothing was edited the second time
}

TEST(MBCommentController, LeavingTheTextViewHandsTheTextOverAndLeavesNoTypingToUndo) {
    NoteOwner owner;
    owner.press();
    const std::shared_ptr<platform::TextView> view = owner.controller->commentView();
    view->insertText("!");
    view->insertNewline();
    view->insertText("x");
    ASSERT_TRUE(view->canUndoTyping());
    EXPECT_TRUE(owner.controller->textIsBeingEdited());
    view->endEditing();  // the user left the view
    EXPECT_EQ(owner.note, "first note!\nx");
    EXPECT_EQ(owner.handedOver, 1);
    EXPECT_FALSE(owner.controller->textIsBeingEdited());
    EXPECT_FALSE(view->canUndoTyping());
    EXPECT_FALSE(view->undoTyping());
    EXPECT_EQ(view->string(), "first note!\nx");
    // Back in the view: its undo reaches no further than this edit's typing.
    view->insertText("y");
    ASSERT_TRUE(view->undoTyping());
    EXPECT_FALSE(view->undoTyping());
    EXPECT_EQ(view->string(), "first note!\nx");
    owner.press();
    EXPECT_EQ(owner.handedOver, 2);
}

TEST(MBCommentController, ShowingTwiceClosesAndControlOpensOnTheLeft) {
    NoteOwner owner;
    platform::EventQueue::setCurrentModifiers({.control = true});
    MBCommentController window(&owner);
    window.displaySideView(&owner.button);
    platform::EventQueue::setCurrentModifiers({});
    EXPECT_EQ(window.preferredEdge(), MBCommentController::Edge::MinX);
    window.displaySideView(&owner.button);
    EXPECT_FALSE(window.isShown());
    EXPECT_EQ(owner.closings, 1);
}

TEST(MBCommentController, EndingAnEditHandsTheTextOverEvenWhenNothingWasTyped) {
    NoteOwner owner;
    owner.press();
    MBCommentController& window = *owner.controller;
    window.textDidBeginEditing();
    window.textDidEndEditing();
    EXPECT_EQ(owner.handedOver, 1);
    EXPECT_EQ(owner.note, "first note");
    window.textDidEndEditing();  // no edit running: nothing more
    EXPECT_EQ(owner.handedOver, 1);
    window.textDidBeginEditing();
    window.textDidChange("second note");
    EXPECT_TRUE(window.textChanged());
    // Closing while typing hands the text over before the owner hears of the closing.
    owner.press();
    EXPECT_EQ(owner.note, "second note");
    EXPECT_EQ(owner.handedOver, 2);
    EXPECT_EQ(owner.closings, 1);
}

TEST(MBCommentController, ANilTextShowsAnEmptyNoteAndTheContentTakesTheAppearance) {
    NoteOwner owner;
    platform::Application::setUsingDarkMode(true);
    owner.press();
    platform::Application::setUsingDarkMode(false);
    MBCommentController& window = *owner.controller;
    const int checks = window.textChecks();
    window.setContentString(nullptr);
    EXPECT_EQ(window.contentString(), "");
    EXPECT_EQ(window.textChecks(), checks + 1);
    ASSERT_TRUE(window.contentView());
    EXPECT_EQ(window.contentView()->appearance(), platform::VisualEffectView::Appearance::DarkAqua);
    EXPECT_FALSE(MBCommentController::popoverShouldDetach());
}

TEST(MBCommentController, WithoutADelegateItAnswersNeutrally) {
    MBCommentController window(nullptr);
    window.displaySideView(nullptr);
    EXPECT_TRUE(window.isShown());
    EXPECT_EQ(window.contentString(), "");
    window.textDidBeginEditing();
    window.closeWindow();
    EXPECT_FALSE(window.isShown());
}

}  // namespace
