// The filled areas and stroked paths the magnifier's redraws add.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Shared/KRHighQualityFill.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"

namespace {

// Wide enough to hold both the 10 by 10 square and its 20 by 20 magnified form, since the tests
// measure sizes.
const VQRect kView{0, 0, 100, 100};

VQContainerPath2D::Ptr disc() { return VQContainerPath2D::createEllipse(5, 5, 5, 5, 16, 0); }

// A graphic of one 10 by 10 square at the origin.
VQDrawingGroup::Ptr square() {
    auto graphic = VQDrawingGroup::create();
    graphic->addObject(VQDrawingPathRectangle::createWithRect(VQRect{0, 0, 10, 10}));
    return graphic;
}

}  // namespace

// Each case withholds one thing the fill needs: the area, the points in it, or anything to paint
// with. The first two pass both a graphic and a style, so only the area can be the reason that
// nothing is added.
TEST(HighQualityFill, NothingToFillAddsNothing) {
    const auto style = VQDrawingStyleCurve::fillWithColor(VQColor::grey(0.5));
    struct Case {
        const char* what;
        VQContainerPath2D::Ptr area;
        VQDrawingGroup::Ptr graphic;
        VQDrawingStyleCurve::Ptr style;
    };
    for (const Case& c : {Case{"no area", nullptr, square(), style}, Case{"an empty area", VQContainerPath2D::createEmpty(), square(), style},
                          Case{"neither graphic nor style", disc(), nullptr, nullptr}}) {
        // A fresh group for each case, so an object added by one cannot fail the next.
        auto group = VQDrawingGroup::create();
        KRAddHighQualityFill(*group, c.area, c.graphic, c.style, 2, {0, 0}, {0, 0}, kView);
        EXPECT_TRUE(group->isEmpty()) << c.what;
    }
}

TEST(HighQualityFill, AStyleFillsTheArea) {
    const auto style = VQDrawingStyleCurve::fillWithColor(VQColor::grey(0.5));
    auto group = VQDrawingGroup::create();
    KRAddHighQualityFill(*group, disc(), nullptr, style, 2, {0, 0}, {0, 0}, kView);
    // Stops the test here if the group is empty, before its first object is read.
    ASSERT_EQ(group->children().size(), 1u);
    auto path = std::dynamic_pointer_cast<VQDrawingPathFromObj>(group->objectAtIndex(0));
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->fillsCurve());
    // Compares pointers: the path must hold the very style object passed in, not an equal copy.
    EXPECT_EQ(path->curveStyle(), style);
}

// With a graphic the style is not used: the graphic, magnified, shows
// through the area.
TEST(HighQualityFill, AGraphicIsMagnifiedAndCroppedByTheArea) {
    // Passed along with the graphic to show that the graphic wins; the crop path below must carry
    // no style.
    const auto style = VQDrawingStyleCurve::fillWithColor(VQColor::grey(0.5));
    auto group = VQDrawingGroup::create();
    KRAddHighQualityFill(*group, disc(), square(), style, 2, {0, 0}, {0, 0}, kView);
    ASSERT_EQ(group->children().size(), 1u);
    // The fill arrives as one nested group: the area is its cropping path and the graphic its only
    // child.
    auto holder = std::dynamic_pointer_cast<VQDrawingGroup>(group->objectAtIndex(0));
    ASSERT_TRUE(holder);
    auto crop = std::dynamic_pointer_cast<VQDrawingPathFromObj>(holder->croppingPath());
    ASSERT_TRUE(crop);
    EXPECT_TRUE(crop->fillsCurve());
    EXPECT_FALSE(crop->curveStyle());
    ASSERT_EQ(holder->children().size(), 1u);
    const VQRect magnified = holder->objectAtIndex(0)->boundingRectangle();
    // The square's side of 10 times the magnification of 2 gives 20. Only the size is checked, not
    // the position.
    EXPECT_DOUBLE_EQ(magnified.width, 20);
    EXPECT_DOUBLE_EQ(magnified.height, 20);
}

TEST(HighQualityFill, ALineNeedsAStyleAndPoints) {
    const auto style = VQDrawingStyleCurve::createWithColor(VQColor::grey(0), 1);
    // The three incomplete calls share this group, so one check covers them all. The complete call
    // then has to bring it to exactly one child.
    auto group = VQDrawingGroup::create();
    KRAddHighQualityLine(*group, VQContainerPath2D::createLineFromTo({0, 0}, {10, 10}), nullptr);
    KRAddHighQualityLine(*group, VQContainerPath2D::createEmpty(), style);
    KRAddHighQualityLine(*group, nullptr, style);
    EXPECT_TRUE(group->isEmpty());
    KRAddHighQualityLine(*group, VQContainerPath2D::createLineFromTo({0, 0}, {10, 10}), style);
    ASSERT_EQ(group->children().size(), 1u);
    auto path = std::dynamic_pointer_cast<VQDrawingPathFromObj>(group->objectAtIndex(0));
    ASSERT_TRUE(path);
    // Unlike the area fill, the line must be stroked, although both end up as the same path type.
    EXPECT_FALSE(path->fillsCurve());
    EXPECT_EQ(path->curveStyle(), style);
}
