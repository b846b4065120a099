// Fill settings: the stored form with the settings of kinds this program
// does not draw kept unchanged, the solid fill and its cache, the cropped
// form, the texture defaults and the texture sliders.
#include "app/InputControllers/KRFillStyleInputController.h"

#include <gtest/gtest.h>

#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/InputControllers/StyleTestSupport.h"

using style_test::StyleFixture;

namespace {

struct Fills : StyleFixture {
    // The tag is the kind selected at the start and need not be in the menu: the texture tests use
    // 6, which is not listed. The entry with tag 4 is what makes the controller keep an image
    // setting.
    std::shared_ptr<KRFillStyleInputController> fill(int32_t tag, bool withImage = false) {
        auto f = std::make_shared<KRFillStyleInputController>(tag, VQColor::rgb(0.2, 0.4, 0.6));
        std::vector<KRMenuEntry> items{{"Nothing", 1}, {"Solid color", 2}, {"Pattern", 3}, {"Gradient", 5}};
        if (withImage) items.push_back({"Graphic", 4});
        f->setMenuDescription(std::make_shared<std::vector<KRMenuEntry>>(items));
        return inPlot(f, withImage ? "Background" : "Fill");
    }
};

// R spans x from 0 to 200 and V only 50 to 150, so R sticks out of V on both sides. A fill clipped
// to V would show in the tests.
const VQRect R{0, 0, 200, 100};
const VQRect V{50, 0, 100, 300};

}  // namespace

TEST_F(Fills, StoredFormKeepsTheKindsItDoesNotDraw) {
    auto f = fill(5, true);
    // A gradient counts as a specified fill although it has no solid colour.
    EXPECT_TRUE(f->fillSpecified());
    EXPECT_FALSE(f->solidColor());
    platform::PropertyList gradient = platform::PropertyList::dictionary();
    gradient.set("Colors", platform::PropertyList::array({platform::PropertyList::real(0.5), platform::PropertyList::string("opaque")}));
    gradient.set("Type", platform::PropertyList::integer(3));
    // Starts from a complete stored form and then puts in settings for kinds that are not drawn,
    // so the comparison below covers both sorts.
    platform::PropertyList stored = f->propertyList(platform::PropertyList());
    stored.set("Gradient", gradient);
    stored.set("Pattern", platform::PropertyList::dictionary({{"Angle", platform::PropertyList::real(45)}}));
    stored.set("Graphic", platform::PropertyList::dictionary({{"Data Name", platform::PropertyList::string("abc")}}));
    stored.set("Texture Weight", platform::PropertyList::string("0.55"));

    // Created with another tag, so the 5 checked below can only come from the stored form.
    auto back = fill(1, true);
    back->setFromPropertyList(stored);
    EXPECT_EQ(back->propertyList(platform::PropertyList()), stored);
    EXPECT_EQ(back->fillStyle().whichTagSelected(), 5);
    EXPECT_EQ(*stored.get("Position"), platform::PropertyList::integer(3));
    for (const char* key : {"Type", "Color", "Gradient", "Pattern", "Graphic", "Position", "Texture Background",
                            "Texture Foreground", "Texture Weight", "Texture Grain"})
        EXPECT_TRUE(stored.contains(key)) << key;
    // The exact count makes the test fail on an additional key as well as on a missing one.
    EXPECT_EQ(stored.size(), 10u);
    // Without tag 4 in the menu there is no image setting.
    EXPECT_FALSE(fill(2)->propertyList(platform::PropertyList()).contains("Graphic"));
}

TEST_F(Fills, TextureDefaults) {
    auto f = fill(6);
    EXPECT_EQ(f->textureForeground().specifiedColor(), VQColor::rgb(152 / 255.0, 169 / 255.0, 234 / 255.0));
    EXPECT_EQ(f->textureBackground().specifiedColor(), VQColor::rgb(1, 1, 1));
    EXPECT_EQ(f->textureWeight().currentString(), "0.3");
    EXPECT_EQ(f->textureGrain().currentString(), "2");
}

TEST_F(Fills, SolidFillIsCachedUntilAChange) {
    auto f = fill(2);
    auto first = f->graphicForRectangle(R, V, false, false, false);
    auto rect = std::dynamic_pointer_cast<VQDrawingPathRectangle>(first);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->rectangle(), R);  // all of R, also where it leaves V
    EXPECT_TRUE(rect->curveStyle()->fillCurve());
    EXPECT_EQ(rect->curveStyle()->color(), VQColor::rgb(0.2, 0.4, 0.6));
    // Compares pointers: the same arguments must give the same object. Holding first keeps its
    // address from being reused by a later drawing.
    EXPECT_EQ(f->graphicForRectangle(R, V, false, false, false), first);
    // Cropped: a group cropped to R holding the fill, never none.
    auto cropped = std::dynamic_pointer_cast<VQDrawingGroup>(f->graphicForRectangle(R, V, false, true, false));
    ASSERT_TRUE(cropped);
    ASSERT_EQ(cropped->count(), 1u);
    auto crop = std::dynamic_pointer_cast<VQDrawingPathRectangle>(cropped->croppingPath());
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->rectangle(), R);
    // The cropped form is cached as well.
    EXPECT_EQ(f->graphicForRectangle(R, V, false, true, false), cropped);

    f->fillColor().setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    auto changed = f->graphicForRectangle(R, V, false, false, false);
    EXPECT_NE(changed, first);
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPathRectangle>(changed)->curveStyle()->color(), VQColor::rgb(1, 0, 0));
    // A linked solid colour follows the style: its change also makes a new drawing.
    f->fillColor().setColorTypeRecordUndo(2, false);
    auto linked = f->graphicForRectangle(R, V, false, false, false);
    style->point->setColorRecordUndo(VQColor::rgb(0, 0, 0.5), false);
    auto relinked = f->graphicForRectangle(R, V, false, false, false);
    EXPECT_NE(relinked, linked);
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPathRectangle>(relinked)->curveStyle()->color(),
              VQColor::rgb(0, 0, 0.5));
}

TEST_F(Fills, NoFillAndKindsNotDrawnGiveNoDrawing) {
    auto f = fill(1);
    EXPECT_FALSE(f->fillSpecified());
    EXPECT_FALSE(f->graphicForRectangle(R, V, false, false, false));
    auto cropped = std::dynamic_pointer_cast<VQDrawingGroup>(f->graphicForRectangle(R, V, false, true, false));
    ASSERT_TRUE(cropped);
    // The cropped form of no fill is an empty group, while the plain form is null.
    EXPECT_EQ(cropped->count(), 0u);
    f->fillStyle().setTagRecordUndo(42, false);  // an owner's own tag
    EXPECT_FALSE(f->graphicForRectangle(R, V, true, false, false));
}

TEST_F(Fills, TextureSliders) {
    auto f = fill(6);
    f->textureGrain().setNumberStringRecordUndo("12", false);
    // The range follows the current value: a grain of 12 gives an upper end of 24, twice as much.
    VQBoundingRange r = f->rangeOfSliderFor(f->textureGrain());
    EXPECT_DOUBLE_EQ(r.minR, 1.5);
    EXPECT_DOUBLE_EQ(r.maxR, 24);
    // Proposed values snap to steps that grow with the value: 5.3 goes to 5.25, but 9.4 goes to 9,
    // where quarter steps would have given 9.5.
    EXPECT_DOUBLE_EQ(f->valueForSliderForRangeProposedValue(f->textureGrain(), r, 5.3), 5.25);
    EXPECT_DOUBLE_EQ(f->valueForSliderForRangeProposedValue(f->textureGrain(), r, 9.4), 9);
    f->textureGrain().setNumberStringRecordUndo("-1", false);
    // Doubling -1 would give no usable range, so the upper end is 20 instead.
    EXPECT_DOUBLE_EQ(f->rangeOfSliderFor(f->textureGrain()).maxR, 20);
    EXPECT_DOUBLE_EQ(f->rangeOfSliderFor(f->textureWeight()).maxR, 1);
    // The weight moves in steps of 0.05: 0.33 is 6.6 steps, which rounds to 7, or 0.35. The
    // tolerance allows for rounding, as 0.05 has no exact binary form.
    EXPECT_NEAR(f->valueForSliderForRangeProposedValue(f->textureWeight(), r, 0.33), 0.35, 1e-12);
}
