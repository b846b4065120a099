// Fill settings: the stored form of every kind, the solid
// fill and its cache, the cropped form, gradients in each direction, the
// pattern for the visible part, the texture and its reuse, the sliders.
#include "app/Settings/InputControllers/KRFillStyleInputController.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRImageView.h"
#include "app/Settings/InputControllers/KRPatternHighQuality.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingTwoColorNoise.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"

using style_test::StyleFixture;

namespace {

// Makes fills connected to the fixture's plot, with (0.2, 0.4, 0.6) as the solid colour to start
// from. The tag need not be among the menu's entries: the texture tests use 6, which this menu
// lacks.
struct Fills : StyleFixture {
    std::shared_ptr<KRFillStyleInputController> fill(int32_t tag, bool withImage = false) {
        auto f = std::make_shared<KRFillStyleInputController>(tag, VQColor::rgb(0.2, 0.4, 0.6));
        std::vector<KRMenuEntry> items{{"Nothing", 1}, {"Solid color", 2}, {"Pattern", 3}, {"Gradient", 5}};
        // Tag 4 in the menu is what gives the fill an image setting, and with it the "Graphic"
        // entry in its stored form.
        if (withImage) items.push_back({"Graphic", 4});
        f->setMenuDescription(std::make_shared<std::vector<KRMenuEntry>>(items));
        return inPlot(f, withImage ? "Background" : "Fill");
    }
};

// R is the area to fill, V the visible part, both as x, y, width, height. V covers x 50 to 150 and
// reaches beyond R in height, so R ∩ V is {50, 0, 100, 100}; the kinds of fill differ in which of
// these they use.
const VQRect R{0, 0, 200, 100};
const VQRect V{50, 0, 100, 300};

}  // namespace

TEST_F(Fills, StoredFormHoldsEverySetting) {
    auto f = fill(5, true);
    EXPECT_TRUE(f->fillSpecified());
    EXPECT_FALSE(f->solidColor());
    f->fillGradient().gradientType().setTagRecordUndo(KRColorGradientSelectorController::kThreeColors, false);
    f->pattern().patternType().setTagRecordUndo(23, false);
    platform::PropertyList stored = f->propertyList(platform::PropertyList());
    // The weight 0.55 is not the default 0.3, so the comparison below would fail if reading
    // skipped it.
    stored.set("Graphic", platform::PropertyList::dictionary({{"Crop", platform::PropertyList::string("{{0, 0.25}, {1, 0.5}}")}}));
    stored.set("Texture Weight", platform::PropertyList::string("0.55"));

    // Starts as no fill, so type 5 can only come from the stored form.
    auto back = fill(1, true);
    back->setFromPropertyList(stored);
    EXPECT_EQ(back->propertyList(platform::PropertyList()), stored);
    EXPECT_EQ(back->fillStyle().whichTagSelected(), 5);
    EXPECT_EQ(back->fillGradient().gradientType().whichTagSelected(), 1001);
    EXPECT_EQ(back->pattern().patternType().whichTagSelected(), 23);
    EXPECT_EQ(*stored.get("Position"), platform::PropertyList::integer(3));
    EXPECT_EQ(stored.get("Gradient")->size(), 7u);
    EXPECT_EQ(stored.get("Pattern")->size(), 4u);
    for (const char* key : {"Type", "Color", "Gradient", "Pattern", "Graphic", "Position", "Texture Background",
                            "Texture Foreground", "Texture Weight", "Texture Grain"})
        EXPECT_TRUE(stored.contains(key)) << key;
    // Ten keys are named and ten are counted, so a setting added to the stored form has to be
    // added to this test.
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
    // The three flags after the rectangles are the orientation, whether the drawing is cropped to
    // R, and whether it is for vector output.
    auto first = f->graphicForRectangle(R, V, false, false, false);
    auto rect = std::dynamic_pointer_cast<VQDrawingPathRectangle>(first);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->rectangle(), R);  // all of R, also where it leaves V
    EXPECT_TRUE(rect->curveStyle()->fillCurve());
    EXPECT_EQ(rect->curveStyle()->color(), VQColor::rgb(0.2, 0.4, 0.6));
    // The same pointer, not just an equal drawing, shows that nothing was built again.
    EXPECT_EQ(f->graphicForRectangle(R, V, false, false, false), first);
    // Cropped: a group cropped to R holding the fill, never none.
    auto cropped = std::dynamic_pointer_cast<VQDrawingGroup>(f->graphicForRectangle(R, V, false, true, false));
    ASSERT_TRUE(cropped);
    ASSERT_EQ(cropped->count(), 1u);
    auto crop = std::dynamic_pointer_cast<VQDrawingPathRectangle>(cropped->croppingPath());
    ASSERT_TRUE(crop);
    EXPECT_EQ(crop->rectangle(), R);
    EXPECT_EQ(f->graphicForRectangle(R, V, false, true, false), cropped);

    f->fillColor().setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    auto changed = f->graphicForRectangle(R, V, false, false, false);
    // first is still held here, so its address cannot be reused and unequal pointers do mean a new
    // drawing.
    EXPECT_NE(changed, first);
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPathRectangle>(changed)->curveStyle()->color(), VQColor::rgb(1, 0, 0));
    // A linked solid colour follows the style: its change also makes a new drawing.
    f->fillColor().setColorTypeRecordUndo(2, false);
    auto linked = f->graphicForRectangle(R, V, false, false, false);
    // Only the style is changed here, so the cached drawing has to depend on the colour the fill
    // ends up with, not on the fill's own settings alone.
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
    // A request for cropping gets a group even with nothing to draw, so callers must look at its
    // count and not just for null.
    EXPECT_EQ(cropped->count(), 0u);
    f->fillStyle().setTagRecordUndo(42, false);  // an owner's own tag
    EXPECT_FALSE(f->graphicForRectangle(R, V, true, false, false));
}

TEST_F(Fills, TextureSliders) {
    auto f = fill(6);
    f->textureGrain().setNumberStringRecordUndo("12", false);
    // With a grain of 12 the slider runs from 1.5 to 24, an eighth of the value to twice the
    // value, so the range moves with the setting.
    VQBoundingRange r = f->rangeOfSliderFor(f->textureGrain());
    EXPECT_DOUBLE_EQ(r.minR, 1.5);
    EXPECT_DOUBLE_EQ(r.maxR, 24);
    // Proposed values snap to steps that get coarser upwards: 5.3 goes to 5.25, while 9.4 goes to
    // 9, although the nearest quarter is 9.5.
    EXPECT_DOUBLE_EQ(f->valueForSliderForRangeProposedValue(f->textureGrain(), r, 5.3), 5.25);
    EXPECT_DOUBLE_EQ(f->valueForSliderForRangeProposedValue(f->textureGrain(), r, 9.4), 9);
    f->textureGrain().setNumberStringRecordUndo("-1", false);
    // A negative grain gives no range around itself, so the maximum is 20 instead.
    EXPECT_DOUBLE_EQ(f->rangeOfSliderFor(f->textureGrain()).maxR, 20);
    EXPECT_DOUBLE_EQ(f->rangeOfSliderFor(f->textureWeight()).maxR, 1);
    // 0.33 lands on the nearest multiple of 0.05; the tolerance is there because 0.35 has no exact
    // binary form.
    EXPECT_NEAR(f->valueForSliderForRangeProposedValue(f->textureWeight(), r, 0.33), 0.35, 1e-12);
}

TEST_F(Fills, GradientsRunAlongTheChosenDirectionFramedByTheWholeArea) {
    auto f = fill(5);
    f->fillGradient().gradientType().setTagRecordUndo(KRColorGradientSelectorController::kTwoColors, false);
    // For tag 5 the flag turns the gradient: true runs it along the height, to (0, 100), false
    // along the width, to (200, 0). Tags 7 and 8 reach the same ends with the opposite flag, so
    // they do not follow it the way 5 does.
    struct Case {
        int32_t tag;
        bool orientation;
        _Point2D end;
    } cases[] = {{5, true, {0, 100}}, {7, false, {0, 100}}, {5, false, {200, 0}}, {8, true, {200, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        f->fillStyle().setTagRecordUndo(c.tag, false);
        auto leaf = std::dynamic_pointer_cast<VQDrawingGradient>(f->graphicForRectangle(R, V, c.orientation, false, false));
        ASSERT_TRUE(leaf);
        // The frame is the whole of R, so the colour at a point does not shift when the visible
        // part moves.
        EXPECT_EQ(leaf->frame(), R);
        EXPECT_EQ(leaf->startPoint().x, 0);
        EXPECT_EQ(leaf->startPoint().y, 0);
        EXPECT_EQ(leaf->endPoint().x, c.end.x);
        EXPECT_EQ(leaf->endPoint().y, c.end.y);
        EXPECT_EQ(leaf->colorSpaceName(), f->fillGradient().gradient()->colorSpaceName());
    }
    // A type without a gradient draws none; cropped, an empty cropping group.
    f->fillGradient().gradientType().setTagRecordUndo(9, false);
    EXPECT_FALSE(f->graphicForRectangle(R, V, false, false, false));
    auto cropped = std::dynamic_pointer_cast<VQDrawingGroup>(f->graphicForRectangle(R, V, false, true, false));
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->count(), 0u);
}

TEST_F(Fills, PatternIsMadeForTheVisiblePartAndRedrawsMagnified) {
    auto f = fill(3);
    f->pattern().establishDependencyConnections();
    auto drawing = std::dynamic_pointer_cast<VQDrawingGroup>(f->graphicForRectangle(R, V, false, false, false));
    ASSERT_TRUE(drawing);
    // The background rectangle is R ∩ V.
    auto area = std::dynamic_pointer_cast<VQDrawingPathRectangle>(drawing->objectAtIndex(0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->rectangle(), (VQRect{50, 0, 100, 100}));
    auto redraw = std::dynamic_pointer_cast<KRPatternHighQuality>(drawing->higherQualityCallback());
    ASSERT_TRUE(redraw);
    EXPECT_EQ(redraw->pattern()->patternSpacing(), 7);
    // Keyed by V: another R with the same V and orientation gives the cached drawing.
    EXPECT_EQ(f->graphicForRectangle(VQRect{0, 0, 10, 10}, V, false, false, false), drawing);
    // "pen" follows the style's main line width.
    style->width->setNumberStringRecordUndo("3", false);
    auto wider = std::dynamic_pointer_cast<VQDrawingGroup>(f->graphicForRectangle(R, V, false, false, false));
    ASSERT_TRUE(wider);
    EXPECT_NE(wider, drawing);
    EXPECT_EQ(std::dynamic_pointer_cast<VQDrawingPath>(wider->objectAtIndex(1))->curveStyle()->lineWidth(), 3);
    // Both colours transparent: nothing.
    f->pattern().background().setColorTypeRecordUndo(KRColorSelectorController::kNoColor, false);
    // The two colours vanish in different ways: the background by its type, the foreground by a
    // specified colour with an alpha of 0.
    f->pattern().foreground().setColorRecordUndo(VQColor::rgb(0, 0, 0, 0), false);
    f->pattern().foreground().setColorTypeRecordUndo(KRColorSelectorController::kSpecified, false);
    EXPECT_FALSE(f->graphicForRectangle(R, V, false, false, false));
}

TEST_F(Fills, TextureIsMadeForTheVisiblePartAndReused) {
    auto f = fill(6);
    auto first = std::dynamic_pointer_cast<VQDrawingTwoColorNoise>(f->graphicForRectangle(R, V, false, false, false));
    ASSERT_TRUE(first);
    // The visible part {50, 0, 100, 100} comes back one unit larger in width and height through
    // the snapping, and the noise offset starts at its left edge, 50.
    EXPECT_EQ(first->drawInside(), (VQRect{50, 0, 101, 101}));  // R ∩ V, snapped
    EXPECT_EQ(first->pixelSize(), 1);
    EXPECT_EQ(first->offset().x, 50);
    EXPECT_EQ(first->foreground(), VQColor::rgb(152 / 255.0, 169 / 255.0, 234 / 255.0));
    EXPECT_DOUBLE_EQ(first->weight(), 0.3);
    // A visible part inside the last texture reuses it, cropped when asked.
    const VQRect inside{60, 10, 50, 50};
    // x 60 to 110 and y 10 to 60 lie within the 50 to 151 and 0 to 101 already generated.
    EXPECT_EQ(f->graphicForRectangle(R, inside, false, false, false), first);
    auto cropped = std::dynamic_pointer_cast<VQDrawingGroup>(f->graphicForRectangle(R, inside, false, true, false));
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->objectAtIndex(0), first);
    // A similar-sized move is generated with a margin around R.
    auto moved = std::dynamic_pointer_cast<VQDrawingTwoColorNoise>(
        f->graphicForRectangle(R, VQRect{40, 0, 100, 300}, false, false, false));
    ASSERT_TRUE(moved);
    EXPECT_NE(moved, first);
    // Moving V to x = 40 uncovers a strip left of the first texture, so a new one is needed. It
    // covers R widened by a tenth on each side, 20 in x and 10 in y: {-20, -10, 240, 120}, again
    // one unit larger after snapping.
    EXPECT_EQ(moved->drawInside(), (VQRect{-20, -10, 241, 121}));
    // Vector output: finer and not cached.
    auto vector = std::dynamic_pointer_cast<VQDrawingTwoColorNoise>(f->graphicForRectangle(R, V, false, false, true));
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector->pixelSize(), 0.25);
    EXPECT_NE(f->graphicForRectangle(R, V, false, false, true), vector);
    // No visible part: none, even cropped.
    EXPECT_FALSE(f->graphicForRectangle(R, VQRect{500, 500, 10, 10}, false, true, false));
}

// The mini panel's fill controls connect the type, the solid colour, the
// pattern and the gradient; none detaches them and takes the controls away.
TEST_F(Fills, TheMiniPanelControlsConnectToTheSubSettings) {
    auto f = fill(2);
    auto placement = std::make_shared<platform::View>();
    f->connectToMini(placement);
    ASSERT_TRUE(f->miniControls());
    const auto& c = *f->miniControls();
    EXPECT_EQ(c.view->superview(), placement.get());
    EXPECT_EQ(c.typeMenu->numberOfItems(), 4);
    EXPECT_EQ(c.typeMenu->selectedTag(), 2);
    // The targets are the sub-settings inside the fill, not the fill itself.
    EXPECT_EQ(c.typeMenu->target(), &f->fillStyle());
    EXPECT_EQ(c.solidColor->colorSelector(), &f->fillColor());
    EXPECT_EQ(c.patternBackground->colorSelector(), &f->pattern().background());
    // The swatches are addressed by position: the fifth belongs to the third colour of the
    // three-colour gradient.
    EXPECT_EQ(c.gradientSwatches[4]->colorSelector(), &f->fillGradient().thirdOfThreeColor());
    EXPECT_EQ(c.gradientSwitchForThree->target(), &f->fillGradient().locationOfMiddleColor());
    EXPECT_EQ(c.patternLineWidth->target(), &f->pattern().lineWidth());
    EXPECT_GT(c.patternType->numberOfItems(), 0);
    // The gradient pop-up shows the preset pictures.
    EXPECT_FALSE(c.gradientMenu->itemAtIndex(0)->imageName().empty());

    // Choosing in the mini pop-up changes the fill.
    c.typeMenu->userSelects(c.typeMenu->indexOfItemWithTag(5));
    EXPECT_EQ(f->fillStyle().whichTagSelected(), 5);

    // A copy taken before the controls go: c refers into what miniControls() gives, and that is
    // gone after the next call.
    auto solid = c.solidColor;
    f->connectToMini(nullptr);
    EXPECT_FALSE(f->miniControls());
    EXPECT_TRUE(placement->subviews().empty());
    EXPECT_EQ(solid->colorSelector(), nullptr);
}

// The settings panel: the container shows the controls of the chosen type,
// the sub-settings are bound to them, and another fill can take them over.
TEST_F(Fills, ThePanelShowsTheControlsOfTheChosenType) {
    // Made by hand instead of by fill(), since its menu needs more entries and the controls are
    // attached before it joins the plot.
    auto f = std::make_shared<KRFillStyleInputController>(2, VQColor::rgb(0.2, 0.4, 0.6));
    f->setMenuDescription(std::make_shared<std::vector<KRMenuEntry>>(std::vector<KRMenuEntry>{
        {"Nothing", 1}, {"Solid color", 2}, {"Pattern", 3}, {"Graphic", 4}, {"Gradient", 5}, {"Gradient ⇕", 7},
        {"Noise", 6}, {"Scheme", 100}}));
    auto popUp = std::make_shared<platform::PopUpButton>();
    // The items come from the fill's own menu, so pop-up and fill agree on the tags, and both
    // stand at 2 when they are connected.
    f->fillStyle().copyMenuItemsInto(*popUp->menu());
    popUp->selectItemWithTag(2);
    f->setPopUpButton(popUp);
    auto container = std::make_shared<platform::View>();
    f->setInlinedView(container);
    EXPECT_TRUE(f->hasConnectedUI());
    inPlot(f, "Fill");
    const KRFillStyleInputController::PanelViews& views = f->panelViews();
    ASSERT_TRUE(views.filledColorView && views.gradientView && views.patternView && views.textureView);
    ASSERT_TRUE(views.graphicView) << "the type menu offers the picture";
    EXPECT_TRUE(f->fillColor().colorWell());
    EXPECT_TRUE(f->textureForeground().colorWell());
    EXPECT_TRUE(f->fillGradient().thirdOfThreeColor().colorWell());
    EXPECT_TRUE(f->pattern().foreground().colorWell());
    EXPECT_TRUE(f->imageSelector()->imageWell());
    ASSERT_TRUE(f->imagePosition()->popUpMenu());
    EXPECT_EQ(f->imagePosition()->popUpMenu()->numberOfItems(), 6);
    EXPECT_EQ(f->imagePosition()->popUpMenu()->selectedTag(), 3);

    // Gives null unless exactly one view is shown, so an old view left beside the new one fails
    // the comparison.
    auto shown = [&]() -> platform::View* {
        return container->subviews().size() == 1 ? container->subviews()[0].get() : nullptr;
    };
    auto owners = std::make_shared<platform::View>();
    f->setViewForTag(owners, 100);
    // Tags 5 and 7 differ in direction, not in settings, so they share the gradient's view.
    struct Case {
        int32_t tag;
        platform::View* view;
    } cases[] = {{2, views.filledColorView.get()}, {3, views.patternView.get()}, {4, views.graphicView.get()},
                 {5, views.gradientView.get()},    {7, views.gradientView.get()}, {6, views.textureView.get()},
                 {100, owners.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        popUp->userSelects(popUp->indexOfItemWithTag(c.tag));
        EXPECT_EQ(f->fillStyle().whichTagSelected(), c.tag);
        EXPECT_EQ(shown(), c.view);
    }
    f->fillStyle().setTagRecordUndo(1, false);
    EXPECT_TRUE(container->subviews().empty()) << "no fill shows nothing";
    // Reading a stored form shows its type.
    f->setFromPropertyList(platform::PropertyList::dictionary({{"Type", platform::PropertyList::integer(6)}}));
    EXPECT_EQ(shown(), views.textureView.get());

    // Another fill takes the container, the pop-up and the controls; this one keeps none.
    platform::View* texture = views.textureView.get();
    auto other = std::make_shared<KRFillStyleInputController>(6, VQColor::rgb(0, 0, 0));
    // The pop-up is passed on with its items, so the new fill has to know the same tags.
    other->setMenuDescription(f->fillStyle().currentMenuDescription());
    inPlot(other, "Other");
    other->moveUIFrom(f.get());
    EXPECT_EQ(other->inlinedView(), container);
    EXPECT_EQ(other->panelViews().textureView.get(), texture);
    EXPECT_EQ(other->fillStyle().popUpMenu(), popUp);
    EXPECT_TRUE(other->textureForeground().colorWell());
    EXPECT_FALSE(f->inlinedView());
    EXPECT_FALSE(f->textureForeground().colorWell());
    EXPECT_EQ(shown(), other->panelViews().textureView.get());
    other->moveUIFrom(plot.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRFillStyleInputController"));

    // The test holds the container itself, so it can see that the view is taken out of it.
    other->disconnectUI();
    EXPECT_FALSE(other->inlinedView());
    EXPECT_FALSE(other->textureForeground().colorWell());
    EXPECT_FALSE(other->imageSelector()->imageWell());
    EXPECT_TRUE(container->subviews().empty());
}
