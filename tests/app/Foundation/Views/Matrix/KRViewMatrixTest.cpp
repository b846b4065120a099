/*
 * Checks how KRViewMatrix lays its views out in rows inside a clip view. The matrix takes its row
 * width from the clip view that holds it, places the views in the order they were added and then
 * sizes itself to enclose them, never smaller than the clip view in these cases. Adding a view,
 * resizing the clip view or moving to another one lays everything out again without a further
 * call, so the tests change sizes and read the frames straight away.
 */
#include "app/Foundation/Views/Matrix/KRViewMatrix.h"

#include <gtest/gtest.h>

#include "platform/UI/ScrollView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::GraphicsPoint;

std::shared_ptr<platform::View> viewOfSize(double w, double h) {
    auto v = std::make_shared<platform::View>();
    v->setFrameSize(w, h);
    return v;
}

// A matrix already inside a clip view. The clip view gets its size first, so views added later
// wrap at the intended width.
struct Matrix {
    std::shared_ptr<platform::ClipView> clip = std::make_shared<platform::ClipView>();
    std::shared_ptr<KRViewMatrix> matrix = std::make_shared<KRViewMatrix>();
    explicit Matrix(double clipWidth, double clipHeight = 40) {
        clip->setFrameSize(clipWidth, clipHeight);
        clip->addSubview(matrix);
    }
};

TEST(KRViewMatrix, ViewsWrapAtTheClipViewsWidthAndTheMatrixGrowsAroundThem) {
    Matrix m(250);
    // Two views take 200 of the 250 points, and a third would need 300, so it starts a new row.
    // That row begins at 50, the taller of the first two, and the total height is 50 + 20 = 70.
    for (double h : {30.0, 50.0, 20.0}) m.matrix->addSubview(viewOfSize(100, h));
    const auto& views = m.matrix->viewList();
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0]->frameOrigin(), (GraphicsPoint{0, 0}));
    EXPECT_EQ(views[1]->frameOrigin(), (GraphicsPoint{100, 0}));
    EXPECT_EQ(views[2]->frameOrigin(), (GraphicsPoint{0, 50}));
    EXPECT_EQ(m.matrix->width(), 250);  // the clip view is wider than the views
    EXPECT_EQ(m.matrix->height(), 70);

    // The clip view narrows: every view gets a row of its own.
    m.clip->setFrameSize(150, 40);
    // Two views no longer fit into 150, so the offsets add up the heights: 30, then 30 + 50 = 80,
    // and 100 in all.
    EXPECT_EQ(views[1]->frameOrigin(), (GraphicsPoint{0, 30}));
    EXPECT_EQ(views[2]->frameOrigin(), (GraphicsPoint{0, 80}));
    EXPECT_EQ(m.matrix->width(), 150);
    EXPECT_EQ(m.matrix->height(), 100);
}

TEST(KRViewMatrix, AViewWiderThanTheClipViewStartsARowButTheFirstStaysAtTheOrigin) {
    Matrix m(80);
    m.matrix->addSubview(viewOfSize(120, 10));
    m.matrix->addSubview(viewOfSize(120, 10));
    // The first view is too wide as well, but wrapping it would leave an empty row at the top.
    EXPECT_EQ(m.matrix->viewList()[0]->frameOrigin(), (GraphicsPoint{0, 0}));
    EXPECT_EQ(m.matrix->viewList()[1]->frameOrigin(), (GraphicsPoint{0, 10}));
    // The widest view sets the width here, as 120 exceeds the clip view's 80.
    EXPECT_EQ(m.matrix->width(), 120);
    EXPECT_EQ(m.matrix->height(), 40);  // the clip view's height
}

TEST(KRViewMatrix, AnEmptyMatrixIsOneByOneOrTheClipViewsSize) {
    KRViewMatrix alone;
    // Without a clip view there is no size to fall back on, so the frame becomes 1 by 1 rather
    // than empty.
    alone.fitFrameAroundList();
    EXPECT_EQ(alone.frame().width, 1);
    EXPECT_EQ(alone.frame().height, 1);
    Matrix m(250, 40);
    m.matrix->fitFrameAroundList();
    EXPECT_EQ(m.matrix->width(), 250);
    EXPECT_EQ(m.matrix->height(), 40);
    EXPECT_TRUE(m.matrix->isFlipped());
}

TEST(KRViewMatrix, ANilViewIsRefusedWithAMessage) {
    VQMessageCenter::resetForTesting();
    Matrix m(250);
    m.matrix->addSubview(nullptr);
    EXPECT_TRUE(m.matrix->viewList().empty());
    // The matrix's own list and the inherited subviews have to agree, so both must stay empty.
    EXPECT_TRUE(m.matrix->subviews().empty());
    bool told = false;
    // The message may be on show or still waiting, so both kinds are searched.
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        told = told || e.shortDescription() == "Debug: Trying to add a nil view to a view list.  Not adding anything.";
    EXPECT_TRUE(told);
}

TEST(KRViewMatrix, MovingToAnotherClipViewWatchesOnlyTheNewOne) {
    Matrix m(250);
    m.matrix->addSubview(viewOfSize(100, 30));
    m.matrix->addSubview(viewOfSize(100, 30));
    auto other = std::make_shared<platform::ClipView>();
    other->setFrameSize(120, 20);
    other->addSubview(m.matrix);  // placed for the new clip view as it moves
    EXPECT_EQ(m.matrix->viewList()[1]->frameOrigin(), (GraphicsPoint{0, 30}));
    // At 500 both views would fit side by side, so a matrix still following the old clip view
    // would move the second one to (100, 0).
    m.clip->setFrameSize(500, 40);  // the old one no longer moves the views
    EXPECT_EQ(m.matrix->viewList()[1]->frameOrigin(), (GraphicsPoint{0, 30}));
    other->setFrameSize(400, 20);
    EXPECT_EQ(m.matrix->viewList()[1]->frameOrigin(), (GraphicsPoint{100, 0}));
}

}  // namespace
