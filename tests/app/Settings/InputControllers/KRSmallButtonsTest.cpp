// The gear button, its draggable form, the context-menu button, the plus
// button and the tab view that passes its clicks on.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRContextMenuButton.h"
#include "app/Settings/InputControllers/KRGearButton.h"
#include "app/Settings/InputControllers/KRPlusButton.h"
#include "app/Settings/InputControllers/KRRedirectContext.h"
#include "app/Settings/InputControllers/KRRedirectTabView.h"
#include "tests/app/AppTestSupport.h"

namespace {
// Counts the button's calls and can be told which drag source to accept. Sources are compared by
// address, so two otherwise equal views are told apart.
class MenuDelegate : public KRGearButtonDelegate {
public:
    std::shared_ptr<platform::Menu> gearMenuFor(KRGearButton&) override {
        ++asked;
        auto menu = std::make_shared<platform::Menu>();
        menu->addItem(platform::MenuItem::create("Lock"));
        return menu;
    }
    void gearMenuClosed(KRGearButton& button) override {
        ++closed;
        // The highlight has to be read inside the callback: once mouseDown returns it is already
        // off, and the order of the two could no longer be seen.
        highlightedWhenClosed = button.isHighlighted();
    }
    bool gearButtonAllowDraggingEntry(KRGearButton&, const void* source) override { return source == accepted; }
    void gearButtonPerformDrop(KRGearButton&, const platform::DraggingInfo&) override { ++drops; }
    int asked = 0, closed = 0, drops = 0;
    bool highlightedWhenClosed = false;
    const void* accepted = nullptr;
};

// The record of opened menus is shared by the whole program. It is reset before a test so that
// counts start at zero, and again afterwards because a setUser callback may refer to the test's
// locals.
struct Buttons : ::testing::Test {
    Buttons() { platform::PopUpMenus::resetForTesting(); }
    ~Buttons() override { platform::PopUpMenus::resetForTesting(); }
};
}  // namespace

TEST_F(Buttons, AGearButtonOpensItsDelegatesMenuBelowItAndLowButtonsFurtherOut) {
    auto delegate = std::make_shared<MenuDelegate>();
    struct Case {
        double height;
        double x, y;  // where the menu opens, for a button at (10, 40)
    } cases[] = {{30, 15, 40}, {20, 10, 37}};
    for (const Case& c : cases) {
        KRGearButton button;
        button.setFrameOrigin({10, 40});
        button.setFrameSize(20, c.height);
        button.setDelegate(delegate);
        // The call returns after the menu has closed, so both delegate calls have been made by the
        // time the checks run.
        button.mouseDown({});
        ASSERT_TRUE(platform::PopUpMenus::last()) << c.height;
        EXPECT_EQ(platform::PopUpMenus::last()->x, c.x);
        EXPECT_EQ(platform::PopUpMenus::last()->y, c.y);
        EXPECT_EQ(platform::PopUpMenus::last()->view, &button);
        EXPECT_EQ(platform::PopUpMenus::last()->fontSize, platform::PopUpMenus::kSmallSystemFontSize);
        EXPECT_TRUE(delegate->highlightedWhenClosed);
        EXPECT_FALSE(button.isHighlighted()) << "the highlight goes once the menu closed";
    }
    EXPECT_EQ(delegate->asked, 2);
    EXPECT_EQ(delegate->closed, 2);
}

TEST_F(Buttons, AConnectedMenuWinsAndWithoutAMenuNothingShows) {
    auto delegate = std::make_shared<MenuDelegate>();
    KRGearButton button;
    button.setDelegate(delegate);
    auto linked = std::make_shared<platform::Menu>();
    button.setLinkedMenu(linked);
    button.mouseDown({});
    EXPECT_EQ(delegate->asked, 0) << "a button with a connected menu never asks";
    EXPECT_EQ(platform::PopUpMenus::last()->menu, linked);

    KRGearButton lonely;
    lonely.mouseDown({});
    KRGearButton orphan;
    orphan.setDelegate(std::make_shared<KRGearButtonDelegate>());  // answers no menu
    orphan.mouseDown({});
    // The one menu counted is the linked one from above; neither of the two buttons without a menu
    // added to it.
    EXPECT_EQ(platform::PopUpMenus::count(), 1);
    EXPECT_EQ(lonely.redrawCount() + orphan.redrawCount(), 0) << "nothing is highlighted";

    // A button hidden while its menu was open stays as it was; shown again it is not highlighted.
    KRGearButton hiding;
    hiding.setDelegate(delegate);
    // This callback runs while the menu is open, inside mouseDown, so the button is already hidden
    // when its turn comes to drop the highlight. Showing it again is what clears the highlight.
    platform::PopUpMenus::setUser([&](platform::Menu&) { hiding.setHidden(true); });
    hiding.mouseDown({});
    EXPECT_TRUE(hiding.isHighlighted());
    hiding.setHidden(false);
    EXPECT_FALSE(hiding.isHighlighted());
}

TEST_F(Buttons, ADraggableGearButtonTakesOnlyWhatItsDelegateAccepts) {
    platform::View sourceView, strangerView;
    platform::DraggingInfo fromSource, fromStranger, nothing;
    fromSource.source = &sourceView;
    fromStranger.source = &strangerView;
    KRGearButtonDraggable button;
    EXPECT_EQ(button.draggingEntered(fromSource), platform::DragOperation::kNone) << "no delegate";
    // The plain base delegate accepts no drag, so having a delegate is not enough, and a refused
    // drag must not highlight the button.
    auto silent = std::make_shared<KRGearButtonDelegate>();
    button.setDelegate(silent);
    EXPECT_EQ(button.draggingEntered(fromSource), platform::DragOperation::kNone);
    EXPECT_FALSE(button.isHighlighted());

    auto delegate = std::make_shared<MenuDelegate>();
    delegate->accepted = &sourceView;
    button.setDelegate(delegate);
    EXPECT_EQ(button.draggingEntered(fromStranger), platform::DragOperation::kNone);
    EXPECT_EQ(button.draggingEntered(fromSource), platform::DragOperation::kGeneric);
    EXPECT_TRUE(button.isHighlighted());
    // Leaving clears the highlight whatever the drag info says; here it names no source at all.
    button.draggingExited(nothing);
    EXPECT_FALSE(button.isHighlighted());
    // Entering again turns the highlight back on, so the check after the drop shows that the drop
    // itself clears it.
    button.draggingEntered(fromSource);
    EXPECT_TRUE(button.performDragOperation(fromSource));
    EXPECT_EQ(delegate->drops, 1);
    EXPECT_FALSE(button.isHighlighted());
}

namespace {
// Two roles in one object: a control target, which any button can hold, and a menu source, which
// the button has to look for in its target. PlainTarget has the first role only and so stands for
// a target that cannot answer.
class MenuTarget : public platform::ControlTarget, public KRContextMenuSource {
public:
    void performAction(const std::string&, platform::ActionSender&) override {}
    std::shared_ptr<platform::Menu> contextMenuForButton(KRContextMenuButton&) override { return menu; }
    std::shared_ptr<platform::Menu> menu = std::make_shared<platform::Menu>();
};
class PlainTarget : public platform::ControlTarget {
public:
    void performAction(const std::string&, platform::ActionSender&) override {}
};
// Keeps each event's click count rather than a total. A double click passed on once gives {2};
// passed on twice it would give {2, 2}, and split into single clicks {1, 1}.
class ClickCounter : public platform::View {
public:
    void mouseDown(const platform::Event& e) override { clicks.push_back(e.clickCount); }
    std::vector<int> clicks;
};
}  // namespace

TEST_F(Buttons, TheContextMenuButtonAsksItsTarget) {
    KRContextMenuButton button;
    EXPECT_EQ(button.menuForEvent({}), nullptr);
    PlainTarget plain;
    button.setTarget(&plain);
    EXPECT_EQ(button.menuForEvent({}), nullptr) << "a target that does not answer gives none";
    MenuTarget target;
    button.setTarget(&target);
    // Comparing the shared pointers checks that the button hands on the target's own menu object,
    // not a copy of it.
    EXPECT_EQ(button.menuForEvent({}), target.menu);
}

TEST_F(Buttons, ThePlusButtonPopsUpTheDocumentsColumnKinds) {
    struct PlusDocument : app_test::TestDocument {
        std::shared_ptr<platform::Menu> plusMenu() override {
            auto menu = std::make_shared<platform::Menu>();
            menu->addItem(platform::MenuItem::create("Add Number Column"));
            return menu;
        }
    } doc;
    KRPlusButton button;
    button.setFrameOrigin({100, 10});
    // At this height a gear button would move its menu down and drop the shift to the right. Here
    // the menu stays at 100 + 5 = 105 and at the button's own bottom, 10.
    button.setFrameSize(18, 18);  // low, but the plus button has no rule for that
    button.mouseDown({});
    EXPECT_EQ(platform::PopUpMenus::count(), 0) << "no document, no menu";
    button.setPlotDocument(&doc);
    button.mouseDown({});
    ASSERT_EQ(platform::PopUpMenus::count(), 1);
    EXPECT_EQ(platform::PopUpMenus::last()->x, 105);
    EXPECT_EQ(platform::PopUpMenus::last()->y, 10);
    EXPECT_EQ(platform::PopUpMenus::last()->menu->itemAtIndex(0)->title(), "Add Number Column");
    EXPECT_FALSE(button.isHighlighted());
    // Both redraws come from the second press, one for the highlight going on and one for it going
    // off. The press without a document must not redraw at all.
    EXPECT_EQ(button.redrawCount(), 2);
}

TEST_F(Buttons, ClicksInARedirectTabViewReachItsContainerAndSwitchNoTab) {
    auto container = std::make_shared<ClickCounter>();
    auto tabs = std::make_shared<KRRedirectTabView>();
    tabs->addTab(std::string("Tag 1"));
    tabs->addTab(std::string("Tag 2"));
    // The second tab is chosen beforehand, so an index that is still 1 after the click shows that
    // the click did not go back to the first tab.
    tabs->selectTabAtIndex(1);
    // Being a subview is the only link between the two; the tab view finds the receiver of its
    // clicks through it.
    container->addSubview(tabs);
    platform::Event e = platform::Event::mouse(platform::EventType::LeftMouseDown, {5, 5});
    e.clickCount = 2;
    tabs->mouseDown(e);
    EXPECT_EQ(container->clicks, (std::vector<int>{2}));
    EXPECT_EQ(tabs->indexOfSelectedTab(), 1);
    KRRedirectTabView alone;
    alone.mouseDown(e);  // no container: nothing happens
    KRRedirectContext context(40, 30);
    EXPECT_EQ(context.width(), 40);
}
