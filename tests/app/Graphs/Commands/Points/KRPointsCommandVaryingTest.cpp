/*
 * Checks how a points command colours its markers through a fill colour column and a colour
 * scheme. The fixture links the two settings, and the tests then follow the result along two
 * routes: the drawing, where the callback class or a bitmap shows how the markers are painted, and
 * the custom legend, where entries, names and squares come from the scheme's lines. The tests
 * share a process-wide limit on the number of points, which the fixture puts back when it is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Markers/KRPlotCommand_HighQuality_Points.h"
#include "app/Graphs/Commands/Markers/KRPlotCommand_HighQuality_VaryPoints.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

using points_test::PointsFixture;
using points_test::tenByTen;

namespace {

// Three points with a fill column of 1, 2, 1, so rows 0 and 2 match the red line and row 1 does
// not. Both the column and the method must be set before the fill colours vary from point to
// point.
struct Varying : PointsFixture {
    KRColorScheme::Ptr scheme = KRColorScheme::createColorSchemeFor(&doc);
    Varying() {
        // One line: the value 1 is red.
        auto line = scheme->allLines().empty() ? scheme->addLineAfter(nullptr) : scheme->allLines().front();
        line->type().setTagRecordUndo(1, false);
        line->value().setNumberStringRecordUndo("1", false);
        line->setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
        choose("X", numbers("x", {"2", "5", "8"}));
        choose("Y", numbers("y", {"3", "5", "7"}));
        choose("Fill Color Variable", numbers("c", {"1", "2", "1"}));
        dynamic_cast<KRVariableSelectorController&>(setting("Fill Color Method")).setVariableRecordUndo(scheme.get(), false);
    }
    // The limit is static and would outlive the test that changed it, so it is reset here for
    // every test, even one that stopped at a failed ASSERT.
    ~Varying() override { KRPointsMarkers::resetMaximumPointNumber(); }
    // Draws afresh and takes the callback from the first child of the points group. The reference
    // casts throw if the drawing is nested differently, which fails the test instead of returning
    // a misleading null.
    std::shared_ptr<const VQDrawingHighQualityCallback> markerCallback() {
        auto drawing = command->drawingForInformation(*tenByTen());
        const auto& points = dynamic_cast<const VQDrawingGroup&>(*drawing->objectAtIndex(0));
        return dynamic_cast<const VQDrawingGroup&>(*points.objectAtIndex(0)).higherQualityCallback();
    }
};

}  // namespace

// The fill column stays selected throughout; only the marker style decides whether it matters. A
// style without a separate fill falls back to the callback for uniform points.
TEST_F(Varying, FillColoursCountOnlyForMarkersWithAFill) {
    EXPECT_EQ(command->columnUsedWithScheme(scheme.get()), dynamic_cast<AmbrelColumn*>(column("Fill Color Variable").selectedColumn()));
    setTag("Point Style", 3);  // solid circles: the whole command in one style
    EXPECT_TRUE(std::dynamic_pointer_cast<const KRPlotCommand_HighQuality_Points>(markerCallback()));
    setTag("Point Style", 2);  // circles take the fill colours point by point
    EXPECT_TRUE(std::dynamic_pointer_cast<const KRPlotCommand_HighQuality_VaryPoints>(markerCallback()));
}

TEST_F(Varying, ManyPointsWithOwnColoursBecomeOneBitmap) {
    KRPointsMarkers::setMaximumPointNumber(0);  // clamped to 40,000
    std::vector<std::string> xs, ys, cs;
    for (int i = 0; i < 40000; ++i) {
        // Positions stay within [0, 10): row 12345 gives x = 45e-1 = 4.5 and y = 30e-1 = 3. Four
        // rows share a position, and as i % 100 keeps the parity of i, they also share a colour
        // value.
        xs.push_back(std::to_string(i % 100) + "e-1");
        ys.push_back(std::to_string(i / 400) + "e-1");
        cs.push_back(i % 2 ? "1" : "2");
    }
    choose("X", numbers("xs", xs));
    choose("Y", numbers("ys", ys));
    choose("Fill Color Variable", numbers("cs", cs));
    setTag("Point Style", 2);
    auto drawing = command->drawingForInformation(*tenByTen());
    const auto& points = dynamic_cast<const VQDrawingGroup&>(*drawing->objectAtIndex(0));
    const auto& raster = dynamic_cast<const VQDrawingGroup&>(*points.objectAtIndex(0));
    // 40,000 rows equal the clamped limit, so the switch to a bitmap already happens at the limit
    // and not one point later.
    ASSERT_EQ(raster.count(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingBitmap>(raster.objectAtIndex(0)));
}

TEST_F(Varying, CustomLegendEntriesFollowTheScheme) {
    EXPECT_EQ(command->howManyLegendEntriesFor("Default"), 1);
    EXPECT_EQ(command->howManyLegendEntriesFor("Line Color"), 1);  // no line-colour column
    EXPECT_EQ(command->howManyLegendEntriesFor("Other"), 0);
    while (scheme->numberOfLines() < 3) scheme->addLineAfter(nullptr);
    scheme->allLines()[1]->title().setStringValueRecordUndo("second", false);
    EXPECT_EQ(command->howManyLegendEntriesFor("Fill Color"), 3);
    // Receives the setting that holds the entry's text; here that is the title of the scheme line,
    // not a setting of the command.
    KRInputController* responsible = nullptr;
    EXPECT_EQ(command->nameForLegendTypeLocation("Fill Color", 1, &responsible), "second");
    EXPECT_EQ(responsible, &scheme->allLines()[1]->title());
    // A fill column without a method: one entry with an empty name, the responsible setting left as it was.
    dynamic_cast<KRVariableSelectorController&>(setting("Fill Color Method")).setVariableRecordUndo(nullptr, false);
    EXPECT_EQ(command->howManyLegendEntriesFor("Fill Color"), 1);
    // Cleared first, since it still points to the title from the earlier call and would hide
    // whether this call wrote to it.
    responsible = nullptr;
    EXPECT_EQ(command->nameForLegendTypeLocation("Fill Color", 0, &responsible), "");
    EXPECT_EQ(responsible, nullptr);
    // Without a column the entry is the command's legend.
    EXPECT_EQ(command->nameForLegendTypeLocation("Line Color", 0, &responsible), command->legendName());
    EXPECT_EQ(responsible, command->objectWithName("Legend"));
}

// A colour scheme of three lines gives three squares in the lines' colours;
// a colour ramp gives none.
TEST_F(Varying, CustomLegendSquaresTakeTheSchemesColours) {
    while (scheme->numberOfLines() < 3) scheme->addLineAfter(nullptr);
    const std::vector<VQColor> colours{VQColor::rgb(1, 0, 0), VQColor::rgb(0, 1, 0), VQColor::rgb(0, 0, 1)};
    for (size_t i = 0; i < 3; ++i) scheme->allLines()[i]->setColorRecordUndo(colours[i], false);
    // One list is passed to all the calls, and each square adds its own entry under "Double
    // Click".
    platform::PropertyList information = platform::PropertyList::dictionary();
    for (int64_t i = 0; i < 3; ++i) {
        auto tile = std::dynamic_pointer_cast<VQDrawingPath>(
            command->imageForLegendTypeLocation("Fill Color", i, {0, 0, 20, 10}, 1, &information));
        ASSERT_TRUE(tile) << i;
        EXPECT_EQ(tile->curveStyle()->color(), colours[size_t(i)]);
    }
    // Index 3 is one past the last line. It must give no image and also add no double click, which
    // the size of 3 below confirms.
    EXPECT_FALSE(command->imageForLegendTypeLocation("Fill Color", 3, {0, 0, 20, 10}, 1, &information));
    // Each square's double click edits its line.
    ASSERT_EQ(information.get("Double Click")->size(), 3u);
    EXPECT_EQ(information.get("Double Click")->at(2)->get("Line")->asInteger(), 2);
}
