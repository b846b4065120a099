// Line settings: the dash patterns of each type by width, the width rule,
// "pen" bound to the graph's main line width, the style sheet's dash lists,
// "same as" another line, line style definitions, the stored form and the
// width slider.
#include "app/Settings/InputControllers/KRLineStyleInputController.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRLineStyleDefinition.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"

using app_test::received;
using style_test::StyleFixture;

namespace {

// Checks how a line's settings become a drawing style, from its width text, colour and type, and
// for some types from a dash list, another line or a shared definition. The helper places a line
// in the fixture's plot, gives it a width and a colour of its own, and then connects it to
// whatever it depends on. Tests read back the style, width and colour. A change in a source must
// also reach the plot, which shows in its change counter. Definitions build a list of styles, from
// which a line picks one by its number.
struct Lines : StyleFixture {
    std::shared_ptr<KRLineStyleInputController> line(int32_t type, const std::string& width = "1",
                                                     const std::string& name = "Line Style") {
        auto l = inPlot(std::make_shared<KRLineStyleInputController>(type), name);
        l->lineWidthController()->setNumberStringRecordUndo(width, false);
        // A new line takes its colour from the pen; type 0 makes it use its own colour, so the
        // graph's pen does not decide it.
        l->lineColorController()->setColorTypeRecordUndo(0, false);
        l->establishDependencyConnections();
        return l;
    }
};

using Pattern = std::vector<double>;

// A failed ASSERT leaves this helper but not the calling test, which goes on with its next line.
// The size is compared before the loop so that both vectors can be indexed. A negative cap skips
// the cap check.
void expectPattern(const VQDrawingStyleCurve::Ptr& style, const Pattern& expected, int cap, const std::string& what) {
    ASSERT_TRUE(style) << what;
    Pattern got = style->dashPattern();
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-12) << what << " entry " << i;
    if (cap >= 0) {
        EXPECT_TRUE(style->lineCapSet()) << what;
        EXPECT_EQ(style->lineCap(), cap) << what;
    }
}

}  // namespace

TEST_F(Lines, DashPatternsByTypeAndWidth) {
    // Lengths grow with the width but have a floor. For type 5 at width 3 the dash is 3.2 × 3 =
    // 9.6 and the gap 2 × 3 = 6. In type 9 the long dash and gap at width 2 are 8 and 4, the same
    // as 3.2 and 1.6 times 2.5. A dot is 0.01 times the width, yet stays 0.01 at width 0.5.
    struct Case {
        int type;
        const char* width;
        Pattern pattern;
        int cap;
    } cases[] = {
        {3, "1", {0.01, 4}, 1},
        {3, "2", {0.02, 4}, 1},
        {3, "3", {0.03, 4.5}, 1},
        {4, "3", {0.03, 4.5}, 1},
        {5, "2.5", {8, 5}, 0},
        {5, "3", {9.6, 6}, 0},
        {6, "3", {6, 3.6}, 0},
        {7, "2", {0.02, 4, 8, 4}, 0},
        {8, "1", {0.01, 4, 8, 4}, 1},
        {9, "3", {0.03, 4.8, 0.03, 4.8, 9.6, 4.8}, 1},
        {9, "2", {0.02, 4, 0.02, 4, 8, 4}, 1},
        {10, "0.5", {0.01, 4, 0.01, 4, 0.01, 4, 8, 4}, 1},
    };
    for (const auto& c : cases) {
        // The width is part of the name because some types appear with several widths in the same
        // plot.
        auto l = line(c.type, c.width, "Line " + std::to_string(c.type) + " " + c.width);
        auto style = l->lineStyle();
        expectPattern(style, c.pattern, c.cap, "type " + std::to_string(c.type) + " width " + c.width);
        EXPECT_EQ(style->lineJoin(), 2);
    }
    auto solid = line(2, "1.5", "Solid")->lineStyle();
    ASSERT_TRUE(solid);
    // A solid line carries no pattern and leaves the cap unset.
    EXPECT_FALSE(solid->patternIsSet());
    EXPECT_FALSE(solid->lineCapSet());
}

TEST_F(Lines, WidthRuleAndNoLine) {
    // A negative width becomes 0.5 and still draws, while exactly 0 means no line. Text that
    // cannot be evaluated counts as 0, and arithmetic is worked out: 2*3 gives 6.
    struct Case {
        const char* text;
        double width;
        bool style;
    } cases[] = {{"-1", 0.5, true}, {"1000", 600, true}, {"0", 0, false}, {"nonsense+", 0, false}, {"2*3", 6, true}};
    for (const auto& c : cases) {
        auto l = line(2, c.text, std::string("W ") + c.text);
        EXPECT_DOUBLE_EQ(l->lineWidth(), c.width) << c.text;
        EXPECT_EQ(l->lineStyle() != nullptr, c.style) << c.text;
    }
    auto none = line(1, "2", "None");
    // Type 1 gives no style and a colour without alpha, but keeps its width, which the style for
    // markers still needs.
    EXPECT_FALSE(none->lineStyle());
    EXPECT_FALSE(none->lineStyleSpecified());
    EXPECT_TRUE(none->colorHasZeroAlpha());
    EXPECT_DOUBLE_EQ(none->lineWidth(), 2);
    EXPECT_EQ(none->lineStyleDescription(), "Solid");
    ASSERT_TRUE(none->lineStyleForPoint());  // markers still get a style
    EXPECT_DOUBLE_EQ(none->lineStyleForPoint()->lineWidth(), 2);
}

TEST_F(Lines, PenIsTheGraphsMainLineWidthAndColourDefaultsToThePen) {
    // Built without line(), which would replace the default width and colour that this test is
    // about.
    auto l = inPlot(std::make_shared<KRLineStyleInputController>(2));
    EXPECT_EQ(l->lineColorController()->colorType(), KRColorSelectorController::kPen);
    l->establishDependencyConnections();
    EXPECT_DOUBLE_EQ(l->lineWidth(), 1);
    EXPECT_EQ(l->color(), VQColor::rgb(1, 0, 0));
    int changes = plot->changes;
    style->width->setNumberStringRecordUndo("2.5", false);
    // Only a rise matters here; the number of notices for one edit is left open.
    EXPECT_GT(plot->changes, changes);
    EXPECT_DOUBLE_EQ(l->lineWidth(), 2.5);
    // Outside a graph "pen" names nothing: no width, no line.
    auto outside = std::make_shared<KRLineStyleInputController>(2);
    loose->connectWithName(outside, "Line");
    outside->establishDependencyConnections();
    EXPECT_FALSE(outside->lineStyle());
    // Gives the line outside a graph a usable width of 0.5, although "pen" still has nothing to
    // refer to.
    outside->hackForHelp();
    EXPECT_DOUBLE_EQ(outside->lineWidth(), 0.5);
}

TEST_F(Lines, DashListsOfTheStyleSheetAreFollowed) {
    auto l = line(11, "1");
    // Type 11 follows the first list and type 12 the second, so the index is the type less 11.
    EXPECT_EQ(l->connectedToLineDefinition(), style->dashes[0].get());
    expectPattern(l->lineStyle(), {6, 2}, -1, "list 1");
    int changes = plot->changes;
    style->dashes[0]->setStringValueRecordUndo("3,1,1,1", false);
    EXPECT_GT(plot->changes, changes);
    expectPattern(l->lineStyle(), {3, 1, 1, 1}, -1, "list 1 changed");
    l->setTagRecordUndo(12, false);
    EXPECT_EQ(l->connectedToLineDefinition(), style->dashes[1].get());
    // Moving to a type with a built-in pattern must drop the link to the dash list.
    l->setTagRecordUndo(5, false);
    EXPECT_EQ(l->connectedToLineDefinition(), nullptr);
    EXPECT_EQ(l->lineStyleDescription(), "Dashed");
}

TEST_F(Lines, SameAsAnotherLine) {
    auto grid = line(3, "2", "Grid");
    grid->lineColorController()->setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    auto extra = line(200, "5", "Extra");
    // Until a line to follow is set, type 200 draws nothing, and its own width of 5 does not
    // count.
    EXPECT_FALSE(extra->lineStyle());
    EXPECT_DOUBLE_EQ(extra->lineWidth(), 0);
    extra->setSameAsLineStyle(grid.get());
    // Pattern, width and colour now all come from the grid line: type 3 at width 2 gives {0.02,
    // 4}.
    expectPattern(extra->lineStyle(), {0.02, 4}, 1, "same as grid");
    EXPECT_DOUBLE_EQ(extra->lineWidth(), 2);
    EXPECT_EQ(extra->color(), VQColor::rgb(0, 0, 1));
    ASSERT_TRUE(extra->lineStyleForPoint());
    // Markers get a style without dashes even though the line followed is dotted.
    EXPECT_FALSE(extra->lineStyleForPoint()->patternIsSet());
    int changes = plot->changes;
    grid->lineWidthController()->setNumberStringRecordUndo("3", false);
    // The grid line sits in the same plot and may raise the count itself, so the width read next
    // is what proves that the extra line follows.
    EXPECT_GT(plot->changes, changes);
    EXPECT_DOUBLE_EQ(extra->lineWidth(), 3);
    extra->lineColorController()->setColorRecordUndo(VQColor::rgb(0, 0, 0), false);
    extra->setAllColorsToCMYK();  // type 200 converts nothing
    // Reads the line's own stored colour, not the grid's blue that color() gave earlier.
    EXPECT_EQ(extra->lineColorController()->specifiedColor(), VQColor::rgb(0, 0, 0));
}

TEST_F(Lines, StoredFormAndOlderNumbers) {
    auto l = line(9, "pen*2");
    l->setLineSelectedRecordUndo(3, false);
    platform::PropertyList stored = l->propertyList(platform::PropertyList());
    EXPECT_EQ(stored.get("Type")->asInteger(), 9);
    EXPECT_EQ(stored.get("Line Number")->asInteger(), 3);
    // The width is stored as its text and not as a number, so it keeps following the graph's main
    // line width after loading. That width is 1 here, which makes "pen*2" equal 2.
    EXPECT_EQ(stored.get("Width")->asString(), "pen*2");
    EXPECT_EQ(stored.get("Color")->get("Which")->asInteger(), 0);
    auto back = line(2, "1", "Back");
    back->setFromPropertyList(stored);
    EXPECT_EQ(back->propertyList(platform::PropertyList()), stored);
    EXPECT_DOUBLE_EQ(back->lineWidth(), 2);

    // A bare integer sets just the type; the width text loaded before stays in place.
    back->setFromPropertyList(platform::PropertyList::integer(5));  // an older document
    EXPECT_EQ(back->whichLineStyle(), 5);
    EXPECT_EQ(back->lineWidthController()->currentString(), "pen*2");
    // Any other form is reported and leaves the line as it was, so the type is still 5.
    back->setFromPropertyList(platform::PropertyList::string("dashed"));
    EXPECT_TRUE(received("LineStyleInputController: Input needs to be a dictionary"));
    EXPECT_EQ(back->whichLineStyle(), 5);
}

TEST_F(Lines, WidthSlider) {
    auto l = line(2, "0.3");
    auto& w = *l->lineWidthController();
    // The range depends on the current width: 0.3 gives an upper end of 10, while 8 stretches it
    // to 20.
    VQBoundingRange r = l->rangeOfSliderFor(w);
    EXPECT_DOUBLE_EQ(r.minR, 0.25);
    EXPECT_DOUBLE_EQ(r.maxR, 10);
    w.setNumberStringRecordUndo("8", false);
    EXPECT_DOUBLE_EQ(l->rangeOfSliderFor(w).maxR, 20);
    // r is still the range taken at width 0.3. Proposed values snap to steps that coarsen with
    // size: 0.3 goes to 0.25, but 2.4 goes to 2, where quarter or half steps would give 2.5.
    EXPECT_DOUBLE_EQ(l->valueForSliderForRangeProposedValue(w, r, 0.3), 0.25);
    EXPECT_DOUBLE_EQ(l->valueForSliderForRangeProposedValue(w, r, 0.6), 0.5);
    EXPECT_DOUBLE_EQ(l->valueForSliderForRangeProposedValue(w, r, 2.4), 2);
}

TEST_F(Lines, DefinitionsGiveTheEntryOfTheLineNumber) {
    auto def = inPlot(std::make_shared<KRLineStyleDefinition>(), "Definition");
    auto width = inPlot(std::make_shared<KRNumberInputController>("2"), "Definition Width");
    def->connectLineWidth(width.get());
    def->mainMenu().setTagRecordUndo(4, false);
    auto list = def->lineStyleList();
    ASSERT_EQ(list->size(), 12u);
    // Fine dots use the width itself as the gap, 2 here and 3 below, whereas ordinary dots keep a
    // gap of 4 at width 2.
    expectPattern((*list)[2], {0.02, 2}, 1, "fine dots, width 2");
    expectPattern((*list)[1], {0.02, 4}, 1, "dots, width 2");
    // The same lengths as a type 5 line at width 2.5, since the floor applies below that; the cap,
    // however, is 1 instead of 0.
    expectPattern((*list)[3], {8, 5}, 1, "dashed, width 2");
    // Entries 0 and 6 are one shared style object, not two equal ones.
    EXPECT_EQ((*list)[0], (*list)[6]);
    width->setNumberStringRecordUndo("3", false);
    // The list must be fetched again after a change; the one held before was made for width 2.
    list = def->lineStyleList();
    expectPattern((*list)[2], {0.03, 3}, 1, "fine dots, width 3");
    expectPattern((*list)[3], {9.6, 6}, 1, "dashed, width 3");
    expectPattern((*list)[5], {0.03, 4.8, 9.6, 4.8}, 1, "dash-dot, width 3");

    def->mainMenu().setTagRecordUndo(1, false);
    list = def->lineStyleList();
    // With menu tag 1 the first and last entries are the same style, drawn in the overall colour.
    EXPECT_EQ((*list)[0], (*list)[11]);
    EXPECT_EQ(def->lineStyleList(), list);  // kept until a change
    def->overallColor().setColorRecordUndo(VQColor::rgb(0, 1, 0), false);
    // The test still holds the old list, so a new one cannot reuse its address and the comparison
    // is meaningful.
    EXPECT_NE(def->lineStyleList(), list);
    EXPECT_EQ((*def->lineStyleList())[0]->color(), VQColor::rgb(0, 1, 0));
    width->setNumberStringRecordUndo("500", false);
    // A definition limits its width to 300, half the limit of a single line.
    EXPECT_DOUBLE_EQ((*def->lineStyleList())[0]->lineWidth(), 300);
    def->mainMenu().setTagRecordUndo(7, false);
    EXPECT_TRUE(def->lineStyleList()->empty());

    auto l = line(100, "1");
    l->setLineStyleDefinition(def.get());
    def->mainMenu().setTagRecordUndo(2, false);
    auto owners = VQDrawingStyleCurve::createWithColor(VQColor::rgb(0, 0, 0), 1);
    l->setLineSelectedRecordUndo(3, false);
    EXPECT_EQ(l->lineStyleDescription(), "Lines - 3");
    EXPECT_EQ(l->lineStyleHack(owners)->color(), KRLineStyleDefinition::fixedColor(2));
    l->setLineSelectedRecordUndo(20, false);
    // A number past the end takes the last entry: 20 gives entry 11 of the 12.
    EXPECT_EQ(l->lineStyleHack(owners)->color(), KRLineStyleDefinition::fixedColor(11));
    def->mainMenu().setTagRecordUndo(9, false);
    EXPECT_EQ(l->lineStyleHack(owners), owners);  // an empty list keeps the owner's style
}

TEST_F(Lines, DefinitionStoredFormAndUndoNames) {
    auto def = inPlot(std::make_shared<KRLineStyleDefinition>(), "Definition");
    // Recorded without undo, so the later undo() meets just the step to 0.9 and returns to this
    // 0.2.
    def->colorList()[4]->setColorRecordUndo(VQColor::rgb(0.2, 0.2, 0.2), false);
    platform::PropertyList stored = def->propertyList(platform::PropertyList());
    ASSERT_EQ(stored.get("Color List")->size(), 12u);
    auto back = inPlot(std::make_shared<KRLineStyleDefinition>(), "Back");
    back->setFromPropertyList(stored);
    EXPECT_EQ(back->propertyList(platform::PropertyList()), stored);
    // These names count from 0 and are how an undo step finds its colour again, so they must lead
    // back to the same entry.
    EXPECT_EQ(def->nameForTarget(*def->colorList()[4]), "Color - 4");
    EXPECT_EQ(def->targetForName(std::string("Color -  7")), def->colorList()[7].get());
    // Extra spaces before the number are accepted, but 12 and -1 lie outside the twelve entries
    // and give null.
    EXPECT_EQ(def->targetForName(std::string("Color - 12")), nullptr);
    EXPECT_EQ(def->targetForName(std::string("Color - -1")), nullptr);
    // An undo step of a colour of the list finds it again by that name.
    def->colorList()[4]->setColorRecordUndo(VQColor::rgb(0.9, 0.9, 0.9), true);
    doc.undo.undo();
    EXPECT_EQ(def->colorList()[4]->specifiedColor(), VQColor::rgb(0.2, 0.2, 0.2));
    // A short list sets only its entries.
    platform::PropertyList shortList = platform::PropertyList::dictionary();
    shortList.set("Color List", platform::PropertyList::array({VQColor::rgb(1, 1, 1).propertyList()}));
    back->setFromPropertyList(shortList);
    EXPECT_EQ(back->colorList()[0]->specifiedColor(), VQColor::rgb(1, 1, 1));
    // Entry 1 was loaded earlier with its default colour, and a list of one entry must leave it
    // alone.
    EXPECT_EQ(back->colorList()[1]->specifiedColor(), KRLineStyleDefinition::fixedColor(1));
}
