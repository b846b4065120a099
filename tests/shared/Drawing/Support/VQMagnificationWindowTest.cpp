/*
 * Tests the loupe, a window across the whole screen that draws a small focus circle at the
 * pointer, a larger lens some way off and a grey bridge between them. The fixture renews the
 * shared state and builds a window whose content view records what the loupe asks of it. The tests
 * then drive the loupe through the mouse location, events, the shared defaults and a test clock,
 * and read back its geometry, the notifications or the drawn pixels. Defaults, messages and the
 * open loupe are shared by the whole process, so what one test leaves behind would reach the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/Screen.h"
#include "shared/Drawing/Support/VQMagnificationView.h"
#include "shared/Drawing/Support/VQMagnifiedPlatformView.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using platform::GraphicsPoint;
using platform::GraphicsRect;

namespace {

// A graph view stand-in: paints the magnified part in one colour and
// records what it was asked.
class PaintingView : public VQMagnifiedPlatformView {
public:
    bool magnifyPortionIntoCrop(platform::GraphicsContext& g, const GraphicsRect& source,
                                const GraphicsRect& destination, const GraphicsRect& crop) override {
        ++calls;
        lastSource = source, lastDestination = destination, lastCrop = crop;
        // Filling the crop and not just the destination makes the drawing test sensitive to the
        // loupe's clip: without it the red would also cover the left half of the lens.
        g.setFillColor(platform::GraphicsColor{1, 0, 0, 1});
        g.fillRect(crop);  // the loupe's clip keeps it inside the destination
        return true;
    }
    std::optional<platform::GraphicsColor> backgroundColorForMagnification(const VQMagnificationWindow&) override {
        return background;
    }
    // Keeps the last radii handed over, small one first, so a test can tell that they reach the
    // view too.
    bool saveLoupeSize(const VQMagnificationWindow& loupe) override {
        saved = {loupe.magnificationSmallRadius(), loupe.magnificationLargeRadius()};
        return true;
    }
    int calls = 0;
    GraphicsRect lastSource, lastDestination, lastCrop;
    std::optional<platform::GraphicsColor> background;
    std::pair<double, double> saved{0, 0};
};

class Loupe : public ::testing::Test {
protected:
    // The tests count on starting radii of 20 and 180 and on an empty message list, whatever ran
    // before.
    void SetUp() override {
        platform::Screen::resetForTesting();
        VQMagnificationWindowDefaults::createShared();
        VQMessageCenter::resetForTesting();
        window = std::make_shared<platform::Window>();
        window->setFrame(GraphicsRect{100, 100, 800, 600});
        view = std::make_shared<PaintingView>();
        view->setFrame(GraphicsRect{0, 0, 800, 600});
        window->setContentView(view);
        // The view fills a window placed at (100, 100), so this pointer lies at (400, 500) within
        // the view.
        platform::Application::setMouseLocation(500, 600);
    }
    void TearDown() override {
        // Null in tests that create no loupe or have already released it.
        if (loupe) loupe->disconnect();
        loupe.reset();
    }
    bool reported(const std::string& text) {
        for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            if (e.shortDescription() == text) return true;
        return false;
    }

    // Declared first and so destroyed last, after the loupe, the view and the window.
    platform::RunLoop::TestClock clock;
    std::shared_ptr<platform::Window> window;
    std::shared_ptr<PaintingView> view;
    std::shared_ptr<VQMagnificationWindow> loupe;
};

}  // namespace

TEST_F(Loupe, OpensBelowRightOfThePointerOverTheWholeScreen) {
    loupe = VQMagnificationWindow::createWindowFor(view);
    ASSERT_TRUE(loupe);
    EXPECT_EQ(VQMagnificationWindow::openLoupe(), loupe.get());
    EXPECT_EQ(loupe->frame().width, 1920);
    EXPECT_TRUE(loupe->isVisible() && loupe->ignoresMouseEvents() && loupe->isFloatingPanel() && !loupe->isOpaque());
    EXPECT_EQ(loupe->level(), 101);
    EXPECT_EQ(loupe->magnificationSmallRadius(), 20);
    EXPECT_EQ(loupe->magnificationLargeRadius(), 180);
    EXPECT_EQ(loupe->focusPoint().x, 500);
    EXPECT_EQ(loupe->focusPoint().y, 600);
    // The lens opens 240 to the right of the pointer and 150 below it, with y going up: 500 + 240
    // = 740 and 600 - 150 = 450. That makes the distance hypot(240, 150) = 283.02 and the angle
    // atan2(-150, 240) = -0.5586.
    EXPECT_DOUBLE_EQ(loupe->centerOfMagnification().x, 740);
    EXPECT_DOUBLE_EQ(loupe->centerOfMagnification().y, 450);
    EXPECT_NEAR(loupe->distanceToCenter(), 283.02, 0.01);
    EXPECT_NEAR(loupe->currentAngle(), -0.5586, 1e-4);

    // Other shared radii are taken at once; the gap between the circles stays.
    loupe->disconnect();
    VQMagnificationWindowDefaults::sharedDefaults().setMagnificationLargeRadius(200);
    loupe = VQMagnificationWindow::createWindowFor(view);
    EXPECT_EQ(loupe->magnificationLargeRadius(), 200);
    // The offset of 240 and 150 belongs to a large radius of 180. At 200 the center moves out by
    // the extra 20.
    EXPECT_NEAR(loupe->distanceToCenter(), std::hypot(240.0, 150.0) + 20, 1e-9);
    EXPECT_EQ(view->saved, (std::pair<double, double>{20, 200}));
}

TEST_F(Loupe, NoLoupeForAViewOffEveryScreen) {
    // This view was never put into a window, so it has no place on a screen.
    EXPECT_FALSE(VQMagnificationWindow::createWindowFor(std::make_shared<PaintingView>()));
    window->setFrame(GraphicsRect{5000, 5000, 100, 100});
    EXPECT_FALSE(VQMagnificationWindow::createWindowFor(view));
}

TEST_F(Loupe, RadiiAreLimitedAndBadOnesRefused) {
    loupe = VQMagnificationWindow::createWindowFor(view);
    ASSERT_TRUE(loupe);
    struct Case {
        double small, large, wantSmall, wantLarge;
    };
    // The small radius is held within 7 to 100 and the large one within 100 to 600. So 3 and 50
    // become 7 and 100, 150 and 900 become 100 and 600, and 30 and 250 pass unchanged.
    for (const Case& c : {Case{3, 50, 7, 100}, Case{150, 900, 100, 600}, Case{30, 250, 30, 250}}) {
        loupe->setSmallRadiusLargeRadius(c.small, c.large);
        EXPECT_EQ(loupe->magnificationSmallRadius(), c.wantSmall) << c.small;
        EXPECT_EQ(loupe->magnificationLargeRadius(), c.wantLarge) << c.large;
    }
    // Measured at a large radius of 250. Growing it to 270 must push the lens out by the same 20,
    // or it would creep towards the focus circle.
    const double d = loupe->distanceToCenter();
    loupe->setSmallRadiusLargeRadius(30, 270);
    EXPECT_DOUBLE_EQ(loupe->distanceToCenter(), d + 20);
    const GraphicsPoint F = loupe->focusPoint(), C = loupe->centerOfMagnification();
    EXPECT_NEAR(std::hypot(C.x - F.x, C.y - F.y), d + 20, 1e-9);

    // One bad argument refuses the whole call, so 30 and 270 still stand afterwards. Zero is
    // refused with a message, while the small but positive 3 above was raised to 7.
    loupe->setSmallRadiusLargeRadius(NAN, 200);
    EXPECT_TRUE(reported("Invalid arguments (NAN)"));
    loupe->setSmallRadiusLargeRadius(0, 200);
    EXPECT_TRUE(reported("Invalid arguments (too small)"));
    EXPECT_EQ(loupe->magnificationSmallRadius(), 30);
    EXPECT_EQ(loupe->magnificationLargeRadius(), 270);

    // Pinches: only 0.1 < factor <= 10 count.
    loupe->scaleSmallRadius(0.1);
    loupe->scaleSmallRadius(12);
    EXPECT_EQ(loupe->magnificationSmallRadius(), 30);
    // A factor in range multiplies the present radius: 30 * 0.5 = 15, and for the large one 270 *
    // 0.5 = 135.
    loupe->scaleSmallRadius(0.5);
    EXPECT_EQ(loupe->magnificationSmallRadius(), 15);
    loupe->scaleLargeRadius(0.5);
    EXPECT_EQ(loupe->magnificationLargeRadius(), 135);
}

TEST_F(Loupe, TheWheelAndTheMenuItemsChangeTheSharedRadii) {
    loupe = VQMagnificationWindow::createWindowFor(view);
    ASSERT_TRUE(loupe);
    // A wheel delta works as an exponent after division by 50. The factor e^0.2 takes 20 to about
    // 24.4, and e^-0.2 takes 180 to about 147.4.
    loupe->scrollWheel(platform::Event::scrollWheel(GraphicsPoint{}, 10, -10));
    EXPECT_NEAR(loupe->magnificationSmallRadius(), 20 * std::exp(0.2), 1e-9);
    EXPECT_NEAR(loupe->magnificationLargeRadius(), 180 * std::exp(-0.2), 1e-9);
    auto& defaults = VQMagnificationWindowDefaults::sharedDefaults();
    EXPECT_EQ(defaults.magnificationSmallRadius(), loupe->magnificationSmallRadius());

    defaults.setMagnificationLargeRadius(590);
    defaults.loupeIncreaseDestination();  // 607.7: the open loupe limits it and writes it back
    EXPECT_EQ(loupe->magnificationLargeRadius(), 600);
    EXPECT_EQ(defaults.magnificationLargeRadius(), 600);
    // A step down divides by 1.03 and does not multiply by 0.97.
    defaults.loupeDecreaseSource();
    EXPECT_NEAR(loupe->magnificationSmallRadius(), 20 * std::exp(0.2) / 1.03, 1e-9);

    int toggles = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        this, VQMagnificationWindowDefaults::kToggledNotification, nullptr,
        [&](const platform::Notification&) { ++toggles; });
    defaults.toggleLoupeTool();
    EXPECT_TRUE(defaults.magnificationOn());
    EXPECT_EQ(toggles, 1);
    // The observer's lambda holds a local variable by reference, so it must be gone before the
    // test returns.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(Loupe, OneLoupeAtATime) {
    int closes = 0;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        this, VQMagnificationWindow::kCloseLoupeNotification, nullptr,
        [&](const platform::Notification&) { ++closes; });
    loupe = VQMagnificationWindow::createWindowFor(view);
    EXPECT_EQ(closes, 0);
    // The first loupe is still held by the fixture here, yet creating another one already posts
    // the close notification.
    auto second = VQMagnificationWindow::createWindowFor(view);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(VQMagnificationWindow::openLoupe(), second.get());
    loupe.reset();  // not the open one, while one is open
    EXPECT_EQ(closes, 2);
    second.reset();
    // openLoupe does not keep a loupe alive: once the last shared pointer is gone it returns null.
    EXPECT_EQ(VQMagnificationWindow::openLoupe(), nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(Loupe, FollowsThePointerAndTurnsAwayFromTheBottomEdgeAtThreeRadiansASecond) {
    platform::Application::setMouseLocation(500, 120);  // 180 + 150 below would leave the screen
    loupe = VQMagnificationWindow::createWindowFor(view);
    ASSERT_TRUE(loupe);
    const double start = loupe->currentAngle();
    const platform::Screen& screen = platform::Screen::mainScreen();
    // The wanted angle is the one at which the lens just touches the bottom of the visible frame:
    // the center's height, 120 + distance * sin(angle), less the radius of 180 equals the frame's
    // y.
    const double wanted = loupe->angleIWant(GraphicsPoint{500, 120}, screen.visibleFrame);
    EXPECT_GT(wanted, start);
    EXPECT_NEAR(120 + loupe->distanceToCenter() * std::sin(wanted) - 180, screen.visibleFrame.y, 1e-9);

    double previous = start;
    // Advancing the clock is all that turns the lens here. A step of 20 ms allows 3 * 0.02 = 0.06
    // radians, so 200 steps allow 12, more than a full turn; the limit just ends the loop if the
    // rotation stalls. The exact comparison needs the last step to land on the wanted angle
    // itself.
    for (int step = 0; step < 200 && loupe->currentAngle() != wanted; ++step) {
        clock.advance(std::chrono::milliseconds(20));
        EXPECT_LE(loupe->currentAngle() - previous, 3 * 0.02 + 1e-9);
        EXPECT_GE(loupe->currentAngle(), previous);
        previous = loupe->currentAngle();
    }
    EXPECT_DOUBLE_EQ(loupe->currentAngle(), wanted);
    EXPECT_FALSE(loupe->rotationPending());
    const GraphicsPoint F = loupe->focusPoint(), C = loupe->centerOfMagnification();
    EXPECT_NEAR(C.x - F.x, loupe->distanceToCenter() * std::cos(wanted), 1e-9);

    // A move carries the magnified circle along; both areas are redrawn.
    platform::Application::setMouseLocation(520, 120);
    // The event carries no position. The loupe asks the application for it, so the mouse location
    // has to be set first.
    loupe->mouseMoved(platform::Event{});
    EXPECT_EQ(loupe->focusPoint().x, 520);
    EXPECT_NEAR(loupe->centerOfMagnification().x - 520, C.x - F.x, 1e-9);
    EXPECT_FALSE(loupe->contentView()->dirtyRects().empty());
}

TEST_F(Loupe, DrawsTheBridgeAndTheMagnifiedPartCutToTheView) {
    // The pointer on the view's left edge: the source loses its left part,
    // and the picture keeps its scale.
    platform::Application::setMouseLocation(100, 400);
    loupe = VQMagnificationWindow::createWindowFor(view);
    ASSERT_TRUE(loupe);
    view->background = platform::GraphicsColor{0, 0, 1, 1};
    // The bitmap has one pixel for each point, so the loupe's coordinates can be used to look up
    // pixels.
    auto context = platform::GraphicsContext::createBitmap(1920, 1080, 1920, 1080);
    loupe->contentView()->drawRect(*context, loupe->contentView()->bounds());
    ASSERT_EQ(view->calls, 1);
    // The scale is the ratio of the two diameters, each less 10: 350 / 30, about 11.67.
    const double m = (2 * 180.0 - 10) / (2 * 20.0 - 10);
    // Uncut, the source would run from -15 to 15 in the view. Cutting it at 0 leaves 15 points,
    // which fill 15 * m = 175 of the lens's 350, so the destination starts 175 into the crop.
    // Stretching them over all 350 would double the scale.
    EXPECT_DOUBLE_EQ(view->lastSource.x, 0);
    EXPECT_DOUBLE_EQ(view->lastSource.width, 15);  // 30 less the 15 left of the view
    EXPECT_DOUBLE_EQ(view->lastDestination.width, 15 * m);
    EXPECT_DOUBLE_EQ(view->lastDestination.x, view->lastCrop.x + 15 * m);
    EXPECT_DOUBLE_EQ(view->lastCrop.width, 350);

    auto image = context->bitmapImage();
    ASSERT_TRUE(image);
    auto pixel = [&](GraphicsPoint p) {  // the context's y goes up
        std::array<uint8_t, 4> rgba{};
        image->rgbaAt(int(p.x), 1080 - 1 - int(p.y), rgba.data());
        return rgba;
    };
    const GraphicsPoint C = loupe->centerOfMagnification();
    EXPECT_EQ(pixel({C.x + 100, C.y}), (std::array<uint8_t, 4>{255, 0, 0, 255})) << "the view's picture";
    // Left of the cut source the lens keeps the bridge's grey: the view draws nothing there.
    const auto left = pixel({C.x - 150, C.y});
    // 191 is three quarters of 255. Equal red and blue show that neither the view's red nor the
    // blue background colour has reached this spot.
    EXPECT_EQ(left[3], 191);
    EXPECT_EQ(left[0], left[2]);
    const GraphicsPoint F = loupe->focusPoint();
    // The focus circle has a radius of 20 and the source within it reaches 15, so 17 falls on the
    // ring. The lens lies to the right, hence the probe on the left.
    const auto ring = pixel({F.x - 17, F.y});  // on the focus ring, away from the bridge
    EXPECT_EQ(ring[3], 191);
    EXPECT_EQ(pixel(F)[3], 0) << "inside the focus circle the view shows through";
}

TEST_F(Loupe, APressRemovesTheFloatingAlertFirst) {
    int removed = 0;
    VQMagnificationWindow::setMouseDownHook([&] { ++removed; });
    loupe = VQMagnificationWindow::createWindowFor(view);
    ASSERT_TRUE(loupe);
    loupe->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseDown, GraphicsPoint{1, 1}));
    loupe->sendEvent(platform::Event::mouse(platform::EventType::RightMouseDown, GraphicsPoint{1, 1}));
    loupe->sendEvent(platform::Event::mouse(platform::EventType::LeftMouseUp, GraphicsPoint{1, 1}));
    // The left and the right press count, the release does not.
    EXPECT_EQ(removed, 2);
    // The hook is static and refers to a local variable, so it must not outlive this test.
    VQMagnificationWindow::setMouseDownHook(nullptr);
}
