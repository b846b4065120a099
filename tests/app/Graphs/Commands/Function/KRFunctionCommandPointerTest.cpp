// The function command under the pointer and in the user interface: the
// read-outs of roots, critical points, inflections and intersections, the
// ends of the interval and the tolerance, snapping, the hit test with the
// double click and the mini panel, legend samples, the context and gear
// menus, the icon and the panel's list of constants.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/KRCallerCache.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Foundation/Shell/KRPreferencesController.h"
#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "platform/UI/Menu.h"
#include "platform/UI/TextField.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "tests/app/Graphs/Commands/Function/KRFunctionCommandTestSupport.h"

namespace {

using namespace function_test;

const double kPi = 3.141592653589793;

struct Pointer : FunctionFixture {
    std::shared_ptr<KRFunctionCommand> ready(const std::string& f, const std::string& range) {
        auto c = add(f, range);
        c->updateDataXLinearYLinear(true, true);
        return c;
    }
    // The read-out with the pointer at the curve's point at x, raised by `above` drawing units.
    platform::PropertyList hoverAt(KRFunctionCommand& c, double x, const VQ1DAdezDrawingInfo& info, double above = 0,
                                   double d = 10) {
        // The height comes from the function itself and not from the sampled curve. The extra
        // height is added after the transform, so it counts in drawing units whatever the scale.
        const double y = c.function()->evaluateNumberAt(VQExprValue(x)).doubleValue();
        return c.hoverInfoForPoint({info.transformX(x), info.transformY(y) + above}, d, info);
    }
    // A missing or non-text entry reads as an empty string, so an answer without the key fails the
    // comparison instead of dereferencing null.
    static std::string text(const platform::PropertyList& p, const char* key) {
        const platform::PropertyList* v = p.get(key);
        return v && v->isString() ? v->asString() : std::string();
    }
};

TEST_F(Pointer, TheReadOutNamesTheSpecialPointNearThePointer) {
    auto c = ready("sin(x)", "0,7");
    const auto info = windowInfo(0, 7, -1.5, 1.5);
    // A serial is expected to start with the kind of point, the command's serial number and its
    // change count. The plain read-out has an empty kind, so its serial starts directly with the
    // dash.
    const std::string tail = " - " + std::to_string(c->serialNumber()) + " - " + std::to_string(c->changeCount()) + " - ";
    struct Case {
        double x;
        const char* info;
        const char* serialStart;
    };
    // The pointer is placed beside the special points and the read-out must move onto them: 3.16
    // reads as pi, 1.6 as pi / 2. At x = 1 the nearest one is 0.57 away, which is too far, so the
    // pointer's own position is shown.
    for (const Case k : {Case{3.16, "Root\nx = 3.142\ny = 0", "Root"},
                         Case{1.6, "Critical Point\nx = 1.571\ny = 1", "Critical Point"},
                         Case{1, "x = 1\ny = 0.8415", ""}}) {
        SCOPED_TRACE(k.x);
        const platform::PropertyList answer = hoverAt(*c, k.x, *info);
        EXPECT_EQ(text(answer, "Info"), k.info);
        EXPECT_EQ(text(answer, "Serial").rfind(std::string(k.serialStart) + tail, 0), 0u) << text(answer, "Serial");
        ASSERT_TRUE(answer.get("Distance"));
        EXPECT_LT(answer.get("Distance")->asReal(), 10);
    }
    const platform::PropertyList root = hoverAt(*c, 3.16, *info);
    EXPECT_EQ(text(root, "Point"), "{" + exact(info->transformX(kPi)) + ", " + exact(info->transformY(0)) + "}")
        << "the root's y is exactly 0";

    // The derivative 3x^2+1 has no zero, so no critical point competes at x = 0, where the second
    // derivative 6x vanishes. The root lies near -0.68, well away from the pointer.
    auto cubic = ready("x^3+x+1", "-2,2");
    const platform::PropertyList inflection = hoverAt(*cubic, 0.05, *windowInfo(-2, 2, -10, 10));
    EXPECT_EQ(text(inflection, "Info"), "Inflection\nx = 0\ny = 1");
}

TEST_F(Pointer, AnIntersectionWithAnotherFunctionWinsOverTheOtherKinds) {
    auto c = ready("sin(x)", "0,7");
    auto other = ready("cos(x)", "0,7");
    const auto info = windowInfo(0, 7, -1.5, 1.5);
    const platform::PropertyList answer = hoverAt(*c, 0.8, *info);
    EXPECT_EQ(text(answer, "Info").rfind("Intersection\nx = 0.7854", 0), 0u) << text(answer, "Info");
    // The serial of an intersection carries the other command's serial number and change count, so
    // it also changes when the other curve does.
    const std::string match =
        "Match - " + std::to_string(other->serialNumber()) + " - " + std::to_string(other->changeCount()) + " - ";
    EXPECT_EQ(text(answer, "Serial").rfind(match, 0), 0u) << text(answer, "Serial");

    other->setHidden(true);
    EXPECT_EQ(text(hoverAt(*c, 0.8, *info), "Info").rfind("Intersection", 0), std::string::npos) << "hidden ones do not count";
}

TEST_F(Pointer, ThePointerMustBeNearTheCurveAndWithinTheToleranceOfTheInterval) {
    auto c = ready("sin(x)", "1,7");
    const auto info = windowInfo(0, 7, -1.5, 1.5);
    const double unitsPerX = info->scaleX();
    // The height is fixed at that of the curve's start, so just the horizontal distance varies: 5
    // units to the left is within the tolerance of 10, 15 is not.
    const double y1 = info->transformY(std::sin(1.0));
    EXPECT_EQ(text(c->hoverInfoForPoint({info->transformX(1) - 5, y1}, 10, *info), "Info"), "x = 1\ny = 0.8415")
        << "just left of the interval reads out at its start";
    EXPECT_TRUE(c->hoverInfoForPoint({info->transformX(1) - 15, y1}, 10, *info).isNone());
    // Near its maximum at pi / 2 the curve is almost flat, so 15 units above it is also about 15
    // units away from it. On a steep stretch the nearest point could be much closer.
    EXPECT_TRUE(hoverAt(*c, 1.6, *info, 15).isNone()) << "too far above the curve";
    // A tolerance made smaller by the prepare-for-scale factor: 7 units above
    // is outside it, though the critical point lies within 10.
    info->setPrepareForScale(2);
    // The factor stays set on info, so checks that need the full tolerance have to come before it.
    EXPECT_TRUE(c->hoverInfoForPoint({info->transformX(kPi / 2), info->transformY(1) + 7}, 10, *info).isNone());
    EXPECT_GT(unitsPerX, 0);
}

TEST_F(Pointer, ValuesThatAreZeroOnTheScreenAreShownAsZero) {
    auto c = ready("x-1e-12", "-1,1");
    const auto info = windowInfo(-1, 1, -1, 1);
    const platform::PropertyList answer = hoverAt(*c, 0.01, *info);
    EXPECT_EQ(text(answer, "Info"), "Root\nx = 0\ny = 0");
    // The rounding reaches the serial as well, whose last part is 0 and not 1e-12.
    EXPECT_EQ(text(answer, "Serial").substr(text(answer, "Serial").size() - 4), " - 0");
    auto flat = ready("1e-12", "-1,1");
    EXPECT_EQ(text(hoverAt(*flat, 0.3, *info), "Info"), "x = 0.3\ny = 0");
}

TEST_F(Pointer, DraggedPointsSnapToRootsAndExtremaOfTheCurve) {
    auto c = ready("x^2-1", "-2,2");
    const auto info = windowInfo(-2, 2, -2, 2);
    _Point2D snapped{1.01, 0.02};
    // The same variable goes in as the point asked about and is read back as the result, so a
    // point that is not snapped keeps its coordinates.
    c->pointCloseBy(snapped, *info, snapped, {});
    EXPECT_NEAR(snapped.x, 1, 1e-12);
    EXPECT_EQ(snapped.y, 0);
    _Point2D bottom{0.02, -0.99};
    c->pointCloseBy(bottom, *info, bottom, {});
    EXPECT_NEAR(bottom.x, 0, 1e-12);
    EXPECT_NEAR(bottom.y, -1, 1e-12) << "the minimum";
    // At x = 1 the curve is at 0, a full unit below, and it reaches y = 1 at x of about 1.414, so
    // the point is far from it in both directions.
    _Point2D far{1, 1};
    c->pointCloseBy(far, *info, far, {});
    EXPECT_EQ(far.x, 1);
    EXPECT_EQ(far.y, 1) << "not near the curve: unchanged";
}

TEST_F(Pointer, ADoubleClickOnTheCurveOpensTheMiniPanel) {
    auto c = ready("sin(x)", "0,7");
    const auto info = windowInfo(0, 7, -1.5, 1.5);
    const _Point2D onCurve{info->transformX(2), info->transformY(std::sin(2.0)) + 2};
    // The hit test relies on what a drawing leaves behind, so a command that has not been drawn
    // reports no hit. The drawing call has to precede the checks that expect one.
    EXPECT_FALSE(c->hitsALine(onCurve)) << "not drawn yet";
    KRClickRegions regions;
    ASSERT_TRUE(c->drawingObjectForScale(info, 1, regions));
    EXPECT_TRUE(c->hitsALine(onCurve));
    EXPECT_FALSE(c->hitsALine({onCurve.x, onCurve.y + 20}));

    // The panel is shared, so one left open by earlier code is closed before the test looks at its
    // target.
    KRMiniPanel::closeMiniView();
    EXPECT_FALSE(c->handleDoubleClickAtScale({onCurve.x, onCurve.y + 20}, 1));
    ASSERT_TRUE(c->handleDoubleClickAtScale(onCurve, 1));
    EXPECT_EQ(KRMiniPanel::sharedPanel()->currentTarget(), c.get());
    ASSERT_TRUE(c->miniViews());
    const auto views = *c->miniViews();
    EXPECT_EQ(views.title, "Function");
    EXPECT_EQ(views.function->stringValue(), "sin(x)");
    EXPECT_EQ(views.range->stringValue(), "0,7");
    EXPECT_EQ(views.window->firstResponder(), views.function.get());
    views.function->enter("cos(x)");
    EXPECT_EQ(c->functionInput().stringInField(), "cos(x)");
    c->disconnectFromMiniView();
    EXPECT_FALSE(c->miniViews());
    KRMiniPanel::closeMiniView();
}

TEST_F(Pointer, LegendSamplesSitOnPixelCentresAndNameTheFunction) {
    auto c = ready("sin(x)", "0,7");
    auto sample = c->drawLegendSample(VQRect{0, 0, 18, 14}, nullptr, 2, nullptr);
    ASSERT_TRUE(sample);
    ASSERT_EQ(sample->children().size(), 1u);
    auto line = std::dynamic_pointer_cast<VQDrawingPathBezier>(sample->children()[0]);
    ASSERT_TRUE(line);
    const double y = line->bezierPath().path.elements()[0].points[0].y;
    // At scale 2 a pixel is 0.5 units high, so pixel centres lie at 0.25, 0.75 and so on. The
    // middle of the 14-unit box is 7, an edge between two pixels; the line sits at 7.25 instead,
    // and 7.25 / 0.25 = 29 is odd.
    EXPECT_EQ(y, 7.25);
    EXPECT_EQ(std::fmod(y / 0.25, 2), 1) << "an odd multiple of a quarter";

    c->fill().fillStyle().setTagRecordUndo(2, false);
    platform::PropertyList information = platform::PropertyList::dictionary();
    auto withFill = c->imageForLegendType("Default", VQRect{0, 0, 18, 14}, 1, &information);
    ASSERT_TRUE(withFill);
    EXPECT_EQ(withFill->children().size(), 2u) << "the fill strip below the line";
    EXPECT_EQ(information.get("Double Click")->size(), 2u);
    EXPECT_EQ(c->imageForLegendType("Fill Color", VQRect{0, 0, 18, 14}, 1, nullptr)->children().size(), 1u);
    c->fill().fillStyle().setTagRecordUndo(1, false);
    // Empty and null mean different things: a known type with nothing to show gives an empty
    // group, while a type that functions do not offer gives null.
    EXPECT_TRUE(c->imageForLegendType("Fill Color", VQRect{0, 0, 18, 14}, 1, nullptr)->isEmpty());
    EXPECT_FALSE(c->imageForLegendType("Marker", VQRect{0, 0, 18, 14}, 1, nullptr));
    EXPECT_EQ(KRFunctionCommand().customLegendOptions(), (std::vector<std::string>{"Default", "Line Color", "Fill Color"}));

    EXPECT_TRUE(c->partOfLegend());
    EXPECT_EQ(c->legendName(), "sin(x)");
    c->legend().setStringValueRecordUndo("", false);
    EXPECT_FALSE(c->partOfLegend());
}

TEST_F(Pointer, TheContextAndGearMenusOfferTheCommandAndTheFunctionLibrary) {
    auto c = ready("sin(x)", "0,7");
    const auto info = windowInfo(0, 7, -1.5, 1.5);
    KRClickRegions regions;
    c->drawingObjectForScale(info, 1, regions);
    platform::Menu menu;
    // The earlier item shows that the menu is added to and not replaced: a miss leaves it as it
    // is, and a hit appends a separator and the command's item.
    menu.addItem(platform::MenuItem::create("Earlier"));
    EXPECT_FALSE(c->addToContextMenuIfPointMatches(menu, {0, 0}));
    ASSERT_TRUE(c->addToContextMenuIfPointMatches(menu, {info->transformX(2), info->transformY(std::sin(2.0))}));
    ASSERT_EQ(menu.numberOfItems(), 3);
    EXPECT_TRUE(menu.itemAtIndex(1)->isSeparator());
    EXPECT_EQ(menu.itemAtIndex(2)->title(), "sin(x)");
    menu.itemAtIndex(2)->choose();
    EXPECT_EQ(graph->selectedCommand(), c.get());

    KRPreferences_Functions& library = KRPreferencesController::functionController();
    // The library is reached through a shared controller, so it is reset here and again at the end
    // to keep these entries out of other tests.
    library.resetForTesting();
    using Entry = KRPreferences_Functions::Entry;
    // The entry inside Waves has an empty name, so its menu title falls back to the expression.
    library.groupStructureArray() = {Entry::function("Parabola", "x^2"),
                                     Entry::group("Waves", {Entry::function("", "cos(2*x)")})};
    auto gear = c->gearMenuFor();
    // The library and a separator come first; the menu ends with the part every command shares.
    ASSERT_GT(gear->numberOfItems(), 2);
    EXPECT_EQ(gear->itemAtIndex(0)->title(), "Function Library");
    EXPECT_TRUE(gear->itemAtIndex(1)->isSeparator());
    EXPECT_EQ(gear->items().back()->title(), "Help");
    EXPECT_NE(gear->indexOfItemWithTitle("Suppliers"), -1);
    auto sub = gear->itemAtIndex(0)->submenu();
    ASSERT_TRUE(sub);
    EXPECT_EQ(app_test::menuTitles(*sub), (std::vector<std::string>{"Parabola", "Waves", "-", "Add to Library", "Edit Library"}));
    sub->itemAtIndex(1)->submenu()->open();
    EXPECT_EQ(sub->itemAtIndex(1)->submenu()->itemAtIndex(0)->title(), "cos(2*x)");

    sub->itemAtIndex(0)->choose();
    EXPECT_EQ(c->functionInput().stringInField(), "x^2");
    // The undo has to come before adding to the library, which takes the current function: that
    // must be sin(x) again and not the x^2 just chosen.
    doc.undo.undo();
    EXPECT_EQ(c->functionInput().stringInField(), "sin(x)");
    sub->itemAtIndex(3)->choose();
    EXPECT_EQ(library.groupStructureArray().back()->expression, "sin(x)") << "the current function added";
    library.resetForTesting();
}

TEST_F(Pointer, TheIconShowsTheLineAndTheKindOfFill) {
    auto c = ready("x", "0,1");
    auto icon = c->updateIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->children().size(), 1u);
    EXPECT_FALSE(c->iconMarkedChanged());
    EXPECT_EQ(c->updateIcon(), icon) << "kept while nothing changed";

    // Returns the element before the last one, since the last closes the outline. It needs a plain
    // path as the first child, so it cannot be used while a pattern fill puts a group there.
    auto lastPoint = [](const VQDrawingGroup& g) {
        const auto& e = std::dynamic_pointer_cast<VQDrawingPathBezier>(g.children()[0])->bezierPath().path.elements();
        return e[e.size() - 2];
    };
    c->fill().fillStyle().setTagRecordUndo(2, false);
    icon = c->updateIcon();
    ASSERT_EQ(icon->children().size(), 2u);
    EXPECT_EQ(lastPoint(*icon).points[0].y, 0) << "closed down to y = 0";
    auto solid = std::dynamic_pointer_cast<VQDrawingPathBezier>(icon->children()[0]);
    ASSERT_TRUE(solid && solid->curveStyle());
    EXPECT_TRUE(solid->curveStyle()->fillCurve()) << "a solid fill is the outline in the fill colour";
    c->fill().fillStyle().setTagRecordUndo(KRFillStyleInputController::kPattern, false);
    icon = c->updateIcon();
    ASSERT_EQ(icon->children().size(), 2u);
    auto patterned = std::dynamic_pointer_cast<VQDrawingGroup>(icon->children()[0]);
    ASSERT_TRUE(patterned) << "any other fill is its graphic";
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathBezier>(patterned->croppingPath())) << "cropped by the outline";
    EXPECT_FALSE(patterned->croppingPath()->curveStyle());
    c->fill().fillStyle().setTagRecordUndo(2, false);
    c->fillFromFunction().setStringValueRecordUndo("x/2", false);
    icon = c->updateIcon();
    // With a lower function the outline returns along that curve, so its last drawn element is a
    // curve and not a straight line down to y = 0.
    EXPECT_EQ(lastPoint(*icon).type, platform::GraphicsPath::ElementType::CurveTo) << "a band to the lower curve";

    c->lineStyle().lineWidthController()->setNumberStringRecordUndo("8", false);
    icon = c->updateIcon();
    auto line = std::dynamic_pointer_cast<VQDrawingPathBezier>(icon->children()[1]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->curveStyle()->lineWidth(), 5);
}

TEST_F(Pointer, ThePanelTakesOverATwinsControlsAndShowsRowsOnlyWhenThereAreAny) {
    auto c = ready("a*x", "0,1");
    c->containingView();
    ASSERT_TRUE(c->panelExists());
    ASSERT_TRUE(c->functionInput().field());
    EXPECT_EQ(c->functionInput().field()->stringValue(), "a*x");
    ASSERT_TRUE(c->specifiedFunctionView());
    EXPECT_TRUE(c->specifiedFunctionView()->isHidden());

    struct Case {
        double before, after, toggle;
        bool hidden;
    };
    platform::View& list = *c->specifiedFunctionView();
    double toggle = c->toggleViewHeight();
    // A row is 20 units high and an empty list 1. The first row adds 28 to the toggle height, 20
    // for itself and 8 more; the second adds 20. Removing both takes away 48, 40 for the rows and
    // the same 8, so the height ends where it began.
    for (const Case k : {Case{1, 21, 28, false}, Case{21, 41, 20, false}, Case{41, 1, -48, true}}) {
        // The list gets its new size before the command is told, and each case starts from the
        // height the previous one left, so the order of the table matters.
        list.setFrameSize(0, k.after);
        c->changeViewHeightBy(list, k.after - k.before);
        EXPECT_EQ(c->toggleViewHeight() - toggle, k.toggle) << k.before << " -> " << k.after;
        EXPECT_EQ(list.isHidden(), k.hidden);
        toggle = c->toggleViewHeight();
    }

    app_test::clearMessages();
    c->moveUIFrom(static_cast<KRDependencyBase*>(graph->mainAxisCommand()));
    EXPECT_TRUE(app_test::received("Wrong type - KRFunctionCommand"));
    // Clearing the view must also detach the input from its field, or the input would hold on to a
    // control of a panel that no longer exists.
    c->clearView();
    EXPECT_FALSE(c->panelExists());
    EXPECT_FALSE(c->functionInput().field());
}

}  // namespace
