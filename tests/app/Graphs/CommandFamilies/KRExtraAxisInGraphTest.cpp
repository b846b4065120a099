// Extra axes inside a whole graph: the room the layout keeps for them, the
// drawing an outside SVG renderer shows, and the graph_fuzz seeds of extra
// axes and text blocks read, drawn and written again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Graphs/Collapser/KRTextBlockController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "platform/UI/TabView.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/Event.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace {

// Both main axes have their pad set to none and the plot is given 0 to 10 in x and y, so the tests
// can name places in it by plain values such as 5 or 7.5.
struct ExtraAxisGraph : cartesian_test::GraphFixture {
    ExtraAxisGraph() {
        graph->mainAxisCommand()->axis(0).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        graph->mainAxisCommand()->axis(1).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 10));
    }
    // Makes the axis through the registry and appends it directly, so it keeps the type and
    // location it was created with. Adding through the menu's action instead lets the graph choose
    // both from the axes already there.
    std::shared_ptr<KRExtraAxisCommand> extraAxis() {
        auto axis = std::dynamic_pointer_cast<KRExtraAxisCommand>(KRCommandRegistry::shared().create("Extra Axis", graph.get()));
        graph->appendCommand(axis);
        axis->establishDependencyConnections();
        return axis;
    }
    VQDrawingGroup::Ptr draw() { return graph->createGraphicForScale(KRSize{400, 300}, 1, false, nullptr, nullptr); }
};

TEST(ExtraAxisInGraph, TheLayoutKeepsRoomOnTheAxissSide) {
    struct Case {
        const char* what;
        int32_t type, location;
        // A pointer to the graph's getter for the side under test, so one loop body can measure a
        // different side in each case.
        double (DataDocumentDrawingGraph::*side)() const;
    };
    // The location's tag has no side of its own: kBelowOrLeft means below for an x axis and left
    // for a y axis. An axis above the title is measured by the same space as one above the plot.
    const Case cases[] = {
        {"below", KRExtraAxisCommand::kXAxis, KRExtraAxisCommand::kBelowOrLeft, &DataDocumentDrawingGraph::spaceBelow},
        {"above", KRExtraAxisCommand::kXAxis, KRExtraAxisCommand::kAboveOrRight, &DataDocumentDrawingGraph::spaceAbove},
        {"left", KRExtraAxisCommand::kYAxis, KRExtraAxisCommand::kBelowOrLeft, &DataDocumentDrawingGraph::spaceOnLeft},
        {"right", KRExtraAxisCommand::kYAxis, KRExtraAxisCommand::kAboveOrRight,
         &DataDocumentDrawingGraph::spaceOnRight},
        {"above the title", KRExtraAxisCommand::kXAxis, KRExtraAxisCommand::kAbovePlotTitle,
         &DataDocumentDrawingGraph::spaceAbove},
    };
    for (const Case& c : cases) {
        // A new graph for each case, so that room kept for an earlier case's axis can't raise the
        // starting value.
        ExtraAxisGraph f;
        ASSERT_TRUE(f.draw()) << c.what;
        // Read after a draw, as the later value is, so that both come from a finished layout and
        // differ by the extra axis alone.
        const double before = (f.graph.get()->*c.side)();
        auto axis = f.extraAxis();
        axis->axisTypeSetting().setTagRecordUndo(c.type, false);
        axis->axisLocationSetting().setTagRecordUndo(c.location, false);
        axis->titleOffset().setNumberStringRecordUndo("60", false);
        ASSERT_TRUE(f.draw()) << c.what;
        // The side may already have some room, part of which the axis can use, so less than the
        // full 60 is asked for. With 35 before, the space must now exceed 55.
        EXPECT_GT((f.graph.get()->*c.side)(), before + 20) << c.what << ": the axis lies 60 points out";
    }
}

// Added from the menu, an axis goes where the main axes leave room: an x
// axis above the plot, then a y axis right of it; with both there (or one
// of each inside the plot) the next is an x axis again.
TEST(ExtraAxisInGraph, TheSecondAddedAxisLabelsY) {
    using A = KRExtraAxisCommand;
    // The cast gives null when the action adds nothing or another kind of command, which is why
    // each caller asserts the result before reading it.
    auto added = [](ExtraAxisGraph& f) {
        return std::dynamic_pointer_cast<A>(f.graph->addCommandForAction("addExtraAxis:"));
    };
    {
        ExtraAxisGraph f;
        // An axis of the graph's own left of the plot counts for neither kind.
        auto left = f.extraAxis();
        left->axisTypeSetting().setTagRecordUndo(A::kYAxis, false);
        left->axisLocationSetting().setTagRecordUndo(A::kBelowOrLeft, false);
        auto first = added(f);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->axisType(), A::kXAxis);
        EXPECT_EQ(first->axisLocation(), A::kAboveOrRight);
        // This is the add that would show the left axis being counted. Were it taken for the y
        // one, both kinds would seem to be there by now and an x axis would come instead of a y
        // axis.
        auto second = added(f);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->axisType(), A::kYAxis);
        EXPECT_EQ(second->axisLocation(), A::kAboveOrRight);
        auto third = added(f);
        ASSERT_TRUE(third);
        EXPECT_EQ(third->axisType(), A::kXAxis) << "both kinds are there";
    }
    {
        // A standard x axis inside the plot counts as the x one.
        ExtraAxisGraph f;
        // Checks the premise as well: an axis with no setting changed must already be a standard x
        // axis, or the y axis expected below would say nothing about axes inside the plot.
        ASSERT_TRUE(f.extraAxis()->isStandardXAxis());
        auto next = added(f);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->axisType(), A::kYAxis);
    }
}

TEST(ExtraAxisInGraph, AnSVGOfTheGraphShowsTheAxisWhereItLies) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    ExtraAxisGraph f;
    auto axis = f.extraAxis();
    // The middle of the 0 to 10 range, well away from the plot's edges. The width of 4 set next
    // leaves room for rounding when single pixels are read: a line centred at 150.6 covers 148.6
    // to 152.6.
    axis->positionInside().setNumberStringRecordUndo("5", false);
    axis->axisLineWidth().setNumberStringRecordUndo("4", false);
    auto* color = dynamic_cast<KRColorSelectorController*>(axis->objectWithName("Axis Color"));
    ASSERT_TRUE(color);
    color->setInitialColorType(KRColorSelectorController::kSpecified);
    // Pure red can be told from the rest by its channels: black has no red, and white has full
    // green and blue.
    color->setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    KRDrawingView view({400, 300});
    view.setDrawingDelegate(f.graph.get());
    view.setDrawingSize(400, 300);
    f.graph->setDrawView(&view);
    ASSERT_TRUE(f.graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    ASSERT_TRUE(f.graph->lastDrawInfo());
    auto dir = ambrel_test::freshDir("extra-axis-svg");
    ASSERT_TRUE(view.saveSVGInto(dir / "graph.svg"));
    // Rendered at the size of the drawing, so one pixel is one point and the graph's coordinates
    // need no scaling.
    auto result = ambrel_test::run("/usr/bin/rsvg-convert -w 400 -h 300 -o " + (dir / "graph.png").string() + " " +
                                   (dir / "graph.svg").string());
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = platform::ImageIO::decodeFile(dir / "graph.png");
    ASSERT_TRUE(image);
    // Places the SVG leaves unpainted become white here. The colour test below ignores alpha, so
    // it needs opaque pixels.
    auto png = image->opaqueCopyOnWhite();

    auto info = f.graph->lastDrawInfo()->objectAtIJ(0, 0);
    ASSERT_TRUE(info);
    const double y = info->transformY(5);
    // The graph's y grows upward and the image's rows grow downward, hence 300 - yy: a y of 100 is
    // read from row 200. The limits of 200 and 80 allow for slight blending at the line's edges.
    auto redAt = [&](double x, double yy) {
        uint8_t p[4];
        png->rgbaAt(static_cast<int>(x), static_cast<int>(300 - yy), p);
        return p[0] > 200 && p[1] < 80 && p[2] < 80;
    };
    for (double v : {2.5, 5.0, 7.5})
        EXPECT_TRUE(redAt(info->transformX(v), y)) << "the axis line at x = " << v;
    // The same x as the middle sample but 3 units higher, so a picture that was red all over would
    // fail.
    EXPECT_FALSE(redAt(info->transformX(5), info->transformY(8))) << "nothing red away from it";
    f.graph->setDrawView(nullptr);
}

TEST(ExtraAxisInGraph, TheFuzzSeedsReadDrawAndWriteAgain) {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    const std::filesystem::path seeds = std::filesystem::path(source) / "fuzz/corpus/graph_fuzz";
    // The counts are of the commands that must come out of reading the file, by their class.
    struct Seed {
        const char* file;
        size_t axes, blocks;
    };
    for (const Seed& s : {Seed{"extra-axis-placements.plist", 12, 0}, Seed{"extra-axis-conversions.plist", 7, 0},
                          Seed{"extra-axis-old-and-damaged.plist", 4, 0}, Seed{"text-block-stored.plist", 0, 9}}) {
        SCOPED_TRACE(s.file);
        auto plist = platform::PropertyListCodec::readFile(seeds / s.file);
        ASSERT_TRUE(plist);
        // A document for each seed, so the counts can't include commands read from another file.
        graph_test::GraphDocument doc;
        auto graph = doc.addGraph();
        graph->fillFromPropertyList(*plist, std::nullopt);
        size_t axes = 0, blocks = 0;
        for (const auto& command : graph->commandList()) {
            // The comparison adds 1 or 0. Commands of other classes, such as a graph's main axes,
            // count for neither total.
            axes += dynamic_cast<KRExtraAxisCommand*>(command.get()) != nullptr;
            blocks += dynamic_cast<KRTextBlockController*>(command.get()) != nullptr;
        }
        EXPECT_EQ(axes, s.axes);
        EXPECT_EQ(blocks, s.blocks);
        EXPECT_TRUE(graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
        const platform::PropertyList written = graph->inlinePropertyList(platform::PropertyList());
        // Compared with the graph's own list, not with the seed: a command lost in reading shows
        // in the counts above, and one lost in writing shows here.
        EXPECT_EQ(written.get("Commands")->size(), graph->commandList().size());
    }
}

}  // namespace

namespace {

TEST(ExtraAxisInGraph, ADoubleClickOnItsNumbersOpensItsSmallPanel) {
    // The panel is shared by the whole process, so one left by an earlier test could otherwise
    // pass for the one this click opens.
    KRMiniPanel::resetForTesting();
    ExtraAxisGraph f;
    auto axis = f.extraAxis();
    axis->axisLocationSetting().setTagRecordUndo(KRExtraAxisCommand::kAboveOrRight, false);
    // Drawing is what records the double-click regions, so it has to come after the location is
    // set and before the regions are read.
    ASSERT_TRUE(f.draw());
    const KRClickRegion* numbers = nullptr;
    // The target tells this axis's region from those of other commands. If several belong to the
    // axis the last is kept, and if none does the pointer stays null and the assertion stops the
    // test.
    for (const KRClickRegion& r : f.graph->informationAboutDrawingElements().regions.doubleClick)
        if (r.target == axis.get()) numbers = &r;
    ASSERT_TRUE(numbers) << "the axis's numbers take no double click";
    const VQRect at = numbers->rect;
    // The click goes straight to the graph, at the scale of 1 it was drawn in, and to the region's
    // centre: a rectangle at 100, 250 of 200 by 20 is clicked at 200, 260.
    ASSERT_TRUE(f.graph->handleDoubleClickAtScale({at.x + at.width / 2, at.y + at.height / 2}, 1));
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel && panel->miniWindow());
    EXPECT_EQ(panel->currentTarget(), axis.get());
    EXPECT_EQ(panel->miniWindow()->title(), "Extra Axis");
    ASSERT_TRUE(axis->miniViews());
    EXPECT_EQ(axis->miniViews()->location->indexOfSelectedTab(), 1) << "beside the box: the offset's page";
    // The shared panel outlives this test while its target belongs to the local graph, so it is
    // closed before the axis goes.
    KRMiniPanel::closeMiniView();
}

}  // namespace

namespace {

// Between the two presses of a double click the graph list may draw its
// thumbnail of the graph (the first press changed the document's selection):
// the view's double-click areas must outlive that pass.
TEST(ExtraAxisInGraph, ADoubleClickOnItsNumbersOpensItsPanelThoughAThumbnailIsDrawnBetweenThePresses) {
    KRMiniPanel::resetForTesting();
    platform::EventTracking::resetForTesting();
    ExtraAxisGraph f;
    auto axis = f.extraAxis();
    axis->axisLocationSetting().setTagRecordUndo(KRExtraAxisCommand::kAboveOrRight, false);
    // Declared after the graph, so the view is destroyed first. The graph and the view point at
    // each other, and both links are cleared at the end while both still exist.
    KRDrawingView view{{400, 300}};
    f.graph->setDrawView(&view);
    view.setDrawingDelegate(f.graph.get());
    f.graph->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr);
    // Holds a copy of the rectangle, not a pointer into the graph's regions, so the later passes
    // can't change where the second press lands.
    std::optional<VQRect> area;
    for (const KRClickRegion& r : f.graph->informationAboutDrawingElements().regions.doubleClick)
        if (r.target == axis.get()) area = r.rect;
    ASSERT_TRUE(area) << "the axis's numbers take no double click";
    // The view and the drawing are both 400 by 300, so a point in the graph's regions serves as a
    // point in the view unconverted.
    const platform::GraphicsPoint p{area->x + area->width / 2, area->y + area->height / 2};

    // The first press, released where it was, then the thumbnail's pass.
    view.mouseDown(platform::Event::mouse(platform::EventType::LeftMouseDown, p));
    platform::PropertyList info = platform::PropertyList::dictionary();
    info.set("For thumbnail", platform::PropertyList::string("YES"));
    info.set("Final scale", platform::PropertyList::real(0.25));
    platform::PropertyList thumbnailCache = platform::PropertyList::dictionary();
    // This pass has to succeed: if nothing were drawn between the presses, the panel opening
    // afterwards would prove nothing about the areas outliving it.
    ASSERT_TRUE(f.graph->createGraphic(KRSize{400, 300}, 1, false, &info, &thumbnailCache, nullptr));

    platform::Event second = platform::Event::mouse(platform::EventType::LeftMouseDown, p);
    // The count of 2 marks this press as the second of a double click. It is sent through the
    // view, as the first was, so the view's own handling is tested and not just the graph's.
    second.clickCount = 2;
    view.mouseDown(second);
    KRMiniPanel* panel = KRMiniPanel::sharedPanel();
    ASSERT_TRUE(panel && panel->miniWindow()) << "the double click opened nothing";
    EXPECT_EQ(panel->currentTarget(), axis.get());
    EXPECT_EQ(panel->miniWindow()->title(), "Extra Axis");
    KRMiniPanel::closeMiniView();
    view.setDrawingDelegate(nullptr);
    f.graph->setDrawView(nullptr);
}

}  // namespace
