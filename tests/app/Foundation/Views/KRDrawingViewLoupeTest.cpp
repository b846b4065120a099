// The graph view under the loupe: the loupe finds the view on its screen and
// the view redraws the part under the focus circle magnified.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Application.h"
#include "platform/UI/Event.h"
#include "platform/UI/Screen.h"
#include "shared/Drawing/Support/VQMagnificationWindow.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using views_test::filledRect;

namespace {

struct BlueBehind : KRDrawingViewDelegate {
    std::optional<VQDrawingGroup::Ptr> createGraphic(KRSize, double, bool, const platform::PropertyList*,
                                                     platform::PropertyList*, VQRect*) override {
        return std::nullopt;
    }
    std::optional<platform::GraphicsColor> backgroundColorForMagnification() override {
        return platform::GraphicsColor{0, 0, 1, 1};
    }
    VQDrawingGroup::Ptr hoverForLoupe(KRDrawingView&, double scale, _Point2D around, _Point2D shiftTo,
                                      const VQRect& crop) override {
        asked = true;
        hoverScale = scale, hoverAround = around, hoverShift = shiftTo;
        return nullptr;
    }
    bool asked = false;
    double hoverScale = 0;
    _Point2D hoverAround{0, 0}, hoverShift{0, 0};
};

struct Lens {
    std::shared_ptr<platform::BitmapImage> image;
    std::array<uint8_t, 4> at(platform::GraphicsPoint p) const {
        std::array<uint8_t, 4> rgba{};
        image->rgbaAt(int(p.x), 1080 - 1 - int(p.y), rgba.data());
        return rgba;
    }
};

Lens drawLoupe(VQMagnificationWindow& loupe) {
    auto context = platform::GraphicsContext::createBitmap(1920, 1080, 1920, 1080);
    loupe.contentView()->drawRect(*context, loupe.contentView()->bounds());
    return {context->bitmapImage()};
}

// A pinch over the view scales its open loupe by e^(m/2): the magnified
// circle, or with the Control key the focus circle; without its loupe the
// pinch is not the view's.
TEST(DrawingViewLoupe, APinchScalesTheOpenLoupesCircles) {
    platform::Screen::resetForTesting();
    VQMagnificationWindowDefaults::createShared();
    KRDrawingView view({400, 300}), other({400, 300});
    const platform::Event spread = platform::Event::magnify({100, 100}, 2 * std::log(1.2));
    EXPECT_FALSE(view.magnifyWithEvent(spread)) << "no loupe is open";
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{200, 200}, VQRect{0, 0, 1920, 1080}});
    auto loupe = VQMagnificationWindow::createWindowFor(std::shared_ptr<VQMagnifiedView>(&view, [](auto*) {}));
    ASSERT_TRUE(loupe);
    loupe->setSmallRadiusLargeRadius(20, 200);
    EXPECT_TRUE(view.magnifyWithEvent(spread));
    EXPECT_NEAR(loupe->magnificationLargeRadius(), 240, 1e-9);
    EXPECT_NEAR(loupe->magnificationSmallRadius(), 20, 1e-9);
    const platform::Event pinch =
        platform::Event::magnify({100, 100}, 2 * std::log(0.5), platform::ModifierFlags::kControl);
    EXPECT_TRUE(view.magnifyWithEvent(pinch));
    EXPECT_NEAR(loupe->magnificationSmallRadius(), 10, 1e-9);
    EXPECT_NEAR(loupe->magnificationLargeRadius(), 240, 1e-9);
    EXPECT_FALSE(other.magnifyWithEvent(spread)) << "the loupe is another view's";
    loupe->disconnect();
}

}  // namespace

TEST(DrawingViewLoupe, TheGraphUnderTheFocusIsRedrawnMagnifiedInTheLens) {
    platform::Screen::resetForTesting();
    VQMagnificationWindowDefaults::createShared();
    platform::RunLoop::TestClock clock;
    KRDrawingView view(KRSize{400, 300});
    // A 10-point red square at (100, 100) of the view, whose lower left corner lies at (200, 200) on the screen.
    view.setGraphic(VQDrawingGroup::createWithDrawingObject(filledRect({100, 100, 10, 10}, VQColor::rgb(1, 0, 0))));
    EXPECT_FALSE(VQMagnificationWindow::createWindowFor(std::shared_ptr<VQMagnifiedView>(&view, [](auto*) {})))
        << "a view on no screen gets no loupe";
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{200, 200}, VQRect{0, 0, 1920, 1080}});
    platform::Application::setMouseLocation(305, 305);
    auto loupe = VQMagnificationWindow::createWindowFor(std::shared_ptr<VQMagnifiedView>(&view, [](auto*) {}));
    ASSERT_TRUE(loupe);

    const Lens lens = drawLoupe(*loupe);
    ASSERT_TRUE(lens.image);
    const platform::GraphicsPoint C = loupe->centerOfMagnification();
    // 30 points of the view fill 350 in the lens: the square is 117 points wide around the centre.
    EXPECT_EQ(lens.at(C), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(lens.at({C.x + 50, C.y - 50}), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(lens.at({C.x + 65, C.y})[3], 0) << "beyond the square the lens is erased";

    BlueBehind delegate;
    view.setDrawingDelegate(&delegate);
    const Lens blue = drawLoupe(*loupe);
    EXPECT_EQ(blue.at({C.x + 65, C.y}), (std::array<uint8_t, 4>{0, 0, 255, 255})) << "the delegate's background";
    EXPECT_EQ(blue.at(C), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    ASSERT_TRUE(delegate.asked);
    EXPECT_NEAR(delegate.hoverScale, 350.0 / 30, 1e-9);
    EXPECT_NEAR(delegate.hoverAround.x, 105, 1e-9);
    EXPECT_NEAR(delegate.hoverShift.x, C.x, 1e-9);
    view.setDrawingDelegate(nullptr);
    loupe->disconnect();
}

TEST(DrawingViewLoupe, AScaledDrawingKeepsItsPlaceInTheLens) {
    platform::Screen::resetForTesting();
    VQMagnificationWindowDefaults::createShared();
    platform::RunLoop::TestClock clock;
    // A 100 x 100 drawing shown at twice its size, centred in a 400 x 300 view.
    KRDrawingView view(KRSize{400, 300});
    view.setDrawingSize(100, 100);
    view.setDrawingScale(2);
    const _Point2D shift = view.centringShift();
    view.setGraphic(VQDrawingGroup::createWithDrawingObject(filledRect({0, 0, 200, 200}, VQColor::rgb(0, 1, 0))));
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{0, 300}, VQRect{0, 0, 1920, 1080}});
    // The pointer just inside the drawing's left edge: left of it the lens shows the empty view (erased).
    platform::Application::setMouseLocation(shift.x + 2, 300 + shift.y + 100);
    auto loupe = VQMagnificationWindow::createWindowFor(std::shared_ptr<VQMagnifiedView>(&view, [](auto*) {}));
    ASSERT_TRUE(loupe);
    const Lens lens = drawLoupe(*loupe);
    const platform::GraphicsPoint C = loupe->centerOfMagnification();
    const double m = 350.0 / 30;
    EXPECT_EQ(lens.at({C.x - 2 * m + 3, C.y}), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(lens.at({C.x - 2 * m - 3, C.y})[3], 0);
    loupe->disconnect();
}
