// Preparing a Cartesian graph for drawing: the destination rules, the
// refused sizes, the drawing information of every pair of axes, pixel
// snapping, stacked split axes and the last layout kept for the view.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "tests/app/Graphs/Graph/CartesianTestSupport.h"

namespace {
using cartesian_test::GraphFixture;

struct PrepareFixture : GraphFixture {
    PrepareFixture() {
        graph->mainAxisCommand()->axis(0).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
        graph->mainAxisCommand()->axis(1).pad->setTagRecordUndo(KRAxisSettings::kPadNone, false);
    }
    std::shared_ptr<KRGraphLayout> prepare(double w, double h, double scale = 1, bool toView = true,
                                           const platform::PropertyList* info = nullptr) {
        return graph->prepareForGraph(KRSize{w, h}, scale, toView, info, nullptr);
    }
};

platform::PropertyList info(std::initializer_list<std::pair<const char*, const char*>> entries) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    for (const auto& [k, v] : entries) d.set(k, platform::PropertyList::string(v));
    return d;
}

TEST(DataDocumentDrawingGraphPrepare, DrawingInformationMapsDataOntoTheAxisExtents) {
    PrepareFixture f;
    f.command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 100));
    auto layout = f.prepare(400, 300);
    ASSERT_TRUE(layout && layout->valid);
    auto d = layout->drawingInfo(0, 0);
    ASSERT_TRUE(d);
    const double x0 = layout->xStart[0], w = layout->xWidth[0];
    const double y0 = layout->yStart[0], h = layout->yHeight[0];
    EXPECT_GT(w, 200);
    EXPECT_GT(h, 150);
    EXPECT_NEAR(d->transformX(0), x0, 1e-9);
    EXPECT_NEAR(d->transformX(10), x0 + w, 1e-9);
    EXPECT_NEAR(d->transformX(5), x0 + w / 2, 1e-9);
    EXPECT_NEAR(d->transformY(0), y0, 1e-9);
    EXPECT_NEAR(d->transformY(100), y0 + h, 1e-9);
    EXPECT_FALSE(d->isEmpty());
    EXPECT_EQ(layout->xInfos->objectAtIndex(0), d);
    EXPECT_EQ(layout->yInfos->objectAtIndex(0), d);
    // The plotting area lies inside the drawing, the axes inside the area.
    const VQRect r = *layout->graphRegion;
    EXPECT_GT(r.x, 0);
    EXPECT_GT(r.y, 0);
    EXPECT_LE(r.x + r.width, 400);
    EXPECT_LE(r.y + r.height, 300);
    EXPECT_GE(x0, r.x);
    EXPECT_LE(x0 + w, r.x + r.width + 1e-9);
    EXPECT_EQ(layout->spaceToPadLeft, layout->spaceToPadBelow);
    EXPECT_EQ(layout->xTickMarks.size(), 1u);
    EXPECT_EQ(layout->yTickMarks.size(), 1u);
    EXPECT_TRUE(f.graph->informationAboutDrawingElements().prepared);
    EXPECT_EQ(f.graph->informationAboutDrawingElements().drawingInfos, layout->drawingInfos);
}

TEST(DataDocumentDrawingGraphPrepare, DestinationsDecideScaleAndSnapping) {
    struct Case {
        platform::PropertyList info;
        double scale;
        bool independent;
        double factor;
        double bitmapScale;  // pixels per point of embedded bitmaps
    };
    const double vector = 300.0 / 72;
    const Case cases[] = {
        {info({{"Destination", "PDF"}, {"Retina", "YES"}}), 40, true, 2, vector},
        {info({{"Destination", "EPS"}}), 40, true, 4, vector},
        {info({{"Destination", "Print"}}), 40, true, 4, vector},
        {info({{"Destination", "SVG"}}), 3, false, 1, vector},
        {info({{"Retina", "YES"}}), 3, false, 2, 6},
        {platform::PropertyList::dictionary(), 3, false, 1, 3},
    };
    for (const Case& c : cases) {
        PrepareFixture f;
        f.command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 100));
        auto layout = f.prepare(400, 300, 3, false, &c.info);
        ASSERT_TRUE(layout && layout->valid);
        EXPECT_EQ(layout->scale, c.scale);
        EXPECT_EQ(layout->destinationIsResolutionIndependent, c.independent);
        EXPECT_EQ(layout->resolutionFactor, c.factor);
        const auto d = layout->drawingInfo(0, 0);
        EXPECT_EQ(d->prepareForScale(), c.scale * c.factor);
        EXPECT_DOUBLE_EQ(d->bitmapScale(), c.bitmapScale);
        EXPECT_EQ(d->destinationIsResolutionIndependent(), c.independent);
        // Bitmaps put the region's edges on half pixels when the box line is
        // an odd number of pixels wide, on whole pixels otherwise.
        if (!c.independent) {
            const double s = c.scale * c.factor, lw = f.graph->styleSettingsCommandForGraph()->boxLineWidth();
            const auto pixels = static_cast<int64_t>(std::round((s * lw < 1 ? 1 / s : lw) * s));
            const VQRect r = *layout->graphRegion;
            for (double edge : {r.x, r.y, r.y + r.height}) {  // the right edge stays W - r
                EXPECT_NEAR(edge * s - std::floor(edge * s), pixels % 2 ? 0.5 : 0.0, 1e-9) << s;
            }
        }
    }
}

// A vector output asked for finer bitmaps gets them, never coarser than 300 per inch.
TEST(DataDocumentDrawingGraphPrepare, BitmapScaleOfAVectorOutput) {
    struct Case {
        const char* destination;
        double asked, got;
    } cases[] = {{"PDF", 600.0 / 72, 600.0 / 72}, {"SVG", 2, 300.0 / 72}, {"EPS", 1000, 20}};
    for (const auto& c : cases) {
        platform::PropertyList i = info({{"Destination", c.destination}});
        i.set("Bitmap Scale", platform::PropertyList::real(c.asked));
        KRGraphLayout layout;
        layout.output = KROutputInfo::fromPropertyList(&i);
        EXPECT_DOUBLE_EQ(layout.bitmapScale(), c.got) << c.destination;
    }
}

TEST(DataDocumentDrawingGraphPrepare, RefusedSizesAndAZeroScale) {
    PrepareFixture f;
    f.command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 100));
    EXPECT_EQ(f.prepare(400, 0), nullptr);
    auto tiny = f.prepare(2, 2);
    ASSERT_TRUE(tiny);
    EXPECT_FALSE(tiny->valid);
    EXPECT_TRUE(tiny->drawRect.has_value());
    EXPECT_TRUE(tiny->graphRegion.has_value());
    EXPECT_EQ(f.graph->lastDrawInfo(), nullptr);

    app_test::clearMessages();
    auto reported = [] {
        const auto m = app_test::messages();
        return std::count(m.begin(), m.end(), "Invalid call to createGraphic:.., scale==0.0");
    };
    auto layout = f.prepare(400, 300, 0);
    ASSERT_TRUE(layout && layout->valid);
    EXPECT_EQ(layout->scale, 1);
    const auto once = reported();
    EXPECT_GT(once, 0);
    f.prepare(400, 300, 0);
    EXPECT_EQ(reported(), 2 * once);  // once per pass
    f.prepare(400, 300, 1);
    EXPECT_EQ(reported(), 2 * once);
}

TEST(DataDocumentDrawingGraphPrepare, EmptyAndSinglePointRanges) {
    {
        PrepareFixture f;
        f.command(VQBoundingRangeCreateInvalid(), VQBoundingRangeCreate(0, 100));
        auto layout = f.prepare(400, 300);
        ASSERT_TRUE(layout && layout->valid);
        auto d = layout->drawingInfo(0, 0);
        EXPECT_TRUE(d->isEmpty());
        EXPECT_TRUE(d->xIsEmpty());
        EXPECT_EQ(layout->xInfos->objectAtIndex(0), nullptr);
        EXPECT_EQ(layout->yInfos->objectAtIndex(0), d);
    }
    {
        PrepareFixture f;
        f.command(VQBoundingRangeCreate(5, 5), VQBoundingRangeCreate(0, 100));
        auto layout = f.prepare(400, 300);
        ASSERT_TRUE(layout && layout->valid);
        const Box2D box = layout->drawingInfo(0, 0)->boundingBox();
        EXPECT_EQ(box.xmin, 4);
        EXPECT_EQ(box.xmax, 6);
        EXPECT_NEAR(layout->drawingInfo(0, 0)->transformX(5), layout->xStart[0] + layout->xWidth[0] / 2, 1e-9);
    }
}

TEST(DataDocumentDrawingGraphPrepare, OnlyAPassToTheViewKeepsTheLastLayout) {
    PrepareFixture f;
    f.command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 100));
    auto shown = f.prepare(400, 300, 1, true);
    ASSERT_TRUE(shown);
    EXPECT_EQ(f.graph->lastDrawInfo(), shown->drawingInfos);
    const platform::PropertyList pdf = info({{"Destination", "PDF"}});
    auto exported = f.prepare(800, 600, 1, false, &pdf);
    ASSERT_TRUE(exported && exported->valid);
    EXPECT_EQ(f.graph->lastXAxisDrawInfo(), shown->xInfos);
    EXPECT_EQ(f.graph->lastDrawInfo(), shown->drawingInfos);
    // The view's pass goes through the drawing delegate too.
    auto group = f.graph->createGraphic(KRSize{400, 300}, 1, true, nullptr, nullptr, nullptr);
    ASSERT_TRUE(group.has_value());
    EXPECT_NE(*group, nullptr);
    EXPECT_TRUE(f.graph->isCartesianGraph());
    EXPECT_NE(f.graph->lastDrawInfo(), shown->drawingInfos);
}

TEST(DataDocumentDrawingGraphPrepare, StackedSplitXAxesShareTheWidth) {
    for (bool gaps : {false, true}) {
        PrepareFixture f;
        auto x1 = f.splitAxis(true);
        auto x2 = f.splitAxis(true);
        // The case this test is about: a canvas that stacks its split x axes.
        ASSERT_TRUE(f.graph->xAxisStacked()) << "the canvas no longer stacks split x axes by default";
        if (gaps) {
            x1->relative = 0.001;  // narrower than two points
            x1->before = x2->before = 10;
        }
        f.command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 100));
        auto layout = f.prepare(401, 300);
        ASSERT_TRUE(layout && layout->valid);
        ASSERT_EQ(layout->xStart.size(), 3u);
        const VQRect r = *layout->graphRegion;
        // The last axis ends at the right padding.
        EXPECT_DOUBLE_EQ(layout->xStart[2] + layout->xWidth[2], r.x + r.width - layout->spaceToPadRight);
        if (gaps) {
            EXPECT_EQ(layout->xWidth[1], 0);
            EXPECT_NEAR(layout->xStart[1], layout->xStart[0] + layout->xWidth[0] + 10, 1.0);
        } else {
            // Touching axes stay touching after snapping.
            EXPECT_DOUBLE_EQ(layout->xStart[1], layout->xStart[0] + layout->xWidth[0]);
            EXPECT_DOUBLE_EQ(layout->xStart[2], layout->xStart[1] + layout->xWidth[1]);
        }
        EXPECT_EQ(layout->drawingInfos->m(), 3);
        EXPECT_EQ(layout->drawingInfos->n(), 1);
        for (double y : layout->yLocationsForGrid) EXPECT_EQ(y, r.y);
    }
}

TEST(DataDocumentDrawingGraphPrepare, CanvasMarginsAndABoxWithoutPadding) {
    PrepareFixture f;
    f.command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 100));
    auto* canvas = f.graph->canvasSettingsCommandForGraph();
    auto margin = [&](const char* name, const char* value) {
        static_cast<KRNumberInputController*>(canvas->objectWithName(name))->setNumberStringRecordUndo(value, false);
    };
    margin("Left", "0");
    margin("Below", "0");
    margin("Right", "13");
    margin("Above", "7");
    auto layout = f.prepare(400, 300);
    ASSERT_TRUE(layout && layout->valid);
    const VQRect r = *layout->graphRegion;
    // A zero margin keeps the region at exactly 0, even on a bitmap.
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.x + r.width, 400 - 13);
    EXPECT_NEAR(r.y + r.height, 300 - 7, 0.5);
    // Without box padding the axis rectangle is the cell itself.
    const auto d = layout->drawingInfo(0, 0);
    EXPECT_EQ(layout->spaceToPadLeft, 0);
    EXPECT_EQ(d->axisRect(), d->graphRegion());
    EXPECT_EQ(d->axisRegion(), r);
}

TEST(DataDocumentDrawingGraphPrepare, JoinedSplitAxesShareThePlottingArea) {
    for (bool labelled : {false, true}) {
        PrepareFixture f;
        auto x1 = f.splitAxis(true);
        auto x2 = f.splitAxis(true);
        auto y1 = f.splitAxis(false);
        x2->relative = 0.5;
        x1->labels = labelled;
        x1->numbers = 12;
        y1->onRight = true;
        static_cast<KRMenuInputController*>(f.graph->canvasSettingsCommandForGraph()->objectWithName("Stacking Choice"))
            ->setTagRecordUndo(4, false);
        ASSERT_FALSE(f.graph->xAxisStacked());
        ASSERT_FALSE(f.graph->yAxisStacked());
        f.command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 100));
        auto layout = f.prepare(400, 300);
        ASSERT_TRUE(layout && layout->valid);
        const VQRect r = *layout->graphRegion;
        EXPECT_TRUE(layout->joinX && layout->joinY);
        // Every x axis starts at the left of the area; the split ones sit on top.
        for (double start : layout->xStart) EXPECT_EQ(start, r.x + layout->spaceToPadLeft);
        EXPECT_DOUBLE_EQ(layout->xWidth[2], 0.5 * layout->xWidth[0]);
        EXPECT_EQ(layout->ySideOnTop, (std::vector<uint8_t>{0, 1, 1}));
        EXPECT_DOUBLE_EQ(r.y + r.height, layout->yLocationsForGrid[1]);
        // Without titles or labels the split x axes share one line; a labelled one raises the next.
        if (labelled)
            EXPECT_GT(layout->yLocationsForGrid[2], layout->yLocationsForGrid[1]);
        else
            EXPECT_EQ(layout->yLocationsForGrid[2], layout->yLocationsForGrid[1]);
        // The split y axis is drawn on the right edge of the area.
        EXPECT_EQ(layout->xSideOnRight, (std::vector<uint8_t>{0, 1}));
        EXPECT_DOUBLE_EQ(r.x + r.width, layout->xLocationsForGrid[1]);
        EXPECT_EQ(layout->maximumTickNumberSpaceOnRight, 0);
    }
}

}  // namespace

namespace {
// The split axis kinds the program registers take part in the layout.
TEST(DataDocumentDrawingGraphPrepare, RegisteredSplitAxesAreLaidOut) {
    PrepareFixture f;
    auto x = f.graph->addSplitXAxis();
    auto y = f.graph->addSplitYAxis();
    ASSERT_TRUE(x && y);
    EXPECT_EQ(f.graph->numberOfXAxisControllers(), 1);
    EXPECT_EQ(f.graph->numberOfYAxisControllers(), 1);
    auto c = f.command(VQBoundingRangeCreate(0, 10), VQBoundingRangeCreate(0, 100));
    f.graph->updateAxisSelectors();
    c->moveToXAxisYAxisRecordUndo(1, 1, false);
    EXPECT_EQ(f.graph->xRangeForAxis(1).maxR, 10);
    EXPECT_FALSE(f.graph->xRangeForAxis(0).couldBeFound);
    auto layout = f.prepare(500, 400);
    ASSERT_TRUE(layout && layout->valid);
    EXPECT_EQ(layout->xStart.size(), 2u);
    EXPECT_EQ(layout->yStart.size(), 2u);
    EXPECT_EQ(layout->xTickMarks.size(), 2u);
    ASSERT_TRUE(layout->drawingInfo(1, 1));
    EXPECT_FALSE(layout->drawingInfo(1, 1)->xIsEmpty());
}

// Turned labels of a real split x axis get room as the main axis's do:
// below the plot when the split axes stand side by side (as much as the
// main axis's labels would take, turned the same way), above it when they
// are joined on top of the plot.
TEST(DataDocumentDrawingGraphPrepare, TurnedLabelsOfSplitXAxesGetRoom) {
    auto rotation = [](DataDrawingCommand& axis) {
        return dynamic_cast<KRRotationInputController*>(axis.objectWithName("X Label Rotation"));
    };
    struct Turns {
        double main, split;
    };
    // The plotting area with the main and the split x axis turned so; both
    // carry the same labels, long numbers.
    auto regionWith = [&](Turns turns, bool joined, std::shared_ptr<KRGraphLayout>* kept = nullptr) {
        PrepareFixture f;
        auto split = f.graph->addSplitXAxis();
        EXPECT_TRUE(split);
        if (!split) return VQRect{};
        static_cast<KRMenuInputController*>(split->objectWithName("Pad X Range"))
            ->setTagRecordUndo(KRAxisSettings::kPadNone, false);  // as the main axis
        if (joined)
            static_cast<KRMenuInputController*>(
                f.graph->canvasSettingsCommandForGraph()->objectWithName("Stacking Choice"))
                ->setTagRecordUndo(4, false);
        EXPECT_EQ(f.graph->xAxisStacked(), !joined);
        f.command(VQBoundingRangeCreate(0, 9000000), VQBoundingRangeCreate(0, 100));
        auto other = f.command(VQBoundingRangeCreate(0, 9000000), VQBoundingRangeCreate(0, 100));
        f.graph->updateAxisSelectors();
        other->moveToXAxisYAxisRecordUndo(1, 0, false);
        rotation(*f.graph->mainAxisCommand())->setAngleRecordUndo(turns.main, false);
        rotation(*split)->setAngleRecordUndo(turns.split, false);
        auto layout = f.prepare(500, 400);
        EXPECT_TRUE(layout && layout->valid);
        if (!layout || !layout->valid) return VQRect{};
        if (kept) *kept = layout;
        return *layout->graphRegion;
    };
    for (double angle : {45.0, -90.0}) {
        SCOPED_TRACE(angle);
        // Side by side: the room below.
        const VQRect level = regionWith({0, 0}, false);
        const VQRect splitTurned = regionWith({0, angle}, false);
        const VQRect mainTurned = regionWith({angle, 0}, false);
        EXPECT_GT(mainTurned.y, level.y + 10) << "the main axis's turned labels take more room than level ones";
        EXPECT_DOUBLE_EQ(splitTurned.y, mainTurned.y);
        // Joined: the split axis on top, its labels above it.
        std::shared_ptr<KRGraphLayout> flat, turned;
        const VQRect joinedLevel = regionWith({0, 0}, true, &flat);
        const VQRect joinedTurned = regionWith({0, angle}, true, &turned);
        EXPECT_DOUBLE_EQ(joinedTurned.y, joinedLevel.y) << "nothing changes below the plot";
        EXPECT_LT(joinedTurned.y + joinedTurned.height, joinedLevel.y + joinedLevel.height - 10)
            << "the plot gives way at the top";
        ASSERT_TRUE(flat && turned);
        EXPECT_GT(turned->tickMarkAndNumberSpaceAbove, flat->tickMarkAndNumberSpaceAbove + 10);
    }
}

}  // namespace
