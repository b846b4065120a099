// The colour ramp legend: its ramp, the room it takes and its bar.
#include <cstdlib>
#include <filesystem>

#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"

namespace {
using field_test::FieldFixture;

struct LegendFixture : FieldFixture {
    std::shared_ptr<KRColorRampLegendCommand> legend() {
        // Gives null when the field makes no command or one of another type, so each test asserts
        // the result before using it.
        return std::dynamic_pointer_cast<KRColorRampLegendCommand>(command->createColorRampCommand());
    }
};

TEST_F(LegendFixture, TheFieldAddsALegendShowingItsRamp) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    auto made = legend();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->type(), "Color Ramp Legend");
    // The new legend must already point at the field that made it; the ramp read below, from 1 to
    // 4, spans that field's four values.
    EXPECT_EQ(made->whichDrawingCommand().selectedCommand(), static_cast<KRCommandLink*>(command.get()));
    const KRColorRamp::Ptr ramp = made->colorRamp();
    ASSERT_TRUE(ramp);
    EXPECT_EQ(ramp->minV(), 1);
    EXPECT_EQ(ramp->maxV(), 4);
    // Only scalar field commands are offered.
    EXPECT_FALSE(made->commandSelectorShouldAllow(made->whichDrawingCommand(), *made));
    EXPECT_TRUE(made->commandSelectorShouldAllow(made->whichDrawingCommand(), *command));
    EXPECT_TRUE(KRCommandRegistry::shared().create("Color Ramp Legend", graph.get()));
}

TEST_F(LegendFixture, GearMenuAddsTheLegendAndTheContourColumns) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    auto menu = command->gearMenuFor();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->indexOfItemWithTitle("Add Color Ramp"), 0);
    EXPECT_EQ(menu->indexOfItemWithTitle("Extract All Contour Data"), 1);
    const size_t before = graph->commandList().size();
    platform::ActionSender sender;
    // Goes through the action name, as a menu choice would, and not through the method directly,
    // so a name that no longer matches shows up as an unchanged command count.
    command->performAction("createColorRampCommand:", sender);
    EXPECT_EQ(graph->commandList().size(), before + 1);
}

TEST_F(LegendFixture, RoomOnlyOnItsSide) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    auto made = legend();
    ASSERT_TRUE(made);
    // Right of the graph: offset 0, thickness 20, the tick length and 2.4 f for the numbers.
    EXPECT_GT(made->spaceToTheRight(), 20 + made->spaceForYNumbers() - 1e-9);
    EXPECT_EQ(made->spaceForXAxis(), 0);
    // Moving the legend below must hand the room over: none is kept at the right, and the x axis
    // side now takes more than the thickness.
    made->legendPosition().setTagRecordUndo(KRColorRampLegendCommand::kBelow, false);
    EXPECT_EQ(made->spaceToTheRight(), 0);
    EXPECT_GT(made->spaceForXAxis(), 20);
    struct Case {
        int32_t tag;
        // Expected room for the numbers as multiples of the font size, x for a legend below or
        // above and y for one at the side. A y of 0 means no room is taken there.
        double x, y;  // in font sizes
    };
    for (const Case c : {Case{1, 1.0, 2.4}, Case{2, 1.3, 4}, Case{4, 6, 9}, Case{5, 9, 0}, Case{7, 1.3, 0}}) {
        made->spaceForText().setTagRecordUndo(c.tag, false);
        // The font size is worked back from the x room, then used to predict the y room. For tag 2
        // a font size of 10 would give 13 and 40. Only the ratio of the two is held, so the test
        // does not depend on the font size in use.
        const double f = made->spaceForXNumbers() / c.x;
        EXPECT_NEAR(made->spaceForYNumbers(), c.y * f, 1e-9) << c.tag;
    }
}

TEST_F(LegendFixture, UprightBarHoldsOneSamplePerPoint) {
    uniform("0,0", "2,2", "1", {"1", "2", "3", "4"});
    auto made = legend();
    ASSERT_TRUE(made);
    auto info = command_test::squareInfo(0, 1, 0, 1);
    // Puts the free area to the right at 110. With offset 0 and thickness 20 the bar must then
    // fill 110 to 130, as the drawInside checks below expect.
    info->setStartOfAreaToTheRight(110);
    KRDrawingScratch scratch;
    auto drawing = made->computeDrawingObjectForScale(info, scratch);
    auto bitmaps = drawing_test::all<VQDrawingBitmap>(drawing);
    ASSERT_EQ(bitmaps.size(), 1u);
    // Colour changes only along the bar, so one pixel across is enough and is stretched to the
    // thickness of 20 when drawn. The 100 samples match the length of the graph's side in points.
    EXPECT_EQ(bitmaps[0]->pixelHeight(), 100);
    EXPECT_EQ(bitmaps[0]->pixelWidth(), 1);
    EXPECT_DOUBLE_EQ(bitmaps[0]->drawInside().x, 110);
    EXPECT_DOUBLE_EQ(bitmaps[0]->drawInside().width, 20);
    // Flat below the graph: one sample per point across.
    made->legendPosition().setTagRecordUndo(KRColorRampLegendCommand::kBelow, false);
    // The same info serves again, so only the legend's position differs between the two drawings
    // and the two pixel counts must change places.
    bitmaps = drawing_test::all<VQDrawingBitmap>(made->computeDrawingObjectForScale(info, scratch));
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0]->pixelWidth(), 100);
    EXPECT_EQ(bitmaps[0]->pixelHeight(), 1);
}

TEST_F(LegendFixture, GraphActionsAddBothKinds) {
    EXPECT_TRUE(graph->canAddCommandForAction("addScalarField:"));
    // This field is a second one, beside the fixture's own command. The link checked at the end
    // can therefore tell the first field from the latest.
    auto field = graph->addCommandForAction("addScalarField:");
    ASSERT_TRUE(std::dynamic_pointer_cast<KRScalarFieldCommand>(field));
    auto legend = std::dynamic_pointer_cast<KRColorRampLegendCommand>(graph->addCommandForAction("addColorRampLegend:"));
    ASSERT_TRUE(legend);
    // Linked to the graph's first scalar field.
    EXPECT_EQ(legend->whichDrawingCommand().selectedCommand(), static_cast<KRCommandLink*>(command.get()));
}

TEST_F(LegendFixture, FuzzSeedsReadAndDraw) {
    // Fields reading a value column of 16 rows, so uniform grids get values.
    std::vector<std::string> cells;
    // The values run 0, 1, 2, 3, 4 and start again, so the sixteenth is 0.
    for (int k = 0; k < 16; ++k) cells.push_back(std::to_string(k % 5));
    const int64_t values = numbers("v", cells);
    // The seed files are read from the source tree, so the variable must be set before the test
    // runs. Without it the test stops here with a message instead of passing with nothing read.
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set: it names the source tree";
    int fields = 0, legends = 0;
    for (const char* name : {"scalar-field-old-keys.plist", "scalar-field-uniform.plist",
                             "scalar-field-wrong-kinds.plist", "color-ramp-legends.plist"}) {
        SCOPED_TRACE(name);
        auto plist = platform::PropertyListCodec::readFile(std::filesystem::path(source) / "fuzz/corpus/graph_fuzz" / name);
        ASSERT_TRUE(plist);
        auto read = doc.addGraph();
        read->fillFromPropertyList(*plist, std::nullopt);
        for (const auto& c : read->commandList()) {
            if (auto field = std::dynamic_pointer_cast<KRScalarFieldCommand>(c)) {
                // Must come after the property list is read, as the column named there need not
                // exist in this document. Without this a uniform grid would have no values to
                // draw.
                field->value().setSelectionRecordUndo(values, false);
                ++fields;
            }
            if (std::dynamic_pointer_cast<KRColorRampLegendCommand>(c)) ++legends;
        }
        // Asks only that a graphic comes out, even from seeds with old keys or values of the wrong
        // kind; what it shows is not compared.
        EXPECT_TRUE(read->createGraphicForScale(KRSize{400, 300}, 1, true, nullptr, nullptr));
    }
    // Totals over the four seed files. A command dropped while reading would otherwise go
    // unnoticed, since the rest of its graph still draws. Adding or removing a field or legend in
    // a seed means changing these numbers too.
    EXPECT_EQ(fields, 11);
    EXPECT_EQ(legends, 5);
}

}  // namespace
