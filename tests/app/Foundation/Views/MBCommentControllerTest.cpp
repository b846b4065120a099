#include "app/Foundation/Views/MBCommentController.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/Popover.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/TextField.h"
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

TEST(MBCommentController, ItsPopoverIsOnTheScreenWithTheNoteInAFieldAndAUserCloseHandsTheTextOverOnce) {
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
    const auto& field = owner.controller->textField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->superview(), popover.contentView().get());
    EXPECT_EQ(field->stringValue(), "first note");
    // The user types in the field, then closes the popover on the screen.
    field->beginEditing();
    field->typeText("typed on the screen");
    popover.close();
    EXPECT_EQ(owner.note, "typed on the screen");
    EXPECT_EQ(owner.handedOver, 1);
    EXPECT_EQ(owner.closings, 1);
    EXPECT_FALSE(owner.controller);  // the owner let it go while told
    EXPECT_EQ(screen.closedCount, 1);
    // The button again: a new popover; the button once more takes it off the screen.
    owner.press();
    EXPECT_EQ(screen.shownCount, 2);
    EXPECT_EQ(owner.controller->textField()->stringValue(), "typed on the screen");
    owner.press();
    EXPECT_EQ(screen.shown, nullptr);
    EXPECT_EQ(screen.closedCount, 2);
    EXPECT_EQ(owner.closings, 2);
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
