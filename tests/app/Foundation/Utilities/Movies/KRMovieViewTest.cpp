// The movie window's view: fitting into its scroll view, the centred frame
// and the shade outside it.
#include <gtest/gtest.h>

#include "app/Foundation/Utilities/Movies/KRMovieFileGeneration.h"
#include "app/Foundation/Utilities/Movies/KRMovieFramesController.h"
#include "app/Foundation/Utilities/Movies/KRMovieView.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "tests/app/Foundation/Utilities/Movies/MovieTestSupport.h"

using namespace movie_test;

TEST(KRMovieView, FitsItsScrollViewWithScrollersWhereNeeded) {
    struct Case {
        double dw, dh, scale, sw, sh;
        bool overlay;
        KRMovieView::Fit fit;
    } cases[] = {
        {0, 300, 1, 640, 480, true, {640, 480, false, false}},     // no drawing: the scroll view's size
        {400, 300, 1, 640, 480, true, {638, 478, false, false}},   // fits: the available size
        {800, 300, 1, 640, 480, true, {800, 478, true, false}},    // too wide
        {400, 900, 2, 640, 480, true, {800, 1800, true, true}},    // both
        // Legacy scrollers take 15 points: too wide, then also too high for what is left.
        {800, 470, 1, 640, 480, false, {800, 478, true, true}},
        {800, 300, 1, 640, 480, false, {800, 463, true, false}},
        {300.2, 200, 1, 100, 500, false, {301, 483, true, false}},  // needed width rounds up
    };
    for (const Case& c : cases) {
        const auto fit = KRMovieView::fitInScrollView(c.dw, c.dh, c.scale, c.sw, c.sh, c.overlay);
        EXPECT_EQ(fit.width, c.fit.width) << c.dw << "x" << c.dh;
        EXPECT_EQ(fit.height, c.fit.height) << c.dw << "x" << c.dh;
        EXPECT_EQ(fit.horizontalScroller, c.fit.horizontalScroller) << c.dw << "x" << c.dh;
        EXPECT_EQ(fit.verticalScroller, c.fit.verticalScroller) << c.dw << "x" << c.dh;
    }
}

TEST(KRMovieView, ShowsTheFrameCentredWithTheOutsideDarkened) {
    AnimatedGraph graph;
    KRMovieFramesController controller(&graph);
    const auto path = ambrel_test::freshDir("movie-view") / "v.dframes";
    ASSERT_TRUE(controller.saveMovieIntoFile(path.string()));
    auto window = KRMovieFileGeneration::initWithFile(path.string());
    ASSERT_TRUE(window);
    window->openWindow();
    KRMovieView& view = window->view();
    EXPECT_EQ(view.width(), 638);
    EXPECT_EQ(view.height(), 478);
    auto context = platform::GraphicsContext::createBitmap(638, 478, 638, 478);
    view.drawRect(*context, view.bounds());
    auto image = context->bitmapImage();
    // y up: pixel rows count from the top.
    auto at = [&](int x, int y) {
        uint8_t p[4];
        image->rgbaAt(x, 477 - y, p);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const int ox = 119, oy = 89;  // round((638 − 400)/2), round((478 − 300)/2)
    EXPECT_GT(at(ox + 40, oy + 40)[0], 200);  // the red block of the frame
    EXPECT_LT(at(ox + 40, oy + 40)[1], 60);
    EXPECT_GT(at(ox + 200, oy + 280)[1], 240);  // the frame's white
    EXPECT_NEAR(at(10, 10)[1], 128, 10);        // outside: half black on white
    EXPECT_NEAR(at(ox - 5, oy + 100)[1], 128, 10);
    // Drawing only inside the frame needs no shade.
    EXPECT_EQ(view.drawingForRect({ox + 10, oy + 10, 50, 50})->count(), 1u);
    EXPECT_EQ(view.drawingForRect(view.bounds())->count(), 2u);
}
