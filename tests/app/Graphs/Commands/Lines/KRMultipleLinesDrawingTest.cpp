// Where a text block goes and what it draws: the positions inside a region,
// on the title lines and beside the plot, turned either way, at a data
// coordinate; the pixel grid; box, border and letter outline; the ranges and
// the room it takes; and the box as SVG read back and rendered.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ImageIO/ImageIO.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/app/Graphs/Commands/Lines/KRMultipleLinesTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_multiple_lines_drawing_test_file {

namespace {

using namespace text_test;
using command_test::textsOf;


// Builds a text block command, places it in a fixed plot and compares the corner, the drawn shapes
// and the reserved room with numbers worked out by hand. The plot is (50, 40, 300, 200) with y
// growing upwards, and the expected values put one x unit at 30 points and one y unit at 20.
// Settings are changed without recording undo, then the corner is asked for or the block is drawn,
// and the layout left behind supplies the measured width and height. The last test writes the
// drawing as SVG, reads its shapes back with a script and samples pixels of the rendered image.
struct TextDrawing : TextFixture {
    // The box corner for the information; the layout's width, height and alignment column.
    std::optional<_Point2D> origin(KRMultipleLinesCommand& c, const std::shared_ptr<VQ1DAdezDrawingInfo>& info) {
        // The layout is dropped first, so a setting changed since the last call can't be answered
        // from an older measurement.
        c.dropLayout();
        return c.boxOriginFor(*info);
    }
    // Reads the layout without a null check, so call it once an origin has been asked for or the
    // block has been drawn.
    double W(KRMultipleLinesCommand& c) { return c.layout()->boxWidth; }
    double H(KRMultipleLinesCommand& c) { return c.layout()->boxHeight; }
};

TEST_F(TextDrawing, InsideTheRegionByAnchorAndOffset) {
    auto c = add({"Note"});
    const auto info = plotInfo();  // plot (50, 40, 300, 200)
    // The offset runs inwards from the anchored corner: x = 50 + 10 = 60, and the box's top is 240
    // - 10 = 230. The returned point is the box's lower left corner, hence 230 - H.
    c->insideOffset().setPointStringRecordUndo("10,10", false);
    auto P = origin(*c, info);
    ASSERT_TRUE(P);
    EXPECT_EQ(P->x, 60);
    EXPECT_NEAR(P->y, 230 - H(*c), 1e-9) << "the box's top 10 below the plot's top";
    // From the right edge the offset counts to the left: 350 - 10 = 340. The width enters the
    // result once the alignment is 3, and then as a whole number.
    c->insideAnchor().setTagRecordUndo(1, false);
    EXPECT_EQ(origin(*c, info)->x, 340) << "upper right: the block starts 10 left of the edge and runs out";
    c->alignment().setTagRecordUndo(3, false);
    EXPECT_EQ(origin(*c, info)->x, 340 - std::round(W(*c))) << "right-aligned it ends there";
    c->alignment().setTagRecordUndo(1, false);
    struct Case {
        int32_t anchor;
        double x, yPlusHalfH;  // expected P.x, and P.y + H/2 for the centred rows
    };
    // In the middle a positive offset goes right and up: anchor 9 gives 200 + 10 = 210 and 140 +
    // 10 = 150. Anchor 5 keeps the left edge, 50 + 10 = 60. Anchor 8 stands on the bottom edge, 40
    // + 10 = 50, so its third number is not used.
    for (const Case& k : {Case{9, 210, 150}, Case{5, 60, 150}, Case{8, 210, 0}}) {
        c->insideAnchor().setTagRecordUndo(k.anchor, false);
        P = origin(*c, info);
        EXPECT_EQ(P->x, k.x) << k.anchor;
        if (k.anchor == 8) {
            EXPECT_EQ(P->y, 50);
        } else {
            EXPECT_NEAR(P->y + H(*c) / 2, k.yPlusHalfH, 1e-9) << k.anchor;
        }
    }
    c->insideAnchor().setTagRecordUndo(12, false);
    EXPECT_EQ(origin(*c, info)->x, 0) << "an anchor outside 1 to 9 takes the origin";
    c->position().setTagRecordUndo(21, false);
    // The figure's region begins at 0,0, so the lower left anchor with offset 10,10 gives exactly
    // 10,10.
    c->insideAnchor().setTagRecordUndo(3, false);
    EXPECT_EQ(origin(*c, info)->x, 10) << "the figure's region";
    EXPECT_EQ(origin(*c, info)->y, 10);
    // An offset that can't be read as two numbers leaves the block without an origin, even at the
    // positions that take their place from other settings.
    c->insideOffset().setPointStringRecordUndo("a,1", false);
    // The comma expression sets the position while the argument is being evaluated, so the origin
    // is computed for the new position.
    for (int32_t position : {1, 3, 4, 5, 10, 13, 22, 30})
        EXPECT_FALSE(origin(*c, (c->position().setTagRecordUndo(position, false), info))) << position;
    // The offset is made readable again, so the missing origin below can come from the position
    // alone.
    c->insideOffset().setPointStringRecordUndo("0,0", false);
    c->position().setTagRecordUndo(2, false);
    EXPECT_FALSE(origin(*c, info)) << "not a position";
}

TEST_F(TextDrawing, TurnedBoxesCoverTheRegionCornerTheyAreAnchoredIn) {
    auto c = add({"Up", "the side"});
    const auto info = plotInfo();
    c->position().setTagRecordUndo(22, false);  // inside, counter-clockwise
    c->insideAnchor().setTagRecordUndo(3, false);
    auto group = draw(*c, info);
    ASSERT_TRUE(group);
    // After a quarter turn the drawing box has swapped sides: its width is the text's height and
    // its height the text's width.
    VQRect box = *c->layout()->drawingBox;
    EXPECT_NEAR(box.x, 50, 1e-9);
    EXPECT_NEAR(box.y, 40, 1e-9);
    EXPECT_NEAR(box.width, H(*c), 1e-9);
    EXPECT_NEAR(box.height, W(*c), 1e-9);
    // A positive angle turns counter-clockwise, here by a quarter turn.
    EXPECT_NEAR(group->rotation(), 3.141592653589793 / 2, 1e-12);
    c->position().setTagRecordUndo(23, false);  // clockwise
    // Anchored upper left, the turned box must touch x = 50 and the plot's top, 40 + 200 = 240.
    // The top is checked through y + height because the text's width now sets the height.
    c->insideAnchor().setTagRecordUndo(2, false);
    draw(*c, info);
    box = *c->layout()->drawingBox;
    EXPECT_NEAR(box.x, 50, 1e-9);
    EXPECT_NEAR(box.y + box.height, 240, 1e-9);
    EXPECT_NEAR(box.height, W(*c), 1e-9);

    // Beside the y-axis titles, both turns cover the same rectangle.
    info->setStartOfYTitles(20);
    // Held as optionals, since a position that can't be drawn leaves no box. Both are asserted
    // before they are compared.
    std::optional<VQRect> boxes[2];
    for (int k : {0, 1}) {
        c->position().setTagRecordUndo(k ? 6 : 5, false);
        draw(*c, info);
        boxes[k] = c->layout()->drawingBox;
    }
    ASSERT_TRUE(boxes[0] && boxes[1]);
    EXPECT_NEAR(boxes[0]->x, boxes[1]->x, 1e-9);
    EXPECT_NEAR(boxes[0]->y, boxes[1]->y, 1e-9);
    EXPECT_NEAR(boxes[0]->x + boxes[0]->width, 20, 1e-9) << "left of the plot the box ends at the title line";
}

TEST_F(TextDrawing, TitleLinesAndTheEdgesOfThePlot) {
    auto c = add({"Title"});
    const auto info = plotInfo();
    info->setStartOfXTitles(20);
    info->setYValueForOverallTitle(260);
    // The offset points away from the plot. Below, the box's top is at 20 - 4 = 16; above the
    // title line its bottom is at 260 + 4 = 264, and directly above the plot at 240 + 4 = 244.
    c->leftRightYOffset().setNumberStringRecordUndo("4", false);
    c->position().setTagRecordUndo(3, false);
    auto P = origin(*c, info);
    EXPECT_NEAR(P->y + H(*c), 16, 1e-9) << "hanging 4 below the x-title line";
    EXPECT_EQ(P->x, 200) << "centred on the plot";
    c->position().setTagRecordUndo(10, false);
    EXPECT_EQ(origin(*c, info)->y, 264) << "standing 4 above the title line";
    c->position().setTagRecordUndo(11, false);
    EXPECT_EQ(origin(*c, info)->y, 244);
    // With anchor 4 the x value decides: 50 + 2 * 30 = 110. An offset that was added would show as
    // 117.
    c->leftRightAnchor().setTagRecordUndo(4, false);
    c->xValue().setNumberStringRecordUndo("2", false);
    c->leftRightXOffset().setNumberStringRecordUndo("7", false);
    EXPECT_NEAR(origin(*c, info)->x, 110, 1e-9) << "the x value, not shifted by the offset";
    // Without an x range the value can't be turned into a place, so there is no origin. The flag
    // is put back because the checks below need a usable plot.
    info->setXIsEmpty(true);
    EXPECT_FALSE(origin(*c, info));
    info->setXIsEmpty(false);

    // Beside the plot: the middle between the bottom base line and the top cap height on the y value.
    c->position().setTagRecordUndo(16, false);
    c->topBottomAnchor().setTagRecordUndo(4, false);
    // The y value 5 lies at 40 + 5 * 20 = 140.
    c->yValue().setNumberStringRecordUndo("5", false);
    P = origin(*c, info);
    const auto& layout = *c->layout();
    // With a single line the bottom base line and the top capitals belong to the same line, so the
    // middle is half a cap height above its base line.
    EXPECT_NEAR(P->y + layout.lines[0].position.y + layout.capHeight / 2, 140, 1e-9);
    EXPECT_EQ(P->x, 350);
    c->position().setTagRecordUndo(13, false);
    // 50 - 3 = 47, where beside the right edge the block began at 350 with no offset.
    c->topBottomXOffset().setNumberStringRecordUndo("3", false);
    EXPECT_EQ(origin(*c, info)->x, 47) << "left of the plot the offset moves it further left";
}

TEST_F(TextDrawing, AtACoordinateTheTopLinesCapitalsAreCentredOnThePoint) {
    auto c = add({"here", "and here"});
    const auto info = plotInfo();
    c->position().setTagRecordUndo(30, false);
    // The coordinate 5,5 is the point (200, 140). Alignment 3 ends the box there, so its corner is
    // one box width to the left.
    c->insideCoordinate().setPointStringRecordUndo("5,5", false);
    c->insideCoordinateAlignment().setTagRecordUndo(3, false);
    const auto P = origin(*c, info);
    ASSERT_TRUE(P);
    EXPECT_NEAR(P->x, 200 - W(*c), 1e-9);
    // The first line is centred on the point and the second hangs below it; centring the whole
    // block would give a higher corner.
    EXPECT_NEAR(P->y + c->layout()->lines[0].position.y + c->layout()->capHeight / 2, 140, 1e-9);
    // x = -3 lies at 50 - 90 = -40, and the right-aligned box ends there, so no part of it reaches
    // the plot.
    c->insideCoordinate().setPointStringRecordUndo("-3,5", false);
    EXPECT_FALSE(origin(*c, info)) << "a box outside the plot";
    c->insideCoordinateAlignment().setTagRecordUndo(1, false);
    // 9.9 lies at 50 + 297 = 347, so a left-aligned box starts 3 points before the plot's edge and
    // runs past it.
    c->insideCoordinate().setPointStringRecordUndo("9.9,5", false);
    EXPECT_TRUE(origin(*c, info)) << "a box that only partly overlaps is drawn whole";

    // The coordinate widens the data ranges, so the axes make room for it. The ranges are read
    // after the update, which has to run again after a change.
    c->insideCoordinate().setPointStringRecordUndo("3,5", false);
    c->updateDataXLinearYLinear(true, true);
    EXPECT_EQ(c->domainRangeXLinearYLinear(true, true).minR, 3);
    EXPECT_EQ(c->valueRangeXLinearYLinear(true, true).maxR, 5);
    // The first flag says that x is not linear, and a negative x then yields no range.
    c->insideCoordinate().setPointStringRecordUndo("-1,5", false);
    c->updateDataXLinearYLinear(false, true);
    EXPECT_FALSE(c->domainRangeXLinearYLinear(false, true).couldBeFound);
    c->position().setTagRecordUndo(1, false);
    c->updateDataXLinearYLinear(true, true);
    EXPECT_FALSE(c->valueRangeXLinearYLinear(true, true).couldBeFound) << "only the coordinate asks for room";
}

TEST_F(TextDrawing, WithABorderTheCornerFallsOnThePixelGrid) {
    auto c = add();
    const auto info = plotInfo();
    // At scale 2 a device pixel is 0.5 wide, so the grid lines lie at multiples of 0.5 and the
    // pixel centres at .25 and .75.
    info->setPrepareForScale(2);
    const _Point2D P{10.3, 20.7};
    EXPECT_EQ(c->snappedToPixels(P, *info)->x, 10.3) << "no border: not moved";
    c->borderStyle().lineTypeController()->setTagRecordUndo(KRLineStyleInputController::kSolid, false);
    // 10.3 is 20.6 pixels, inside pixel 20, whose centre is 20.5 / 2 = 10.25. 20.7 is 41.4 pixels,
    // which gives 41.5 / 2 = 20.75.
    c->borderStyle().lineWidthController()->setNumberStringRecordUndo("0.5", false);
    EXPECT_EQ(c->snappedToPixels(P, *info)->x, 10.25) << "one device pixel: pixel centres";
    EXPECT_EQ(c->snappedToPixels(P, *info)->y, 20.75);
    // Now the corner goes to the nearest multiple of 0.5: 20.6 pixels round to 21, which is 10.5,
    // and 41.4 round to 41, which is 20.5.
    c->borderStyle().lineWidthController()->setNumberStringRecordUndo("2", false);
    EXPECT_EQ(c->snappedToPixels(P, *info)->x, 10.5) << "two device pixels: pixel corners";
    EXPECT_EQ(c->snappedToPixels(P, *info)->y, 20.5);
}

TEST_F(TextDrawing, BoxWidthOutlineAndTheRoomTaken) {
    auto c = add({"Label"});
    const auto info = plotInfo();
    c->background().fillStyle().setTagRecordUndo(100, false);
    c->offsetColor().setColorTypeRecordUndo(KRColorSelectorController::kSpecified, false);
    c->offsetColor().setColorRecordUndo(VQColor::rgb(1, 1, 0), false);
    struct Case {
        const char* width;
        double stroke;  // 0: no outline copy
    };
    // The stroke is twice the width, because a stroke lies half on either side of the outline: 2
    // gives 4. It is capped at 600, so 500 doesn't give 1000. A negative or infinite width draws
    // the text once, without the outline copy.
    for (const Case& k : {Case{"500", 600}, Case{"2", 4}, Case{"-3", 0}, Case{"1/0", 0}}) {
        c->offsetWidth().setNumberStringRecordUndo(k.width, false);
        const auto texts = textsOf(draw(*c, info));
        // The count is asserted before the first text is used. With an outline there are two
        // texts, and the stroked copy comes first.
        ASSERT_EQ(texts.size(), k.stroke ? 2u : 1u) << k.width;
        if (k.stroke) {
            EXPECT_EQ(texts[0]->strokeWidth(), k.stroke);
        }
    }
    // "Box Width" exactly: used when positive and finite.
    c->background().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    // Draws anew and returns the width of the first rectangle found depth first, which is the
    // background box now that the fill is solid. The result is empty if nothing in the tree is a
    // rectangle.
    auto boxWidth = [&] {
        auto group = draw(*c, info);
        // A std::function, because the search calls itself for nested groups and a lambda held by
        // auto can't name itself.
        std::function<std::optional<double>(const VQDrawingBasic::Ptr&)> find = [&](const VQDrawingBasic::Ptr& n)
            -> std::optional<double> {
            if (auto r = std::dynamic_pointer_cast<VQDrawingPathRectangle>(n)) return r->boundingRectangle().width;
            if (auto g = std::dynamic_pointer_cast<VQDrawingGroup>(n))
                for (const auto& child : g->children())
                    if (auto w = find(child)) return w;
            return std::nullopt;
        };
        return find(group);
    };
    const std::optional<double> natural = boxWidth();
    ASSERT_TRUE(natural);
    // The padding of 0.7 font sizes is added to the text's width before rounding, so the sum is
    // rounded once.
    EXPECT_NEAR(*natural, std::round(0.7 * c->layout()->fontSize + W(*c)), 1e-9);
    c->boxWidth().setTagRecordUndo(2, false);
    // Zero, a negative number and an unreadable text all fall back to the natural width.
    for (const char* v : {"0", "-5", "x"}) {
        c->boxWidthExactly().setNumberStringRecordUndo(v, false);
        EXPECT_NEAR(*boxWidth(), *natural, 1e-9) << v;
    }
    // The given width is the whole box; no padding is added to it.
    c->boxWidthExactly().setNumberStringRecordUndo("150", false);
    EXPECT_NEAR(*boxWidth(), 150, 1e-9);

    // Room beside the plot.
    c->position().setTagRecordUndo(4, false);
    // The spaces are worked out by this update, so it is repeated after each change of position or
    // offset below.
    c->updateDataXLinearYLinear(true, true);
    EXPECT_EQ(c->spaceForYAxis(), 3) << "a left-aligned y title with offset 0";
    c->position().setTagRecordUndo(3, false);
    c->leftRightYOffset().setNumberStringRecordUndo("5", false);
    c->updateDataXLinearYLinear(true, true);
    EXPECT_NEAR(c->spaceForXAxis(), H(*c) + 5, 1e-9);
    EXPECT_EQ(c->spaceForPlotTitle(), 0);
    // The offset 5 set for the x title still applies, so the same room, H + 5, is now asked for
    // above the plot.
    c->position().setTagRecordUndo(11, false);
    c->updateDataXLinearYLinear(true, true);
    EXPECT_NEAR(c->spaceForPlotTitle(), H(*c) + 5, 1e-9) << "above, without split axes";
}

// Prints one line per rect or path: the kind, then x, y, width and height with y growing upwards.
// SVG counts y downwards, so in a picture 300 high a rect at y 10 with height 20 comes out at 270.
// A path is reduced to the bounds of its numbers taken in pairs, which holds for absolute
// coordinates written as x y pairs.
constexpr const char* kSVGReader = R"PY(
import re, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
height = float(re.sub('[a-z]', '', root.get('height')))
for node in root.iter():
    tag = node.tag.split('}')[-1]
    if tag == 'rect':
        x, y, w, h = (float(node.get(k)) for k in ('x', 'y', 'width', 'height'))
        print('rect %.3f %.3f %.3f %.3f' % (x, height - y - h, w, h))
    elif tag == 'path':
        nums = [float(t) for t in re.findall(r'-?[0-9.]+(?:e-?[0-9]+)?', node.get('d'))]
        xs, ys = nums[0::2], [height - v for v in nums[1::2]]
        print('path %.3f %.3f %.3f %.3f' % (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))
)PY";

TEST_F(TextDrawing, TheBoxAsSVGReadsBackAndRenders) {
    views_test::requireTool("/usr/bin/rsvg-convert");
    auto c = add({"Box", "of text"});
    // A blue fill and a red border, so that the pixels read at the end tell the two apart.
    c->background().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    c->background().fillColor().setColorTypeRecordUndo(KRColorSelectorController::kSpecified, false);
    c->background().fillColor().setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    c->borderStyle().lineTypeController()->setTagRecordUndo(KRLineStyleInputController::kSolid, false);
    c->borderStyle().lineColorController()->setColorTypeRecordUndo(KRColorSelectorController::kSpecified, false);
    c->borderStyle().lineColorController()->setColorRecordUndo(VQColor::rgb(1, 0, 0), false);
    c->borderStyle().lineWidthController()->setNumberStringRecordUndo("2", false);
    c->insideOffset().setPointStringRecordUndo("20,20", false);
    const auto info = plotInfo();
    auto group = draw(*c, info);
    ASSERT_TRUE(group);
    const VQRect P = *c->layout()->drawingBox;
    // The drawing box covers the text alone, and the painted box is wider by the padding. The left
    // padding and the full width are rounded separately: for font size 12 and text width 30.3 the
    // padding is 4 and the width round(38.7) = 39. The height gets no padding.
    const double pad = std::round(0.35 * c->layout()->fontSize), bw = std::round(0.7 * c->layout()->fontSize + P.width);
    const VQRect box{P.x - pad, P.y, bw, P.height};

    const auto dir = ambrel_test::freshDir("text-box-svg");
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the script opens it.
    std::ofstream(dir / "box.svg") << group->svgForm(400, 300);
    std::ofstream(dir / "read.py") << kSVGReader;
    const auto read = ambrel_test::run("/usr/bin/python3 " + (dir / "read.py").string() + " " + (dir / "box.svg").string());
    ASSERT_EQ(read.status, 0) << read.output;
    std::istringstream in(read.output);
    std::vector<std::array<double, 4>> shapes;
    // The kind is read and dropped: the fill and the border may come as rect or path, and what
    // counts is their bounds.
    for (std::string kind; in >> kind;) {
        std::array<double, 4> r{};
        in >> r[0] >> r[1] >> r[2] >> r[3];
        shapes.push_back(r);
    }
    ASSERT_GE(shapes.size(), 2u) << read.output;
    // The first two shapes in document order must both be the expected box.
    for (size_t k : {0u, 1u}) {
        EXPECT_NEAR(shapes[k][0], box.x, 0.01) << read.output;
        EXPECT_NEAR(shapes[k][1], box.y, 0.01);
        EXPECT_NEAR(shapes[k][2], box.width, 0.01);
        EXPECT_NEAR(shapes[k][3], box.height, 0.01);
    }

    const auto result =
        ambrel_test::run("/usr/bin/rsvg-convert -o " + (dir / "box.png").string() + " " + (dir / "box.svg").string());
    ASSERT_EQ(result.status, 0) << result.output;
    auto image = platform::ImageIO::decodeFile(dir / "box.png");
    ASSERT_TRUE(image);
    // Transparent pixels turn white here, which is what the check outside the box relies on.
    auto png = image->opaqueCopyOnWhite();
    // Pixels per drawing unit, from the width 400 given to the SVG: an image 800 pixels wide gives
    // 2.
    const double k = png->pixelsWide() / 400.0;
    auto pixel = [&](double x, double y) {
        const views_test::Pixel p = views_test::pixelAt(*png, x, y, k);
        return std::array<int, 3>{p.r, p.g, p.b};
    };
    // The border is 2 wide and centred on the box's edge, so it reaches 1 unit inwards; 2.5 units
    // in from the corner the fill shows.
    const auto inside = pixel(box.x + 2.5, box.y + 2.5);
    EXPECT_TRUE(inside[2] > 200 && inside[0] < 60) << "the fill";
    // y grows upwards, so y + height is the top edge, sampled halfway along.
    const auto edge = pixel(box.x + box.width / 2, box.y + box.height);
    EXPECT_TRUE(edge[0] > 200 && edge[2] < 60) << "the border on top";
    // 4 units to the left is well past the 1 unit of border outside the box.
    const auto outside = pixel(box.x - 4, box.y + box.height / 2);
    EXPECT_TRUE(outside[0] > 200 && outside[1] > 200 && outside[2] > 200) << "nothing outside";
}

}  // namespace

}  // namespace kr_multiple_lines_drawing_test_file
