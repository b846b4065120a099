// The graph view: centring and coordinate mapping, stopping drawing, and
// what it draws (backdrop, border, size overlay, snapshot, large views).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

using namespace views_test;

namespace {

// Records the calls a view makes of its delegate.
class Recorder : public FigureGraph {
public:
    void aboutToRedraw(KRDrawingView&) override { ++aboutToRedrawCalls; }
    void updateGraphicWhenPossible() override { ++updates; }
    void drawOverlayForRect(const VQRect& r) override { overlayRects.push_back(r); }
    // Off by default, so the tests that only count calls do not also ask for a timing line.
    bool shouldPrintTimingResults() const override { return timing; }
    // A fixed number that SnapshotAndTimingLine looks for in the logged line, "Drawing time (42) =
    // ".
    int64_t serialNumber() const override { return 42; }
    int aboutToRedrawCalls = 0, updates = 0;
    bool timing = false;
    std::vector<VQRect> overlayRects;
};

// A leaf that counts how often it is drawn.
class CountingLeaf : public VQDrawingElement {
public:
    explicit CountingLeaf(VQRect r) : rect_(r) {}
    VQRect computeBoundingRectangle() const override { return rect_; }
    void drawToCurrentContext(VQDrawingContext&) const override { ++draws; }
    // Returns the same object, so a copy made on the way to the drawing still counts into the leaf
    // the test holds.
    VQDrawingBasic::Ptr copy() const override { return self(); }
    // A leaf that does not touch the rectangle gives null and so drops out of the simplified
    // drawing; its count then stays at 0, which is how the large view test sees that it was left
    // out.
    VQDrawingBasic::Ptr simplifyDrawingOutside(const VQRect& r) const override {
        return VQDrawingRectIntersects(r, rect_) ? self() : nullptr;
    }
    // Mutable because drawing is a const operation; atomic so that the count stays right even if
    // leaves are drawn from several threads.
    mutable std::atomic<int> draws{0};

private:
    VQRect rect_;
};

// Draws the view into a new bitmap with one pixel per point, so tests can name pixels by view
// coordinates. The frame should have whole-number sides, since int() cuts off a fraction. Each
// call starts from a fresh bitmap, and nothing of an earlier drawing shows through.
std::shared_ptr<platform::BitmapImage> draw(KRDrawingView& view, VQRect dirty, bool toScreen = false) {
    const KRSize F = view.frameSize();
    auto context = platform::GraphicsContext::createBitmap(int(F.width), int(F.height), F.width, F.height);
    context->setDrawingToScreen(toScreen);
    view.drawRect(*context, dirty);
    return context->bitmapImage();
}

} // namespace

TEST(KRDrawingView, CentringShiftAndCoordinateMapping) {
    // The shift is half of what the frame leaves beside the scaled drawing: at scale 1.5 a 300 x
    // 200 drawing takes 450 x 300 of 500 x 400, which gives (25, 50). A drawing larger than its
    // frame gets a negative shift, (200 - 300) / 2 = -50, and a drawing with one side 0 counts as
    // having no size and is not shifted.
    struct Case {
        KRSize frame;
        double w, h, scale;
        _Point2D shift;
    } cases[] = {{{500, 400}, 300, 200, 1, {100, 100}},
                 {{500, 400}, 300, 200, 1.5, {25, 50}},
                 {{501, 400}, 300, 200, 1, {101, 100}},  // 100.5 rounds away from zero
                 {{200, 100}, 300, 200, 1, {-50, -50}},
                 {{500, 400}, 0, 200, 1, {0, 0}}};       // no size set
    for (const auto& c : cases) {
        KRDrawingView view(c.frame);
        view.setDrawingSize(c.w, c.h);
        view.setDrawingScale(c.scale);
        EXPECT_EQ(view.centringShift().x, c.shift.x);
        EXPECT_EQ(view.centringShift().y, c.shift.y);
    }
    KRDrawingView view({500, 400});
    EXPECT_EQ(view.drawingSize(), (KRSize{500, 400}));  // no size: the frame's
    EXPECT_EQ(view.mapToPointInGraphic({7, 8}).x, 7);
    view.setDrawingSize(300, 200);
    view.setDrawingScale(2);  // shift (-50, 0)
    EXPECT_EQ(view.drawingSize(), (KRSize{300, 200}));
    // From view to graphic the shift is taken off first and the scale divided out after: (150 +
    // 50) / 2 = 100 and (100 - 0) / 2 = 50.
    _Point2D p = view.mapViewPointToGraphicPoint({150, 100});
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    // The other direction multiplies first and then shifts: x is 10 * 2 - 50 = -30, y is 20 * 2 +
    // 0 = 40, and the sides of 5 become 10.
    VQRect r = view.mapRectFromGraphicToView({10, 20, 5, 5});
    EXPECT_EQ(r, (VQRect{-30, 40, 10, 10}));
    // With scale 0 the drawing takes no room, so the shift is 500 / 2 = 250. The mapping must not
    // divide by the 0: the point comes back shifted only, as a finite -100.
    view.setDrawingScale(0);
    EXPECT_EQ(view.mapViewPointToGraphicPoint({150, 100}).x, 150 - 250);
}

// While drawing is stopped, a new graphic is dropped rather than kept for later, and redraw
// requests are not counted. Starting again therefore has to ask the delegate for an update, which
// is the one call seen in graph.updates.
TEST(KRDrawingView, StoppedDrawingIgnoresGraphicsAndRedrawsUntilStarted) {
    Recorder graph;
    KRDrawingView view({100, 100});
    view.setDrawingDelegate(&graph);
    auto first = figure();
    view.setGraphic(first);
    view.stopAllDrawing();
    view.setGraphic(figure());
    view.setNeedsDisplay(true);
    EXPECT_EQ(view.graphic(), first);
    EXPECT_EQ(view.redrawRequests(), 0);
    view.startDrawing();
    EXPECT_EQ(graph.updates, 1);
    view.setNeedsDisplay(true);
    // Exactly 1: the request made while stopped is not made up for on starting, and starting adds
    // none to the count itself.
    EXPECT_EQ(view.redrawRequests(), 1);
    // A view whose graph goes away draws nothing more.
    view.setDrawingDelegate(nullptr);
    EXPECT_EQ(view.graphic(), nullptr);
}

TEST(KRDrawingView, AFixedSizeIsCentredAndTheMarginDimmed) {
    Recorder graph;
    KRDrawingView view({200, 100});
    view.setDrawingDelegate(&graph);
    view.setDrawingSize(100, 50);  // shift (50, 25)
    // The square covers the drawing exactly, so in the view red spans x 50 to 150 and y 25 to 75.
    // The point (100, 50) lies in it and (10, 10) in the margin.
    auto red = VQDrawingGroup::createWithDrawingObject(filledRect({0, 0, 100, 50}, VQColor::rgb(1, 0, 0)));
    view.setGraphic(red);
    auto image = draw(view, {0, 0, 200, 100});
    EXPECT_EQ(graph.aboutToRedrawCalls, 1);
    ASSERT_EQ(graph.overlayRects.size(), 1u);
    // The overlay is handed the rectangle to be drawn in view coordinates, not one moved by the
    // centring shift.
    EXPECT_EQ(graph.overlayRects[0], (VQRect{0, 0, 200, 100}));
    Pixel inside = pixelAt(*image, 100, 50), outside = pixelAt(*image, 10, 10);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(inside.g, 0);
    EXPECT_NEAR(outside.r, 128, 1);  // black at alpha 0.5 over white
    EXPECT_EQ(outside.a, 255);
    view.setDarkMode(true);
    // White under black at alpha 0.85 keeps 0.15 * 255, about 38; at 0.5 it was about 128.
    EXPECT_NEAR(pixelAt(*draw(view, {0, 0, 200, 100}), 10, 10).g, 38, 1);  // alpha 0.85

    // The border: a one-point grey line stroked along the bounds, half of it inside.
    KRDrawingView bordered({50, 50});
    bordered.setShouldDrawBorder(true);
    Pixel edge = pixelAt(*draw(bordered, {0, 0, 50, 50}), 0, 25);
    // The edge pixel is half covered, so it is the mean of the line's grey 191 and the white 255,
    // which is 223.
    EXPECT_NEAR(edge.r, (191 + 255) / 2, 1);
    EXPECT_EQ(pixelAt(*draw(bordered, {0, 0, 50, 50}), 25, 25).r, 255);
}

// An interactive size change shows the size box and leaves a callback pending on the main run
// loop. Draining the loop runs it: both flags go back to false and one redraw is requested, so
// that the box disappears from the screen.
TEST(KRDrawingView, TheWindowSizeShowsWhileResizing) {
    KRDrawingView view({200, 100});
    view.setDrawWindowSize(true);
    view.changingSizeInteractively();
    EXPECT_TRUE(view.drawWindowSize());
    EXPECT_TRUE(view.sentACallback());
    // x0 = 55, y0 = 35: the box's left part is dark, away from the text.
    EXPECT_NEAR(pixelAt(*draw(view, {0, 0, 200, 100}, true), 58, 50).r, 102, 2);
    EXPECT_EQ(pixelAt(*draw(view, {0, 0, 200, 100}, false), 58, 50).r, 255);  // not on a screen
    platform::RunLoop::main().drain();
    EXPECT_FALSE(view.drawWindowSize());
    EXPECT_FALSE(view.sentACallback());
    EXPECT_EQ(view.redrawRequests(), 1);
    EXPECT_EQ(pixelAt(*draw(view, {0, 0, 200, 100}, true), 58, 50).r, 255);

    // The width sits right on the limit: at 120 points the box is left out although it was
    // switched on, and the probed pixel stays white.
    KRDrawingView small({120, 100});  // not wider than 120 points
    small.setDrawWindowSize(true);
    small.changingSizeInteractively();
    EXPECT_EQ(pixelAt(*draw(small, {0, 0, 120, 100}, true), 58, 50).r, 255);
    // Runs whatever this view has left on the main run loop while the view still exists and before
    // the next one is tried.
    platform::RunLoop::main().drain();
    KRDrawingView ignoring({200, 100});
    ignoring.setDrawWindowSize(true);
    ignoring.setIgnoreInteractiveSizeChange(true);
    ignoring.changingSizeInteractively();
    // A view told to ignore interactive size changes does not end up showing the size, even though
    // it was switched on just before.
    EXPECT_FALSE(ignoring.drawWindowSize());
}

TEST(KRDrawingView, ALargeViewDrawsOnlyWhatCanBeSeen) {
    // The far leaf at (1500, 1500) is outside the visible part in all three cases, yet it is
    // skipped only in the first. The 2000-point view is not large enough for the saving, and a
    // visible part of just 30 x 30 is not used to limit the drawing.
    struct Case {
        double side;
        VQRect visible;
        int drawsOfTheFarLeaf;
    } cases[] = {{5000, {0, 0, 300, 300}, 0}, {2000, {0, 0, 300, 300}, 1}, {5000, {0, 0, 30, 30}, 1}};
    for (const auto& c : cases) {
        KRDrawingView view({c.side, c.side});
        // A drawing of the frame's own size has a centring shift of 0, so the leaves' rectangles
        // are also their places in the view.
        view.setDrawingSize(c.side, c.side);
        view.setVisibleRect(c.visible);
        auto near = std::make_shared<CountingLeaf>(VQRect{10, 10, 5, 5});
        auto far = std::make_shared<CountingLeaf>(VQRect{1500, 1500, 5, 5});
        auto g = VQDrawingGroup::create();
        g->addObject(near);
        g->addObject(far);
        view.setGraphic(g);
        auto context = platform::GraphicsContext::createBitmap(300, 300, 300, 300);
        view.drawRect(*context, {0, 0, 300, 300});
        EXPECT_EQ(near->draws, 1);
        EXPECT_EQ(far->draws, c.drawsOfTheFarLeaf) << c.side << " " << c.visible.width;
    }
}

TEST(KRDrawingView, SnapshotAndTimingLine) {
    KRDrawingView view({40, 20});
    view.setGraphic(VQDrawingGroup::createWithDrawingObject(filledRect({0, 0, 20, 20}, VQColor::rgb(0, 0, 1))));
    clearMessages();
    view.setScalesOnResize(true);
    // The second call in a row is the one that has to produce the message checked below.
    view.setScalesOnResize(true);
    EXPECT_TRUE(received("Settings scalesOnResize twice"));
    // The snapshot stretches with the frame: the blue left half stays the left half.
    view.setFrameSize({80, 40});
    // With the graphic gone, any blue in the picture can come only from the snapshot taken at 40 x
    // 20. There the blue ended at x = 20; stretched to twice the size it ends at 40, so the pixel
    // at 30 is blue only if the snapshot was scaled, and the one at 60 stays white.
    view.setGraphic(nullptr);
    auto image = draw(view, {0, 0, 80, 40});
    EXPECT_GT(pixelAt(*image, 30, 20).b, 240);
    EXPECT_LT(pixelAt(*image, 30, 20).r, 20);
    EXPECT_EQ(pixelAt(*image, 60, 20).r, 255);

    Recorder graph;
    graph.timing = true;
    KRDrawingView timed({10, 10});
    timed.setDrawingDelegate(&graph);
    // Empties the log so that its last line can only come from the drawing that follows.
    platform::SystemLog::clearForTesting();
    draw(timed, {0, 0, 10, 10});
    auto lines = platform::SystemLog::recentLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(contains(lines.back(), "Drawing time (42) = ")) << lines.back();
    EXPECT_TRUE(contains(lines.back(), " seconds"));
}

TEST(KRDrawingView, FittingIntoTheScrollView) {
    // The room less 2 points is what a page can use: 502 x 402 leaves 500 x 400. A classic
    // scroller takes 15 more, so a page too wide gets a height of 400 - 15 = 385. A height of 390
    // fits 400 but not 385, so the horizontal scroller brings on the vertical one. Overlay
    // scrollers take no room, and a side that fits exactly, such as 400, needs none.
    struct Case {
        const char* name;
        double w, h, scale;
        KRSize room;
        bool overlay;
        KRSize frame;
        bool horizontal, vertical;
    } cases[] = {
        {"fits", 300, 200, 1, {502, 402}, true, {500, 400}, false, false},
        {"magnified beyond", 300, 200, 2, {502, 402}, true, {600, 400}, true, false},
        {"overlay, too wide", 600, 100, 1, {502, 402}, true, {600, 400}, true, false},
        {"classic, too wide", 600, 100, 1, {502, 402}, false, {600, 385}, true, false},
        {"classic, too wide and nearly too high", 600, 390, 1, {502, 402}, false, {600, 400}, true, true},
        {"classic, too high", 100, 600, 1, {502, 402}, false, {485, 600}, false, true},
        {"fractional size rounds up", 100.2, 600, 1, {102, 402}, true, {101, 600}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KRDrawingView view({10, 10});
        view.setDrawingSize(c.w, c.h);
        view.setDrawingScale(c.scale);
        KRScrollViewModel scroll{c.room, false, false, c.overlay};
        view.resizeToFitScrollView(&scroll);
        EXPECT_EQ(view.frameSize(), c.frame);
        EXPECT_EQ(scroll.horizontalScroller, c.horizontal);
        EXPECT_EQ(scroll.verticalScroller, c.vertical);
    }
    // Without a fixed size the view fills the scroll view, which drops its
    // scrollers and has the graph update.
    Recorder graph;
    KRDrawingView view({10, 10});
    view.setDrawingDelegate(&graph);
    // Starts with both scrollers on, so that the test can see them being removed.
    KRScrollViewModel scroll{{300, 200}, true, true, true};
    view.resizeToFitScrollView(&scroll);
    // Here the view takes the whole room, without the 2 points held back for a fixed size.
    EXPECT_EQ(view.frameSize(), (KRSize{300, 200}));
    EXPECT_FALSE(scroll.horizontalScroller || scroll.verticalScroller);
    EXPECT_EQ(graph.updates, 1);
    view.resizeToFitScrollView(&scroll);
    // Fitting again with nothing changed must not make the graph update a second time.
    EXPECT_EQ(graph.updates, 1);
    // Without a scroll view the frame collapses to zero size.
    view.resizeToFitScrollView(nullptr);
    EXPECT_EQ(view.frameSize(), (KRSize{0, 0}));
}

namespace {

// A translucent disc between pixels, drawn into whatever it is given, that
// counts its drawings.
class DiscLeaf : public VQDrawingElement {
public:
    // The circle's exact box: 40.3 - 17.2 = 23.1, 30.7 - 17.2 = 13.5, and sides of 2 * 17.2 =
    // 34.4.
    VQRect computeBoundingRectangle() const override { return {23.1, 13.5, 34.4, 34.4}; }
    void drawToCurrentContext(VQDrawingContext& c) const override {
        ++draws;
        platform::GraphicsContext* port = c.graphicsPort();
        // Because the colour is translucent and the edge falls between pixels, drawing the disc
        // twice on one spot or moving it by a fraction would change bytes, which samePixelsAs then
        // reports.
        port->setFillColor({0.2, 0.3, 0.9, 0.6});
        port->beginPath();
        port->addArc(40.3, 30.7, 17.2, 0, 2 * M_PI, false);
        port->fillPath();
    }
    VQDrawingBasic::Ptr copy() const override { return self(); }
    mutable std::atomic<int> draws{0};
};

}  // namespace

// A new layout is drawn once before the screen's drawing, its pixels let go.
// Drawn ahead of the screen, a group the screen shows from a layer makes its
// layer there and the screen's drawing takes it: its content is drawn once,
// not once there and again into the layer, and the screen shows the same
// bytes as after a plain first drawing.
TEST(KRDrawingView, ADrawingAheadOfTheScreenMakesTheLayerTheScreenShows) {
    const VQRect all{0, 0, 120, 80};
    // One view with its own leaf, layered group and screen, so the two runs share no counts and no
    // layer. The members are built in the order declared: layered needs leaf, and the constructor
    // body needs them all.
    struct Shown {
        std::shared_ptr<DiscLeaf> leaf = std::make_shared<DiscLeaf>();
        VQDrawingGroup::Ptr layered = VQDrawingGroup::createWithDrawingObject(leaf);
        KRDrawingView view{{120, 80}};
        std::unique_ptr<platform::GraphicsContext> screen =
            platform::GraphicsContext::createBitmap(120, 80, 120, 80);
        Shown() {
            layered->setUseLayerHint(true);
            // The layered group sits inside an outer one, so it is reached as part of a larger
            // drawing.
            view.setGraphic(VQDrawingGroup::createWithDrawingObject(layered));
            screen->setDrawingToScreen(true);
        }
    };
    Shown plain, ahead;
    auto first = platform::GraphicsContext::createBitmap(120, 80, 120, 80);
    first->setDrawingToScreen(true);
    plain.view.drawRect(*first, all);
    EXPECT_FALSE(plain.layered->hasLayer());  // a group drawn once is drawn as it is
    plain.view.drawRect(*plain.screen, all);

    auto letGo = platform::GraphicsContext::createBitmap(120, 80, 120, 80);
    letGo->setDrawingToScreen(true);
    ahead.view.drawRectAheadOfTheScreen(*letGo, all);
    EXPECT_TRUE(ahead.layered->hasLayer());
    ahead.view.drawRect(*ahead.screen, all);

    // One drawing straight into the first bitmap and one more for the screen; the run ahead saves
    // the second because its layer already exists.
    EXPECT_EQ(plain.leaf->draws, 2);
    EXPECT_EQ(ahead.leaf->draws, 1);
    EXPECT_TRUE(ahead.screen->samePixelsAs(*plain.screen));
    // The drawings that follow are the plain ones again.
    ahead.view.drawRect(*ahead.screen, all);
    EXPECT_EQ(ahead.leaf->draws, 1);
}
