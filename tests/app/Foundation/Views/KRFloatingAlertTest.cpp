/*
 * Drives the floating alert through its static calls and reads the result back through static
 * getters, so at most one alert exists at a time and each new one takes the place of the last. The
 * tests follow it from the cutting of its text, through its placing on the screen, to its fading
 * and closing. Time passes only when a test advances the fixture's run loop clock, which makes
 * fades and delayed closes exact. As the alert is shared state, the fixture resets it before and
 * after each test.
 */
#include "app/Foundation/Views/KRFloatingAlert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/ImageIO/BitmapImage.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Screen.h"
#include "platform/UI/View.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

using namespace std::chrono_literals;

// The clock is a member, so it is in place before the constructor body runs and is destroyed only
// after the destructor body. Both resets of the alert therefore happen while the test clock still
// governs the run loop.
struct AlertTest : ::testing::Test {
    platform::RunLoop::TestClock clock;
    AlertTest() {
        KRFloatingAlert::resetForTesting();
        platform::Screen::resetForTesting();
    }
    ~AlertTest() override { KRFloatingAlert::resetForTesting(); }
    // The cast drops any fraction of a millisecond, so a product just below a whole number comes
    // out 1 ms short. Callers leave a margin or compare with a tolerance.
    static std::chrono::milliseconds ms(double seconds) {
        return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
    }
};

// The limits are 3000 characters, followed by three dots when cut, and 20 lines. The width is the
// caller's, or 300 when none is given.
TEST_F(AlertTest, OneAlertCutToItsLimits) {
    platform::View field;
    KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &field, 70);
    EXPECT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::anchor(), &field);
    EXPECT_EQ(KRFloatingAlert::width(), 70);
    KRFloatingAlert::createAlertWithStringForView(std::string(3500, 'x'), nullptr);
    EXPECT_EQ(KRFloatingAlert::text(), std::string(3000, 'x') + "...");
    EXPECT_EQ(KRFloatingAlert::width(), 300);
    EXPECT_EQ(KRFloatingAlert::anchor(), nullptr);
    std::string lines;
    for (int i = 0; i < 25; ++i) lines += "line " + std::to_string(i) + "\n";
    KRFloatingAlert::createAlertWithStringForView(lines, &field);
    EXPECT_EQ(std::count(KRFloatingAlert::text().begin(), KRFloatingAlert::text().end(), '\n'), 19);
    EXPECT_EQ(KRFloatingAlert::text().substr(KRFloatingAlert::text().rfind('\n') + 1), "line 19");
    // Each of these characters takes two bytes in UTF-8. The limit counts characters, so 3001 of
    // them are cut to 3000, which are 6000 bytes plus 3 for the dots.
    std::string umlauts;
    for (int i = 0; i < 3001; ++i) umlauts += "\u00e4";
    KRFloatingAlert::createAlertWithStringForView(umlauts, &field);
    EXPECT_EQ(KRFloatingAlert::text().size(), 3000u * 2 + 3);  // whole characters only
    // The count goes up with every alert created since the reset, including those that replaced an
    // earlier one.
    EXPECT_EQ(KRFloatingAlert::shownCount(), 4);
    KRFloatingAlert::removeAlert();
    EXPECT_FALSE(KRFloatingAlert::isShown());
}

TEST_F(AlertTest, ALongTextStaysItsReadingTimeThenFades) {
    auto window = std::make_shared<platform::Window>();
    KRFloatingAlert::createAlertWithStringCenterWindow(std::string(5000, 'a'), {500, 500}, window);
    // The reading time is 0.1 s a character plus 2 s, taken from the cut text: 3000 characters and
    // three dots.
    EXPECT_NEAR(KRFloatingAlert::totalTime(), 0.1 * 3003 + 2, 1e-9);  // 302.3 s
    // The fade fills the last 0.7 s of the total time. This stops 10 ms before it begins, the next
    // step lands 350 ms into it, at half strength, and the last goes 50 ms past its end.
    clock.advance(ms(302.3 - 0.7) - 10ms);
    EXPECT_TRUE(KRFloatingAlert::alertDisplayed());
    EXPECT_DOUBLE_EQ(KRFloatingAlert::alpha(), 1);
    clock.advance(10ms + 350ms);
    EXPECT_NEAR(KRFloatingAlert::alpha(), 0.5, 0.05);
    clock.advance(400ms);
    EXPECT_FALSE(KRFloatingAlert::alertDisplayed());

    // A given time counts as given; a click closes at once.
    KRFloatingAlert::createAlertWithStringCenterWindowWidthTime("short", {500, 500}, window, 200, 1);
    // By the reading time, the five characters of "short" would have given 2.5 s.
    EXPECT_DOUBLE_EQ(KRFloatingAlert::totalTime(), 1);
    KRFloatingAlert::mouseDown();
    EXPECT_FALSE(KRFloatingAlert::alertDisplayed());
}

// The first alert would end at 2 s, the second ends at 1 + 5 = 6 s and starts to fade at 5.3 s. At
// 4 s the second must still be fully opaque, which fails if the first one's timer survives the
// replacement.
TEST_F(AlertTest, ASecondAlertReplacesTheFirstAndOutlivesItsTimer) {
    auto window = std::make_shared<platform::Window>();
    KRFloatingAlert::createAlertWithStringCenterWindowWidthTime("first", {500, 500}, window, 300, 2);
    clock.advance(1s);
    KRFloatingAlert::createAlertWithStringCenterWindowWidthTime("second", {500, 500}, window, 300, 5);
    EXPECT_EQ(KRFloatingAlert::text(), "second");
    clock.advance(3s);  // past the first one's end
    EXPECT_TRUE(KRFloatingAlert::alertDisplayed());
    EXPECT_DOUBLE_EQ(KRFloatingAlert::alpha(), 1);
}

TEST_F(AlertTest, AWindowOfItsOwnShowsItOverItsParentAndGoesWithIt) {
    auto parent = std::make_shared<platform::Window>();
    KRFloatingAlert::createAlertWithStringCenterWindowWidthTime("Locked", {500, 500}, parent, 70, 2);
    // Holding the window here keeps it alive after the alert has let go of it, so that it can
    // still be asked whether it was closed.
    const std::shared_ptr<platform::Window> shown = KRFloatingAlert::window();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isBorderless() && shown->isFloatingPanel() && !shown->isOpaque());
    EXPECT_EQ(shown->parentWindow(), parent);
    EXPECT_EQ(shown->frame().x, KRFloatingAlert::frame().x);
    EXPECT_EQ(shown->frame().height, KRFloatingAlert::frame().height);
    ASSERT_TRUE(shown->contentView());
    EXPECT_EQ(shown->contentView()->accessibilityLabel(), "Locked");

    clock.advance(ms(2 - 0.35));  // half way through the fade
    EXPECT_NEAR(shown->alphaValue(), 0.5, 0.05);
    clock.advance(1s);
    EXPECT_TRUE(shown->isClosed());
    EXPECT_FALSE(KRFloatingAlert::window());

    // A click on it closes it once the click has been delivered; a newer alert stays.
    KRFloatingAlert::createAlertWithStringCenterWindowWidthTime("first", {500, 500}, parent, 70, 5);
    const std::shared_ptr<platform::Window> first = KRFloatingAlert::window();
    // Closing waits for the run loop, so the view is not taken down while its own click handler is
    // still running.
    first->contentView()->mouseDown(platform::Event{});
    EXPECT_FALSE(first->isClosed());
    clock.advance(10ms);
    EXPECT_TRUE(first->isClosed());
    EXPECT_FALSE(KRFloatingAlert::alertDisplayed());
    // The click leaves a close pending for "clicked". When it runs, "newer" is already up, so it
    // must apply to the alert that was clicked and not to whichever is current.
    KRFloatingAlert::createAlertWithStringCenterWindowWidthTime("clicked", {500, 500}, parent, 70, 5);
    KRFloatingAlert::window()->contentView()->mouseDown(platform::Event{});
    KRFloatingAlert::createAlertWithStringCenterWindowWidthTime("newer", {500, 500}, parent, 70, 5);
    clock.advance(10ms);
    EXPECT_EQ(KRFloatingAlert::text(), "newer");
}

TEST_F(AlertTest, TheAlertStaysOnTheMainScreen) {
    struct Case {
        double pointX, expectedX;
    };
    // The box is 300 wide and centred, so it starts 150 to the left of the point, then is moved
    // onto the screen. 1870 gives 1720, which would end at 2020 and is pulled back to 1620; 40
    // gives -110, which becomes 0.
    const Case cases[] = {
        {1870, 1620},  // 50 points from the right edge: its right edge lies on the screen's
        {1000, 850},   // centred on the point
        {40, 0},       // kept off the left edge
    };
    auto window = std::make_shared<platform::Window>();
    for (const Case& c : cases) {
        KRFloatingAlert::createAlertWithStringCenterWindowWidth("Not here", {c.pointX, 300}, window, 300);
        EXPECT_DOUBLE_EQ(KRFloatingAlert::frame().x, c.expectedX) << c.pointX;
        EXPECT_DOUBLE_EQ(KRFloatingAlert::frame().y, 300);
        EXPECT_DOUBLE_EQ(KRFloatingAlert::frame().width, 300);
        EXPECT_GT(KRFloatingAlert::frame().height, 20);
    }
}

// The view's place is turned into window coordinates, then screen coordinates. The middle, 90.5,
// is rounded to 91 before the window's 100 is added and half the alert's width taken off, which
// gives 41.
TEST_F(AlertTest, AViewsAlertSitsAboveTheMiddleOfItsTopEdgeInItsWindow) {
    auto window = std::make_shared<platform::Window>();
    window->setFrame({100, 200, 600, 400});
    auto content = std::make_shared<platform::View>();
    window->setContentView(content);
    auto field = std::make_shared<platform::View>();
    field->setFrame({50, 60, 81, 20});
    content->addSubview(field);
    KRFloatingAlert::createAlertWithStringForView("Locked", field.get());
    // Above (round(50 + 40.5), 60 + 20) of the window, on the screen.
    EXPECT_DOUBLE_EQ(KRFloatingAlert::frame().x, 100 + 91 - 150);
    EXPECT_DOUBLE_EQ(KRFloatingAlert::frame().y, 200 + 80);
    EXPECT_EQ(KRFloatingAlert::parentWindow(), window);

    // Without a view: at the pointer, in no window.
    platform::Application::setMouseLocation(700, 500);
    // The pointer takes the part of the point: 700 less half the default width of 300 is 550.
    KRFloatingAlert::createAlertWithStringForView("Locked", nullptr);
    EXPECT_DOUBLE_EQ(KRFloatingAlert::frame().x, 550);
    EXPECT_EQ(KRFloatingAlert::parentWindow(), nullptr);
    // The fixture does not reset the application, so the pointer set above would otherwise carry
    // over into later tests.
    platform::Application::resetForTesting();
}

TEST_F(AlertTest, TheAlertIsADarkRoundedBoxWithWhiteText) {
    auto window = std::make_shared<platform::Window>();
    KRFloatingAlert::createAlertWithStringCenterWindowWidth("The column is locked", {500, 500}, window, 200);
    auto image = KRFloatingAlert::render(2);
    // The image is dereferenced next, so a missing one has to end the test here.
    ASSERT_TRUE(image);
    views_test::expectMatchesReference(*image, "floating_alert.png");
}

}  // namespace
