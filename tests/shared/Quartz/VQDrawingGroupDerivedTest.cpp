/*
 * Checks the operations that derive a new drawing from a group: magnifying, removing empty groups
 * or transparency, widening lines, cropping, scaling for a magnifier view, copying and preparing
 * for a bitmap. Two rules run through the tests. When nothing needs to change, the same group
 * comes back, and otherwise the original keeps its values while the result may share untouched
 * children with it. Most comparisons of nodes and styles are therefore comparisons of pointers.
 */
#include <gtest/gtest.h>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingPlaceholder.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

using quartz_test::CountingLeaf;

namespace {

// Alpha goes into the colour of the style, not into a group, which lets the transparency test tell
// the two apart.
VQDrawingPathRectangle::Ptr styledRect(VQRect r, double width, double alpha = 1) {
    auto node = VQDrawingPathRectangle::createWithRect(r);
    node->setCurveStyle(VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0, alpha), width));
    return node;
}

// Stands in for a high-quality redraw: it records the scale and centre it is given and returns a
// leaf of a type found nowhere else in the group, so a test can tell who made the result. The
// fields are mutable because the overridden method is const.
class EchoCallback : public VQDrawingHighQualityCallback {
public:
    VQDrawingBasic::Ptr scaleBy(double s, _Point2D p, _Point2D, const VQRect&) const override {
        lastScale = s;
        lastCenter = p;
        return std::make_shared<CountingLeaf>(VQRect{0, 0, 1, 1});
    }
    mutable double lastScale = 0;
    mutable _Point2D lastCenter{};
};

} // namespace

TEST(VQDrawingGroupDerived, MagnifyCarriesFrameShiftShadowAndMagnification) {
    auto g = VQDrawingGroup::createWithDrawingObject(styledRect({0, 0, 10, 10}, 1));
    EXPECT_EQ(g->magnifyBy(1), g);
    g->setGroupFrame({10, 10, 100, 50});
    g->setShiftBy({5, 0});
    g->setShadowWithOffset({1, -1}, 3);
    auto twice = g->magnifyBy(2);
    EXPECT_EQ(twice->groupFrame(), (VQRect{20, 20, 200, 100}));
    EXPECT_EQ(twice->shiftBy().x, 10);
    EXPECT_EQ(twice->shadowBlur(), 6);
    EXPECT_EQ(twice->hasBeenMagnified(), 2);
    // Magnifications multiply: 2 and then 3 give 6. The magnifier test relies on this factor when
    // it reaches the callback.
    EXPECT_EQ(twice->magnifyBy(3)->hasBeenMagnified(), 6);
    auto child = std::dynamic_pointer_cast<VQDrawingPathRectangle>(twice->objectAtIndex(0));
    EXPECT_EQ(child->rectangle(), (VQRect{0, 0, 20, 20}));
    EXPECT_EQ(child->curveStyle()->lineWidth(), 2);

    auto squeezed = std::static_pointer_cast<VQDrawingGroup>(g->magnifyXY(2, 8));
    // With unequal factors the line width grows by their geometric mean: √(2 · 8) = 4 times the
    // width of 1.
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPathRectangle>(squeezed->objectAtIndex(0))->curveStyle()->lineWidth(), 4);
    // Unlike magnifyBy, magnifyXY does not carry the group frame over, and the result has an empty
    // one.
    EXPECT_EQ(squeezed->groupFrame(), VQRect{});
}

TEST(VQDrawingGroupDerived, PathsThatSharedAStyleShareItsMagnifiedOne) {
    // Runs of filled paths of one style are filled at once: the magnified
    // group keeps them one style, and paths of another style their own.
    auto shared = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1.5);
    auto g = VQDrawingGroup::create();
    for (int k = 0; k < 3; ++k) {
        auto node = VQDrawingPathRectangle::createWithRect({double(k), 0, 1, 1});
        node->setCurveStyle(shared);
        g->addObject(node);
    }
    // Same colour and width as the shared style, but a separate object: sharing goes by identity,
    // not by equal values.
    g->addObject(styledRect({5, 0, 1, 1}, 1.5));
    auto twice = g->magnifyBy(2);
    ASSERT_EQ(twice->count(), 4u);
    std::vector<VQDrawingStyleCurve::Ptr> styles;
    for (size_t k = 0; k < 4; ++k)
        styles.push_back(std::dynamic_pointer_cast<VQDrawingPath>(twice->objectAtIndex(k))->curveStyle());
    EXPECT_EQ(styles[0], styles[1]);
    EXPECT_EQ(styles[0], styles[2]);
    EXPECT_NE(styles[0], styles[3]);
    // The magnified style is a new object. Widening the shared one in place would change the
    // original paths too.
    EXPECT_NE(styles[0], shared);
    EXPECT_EQ(styles[0]->lineWidth(), 3);
    EXPECT_EQ(styles[3]->lineWidth(), 3);
    EXPECT_EQ(shared->lineWidth(), 1.5);  // the original paths keep theirs
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPath>(g->objectAtIndex(1))->curveStyle(), shared);
}

TEST(VQDrawingGroupDerived, EmptyGroupsAndPlainWrappersAreRemoved) {
    auto empty = VQDrawingGroup::createWithDrawingObject(VQDrawingGroup::create());
    // Removal works from the inside out: the inner group is empty, which leaves the outer one
    // empty as well, and a group with nothing left becomes null.
    EXPECT_EQ(empty->removeEmptyGroups(), nullptr);
    auto path = styledRect({0, 0, 1, 1}, 1);
    auto mixed = VQDrawingGroup::create();
    mixed->addObject(path);
    mixed->addObject(VQDrawingGroup::create());
    auto cleaned = mixed->removeEmptyGroups();
    ASSERT_TRUE(cleaned);
    ASSERT_EQ(cleaned->count(), 1u);
    // The surviving child is the same object, not a copy.
    EXPECT_EQ(cleaned->objectAtIndex(0), path);

    auto nested = VQDrawingGroup::createWithDrawingObject(
        VQDrawingGroup::createWithDrawingObject(VQDrawingGroup::createWithDrawingObject(path)));
    EXPECT_EQ(nested->stripGroupsThatDontChangeDrawing(), path);
    auto middle = std::static_pointer_cast<VQDrawingGroup>(nested->objectAtIndex(0));
    // The outer group holds this one by pointer, so the description set here is seen when the
    // outer group is stripped. A description makes a group worth keeping: the plain wrapper around
    // it goes, and stripping ends at this group instead of at the path.
    middle->setDescriptionString("kept");
    EXPECT_EQ(nested->stripGroupsThatDontChangeDrawing(), middle);
}

TEST(VQDrawingGroupDerived, RemovingTransparency) {
    auto opaque = VQDrawingGroup::createWithDrawingObject(styledRect({0, 0, 1, 1}, 1));
    opaque->setAlpha(0.5);
    // A group alpha below 1 over opaque content does not lead to a new group.
    EXPECT_EQ(opaque->removeTransparency(), opaque);
    auto translucent = VQDrawingGroup::createWithDrawingObject(styledRect({0, 0, 1, 1}, 1, 0.5));
    translucent->setAlpha(0.5);
    auto result = translucent->removeTransparency();
    ASSERT_NE(result, translucent);
    // A translucent colour inside does lead to one, and there the group's own alpha is reset to 1
    // along with the colour.
    EXPECT_EQ(result->alpha(), 1);
    EXPECT_FALSE(result->containsTransparency());
    // A kept placeholder (a gradient this program does not draw yet) stays as it is.
    auto withGradient = VQDrawingGroup::createWithDrawingObject(
        std::make_shared<VQDrawingPlaceholder>("Color Gradient", platform::PropertyList::dictionary()));
    EXPECT_EQ(withGradient->removeGradients(false), withGradient);
}

TEST(VQDrawingGroupDerived, MinimumLineWidth) {
    auto thin = styledRect({0, 0, 1, 1}, 0.25);
    auto wide = styledRect({0, 0, 1, 1}, 2);
    auto g = VQDrawingGroup::create();
    g->addObject(thin);
    g->addObject(wide);
    // No line is thinner than 0, so there is nothing to widen.
    EXPECT_EQ(g->setMinimumLineWidth(0), g);
    auto widened = g->setMinimumLineWidth(1);
    ASSERT_NE(widened, g);
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPath>(widened->objectAtIndex(0))->curveStyle()->lineWidth(), 1);
    // Only the thin path is replaced in the new group. The one of width 2 already meets the
    // minimum and is shared with the original.
    EXPECT_EQ(widened->objectAtIndex(1), wide);
    EXPECT_EQ(thin->curveStyle()->lineWidth(), 0.25);
}

TEST(VQDrawingGroupDerived, CroppingToTheVisibleRectangle) {
    auto g = VQDrawingGroup::createWithDrawingObject(styledRect({0, 0, 10, 10}, 1));
    g->setCrop(VQDrawingPathRectangle::createWithRect({0, 0, 5, 5}));
    // The crop covers 0 to 5 and the visible rectangle starts at 100, so they do not meet and the
    // result is null.
    EXPECT_EQ(g->cropOutside({100, 100, 10, 10}), nullptr);
    auto roomy = VQDrawingGroup::createWithDrawingObject(styledRect({0, 0, 10, 10}, 1));
    roomy->setCrop(VQDrawingPathRectangle::createWithRect({-5, -5, 20, 20}));
    // The crop runs from −5 to 15 and holds the whole rectangle with its line, so there is nothing
    // to cut.
    EXPECT_EQ(roomy->cropOutside({-100, -100, 1000, 1000}), roomy);
    auto cut = g->cropOutside({-100, -100, 1000, 1000});
    ASSERT_TRUE(cut);
    // The cut lies 2 beyond the crop's edge: 5 + 2 = 7. The line of width 1 along the new edge
    // covers 6.5 to 7.5 and so stays outside the crop, where it is not seen. The edges at 0 are
    // within the margin and do not move.
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPathRectangle>(cut->objectAtIndex(0))->rectangle(),
              (VQRect{0, 0, 7, 7}));
    auto two = VQDrawingGroup::create();
    auto left = styledRect({0, 0, 10, 10}, 1);
    auto right = styledRect({100, 0, 10, 10}, 1);
    two->addObject(left);
    two->addObject(right);
    auto kept = two->cropOutside({-5, -5, 30, 30});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->count(), 1u);
    // A shifted group maps the rectangle into its own coordinates.
    auto shifted = VQDrawingGroup::createWithDrawingObject(styledRect({0, 0, 10, 10}, 1));
    shifted->setShiftBy({100, 0});
    // The shift of 100 is taken off the rectangle: x from 95 to 125 becomes −5 to 25, which holds
    // all the content.
    EXPECT_EQ(shifted->cropOutside({95, -5, 30, 30}), shifted);
    // Here x becomes −105 to −75 and misses the content. Without a crop the result is a group with
    // no children, not null as above.
    EXPECT_EQ(shifted->cropOutside({-5, -5, 30, 30})->count(), 0u);
}

TEST(VQDrawingGroupDerived, MagnifierView) {
    auto ellipse = VQDrawingGroup::createWithDrawingObject(VQDrawingPathEllipse::createWithCenter({5, 5}, 3, 2, 0));
    // The ellipse spans 2 to 8 by 3 to 7, doubled to 4 to 16 by 6 to 14, far from the view at 500.
    // The result is then the one shared empty group.
    auto outside = ellipse->scaleBy(2, {0, 0}, {0, 0}, {500, 500, 10, 10});
    EXPECT_EQ(outside, VQDrawingGroup::emptyGroup());
    auto g = VQDrawingGroup::createWithDrawingObject(styledRect({0, 0, 10, 10}, 1));
    auto view = std::dynamic_pointer_cast<VQDrawingGroup>(g->scaleBy(2, {5, 5}, {50, 50}, {0, 0, 100, 100}));
    ASSERT_TRUE(view);
    auto rect = std::dynamic_pointer_cast<VQDrawingPathRectangle>(view->objectAtIndex(0));
    // Points map as (x − p) · s + q: (0 − 5) · 2 + 50 = 40, and the size doubles to 20.
    EXPECT_EQ(rect->rectangle(), (VQRect{40, 40, 20, 20}));

    auto callback = std::make_shared<EchoCallback>();
    auto magnified = g->magnifyBy(2);
    magnified->setHigherQualityCallback(callback);
    auto redrawn = magnified->scaleBy(3, {10, 20}, {0, 0}, {0, 0, 1, 1});
    EXPECT_TRUE(std::dynamic_pointer_cast<CountingLeaf>(redrawn));
    // The callback works in the coordinates from before the magnification. The scale it gets is 2
    // · 3 = 6, and the centre (10, 20) is divided by 2 to give (5, 10).
    EXPECT_EQ(callback->lastScale, 6);
    EXPECT_EQ(callback->lastCenter.x, 5);
    EXPECT_EQ(callback->lastCenter.y, 10);
    EXPECT_FALSE(magnified->stripHighQuality()->higherQualityCallback());
}

TEST(VQDrawingGroupDerived, CopiesAreDeepAndBitmapPreparationSimplifies) {
    auto rect = styledRect({0, 0, 10, 10}, 1);
    auto g = VQDrawingGroup::createWithDrawingObject(rect);
    g->setAlpha(0.3);
    g->setDescriptionString("copy me");
    auto c = std::static_pointer_cast<VQDrawingGroup>(g->copy());
    // A copy duplicates the children as well, unlike the operations above, which share those they
    // do not change.
    EXPECT_NE(c->objectAtIndex(0), rect);
    EXPECT_EQ(c->alpha(), 0.3);
    EXPECT_EQ(c->descriptionString(), "copy me");
    EXPECT_EQ(g->prepareForBitmapAfterScale(1, 1), g);
    const double dashes[2] = {0.2, 0.2};
    auto dashed = styledRect({0, 0, 10, 10}, 1);
    // The dashes go into a copy of the style that is then set on the path, since a style object
    // may be shared by several paths.
    auto style = dashed->curveStyle()->copy();
    style->setDashPattern(dashes, 2, 0);
    dashed->setCurveStyle(style);
    auto h = VQDrawingGroup::createWithDrawingObject(dashed);
    auto prepared = h->prepareForBitmapAfterScale(1, 1);
    ASSERT_NE(prepared, h);
    // Dashes of 0.2 repeat every 0.4 units, too fine to tell apart at scale 1, so the pattern is
    // dropped and the line becomes solid.
    EXPECT_FALSE(std::dynamic_pointer_cast<VQDrawingPath>(prepared->objectAtIndex(0))->curveStyle()->patternIsSet());
}
