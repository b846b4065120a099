// What the bars command answers besides its drawing: legend samples and
// token texts, date axes, the hover read-out with strict bounds, the double
// click that opens the mini panel, and the icon.
#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "tests/app/Graphs/Commands/Bars/KRBarsCommandTestSupport.h"

namespace {

using namespace bars_test;

// Each test changes inputs of the fixture's command through setters that are told not to record
// undo, then asks the command a question and compares the answer. Changes pile up within a test,
// so later expectations rest on the settings made above them. The hover test builds the cache
// before it asks, and the double-click test draws and hands over the drawing information first.
// The mini panel is reset after each test because its state is not part of the fixture.
struct BarsLegend : BarsFixture {
    // The reset is a static call on the panel class, so a panel opened by a double click does not
    // carry over into the next test.
    ~BarsLegend() override { KRMiniPanel::resetForTesting(); }
};

TEST_F(BarsLegend, TheSampleIsARoundedSquareOfTheFillUnderTheOutline) {
    const VQRect r{0, 0, 30, 10};
    auto sample = command->drawLegendInto(r, nullptr, 1, {});
    ASSERT_TRUE(sample);
    // Solid fill: the filled square, the fill input's drawing, the outline.
    EXPECT_EQ(sample->children().size(), 3u);
    // The square takes the shorter side of the rectangle, 10, and sits in the middle of the longer
    // one: x = (30 - 10) / 2 = 10.
    EXPECT_NEAR(sample->children().front()->boundingRectangle().x, 10, 0.5) << "centred: a square of side 10";

    // The fourth component, 0, is the alpha, so the colour is fully transparent while the fill
    // style stays solid.
    command->fill().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1, 0), false);
    EXPECT_EQ(command->drawLegendInto(r, nullptr, 1, {})->children().size(), 2u)
        << "an invisible colour leaves the fill input's drawing and the outline";
    // Line type 1 draws no outline. The colour is still invisible from the step above, so only the
    // fill input's drawing is left.
    command->lineStyle().lineTypeController()->setTagRecordUndo(1, false);
    EXPECT_EQ(command->drawLegendInto(r, nullptr, 1, {})->children().size(), 1u);

    // The outline is switched on again first, so the missing sample below can only come from the
    // colour-scheme fill.
    command->lineStyle().lineTypeController()->setTagRecordUndo(2, false);
    command->fill().fillStyle().setTagRecordUndo(KRBarsCommand::kFillColorScheme, false);
    EXPECT_FALSE(command->drawLegendInto(r, nullptr, 1, {})) << "no sample for colour-scheme fills, outline or not";
}

TEST_F(BarsLegend, CustomLegendImagesAndTheirDoubleClickTargets) {
    platform::PropertyList information = platform::PropertyList::dictionary();
    // All three calls get the same dictionary, so the check after them shows that a double-click
    // entry was written, not which call wrote it.
    EXPECT_TRUE(command->imageForLegendTypeLocation("Fill Color", 0, {0, 0, 10, 10}, 1, nullptr, &information));
    EXPECT_TRUE(command->imageForLegendTypeLocation("Line Color", 0, {0, 0, 10, 10}, 1, nullptr, &information));
    EXPECT_FALSE(command->imageForLegendTypeLocation("Marker", 0, {0, 0, 10, 10}, 1, nullptr, &information));
    ASSERT_TRUE(information.get("Double Click"));
    EXPECT_EQ(information.get("Double Click")->size(), 3u);
    // Fill type 1 means no fill, so there is no image for the fill colour. This call also passes
    // no dictionary, which the method has to accept.
    command->fill().fillStyle().setTagRecordUndo(1, false);
    EXPECT_FALSE(command->imageForLegendTypeLocation("Fill Color", 0, {0, 0, 10, 10}, 1, nullptr, nullptr));
    EXPECT_EQ(KRBarsCommand().customLegendOptions(), (std::vector<std::string>{"Default", "Line Color", "Fill Color"}));
}

TEST_F(BarsLegend, TokensNameTheColumns) {
    EXPECT_EQ(command->labelsFor(*command), (std::vector<std::string>{"Values", "Values Group", "Locations",
                                                                      "Locations Group", "Values From", "Labels"}));
    // Without a column the Values token still reads "None", while its group token is empty; the
    // legend name relies on the first.
    EXPECT_EQ(command->labelForTokenName("Values").asString(), "None");
    EXPECT_EQ(command->labelForTokenName("Values Group").asString(), "");
    bars({"1"}, {"2"});
    EXPECT_EQ(command->labelForTokenName("Locations").asString(), "x");
    EXPECT_EQ(command->labelForTokenName("Values").asString(), "y");
    EXPECT_EQ(command->labelForTokenName("Anything").asString(), "");
}

TEST_F(BarsLegend, DateAxesFollowTheOrientation) {
    // Only the values column holds dates; the locations are plain numbers. The date axis therefore
    // has to be the one the values run along: y at first, x once type 11 lays the bars along y.
    const int64_t when = dates("when", {"2024-01-01", "2024-01-02"});
    command->position().setSelectionRecordUndo(numbers("x", {"1", "2"}), false);
    command->values().setSelectionRecordUndo(when, false);
    EXPECT_TRUE(command->yUsesDateAxis());
    EXPECT_FALSE(command->xUsesDateAxis());
    command->barTypeMenu().setTagRecordUndo(11, false);
    EXPECT_TRUE(command->xUsesDateAxis()) << "bars along y with date values";
    EXPECT_FALSE(command->yUsesDateAxis());
}

TEST_F(BarsLegend, TheHoverNamesTheFirstBarStrictlyUnderThePointer) {
    // A horizontal bar from 2 to 5 at y = 1, and a second one over it from 0 to 4.
    command->barTypeMenu().setTagRecordUndo(11, false);
    // Both bars sit at location 1, so the hover at y = 1 meets both of them and only x decides. At
    // x = 3 both spans, 2 to 5 and 0 to 4, contain the pointer and the first bar wins.
    command->position().setSelectionRecordUndo(numbers("at", {"1", "1"}), false);
    command->values().setSelectionRecordUndo(numbers("to", {"5", "4"}), false);
    command->fromValues().setSelectionRecordUndo(numbers("from", {"2", "0"}), false);
    // The window maps 10 units onto 100 points, 10 points per unit. The middle of the first bar,
    // (2 + 5) / 2 = 3.5, is therefore expected at 35, and location 1 at 10.
    const auto info = window(0, 10, 0, 10);
    update();
    auto hover = [&](double x) { return command->hoverInfoForPoint({info->transformX(x), info->transformY(1)}, 7, *info); };
    const platform::PropertyList three = hover(3);
    ASSERT_TRUE(three.isDictionary());
    EXPECT_NE(three.get("Info")->asString().find("\nValue = "), std::string::npos);
    // The distance is the 7 passed in by the lambda, handed back unchanged.
    EXPECT_EQ(three.get("Distance")->asReal(), 7);
    const std::string serial = three.get("Serial")->asString();
    EXPECT_EQ(serial.substr(0, 2), "0 ") << "bars along y";
    EXPECT_EQ(serial.substr(serial.size() - 4), " - 0") << "the first bar in the cache";
    EXPECT_EQ(three.get("Point")->asString(), "{35, 10}") << "between the start and the end, at the location";
    EXPECT_EQ(hover(1).get("Serial")->asString().back(), '1') << "only the second bar reaches 1";
    EXPECT_FALSE(hover(5).isDictionary()) << "x = 5 is the first bar's end; the second ends at 4";
    EXPECT_FALSE(hover(-1).isDictionary());
}

TEST_F(BarsLegend, ADoubleClickOnAnEdgeOrInsideAFillOpensTheMiniPanel) {
    bars({"1"}, {"5"});
    auto info = window(0, 2, 0, 10);
    info->setDrawingToScreen(true);
    ASSERT_TRUE(draw(info));
    // The clicks below carry only a point and a scale, so the command needs the information of the
    // last drawing to place its bars in points.
    command->setLastInfo(info);
    // The bar spans x 0.55 to 1.45 (27.5 to 72.5 points) and y 0 to 5 (0 to 50 points).
    EXPECT_TRUE(command->handleDoubleClickAtScale({50, 53}, 1)) << "3 points above the top";
    ASSERT_TRUE(command->miniViews());
    EXPECT_EQ(command->miniViews()->title, "Bar Graph");
    // The panel is released between clicks so that the next one starts without a connected panel.
    command->disconnectFromMiniView();
    EXPECT_TRUE(command->handleDoubleClickAtScale({50, 25}, 1)) << "inside the solid fill";
    EXPECT_FALSE(command->handleDoubleClickAtScale({90, 80}, 1));
    command->disconnectFromMiniView();
    command->fill().fillStyle().setTagRecordUndo(KRBarsCommand::kFillNegPos, false);
    // The new fill style has to be drawn before the click is tried. The point is 22.5 points from
    // the nearest side and 25 from top and bottom, too far for an edge to answer instead.
    ASSERT_TRUE(draw(info));
    EXPECT_FALSE(command->handleDoubleClickAtScale({50, 25}, 1)) << "sign fills take no clicks inside";
}

TEST_F(BarsLegend, TheIconFollowsTheSettings) {
    auto icon = command->updateIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->groupFrame().width, 32);
    ASSERT_EQ(icon->children().size(), 2u);
    // The first child holds the fills. The cast is to a reference, so a child of another kind
    // throws and fails the test instead of yielding null.
    const auto& fills = dynamic_cast<const VQDrawingGroup&>(*icon->children()[0]);
    EXPECT_EQ(fills.children().size(), 4u) << "four solid bars";
    // This compares pointers: an unchanged command returns the same icon object. The local
    // variable keeps that object alive, so the inequality after the type change cannot be confused
    // by a reused address.
    EXPECT_EQ(command->updateIcon(), icon) << "kept while nothing changed";
    command->barTypeMenu().setTagRecordUndo(2, false);
    auto stairs = command->updateIcon();
    EXPECT_NE(stairs, icon);
    EXPECT_EQ(dynamic_cast<const VQDrawingGroup&>(*stairs->children()[0]).children().size(), 1u) << "one stair shape";
    command->fill().fillStyle().setTagRecordUndo(KRBarsCommand::kFillNegPos, false);
    // The type is still 2, stairs. The solid fill was one shape over the whole stair, while the
    // sign fill gives four.
    EXPECT_EQ(dynamic_cast<const VQDrawingGroup&>(*command->updateIcon()->children()[0]).children().size(), 4u);
}

}  // namespace
