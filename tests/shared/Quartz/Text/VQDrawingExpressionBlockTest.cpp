// Layout of the typeset blocks: sizes of scripts, fractions and roots,
// script places, fractions, lists, roots, icons and decorations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "shared/Quartz/Text/VQDrawingExpressionBlockCommandIcon.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockCommandOverUnder.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockFraction.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockList.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockScripts.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockSquareRoot.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockString.h"
#include "tests/shared/Quartz/Text/TextTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace vq_drawing_expression_block_test_file {

namespace {

constexpr double kPi = 3.14159265358979323846;
using Block = VQDrawingExpressionBlock;

// The frames read by the tests exist only after prepareForFontStyle, so trees are made through
// this helper. A text that gives no tree returns null without layout.
Block::Ptr laidOut(const std::string& text, VQDrawingStyleFont::Ptr s = text_test::style(12)) {
    auto block = Block::createFromString(text);
    if (block) block->prepareForFontStyle(s);
    return block;
}

// Every block of the tree, parents before children, in drawing order.
void collect(const Block* b, std::vector<const Block*>& out) {
    // Absent scripts, roots and arguments come in as null, so the calls below need no checks of
    // their own.
    if (!b) return;
    out.push_back(b);
    if (auto l = dynamic_cast<const VQDrawingExpressionBlockList*>(b))
        for (const auto& c : l->listOfExpressionBlocks()) collect(c.get(), out);
    // The casts are separate tests, not an else chain, so a block that fits several kinds has its
    // children collected under each. For "x^{y^z}" the order is the outer scripts, x, the inner
    // scripts, y, z.
    if (auto s = dynamic_cast<const VQDrawingExpressionBlockScripted*>(b)) {
        collect(s->mainBlock().get(), out);
        collect(s->superscript().get(), out);
        collect(s->subscript().get(), out);
    }
    if (auto f = dynamic_cast<const VQDrawingExpressionBlockFraction*>(b)) {
        collect(f->numerator().get(), out);
        collect(f->denominator().get(), out);
    }
    if (auto r = dynamic_cast<const VQDrawingExpressionBlockSquareRoot*>(b)) {
        collect(r->argument().get(), out);
        collect(r->root().get(), out);
    }
    // Decorations have no branch of their own: the "abc" under an underbrace is reached as the
    // argument of a command.
    if (auto c = dynamic_cast<const VQDrawingExpressionBlockCommand*>(b)) collect(c->argument().get(), out);
}

// Matches the whole text of a block, never a part of it, so a test must know how the parser cuts
// its runs: "ab" would not be found in "abc". The pointer belongs to the tree, which has to
// outlive it. Null means no match, and most callers dereference the result at once.
const VQDrawingExpressionBlockString* stringBlock(const Block::Ptr& tree, const std::string& text) {
    std::vector<const Block*> all;
    collect(tree.get(), all);
    for (const Block* b : all)
        if (auto s = dynamic_cast<const VQDrawingExpressionBlockString*>(b); s && s->string() == text) return s;
    return nullptr;
}

// Gives the outermost and leftmost block of the kind, the tree itself included, and also accepts
// classes derived from T. Like stringBlock it returns a borrowed pointer, or null.
template <class T>
const T* first(const Block::Ptr& tree) {
    std::vector<const Block*> all;
    collect(tree.get(), all);
    for (const Block* b : all)
        if (auto t = dynamic_cast<const T*>(b)) return t;
    return nullptr;
}

// Heights grow upwards and baseLine() counts from the bottom of the block's frame. A frame at y 3
// with a baseline of 2 has its baseline at 5 in the tree.
double baselineOf(const Block* b) { return b->frame().y + b->baseLine(); }
// The styled blocks report their font as LiberationSans while expected values are measured with
// Helvetica. The tolerance of 1e-9 holds only as long as both names give the same metrics.
double xHeight12() { return platform::GraphicsFont::named("Helvetica", 12)->xHeight(); }

class TypesetBlocks : public ::testing::Test {
protected:
    // Messages outlive a test, so they are emptied here; otherwise a check for a message could be
    // met by one from an earlier test.
    void SetUp() override { quartz_test::clearMessages(); }
};

} // namespace

TEST_F(TypesetBlocks, ScriptsFractionsAndRootsShrinkTheirFonts) {
    // Each level of script shrinks the size already reached, not the size of the text: 12 gives 9,
    // and 9 gives 6.75, which is rounded to 7.
    auto scripts = laidOut("x^{y^z}");
    EXPECT_EQ(stringBlock(scripts, "x")->style()->fontSize(), 12);
    EXPECT_EQ(stringBlock(scripts, "y")->style()->fontSize(), 9);
    EXPECT_EQ(stringBlock(scripts, "z")->style()->fontSize(), 7);  // round(0.75 x 9)
    auto fraction = laidOut("\\frac ab");
    // 10.2 is 0.85 of 12. Both operands shrink alike.
    EXPECT_EQ(stringBlock(fraction, "a")->style()->fontSize(), 10);  // round(10.2)
    EXPECT_EQ(stringBlock(fraction, "b")->style()->fontSize(), 10);
    auto root = laidOut("\\sqrt[3]{x}");
    // The index is set at half the size of the text, while the argument keeps the full size.
    EXPECT_EQ(stringBlock(root, "3")->style()->fontSize(), 6);
    EXPECT_EQ(stringBlock(root, "x")->style()->fontSize(), 12);
}

TEST_F(TypesetBlocks, ScriptsStandAboveAndBelowTheBaseline) {
    const double xh = xHeight12();
    struct Row {
        const char* text;
        const char* superscript;  // its text, or none
        double subDrop;           // in x-heights, for the subscript "2"
    } rows[] = {{"x^3", "3", 0}, {"x_2", nullptr, 0.4}, {"x_2^3", "3", 0.6}, {"x^3_2", "3", 0.6}};
    // A lone subscript drops 0.4 x-heights, one that shares its main with a superscript drops 0.6,
    // and the last two rows show that the order in the markup does not matter. The superscript
    // rises 0.85 in either case and starts at the right edge of the main.
    for (const auto& r : rows) {
        auto tree = laidOut(r.text);
        const auto* x = stringBlock(tree, "x");
        const double base = baselineOf(x);
        if (r.superscript) {
            const auto* s = stringBlock(tree, r.superscript);
            EXPECT_NEAR(baselineOf(s) - base, 0.85 * xh, 1e-9) << r.text;
            EXPECT_NEAR(s->frame().x, x->frame().x + x->frame().width, 1e-9) << r.text;
        }
        // A drop of 0 marks a row without a subscript; looking up "2" there would give null.
        if (r.subDrop > 0) {
            EXPECT_NEAR(base - baselineOf(stringBlock(tree, "2")), r.subDrop * xh, 1e-9) << r.text;
        }
        // A finished layout has its lower left corner at the origin. Other tests rely on this when
        // they compare a child's place with a bare width or baseline.
        EXPECT_EQ(tree->frame().x, 0);
        EXPECT_EQ(tree->frame().y, 0);
    }
    // On a slanted font the superscript moves right and the subscript left.
    auto italic = VQDrawingStyleFont::styleWithFont("LiberationSans-Italic", 12, VQColor::rgb(0, 0, 0));
    auto tree = laidOut("x_2^3", italic);
    const auto* x = stringBlock(tree, "x");
    // The slant is taken as 12 degrees, so t is about 0.213. With an x-height of 6 the
    // superscript, raised 5.1, moves right by about 1.08, and the subscript, lowered 3.6, moves
    // left by about 0.77.
    const double t = std::tan(12 * kPi / 180), right = x->frame().x + x->frame().width;
    EXPECT_NEAR(stringBlock(tree, "3")->frame().x - right, 0.85 * xh * t, 1e-9);
    EXPECT_NEAR(stringBlock(tree, "2")->frame().x - right, -0.6 * xh * t, 1e-9);
}

TEST_F(TypesetBlocks, IsotopeScriptsEndAtTheLeftOfTheMain) {
    auto tree = laidOut("\\Isotope[238][92]{U}");
    const auto* u = stringBlock(tree, "U");
    const auto* mass = stringBlock(tree, "238");
    const auto* number = stringBlock(tree, "92");
    // Both scripts are aligned at their right ends, so the shorter "92" starts further right than
    // "238".
    EXPECT_NEAR(mass->frame().x + mass->frame().width, u->frame().x, 1e-9);
    EXPECT_NEAR(number->frame().x + number->frame().width, u->frame().x, 1e-9);
    EXPECT_GT(baselineOf(mass), baselineOf(u));
    EXPECT_LT(baselineOf(number), baselineOf(u));
    // The width is counted from the tree's left edge to the right edge of the main, so the room
    // taken by the scripts is part of it.
    EXPECT_NEAR(tree->frame().width, u->frame().x + u->frame().width, 1e-9);
}

TEST_F(TypesetBlocks, FractionsCentreTheNarrowerOperandAboveTheBaseline) {
    auto tree = laidOut("\\frac{abcd}{e}");
    const auto* f = first<VQDrawingExpressionBlockFraction>(tree);
    const auto* a = stringBlock(tree, "abcd");
    const auto* e = stringBlock(tree, "e");
    // The wider operand alone sets the width. With operands 20 and 6 wide, the narrower one would
    // start at 7 to share the centre at 10.
    EXPECT_DOUBLE_EQ(f->frame().width, a->frame().width);
    EXPECT_NEAR(e->frame().x + e->frame().width / 2, f->frame().width / 2, 1e-9);
    // The denominator rests on the bottom of the frame and the numerator's top closes it, with the
    // rule in between.
    EXPECT_EQ(e->frame().y, 0);
    EXPECT_GT(a->frame().y, f->lineAt());
    EXPECT_NEAR(f->lineAt() - f->baseLine(), 0.5 * xHeight12(), 1e-9);  // rule half an x-height above the baseline
    EXPECT_NEAR(f->frame().height, a->frame().y + a->frame().height, 1e-9);
    // Thickness and height of the rule come from the font of the surrounding text at 12, although
    // the operands are set at 10.
    EXPECT_NEAR(f->lineThickness(), platform::GraphicsFont::named("Helvetica", 12)->underlineThickness(), 1e-12);
}

TEST_F(TypesetBlocks, ListsSetTheirBlocksOnOneBaseline) {
    auto tree = laidOut("ab\\frac12c");
    const auto* list = first<VQDrawingExpressionBlockList>(tree);
    ASSERT_TRUE(list);
    // Running sum of the widths so far: each block has to start exactly where the one before it
    // ended, with no gap or overlap, and the last sum is the width of the list.
    double width = 0;
    for (const auto& b : list->listOfExpressionBlocks()) {
        // The fraction has a deeper part below its baseline than the strings, so equal baselines
        // mean different frame bottoms. Using baseLine() alone as the target works because the
        // list stands at y 0.
        EXPECT_NEAR(baselineOf(b.get()), list->baseLine(), 1e-9);
        EXPECT_NEAR(b->frame().x, width, 1e-9);
        width += b->frame().width;
    }
    EXPECT_NEAR(list->frame().width, width, 1e-9);
    // A String's frame runs from descender to ascender whatever its letters.
    auto font = platform::GraphicsFont::named("Helvetica", 12);
    auto lower = laidOut("ace");
    EXPECT_NEAR(lower->frame().height, font->ascender() - font->descender(), 1e-9);
    // Made directly, since the parser gives no tree for an empty text. It has no width but keeps
    // the full line height.
    auto empty = VQDrawingExpressionBlockString::createWithString("");
    empty->prepareForFontStyle(text_test::style(12));
    EXPECT_EQ(empty->frame().width, 0);
    EXPECT_NEAR(empty->frame().height, lower->frame().height, 1e-9);
}

TEST_F(TypesetBlocks, SwitchesApplyToTheRestOfTheirListOnly) {
    // The braces form a list of their own, so red and bold end at the closing brace and c is black
    // and upright again. In the outer list the switches add up: italic and then bold give bold
    // italic for e, until \rm clears both for f.
    auto tree = laidOut("{\\red a\\bf b}c\\it d\\bf e\\rm f");
    auto colour = [&](const char* s) { return stringBlock(tree, s)->style()->color(); };
    auto font = [&](const char* s) { return stringBlock(tree, s)->style()->font(); };
    EXPECT_EQ(*colour("a"), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(*colour("b"), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(*colour("c"), VQColor::rgb(0, 0, 0));
    EXPECT_EQ(font("b")->fontName(), "LiberationSans-Bold");
    EXPECT_EQ(font("c")->fontName(), "LiberationSans");
    EXPECT_EQ(font("d")->fontName(), "LiberationSans-Italic");
    EXPECT_EQ(font("e")->fontName(), "LiberationSans-BoldItalic");
    EXPECT_EQ(font("f")->fontName(), "LiberationSans");
    // A colour switch to the colour in use keeps the style.
    auto style = text_test::style(12, VQColor::rgb(1, 0, 0));
    auto red = VQDrawingExpressionBlockCommand::createWithName("red");
    // The pointers are compared: the very same style object must come back, not an equal copy.
    EXPECT_EQ(red->changeFontStyle(style), style);
    // A real change of colour gives a style that differs in colour and keeps the font.
    auto blue = VQDrawingExpressionBlockCommand::createWithName("blue")->changeFontStyle(style);
    EXPECT_EQ(blue->font()->fontName(), "LiberationSans");
    EXPECT_EQ(*blue->color(), VQColor::rgb(0, 0, 1));
}

TEST_F(TypesetBlocks, CommandNamesStandUprightInItalicText) {
    auto italic = VQDrawingStyleFont::styleWithFont("LiberationSans-Italic", 12, VQColor::rgb(0, 0, 0));
    auto tree = laidOut("\\sin x", italic);
    const auto* sin = first<VQDrawingExpressionBlockCommand>(tree);
    ASSERT_TRUE(sin);
    // The command changes only its own style; the x after it is still italic. The width is
    // measured with the upright font too, so a name laid out in italics would fail even if its
    // style looked right.
    EXPECT_EQ(sin->style()->font()->fontName(), "LiberationSans");
    EXPECT_NEAR(sin->frame().width, platform::GraphicsContext::measureText("sin", *platform::GraphicsFont::named("Helvetica", 12)).width, 1e-9);
    EXPECT_EQ(stringBlock(tree, "x")->style()->font()->fontName(), "LiberationSans-Italic");
}

TEST_F(TypesetBlocks, RootsMakeRoomForTheirIndex) {
    // With an empty argument the sign is small and the index has little to stand beside, which
    // makes the frame grow around the index.
    auto tree = laidOut("\\sqrt[3]{}");
    const auto* root = first<VQDrawingExpressionBlockSquareRoot>(tree);
    ASSERT_TRUE(root);
    const VQRect index = root->root()->frame();
    EXPECT_NEAR(index.y, 0, 1e-9);  // moved up until its bottom is at the frame's bottom
    // EXPECT_GE has no tolerance, so a small amount is added against rounding.
    EXPECT_GE(root->frame().height + 1e-9, index.y + index.height);
    EXPECT_GE(root->frame().width + 1e-9, index.x + index.width);
    auto plain = laidOut("\\sqrt{x}");
    const auto* s = first<VQDrawingExpressionBlockSquareRoot>(plain);
    const auto* x = stringBlock(plain, "x");
    // Height of the lower-case letters above the baseline, the unit of the sign's measures. With h
    // at 6 the argument starts at 10.2 and the frame is 0.6 higher than the argument.
    const double h = x->xHeight() - x->baseLine();
    EXPECT_NEAR(x->frame().x, 1.7 * h, 1e-9);  // the sign's width
    EXPECT_NEAR(s->frame().height, x->frame().height + 0.1 * h, 1e-9);
    // The root takes over the baseline of its argument, so a list can align it like plain text.
    EXPECT_NEAR(baselineOf(s), baselineOf(x), 1e-9);
}

TEST_F(TypesetBlocks, IconsAndTheirLimits) {
    // Icons scale with the ascender, not with the width of a letter. An ascender of 11 gives an H
    // of 17.6, and a long arrow is then 21.12 wide, twice the short one.
    const double H = 1.6 * platform::GraphicsFont::named("Helvetica", 12)->ascender();
    struct Row {
        const char* name;
        double width;  // in H
    } rows[] = {{"rightarrow", 0.6}, {"longrightarrow", 1.2}, {"uparrow", 0.5}, {"nearrow", 0.7}, {"sum", 0.88},
                {"int", 0.62}, {"bigcap", 0.8}};
    for (const auto& r : rows) {
        auto icon = VQDrawingExpressionBlockCommand::createWithName(r.name);
        icon->prepareForFontStyle(text_test::style(12));
        EXPECT_NEAR(icon->frame().width, r.width * H, 1e-9) << r.name;
    }
    auto up = std::make_shared<VQDrawingExpressionBlockCommandIcon>("uparrow");
    up->prepareForFontStyle(text_test::style(12));
    const platform::GraphicsRect b = up->arrowPath().bounds();
    // The arrow leaves a tenth of the height free at each end: in a frame 20 high it runs from 2
    // to 18.
    EXPECT_NEAR(b.y, 0.1 * up->frame().height, 1e-9);
    EXPECT_NEAR(b.y + b.height, 0.9 * up->frame().height, 1e-9);

    // Limits of a sum stand as scripts at its right, of an integral beyond its corners.
    auto sum = laidOut("\\sum_{i}^{n}");
    const auto* sigma = first<VQDrawingExpressionBlockCommandIcon>(sum);
    const VQRect F = sigma->frame();
    EXPECT_NEAR(stringBlock(sum, "n")->frame().x, F.x + F.width, 1e-9);
    EXPECT_NEAR(stringBlock(sum, "i")->frame().x, F.x + F.width, 1e-9);
    auto integral = laidOut("\\int_0^1");
    const VQRect I = first<VQDrawingExpressionBlockCommandIcon>(integral)->frame();
    const auto* upper = stringBlock(integral, "1");
    const auto* lower = stringBlock(integral, "0");
    // With a sign 10 wide at x 0 the upper limit starts at 11, past the right edge, and the lower
    // one at 6, under the sign. The baselines hang on the top and bottom of the sign, offset by
    // x-heights of the limits' own smaller font.
    EXPECT_NEAR(upper->frame().x, I.x + 1.1 * I.width, 1e-9);
    EXPECT_NEAR(baselineOf(upper), I.y + I.height - 0.7 * (upper->xHeight() - upper->baseLine()), 1e-9);
    EXPECT_NEAR(lower->frame().x, I.x + 0.6 * I.width, 1e-9);
    EXPECT_NEAR(baselineOf(lower), I.y - 0.5 * (lower->xHeight() - lower->baseLine()), 1e-9);
}

TEST_F(TypesetBlocks, LimitsLayOutTheSameTwice) {
    auto icon = std::make_shared<VQDrawingExpressionBlockCommandIcon>("lim");
    icon->prepareForFontStyle(text_test::style(12));
    // The shift leaves a displaced frame and location behind. A second layout that built on these
    // old values instead of starting afresh would change the distance checked below.
    icon->shiftBy(5, 7);
    // Only the place relative to the frame is kept, because a new layout may move the frame
    // itself.
    const _Point2D firstPlace{icon->location().x - icon->frame().x, icon->location().y - icon->frame().y};
    icon->prepareForFontStyle(text_test::style(12));
    EXPECT_DOUBLE_EQ(icon->location().x - icon->frame().x, firstPlace.x);
    EXPECT_DOUBLE_EQ(icon->location().y - icon->frame().y, firstPlace.y);
    EXPECT_EQ(icon->stringToDraw(), "lim");
}

TEST_F(TypesetBlocks, BracesCarryTheirLimitsBeyondThem) {
    auto tree = laidOut("\\underbrace{abc}_{n}");
    const auto* brace = first<VQDrawingExpressionBlockCommandOverUnder>(tree);
    const auto* n = stringBlock(tree, "n");
    const VQRect B = brace->frame();
    // Unlike scripts, the limit is centred on the brace. Its top stays below the brace's frame by
    // 0.4 of the depth between the brace's baseline and its descender.
    EXPECT_NEAR(n->frame().x + n->frame().width / 2, B.x + B.width / 2, 1e-9);
    EXPECT_NEAR(B.y - (n->frame().y + n->frame().height), 0.4 * (brace->baseLine() - brace->descender()), 1e-9);
    // The brace's band lies inside the block, under its argument.
    const auto* abc = stringBlock(tree, "abc");
    // The band takes 0.4 of the argument's height: an argument 14 high stands 5.6 above the bottom
    // of the block.
    EXPECT_NEAR(abc->frame().y - B.y, 0.4 * abc->frame().height, 1e-9);
}

TEST_F(TypesetBlocks, ANonFiniteShiftIsRefused) {
    auto tree = laidOut("\\frac{a}{b}");
    const VQRect before = tree->frame();
    // One bad coordinate refuses the whole shift, so the valid 1 for y is not applied either. NaN
    // spreads through sums and equals nothing, itself included, so a frame that took it in would
    // fail the comparison.
    tree->shiftBy(NAN, 1);
    EXPECT_EQ(tree->frame(), before);
    EXPECT_TRUE(quartz_test::received("Invalid shift"));
}

}  // namespace vq_drawing_expression_block_test_file
