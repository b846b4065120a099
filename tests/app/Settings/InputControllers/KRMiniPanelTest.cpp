/*
 * Tests how one shared floating panel takes in an object's view, lays it out in a window and lets
 * it go again. When connectToInput reaches the ShownObject held by the fixture, it makes a view
 * and hands it to the panel, and it drops that view when told to disconnect. Its counters let a
 * test tell a reconnect from a mere bringing forward. Since the panel outlives a single test, the
 * fixture resets it on both sides of one. The cases cover layout, the icon strip, closing, undo,
 * focus and the loss of a document.
 */
#include "app/Settings/InputControllers/KRMiniPanel.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"
#include "tests/app/AppTestSupport.h"

namespace {

// An object shown in the panel: it builds a compact view of a given size
// and counts how often it was connected and disconnected.
class ShownObject : public KRDependencyBase, public KRMiniPanelTarget, public KRMiniPanelController {
public:
    std::string className() const override { return "ShownObject"; }
    // The view gets its size before it is handed over, because the panel measures its window from
    // it: 200 by 60 here leads to a content size of 227 by 60. A later change of size has to be
    // followed by fitToShownView, as the icon strip test does. The object keeps its own reference
    // so that tests can reach the view while it is shown.
    void connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList& argument) override {
        ++connects;
        arguments.push_back(argument);
        view = std::make_shared<platform::View>();
        view->setFrameSize(width, height);
        panel.setViewForController(view, this);
        panel.setTitle("Shown");
    }
    // Dropping the reference makes a null view the sign that the disconnect reached this object,
    // which several tests check besides the counter.
    void disconnectFromMiniView() override {
        ++disconnects;
        view.reset();
    }
    // Null unless a test sets ownWindow. closeMiniViewForWindow has to match this window before it
    // touches the panel.
    std::shared_ptr<platform::Window> miniPanelTargetWindow() override { return ownWindow; }
    std::shared_ptr<platform::View> miniPanelIconView() override { return picture; }
    // While this is empty the panel falls back to image(), so a test sees "plain icon" until it
    // sets sharpIcon, which then wins.
    std::optional<std::string> multiResolutionImage() override { return sharpIcon; }
    std::optional<std::string> image() override { return "plain icon"; }
    bool answersSelect() const override { return true; }
    void select() override { ++selected; }

    double width = 200, height = 60;
    int connects = 0, disconnects = 0, selected = 0;
    std::vector<platform::PropertyList> arguments;
    std::shared_ptr<platform::View> view;
    std::shared_ptr<platform::Window> ownWindow;
    std::optional<std::string> sharpIcon;
    std::shared_ptr<platform::View> picture;
};

// It has the common base but not KRMiniPanelTarget, which is what makes connectToInput refuse it.
class NotShowable : public KRDependencyBase {};

struct MiniPanel : app_test::Fixture {
    MiniPanel() { KRMiniPanel::resetForTesting(); }
    // The destructor body runs before the members and the base are destroyed, so the panel lets go
    // of the shown object while that object and the fixture's document still exist.
    ~MiniPanel() override { KRMiniPanel::resetForTesting(); }
    KRMiniPanel& panel() { return *KRMiniPanel::sharedPanel(); }
    std::shared_ptr<ShownObject> shown = std::make_shared<ShownObject>();
};

}  // namespace

TEST_F(MiniPanel, TheWindowHoldsTheViewBesideTheIconStripCentredAbovePointer) {
    platform::Application::setMouseLocation(500, 300);
    ASSERT_TRUE(KRMiniPanel::connectToInput(shown.get(), platform::PropertyList::string("Title")));
    ASSERT_TRUE(panel().isOpen());
    // Kept to compare with later, so the check does not depend on how many windows were made
    // before this point.
    const int made = panel().windowsMade();
    auto window = panel().miniWindow();
    // The icon strip takes 27 points on the left: 200 + 27 = 227 wide, and the view starts at x =
    // 27. The height is the view's own.
    EXPECT_EQ(window->contentSize(), (KRMiniPanelWindow::Size{227, 60}));
    EXPECT_EQ(panel().shownViewOrigin(), (KRMiniPanelWindow::Point{27, 0}));
    // The window is centred on the pointer and starts 20 points above it: 227 / 2 = 113.5 rounds
    // to 114, so x = 500 - 114 = 386 and y = 300 + 20 = 320.
    EXPECT_EQ(window->frameOrigin(), (KRMiniPanelWindow::Point{386, 320}));
    EXPECT_EQ(window->title(), "Shown");
    EXPECT_EQ(panel().shownView(), shown->view);
    EXPECT_EQ(shown->view->window(), window);
    // What a display shows: a floating panel without a menu bar of its own,
    // its frame on the screen, the view inside its content beside the strip;
    // the target brings it forward when it wants.
    EXPECT_TRUE(window->isFloatingPanel() && !window->showsMenuBar());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->frame(), (platform::GraphicsRect{386, 320, 227, 60}));
    ASSERT_TRUE(window->contentView());
    EXPECT_EQ(window->contentView()->frame(), (platform::GraphicsRect{0, 0, 227, 60}));
    EXPECT_EQ(shown->view->superview(), window->contentView().get());
    EXPECT_EQ(shown->view->frameOrigin(), (platform::GraphicsPoint{27, 0}));
    EXPECT_EQ(panel().icon(), "plain icon");
    EXPECT_EQ(panel().controller(), shown.get());
    panel().selectController();
    EXPECT_EQ(shown->selected, 1);

    // Halves of the width round away from zero: 201 + 27 = 228, 229 / 2 = 114.5 -> 115.
    auto other = std::make_shared<ShownObject>();
    other->width = 202;
    other->sharpIcon = "sharp icon";
    // A pointer left of zero and between two points shows that only the half width is rounded, not
    // the pointer's position: x becomes -10.5 - 115 = -125.5.
    platform::Application::setMouseLocation(-10.5, 0);
    KRMiniPanel::connectToInput(other.get(), {});
    EXPECT_EQ(panel().miniWindow()->frameOrigin(), (KRMiniPanelWindow::Point{-10.5 - 115, 20}));
    EXPECT_EQ(panel().icon(), "sharp icon");
    EXPECT_EQ(panel().windowsMade(), made) << "resized and moved, not made again";
    // The window pointer taken for the first object still serves here, because the second object
    // is shown in the same window. Its content has followed the new width, 202 + 27 = 229.
    EXPECT_EQ(window->contentView()->frame(), (platform::GraphicsRect{0, 0, 229, 60}));
    EXPECT_EQ(shown->view, nullptr) << "the first object took its view back";
    ASSERT_EQ(window->contentView()->subviews().size(), 2u) << "the strip and the new view alone";
    EXPECT_EQ(window->contentView()->subviews()[1], other->view);
}

TEST_F(MiniPanel, TheStripShowsTheControllersIconViewAtItsTopUntilAnotherObjectShows) {
    shown->picture = std::make_shared<platform::View>();
    // The view must be taller than the picture's 19 points plus the 4 above it, so that the top
    // position can be told from the bottom one.
    shown->height = 100;
    ASSERT_TRUE(KRMiniPanel::connectToInput(shown.get(), {}));
    EXPECT_EQ(panel().iconView(), shown->picture);
    EXPECT_EQ(panel().miniWindow()->iconView(), shown->picture);
    // In the strip (y up): a point from each side, 4 points under its top, a row icon's proportions.
    const platform::View* strip = shown->picture->superview();
    ASSERT_TRUE(strip && strip->superview() == panel().miniWindow()->contentView().get());
    // With a height of 100 the picture's y is 100 - 19 - 4 = 77, and its width is the strip's 27
    // less one point on either side, 25.
    EXPECT_EQ(shown->picture->frame(), (platform::GraphicsRect{1, 100 - 19 - 4, 25, 19}));
    // Made taller, the picture stays at the top.
    shown->height = 150;
    // The panel is told of the new size by fitToShownView. The picture then has to move from y =
    // 77 to 150 - 19 - 4 = 127, since y counts from the bottom.
    shown->view->setFrameSize(200, 150);
    panel().fitToShownView();
    EXPECT_EQ(shown->picture->frame().y, 150 - 19 - 4);
    // Another object without a picture: the strip loses the first one's.
    auto other = std::make_shared<ShownObject>();
    ASSERT_TRUE(KRMiniPanel::connectToInput(other.get(), {}));
    EXPECT_EQ(panel().iconView(), nullptr);
    // Checked on the picture itself: forgetting it in iconView() alone would leave it drawn in the
    // strip.
    EXPECT_EQ(shown->picture->superview(), nullptr);
    // Shown again and closed: the picture goes with the panel's content.
    ASSERT_TRUE(KRMiniPanel::connectToInput(shown.get(), {}));
    EXPECT_NE(shown->picture->superview(), nullptr);
    KRMiniPanel::closeMiniView();
    EXPECT_EQ(panel().iconView(), nullptr);
    EXPECT_EQ(shown->picture->superview(), nullptr);
}

TEST_F(MiniPanel, TheSameObjectComesForwardADifferentArgumentReconnectsAndOthersAreRefused) {
    KRMiniPanel::connectToInput(shown.get(), platform::PropertyList::string("x"));
    KRMiniPanel::connectToInput(shown.get(), platform::PropertyList::string("x"));
    // An empty argument does not count as a different one, so this call brings the window forward
    // like the one before it. The first call connects without ordering the window front, which is
    // why three calls give a count of 2.
    KRMiniPanel::connectToInput(shown.get(), {});
    EXPECT_EQ(shown->connects, 1);
    EXPECT_EQ(panel().miniWindow()->orderedFrontCount(), 2);
    // A new argument for the object already shown goes through a full disconnect and connect, so
    // the object can build its view afresh for it.
    KRMiniPanel::connectToInput(shown.get(), platform::PropertyList::string("y"));
    EXPECT_EQ(shown->disconnects, 1);
    EXPECT_EQ(shown->connects, 2);
    EXPECT_EQ(panel().currentArgument(), platform::PropertyList::string("y"));

    // The refusal has to come before the current object is disconnected. The checks below would
    // otherwise find no target and a second disconnect.
    auto refused = std::make_shared<NotShowable>();
    EXPECT_FALSE(KRMiniPanel::connectToInput(refused.get(), {}));
    EXPECT_TRUE(app_test::received("Doesn't respond to connectToMiniView:argument:"));
    EXPECT_EQ(panel().currentTarget(), shown.get()) << "it keeps showing what it showed";
    EXPECT_EQ(shown->disconnects, 1);
}

TEST_F(MiniPanel, TheCloseBoxDisconnectsTheObjectAndTheNextOneGetsANewWindow) {
    KRMiniPanel::connectToInput(shown.get(), {});
    auto first = panel().miniWindow();
    const int made = panel().windowsMade();
    // The panel has to compare the closing window with its own, or closing this one would
    // disconnect the shown object.
    auto unrelated = std::make_shared<platform::Window>();
    unrelated->close();
    EXPECT_TRUE(panel().isOpen()) << "another window's closing is ignored";

    first->close();  // the user's close box
    EXPECT_FALSE(panel().isOpen());
    EXPECT_EQ(shown->disconnects, 1);
    EXPECT_EQ(panel().currentTarget(), nullptr);
    EXPECT_EQ(shown->view, nullptr) << "it took its controls back";

    // A window closed by the user is not used again, unlike the resized window in the layout test,
    // so the count of windows made goes up by one.
    KRMiniPanel::connectToInput(shown.get(), {});
    EXPECT_NE(panel().miniWindow(), first);
    EXPECT_EQ(panel().windowsMade(), made + 1);
    KRMiniPanel::closeMiniView();
    EXPECT_FALSE(panel().isOpen());
    EXPECT_EQ(shown->disconnects, 2);
}

TEST_F(MiniPanel, EscapeClosesThePanelUnlessAFieldIsBeingEdited) {
    auto field = std::make_shared<platform::TextField>();
    shown->width = 100;
    KRMiniPanel::connectToInput(shown.get(), {});
    auto window = panel().miniWindow();
    // The field sits inside the shown view and is made first responder before typing, so that an
    // edit is in progress when Escape arrives.
    shown->view->addSubview(field);
    window->makeFirstResponder(field.get());
    field->typeText("12");
    const platform::Event escape = platform::Event::key(platform::KeyCode::kEscape, 0, "\x1b");
    window->sendEvent(escape);
    EXPECT_TRUE(panel().isOpen()) << "the field being edited takes Escape";
    // Entering the text ends the edit. The same event, sent a second time, now finds no field to
    // take it and closes the window.
    field->enter("12");
    window->sendEvent(escape);
    EXPECT_FALSE(panel().isOpen());
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(shown->disconnects, 1);
}

TEST_F(MiniPanel, UndoInThePanelIsTheShownObjectsDocumentsUndo) {
    shown->setDocument(&doc);
    int value = 0;
    // The action is registered with the document and not with the panel, so value can become 1
    // only if the window finds its way to the shown object's undo.
    doc.undo.registerUndo([&] { value = 1; });
    KRMiniPanel::connectToInput(shown.get(), {});
    auto window = panel().miniWindow();
    EXPECT_TRUE(window->validateMenuItem("undo:"));
    EXPECT_FALSE(window->validateMenuItem("redo:"));
    window->undo();
    EXPECT_EQ(value, 1);
    // The one registered action has been used up, so there is nothing left to undo.
    EXPECT_FALSE(window->validateMenuItem("undo:"));
    EXPECT_EQ(panel().document(), nullptr) << "the panel belongs to no document";
    // The shown object may lose its document while the window is open. Validation then has to
    // answer false instead of reaching for an undo manager.
    shown->setDocument(nullptr);
    EXPECT_FALSE(window->validateMenuItem("undo:"));
}

TEST_F(MiniPanel, FocusMovesInReadingOrderAndTextFieldsSilenceTheColourWells) {
    int deactivations = 0;
    // The callback counts how often the panel silences the colour wells. It is set before the
    // window exists, and focus changes made later in that window still reach it.
    KRMiniPanel::setDeactivateAllColorWells([&] { ++deactivations; });
    KRMiniPanel::connectToInput(shown.get(), {});
    auto window = panel().miniWindow();
    platform::TextField topRight, topLeft, below;
    platform::View hidden;
    hidden.setHidden(true);
    // The views are given out of order with their positions, y counting up. Reading order is top
    // row first and left to right within a row: topLeft, topRight, below. The hidden view would
    // come first at y = 50, so finding topLeft first proves that it is skipped.
    window->setKeyViews({{&below, {0, 10}}, {&topRight, {80, 40}}, {&hidden, {0, 50}}, {&topLeft, {0, 40}}});
    // With no view to start from, the search begins at the first in reading order.
    window->selectKeyViewFollowingView(nullptr);
    EXPECT_EQ(window->firstResponder(), &topLeft);
    window->selectKeyViewFollowingView(&topLeft);
    EXPECT_EQ(window->firstResponder(), &topRight);
    window->selectKeyViewFollowingView(&topRight);
    EXPECT_EQ(window->firstResponder(), &below);
    window->selectKeyViewFollowingView(&below);
    EXPECT_EQ(window->firstResponder(), &topLeft) << "round again";
    // Going backwards from the first view wraps to the last, the mirror of the step above.
    window->selectKeyViewPrecedingView(&topLeft);
    EXPECT_EQ(window->firstResponder(), &below);
    // The lowest field gained focus twice, once going forwards and once backwards, and asked to be
    // scrolled into view both times.
    EXPECT_EQ(below.scrollRequestCount(), 2);
    // Five focus moves so far, each landing on a text field, give five calls. A plain view, as the
    // next check shows, adds none.
    EXPECT_EQ(deactivations, 5);
    platform::View plain;
    window->makeFirstResponder(&plain);
    EXPECT_EQ(deactivations, 5);

    // A document window that closes ends editing in the panel for its objects.
    shown->ownWindow = std::make_shared<platform::Window>();
    window->makeFirstResponder(&topLeft);
    // This window is not the shown object's own, so editing goes on. The temporary lives until the
    // end of the statement, so the raw pointer stays valid during the call.
    KRMiniPanel::closeMiniViewForWindow(std::make_shared<platform::Window>().get());
    EXPECT_EQ(window->firstResponder(), &topLeft);
    KRMiniPanel::closeMiniViewForWindow(shown->ownWindow.get());
    EXPECT_EQ(window->firstResponder(), nullptr);
}

TEST_F(MiniPanel, AnInputThatGoesOrLosesItsDocumentWhileShownClosesThePanel) {
    auto input = connect(std::make_shared<KRTextInputController>(), "Name");
    // The base of the inputs shows nothing of its own; a shown input is the target.
    ASSERT_TRUE(KRMiniPanel::connectToInput(input.get(), {}));
    // The input keeps a link back to the panel showing it, and that link must be cleared on
    // disconnect. The check after the next connection relies on this.
    EXPECT_EQ(input->miniView(), &panel());
    KRMiniPanel::connectToInput(shown.get(), {});
    EXPECT_EQ(input->miniView(), nullptr) << "disconnected when another object shows";

    KRMiniPanel::connectToInput(input.get(), {});
    KRMiniPanel::connectToInput(shown.get(), {});  // gives the panel a window
    // This input supplies no view, so the panel counts as open here through the window made for
    // the object before it.
    KRMiniPanel::connectToInput(input.get(), {});
    EXPECT_TRUE(panel().isOpen());
    // Losing the document has to reach the panel through the input itself, as nothing else tells
    // the panel to close.
    input->setDocument(nullptr);
    EXPECT_FALSE(panel().isOpen());
}
