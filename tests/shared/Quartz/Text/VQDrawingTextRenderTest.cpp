// Rendered samples of plain, typeset and multi-line text compared with
// reference images that were made once and looked at by eye.
#include <gtest/gtest.h>

#include <cmath>

#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "tests/shared/Quartz/Text/TextTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_text_render_test_file {

namespace {

using text_test::style;

constexpr double kPi = 3.14159265358979323846;

// A small red cross on the anchor.
void addAnchor(VQDrawingGroup& group, _Point2D p) {
    auto red = VQDrawingStyleCurve::createWithColor(VQColor::rgb(1, 0, 0), 0.5);
    group.addObject(VQDrawingPath::singleLineFrom({p.x - 3, p.y}, {p.x + 3, p.y}));
    group.addObject(VQDrawingPath::singleLineFrom({p.x, p.y - 3}, {p.x, p.y + 3}));
    // Styles the two lines just added by counting back from the end, so the group must append new
    // objects. There are always at least two at this point, so the subtraction cannot go below
    // zero.
    for (size_t i = group.count() - 2; i < group.count(); ++i)
        std::static_pointer_cast<VQDrawingPath>(group.objectAtIndex(i))->setStyle(red);
}

VQDrawingGroup::Ptr formulaSheet() {
    const char* formulas[] = {
        "\\frac12 + \\frac{a+b}{c}",  "abc^2 + x_{ij}^2",        "\\sqrt{x^2+1} = \\sqrt[3]{y}",
        "\\Isotope[238][92]{U}",       "\\sum_{i=1}^n x_i",        "\\int_0^1 f(x) dx",
        "\\lim_{x\\to0} \\sin x / x",  "\\alpha\\beta\\gamma \\infty \\le \\pm",
        "\\overline{ab} \\underline{cd} \\sout{ef}", "\\underbrace{abc}_{n} \\overbrace{xyz}^{m}",
        "\\vec{v} \\hat{x} \\tilde{y} \\dot{z} \\bar{w}", "a\\to b \\Rightarrow c \\leftrightarrow d \\mapsto e",
        "\\uparrow\\downarrow\\nearrow\\longrightarrow", "\\red red \\blue blue {\\rgb{0,0.5,0}green} black",
        "\\bf bold \\it italic \\rm plain", "x^{y^{z}} e^{i\\pi} \\{a\\}",
    };
    auto sheet = VQDrawingGroup::create();
    int i = 0;
    for (const char* text : formulas) {
        // Two columns 200 apart, rows 46 apart from the top down: formula 3 stands at x = 210, y =
        // 380 - 46 = 334. The sixteen formulas end at y = 58, and one more row would fit at y = 12
        // before the sheet leaves the image.
        const _Point2D at{10.0 + (i % 2) * 200, 380.0 - (i / 2) * 46};
        // Vertical alignment 2 puts the baseline on the anchor, so each cross marks the left end
        // of its formula's baseline.
        sheet->addObject(VQDrawingExpressionText::stringAtPoint(text, at, style(14), 0, 2));
        addAnchor(*sheet, at);
        ++i;
    }
    return sheet;
}

VQDrawingGroup::Ptr plainSheet() {
    auto sheet = VQDrawingGroup::create();
    const char* alignments[] = {"Left", "Right", "Center"};
    for (int h = 0; h < 3; ++h)
        for (int v = 0; v < 3; ++v) {
            // One column per horizontal and one row per vertical alignment: h = 2, v = 1 stands at
            // {330, 180}. The label names its own combination, so a wrong placement can be read
            // off the image.
            const _Point2D at{70.0 + 130 * h, 220.0 - 40 * v};
            sheet->addObject(VQDrawingText::stringAtPoint(std::string(alignments[h]) + " Hxg " + std::to_string(v), at,
                                                          style(13), h, v));
            addAnchor(*sheet, at);
        }
    auto scripts = VQDrawingText::stringAtPoint("H_2O x^2 x_i^2 e^{10} a_{ij}", {20, 80}, style(16), 0, 2);
    // Called for its effect on the node, as its result is not used. It has to come before the
    // sheet is drawn for the scripts to show.
    scripts->shouldDrawSubSuperScript();
    sheet->addObject(scripts);
    addAnchor(*sheet, {20, 80});
    // The symbol names are replaced in the string before the node is made, which then receives
    // finished text. The node is centred on its anchor and turned by 45 degrees about it.
    auto turned = VQDrawingText::stringAtPoint(VQDrawingText::substituteSymbols("Turned \\alpha \\euro"), {330, 40},
                                               style(12, VQColor::rgb(0, 0, 0.8)), 2, 1, kPi / 4);
    sheet->addObject(turned);
    addAnchor(*sheet, {330, 40});
    return sheet;
}

VQDrawingGroup::Ptr multiLineSheet() {
    auto sheet = VQDrawingGroup::create();
    auto yellow = VQDrawingStyleCurve::fillWithColor(VQColor::rgb(1, 1, 0.6));
    const char* text = "First line\nx^2 second\nthird";
    for (int a = 0; a < 3; ++a) {
        const _Point2D at{80.0 + 130 * a, 200};
        VQMultiLineTextOptions o;
        // The block and its lines get the same alignment: for a = 1 the block ends at the anchor
        // and its lines are flush right. The three anchors are 130 apart.
        o.alignment = a;
        o.blockAlignment = a;
        o.background = yellow;
        sheet->addObject(VQDrawingExpressionText::multiLineString(text, at, style(12), o));
        addAnchor(*sheet, at);
    }
    VQMultiLineTextOptions outline;
    outline.outlineColor = VQColor::rgb(0.8, 0, 0);
    outline.outlineWidth = 0.6;
    outline.vAlignment = 2;
    // The fraction and the overline bring bars as well as glyphs into the outlined text.
    sheet->addObject(VQDrawingExpressionText::multiLineString("Outline \\frac{1}{2}\\overline{x}", {20, 60},
                                                              style(24), outline));
    VQMultiLineTextOptions turned;
    turned.background = yellow;
    // Both lines and their box turn together by a quarter about the anchor {370, 60}, which the
    // cross marks.
    turned.rotation = kPi / 2;
    turned.alignment = turned.blockAlignment = 2;
    sheet->addObject(VQDrawingExpressionText::multiLineString("Turned\nlabel", {370, 60}, style(12), turned));
    addAnchor(*sheet, {370, 60});
    // With a background even a single line comes back as a group of box and text, so this covers
    // the one-line box beside the boxes of several lines above.
    auto single = VQDrawingExpressionText::multiLineString("y = \\sqrt{x}", {250, 40}, style(12), yellow, 0, 2);
    sheet->addObject(single);
    addAnchor(*sheet, {250, 40});
    return sheet;
}

class TextRender : public ::testing::Test {
protected:
    void SetUp() override { VQDrawingTextInitialization(); }
};

} // namespace

TEST_F(TextRender, TypesetFormulasMatchTheirReference) {
    // The image size belongs to the coordinates in formulaSheet(): a change of either, or of an
    // anchor there, no longer fits the stored reference.
    auto image = text_test::renderOnWhite(*formulaSheet(), 400, 400);
    text_test::expectMatchesReference(*image, "typeset-formulas");
}

TEST_F(TextRender, PlainTextAlignmentsScriptsAndRotationMatchTheirReference) {
    auto image = text_test::renderOnWhite(*plainSheet(), 400, 250);
    // The name selects the stored reference image, so every sheet needs a name of its own.
    text_test::expectMatchesReference(*image, "plain-text");
}

TEST_F(TextRender, MultiLineTextBackgroundsAndOutlinesMatchTheirReference) {
    auto image = text_test::renderOnWhite(*multiLineSheet(), 400, 250);
    text_test::expectMatchesReference(*image, "multi-line-text");
}

}  // namespace vq_drawing_text_render_test_file
