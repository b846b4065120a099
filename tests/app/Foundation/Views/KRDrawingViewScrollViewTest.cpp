#include <gtest/gtest.h>

#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Foundation/Views/KRDrawingViewScrollView.h"
#include "app/Foundation/Views/KRWindow.h"
#include "platform/UI/Event.h"
#include "shared/Drawing/Support/VQMagnificationWindowDefaults.h"

namespace {

struct WheelTaker : KRWindowDelegate {
    int wheels = 0;
    std::optional<bool> handleScrollWheel(const platform::Event&) override {
        ++wheels;
        return true;
    }
};

}  // namespace

TEST(DrawingViewScrollView, TheWheelGoesToTheWindowWhileTheLoupeIsOnElseItScrolls) {
    auto& loupe = VQMagnificationWindowDefaults::createShared();
    auto window = std::make_shared<KRWindow>();
    WheelTaker delegate;
    window->setDelegate(&delegate);
    auto scroll = std::make_shared<KRDrawingViewScrollView>();
    scroll->setFrame({0, 0, 200, 100});
    scroll->setContentSize(200, 100);
    auto graph = std::make_shared<platform::View>();
    graph->setFrame({0, 0, 1000, 1000});
    scroll->setDocumentView(graph);
    window->setContentView(scroll);

    const platform::Event wheel = platform::Event::scrollWheel({10, 10}, -30, -40);
    EXPECT_FALSE(scroll->scrollWheel(wheel));
    EXPECT_EQ(delegate.wheels, 0);
    EXPECT_EQ(scroll->contentView()->bounds().x, 30);
    EXPECT_EQ(scroll->contentView()->bounds().y, 40);

    loupe.toggleLoupeTool();
    EXPECT_TRUE(scroll->scrollWheel(wheel));
    EXPECT_EQ(delegate.wheels, 1);
    EXPECT_EQ(scroll->contentView()->bounds().x, 30) << "the graph stays where it was";
    window->setDelegate(nullptr);
    VQMagnificationWindowDefaults::createShared();
}

namespace {

// A pane of 600 × 400 whose scroll view (classic scrollers) shows the view
// that draws a graph, the graph's drawing view beside it, as the desktop has them.
struct GraphPane {
    GraphPane() {
        content->setFrame({0, 0, 600, 400});
        window->setContentView(content);
        scroll->setScrollerStyle(platform::ScrollView::ScrollerStyle::Legacy);
        scroll->setFrame({0, 0, 600, 400});
        scroll->setContentSize(600, 400);
        page->setFrame({0, 0, 600, 400});
        scroll->setDocumentView(page);
        content->addSubview(scroll);
    }
    // The drawing point under a window point, as a press or the pointer's read-out finds it.
    _Point2D graphPointAt(platform::GraphicsPoint inWindow) {
        const platform::GraphicsPoint origin = page->convertPointToView({0, 0}, nullptr);
        drawing.setOriginInWindow({origin.x, origin.y});
        return drawing.mapToPointInGraphic(drawing.convertPointFromWindow({inWindow.x, inWindow.y}));
    }
    platform::GraphicsRect shown() const { return scroll->contentView()->bounds(); }
    static void expectAt(_Point2D p, double x, double y) {
        EXPECT_DOUBLE_EQ(p.x, x);
        EXPECT_DOUBLE_EQ(p.y, y);
    }

    std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>();
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<KRDrawingViewScrollView> scroll = std::make_shared<KRDrawingViewScrollView>();
    std::shared_ptr<platform::View> page = std::make_shared<platform::View>();
    KRDrawingView drawing{KRSize{600, 400}};
};

}  // namespace

TEST(DrawingViewScrollView, APageLargerThanThePaneScrollsAndThePointerKeepsToTheGraph) {
    GraphPane pane;
    pane.drawing.setDrawingSize(2000, 1500);
    pane.scroll->fitDrawingView(pane.drawing);
    EXPECT_TRUE(pane.scroll->hasHorizontalScroller());
    EXPECT_TRUE(pane.scroll->hasVerticalScroller());
    // The page at its own size; the scroll range is the page less the clip view.
    EXPECT_EQ(pane.drawing.frameSize(), (KRSize{2000, 1500}));
    EXPECT_EQ(pane.page->frame(), (platform::GraphicsRect{0, 0, 2000, 1500}));
    EXPECT_EQ(pane.scroll->contentView()->frame(), (platform::GraphicsRect{0, 15, 585, 385}));
    // Its top left first.
    EXPECT_EQ(pane.shown(), (platform::GraphicsRect{0, 1500 - 385, 585, 385}));
    EXPECT_EQ(pane.drawing.visibleRect(), (VQRect{0, 1115, 585, 385}));
    GraphPane::expectAt(pane.graphPointAt({100, 115}), 100, 1215);

    // The wheel turned down twice and to the right: the same window point
    // names a drawing point as far off as the page moved.
    pane.scroll->scrollByWheel(platform::Event::scrollWheel({100, 115}, 0, -300));
    pane.scroll->scrollByWheel(platform::Event::scrollWheel({100, 115}, -250, 0));
    EXPECT_EQ(pane.shown().x, 250);
    EXPECT_EQ(pane.shown().y, 815);
    GraphPane::expectAt(pane.graphPointAt({100, 115}), 350, 915);
    // A later fit keeps the place, the part shown handed on.
    pane.scroll->fitDrawingView(pane.drawing);
    EXPECT_EQ(pane.shown().y, 815);
    EXPECT_EQ(pane.drawing.visibleRect(), (VQRect{250, 815, 585, 385}));
    // The wheel stops at the page's end.
    pane.scroll->scrollByWheel(platform::Event::scrollWheel({100, 115}, 0, -5000));
    EXPECT_EQ(pane.shown().y, 0);
    GraphPane::expectAt(pane.graphPointAt({100, 15}), 350, 0);

    // A page that fits again: no scrollers, the view the pane's size, back at its origin.
    pane.drawing.setDrawingSize(0, 0);
    pane.scroll->fillWithDrawingView(pane.drawing);
    EXPECT_FALSE(pane.scroll->hasHorizontalScroller() || pane.scroll->hasVerticalScroller());
    EXPECT_EQ(pane.page->frame(), (platform::GraphicsRect{0, 0, 600, 400}));
    EXPECT_EQ(pane.shown(), (platform::GraphicsRect{0, 0, 600, 400}));
    GraphPane::expectAt(pane.graphPointAt({100, 115}), 100, 115);
}

TEST(DrawingViewScrollView, APageWiderThanThePaneButLowGetsOnlyAScrollerAcross) {
    GraphPane pane;
    pane.drawing.setDrawingSize(1200, 300);
    pane.scroll->fitDrawingView(pane.drawing);
    EXPECT_TRUE(pane.scroll->hasHorizontalScroller());
    EXPECT_FALSE(pane.scroll->hasVerticalScroller());
    // The view is the clip view's height less the 2 points of the fit: the
    // page stands in its middle, shifted by whole points.
    EXPECT_EQ(pane.drawing.frameSize(), (KRSize{1200, 398 - 15}));
    GraphPane::expectAt(pane.drawing.centringShift(), 0, 42);
    GraphPane::expectAt(pane.graphPointAt({10, 15 + 42}), 10, 0);
}
