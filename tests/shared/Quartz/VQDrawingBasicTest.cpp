/*
 * Checks the bounding rectangle, which is computed on demand and cached, with a leaf that counts
 * its computations, then labels, serial numbers, cropping and the base class's fallback hit test.
 */
#include <gtest/gtest.h>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

using quartz_test::CountingLeaf;

TEST(VQDrawingBasic, BoundingRectangleIsComputedOnceAndCached) {
    auto leaf = std::make_shared<CountingLeaf>(VQRect{1, 2, 3, 4});
    EXPECT_EQ(leaf->computed, 0);
    EXPECT_EQ(leaf->boundingRectangle(), (VQRect{1, 2, 3, 4}));
    EXPECT_EQ(leaf->boundingRectangle(), (VQRect{1, 2, 3, 4}));
    EXPECT_EQ(leaf->computed, 1);
    leaf->clearCachedEntries();
    leaf->boundingRectangle();
    EXPECT_EQ(leaf->computed, 2);

    // A negative width yields the empty rectangle, and that answer is cached too: two calls, one
    // computation.
    auto negative = std::make_shared<CountingLeaf>(VQRect{5, 5, -1, 3});
    EXPECT_EQ(negative->boundingRectangle(), VQRect{});
    EXPECT_EQ(negative->boundingRectangle(), VQRect{});
    EXPECT_EQ(negative->computed, 1);
}

TEST(VQDrawingBasic, LabelsSerialNumbersAndCropping) {
    auto a = std::make_shared<CountingLeaf>(VQRect{0, 0, 1, 1});
    auto b = std::make_shared<CountingLeaf>(VQRect{0, 0, 1, 1});
    a->setDescriptionString("label");
    EXPECT_EQ(a->descriptionString(), "label");
    // Setting an empty label removes the description instead of storing an empty one.
    a->setDescriptionString("");
    EXPECT_FALSE(a->descriptionString());
    EXPECT_NE(a->serialNumber(), b->serialNumber());
    EXPECT_EQ(a->serialNumber(), a->serialNumber());

    auto path = VQDrawingPathRectangle::createWithRect({0, 0, 5, 5});
    // Cropping wraps the node itself, not a copy, in a new group that holds the path.
    auto group = a->cropWith(path);
    EXPECT_EQ(group->count(), 1u);
    EXPECT_EQ(group->objectAtIndex(0), a);
    EXPECT_EQ(group->croppingPath(), path);

    quartz_test::clearMessages();
    // Used directly, the base class answers false and reports the call, so the list is emptied
    // first.
    VQDrawingBasic plain;
    EXPECT_FALSE(plain.hitTestForPoint({0, 0}));
    EXPECT_TRUE(quartz_test::received("hitTestForPoint not overwritten for VQDrawingBasic"));
    EXPECT_EQ(plain.textDescription(), "unkonwn");
}
