#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"

#include <gtest/gtest.h>

#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"

namespace {
// The one bitmap node of a re-sampled group, or none.
std::shared_ptr<VQDrawingBitmap> bitmapOf(const VQDrawingBasic::Ptr& node) {
    auto group = std::dynamic_pointer_cast<VQDrawingGroup>(node);
    if (!group || group->count() != 1) return nullptr;
    return std::dynamic_pointer_cast<VQDrawingBitmap>(group->objectAtIndex(0));
}
}  // namespace

TEST(VQDrawHighQuality2D, VisibleDataIsPaddedByThreePointsOnEverySide) {
    auto hq = VQDrawHighQuality2D::createEmpty();
    EXPECT_EQ(VQDrawHighQuality2D::padding(), 3);
    auto region = hq->spaceCroppingFor(VQRect{0, 0, 100, 100}, 1, {0, 0}, {0, 0});
    Box2D box = region->box();
    EXPECT_DOUBLE_EQ(box.xmin, -3);
    EXPECT_DOUBLE_EQ(box.xmax - box.xmin, 106);
    // The combined mapping of data (scale 2, shift 10) magnified 3 times around (5, 5), centred at (50, 50).
    hq->setShiftXShiftYScaleXScaleY(10, 0, 2, 2);
    auto map = hq->combineScaleBy(3, {5, 5}, {50, 50});
    EXPECT_DOUBLE_EQ(map->point2d().x, (10 - 5) * 3 + 50);
    EXPECT_DOUBLE_EQ(map->scaleX(), 6);
    auto other = VQDrawHighQuality2D::createEmpty();
    hq->mapScaleBy(*other, 3, {5, 5}, {50, 50});
    EXPECT_DOUBLE_EQ(other->magnification(), 3);
    EXPECT_DOUBLE_EQ(other->shiftY(), (0 - 5) * 3 + 50);
    // The base has nothing of its own to redraw, but answers a group.
    ASSERT_NE(hq->scaleBy(2, {0, 0}, {0, 0}, VQRect{0, 0, 10, 10}), nullptr);
    // A mapped rectangle is cut to the crop.
    VQRect r = VQDrawHighQuality2D::mapRectangle(VQRect{0, 0, 10, 10}, 2, {0, 0}, {0, 0}, VQRect{5, 5, 100, 100});
    EXPECT_EQ(r, (VQRect{5, 5, 15, 15}));
}

TEST(VQDrawHighQuality2D, BitmapIsAveragedOrDrawnCrispByItsSizeOnScreen) {
    auto bitmap = platform::BitmapImage::createRGBA(1000, 1000);
    ASSERT_TRUE(bitmap);
    VQDrawHighQuality2D_NSBitmap hq(bitmap, VQRect{0, 0, 100, 100});
    struct Case {
        double s;
        int interpolation;
        int averaged;  // columns averaged into one
    } cases[] = {
        {2, 2, 5},   // 0.2 point per pixel: every 5 columns averaged
        {6, 2, 1},   // 0.6 point: neither averaged nor replicated
        {20, 1, 1},  // 2 points: crisp
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        auto node = bitmapOf(hq.scaleBy(c.s, {50, 50}, {50, 50}, VQRect{0, 0, 100, 100}));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->interpolation(), c.interpolation);
        // Only the padded visible window is copied: (100 + 6) / s data units of 0.1 each.
        EXPECT_NEAR(node->pixelWidth(), (106 / c.s / 0.1 + 2) / c.averaged, 2);
        EXPECT_NEAR(node->pixelHeight(), (106 / c.s / 0.1 + 2) / c.averaged, 2);
    }
}

TEST(VQDrawHighQuality2D, BitmapOutsideTheViewGivesAnEmptyGroup) {
    VQDrawHighQuality2D_NSBitmap hq(platform::BitmapImage::createRGBA(10, 10), VQRect{0, 0, 10, 10});
    auto node = std::dynamic_pointer_cast<VQDrawingGroup>(hq.scaleBy(1, {0, 0}, {0, 0}, VQRect{500, 500, 20, 20}));
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->isEmpty());
}

TEST(VQDrawHighQuality2D, MagnifiedGraphicIsRedrawnWithThickerLines) {
    auto line = VQDrawingPath::singleLineFrom({0, 0}, {10, 0});
    line->setCurveStyle(VQDrawingStyleCurve::createWithColor(std::nullopt, 1));
    auto group = VQDrawHighQuality2D::graphicThatMagnifies(line);
    ASSERT_TRUE(group->higherQualityCallback());
    auto big = std::dynamic_pointer_cast<VQDrawingGroup>(
        group->higherQualityCallback()->scaleBy(4, {0, 0}, {0, 0}, VQRect{0, 0, 100, 100}));
    ASSERT_TRUE(big && big->count() == 1);
    auto inner = std::dynamic_pointer_cast<VQDrawingGroup>(big->objectAtIndex(0));
    ASSERT_TRUE(inner && inner->count() == 1);
    auto path = std::dynamic_pointer_cast<VQDrawingPath>(inner->objectAtIndex(0));
    ASSERT_TRUE(path && path->curveStyle());
    EXPECT_DOUBLE_EQ(path->curveStyle()->lineWidth(), 4);
    EXPECT_GE(path->computeBoundingRectangle().width, 40);
}
