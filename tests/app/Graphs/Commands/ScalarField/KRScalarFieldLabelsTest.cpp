// Contour labels and the hover answer of the scalar field command.
#include <cmath>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingStyleFont.h"
#include "tests/app/Graphs/Commands/ScalarField/KRScalarFieldTestSupport.h"

namespace {
using field_test::FieldFixture;

// Packs the points into the 2 x (n + 1) array from which Path2D is built. Column 0 is a header
// with 0 and the point count, and the points follow from column 1. {0, 0}, {300, 0} becomes the
// columns (0, 2), (0, 0), (300, 0).
Path2D polyline(std::vector<_Point2D> points) {
    MutableDoubleArray a(2, long(points.size()) + 1, 1);
    a(0, 0) = 0;
    // The count must equal the number of point columns that follow, so it is taken from the same
    // vector that sets the array's width.
    a(1, 0) = double(points.size());
    for (size_t k = 0; k < points.size(); ++k) {
        a(0, long(k) + 1) = points[k].x;
        a(1, long(k) + 1) = points[k].y;
    }
    return Path2D(a);
}

TEST(ScalarFieldLabels, LabelsFollowTheLineAndReadUpright) {
    const auto font = VQDrawingStyleFont::styleWithFont("Liberation Sans", 10);
    const auto line = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1);
    struct Case {
        std::vector<_Point2D> points;
        double angle;
    };
    const Case cases[] = {
        {{{0, 0}, {300, 0}}, 0},
        {{{300, 0}, {0, 0}}, 0},  // running the other way: still upright
        {{{0, 0}, {200, 200}}, M_PI / 4},
        {{{200, 200}, {0, 0}}, M_PI / 4},
    };
    for (const Case& c : cases) {
        auto group = KRScalarFieldCommand::labelledContour(polyline(c.points), "12", font, 0, std::nullopt, line, 0, 100);
        ASSERT_TRUE(group);
        const auto texts = drawing_test::all<VQDrawingExpressionText>(group);
        ASSERT_FALSE(texts.empty());
        // Angles are in radians. The line from (200, 200) to (0, 0) runs at -3π/4, where text
        // would stand on its head; half a turn more gives the expected π/4.
        for (const auto& t : texts) EXPECT_NEAR(t->rotation(), c.angle, 1e-9);
        EXPECT_EQ(drawing_test::all<VQDrawingPathFromObj>(group).size(), 1u);
    }
    // With a border an outline copy comes first; without a line style only labels.
    auto bordered = KRScalarFieldCommand::labelledContour(polyline({{0, 0}, {300, 0}}), "12", font, 3,
                                                          VQColor::rgb(1, 1, 1), nullptr, 0, 100);
    ASSERT_TRUE(bordered);
    EXPECT_TRUE(drawing_test::all<VQDrawingPathFromObj>(bordered).empty());
    // Each label is paired with its outline copy, so the number of texts is even.
    EXPECT_EQ(drawing_test::all<VQDrawingExpressionText>(bordered).size() % 2, 0u);
    // A loop shorter than the minimum length: drawn whole, no label.
    auto shortLoop = KRScalarFieldCommand::labelledContour(polyline({{0, 0}, {30, 0}}), "12", font, 0, std::nullopt,
                                                           line, 50, 100);
    // The line is 30 long against the minimum of 50 passed here. The calls above pass 0, so length
    // holds back no label there.
    ASSERT_TRUE(shortLoop);
    EXPECT_TRUE(drawing_test::all<VQDrawingExpressionText>(shortLoop).empty());
}

TEST_F(FieldFixture, EveryKthContourIsLabelled) {
    // The x index runs fastest and each value equals its column, so a contour at 1.5 is the
    // vertical line x = 1.5.
    std::vector<std::string> values;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) values.push_back(std::to_string(i));
    uniform("0,0", "5,5", "1", values);
    // With colouring off and contouring on, the paths counted at the end of the test are the
    // contours themselves.
    command->includeColoring().setSelectionRecordUndo(false, false);
    command->includeContouring().setSelectionRecordUndo(true, false);
    command->contourValueOption().setTagRecordUndo(2, false);
    // All four levels lie strictly between the field's 0 and 4, so each gives one line.
    command->contourValuesList().setStringValueRecordUndo("0.5,1.5,2.5,3.5", false);
    auto* spacing = dynamic_cast<KRNumberInputController*>(command->objectWithName("Contour Label Spacing"));
    spacing->setNumberStringRecordUndo("20", false);
    struct Case {
        int option;
        const char* stride;
        int64_t k;
    };
    // Option 1 gives 0 and option 2 gives 1, whatever the stride field holds. Option 3 rounds the
    // field to the nearest whole number: 2.6 becomes 3, and 0.4 becomes 0, which means no labels.
    for (const Case c : {Case{1, "2", 0}, Case{2, "2", 1}, Case{3, "2.6", 3}, Case{3, "0.4", 0}}) {
        command->contourDrawValuesTextOption().setTagRecordUndo(c.option, false);
        dynamic_cast<KRNumberInputController*>(command->objectWithName("Contour Draw Values Text Stride"))
            ->setNumberStringRecordUndo(c.stride, false);
        EXPECT_EQ(command->contourLabelStride(), c.k) << c.option << " " << c.stride;
    }
    // The loop ends on option 3 with a stride of 0, so labelling has to be switched on again
    // before drawing.
    command->contourDrawValuesTextOption().setTagRecordUndo(2, false);
    auto labelled = drawing_test::all<VQDrawingExpressionText>(draw(command_test::squareInfo(0, 4, 0, 4)));
    EXPECT_FALSE(labelled.empty());
    // A spacing of 0 draws the contours without labels.
    spacing->setNumberStringRecordUndo("0", false);
    auto drawing = draw(command_test::squareInfo(0, 4, 0, 4));
    EXPECT_TRUE(drawing_test::all<VQDrawingExpressionText>(drawing).empty());
    EXPECT_EQ(drawing_test::all<VQDrawingPathFromObj>(drawing).size(), 4u);
}

TEST_F(FieldFixture, HoverNamesTheNearestNode) {
    // Three columns by two rows, x fastest: node (1, 1) is index 1 + 3 * 1 = 4, the fifth value,
    // 5.25.
    uniform("0,0", "3,2", "1", {"1", "2", "3", "4", "5.25", "6"});
    auto info = command_test::squareInfo(-0.5, 2.5, -0.5, 1.5);
    // The hover answer depends on this rectangle: the last check asks at x = 150, outside its
    // width of 100, and gets no dictionary.
    info->setAxisRect(VQRect{0, 0, 100, 100});
    // Nothing is drawn in this test, so the cache is filled by hand before the hover call.
    command->updateCacheXLinearYLinear(true, true);
    // Data (1.1, 0.9) is nearest node (1, 1).
    const platform::PropertyList answer =
        command->hoverInfoForPoint(_Point2D{info->transformX(1.1), info->transformY(0.9)}, 5, *info);
    ASSERT_TRUE(answer.isDictionary());
    EXPECT_EQ(answer.get("Info")->asString(), "5.25");
    EXPECT_GT(answer.get("Distance")->asReal(), 0);
    EXPECT_FALSE(command->hoverInfoForPoint(_Point2D{150, 50}, 5, *info).isDictionary());
}

}  // namespace
