/*
 * Tests the ordering, merging, bounds and text output of transparent triangles. Lists are added to
 * a support, a sort is requested for a viewing direction, camera position and mode, and the
 * resulting triangle numbers are compared. Several tests sort the same support repeatedly, because
 * an earlier order and lists added later must not spoil the result.
 */
#include "shared/VQGL/VQGLGraphic_Transparent.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/shared/VQGL/VQGLTestTriangles.h"

namespace {

using vqgl_test::at;
using vqgl_test::Tri;
using vqgl_test::triangles;

// Reduces the sorted records to triangle numbers, which run on through all added lists in order of
// addition.
std::vector<int32_t> order(const VQGLGraphic_Transparent& support) {
    std::vector<int32_t> result;
    for (const auto& record : support.drawingOrder()) result.push_back(record.triangle);
    return result;
}

TEST(VQGLGraphic_Transparent, SortModes) {
    VQGLGraphic_Transparent support;
    // The x values are 0, 3, -2 and the z values -1, -2, -3, so the axes give different orders.
    // Mode 1 along +x goes by rising x: -2, 0, 3, hence {2, 0, 1}.
    support.addTransparentObject(triangles({at(0, 0, -1), at(3, 0, -2), at(-2, 0, -3)}));
    struct Case {
        std::array<float, 3> direction;
        int32_t how;
        std::vector<int32_t> expected;
    } cases[] = {
        // Camera at the origin looking down -z: farthest first.
        {{0, 0, -1}, 0, {2, 1, 0}},
        {{1, 0, 0}, 1, {2, 0, 1}},
        {{-1, 0, 0}, 1, {1, 0, 2}},
        {{0, 0, 1}, 1, {1, 0, 2}},  // dx = 0 negates the sum, as a negative component does
        {{0, 0, 1}, 3, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        // One support serves all rows, so each sort after the first begins with the order left by
        // the previous row.
        support.sortTransparentObjects(c.direction, {0, 0, 0}, c.how);
        EXPECT_EQ(order(support), c.expected) << c.how << " " << c.direction[0];
    }
}

TEST(VQGLGraphic_Transparent, RepeatedSortKeepsTheOrderAndAModeChangeResorts) {
    VQGLGraphic_Transparent support;
    support.addTransparentObject(triangles({at(0, 0, -1), at(0, 0, -2)}));
    support.sortTransparentObjects({0, 0, -1}, {0, 0, 0}, 0);
    EXPECT_EQ(order(support), (std::vector<int32_t>{1, 0}));
    EXPECT_FLOAT_EQ(support.depthPerTriangle()[1], 6);  // three times the distance along the direction
    support.sortTransparentObjects({0, 0, -1}, {0, 0, 0}, 0);
    EXPECT_EQ(order(support), (std::vector<int32_t>{1, 0}));
    // Mode 3 goes by z alone. For a direction towards -z the z values fall, -1 before -2, which
    // reverses the order mode 0 gave.
    support.sortTransparentObjects({0, 0, -1}, {0, 0, 0}, 3);
    EXPECT_EQ(order(support), (std::vector<int32_t>{0, 1}));
    // Mode 0 again, camera moved behind the triangles: it starts from the
    // previous order and still ends farthest first.
    support.sortTransparentObjects({0, 0, 1}, {0, 0, -5}, 0);
    // From z = -5 looking up, the triangles are 4 and 3 away, so triangle 0 comes first.
    EXPECT_EQ(order(support), (std::vector<int32_t>{0, 1}));
}

TEST(VQGLGraphic_Transparent, ListsAddedAfterTheFirstSortAreDrawn) {
    VQGLGraphic_Transparent support;
    // Sorting with no lists is allowed and leaves the buffer empty.
    support.sortTransparentObjects({0, 0, -1}, {0, 0, 0}, 0);
    EXPECT_TRUE(support.combinedTransparentBuffer().empty());
    support.addTransparentObject(triangles({at(0, 0, -1)}));
    support.sortTransparentObjects({0, 0, -1}, {0, 0, 0}, 0);
    support.addTransparentObject(triangles({at(0, 0, -4)}));
    support.addTransparentObject(nullptr);
    support.sortTransparentObjects({0, 0, -1}, {0, 0, 0}, 0);
    // Two triangles of 30 floats each; the null list added nothing.
    EXPECT_EQ(support.combinedTransparentBuffer().size(), 60u);
    // The triangle from the later list is number 1. It is 4 away against 1, so it is drawn first.
    EXPECT_EQ(order(support), (std::vector<int32_t>{1, 0}));
    // A copy shares the arrays and sorts afresh.
    auto copy = support.sameObjects();
    EXPECT_FALSE(copy->isSorted());
    // Seen from z = -10 the distances are 9 and 6, the reverse of the original's order.
    copy->sortTransparentObjects({0, 0, 1}, {0, 0, -10}, 0);
    EXPECT_EQ(order(*copy), (std::vector<int32_t>{0, 1}));
}

TEST(VQGLGraphic_Transparent, POVTextAndBoundingBox) {
    VQGLGraphic_Transparent support;
    std::ostringstream none;
    support.writePOVRepresentation(none);
    EXPECT_EQ(none.str(), "");
    EXPECT_TRUE(support.boundingBox().isEmpty);

    VQGLGraphic_Transparent filled;
    // One corner has a coordinate of -0.0f, which has to appear in the text as a plain 0.
    filled.addTransparentObject(triangles({Tri{{0, 0, 0, 2, 0, -0.0f, 0, 1, 3}, {0.2f, 0.5f, 0.8f}, 0.25f}}));
    std::ostringstream out;
    filled.writePOVRepresentation(out);
    EXPECT_EQ(out.str(),
              "smooth_triangle {\n"
              "   <0,0,0>, <0,0,1>\n"
              "   <2,0,0>, <0,0,1>\n"
              "   <0,1,3>, <0,0,1>\n"
              "   texture{\n      pigment {color rgbt <0.5,0.25,0.75,0.5>}\n   }\n}\n\n");
    // Only positions count: the normals (z = 1) and colours lie outside the box.
    const VQBoundingBox3D box = filled.boundingBox();
    EXPECT_EQ(box.xmin, 0);
    EXPECT_EQ(box.xmax, 2);
    EXPECT_EQ(box.ymax, 1);
    EXPECT_EQ(box.zmax, 3);
    EXPECT_FALSE(box.isEmpty);
}

}  // namespace
