// The hover window as a model: it opens only on a screen, asks its view for
// the bubble at the pointer, and redraws only when the item changes.
#include "app/Foundation/Views/KRHoverWindow.h"

#include <gtest/gtest.h>

#include "app/Foundation/Views/KRDrawingView.h"

namespace {

// Answers with a bubble whose serial the test sets; counts the questions.
class Hovering : public KRDrawingViewDelegate {
public:
    std::optional<KRHoverResult> hoverInfoFor(KRDrawingView&, _Point2D point, double scale, _Point2D shift) override {
        ++asked;
        lastPoint = point;
        if (!answer) return std::nullopt;
        return KRHoverResult{VQDrawingGroup::createWithCapacity(0), serial};
    }
    bool answer = true;
    std::optional<std::string> serial;
    int asked = 0;
    _Point2D lastPoint{0, 0};
};

TEST(KRHoverWindow, NoScreenNoWindowAndOnAScreenItCoversIt) {
    KRDrawingView view{{400, 300}};
    Hovering delegate;
    view.setDrawingDelegate(&delegate);
    EXPECT_FALSE(KRHoverWindow::createWindowFor(view, {10, 10}));
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{100, 50}, {0, 0, 1440, 900}});
    auto window = KRHoverWindow::createWindowFor(view, {130, 70});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->frame(), (VQRect{0, 0, 1440, 900}));
    EXPECT_TRUE(window->ignoresMouseEvents());
    EXPECT_DOUBLE_EQ(window->pointInView().x, 30);
    EXPECT_DOUBLE_EQ(window->pointInView().y, 20);
    // Drawing units of an unscaled, uncentred view.
    EXPECT_DOUBLE_EQ(delegate.lastPoint.x, 30);
    EXPECT_DOUBLE_EQ(delegate.lastPoint.y, 20);
    EXPECT_TRUE(window->cachedDrawContent());
    window->disconnect();
    EXPECT_FALSE(window->isOpen());
    view.setDrawingDelegate(nullptr);
}

TEST(KRHoverWindow, MovesOverTheSameItemDoNotRedraw) {
    KRDrawingView view{{400, 300}};
    Hovering delegate;
    view.setDrawingDelegate(&delegate);
    view.setScreenPlacement(KRDrawingView::ScreenPlacement{{0, 0}, {0, 0, 1440, 900}});
    delegate.serial = "row 1";
    auto window = KRHoverWindow::createWindowFor(view, {10, 10});
    ASSERT_TRUE(window);
    const int shown = window->displayRequests();
    window->mouseMoved({12, 10});
    EXPECT_EQ(window->displayRequests(), shown);
    delegate.serial = "row 2";
    window->mouseMoved({40, 10});
    EXPECT_EQ(window->displayRequests(), shown + 1);
    EXPECT_EQ(window->cachedSerial(), "row 2");
    // An answer without a serial redraws on every move; no answer clears the bubble.
    delegate.serial.reset();
    window->mouseMoved({41, 10});
    window->mouseMoved({42, 10});
    EXPECT_EQ(window->displayRequests(), shown + 3);
    delegate.answer = false;
    window->mouseMoved({300, 200});
    EXPECT_FALSE(window->cachedDrawContent());
    view.setDrawingDelegate(nullptr);
}

}  // namespace
