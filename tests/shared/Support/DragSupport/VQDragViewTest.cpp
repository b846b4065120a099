// The drag view on its own: click or drag, what it draws, drops onto it, and
// the toggle view's heights.
#include "shared/Support/DragSupport/VQDragView.h"

#include <gtest/gtest.h>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/DragSupport/VQDragViewDelegate.h"
#include "shared/Support/DragSupport/VQDragViewWithToggle.h"
#include "tests/shared/Support/DragSupport/ListViewTestSupport.h"

namespace drag_test {
namespace {

using platform::Event;
using platform::EventType;

// A delegate that logs what the view sends it.
struct Recorder : VQDragViewDelegate {
    // Every operation except PropertyList is answered, so the calls a test is interested in reach
    // the log.
    bool answersDragViewOperation(VQDragViewDelegateOperation op) const override {
        return op != VQDragViewDelegateOperation::PropertyList;
    }
    void userSelectedDragViewWithEvent(VQDragView&, const Event&) override { log.push_back("selected"); }
    void userDeselectedDragViewWithEvent(VQDragView&, const Event&) override { log.push_back("deselected"); }
    void deselectAll() override { log.push_back("deselectAll"); }
    // Offers no types, so a drag gets as far as this question and no drag session follows. "types"
    // in the log therefore means that the view took the gesture for a drag.
    std::optional<std::vector<std::string>> whatTypesToDragForDragViewError(VQDragView&, std::string&) override {
        log.push_back("types");
        return std::nullopt;
    }
    void keyDownInViewWithEvent(platform::View* v, const Event& e) override { log.push_back("key " + std::to_string(e.keyCode)); }
    void recalculateKeyViewLoop() override { log.push_back("keyLoop"); }
    std::vector<std::string> log;
};

struct DragViewTest : ::testing::Test {
    DragViewTest() {
        platform::EventTracking::resetForTesting();
        window->setFrame({0, 0, 300, 100});
        window->setContentView(content);
        view->setFrame({10, 10, 200, 20});
        content->addSubview(view);
        view->setDelegate(&recorder);
    }
    // A press at the view's (10, 10), a drag of (dx, dy), a release.
    void press(double dx, double dy, unsigned flags = 0) {
        const platform::GraphicsPoint at = view->convertPointToView({10, 10}, nullptr);
        // Three events are queued: a time-out, the drag and the release. They must be in place
        // before the press, whose handling reads them.
        platform::EventTracking::postTimeOut();
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseDragged, {at.x + dx, at.y + dy}, flags));
        platform::EventTracking::post(Event::mouse(EventType::LeftMouseUp, {at.x + dx, at.y + dy}, flags));
        window->sendEvent(Event::mouse(EventType::LeftMouseDown, at, flags));
    }
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<VQDragView> view = std::make_shared<VQDragView>();
    Recorder recorder;
};

// The limit itself still counts as a click: 6 points select, while 6.5 and 7 start a drag. The
// last case moves (3, 3), about 4.24 points, and so stays a click.
TEST_F(DragViewTest, SixPointsIsAClickAndMoreIsADrag) {
    struct Case {
        double dx, dy;
        bool selected;
        std::vector<std::string> log;
    } cases[] = {
        {6, 0, false, {"selected"}},
        {0, -6, false, {"selected"}},
        {6.5, 0, false, {"deselectAll", "types"}},  // the drag first clears the others' selection
        {0, 7, true, {"types"}},
        {3, 3, true, {}},  // a release over a selected entry sends nothing
    };
    for (const Case& c : cases) {
        recorder.log.clear();
        // The state has to be set before each press, as it decides the outcome: a drag from an
        // unselected entry deselects the others first, one from a selected entry does not.
        view->setEntryIsSelected(c.selected);
        press(c.dx, c.dy);
        EXPECT_EQ(recorder.log, c.log) << c.dx << "," << c.dy;
        // Events that one case leaves unread would otherwise be taken by the next press.
        platform::EventTracking::resetForTesting();
    }
}

TEST_F(DragViewTest, CommandAndTheEmptySpaceOnTheRight) {
    view->setEntryIsSelected(true);
    press(0, 0, platform::ModifierFlags::kCommand);  // deselects at once, without waiting for the release
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"deselected"}));
    // The time-out, the drag and the release are all still queued, which proves that the view read
    // none of them.
    EXPECT_EQ(platform::EventTracking::pendingCount(), 3u);
    // Without this the next press would find these three events ahead of its own.
    platform::EventTracking::resetForTesting();

    recorder.log.clear();
    view->setEntryIsSelected(false);
    press(0, 0, platform::ModifierFlags::kCommand);  // on an unselected entry: a plain click
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"selected"}));
    platform::EventTracking::resetForTesting();

    // A press in the space kept free on the right is the superview's.
    struct Catcher : platform::View {
        void mouseDown(const Event&) override { ++presses; }
        int presses = 0;
    };
    auto catcher = std::make_shared<Catcher>();
    catcher->setFrame({0, 0, 300, 100});
    window->setContentView(catcher);
    // Moves the view out of the former content view, so that the catcher is now the superview a
    // passed-on press goes to.
    catcher->addSubview(view);
    view->setEmptySpaceOnRight(30);
    // The free space is added to the row: 200 + 30 = 230. The strip from 200 to 230 no longer acts
    // as part of the entry.
    EXPECT_EQ(view->width(), 230);
    view->setEmptySpaceOnRight(30);  // the same value changes nothing
    EXPECT_EQ(view->width(), 230);
    recorder.log.clear();
    // x = 215 lies in the free strip, so the view logs nothing and the catcher counts the press.
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, view->convertPointToView({215, 10}, nullptr)));
    EXPECT_TRUE(recorder.log.empty());
    EXPECT_EQ(catcher->presses, 1);
    // The region from 205 to 225 lies wholly in the free strip. The next one, from 190 to 210,
    // covers the last 10 points of the row itself and so selects it.
    EXPECT_FALSE(view->shouldBeSelectedByRegion({205, 0, 20, 20}));
    EXPECT_TRUE(view->shouldBeSelectedByRegion({190, 0, 20, 20}));
}

// Which presses land on a control inside the view: a field's, a button's
// (an unlabelled one too), not a label's nor the view's own background.
TEST_F(DragViewTest, APressOnAFieldOrButtonInsideIsOnAControl) {
    auto field = std::make_shared<platform::TextField>();
    auto label = platform::TextField::labelWithString("Name");
    auto button = std::make_shared<platform::Button>();
    auto box = std::make_shared<platform::View>();
    // The button sits one level down, so finding it takes a search through nested subviews. Its
    // frame starts at 4 inside the box, which makes it 104 to 124 in the view: x = 110 hits it and
    // x = 150 hits only the box.
    box->setFrame({100, 0, 60, 20});
    box->addSubview(button);
    view->addSubview(box);
    const struct {
        std::shared_ptr<platform::View> sub;
        double x;
        bool control;
    } cases[] = {
        {field, 10, true}, {label, 10, false}, {nullptr, 10, false}, {button, 110, true}, {nullptr, 150, false},
    };
    for (const auto& c : cases) {
        // The button stays in its box, while the field and the label are put straight into the
        // view for their own case.
        if (c.sub && c.sub != button) {
            c.sub->setFrame({4, 2, 40, 16});
            view->addSubview(c.sub);
        }
        if (c.sub == button) button->setFrame({4, 2, 20, 16});
        const platform::GraphicsPoint at = view->convertPointToView({c.x, 10}, nullptr);
        EXPECT_EQ(view->pressIsOnControl(Event::mouse(EventType::LeftMouseDown, at)), c.control) << c.x;
        // The cases at x = 10 share one spot, so each subview must go before the next case; the
        // third one expects bare background there.
        if (c.sub && c.sub != button) c.sub->removeFromSuperview();
    }
}

// Each step switches on a stronger outline and leaves the weaker ones on, so the result shows the
// precedence: selection over border over left bracket.
TEST_F(DragViewTest, TheOutlineIsTheFirstThatApplies) {
    using Kind = VQDragView::Outline::Kind;
    EXPECT_EQ(view->outline().kind, Kind::None);
    view->setDrawsLeftBorder(true);
    EXPECT_EQ(view->outline().kind, Kind::LeftBracket);
    view->setDrawBorder(true);
    EXPECT_EQ(view->outline().kind, Kind::Border);
    EXPECT_EQ(*view->borderColor(), (platform::GraphicsColor{140 / 255.0, 140 / 255.0, 140 / 255.0, 1}));
    view->setBorderColor(std::nullopt);  // no colour: no border
    EXPECT_EQ(view->borderColor(), std::nullopt);
    view->setBorderColor(platform::GraphicsColor{1, 0, 0, 1});
    // Drops the areas marked by the earlier setters, so the count below comes from the change of
    // selection alone.
    view->clearDirtyRects();
    view->setEntryIsSelected(true);
    EXPECT_EQ(view->outline().kind, Kind::Selection);
    EXPECT_EQ(view->dirtyRects().size(), 4u);  // the four edge strips, not the whole view
    // The strip is 2 points thick along one long edge: in a view 20 high it starts at 20 - 2 = 18.
    EXPECT_EQ(view->dirtyRects()[1], (platform::GraphicsRect{0, 18, 200, 2}));

    // Drawn: the selection frame at the edge, the side bar and the background inside.
    view->setBackgroundColor(platform::GraphicsColor{1, 1, 1, 1});
    view->setDrawSideColor(platform::GraphicsColor{0, 1, 0, 1});
    // One pixel per point, so the pixel positions below can be read as view coordinates.
    auto context = platform::GraphicsContext::createBitmap(200, 20, 200, 20);
    view->drawHierarchy(*context, view->bounds());
    auto image = context->bitmapImage();
    uint8_t edge[4], side[4], inside[4];
    // The three samples are chosen by the 2-point frame: row 0 lies in it, x = 3 lies just inside
    // it on the side bar, and (100, 10) is the middle of the background.
    image->rgbaAt(100, 0, edge);
    image->rgbaAt(3, 10, side);
    image->rgbaAt(100, 10, inside);
    EXPECT_EQ((std::vector<int>{edge[0], edge[1], edge[2]}), (std::vector<int>{44, 87, 255}));
    EXPECT_EQ((std::vector<int>{side[0], side[1], side[2]}), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2]}), (std::vector<int>{255, 255, 255}));
}

// The role has to be resolved while drawing and not when it is set, since the panel is told
// nothing when the look changes.
TEST_F(DragViewTest, ABackgroundOfTheLookFollowsDarkModeAtEachDrawingAndAColourSetLaterReplacesIt) {
    auto panel = std::make_shared<VQDragView>();
    panel->setFrame({0, 0, 200, 20});
    panel->setBackgroundRole(platform::InterfaceColor::WindowBackground);
    // Draws the panel into a new bitmap at each call and returns the green value of its middle
    // pixel, so nothing is carried over from the previous look.
    auto insideAt = [&] {
        auto context = platform::GraphicsContext::createBitmap(200, 20, 200, 20);
        panel->drawHierarchy(*context, panel->bounds());
        uint8_t inside[4];
        context->bitmapImage()->rgbaAt(100, 10, inside);
        return int(inside[1]);
    };
    const int light = insideAt();
    platform::Application::setUsingDarkMode(true);
    const int dark = insideAt();
    // Dark mode is still on, so a result of 255 can only come from the colour and not from the
    // role.
    panel->setBackgroundColor(platform::GraphicsColor{1, 1, 1, 1});
    const int set = insideAt();
    // The look is a setting of the whole process and is put back before the test ends, so later
    // tests start from the default.
    platform::Application::resetForTesting();
    // Bounds instead of exact values: the test asks for a light and a dark background, not for
    // particular shades.
    EXPECT_GT(light, 200);
    EXPECT_LT(dark, 80);
    EXPECT_EQ(set, 255);
}

// An owner that takes drops onto its row.
struct GroupOwner : VQDragViewOwner {
    // Answers every owner operation, so the view reaches each of the methods below, which count
    // their calls.
    bool answersDragViewOwnerOperation(VQDragViewOwnerOperation op) const override { return true; }
    unsigned dragEnteredForView(platform::DraggingInfo&, VQDragView&) override { return platform::DragOperation::kGeneric; }
    void dragHoveringForView(platform::DraggingInfo&, VQDragView&) override { ++hovers; }
    void dragReleasedForView(platform::DraggingInfo&, VQDragView&) override { ++releases; }
    void toggledDragView(VQDragViewWithToggle&) override { ++toggles; }
    int hovers = 0, releases = 0, toggles = 0;
};

TEST_F(DragViewTest, AnOwnerTakesDropsAndHearsOfALongHover) {
    platform::DraggingInfo info;
    EXPECT_EQ(view->draggingEntered(info), platform::DragOperation::kNone);  // no owner: refused
    GroupOwner owner;
    view->setBelongsToController(&owner);
    auto now = VQDragView::Clock::time_point{} + std::chrono::hours(1);
    // The closure refers to now, so adding to the variable moves the view's time without any
    // waiting.
    view->setClock([&now] { return now; });
    EXPECT_EQ(view->draggingEntered(info), platform::DragOperation::kGeneric);
    EXPECT_TRUE(view->displayDragHighlight());
    EXPECT_EQ(view->outline().kind, VQDragView::Outline::Kind::DragHighlight);
    // 900 ms after entering is too short for a hover; the next 200 ms make it 1100 ms, and the
    // owner hears of it once.
    now += std::chrono::milliseconds(900);
    view->draggingUpdated(info);
    EXPECT_EQ(owner.hovers, 0);
    now += std::chrono::milliseconds(200);
    view->draggingUpdated(info);
    EXPECT_EQ(owner.hovers, 1);
    // The drop is passed to the owner and also ends the highlight that entering had switched on.
    EXPECT_TRUE(view->performDragOperation(info));
    EXPECT_FALSE(view->displayDragHighlight());
    EXPECT_EQ(owner.releases, 1);
}

TEST_F(DragViewTest, ArrowKeysGoToTheDelegateAndTheMenuPopsUpSmall) {
    view->keyDown(Event::key(platform::KeyCode::kDownArrow));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"key 125"}));
    struct WithMenu : VQDragView {
        std::shared_ptr<platform::Menu> contextMenuFor(const Event&) override { return std::make_shared<platform::Menu>("row"); }
    };
    auto row = std::make_shared<WithMenu>();
    // Starts at the corner of the content, so the press at (5, 5) lands on this row and not on the
    // fixture's view, which begins at (10, 10).
    row->setFrame({0, 0, 100, 20});
    content->addSubview(row);
    // Clears the last menu shown, so the check below cannot be met by one from an earlier test.
    platform::Menu::resetForTesting();
    window->sendEvent(Event::mouse(EventType::LeftMouseDown, {5, 5}, platform::ModifierFlags::kControl));
    // An ASSERT, because the next line dereferences the menu and the test must stop if there is
    // none.
    ASSERT_NE(platform::Menu::lastPopUp().menu, nullptr);
    EXPECT_EQ(platform::Menu::lastPopUp().menu->title(), "row");
    EXPECT_EQ(platform::Menu::lastPopUp().fontSize, VQDragView::kSmallControlFontSize);
}

// ---- the toggle view ------------------------------------------------------------------------------

TEST(DragViewWithToggle, HeightsTravelWithTheState) {
    // A new row is open and has a closed height before any view is attached to it.
    VQDragViewWithToggle row;
    EXPECT_TRUE(row.isOpen());
    EXPECT_EQ(row.heightWhenClosed(), 22);
    GroupOwner owner;
    row.setBelongsToController(&owner);
    row.setFrameSize(200, 120);
    auto settings = std::make_shared<platform::View>();
    settings->setFrameSize(200, 100);
    row.setViewToToggle(settings);
    // The open height is the row's own 120, not the closed height plus the settings, which would
    // be 22 + 100 = 122.
    EXPECT_EQ(row.heightWhenOpen(), 120);

    // Opening a row that has the open height already: only the owner hears.
    row.close();
    // Gives the closed row its open height by hand, so that open() has no height to change. It
    // then neither scrolls nor marks anything for drawing.
    row.setFrameSize(200, 120);
    row.clearDirtyRects();
    const int scrolls = row.scrollRequestCount();
    row.open();
    EXPECT_EQ(row.scrollRequestCount(), scrolls);
    EXPECT_TRUE(row.dirtyRects().empty());
    // One notice for close() and one for open(), although the second changed no height.
    EXPECT_EQ(owner.toggles, 2);

    row.setOpen(false);
    EXPECT_EQ(row.height(), 22);
    EXPECT_EQ(settings->superview(), nullptr);
    EXPECT_EQ(row.disclosureTriangle()->state(), platform::Button::kOff);
    row.disclosureTriangle()->click();  // the triangle toggles
    EXPECT_TRUE(row.isOpen());
    EXPECT_EQ(row.height(), 120);
    EXPECT_EQ(settings->superview(), &row);
    // The request goes beyond the row: from -2 to 122 in height around its 120 points, and from -2
    // to 200 in width.
    EXPECT_EQ(*row.lastScrollRequest(), (platform::GraphicsRect{-2, -2, 202, 124}));

    // Resizing the toggled view of an open row changes the row by the same amount: 120 + 30 = 150.
    row.changeToggleViewSizeBy(30);
    EXPECT_EQ(row.height(), 150);
    auto inlined = std::make_shared<platform::View>();
    // Fills the top of the row, from 130 to 150. Once it is the inlined view, its height of 20
    // replaces 22 as the closed height.
    inlined->setFrame({0, 130, 200, 20});
    row.addSubview(inlined);
    row.setInlinedView(inlined);
    EXPECT_EQ(row.heightWhenClosed(), 20);
    // The row grows by 5 to 155 and the inlined view from 20 to 25. Its origin moves from 130 to
    // 125, so its upper edge stays at 150.
    row.changeInlinedViewSizeBy(5);
    EXPECT_EQ(row.height(), 155);
    EXPECT_EQ(inlined->frame(), (platform::GraphicsRect{0, 125, 200, 25}));
    row.close();
    // The closed height follows the inlined view: 20 + 5 = 25.
    EXPECT_EQ(row.height(), 25);
}

TEST(DragImage, TheImageIsCentredOnWholePoints) {
    VQDragImage view;
    view.setFrameSize(21, 21);
    view.setImage(icon(10, 10));
    // The exact centre would put the origin at (21 - 10) / 2 = 5.5; it is brought down to 5, so
    // the image lies on whole points.
    EXPECT_EQ(view.imageRect(), (platform::GraphicsRect{5, 5, 10, 10}));
}

}  // namespace
}  // namespace drag_test
