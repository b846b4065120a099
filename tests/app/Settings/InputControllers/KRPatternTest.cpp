// Hatch patterns: the lattice geometry of each direction and density, the
// background and transparent cases, the bounded line count, the magnified
// redraw, and the pattern input (defaults, "pen", description, menu, slider).
#include "app/Settings/InputControllers/KRPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Settings/InputControllers/KRPatternHighQuality.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"

using style_test::StyleFixture;

namespace {

// One segment of a hatch, from p to q in the order the path stores them; that order matters,
// because the sign of q minus p tells falling from rising lines.
struct Line {
    double px, py, qx, qy;
};

const VQColor kBlack = VQColor::rgb(0, 0, 0);
const VQColor kWhite = VQColor::rgb(1, 1, 1);

// The lines of a pattern drawing (its last child), one per two-point loop.
std::vector<Line> linesOf(const VQDrawingGroup& group) {
    // The lines are appended after any background, so the last child is the one to read. When the
    // group holds only a background rectangle, the cast gives null and the result is empty.
    auto node = std::dynamic_pointer_cast<VQDrawingPathFromObj>(group.objectAtIndex(group.count() - 1));
    if (!node) return {};
    const VQContainerPath2D& path = *node->path();
    std::vector<Line> lines;
    const int* loops = path.connections();
    // Connections are a flat run of loops, each a point count followed by that many point indices.
    // A two-point loop takes three ints, such as 2, 0, 1, hence the stride of 3; the bound on k +
    // 2 keeps a cut-off loop from being read.
    for (long k = 0; k + 2 < path.connectionsLength(); k += 3) {
        EXPECT_EQ(loops[k], 2);
        _Point2D p = path.points()[loops[k + 1]], q = path.points()[loops[k + 2]];
        lines.push_back({p.x, p.y, q.x, q.y});
    }
    return lines;
}

}  // namespace

// Tag 4 has a step of 7. The lines sit at 0.5 + 7k for k from -1 to 4, which gives -6.5 up to
// 28.5, and run from -7 to 35, so the lattice reaches past the 20 by 10 rectangle on all sides.
TEST(KRPattern, HorizontalLinesOfTheSmallRectangle) {
    auto pattern = KRPattern::createPattern(std::nullopt, kBlack, 1, 4);
    auto group = pattern->patternGraphicForRect(VQRect{0, 0, 20, 10});
    ASSERT_TRUE(group);
    ASSERT_EQ(group->count(), 1u);  // no background
    auto lines = linesOf(*group);
    ASSERT_EQ(lines.size(), 6u);
    const double ys[] = {-6.5, 0.5, 7.5, 14.5, 21.5, 28.5};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(lines[k].px, -7);
        EXPECT_EQ(lines[k].qx, 35);
        EXPECT_EQ(lines[k].py, ys[k]);
        EXPECT_EQ(lines[k].qy, ys[k]);
    }
    // Without a background the lines are child 0. They are stroked, not filled, since a two-point
    // loop encloses no area.
    auto node = std::dynamic_pointer_cast<VQDrawingPathFromObj>(group->objectAtIndex(0));
    EXPECT_EQ(node->curveStyle()->lineWidth(), 1);
    EXPECT_FALSE(node->curveStyle()->fillCurve());
}

// The last digit of a tag picks the direction and the tens digit the density: 13 is direction 3 at
// density 1. The diagonal steps equal the straight ones times the square root of 2, rounded: 7
// gives 9.9, so 10, and 4 gives 5.66, so 6.
TEST(KRPattern, DirectionsAndDensities) {
    // Distances between neighbouring lines measured along the axes.
    struct Case {
        int64_t tag;
        double step;
        bool falling, rising, horizontal, vertical;
    } cases[] = {
        {1, 10, true, false, false, false}, {2, 10, false, true, false, false}, {13, 6, true, true, false, false},
        {4, 7, false, false, true, false},  {15, 4, false, false, false, true}, {26, 2, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The rectangle starts at 3, 5 on purpose. The starts are later compared with multiples of
        // the step counted from 0, so the lattice has to be fixed to the coordinate origin and not
        // to the rectangle's corner.
        auto group = KRPattern::createPattern(std::nullopt, kBlack, 1, c.tag)->patternGraphicForRect({3, 5, 40, 30});
        ASSERT_TRUE(group);
        bool falling = false, rising = false, horizontal = false, vertical = false;
        std::vector<double> starts;
        for (const Line& l : linesOf(*group)) {
            const double dx = l.qx - l.px, dy = l.qy - l.py;
            if (dx == 0 && dy == 0) continue;  // the last diagonal of the lattice's corner
            if (dy == 0) {
                horizontal = true;
            } else if (dx == 0) {
                vertical = true;
            } else {
                (dx < 0 ? falling : rising) = true;
                // Equal extents in x and y mean that the diagonals run at exactly 45 degrees.
                EXPECT_DOUBLE_EQ(std::abs(dx), std::abs(dy));
            }
            // A horizontal line is placed by its y, any other by its x. A diagonal counts only if
            // it starts at a whole y.
            if (l.py == std::floor(l.py) || dy == 0 || dx == 0) starts.push_back(dy == 0 ? l.py : l.px);
        }
        EXPECT_EQ(falling, c.falling);
        EXPECT_EQ(rising, c.rising);
        EXPECT_EQ(horizontal, c.horizontal);
        EXPECT_EQ(vertical, c.vertical);
        // Every line starts on the lattice of the step (straight lines half a point off it).
        for (double s : starts) {
            // The remainder may land just above 0 or just below the step through rounding, so both
            // ends are accepted. For a straight line at -6.5 with step 7, the 0.5 is taken off
            // first, which leaves 7 and a remainder of 0.
            double r = std::fmod(std::abs(s - (c.horizontal || c.vertical ? 0.5 : 0)), c.step);
            EXPECT_TRUE(r < 1e-9 || c.step - r < 1e-9) << s;
        }
    }
}

// The background must be the first child so that the lines are painted over it. A colour with
// alpha 0 counts as absent, like no colour at all.
TEST(KRPattern, BackgroundAndTransparentColours) {
    const VQRect r{0, 0, 20, 10};
    auto both = KRPattern::createPattern(kWhite, kBlack, 1, 1)->patternGraphicForRect(r);
    ASSERT_EQ(both->count(), 2u);
    auto area = std::dynamic_pointer_cast<VQDrawingPathRectangle>(both->objectAtIndex(0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->rectangle(), r);
    EXPECT_TRUE(area->curveStyle()->fillCurve());
    // Transparent lines over an opaque background: only the background.
    auto backOnly = KRPattern::createPattern(kWhite, kBlack.withAlpha(0), 1, 1)->patternGraphicForRect(r);
    ASSERT_EQ(backOnly->count(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<VQDrawingPathRectangle>(backOnly->objectAtIndex(0)));
    // With neither colour visible the result is null, not an empty group, so callers have to test
    // it before use.
    EXPECT_FALSE(KRPattern::createPattern(std::nullopt, kBlack.withAlpha(0), 1, 1)->patternGraphicForRect(r));
    EXPECT_FALSE(KRPattern::createPattern(kWhite.withAlpha(0), std::nullopt, 1, 1)->patternGraphicForRect(r));
    // Directions without lines draw the background alone.
    for (int64_t tag : {0, 7, 8, 9, 10, 20, -3}) {
        // Tags 10 and 20 have a density but direction digit 0, so they are as lineless as 0
        // itself; unknown and negative tags end the same way.
        auto g = KRPattern::createPattern(kWhite, kBlack, 1, tag)->patternGraphicForRect(r);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->count(), 1u) << tag;
    }
}

TEST(KRPattern, LineWidthAndSpacingAreBounded) {
    // The width is read from the drawn curve style, not from the pattern, so the test covers what
    // reaches the drawing.
    auto width = [](double w) {
        auto g = KRPattern::createPattern(std::nullopt, kBlack, w, 4)->patternGraphicForRect({0, 0, 20, 10});
        return std::dynamic_pointer_cast<VQDrawingPathFromObj>(g->objectAtIndex(0))->curveStyle()->lineWidth();
    };
    // NaN compares false with every number, so it would pass a plain pair of bound checks; it has
    // to end at the lower bound of 0.5.
    EXPECT_EQ(width(std::nan("")), 0.5);
    EXPECT_EQ(width(-2), 0.5);
    EXPECT_EQ(width(1000), 300);
    // A given spacing with type 13 draws direction 3 at that spacing.
    auto spaced = KRPattern::createPatternWithSpacing(std::nullopt, kBlack, 1, 13, 5);
    // The type is kept as given, although the spacing of 5 replaces the one its density digit
    // stands for; by its tag alone, 13 would have a step of 6.
    EXPECT_EQ(spaced->patternType(), 13);
    auto lines = linesOf(*spaced->patternGraphicForRect({0, 0, 20, 10}));
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].px, -7 + 7);  // step round(5 * sqrt 2) = 7
    // A tiny spacing or a huge rectangle cannot ask for an unbounded number of lines.
    for (auto [spacing, size] : {std::pair{1e-6, 100.0}, std::pair{2.0, 1e9}, std::pair{0.1, 1e300}}) {
        // Type 6 draws two sets of lines, and the limit holds for both together. A spacing of 1e-6
        // over 100 would need 1e8 lines per set, and 1e300 over 0.1 gives a count that no integer
        // type can hold, so the limit has to act before any conversion.
        auto g = KRPattern::createPatternWithSpacing(std::nullopt, kBlack, 1, 6, spacing)
                     ->patternGraphicForRect({0, 0, size, size});
        ASSERT_TRUE(g);
        auto n = linesOf(*g).size();
        // Limiting must thin the lattice out, not empty it.
        EXPECT_GT(n, 0u);
        EXPECT_LE(n, static_cast<size_t>(KRPattern::kMaximumLines));
    }
    // A diagonal spacing that rounds to 0 still draws lines.
    EXPECT_FALSE(linesOf(*KRPattern::createPatternWithSpacing(std::nullopt, kBlack, 1, 1, 0.3)
                              ->patternGraphicForRect({0, 0, 5, 5}))
                     .empty());
}

TEST(KRPattern, MagnifiedRedrawKeepsSpacingAndWidth) {
    auto pattern = KRPattern::createPattern(std::nullopt, kBlack, 1, 4);
    KRPatternHighQuality redraw(pattern);
    // The crop rectangle is in output coordinates: the lattice stays 7 apart there.
    auto drawn = std::dynamic_pointer_cast<VQDrawingGroup>(redraw.scaleBy(4, {0, 0}, {0, 0}, VQRect{0, 0, 80, 40}));
    ASSERT_TRUE(drawn);
    auto lines = linesOf(*drawn);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].py - lines[0].py, 7);
    auto node = std::dynamic_pointer_cast<VQDrawingPathFromObj>(drawn->objectAtIndex(0));
    EXPECT_EQ(node->curveStyle()->lineWidth(), 1);
}

namespace {

// Each call of input() makes a new pattern input, places it in the plot and then connects its
// dependencies; the tests read the style's colours and line width through it.
struct Patterns : StyleFixture {
    std::shared_ptr<KRPatternInputController> input() {
        auto p = inPlot(std::make_shared<KRPatternInputController>(), "Pattern");
        p->establishDependencyConnections();
        return p;
    }
};

}  // namespace

TEST_F(Patterns, DefaultsFollowTheStyle) {
    auto p = input();
    EXPECT_EQ(p->background().colorType(), KRColorSelectorController::kPoint);
    EXPECT_TRUE(p->background().allowNoColor());
    EXPECT_EQ(p->foreground().colorType(), KRColorSelectorController::kPen);
    EXPECT_EQ(p->foreground().specifiedColor(), kBlack);
    EXPECT_EQ(p->lineWidth().currentString(), "pen");
    EXPECT_TRUE(p->patternType().containsTag(26));
    platform::PropertyList stored = p->propertyList(platform::PropertyList());
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_EQ(*stored.get("Pattern"), platform::PropertyList::integer(1));

    // The value follows the style's colours and its main line width through "pen".
    auto pattern = p->pattern();
    // The input's own specified colour is black, yet the result is red: with colour type kPen the
    // style's pen colour is used and the specified one is left aside. The green background comes
    // from the point colour in the same way.
    EXPECT_EQ(pattern->foreground(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(pattern->background(), VQColor::rgb(0, 1, 0));
    EXPECT_EQ(pattern->lineWidth(), 1);
    style->width->setNumberStringRecordUndo("2.5", false);
    // "pen" is resolved at each call of pattern(), so a later change of the style's width shows in
    // the next pattern without touching this input.
    EXPECT_EQ(p->pattern()->lineWidth(), 2.5);
}

TEST_F(Patterns, DescriptionNamesTheDirection) {
    auto p = input();
    p->background().setColorTypeRecordUndo(KRColorSelectorController::kNoColor, false);
    const std::pair<int32_t, const char*> symbols[] = {{1, "\\"}, {12, "/"}, {23, "X"}, {4, "-"}, {15, "|"}, {6, "+"}};
    for (auto [tag, symbol] : symbols) {
        p->patternType().setTagRecordUndo(tag, false);
        auto text = p->patternDescription();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->substr(0, text->find(' ')), symbol) << tag;
    }
    // The loop leaves tag 6 selected, which this text depends on. The line width appears as typed,
    // "pen", and not as its value.
    EXPECT_EQ(*p->patternDescription(), "+ (fine), lw = pen, bg = none, fg = " + p->foreground().colorDescription());
    p->patternType().setTagRecordUndo(10, false);
    // Direction digit 0 has no lines to describe, so there is no text at all.
    EXPECT_FALSE(p->patternDescription());
}

TEST_F(Patterns, MenuSliderAndColours) {
    auto p = input();
    // A menu that is not the 20-item pattern menu is rebuilt after a message.
    auto button = std::make_shared<platform::PopUpButton>();
    button->addItemWithTitle("odd", 5);
    app_test::clearMessages();
    KRPatternInputController::overwriteMenuContent(button.get());
    EXPECT_FALSE(app_test::messages().empty());
    // Three groups of six patterns and two separators make 20 items, which fits the separator at
    // index 6 and tag 26 at index 19.
    ASSERT_EQ(button->numberOfItems(), 20);
    EXPECT_EQ(button->itemAtIndex(0)->tag(), 1);
    EXPECT_TRUE(button->itemAtIndex(6)->isSeparator());
    EXPECT_EQ(button->itemAtIndex(6)->tag(), -1);
    EXPECT_EQ(button->itemAtIndex(19)->tag(), 26);
    EXPECT_EQ(button->itemAtIndex(19)->imageName(), "Pattern26");
    EXPECT_EQ(KRPatternInputController::iconForTag(7), "");

    VQBoundingRange r = p->rangeOfSliderFor(p->lineWidth());
    EXPECT_DOUBLE_EQ(r.minR, 0.25);
    EXPECT_DOUBLE_EQ(r.maxR, 4);
    // The stops are uneven. 0.8 goes to 1 and not to 0.75, and 1.7 to 1.5, but 0.3 goes to 0.25,
    // the low end of the range, and not to 0.5.
    const std::pair<double, double> snaps[] = {{0.3, 0.25}, {0.5, 0.5}, {0.8, 1}, {1.7, 1.5}, {3.8, 4}};
    for (auto [v, want] : snaps) EXPECT_DOUBLE_EQ(p->valueForSliderForRangeProposedValue(p->lineWidth(), r, v), want);

    p->foreground().setColorRecordUndo(VQColor::rgb(0.2, 0.4, 0.6), false);
    p->setAllColorsToCMYK();
    EXPECT_TRUE(p->foreground().specifiedColor().isCMYK());
}
