/*
 * Checks that the box containers return the record they were built from, field by field, and what
 * they answer when asked for a box of the other dimension. Such a request gives a zeroed record
 * marked empty and not found, and reports one message. Since the message list is shared, it is
 * reset before each part that counts messages.
 */
#include <gtest/gtest.h>

#include "shared/Classes/VQContainerBox1D.h"
#include "shared/Classes/VQContainerBox2D.h"
#include "shared/Classes/VQContainerBox3D.h"
#include "tests/shared/Classes/ExtentTestSupport.h"

namespace {

TEST(VQContainerBox, RecordsComeBackUnchanged) {
    auto one = VQContainerBox1D::createWithRange(VQBoundingRangeCreateEmpty());
    VQBoundingRange r = one->range();
    EXPECT_EQ(r.minR, 0);
    EXPECT_EQ(r.maxR, 0);
    EXPECT_TRUE(r.isEmpty);
    EXPECT_TRUE(r.couldBeFound);

    VQMessageCenter::resetForTesting();
    auto kept = VQBoundingBox2DCreate(0, 1, 2, 1);  // order error: not found, bounds kept
    auto two = VQContainerBox2D::createWithBox2D(kept);
    VQBoundingBox2D b = two->box2D();
    // The reversed y bounds 2, 1 come back in that order, so the container neither sorts them nor
    // clears them for a box that was not found.
    EXPECT_EQ((std::vector<double>{b.xmin, b.xmax, b.ymin, b.ymax}), (std::vector<double>{0, 1, 2, 1}));
    EXPECT_TRUE(b.isEmpty);
    EXPECT_FALSE(b.couldBeFound);

    auto three = VQContainerBox3D::initWithBox3D(VQBoundingBox3DCreate(1, 2, 3, 4, 5, 6));
    VQBoundingBox3D c = three->box3D();
    EXPECT_EQ((std::vector<double>{c.xmin, c.xmax, c.ymin, c.ymax, c.zmin, c.zmax}),
              (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(c.isEmpty);
    EXPECT_TRUE(c.couldBeFound);
}

TEST(VQContainerBox, WrongDimensionIsReported) {
    VQMessageCenter::resetForTesting();
    auto two = VQContainerBox2D::initWithBox2D(VQBoundingBox2DCreate(0, 1, 0, 1));
    // The 2D bounds are not extended with a z range: all six values are 0, although the stored box
    // reaches to 1.
    VQBoundingBox3D c = two->box3D();
    EXPECT_EQ((std::vector<double>{c.xmin, c.xmax, c.ymin, c.ymax, c.zmin, c.zmax}), (std::vector<double>(6, 0.0)));
    EXPECT_TRUE(c.isEmpty);
    EXPECT_FALSE(c.couldBeFound);
    auto messages = ambrel_test::reportedMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Internal error, caling a box3D for a 2D Bounding Box");
    EXPECT_FALSE(messages[0].serious);

    // Without this reset the message from the 2D container would still be listed, and the count of
    // 1 below would fail.
    VQMessageCenter::resetForTesting();
    auto three = VQContainerBox3D::createWithBox3D(VQBoundingBox3DCreate(0, 1, 0, 1, 0, 1));
    VQBoundingBox2D b = three->box2D();
    EXPECT_EQ((std::vector<double>{b.xmin, b.xmax, b.ymin, b.ymax}), (std::vector<double>(4, 0.0)));
    EXPECT_TRUE(b.isEmpty);
    EXPECT_FALSE(b.couldBeFound);
    messages = ambrel_test::reportedMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Internal error, caling a box2D for a 3D Bounding Box");
}

}  // namespace
