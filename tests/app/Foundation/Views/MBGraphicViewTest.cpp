// The small graphic view: placement of its drawing, recomputation on
// demand, and its neutral answers without a delegate.
#include <gtest/gtest.h>

#include "app/Foundation/Views/MBGraphicView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace mb_graphic_view_test_file {

using namespace views_test;

namespace {

// Supplies a red square of 10 by 10 points whenever the view asks for an update, and counts how
// often it was asked.
class Owner : public MBGraphicViewDelegate {
public:
    bool respondsToUpdate() const override { return true; }
    void updateMBGraphicView(MBGraphicView& view) override {
        ++updates;
        // Runs in the middle of the view's drawing. Passing the rectangle along with the graphic
        // fixes the drawing's size at 10 by 10 instead of leaving it to be worked out.
        view.setGraphicRect(VQDrawingGroup::createWithDrawingObject(filledRect({0, 0, 10, 10}, VQColor::rgb(1, 0, 0))),
                            {0, 0, 10, 10});
    }
    int updates = 0;
};

// Draws at one pixel per point. Drawing is also what makes an outdated view ask its delegate, so
// the tests call this to trigger an update.
void draw(MBGraphicView& view) {
    auto context = platform::GraphicsContext::createBitmap(20, 20, 20, 20);
    view.drawRect(*context, {0, 0, 20, 20});
}

} // namespace

TEST(MBGraphicView, Placement) {
    // In the first case the width decides the scale: 150 / 300 = 0.5. The drawing becomes 150 by
    // 50, which leaves (100 - 50) / 2 = 25 below it. In the third, 100 - 40 = 60 moves it up while
    // x stays 0. The last keeps scale 1 although 300 is wider than the view.
    struct Case {
        KRSize frame;
        VQRect drawing;
        bool upperRight, origin;
        MBGraphicView::Placement expected;
    } cases[] = {
        {{150, 100}, {0, 0, 300, 100}, false, false, {{0, 25}, 0.5}},  // shrunk to fit, centred
        {{150, 100}, {0, 0, 100, 50}, false, false, {{25, 25}, 1}},    // never enlarged
        {{150, 100}, {0, 0, 100, 40}, true, false, {{0, 60}, 1}},      // against the top edge
        {{150, 100}, {0, 0, 300, 40}, false, true, {{0, 0}, 1}},
    };
    for (const auto& c : cases) {
        MBGraphicView view(c.frame.width, c.frame.height);
        view.setGraphicRect(VQDrawingGroup::create(), c.drawing);
        view.setDrawInUpperRight(c.upperRight);
        view.setDrawAtOrigin(c.origin);
        EXPECT_EQ(view.placement(), c.expected) << c.drawing.width;
    }
    MBGraphicView view(150, 100);
    view.setGraphicRect(VQDrawingGroup::create(), {0, 0, 100, 50});
    // The drawing sits at (25, 25) with scale 1, so view x 30 is 30 - 25 = 5 in the drawing.
    EXPECT_EQ(view.locationInGraphic({30, 30}).x, 5);
    // Origin placement switches upper-right placement off; off again stays off.
    view.setDrawInUpperRight(true);
    view.setDrawAtOrigin(true);
    EXPECT_FALSE(view.drawInUpperRight());
    view.setDrawAtOrigin(false);
    EXPECT_FALSE(view.drawAtOrigin());
    // Switching origin placement off does not bring the earlier upper-right setting back, so the
    // drawing is centred again.
    EXPECT_EQ(view.placement(), (MBGraphicView::Placement{{25, 25}, 1}));
}

TEST(MBGraphicView, ChangesAreRecomputedOnceAtTheNextDraw) {
    Owner owner;
    MBGraphicView view(20, 20);
    view.setDelegate(&owner);
    // A view counts as out of date from the start, so the first draw asks the delegate without a
    // call to graphicChanged.
    EXPECT_TRUE(view.graphicOutOfDate());
    draw(view);
    EXPECT_EQ(owner.updates, 1);
    EXPECT_FALSE(view.graphicOutOfDate());
    const int requests = view.redrawRequests();  // the update's setGraphicRect asked for none
    view.graphicChanged();
    view.graphicChanged();
    // Two changes before a draw add a single redraw request, and the draw after them a single
    // update.
    EXPECT_EQ(view.redrawRequests(), requests + 1);
    draw(view);
    EXPECT_EQ(owner.updates, 2);
    ASSERT_EQ(view.image().size(), 2u);  // 1x and 2x
    // The drawing is 10 points wide, which makes 20 pixels at 2x.
    EXPECT_EQ(view.image()[1]->pixelsWide(), 20);
}

TEST(MBGraphicView, GraphicRectangleAndMissingDelegate) {
    MBGraphicView view(50, 50);
    auto unframed = VQDrawingGroup::createWithDrawingObject(filledRect({5, 6, 7, 8}, VQColor::rgb(0, 0, 0)));
    view.setGraphic(unframed);
    EXPECT_EQ(view.groupRect(), (VQRect{5, 6, 7, 8}));  // the bounding rectangle
    // Once the group has a frame of its own, that frame wins over the bounds of its contents.
    unframed->setGroupFrame({0, 0, 30, 30});
    view.setGraphic(unframed);
    EXPECT_EQ(view.groupRect(), (VQRect{0, 0, 30, 30}));
    view.setGraphic(nullptr);
    EXPECT_EQ(view.graphic(), nullptr);

    // Drops earlier messages, so the two checks below can only be met by the call that follows.
    clearMessages();
    view.graphicChanged();
    EXPECT_TRUE(received("Needs a callback"));
    EXPECT_TRUE(received("(null) doesn't respond to update"));
    // With nobody to ask, the change is not left pending.
    EXPECT_FALSE(view.graphicOutOfDate());
}

TEST(MBGraphicView, ABorderIsDrawnAlongTheEdgeOverTheDrawing) {
    Owner owner;  // a red square over the lower left 10 × 10 points
    MBGraphicView view(20, 20);
    view.setDrawAtOrigin(true);
    view.setDelegate(&owner);
    const auto render = [&] {
        auto context = platform::GraphicsContext::createBitmap(20, 20, 20, 20);
        view.drawRect(*context, {0, 0, 20, 20});
        return context->bitmapImage();
    };
    auto plain = render();
    ASSERT_TRUE(plain);
    // Samples sit at half points, the middle of a pixel. This one is on the bottom edge but right
    // of the red square, so it stays transparent until there is a border.
    EXPECT_EQ(pixelAt(*plain, 15, 0.5).a, 0) << "no border by default";
    EXPECT_EQ(pixelAt(*plain, 5, 0.5).r, 255);

    const int requests = view.redrawRequests();
    view.setDrawsBorder(true);
    // Switching the border on asks for a redraw by itself.
    EXPECT_EQ(view.redrawRequests(), requests + 1);
    auto framed = render();
    ASSERT_TRUE(framed);
    // One point on each of the four edges, then (5, 0.5), where the red square reaches the bottom
    // edge. Grey there shows that the border is painted after the drawing.
    for (const auto& [x, y] : {std::pair{15.0, 0.5}, {15.0, 19.5}, {0.5, 15.0}, {19.5, 15.0}, {5.0, 0.5}}) {
        const Pixel edge = pixelAt(*framed, x, y);
        EXPECT_EQ(edge.a, 255) << x << "," << y;
        EXPECT_NEAR(edge.r, 128, 2) << x << "," << y;
        EXPECT_EQ(edge.r, edge.g);
    }
    EXPECT_EQ(pixelAt(*framed, 10, 10).a, 0) << "the inside is left alone";
    EXPECT_EQ(pixelAt(*framed, 5, 5).r, 255);
}

}  // namespace mb_graphic_view_test_file
