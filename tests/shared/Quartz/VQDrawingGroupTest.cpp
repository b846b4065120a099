/*
 * Checks how a group combines its children: bounds, hit tests, opacity, cropping, lookups and the
 * cached layer. Bounds are computed on demand and kept, so the tests count how often a leaf is
 * asked, then report a change and count again. Drawing tests paint into a 10 × 10 or 40 × 10
 * bitmap and read single pixels or the number of inked ones. Screen behaviour has to be switched
 * on at the port before drawing, since hairline widening and the layer cache depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

using quartz_test::CountingLeaf;

namespace {

constexpr double kPi = 3.14159265358979323846;

VQDrawingPathRectangle::Ptr filledRect(VQRect r) {
    auto node = VQDrawingPathRectangle::createWithRect(r);
    node->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0, 0, 0)));
    return node;
}

// The tolerance absorbs rounding: a quarter turn goes through a sine and cosine of an inexact pi,
// so its corners miss whole numbers by a tiny amount.
void expectRect(const VQRect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

} // namespace

TEST(VQDrawingGroup, BoundsAfterScaleShiftAndRotation) {
    auto g = VQDrawingGroup::createWithDrawingObject(std::make_shared<CountingLeaf>(VQRect{0, 0, 1, 1}));
    g->shiftByAndScaleXY({10, 20}, 2, 3);
    expectRect(g->boundingRectangle(), 10, 20, 2, 3);
    // The angle goes in as radians and getRotation answers in degrees. The box spans 10 to 12 by
    // 20 to 23; a quarter turn counterclockwise about (10, 20) maps its height of 3 to the left,
    // giving x from 7 to 10 and y from 20 to 22.
    g->rotateAroundWithAngle({10, 20}, kPi / 2);
    expectRect(g->boundingRectangle(), 7, 20, 3, 2);
    EXPECT_NEAR(g->getRotation(), 90, 1e-12);
}

TEST(VQDrawingGroup, UnionSkipsZeroSizeChildrenAndCropsReduce) {
    auto g = VQDrawingGroup::create();
    // An empty child comes first so that a union started from the first child without a look at
    // its size would fail: it would reach out to (50, 50).
    g->addObject(std::make_shared<CountingLeaf>(VQRect{50, 50, 0, 0}));
    g->addObject(std::make_shared<CountingLeaf>(VQRect{0, 0, 10, 10}));
    g->addObject(std::make_shared<CountingLeaf>(VQRect{20, 0, 0, 0}));
    expectRect(g->boundingRectangle(), 0, 0, 10, 10);
    auto cropped = VQDrawingGroup::createWithDrawingObject(std::make_shared<CountingLeaf>(VQRect{0, 0, 10, 10}));
    cropped->setCrop(VQDrawingPathRectangle::createWithRect({2, 2, 3, 3}));
    expectRect(cropped->boundingRectangle(), 2, 2, 3, 3);
    auto missed = VQDrawingGroup::createWithDrawingObject(std::make_shared<CountingLeaf>(VQRect{0, 0, 10, 10}));
    // The crop shares no area with the child, so the bounds collapse to zero size. They still pass
    // through the group's transform, which puts them at the shift (100, 100).
    missed->setCrop(VQDrawingPathRectangle::createWithRect({20, 20, 3, 3}));
    missed->shiftByAndScale({100, 100}, 2);
    expectRect(missed->boundingRectangle(), 100, 100, 0, 0);
}

TEST(VQDrawingGroup, MirroredGroupKeepsItsExtentAndIsNotCulled) {
    auto g = VQDrawingGroup::createWithDrawingObject(filledRect({0, 0, 10, 5}));
    // A scale of -1 maps x from 0 to 10 onto -10 to 0, and the shift of 30 moves that to 20 to 30.
    // The width has to come out as +10, as a negative one would look empty to the cropping below.
    g->shiftByAndScaleXY({30, 0}, -1, 1);
    expectRect(g->boundingRectangle(), 20, 0, 10, 5);
    // Cropping to the visible rectangle keeps it, and it is drawn there.
    auto kept = g->cropOutside({0, 0, 40, 10});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->count(), 1u);
    auto image = quartz_test::render(*kept, 40, 10);
    EXPECT_EQ(quartz_test::alphaAt(*image, 25, 2), 255);
    EXPECT_EQ(quartz_test::alphaAt(*image, 5, 2), 0);
    EXPECT_TRUE(g->hitTestForPointScale({25, 2}, 1));
}

TEST(VQDrawingGroup, HitTestsAndClicks) {
    auto leaf = std::make_shared<CountingLeaf>(VQRect{0, 0, 10, 10});
    auto g = VQDrawingGroup::createWithDrawingObject(leaf);
    // A hit may lie a little outside the edge at 10. At scale 1 the slack is about two points, so
    // 11.9 hits and 12.1 misses; at scale 2, 10.95 still hits.
    EXPECT_TRUE(g->hitTestForPointScale({11.9, 5}, 1));
    EXPECT_TRUE(g->hitTestForPointScale({10.95, 5}, 2));
    EXPECT_FALSE(g->hitTestForPointScale({12.1, 5}, 1));
    auto turned = VQDrawingGroup::createWithDrawingObject(std::make_shared<CountingLeaf>(VQRect{0, 0, 10, 10}));
    turned->rotateAroundWithAngle({0, 0}, 0.1);
    EXPECT_TRUE(turned->hitTestForPointScale({5, 5}, 1));
    turned->setShiftBy({1, 0});
    EXPECT_FALSE(turned->hitTestForPointScale({5, 5}, 1));

    auto lower = std::make_shared<CountingLeaf>(VQRect{0, 0, 10, 10});
    auto upper = std::make_shared<CountingLeaf>(VQRect{5, 5, 10, 10});
    auto inner = VQDrawingGroup::createWithDrawingObject(upper);
    auto top = VQDrawingGroup::create();
    top->addObject(lower);
    top->addObject(inner);
    // The point (7, 7) lies in both leaves; the one added last is on top and wins. The result runs
    // from the leaf outwards to the group that was asked, and a miss gives an empty list.
    auto clicked = top->clickedResult({7, 7}, 1);
    ASSERT_EQ(clicked.size(), 3u);
    EXPECT_EQ(clicked[0], upper);
    EXPECT_EQ(clicked[1], inner);
    EXPECT_EQ(clicked[2], top);
    EXPECT_TRUE(top->clickedResult({50, 50}, 1).empty());
}

TEST(VQDrawingGroup, TransformSettersAndTheSharedEmptyGroup) {
    auto g = VQDrawingGroup::create();
    // A scale this close to 1 is stored as exactly 1, so the test can compare without a tolerance.
    // NaN and infinity leave the scale at 1 and the rotation at 0.
    g->shiftByAndScaleXY({0, 0}, 1, 1.000001);
    EXPECT_EQ(g->scaleYBy(), 1);
    g->shiftByAndScaleXY({0, 0}, NAN, INFINITY);
    EXPECT_EQ(g->scaleXBy(), 1);
    EXPECT_EQ(g->scaleYBy(), 1);
    g->setRotation(NAN);
    EXPECT_EQ(g->rotation(), 0);

    quartz_test::clearMessages();
    const auto& empty = VQDrawingGroup::emptyGroup();
    // The empty group is shared, so a child added here would turn up for its other users. The call
    // is refused with a message and the group stays empty.
    empty->addObject(std::make_shared<CountingLeaf>(VQRect{0, 0, 1, 1}));
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(quartz_test::received("Should not be called"));
    g->removeObjectAtIndex(3);
    EXPECT_TRUE(quartz_test::received("Removing a drawing object out of bounds."));
}

TEST(VQDrawingGroup, ChangeInObjectClearsThePathUpToTheRoot) {
    auto leaf = std::make_shared<CountingLeaf>(VQRect{0, 0, 1, 1});
    auto g3 = VQDrawingGroup::createWithDrawingObject(leaf);
    auto g2 = VQDrawingGroup::createWithDrawingObject(g3);
    auto g1 = VQDrawingGroup::createWithDrawingObject(g2);
    g1->boundingRectangle();
    EXPECT_EQ(leaf->computed, 1);
    // Clears the kept bounds of the leaf and of the groups above it. If one group on the path kept
    // its old rectangle, the next call would stop there and computed would stay at 1. An object
    // outside the tree has no path, which gives false.
    EXPECT_TRUE(g1->changeInObject(leaf));
    g1->boundingRectangle();
    EXPECT_EQ(leaf->computed, 2);
    auto stranger = std::make_shared<CountingLeaf>(VQRect{0, 0, 1, 1});
    EXPECT_FALSE(g1->changeInObject(stranger));
    auto location = g1->locationOfObject(leaf);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->size(), 3u);
    EXPECT_EQ(location->front(), g3);
    EXPECT_EQ(g1->parentOfObject(leaf), g3);
    EXPECT_EQ(g1->objectWithSerialNumber(leaf->serialNumber()), leaf);
    EXPECT_EQ(g1->parentOfObjectWithSerialNumber(leaf->serialNumber()), g3);
    // childWithSerialNumber looks at direct children, and the leaf is three levels down.
    // objectWithSerialNumber searches the whole tree and finds it.
    EXPECT_EQ(g1->childWithSerialNumber(leaf->serialNumber()), nullptr);
    g2->setDescriptionString("Axis");
    EXPECT_EQ(g1->subGroupWithDescription("Axis"), g2);
    EXPECT_EQ(g1->objectWithDescriptionString("Axis"), g2);
}

TEST(VQDrawingGroup, EmptyOrEmptilyCroppedGroupsDrawNothing) {
    auto shadowed = VQDrawingGroup::create();
    shadowed->setShadowWithOffset({2, 2}, 1);
    shadowed->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 0, 0)));
    EXPECT_EQ(quartz_test::inkCount(*quartz_test::render(*shadowed, 10, 10)), 0);
    auto cropped = VQDrawingGroup::createWithDrawingObject(filledRect({0, 0, 10, 10}));
    // A crop of zero width hides the whole content; it does not count as having no crop. The 5 × 5
    // crop that follows leaves exactly 25 inked pixels.
    cropped->setCrop(VQDrawingPathRectangle::createWithRect({0, 0, 0, 5}));
    EXPECT_EQ(quartz_test::inkCount(*quartz_test::render(*cropped, 10, 10)), 0);
    cropped->setCrop(VQDrawingPathRectangle::createWithRect({0, 0, 5, 5}));
    EXPECT_EQ(quartz_test::inkCount(*quartz_test::render(*cropped, 10, 10)), 25);
}

TEST(VQDrawingGroup, OpacityIsMultipliedAndRestored) {
    auto inner = VQDrawingGroup::createWithDrawingObject(filledRect({0, 0, 4, 4}));
    inner->setAlpha(0.5);
    auto outer = VQDrawingGroup::createWithDrawingObject(inner);
    outer->setAlpha(0.5);
    auto port = platform::GraphicsContext::createBitmap(10, 10, 10, 10);
    auto context = VQDrawingContext::createWithContext(port.get());
    outer->drawToCurrentContext(*context);
    // Both the context and the port must be back at full opacity, or whatever is drawn next would
    // come out too faint. The pixel shows the product: 0.5 × 0.5 × 255 is about 64.
    EXPECT_EQ(context->alpha(), 1.0);
    EXPECT_EQ(port->alpha(), 1.0);
    EXPECT_NEAR(quartz_test::alphaAt(*port->bitmapImage(), 1, 1), 64, 1);
}

TEST(VQDrawingGroup, ScaledGroupsRecordTheirScaleWhileDrawing) {
    // A hairline inside a group scaled by 4 is widened to a quarter of the
    // minimum on screen, i.e. one device pixel.
    auto line = VQDrawingPathRectangle::createWithRect({0.5, 0.5, 1, 1});
    line->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 0.01));
    auto g = VQDrawingGroup::createWithDrawingObject(line);
    g->shiftByAndScale({0, 0}, 4);
    auto port = platform::GraphicsContext::createBitmap(10, 10, 10, 10);
    port->setDrawingToScreen(true);
    auto context = VQDrawingContext::createWithContext(port.get());
    g->drawToCurrentContext(*context);
    EXPECT_EQ(context->scaleX(), 1.0);
    auto image = port->bitmapImage();
    // The lower edge runs along y = 2 after scaling. One pixel wide, it covers half of row 1, an
    // alpha near 128; the unwidened line of 0.04 pixels would leave about 5.
    EXPECT_GT(quartz_test::alphaAt(*image, 2, 1), 100);
}

TEST(VQDrawingGroup, LayerCacheOnTheScreen) {
    auto g = VQDrawingGroup::createWithDrawingObject(filledRect({1, 1, 4, 4}));
    g->setUseLayerHint(true);
    auto port = platform::GraphicsContext::createBitmap(10, 10, 10, 10);
    port->setDrawingToScreen(true);
    auto context = VQDrawingContext::createWithContext(port.get());
    g->drawToCurrentContext(*context);
    EXPECT_FALSE(g->hasLayer());
    // The first draw goes straight to the port and the second one builds the layer, so a group
    // drawn once does not pay for a cache.
    g->drawToCurrentContext(*context);
    EXPECT_TRUE(g->hasLayer());
    EXPECT_EQ(quartz_test::alphaAt(*port->bitmapImage(), 2, 2), 255);
    EXPECT_EQ(quartz_test::alphaAt(*port->bitmapImage(), 7, 7), 0);

    port->saveGState();
    port->scaleCTM(2, 2);
    // Drops the existing layer first, so that the check after the magnified draw shows whether
    // that draw made a new one.
    g->clearCachedEntries();
    g->drawToCurrentContext(*context);
    EXPECT_FALSE(g->hasLayer());  // magnified: drawn directly
    port->restoreGState();
    // One draw is enough this time: the count of draws outlives clearing the cache and adding a
    // child, and is 5 at the end. Draws off the screen are not counted, as the second group shows.
    g->drawToCurrentContext(*context);
    EXPECT_TRUE(g->hasLayer());
    g->addObject(filledRect({6, 6, 1, 1}));
    EXPECT_FALSE(g->hasLayer());
    g->drawToCurrentContext(*context);
    EXPECT_TRUE(g->hasLayer());
    EXPECT_EQ(g->howManyTimesDrawn(), 5);

    auto offscreen = platform::GraphicsContext::createBitmap(10, 10, 10, 10);
    auto other = VQDrawingGroup::createWithDrawingObject(filledRect({1, 1, 4, 4}));
    other->setUseLayerHint(true);
    auto printing = VQDrawingContext::createWithContext(offscreen.get());
    other->drawToCurrentContext(*printing);
    other->drawToCurrentContext(*printing);
    EXPECT_FALSE(other->hasLayer());
    EXPECT_EQ(other->howManyTimesDrawn(), 0);
}

TEST(VQDrawingGroup, DescriptionsAndQueries) {
    auto g = VQDrawingGroup::create();
    EXPECT_EQ(g->textDescription(), "Empty, alpha=1");
    g->addObject(filledRect({0, 0, 1, 1}));
    g->setDescriptionString("Grid");
    EXPECT_EQ(g->textDescription(), "(Grid) , alpha=1");
    // At an alpha of 0 the alpha part of the text is left out. The group's own alpha does not
    // count for containsTransparency either, which turns true through the child's half opaque
    // fill.
    g->setAlpha(0);
    EXPECT_EQ(g->textDescription(), "(Grid)");
    g->setDescriptionString("");
    EXPECT_EQ(g->textDescription(), "1 entry");
    EXPECT_NE(g->description().find("VQDrawingGroup: "), std::string::npos);
    EXPECT_FALSE(g->containsBitmap());
    EXPECT_FALSE(g->containsTransparency());
    auto translucent = filledRect({0, 0, 1, 1});
    translucent->setCurveStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(0, 0, 0, 0.5)));
    g->addObject(translucent);
    EXPECT_TRUE(g->containsTransparency());
}
