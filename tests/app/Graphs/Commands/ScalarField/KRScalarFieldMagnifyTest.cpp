// The scalar field in magnified views (the "Display …" choices, contours
// redrawn for the magnification, the sharp colour image), its number
// formats and the undo step of "Add Ramp".
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/ScalarField/KRColorRampLegendCommand.h"
#include "app/Graphs/Commands/ScalarField/KRScalarField_MagnifyContour.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Drawing/Space2D/VQDrawHighQuality2D.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingBitmap.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"

namespace {
using field_test::FieldFixture;

// Values equal to x on a 5 x 5 grid: contour v is the vertical line x = v.
void rampAlongX(FieldFixture& f) {
    std::vector<std::string> values;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) values.push_back(std::to_string(i));
    f.uniform("0,0", "5,5", "1", values);
}

// Draws the field over x and y from 0 to 4, as for the graph itself or as for a magnified box; the
// scratch flag is the sole difference between the two. The square is 100 points wide, so one data
// unit is 25 points and x = 1.5 lies at 37.5.
std::shared_ptr<VQDrawingGroup> drawIn(FieldFixture& f, bool magnified) {
    KRDrawingScratch scratch;
    scratch.fromMagnifyCommand = magnified;
    return f.command->computeDrawingObjectForScale(command_test::squareInfo(0, 4, 0, 4), scratch);
}

// Tag 1 shows a layer in both places, 2 in the graph outside the box and 3 inside the box. The two
// layers have separate controls, so the mixed rows check that neither follows the other's choice.
TEST_F(FieldFixture, DisplayChoicesPutLayersInTheGraphTheMagnifiedBoxOrBoth) {
    rampAlongX(*this);
    command->includeContouring().setSelectionRecordUndo(true, false);
    command->contourValueOption().setTagRecordUndo(2, false);
    // One level inside the value range gives exactly one line, so the expected line count is 1
    // when contours show and 0 when they are hidden.
    command->contourValuesList().setStringValueRecordUndo("1.5", false);
    auto& coloring = *dynamic_cast<KRSegmentedInputController*>(command->objectWithName("Display Coloring"));
    auto& contouring =
        *dynamic_cast<KRSegmentedInputController*>(command->objectWithName("Display Include Contouring"));
    struct Case {
        int32_t coloring, contouring;
        bool magnified;
        size_t bitmaps, lines;
    };
    const Case cases[] = {
        {1, 1, false, 1, 1}, {1, 1, true, 1, 1},   // everywhere
        {2, 3, false, 1, 0}, {2, 3, true, 0, 1},   // image outside the box only, contours inside only
        {3, 2, false, 0, 1}, {3, 2, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coloring) + "/" + std::to_string(c.contouring) + (c.magnified ? " in" : " out"));
        coloring.setTagRecordUndo(c.coloring, false);
        contouring.setTagRecordUndo(c.contouring, false);
        // The colour image is the one source of bitmaps here and the contour the one source of
        // paths, so the two counts tell which layers were drawn.
        auto drawing = drawIn(*this, c.magnified);
        EXPECT_EQ(drawing_test::all<VQDrawingBitmap>(drawing).size(), c.bitmaps);
        EXPECT_EQ(drawing_test::all<VQDrawingPathFromObj>(drawing).size(), c.lines);
    }
}

// The contour groups of a drawing: those carrying the contour redraw.
std::vector<std::shared_ptr<KRScalarField_MagnifyContour>> contourRedraws(const std::shared_ptr<VQDrawingGroup>& g) {
    std::vector<std::shared_ptr<KRScalarField_MagnifyContour>> out;
    // Groups with another callback, or none, fail the cast and are skipped. The result keeps the
    // order of the drawing, and the test below relies on that: index 0 is the contour at 1.5,
    // index 1 the one at 2.5.
    for (const auto& group : drawing_test::all<VQDrawingGroup>(g))
        if (auto redraw = std::dynamic_pointer_cast<KRScalarField_MagnifyContour>(group->higherQualityCallback()))
            out.push_back(redraw);
    return out;
}

TEST_F(FieldFixture, MagnifiedContoursAreLabelledAnewAtTheSameSizeAndSpacing) {
    rampAlongX(*this);
    command->includeColoring().setSelectionRecordUndo(false, false);
    command->includeContouring().setSelectionRecordUndo(true, false);
    command->contourValueOption().setTagRecordUndo(2, false);
    command->contourValuesList().setStringValueRecordUndo("1.5,2.5", false);
    command->contourDrawValuesTextOption().setTagRecordUndo(3, false);  // every second contour: 1.5 only
    dynamic_cast<KRNumberInputController*>(command->objectWithName("Contour Label Spacing"))
        ->setNumberStringRecordUndo("30", false);
    auto normal = drawIn(*this, false);
    const auto redraws = contourRedraws(normal);
    ASSERT_EQ(redraws.size(), 2u);
    ASSERT_TRUE(redraws[0]->settings().drawString);
    EXPECT_FALSE(redraws[1]->settings().drawString) << "the unlabelled contour is redrawn as a line";
    const auto labelsInGraph = drawing_test::all<VQDrawingExpressionText>(normal);
    ASSERT_FALSE(labelsInGraph.empty());
    // Taken from the ordinary drawing, so that the magnified labels are compared with what the
    // graph really shows and not with a fixed number.
    const double fontSize = labelsInGraph[0]->style()->fontSize();

    // Four times around the middle of x = 1.5 (drawing x 37.5), moved to (50, 50) of a 100-point box.
    const VQRect box{0, 0, 100, 100};
    // A point p moves to (p - from) * 4 + to. The contour at 37.5 therefore lands on x = 50, the
    // middle of the box.
    auto magnified = std::dynamic_pointer_cast<VQDrawingGroup>(redraws[0]->scaleBy(4, {37.5, 50}, {50, 50}, box));
    ASSERT_TRUE(magnified);
    const auto labels = drawing_test::all<VQDrawingExpressionText>(magnified);
    // Labels keep their spacing in points: as many or more on the enlarged line, as far apart.
    EXPECT_GE(labels.size(), labelsInGraph.size());
    // The contour is vertical, so sorting by y puts neighbouring labels side by side. With fewer
    // than two labels the result stays 1e9, which is why the count is asserted before the gaps are
    // compared.
    auto smallestGap = [](const std::vector<std::shared_ptr<VQDrawingExpressionText>>& texts) {
        std::vector<double> ys;
        for (const auto& t : texts) ys.push_back(t->whereToDraw().y);
        std::sort(ys.begin(), ys.end());
        double gap = 1e9;
        for (size_t k = 1; k < ys.size(); ++k) gap = std::min(gap, ys[k] - ys[k - 1]);
        return gap;
    };
    ASSERT_GE(labelsInGraph.size(), 2u);
    // Merely enlarging the old labels would make the gap four times as wide, far beyond this
    // tolerance of 2 points.
    EXPECT_NEAR(smallestGap(labels), smallestGap(labelsInGraph), 2);
    for (const auto& label : labels) {
        EXPECT_DOUBLE_EQ(label->style()->fontSize(), fontSize);
        EXPECT_NEAR(label->whereToDraw().x, 50, 1e-6);
        // A label's anchor may lie up to 3 points beyond the box's upper or lower edge.
        EXPECT_GE(label->whereToDraw().y, -3);
        EXPECT_LE(label->whereToDraw().y, 103);
    }
    // The plain contour: a line of the same style at its magnified place (2.5 → 62.5 → 50 + 25·4).
    auto plain = std::dynamic_pointer_cast<VQDrawingGroup>(redraws[1]->scaleBy(4, {50, 50}, {50, 50}, box));
    ASSERT_TRUE(plain);
    const auto lines = drawing_test::all<VQDrawingPathFromObj>(plain);
    ASSERT_EQ(lines.size(), 1u);
    const Path2D& p = lines[0]->path()->path2D();
    ASSERT_GT(p.NumberOfPoints(), 0);
    // (62.5 - 50) * 4 + 50 = 100 is exactly the right edge of the box, so a line on the edge still
    // counts as inside.
    EXPECT_NEAR(p.Points()(0).x, 100, 1e-6);
    EXPECT_TRUE(drawing_test::all<VQDrawingExpressionText>(plain).empty());
    // Nothing of the line in the box: an empty group.
    auto away = std::dynamic_pointer_cast<VQDrawingGroup>(redraws[0]->scaleBy(4, {90, 50}, {50, 50}, box));
    ASSERT_TRUE(away);
    EXPECT_TRUE(away->children().empty());
}

TEST(ScalarFieldImage, MagnifiedViewsRedrawFromTheFullResolutionBitmap) {
    const auto ramp = KRScalarFieldCommand::defaultRampNumberMinMax(1, 0, 4000);
    MutableDoubleArray values(2000, 20, 1);
    // Each of the 20 rows counts from 0 to 1999, within the ramp's range of 0 to 4000.
    for (long k = 0; k < values.Length(); ++k) values(k) = double(k % 2000);
    const auto dense = VQContainerMesh2D::createWithMesh2DObject(Mesh2D(ChangeSize(VQMesh2DGrid(0, 0, 1, 1), 2000, 20), values));
    MutableDoubleArray few(10, 10, 1);
    for (long k = 0; k < few.Length(); ++k) few(k) = double(k);
    const auto coarse = VQContainerMesh2D::createWithMesh2DObject(Mesh2D(ChangeSize(VQMesh2DGrid(0, 0, 1, 1), 10, 10), few));
    struct Case {
        std::shared_ptr<VQContainerMesh2D> mesh;
        double scale;
        Box2D box;
        int shown, kept;  // pixel widths of the drawn and of the kept bitmap
    };
    // The dense mesh has more nodes than the drawing needs: 2000 / 3, rounded down, gives 666
    // pixels. The coarse one is blown up from 10 to 10 * 200 = 2000. In both cases the kept bitmap
    // has one pixel per node across.
    const Case cases[] = {
        {dense, 0.2, Box2D{0, 2000, 0, 20, 0}, 666, 2000},  // averaged three to one
        {coarse, 100, Box2D{-0.5, 9.5, -0.5, 9.5, 0}, 2000, 10},  // enlarged 200 times
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        auto drawn = KRScalarFieldCommand::convertToGraphic(c.mesh, 0, 0, c.scale, c.scale, c.box, ramp.get(), 3,
                                                            false, 1, true);
        // With the last argument true the result is a group that holds the drawn bitmap and
        // carries the sharp one in its callback.
        auto wrapper = std::dynamic_pointer_cast<VQDrawingGroup>(drawn);
        ASSERT_TRUE(wrapper);
        auto sharp = std::dynamic_pointer_cast<VQDrawHighQuality2D_NSBitmap>(wrapper->higherQualityCallback());
        ASSERT_TRUE(sharp);
        const auto bitmaps = drawing_test::all<VQDrawingBitmap>(wrapper);
        ASSERT_EQ(bitmaps.size(), 1u);
        EXPECT_EQ(bitmaps[0]->pixelWidth(), c.shown);
        EXPECT_EQ(sharp->bitmap()->pixelsWide(), c.kept);
        // The sharp bitmap must fill the same place as the drawn one, or the image would shift or
        // stretch when it is swapped in.
        EXPECT_EQ(sharp->drawInside().width, bitmaps[0]->drawInside().width);
        EXPECT_EQ(sharp->drawInside().x, bitmaps[0]->drawInside().x);
    }
    // Without the flag the bitmap node comes alone.
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingBitmap>(KRScalarFieldCommand::convertToGraphic(
        coarse, 0, 0, 100, 100, Box2D{-0.5, 9.5, -0.5, 9.5, 0}, ramp.get(), 3, false, 1)));
}

TEST_F(FieldFixture, NumberFormatsIncludeCurrencyAndPatternsWithTheStyleSheetsSeparators) {
    struct Case {
        int32_t tag;
        const char* pattern;
        double value;
        const char* plain;   // "." and ","
        const char* german;  // "," and "."
    };
    // Tag 1000 takes its format from the pattern; the other rows leave the pattern empty and rely
    // on the tag. Tags 14 and 52 do not group thousands, while 201 and 202 do, so those show both
    // separators changing.
    const Case cases[] = {
        {14, "", 1234.5678, "1235", "1235"},
        {52, "", 1234.5678, "1234.57", "1234,57"},
        {201, "", 1234.5678, "1,235", "1.235"},
        {202, "", 1234.5678, "1,234.57", "1.234,57"},
        {1000, "#,##0.0", 1234.5678, "1,234.6", "1.234,6"},
        {1000, "0.000", 3.14159, "3.142", "3,142"},
    };
    KRStyleSettings* style = graph->styleSettingsCommand();
    ASSERT_TRUE(style);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(KRScalarFieldCommand::numberFormatter(c.tag, c.pattern, "", "")(c.value), c.plain);
        // Prefix and suffix go around the finished number and leave its digits and separators
        // alone.
        EXPECT_EQ(KRScalarFieldCommand::numberFormatter(c.tag, c.pattern, "<", ">")(c.value),
                  std::string("<") + c.plain + ">");
    }
    // From here the style sheet uses a decimal comma, and the grouping mark changes to a point
    // with it: 1,234.57 becomes 1.234,57. The formatter learns of this through the style passed as
    // its last argument; the calls above pass none.
    style->decimalSeparatorSelector()->setTagRecordUndo(2, false);
    ASSERT_EQ(style->decimalSeparator(), ",");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(KRScalarFieldCommand::numberFormatter(c.tag, c.pattern, "", "", style)(c.value), c.german);
    }
}

TEST_F(FieldFixture, AddRampIsOneUndoStepOfThatName) {
    rampAlongX(*this);
    // The graph already holds commands from the fixture, so the checks compare with this count
    // instead of a fixed one.
    const size_t before = graph->commandList().size();
    auto legend = command->createColorRampCommand();
    ASSERT_TRUE(legend);
    ASSERT_EQ(graph->commandList().size(), before + 1);
    platform::UndoManager* undo = doc.undoManager();
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->undoActionName(), "Add Ramp");
    // A single undo has to restore the old count, so adding the legend and any set-up that goes
    // with it must stay in one step.
    undo->undo();
    EXPECT_EQ(graph->commandList().size(), before);
}

}  // namespace
