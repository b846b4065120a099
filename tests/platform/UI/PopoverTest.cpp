/*
 * Shows, moves, closes and destroys popovers and checks who hears of it and in which order: the
 * current presenter first, then the owner's did-close callback. A recording presenter makes itself
 * the current one while it lives and remembers the popover on screen, so a test can close it from
 * the screen's side. The placement test needs no popover object and checks the arithmetic alone.
 */
#include "platform/UI/Popover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Presenter.h"

namespace PopoverTest {

using platform::GraphicsRect;
using platform::Popover;

// Writes down what the popovers tell it, and can close one as a user on the
// screen would (a press outside, Escape): through its close().
class PopoverPresenter : public platform::Presenter {
public:
    PopoverPresenter() { setCurrent(this); }
    // The tests declare the presenter before their popovers, which are therefore destroyed first
    // and can still report to it.
    ~PopoverPresenter() override { setCurrent(nullptr); }

    // Called for a move as well as for the first showing; the logged x tells the two apart.
    void popoverShown(Popover& p) override {
        log.push_back("shown " + p.contentView()->identifier() + " at " + std::to_string(int(p.positioningRect().x)));
        onScreen = &p;
    }
    // isShown() is read during the call, so the log proves that the popover gave up its shown
    // state before telling the presenter.
    void popoverClosed(Popover& p) override {
        log.push_back(std::string("closed ") + (p.isShown() ? "still shown" : "off"));
        if (onScreen == &p) onScreen = nullptr;
    }
    // close() comes back into popoverClosed, which clears onScreen, so a second call does nothing.
    void userClosesIt() {
        if (onScreen) onScreen->close();
    }

    std::vector<std::string> log;
    Popover* onScreen = nullptr;
};

// The callback keeps a reference to didClose and the bare log pointer, so both must outlive the
// popover.
std::unique_ptr<Popover> popoverWithContent(int& didClose, std::vector<std::string>* log = nullptr) {
    auto popover = std::make_unique<Popover>();
    auto content = std::make_shared<platform::View>();
    content->setIdentifier("note");
    popover->setContentView(content);
    popover->setDidClose([&didClose, log](Popover& p) {
        ++didClose;
        if (log) log->push_back(std::string("did close ") + (p.isShown() ? "shown" : "off"));
    });
    return popover;
}

TEST(Popover, ThePresenterHearsItShownMovedAndClosedBeforeItsOwnerDoes) {
    PopoverPresenter presenter;
    int didClose = 0;
    auto popover = popoverWithContent(didClose, &presenter.log);
    platform::View button;
    popover->showRelativeToRect({3, 0, 20, 20}, &button, Popover::Edge::MaxX);
    popover->showRelativeToRect({40, 0, 20, 20}, &button, Popover::Edge::MaxX);  // moved
    EXPECT_EQ(popover->positioningView(), &button);
    popover->close();
    popover->close();  // closed already: nobody hears of it
    EXPECT_EQ(presenter.log, (std::vector<std::string>{"shown note at 3", "shown note at 40", "closed off",
                                                        "did close off"}));
    EXPECT_EQ(didClose, 1);
    EXPECT_EQ(popover->positioningView(), nullptr);
}

TEST(Popover, ClosedFromTheScreenItsOwnerHearsOnceAndMayLetItGoWhileTold) {
    PopoverPresenter presenter;
    int didClose = 0;
    std::unique_ptr<Popover> popover = popoverWithContent(didClose);
    // Replaces the helper's callback; were both kept, didClose would reach 2. The reset destroys
    // the popover while its close() is still running, so close() may use no member once the
    // callback returns.
    popover->setDidClose([&](Popover&) {
        ++didClose;
        popover.reset();  // as an owner that drops its popover once it closed
    });
    popover->showRelativeToRect({}, nullptr, Popover::Edge::MinX);
    presenter.userClosesIt();
    EXPECT_EQ(didClose, 1);
    EXPECT_FALSE(popover);
    EXPECT_EQ(presenter.onScreen, nullptr);
    presenter.userClosesIt();  // nothing left on the screen
    EXPECT_EQ(didClose, 1);
}

TEST(Popover, GoingWhileShownTakesItOffTheScreenWithoutTellingTheOwner) {
    PopoverPresenter presenter;
    int didClose = 0;
    auto popover = popoverWithContent(didClose);
    popover->showRelativeToRect({}, nullptr, Popover::Edge::MinY);
    // Destruction tells the presenter, whose onScreen would otherwise dangle, but does not run the
    // did-close callback.
    popover.reset();
    EXPECT_EQ(presenter.onScreen, nullptr);
    EXPECT_EQ(presenter.log.back(), "closed off");
    EXPECT_EQ(didClose, 0);
    // Never shown: the screen hears nothing as it goes.
    auto unseen = popoverWithContent(didClose);
    const std::size_t heard = presenter.log.size();
    unseen.reset();
    EXPECT_EQ(presenter.log.size(), heard);
}

TEST(Popover, WithoutAPresenterItKeepsItsStateAndTellsItsOwner) {
    int didClose = 0;
    auto popover = popoverWithContent(didClose);
    popover->showRelativeToRect({1, 2, 3, 4}, nullptr, Popover::Edge::MaxY);
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->positioningRect(), (GraphicsRect{1, 2, 3, 4}));
    EXPECT_EQ(popover->preferredEdge(), Popover::Edge::MaxY);
    popover->close();
    EXPECT_FALSE(popover->isShown());
    EXPECT_EQ(didClose, 1);
}

// The gap is 4, and the popover is centred on the anchor along the other axis: to the right x =
// 500 + 20 + 4 = 524 and y = 400 + 5 - 50 = 355.
TEST(Popover, ItLiesBesideItsRectangleOnTheEdgeThatHasRoom) {
    const GraphicsRect screen{0, 0, 1000, 800};
    const GraphicsRect button{500, 400, 20, 10};
    struct Case {
        const char* what;
        GraphicsRect anchor;
        Popover::Edge edge;
        bool flipped;
        GraphicsRect expected;
    } cases[] = {
        {"right", button, Popover::Edge::MaxX, false, {524, 355, 100, 100}},
        {"left", button, Popover::Edge::MinX, false, {396, 355, 100, 100}},
        {"above (y up)", button, Popover::Edge::MaxY, false, {460, 414, 100, 100}},
        {"below", button, Popover::Edge::MinY, false, {460, 296, 100, 100}},
        // A flipped view's minimum y is its top: above on the screen.
        {"flipped view's minimum y", button, Popover::Edge::MinY, true, {460, 414, 100, 100}},
        // No room on the right: on the left instead.
        {"right at the screen's edge", {950, 400, 20, 10}, Popover::Edge::MaxX, false, {846, 355, 100, 100}},
        // No room on either side below or above: moved into the screen.
        {"too near the bottom", {10, 20, 20, 10}, Popover::Edge::MinY, false, {0, 34, 100, 100}},
        {"no room on either side", {0, 0, 1000, 800}, Popover::Edge::MaxX, false, {900, 350, 100, 100}},
    };
    // At the right edge 950 + 20 + 4 + 100 = 1074 passes 1000, so the left is taken: 950 - 4 - 100
    // = 846. Near the bottom 20 - 4 - 100 is negative, so it goes above at 34, and its centred x
    // of -30 is raised to 0. For the anchor that fills the screen, x = 1004 is pulled back to 900.
    for (const Case& c : cases)
        EXPECT_EQ(Popover::placeBeside(c.anchor, {100, 100}, c.edge, c.flipped, screen), c.expected) << c.what;
}

}  // namespace PopoverTest
