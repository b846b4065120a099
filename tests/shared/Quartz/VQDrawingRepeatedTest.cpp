#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/Threads/ParallelParts.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQDrawingQXG.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "tests/shared/Quartz/QuartzTestSupport.h"

using quartz_test::alphaAt;
using quartz_test::render;

namespace {

VQDrawingRepeated::OffsetsPtr offsets(const std::vector<_Point2D>& points) {
    MutableFloatArray a(2, long(points.size()), 1);
    for (size_t i = 0; i < points.size(); ++i) a(0, long(i)) = float(points[i].x), a(1, long(i)) = float(points[i].y);
    return VQFloatArrayContainer::createArrayWithMutableObject(a);
}

// A filled square filling the stamp box (0, 0)–(w, h).
VQDrawingGroup::Ptr square(double w, double h) {
    auto r = VQDrawingPathRectangle::createWithRect(VQRect{0, 0, w, h});
    r->setStyle(VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 0, 0)));
    return VQDrawingGroup::createWithDrawingObject(r);
}

VQDrawingRepeated::Ptr cloud(const std::vector<_Point2D>& at, double side = 4, _Point2D shift = {2, 2}) {
    return VQDrawingRepeated::drawing(square(side, side), {side, side}, shift, offsets(at));
}

}  // namespace

TEST(VQDrawingRepeated, DrawsTheStampAtEveryOffset) {
    auto n = cloud({{10, 10}, {30, 20}});
    ASSERT_NE(n, nullptr);
    auto image = render(*n, 40, 40);
    EXPECT_GT(alphaAt(*image, 9, 9), 200);
    EXPECT_GT(alphaAt(*image, 29, 19), 200);
    EXPECT_EQ(alphaAt(*image, 20, 15), 0);
    EXPECT_EQ(quartz_test::inkCount(*image), 32);
    // Through the layer (500 × 500) and expanded (501 × 500) the picture is the same.
    for (double w : {500.0, 501.0}) {
        auto big = VQDrawingRepeated::drawing(square(w, 500), {w, 500}, {0, 0}, offsets({{-490, -490}}));
        auto img = render(*big, 20, 20);
        EXPECT_GT(alphaAt(*img, 5, 5), 200) << w;
        EXPECT_EQ(alphaAt(*img, 15, 5), 0) << w;
    }
    EXPECT_EQ(VQDrawingRepeated::drawing(square(1, 1), {1, 1}, {0, 0}, nullptr), nullptr);
    MutableFloatArray three(3, 2, 1);
    EXPECT_EQ(VQDrawingRepeated::drawing(square(1, 1), {1, 1}, {0, 0},
                                         VQFloatArrayContainer::createArrayWithMutableObject(three)),
              nullptr);
}

TEST(VQDrawingRepeated, BoundsHitsAndText) {
    auto n = cloud({{10, 10}, {30, 20}});
    const VQRect b = n->boundingRectangle();
    EXPECT_EQ(b.x, 8);
    EXPECT_EQ(b.y, 8);
    EXPECT_EQ(b.width, 24);
    EXPECT_EQ(b.height, 14);
    EXPECT_EQ(n->textDescription(), "Stencil with 2 copies");
    // Shift (4, 4), offset (10, 10): the stamp box is (6, 6)–(10, 10), asked with p − (6, 6).
    auto hit = cloud({{10, 10}}, 4, {4, 4});
    EXPECT_TRUE(hit->hitTestForPointScale({6.5, 6.5}, 1));
    EXPECT_FALSE(hit->hitTestForPointScale({10, 8}, 1));
    auto empty = cloud({});
    EXPECT_EQ(empty->boundingRectangle().width, 0);
    EXPECT_EQ(empty->textDescription(), "Stencil with 0 copies");
    EXPECT_EQ(empty->simplifyDrawingOutside(VQRect{0, 0, 1, 1}), empty);
}

TEST(VQDrawingRepeated, CroppingKeepsTheStampsThatOverlap) {
    auto n = cloud({{10, 10}, {30, 20}, {50, 50}});
    EXPECT_EQ(n->simplifyDrawingOutside(VQRect{0, 0, 100, 100}), n);
    EXPECT_EQ(n->simplifyDrawingOutside(VQRect{200, 200, 5, 5}), nullptr);
    auto two = std::dynamic_pointer_cast<VQDrawingRepeated>(n->simplifyDrawingOutside(VQRect{0, 0, 35, 35}));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->count(), 2);
    // One survivor becomes a group; a box that only touches the rectangle (x = 12) is left out.
    auto one = n->simplifyDrawingOutside(VQRect{12, 0, 20, 25});
    EXPECT_NE(std::dynamic_pointer_cast<VQDrawingGroup>(one), nullptr);
}

TEST(VQDrawingRepeated, DerivedFormsAndDescriptions) {
    auto n = cloud({{10, 10}, {30, 20}}, 4, {2, 3});
    n->setDescriptionString("markers");
    EXPECT_EQ(n->magnify(1), n);
    auto twice = std::dynamic_pointer_cast<VQDrawingRepeated>(n->magnify(2));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->size().x, 8);
    EXPECT_EQ(twice->shift().y, 6);
    EXPECT_EQ(twice->offsets()->floatArray()(0, 1), 60);
    EXPECT_EQ(*twice->descriptionString(), "markers");
    // The magnifier's form is the expanded group, scaled: the markers stay visible.
    auto scaled = std::dynamic_pointer_cast<VQDrawingGroup>(n->scaleBy(2, {0, 0}, {0, 0}, VQRect{0, 0, 100, 100}));
    ASSERT_NE(scaled, nullptr);
    EXPECT_GT(alphaAt(*render(*scaled, 80, 80), 17, 15), 200);
    // SVG output and the exporter's walk go through the expansion.
    auto holder = VQDrawingGroup::createWithDrawingObject(n);
    auto expanded = holder->expandRepeated();
    ASSERT_NE(expanded, holder);
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingGroup>(expanded->objectAtIndex(0))->count(), 2u);

    auto entry = n->qxgDescription();
    ASSERT_TRUE(entry);
    auto back = std::dynamic_pointer_cast<VQDrawingRepeated>(VQDrawingQXGReadNode(*entry, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->shift().x, 2);
    EXPECT_EQ(back->shift().y, 3);
    EXPECT_EQ(back->count(), 2);
    EXPECT_EQ(*back->descriptionString(), "markers");
    platform::PropertyList noCenter = *entry;
    noCenter.remove("Center");
    auto centred = std::dynamic_pointer_cast<VQDrawingRepeated>(VQDrawingRepeated::createFromQXG(noCenter, nullptr));
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->shift().x, 0);
    // Wrong shapes give none: a size that is not a text, a stamp that is not a group, no offsets.
    for (const char* key : {"Size", "Object", "Offsets"}) {
        platform::PropertyList bad = *entry;
        bad.set(key, platform::PropertyList::integer(3));
        EXPECT_EQ(VQDrawingRepeated::createFromQXG(bad, nullptr), nullptr) << key;
    }
    platform::PropertyList badSize = *entry;
    badSize.set("Size", platform::PropertyList::string("{nan, 4}"));
    EXPECT_EQ(VQDrawingRepeated::createFromQXG(badSize, nullptr), nullptr);
}

// Many copies are written on several threads and joined: the text is the one
// a single thread writes, every copy once, in order, and an offset that is
// not a number still leaves its copy out.
TEST(VQDrawingRepeated, SVGOfManyCopiesIsTheSameOnOneThreadOrSeveral) {
    std::vector<_Point2D> at;
    for (int i = 0; i < 70001; ++i) at.push_back({i % 400 + 0.25 * (i % 4), i / 400 + 0.5});
    at[35000].x = std::numeric_limits<double>::quiet_NaN();
    auto holder = VQDrawingGroup::createWithDrawingObject(cloud(at));
    const std::string several = holder->svgForm(400, 200);
    std::string one;
    {
        const platform::OnePartScope onePart;
        one = holder->svgForm(400, 200);
    }
    EXPECT_EQ(several, one);
    size_t uses = 0, last = 0;
    for (size_t p = 0; (p = several.find("<use xlink:href=\"#stamp\"", p)) != std::string::npos; ++p) ++uses, last = p;
    EXPECT_EQ(uses, at.size() - 1);
    // The first copy at (0, 0.5) and the last at (0, 175.5): x − 2, 200 − (y − 2) − 4.
    const std::string first = "<use xlink:href=\"#stamp\" x=\"-2\" y=\"197.5\"/>\n";
    const std::string lastLine = "<use xlink:href=\"#stamp\" x=\"-2\" y=\"22.5\"/>\n";
    EXPECT_EQ(several.find("<use xlink:href=\"#stamp\""), several.find(first));
    EXPECT_EQ(several.compare(last, lastLine.size(), lastLine), 0) << several.substr(last, 60);
}
