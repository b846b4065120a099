/*
 * Checks the drawings that a graph's canvas settings hand back for its fills and its plot title.
 * The settings answer with null when there is nothing to draw, with a plain filled path for a
 * colour, and with a cropped group for a gradient. Each test builds its own fixture, stores
 * settings as property lists, asks for a drawing and then inspects its class and geometry, not its
 * pixels.
 */
#include <gtest/gtest.h>

#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "shared/Quartz/VQDrawingGradient.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "tests/app/Graphs/Graph/GraphTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_canvas_settings_drawing_test_file {

namespace {

struct Fixture {
    graph_test::GraphDocument doc;
    std::shared_ptr<DataDocumentDrawingGraph> graph = doc.addGraph();
    // Refers to an object reached through graph, so doc and graph have to be declared, and thereby
    // built, before it.
    KRCanvasSettings& canvas = *graph->canvasSettingsCommand();

    // Replaces the whole record of one fill setting. The key must name an existing setting,
    // because the result of the lookup is used unchecked.
    void fill(const char* key, int64_t kind, const VQColor& color) {
        platform::PropertyList record = platform::PropertyList::dictionary();
        record.set("Type", platform::PropertyList::integer(kind));
        record.set("Color", color.propertyList());
        canvas.objectWithName(key)->setFromPropertyList(record);
    }
};

TEST(KRCanvasSettingsDrawing, ColourFillsCoverTheirRectangle) {
    Fixture f;
    const VQRect rect{0, 0, 300, 200};
    EXPECT_FALSE(f.canvas.addBackground(rect, false)) << "no fill chosen";

    f.fill("Background", 2, VQColor::rgb(1, 1, 0.9));
    // The cast gives null for a missing drawing and for one of another class, so the assertion
    // below rules out both.
    auto background = std::dynamic_pointer_cast<VQDrawingPath>(f.canvas.addBackground(rect, false));
    ASSERT_TRUE(background);
    EXPECT_EQ(background->boundingRectangle(), rect);
    ASSERT_TRUE(background->curveStyle());
    EXPECT_TRUE(background->curveStyle()->fillCurve());

    // The fourth component is the opacity: with 0 a fill is chosen but would show nothing, so no
    // drawing is made.
    f.fill("Axis Background", 2, VQColor::rgb(1, 1, 1, 0));
    EXPECT_FALSE(f.canvas.addAxisBackground(rect, false)) << "fully transparent";
    f.fill("FG", 1, VQColor::rgb(0, 0, 0));
    EXPECT_FALSE(f.canvas.addForeground(rect, false)) << "kind 1 is no fill";
}

// Kinds other than a colour are the fill setting's own drawing, cropped to
// the rectangle: a gradient from bottom to top framed by it.
TEST(KRCanvasSettingsDrawing, GradientFillsAreCroppedToTheirRectangle) {
    Fixture f;
    const VQRect rect{10, 20, 300, 200};
    f.fill("Axis Background", 7, VQColor::rgb(1, 0, 0));
    auto drawn = std::dynamic_pointer_cast<VQDrawingGroup>(f.canvas.addAxisBackground(rect, false));
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(drawn->croppingPath());
    EXPECT_EQ(drawn->croppingPath()->boundingRectangle(), rect);
    ASSERT_EQ(drawn->count(), 1u);
    auto gradient = std::dynamic_pointer_cast<VQDrawingGradient>(drawn->objectAtIndex(0));
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->startPoint().y, 20);
    // The rectangle starts at y 20 and is 200 high, so the gradient ends at 20 + 200 = 220.
    EXPECT_EQ(gradient->endPoint().y, 220);
    EXPECT_EQ(gradient->startPoint().x, gradient->endPoint().x);
    // The foreground offers no picture: its kind 4 draws nothing.
    f.fill("FG", 4, VQColor::rgb(0, 0, 0));
    EXPECT_FALSE(f.canvas.addForeground(rect, false));
}

TEST(KRCanvasSettingsDrawing, PlotTitleFollowsItsAlignment) {
    Fixture f;
    const VQRect region{50, 40, 400, 300}, draw{0, 0, 500, 400};
    EXPECT_FALSE(f.canvas.plotTitleForGraphRegion(region, draw, 345));
    f.canvas.objectWithName("Title")->setFromPropertyList(platform::PropertyList::string("Growth"));
    auto centred = f.canvas.plotTitleForGraphRegion(region, draw, 345);
    ASSERT_TRUE(centred);
    VQRect box = centred->boundingRectangle();
    // The centre of the graph region is 50 + 400 / 2 = 250. The drawing's own centre is 250 too,
    // so it is the left-aligned case below, with 50 against 0, that tells which rectangle counts.
    EXPECT_NEAR(box.x + box.width / 2, 250, 1);
    // Resting on y: only the descenders reach below it.
    EXPECT_GT(box.y, 340);
    EXPECT_GT(box.y + box.height, 350);

    f.canvas.objectWithName("Title Alignment")->setFromPropertyList(platform::PropertyList::integer(2));
    box = f.canvas.plotTitleForGraphRegion(region, draw, 345)->boundingRectangle();
    EXPECT_NEAR(box.x, 50, 1) << "left aligned on the graph region";
}

}  // namespace

}  // namespace kr_canvas_settings_drawing_test_file
