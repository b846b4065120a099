/*
 * Checks the bouncing arrow that points at a place or a view: where its window lies, when it
 * closes and how its bounce dies away. One arrow window is shared through static calls, and a new
 * arrow moves it instead of making another. The pointer a create call returns is not owned by the
 * test. Timers and the bounce both run on the fixture's test clock, so positions can be checked
 * against the formula of free flight.
 */
#include "app/Foundation/Views/KRFloatingArrow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Screen.h"
#include "platform/UI/View.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using namespace std::chrono_literals;
using W = KRFloatingArrowWindow;

// The destructor body runs before the members are destroyed, so the arrow is reset while its
// parent window and the clock still exist.
struct ArrowTest : ::testing::Test {
    platform::RunLoop::TestClock clock;
    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    ArrowTest() {
        KRFloatingArrow::resetForTesting();
        // The visible area ends at 1055, 25 below the top of the screen, so a window cut at the
        // wrong one of the two edges would show.
        platform::Screen::setMainScreen({{0, 0, 1920, 1080}, {0, 0, 1920, 1055}});
        views_test::clearMessages();
    }
    ~ArrowTest() override {
        KRFloatingArrow::resetForTesting();
        platform::Screen::resetForTesting();
    }
};

// A full arrow window is 46 by 229, centred on the point and standing on it. From 955 it would
// reach 1184, so it is cut to 1055 - 955 = 100. At 1910 it would end at 1933, so it is moved left
// to end at 1920.
TEST_F(ArrowTest, TheWindowIsCutAtTheTopOfTheVisibleScreenAndKeptOnIt) {
    W* arrow = KRFloatingArrow::createArrowAt({500, 300}, window);
    ASSERT_TRUE(arrow);
    EXPECT_DOUBLE_EQ(arrow->frame().x, 500 - 23);
    EXPECT_DOUBLE_EQ(arrow->frame().y, 300);
    EXPECT_DOUBLE_EQ(arrow->frame().width, 46);
    EXPECT_DOUBLE_EQ(arrow->frame().height, 229);
    // 100 points below the top of the visible area, 10 from the right edge.
    arrow = KRFloatingArrow::createArrowAt({1910, 955}, window);
    EXPECT_DOUBLE_EQ(arrow->frame().height, 100);
    EXPECT_DOUBLE_EQ(arrow->frame().x, 1920 - 46);
    EXPECT_EQ(arrow->parentWindow(), window);
    // No window: no arrow.
    EXPECT_FALSE(KRFloatingArrow::createArrowAt({500, 300}, nullptr));
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());
}

TEST_F(ArrowTest, ANewArrowReusesTheWindowAndDropsItsClosingTimer) {
    W* first = KRFloatingArrow::createArrowAt({500, 300}, window);
    first->closeAfter(2);
    EXPECT_TRUE(first->hasAClosingTimer());
    clock.advance(500ms);
    // The first bounce comes after about 0.295 s, so by 0.5 s the speed has already dropped from
    // its starting value. An equal speed after the second call therefore proves that the bounce
    // was not restarted.
    const double speed = first->takeOffSpeed();
    W* second = KRFloatingArrow::createArrowAt({600, 300}, window);
    EXPECT_EQ(second, first);
    EXPECT_FALSE(second->hasAClosingTimer());
    EXPECT_DOUBLE_EQ(second->takeOffSpeed(), speed);  // the bounce goes on
    // This runs past the 2 s of the dropped timer, which would have closed the shared window.
    clock.advance(3s);
    EXPECT_TRUE(KRFloatingArrow::arrowDisplayed());
    EXPECT_GT(second->redisplayCount(), 30);
}

// An arrow with a closing timer is left to that timer; one without stays until it is removed,
// clicked or replaced.
TEST_F(ArrowTest, OnlyUntimedArrowsArePermanentOnes) {
    W* arrow = KRFloatingArrow::createArrowAt({500, 300}, window);
    arrow->closeAfter(1);
    KRFloatingArrow::removePermanentArrow();
    EXPECT_TRUE(KRFloatingArrow::arrowDisplayed());
    clock.advance(1100ms);
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());

    KRFloatingArrow::createArrowAt({500, 300}, window);
    KRFloatingArrow::removePermanentArrow();
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());

    // Closing without a closing timer is a fault of the caller.
    arrow = KRFloatingArrow::createArrowAt({500, 300}, window);
    // With no closing timer set, the call leaves the arrow up and reports a message instead.
    arrow->closeThisWindow();
    EXPECT_TRUE(KRFloatingArrow::arrowDisplayed());
    EXPECT_TRUE(views_test::received("This should not have been called"));
    arrow->mouseDown();
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());
}

TEST_F(ArrowTest, TheArrowStartsInMidFlightAndComesToRest) {
    W* arrow = KRFloatingArrow::createArrowAt({500, 300}, window);
    // On its way down from 72.8 points: 1.3 v/g into a flight of take-off speed v.
    EXPECT_NEAR(arrow->currentHeight(), 72.8, 0.01);
    EXPECT_NEAR(arrow->takeOffSpeed(), std::sqrt(2 * 80 * 900.0), 1e-9);
    // A flight lasts 2 v/g, so 0.7 v/g remains, about 295 ms. The extra 5 ms carry the arrow just
    // over the bounce.
    clock.advance(std::chrono::milliseconds(long(1000 * 0.7 * 379.47 / 900) + 5));
    // Just after the first bounce: 70 % of the speed, near the ground.
    EXPECT_NEAR(arrow->takeOffSpeed(), 0.7 * std::sqrt(2 * 80 * 900.0), 1e-9);
    EXPECT_LT(arrow->currentHeight(), 10);
    clock.advance(30s);
    EXPECT_DOUBLE_EQ(arrow->currentHeight(), 0);
    EXPECT_TRUE(arrow->animationHasStopped());
    const int frames = arrow->redisplayCount();
    clock.advance(1s);
    EXPECT_EQ(arrow->redisplayCount(), frames);  // at rest nothing is drawn again
}

// Across, the middle of 60.5 is rounded to 61, and 100 + 61 - 23 gives 138. Upwards, the tip lies
// 6 points below the view's middle, at 264.
TEST_F(ArrowTest, AViewsArrowPointsJustBelowItsMiddleAndNeedsAWindow) {
    window->setFrame({100, 200, 600, 400});
    auto content = std::make_shared<platform::View>();
    window->setContentView(content);
    auto icon = std::make_shared<platform::View>();
    icon->setFrame({50, 60, 21, 20});
    content->addSubview(icon);
    W* arrow = KRFloatingArrow::createArrowForView(icon.get());
    ASSERT_TRUE(arrow);
    EXPECT_DOUBLE_EQ(arrow->frame().x, 100 + std::round(50 + 10.5) - 23);
    EXPECT_DOUBLE_EQ(arrow->frame().y, 200 + 60 + 10 - 6);
    EXPECT_EQ(KRFloatingArrow::pointsAt(), icon.get());

    // A view in no window gives no place on the screen, so no arrow is made and the one on show
    // goes too.
    platform::View loose;
    EXPECT_FALSE(KRFloatingArrow::createArrowForView(&loose));
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());
}

// The height changes from frame to frame during the bounce, so only an arrow at rest gives the
// same picture each time.
TEST_F(ArrowTest, TheArrowIsAGreenOutlinedShapeLiftedByItsBounce) {
    W* arrow = KRFloatingArrow::createArrowAt({500, 300}, window);
    clock.advance(30s);  // at rest: the tip at the bottom
    auto image = arrow->render(2);
    ASSERT_TRUE(image);
    views_test::expectMatchesReference(*image, "floating_arrow.png");
}

}  // namespace
