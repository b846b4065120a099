// The pointer's moves sent to a window, and context menus handed to the presenter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Button.h"
#include "platform/UI/ContextMenuKeys.h"
#include "platform/UI/Control.h"
#include "platform/UI/Event.h"
#include "platform/UI/Menu.h"
#include "platform/UI/Presenter.h"
#include "platform/UI/View.h"

namespace PointerEventsTest {

using platform::Event;
using platform::EventType;

// Writes down the pointer events it hears.
class Listening : public platform::View {
public:
    // The log is held by reference and shared between views, which lets a test check the order of
    // events across them. The vector must outlive each view that writes to it.
    Listening(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // The x written down is the window's, not the view's own: a move at 150 is logged as 150 by
    // the right view, though that view starts at 100. The cast to int keeps the text free of
    // decimals.
    void mouseMoved(const Event& e) override { log_.push_back(name_ + " moved " + std::to_string(int(e.locationInWindow.x))); }
    void mouseEntered(const Event&) override { log_.push_back(name_ + " entered"); }
    void mouseExited(const Event&) override { log_.push_back(name_ + " exited"); }
    void mouseDown(const Event&) override { log_.push_back(name_ + " down"); }
    void mouseDragged(const Event& e) override {
        log_.push_back(name_ + " dragged " + std::to_string(int(e.locationInWindow.x)));
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Two listening views split a window 200 wide at x = 100. The log is declared before the views,
// since members are built in that order and both views take a reference to it.
struct Fixture {
    std::vector<std::string> log;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<Listening> left = std::make_shared<Listening>("left", log);
    std::shared_ptr<Listening> right = std::make_shared<Listening>("right", log);
    Fixture() {
        window->setFrame({0, 0, 200, 100});
        window->setContentView(content);
        content->addSubview(left);
        content->addSubview(right);
        left->setFrame({0, 0, 100, 100});
        right->setFrame({100, 0, 100, 100});
    }
    // Events go in through the window, so its choice of the receiving view is what gets tested.
    // The height stays at 50, inside both views, and only x decides which one is hit.
    void move(EventType type, double x) { window->sendEvent(Event::mouse(type, {x, 50})); }
};

TEST(PointerEvents, DragsAfterAPressGoToThePressedViewUntilTheRelease) {
    Fixture f;
    f.move(EventType::LeftMouseDragged, 20);  // no press: nobody
    f.move(EventType::LeftMouseDown, 10);
    f.move(EventType::LeftMouseDragged, 40);
    f.move(EventType::LeftMouseDragged, 150);  // over the other view: still the pressed one
    // The views do not override the release, so it adds no line to the log. Its effect shows only
    // in the next drag, which reaches nobody.
    f.move(EventType::LeftMouseUp, 150);
    f.move(EventType::LeftMouseDragged, 160);  // after the release: nobody
    const std::vector<std::string> expected{"left down", "left dragged 40", "left dragged 150"};
    EXPECT_EQ(f.log, expected);
}

// Crossing from 20 to 150 must give three lines in order: the left view's exit, the right view's
// entry, then the move itself. Entering the window at 10 logs an entry without a move.
TEST(PointerEvents, TheViewUnderThePointerHearsItEnterMoveAndLeave) {
    Fixture f;
    f.move(EventType::MouseEntered, 10);
    f.move(EventType::MouseMoved, 20);
    f.move(EventType::MouseMoved, 150);  // across into the other view
    f.move(EventType::MouseMoved, 160);
    f.move(EventType::MouseExited, 160);  // out of the window
    f.move(EventType::MouseExited, 160);  // told once only
    const std::vector<std::string> expected{"left entered",  "left moved 20",  "left exited", "right entered",
                                            "right moved 150", "right moved 160", "right exited"};
    EXPECT_EQ(f.log, expected);
}

TEST(PointerEvents, AViewTakenOutIsNotToldLaterThatThePointerLeft) {
    Fixture f;
    f.move(EventType::MouseMoved, 20);
    f.left->removeFromSuperview();
    // Drops the fixture's own reference too, so that the test does not keep the removed view
    // alive. The next move must then log only the right view's lines, with no "left exited" before
    // them.
    f.left.reset();
    f.log.clear();
    f.move(EventType::MouseMoved, 150);
    EXPECT_EQ(f.log, (std::vector<std::string>{"right entered", "right moved 150"}));
}

TEST(PointerEvents, AMoveOverAViewThatDoesNotListenGoesToItsSuperview) {
    Fixture f;
    auto inner = std::make_shared<platform::View>();
    f.left->addSubview(inner);
    // The plain view covers x from 0 to 50, so the move at 20 lands on it. Only the move climbs to
    // the left view: the log holds no "left entered".
    inner->setFrame({0, 0, 50, 100});
    f.move(EventType::MouseMoved, 20);
    EXPECT_EQ(f.log, (std::vector<std::string>{"left moved 20"}));
}

// Shows context menus by choosing the item with the title it is given.
class MenuPresenter : public platform::Presenter {
public:
    // The presenter is current just as long as it lives. The destructor sets none rather than the
    // one before it, so these are not meant to be nested.
    MenuPresenter() { setCurrent(this); }
    ~MenuPresenter() override { setCurrent(nullptr); }
    bool popUpContextMenu(const std::shared_ptr<platform::Menu>& menu, const platform::View* view,
                          std::optional<platform::GraphicsPoint> at) override {
        ++shown;
        shownFor = view;
        // Titles are compared exactly and the loop does not stop at a match, so two items with the
        // picked title would both be chosen. With no match the menu still counts as shown.
        for (const auto& item : menu->items())
            if (item->title() == pick) item->choose();
        return true;
    }
    std::string pick;
    int shown = 0;
    const platform::View* shownFor = nullptr;
};

// Counts the pinch steps it hears and takes them or not.
struct Pinched : platform::View {
    explicit Pinched(bool takes) : takes(takes) {}
    // The step is added before the answer is given, so a view that declines a pinch still shows
    // that it was asked. Answering true keeps the pinch from the superviews.
    bool magnifyWithEvent(const Event& e) override {
        heard += e.magnification;
        return takes;
    }
    bool takes;
    double heard = 0;
};

// The views nest as content, taker, inner, and only the taker answers true. The point (15, 15)
// lies in all three, while (150, 50) is past the taker's right edge at 100 and so reaches the
// content alone. The amounts 0.25 and 0.5 are exact in binary, which allows comparing the doubles
// with EXPECT_EQ.
TEST(PointerEvents, APinchGoesToTheDeepestViewUnderThePointerThatTakesIt) {
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<Pinched>(false);
    auto taker = std::make_shared<Pinched>(true);
    auto inner = std::make_shared<Pinched>(false);
    window->setFrame({0, 0, 200, 100});
    window->setContentView(content);
    content->setFrame({0, 0, 200, 100});
    content->addSubview(taker);
    taker->setFrame({0, 0, 100, 100});
    taker->addSubview(inner);
    inner->setFrame({10, 10, 20, 20});
    window->sendEvent(Event::magnify({15, 15}, 0.25));  // over the inner view, which passes it on
    EXPECT_EQ(inner->heard, 0.25);
    EXPECT_EQ(taker->heard, 0.25);
    EXPECT_EQ(content->heard, 0) << "taken below it";
    window->sendEvent(Event::magnify({150, 50}, 0.5));  // beside the taker
    EXPECT_EQ(content->heard, 0.5);
    EXPECT_EQ(taker->heard, 0.25);
}

class Target : public platform::ControlTarget {
public:
    void performAction(const std::string& action, platform::ActionSender&) override { chosen.push_back(action); }
    std::vector<std::string> chosen;
};

TEST(PointerEvents, AContextMenuIsShownByThePresenterAndItsChoiceCarriedOut) {
    Target target;
    auto menu = std::make_shared<platform::Menu>("Context");
    menu->addItem(platform::MenuItem::createWithAction("Copy", &target, "copy:"));
    menu->addItem(platform::MenuItem::createWithAction("Paste", &target, "paste:"));
    platform::View view;
    {
        // The inner block bounds the presenter's life: at its end no presenter is current, which
        // the headless half of the test relies on.
        MenuPresenter presenter;
        presenter.pick = "Paste";
        platform::Menu::popUpContextMenu(menu, &view, 11);
        EXPECT_EQ(presenter.shown, 1);
        EXPECT_EQ(presenter.shownFor, &view);
        EXPECT_EQ(target.chosen, (std::vector<std::string>{"paste:"}));
    }
    // Headless the menu is kept for a look and nothing is chosen.
    platform::Menu::popUpContextMenu(menu, &view, 11);
    EXPECT_EQ(platform::Menu::lastPopUp().menu, menu);
    // Still the one choice made through the presenter.
    EXPECT_EQ(target.chosen.size(), 1u);
    // The last pop-up is static state that outlives the test, so it is cleared here for the tests
    // that follow.
    platform::Menu::resetForTesting();
}

TEST(PointerEvents, AButtonsMenuOpensAtTheButtonWhereverThePointerWas) {
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    window->setFrame({0, 0, 900, 600});
    window->setContentView(content);
    content->setFrame({0, 0, 900, 600});
    auto box = std::make_shared<platform::View>();
    box->setFrame({300, 200, 400, 300});
    content->addSubview(box);
    auto gear = std::make_shared<platform::Button>();
    gear->setFrame({350, 120, 24, 20});
    box->addSubview(gear);
    auto menu = std::make_shared<platform::Menu>("Actions");
    platform::Menu::popUpContextMenu(menu, gear.get(), 11);
    // An ASSERT, because the next check dereferences the optional.
    ASSERT_TRUE(platform::Menu::lastPopUp().locationInWindow);
    // x is the box's 300 plus the button's 350 plus half its width, 12, which makes 662. y is 200
    // + 120 = 320: y grows upwards, so a frame's origin is its bottom edge.
    EXPECT_EQ(*platform::Menu::lastPopUp().locationInWindow, (platform::GraphicsPoint{662, 320}))
        << "below the middle of the button's bottom edge, in the window";
    // A place the caller gives wins; a plain view's menu stays where the pointer is.
    platform::Menu::popUpContextMenu(menu, gear.get(), 11, platform::GraphicsPoint{5, 6});
    EXPECT_EQ(*platform::Menu::lastPopUp().locationInWindow, (platform::GraphicsPoint{5, 6}));
    platform::Menu::popUpContextMenu(menu, box.get(), 11);
    EXPECT_FALSE(platform::Menu::lastPopUp().locationInWindow);
    // A button outside any window has no place to open at.
    platform::Button loose;
    platform::Menu::popUpContextMenu(menu, &loose, 11);
    EXPECT_FALSE(platform::Menu::lastPopUp().locationInWindow);
    platform::Menu::resetForTesting();
}

// Pops up a menu of its own for a right press and writes down where it was pressed.
struct WithMenu : platform::View {
    // Converting from a null view means from the window's coordinates, so the points kept are in
    // this view's own. A press that came by way of a subview is therefore also recorded relative
    // to this view.
    std::shared_ptr<platform::Menu> menuForEvent(const Event& e) override {
        pressedAt.push_back(convertPointFromView(e.locationInWindow, nullptr));
        return std::make_shared<platform::Menu>("Context");
    }
    std::vector<platform::GraphicsPoint> pressedAt;
};

TEST(PointerEvents, TheContextMenuKeysPopUpTheMenuOfTheViewWithTheKeysAtItsMiddle) {
    constexpr unsigned kShift = platform::ModifierFlags::kShift;
    using Key = platform::ContextMenuKeyCode;
    auto window = std::make_shared<platform::Window>();
    auto content = std::make_shared<platform::View>();
    window->setFrame({0, 0, 900, 600});
    window->setContentView(content);
    content->setFrame({0, 0, 900, 600});
    auto box = std::make_shared<WithMenu>();
    box->setFrame({300, 200, 400, 100});
    content->addSubview(box);
    auto inside = std::make_shared<platform::View>();  // no menu: its superview's is asked
    inside->setFrame({20, 10, 40, 30});
    box->addSubview(inside);
    window->makeFirstResponder(box.get());
    struct Case {
        uint16_t key;
        unsigned flags;
        bool pops;
    };
    // The modifiers must match exactly: F10 needs Shift and nothing more, the menu key needs none.
    // Any other combination listed here must leave the menu closed.
    const Case cases[] = {{Key::kF10, kShift, true},
                          {Key::kMenu, 0, true},
                          {Key::kF10, 0, false},
                          {Key::kF10, kShift | platform::ModifierFlags::kCommand, false},
                          {Key::kF10, kShift | platform::ModifierFlags::kOption, false},
                          {Key::kMenu, kShift, false}};
    for (const Case& c : cases) {
        // Without this a menu kept from an earlier case would make a key that pops up nothing look
        // as if it had.
        platform::Menu::resetForTesting();
        box->pressedAt.clear();
        window->sendEvent(Event::key(c.key, c.flags));
        SCOPED_TRACE(std::to_string(c.key) + " with flags " + std::to_string(c.flags));
        EXPECT_EQ(platform::Menu::lastPopUp().menu != nullptr, c.pops);
        if (!c.pops) continue;
        ASSERT_EQ(box->pressedAt.size(), 1u);
        EXPECT_EQ(box->pressedAt[0], (platform::GraphicsPoint{200, 50})) << "the middle of the view";
        ASSERT_TRUE(platform::Menu::lastPopUp().locationInWindow);
        // The same middle in the window's coordinates: the box's origin (300, 200) plus (200, 50).
        EXPECT_EQ(*platform::Menu::lastPopUp().locationInWindow, (platform::GraphicsPoint{500, 250}));
    }
    // The part the view last scrolled into sight (a cell cursor) names the point while it shows.
    box->scrollRectToVisible({100, 20, 40, 20});
    box->pressedAt.clear();
    window->sendEvent(Event::key(Key::kMenu));
    ASSERT_EQ(box->pressedAt.size(), 1u);
    // The middle of the rectangle scrolled to: 100 + 40 / 2 and 20 + 20 / 2.
    EXPECT_EQ(box->pressedAt[0], (platform::GraphicsPoint{120, 30}));
    // This rectangle starts at x = 1000, far past the view's width of 400, so it cannot name a
    // visible point.
    box->scrollRectToVisible({1000, 20, 40, 20});
    window->sendEvent(Event::key(Key::kMenu));
    // The list was not cleared since the last key, so the newest press is read from its end.
    EXPECT_EQ(box->pressedAt.back(), (platform::GraphicsPoint{200, 50})) << "out of sight: the middle again";
    // A subview with the keys and no menu: its superview's menu, pressed at the subview's middle.
    window->makeFirstResponder(inside.get());
    window->sendEvent(Event::key(Key::kF10, kShift));
    // The subview's middle is (20, 15) in its own coordinates. Its origin (20, 10) in the box
    // moves that to (40, 25), since the box is the one asked and records the point.
    EXPECT_EQ(box->pressedAt.back(), (platform::GraphicsPoint{40, 25}));
    // A menu popped up with no keys asking stays where the pointer is.
    platform::Menu::popUpContextMenu(std::make_shared<platform::Menu>("Context"), box.get(), 11);
    // The point used for the key presses above must not carry over into a menu opened by a direct
    // call.
    EXPECT_FALSE(platform::Menu::lastPopUp().locationInWindow);
    platform::Menu::resetForTesting();
}

}  // namespace PointerEventsTest
