// A Cartesian graph's whole drawing pass: preparing, then assembling the
// tree with grid, axes, frame and the commands' drawings, handing it to the
// graph's view, and answering double clicks and coordinate questions from
// the last layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

namespace {

// Draws its data box (1, 1)..(3, 4) and enters it as a double-click area.
class BoxCommand : public cartesian_test::StandInCommandBase {
public:
    // The corners (1, 1) and (3, 4) go through the pass's own transforms, and the same rectangle
    // serves as click area and as drawn shape. A point found with transformX and transformY of
    // that layout therefore hits exactly what was drawn.
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override {
        // Width and height are differences of transformed corners, so they follow the axis scale.
        // On the fixture's 0 to 10 ranges the box covers two tenths of the axis width and three
        // tenths of its height.
        const VQRect r{info->transformX(1), info->transformY(1), info->transformX(3) - info->transformX(1),
                       info->transformY(4) - info->transformY(1)};
        KRClickRegion area{r, "", this};
        // This string travels with the area to the panel, which lets the double-click test tell
        // that this very area was hit.
        area.argument = platform::PropertyList::string("box");
        scratch.regions.doubleClick.push_back(area);
        auto node = VQDrawingPathRectangle::createWithRect(r);
        node->setDescriptionString("box");
        return VQDrawingGroup::createWithDrawingObject(node);
    }
};

// Counts its computations (the box's drawing each time).
class CountingBoxCommand : public BoxCommand {
public:
    std::shared_ptr<VQDrawingGroup> computeDrawingObjectForScale(const InfoPtr& info,
                                                                KRDrawingScratch& scratch) override {
        // Counted before the drawing is delegated, so the number tells how often the graph asked
        // for a new drawing instead of reusing a kept one.
        ++computations;
        return BoxCommand::computeDrawingObjectForScale(info, scratch);
    }
    int computations = 0;
};

struct Fixture : cartesian_test::GraphFixture {
    KRDrawingView view{{400, 300}};
    std::shared_ptr<BoxCommand> box;

    // Axis padding is switched off so that the axes span just the commands' ranges. The box gets
    // its ranges before it joins the graph, and the view is attached last; without it a pass would
    // have nowhere to hand its result.
    Fixture() {
        graph->mainAxisCommand()->axis(0).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        graph->mainAxisCommand()->axis(1).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        box = DataDrawingCommand::createNewFor<BoxCommand>(graph.get());
        box->xRange = VQBoundingRangeCreate(0, 10);
        box->yRange = VQBoundingRangeCreate(0, 10);
        graph->appendCommand(box);
        graph->setDrawView(&view);
    }
    // The size equals the view's and the scale is 1, so margins can be checked against 400 and
    // 300. Passing false draws the same graph without touching the view.
    VQDrawingGroup::Ptr draw(bool toView = true) {
        return graph->createGraphicForScale(KRSize{400, 300}, 1, toView, nullptr, nullptr);
    }
};

// Looks at direct children only, in drawing order. A child without a description appears as "-",
// so it still takes its place in a comparison.
std::vector<std::string> labels(const VQDrawingGroup& group) {
    std::vector<std::string> out;
    for (const auto& child : group.children()) out.push_back(child->descriptionString().value_or("-"));
    return out;
}

TEST(DataDocumentDrawingGraphAssembly, APassToTheViewAssemblesTheLayersAndKeepsTheMargins) {
    Fixture f;
    auto result = f.draw();
    ASSERT_TRUE(result);
    EXPECT_EQ(labels(*result), (std::vector<std::string>{"Background", "Commands", "Foreground"}));
    EXPECT_EQ(f.view.graphic(), result);
    auto background = std::dynamic_pointer_cast<VQDrawingGroup>(result->objectAtIndex(0));
    auto names = labels(*background);
    EXPECT_NE(std::find(names.begin(), names.end(), "Below Grid"), names.end());
    // The axes go where the style sheet's "Axis Position" puts them.
    const bool onTop = f.graph->styleSettingsCommandForGraph()->drawAxisOnTop();
    // Index 2 is the foreground layer and index 0 the background, in the order checked above.
    auto axisLayer = std::dynamic_pointer_cast<VQDrawingGroup>(result->objectAtIndex(onTop ? 2 : 0));
    auto axisNames = labels(*axisLayer);
    EXPECT_NE(std::find(axisNames.begin(), axisNames.end(), "Y Axis"), axisNames.end());
    EXPECT_NE(std::find(axisNames.begin(), axisNames.end(), "X Axis"), axisNames.end());
    auto commands = std::dynamic_pointer_cast<VQDrawingGroup>(result->objectAtIndex(1));
    // One drawing for the box alone: the head of the command list adds nothing to this layer.
    ASSERT_EQ(commands->count(), 1u);

    auto info = f.graph->lastDrawInfo()->objectAtIJ(0, 0);
    const VQRect g = info->axisRegion();  // the plotting region of the layout
    EXPECT_GT(f.graph->spaceOnLeft(), 0);
    // The two side margins and the plotting region together fill the width of 400, so a region 340
    // wide would leave 60 for both margins.
    EXPECT_NEAR(f.graph->spaceOnLeft() + f.graph->spaceOnRight(), 400 - g.width, 1e-9);
    EXPECT_NEAR(f.graph->spaceBelow() + f.graph->spaceAbove(), 300 - g.height, 1e-9);
}

TEST(DataDocumentDrawingGraphAssembly, DoubleClicksReachTheAreasOfTheLastPass) {
    Fixture f;
    EXPECT_FALSE(f.graph->handleDoubleClickAtScale({100, 100}, 1)) << "never drawn";
    f.draw();
    auto info = f.graph->lastDrawInfo()->objectAtIJ(0, 0);
    // The panel is shared, so it is closed first; otherwise a panel already open could satisfy the
    // checks below.
    KRMiniPanel::closeMiniView();
    EXPECT_TRUE(f.graph->handleDoubleClickAtScale({info->transformX(2), info->transformY(2)}, 1));
    ASSERT_NE(KRMiniPanel::sharedPanel(), nullptr);
    EXPECT_EQ(KRMiniPanel::sharedPanel()->currentTarget(), f.box.get());
    EXPECT_EQ(KRMiniPanel::sharedPanel()->currentArgument().asString(), "box");
    // Data point (8, 8) lies on the axes but outside the box, which ends at (3, 4), so no area
    // answers.
    EXPECT_FALSE(f.graph->handleDoubleClickAtScale({info->transformX(8), info->transformY(8)}, 1));
    // The panel still targets the fixture's box, which goes away at the end of this test.
    KRMiniPanel::resetForTesting();
}

TEST(DataDocumentDrawingGraphAssembly, CoordinateQuestionsReadTheLastLayoutToTheView) {
    Fixture f;
    EXPECT_TRUE(std::isnan(f.graph->convertXPointForAxis(100, 0))) << "before the first pass";
    f.draw();
    auto info = f.graph->lastDrawInfo()->objectAtIJ(0, 0);
    // A round trip: 2.5 is turned into a drawing position by the layout and must come back as 2.5.
    EXPECT_NEAR(f.graph->convertXPointForAxis(info->transformX(2.5), 0), 2.5, 1e-9);
    EXPECT_NEAR(f.graph->convertYPointForAxis(info->transformY(7), 0), 7, 1e-9);
    // Only axis 0 exists here. A number past the last axis or below zero gives NaN, not a value
    // read from another axis.
    EXPECT_TRUE(std::isnan(f.graph->convertXPointForAxis(100, 1)));
    EXPECT_TRUE(std::isnan(f.graph->convertYPointForAxis(100, -1)));
    const VQRect g = info->graphRegion();
    EXPECT_TRUE(f.graph->pointLiesInsideXAxis({g.x + g.width, 0}, 0)) << "edges included";
    EXPECT_FALSE(f.graph->pointLiesInsideXAxis({g.x + g.width + 1, 0}, 0));
    EXPECT_FALSE(f.graph->pointLiesInsideYAxis({0, g.y}, 3));

    // An export pass leaves the view and the last layout alone.
    auto shown = f.view.graphic();
    // Kept as a pointer, so the comparison below fails even if an export replaced the layout with
    // an equal one.
    auto last = f.graph->lastDrawInfo();
    auto exported = f.draw(false);
    EXPECT_NE(exported, shown);
    EXPECT_EQ(f.view.graphic(), shown);
    EXPECT_EQ(f.graph->lastDrawInfo(), last);
}

// A thumbnail draws the graph at another size between the view's redraws
// (every change of the graph redraws both): neither throws the other's
// command drawings away, and a changed command is computed anew for both.
TEST(DataDocumentDrawingGraphAssembly, ThumbnailPassesKeepTheirOwnDrawingsBesideTheView) {
    Fixture f;
    auto counted = DataDrawingCommand::createNewFor<CountingBoxCommand>(f.graph.get());
    counted->xRange = VQBoundingRangeCreate(0, 10);
    counted->yRange = VQBoundingRangeCreate(0, 10);
    f.graph->appendCommand(counted);
    platform::PropertyList thumbnailRecord = platform::PropertyList::dictionary();
    platform::PropertyList thumbnail = platform::PropertyList::dictionary();
    // Size and scale match the view's pass; only this dictionary makes the thumbnail's layout a
    // different one.
    thumbnail.set("Final scale", platform::PropertyList::real(0.25));
    thumbnail.set("For thumbnail", platform::PropertyList::string("YES"));
    auto thumbnailPass = [&] {
        return f.graph->createGraphic(KRSize{400, 300}, 1, false, &thumbnail, &thumbnailRecord, nullptr);
    };
    auto viewPass = [&] { return f.graph->createGraphic(KRSize{400, 300}, 1, true, nullptr, nullptr, nullptr); };
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(viewPass());
        ASSERT_TRUE(thumbnailPass());
    }
    // Six passes but two computations, one for each layout. Keeping just the latest drawing would
    // give 6, because the passes alternate.
    EXPECT_EQ(counted->computations, 2);
    // What the command last drew for is the view's layout, not the thumbnail's.
    EXPECT_TRUE(counted->lastInfo()->sameScalingInformation(f.graph->lastDrawInfo()->objectAtIJ(0, 0).get()));

    // Clearing drops the drawings of both layouts, so each pass computes once more: 2 + 2 = 4.
    counted->clearCachedDrawing();
    ASSERT_TRUE(viewPass());
    ASSERT_TRUE(thumbnailPass());
    EXPECT_EQ(counted->computations, 4);
}

}  // namespace
