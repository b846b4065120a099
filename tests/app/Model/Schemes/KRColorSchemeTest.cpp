/*
 * Checks a colour scheme as a list of lines, each with a kind, a text and a colour, that gives
 * every row of a column the first line matching it. Results come out in three forms: line indices
 * with -1 for no match, a coloring asked by row number, and a table of four floats a row. Other
 * tests cover opacity, palettes, adding and removing lines, saving, preview tiles and the link
 * from a line's inputs to their scheme. The fixture gives each test a new document and scheme, and
 * setLines replaces the scheme's lines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "platform/UI/Application.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "tests/app/AppTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace kr_color_scheme_test_file {

namespace {

const VQColor kRed = VQColor::rgb(1, 0, 0), kGreen = VQColor::rgb(0, 1, 0), kBlue = VQColor::rgb(0, 0, 1);

// The scheme is created with the address of doc, so doc must stay declared before it.
struct SchemeFixture : ::testing::Test {
    app_test::TestDocument doc;
    KRColorScheme::Ptr scheme = KRColorScheme::createColorSchemeFor(&doc);

    // Kind, text (value, range or pattern by kind), colour.
    void setLines(const std::vector<std::tuple<int, std::string, VQColor>>& lines) {
        while (scheme->numberOfLines() < int64_t(lines.size())) scheme->addLineAfter(nullptr);
        while (scheme->numberOfLines() > int64_t(lines.size())) scheme->removeLine(scheme->allLines().back());
        // Read only after lines were added or removed above, so its indices agree with those of
        // the wanted lines.
        auto all = scheme->allLines();
        for (size_t i = 0; i < lines.size(); ++i) {
            auto& [kind, text, color] = lines[i];
            // The kind decides which of the line's three inputs counts: value for 1, range for 2
            // to 5, pattern for the rest. The inputs that do not count keep their old texts.
            all[i]->type().setTagRecordUndo(kind, false);
            if (kind == 1) all[i]->value().setNumberStringRecordUndo(text, false);
            else if (kind >= 2 && kind <= 5) all[i]->range().setRangeStringRecordUndo(text, false);
            else all[i]->match().setStringValueRecordUndo(text, false);
            all[i]->setColorRecordUndo(color, false);
        }
    }
    // A null container reads as an empty list, so a missing result shows up as a failed comparison
    // and not as a crash.
    std::vector<int32_t> indices(const std::shared_ptr<VQIntArrayContainer>& c) {
        std::vector<int32_t> v;
        for (int64_t i = 0; c && i < c->length(); ++i) v.push_back(c->constIntPointer()[i]);
        return v;
    }
    std::shared_ptr<VQIntArrayContainer> rows(std::vector<int32_t> r) {
        auto c = VQIntArrayContainer::createArrayOfLength(int64_t(r.size()));
        std::copy(r.begin(), r.end(), c->mutableIntPointer());
        return c;
    }
    // An empty text makes a row without a number, which the matching tests rely on.
    std::shared_ptr<KRDataColumnSpecified> numbers(const std::vector<std::string>& texts) {
        return KRDataColumnSpecified::createFromListForDocument(texts, &doc);
    }
    std::shared_ptr<KRDataColumnString> texts(const std::vector<std::string>& t) {
        return KRDataColumnString::createFromListForDocument(t, &doc);
    }
};

double alphaOf(const VQColor& c) { return c.alpha(); }

} // namespace

TEST_F(SchemeFixture, NewSchemeHasOneDefaultLine) {
    ASSERT_EQ(scheme->numberOfLines(), 1);
    auto line = scheme->allLines().front();
    EXPECT_EQ(line->kind(), 1);
    EXPECT_EQ(line->value().currentString(), "1");
    EXPECT_EQ(line->range().currentString(), "0,1");
    EXPECT_EQ(line->match().stringValue(), "*");
    EXPECT_EQ(line->titleValue(), "");
    EXPECT_EQ(line->colorValue(), VQColor());
    // A scheme keeps at least one line against the user's minus button, so the button is off while
    // there is only one.
    EXPECT_FALSE(line->minusButtonEnabled());
    // A kind-6 line still saves all six keys.
    line->type().setTagRecordUndo(6, false);
    platform::PropertyList p = line->propertyList(platform::PropertyList());
    for (const char* key : {"Title", "Type", "Value", "Range", "Match", "Color"}) EXPECT_TRUE(p.get(key)) << key;
}

TEST_F(SchemeFixture, MatchingRulesOnANumberColumn) {
    auto column = numbers({"1", "5", "", "0", "3"});
    // The kinds differ in which ends of the range they take: 5 both, 4 only the upper, 3 only the
    // lower, 2 neither. The rows holding 5 and 0 tell them apart, and the empty row matches none
    // of them.
    struct Case {
        int kind;
        std::string range;
        std::vector<int32_t> expected;
    } cases[] = {
        {5, "0,5", {0, 1, -1, 1, 1}},
        {4, "0,5", {0, 1, -1, -1, 1}},
        {3, "0,5", {0, -1, -1, 1, 1}},
        {2, "0,5", {0, -1, -1, -1, 1}},
        // Reversed ends are not a valid range: the line matches nothing.
        {5, "5,0", {0, -1, -1, -1, -1}},
        // A text that gives no two numbers is the whole number line.
        {5, "abc", {0, 1, -1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.range);
        // The first line takes the row holding 1 in every case, although the range 0 to 5 holds 1
        // as well: the earlier line wins.
        setLines({{1, "1", kRed}, {c.kind, c.range, kBlue}});
        EXPECT_EQ(indices(scheme->matchColorsBasedOnWhichRows(column.get(), rows({0, 1, 2, 3, 4}).get())),
                  c.expected);
    }
    // A NaN value matches the rows without a number (a table that reads no
    // inclusion flags shows it: empty rows are not included).
    setLines({{1, "0/0", kRed}});
    auto table = scheme->colorsForColumnWhichRows(column.get(), rows({0, 2}).get());
    // The table has four floats for each row asked for, so index 4 is the red of the second one,
    // the empty row. The row holding 1 has no match and is filled with -1.
    EXPECT_EQ(table->constFloatPointer()[0], -1);
    EXPECT_EQ(table->constFloatPointer()[4], 1);
    // "*" first takes every row, and the later value line never wins.
    setLines({{6, "*", kRed}, {1, "3", kBlue}});
    // Row 9 lies beyond the column's five rows and is still taken by "*".
    EXPECT_EQ(indices(scheme->matchColorsBasedOnWhichRows(column.get(), rows({4, 9}).get())),
              (std::vector<int32_t>{0, 0}));
    // A pattern on a number column compares the shown text.
    setLines({{6, "1*", kRed}});
    auto shown = numbers({"1", "10", "12.5", "2"});
    // "1*" takes "1", "10" and "12.5" by their first character; as numbers they have nothing in
    // common.
    EXPECT_EQ(indices(scheme->matchColorsBasedOnWhichRows(shown.get(), rows({0, 1, 2, 3}).get())),
              (std::vector<int32_t>{0, 0, 0, -1}));
}

TEST_F(SchemeFixture, TextColumnsUsePatternsOnlyAndEmptyPatternsTakeRowsBeyondTheEnd) {
    auto column = texts({"5", "", "Bx", "a", "", "Ba"});
    // The "5" in the first row is text here, so the range line does not take it although 5 lies
    // between -100 and 100.
    setLines({{5, "-100,100", kRed}, {6, "B*", kBlue}, {6, "", kGreen}});
    auto first = scheme->matchColorsBasedOnMaxNumber(column.get(), 10);
    // Ten rows are asked for and the column has six: rows 6 to 9 count as empty and go to the
    // empty pattern, just like rows 1 and 4.
    EXPECT_EQ(indices(first), (std::vector<int32_t>{-1, 2, 1, -1, 2, 1, 2, 2, 2, 2}));
    // Cached for the unchanged column; any edit of a line computes anew.
    EXPECT_EQ(scheme->matchColorsBasedOnMaxNumber(column.get(), 10), first);
    scheme->allLines()[1]->match().setStringValueRecordUndo("a", true);
    auto second = scheme->matchColorsBasedOnMaxNumber(column.get(), 10);
    // The old result is still held by first, so a new container cannot land at the same address
    // and make this pass or fail by chance.
    EXPECT_NE(second, first);
    EXPECT_EQ(indices(second)[3], 1);
    // A coloring asked by row number gives the line colours.
    auto coloring = scheme->coloringBasedOnMaxNumber(column.get(), 10);
    // The text of row 3 is "a", which the edited second line now takes; row 0 has no line and so
    // no colour.
    EXPECT_EQ(coloring->colorForIndex(3), kBlue);
    EXPECT_EQ(coloring->colorForIndex(0), std::nullopt);
}

TEST_F(SchemeFixture, ColorForValueAndLabel) {
    setLines({{1, "0", kRed}, {6, "B*", kBlue}});
    EXPECT_EQ(scheme->colorForValueLabel(std::nullopt, "B"), kBlue);
    // With neither value nor label, the line for the value 0 still matches.
    EXPECT_EQ(scheme->colorForValueLabel(std::nullopt, std::nullopt), kRed);
    EXPECT_EQ(scheme->colorForValueLabel(3.0, "C"), std::nullopt);
    // An empty list of lines really empties the scheme, whereas a property list without "Lines"
    // leaves the default line in place.
    scheme->fillFromPropertyList(platform::PropertyList::dictionary({{"Lines", platform::PropertyList::array()}}));
    EXPECT_EQ(scheme->numberOfLines(), 0);
    EXPECT_EQ(scheme->colorForValueLabel(0.0, "B"), std::nullopt);
}

TEST_F(SchemeFixture, OpacityIsClampedAndAppliedToWhatIsHandedOut) {
    struct Case {
        std::string text;
        double alpha;
    } cases[] = {{"", 1}, {"abc", 1}, {"1/0", 1}, {"1.7", 1}, {"-0.2", 0}, {"0.5", 0.5}};
    // Text that gives no finite number means full opacity, and numbers outside 0 to 1 move to the
    // nearer end. The last case leaves the opacity at 0.5, which the checks after the loop build
    // on.
    for (const Case& c : cases) {
        scheme->transparencySlider().setNumberStringRecordUndo(c.text, false);
        EXPECT_EQ(scheme->globalAlpha(), c.alpha) << c.text;
    }
    setLines({{1, "1", kRed}});
    auto column = numbers({"1", "2"});
    auto coloring = scheme->coloringBasedOnWhichRows(column.get(), rows({0, 1}).get());
    ASSERT_TRUE(coloring->colorForIndex(0));
    EXPECT_EQ(alphaOf(*coloring->colorForIndex(0)), 0.5);
    EXPECT_EQ(coloring->colorForIndex(1), std::nullopt);
    auto table = scheme->colorsForColumnWhichRows(column.get(), rows({0, 1}).get());
    const float* f = table->constFloatPointer();
    // The coloring carries the opacity of 0.5, but the float table keeps the line's own alpha of
    // 1; a row without a line gets -1 in all four places.
    EXPECT_EQ(std::vector<float>(f, f + 8), (std::vector<float>{1, 0, 0, 1, -1, -1, -1, -1}));
}

TEST_F(SchemeFixture, PaletteRecolorsTheFirstLinesInOneUndoStep) {
    setLines({{1, "1", kRed}, {1, "2", kRed}, {1, "3", kRed}, {1, "4", kRed}, {1, "5", kRed}});
    // Drops what building the lines recorded, so the final canUndo check proves that picking was a
    // single step.
    doc.undo.removeAllActions();
    scheme->pickedColorSchemeFromPicker({kBlue, kGreen, kBlue}, scheme->colorSchemePicker());
    auto lines = scheme->allLines();
    EXPECT_EQ(lines[1]->colorValue(), kGreen);
    // Three colours reach the first three lines only; the fourth and fifth keep theirs.
    EXPECT_EQ(lines[3]->colorValue(), kRed);
    EXPECT_EQ(doc.undo.undoActionName(), "Change Color Scheme");
    doc.undo.undo();
    EXPECT_EQ(scheme->allLines()[1]->colorValue(), kRed);
    EXPECT_FALSE(doc.undo.canUndo());
}

TEST_F(SchemeFixture, AddingAndRemovingLines) {
    auto first = scheme->allLines().front();
    auto second = scheme->addLineAfter(first.get());
    EXPECT_TRUE(first->minusButtonEnabled());
    EXPECT_TRUE(second->minusButtonEnabled());
    EXPECT_TRUE(scheme->removeLine(second));
    EXPECT_FALSE(first->minusButtonEnabled());
    // The count belongs to the whole program and other tests may have raised it, so only the
    // difference is checked.
    const int beeps = platform::Application::beepCount();
    // Removing the only line is refused with a beep, and the line stays.
    EXPECT_FALSE(scheme->removeLine(first));
    EXPECT_EQ(platform::Application::beepCount(), beeps + 1);
    EXPECT_EQ(scheme->numberOfLines(), 1);
}

TEST_F(SchemeFixture, PropertyListRoundTrip) {
    scheme->setName("cs");
    setLines({{3, "0,10", kBlue}, {6, "a?", kGreen}});
    scheme->allLines()[0]->title().setStringValueRecordUndo("low", false);
    platform::PropertyList saved = scheme->propertyList(platform::PropertyList());
    auto copy = KRColorScheme::createFor(&doc, saved);
    ASSERT_EQ(copy->numberOfLines(), 2);
    EXPECT_EQ(copy->allLines()[0]->kind(), 3);
    EXPECT_EQ(copy->allLines()[0]->range().currentString(), "0,10");
    EXPECT_EQ(copy->allLines()[0]->titleValue(), "low");
    EXPECT_EQ(copy->allLines()[1]->colorValue(), kGreen);
    // Comparing the whole saved lists also covers the keys not checked one by one above.
    EXPECT_EQ(copy->propertyList(platform::PropertyList()), saved);
    // Without "Lines" the default line stays.
    auto plain = KRColorScheme::createFor(&doc, platform::PropertyList::dictionary({{"Name", platform::PropertyList::string("x")}}));
    EXPECT_EQ(plain->numberOfLines(), 1);
}

TEST_F(SchemeFixture, PreviewTiles) {
    setLines({{1, "1", kRed}, {1, "2", kRed}, {1, "3", kRed}, {1, "4", kRed}, {1, "5", kRed}});
    auto wide = KRColorScheme::tileGroup(scheme->colors(), VQRect{0, 0, 100, 10});
    auto narrow = KRColorScheme::tileGroup(scheme->colors(), VQRect{0, 0, 40, 10});
    // Five tiles and one object besides them.
    EXPECT_EQ(wide->count(), 6u);
    // 100 / 5 would be 20, but the step is held to 10; in the narrow rectangle 40 / 5 = 8 is below
    // that and is used as it is.
    EXPECT_EQ(wide->objectAtIndex(1)->boundingRectangle().x, 10);
    EXPECT_EQ(narrow->objectAtIndex(1)->boundingRectangle().x, 8);
    scheme->transparencySlider().setNumberStringRecordUndo("0", false);
    // At opacity 0 the tiles are left out and only the one other object remains.
    EXPECT_EQ(KRColorScheme::tileGroup(scheme->colors(), VQRect{0, 0, 100, 10})->count(), 1u);
}

// The inputs of a line look up parameters relative to the scheme that holds
// the line, so their owner must name the scheme when asked.
TEST_F(SchemeFixture, ALinesInputsAreInsideTheScheme) {
    // A second line lets the check cover both the line the scheme was created with and one added
    // later.
    scheme->addLineAfter(nullptr);
    for (const auto& line : scheme->allLines()) {
        // The cast gives the scheme's address as the same base type insideVariable answers with,
        // so the two pointers can be compared.
        EXPECT_EQ(line->value().insideVariable(), static_cast<KRVariableLink*>(scheme.get()));
        EXPECT_EQ(line->match().insideVariable(), static_cast<KRVariableLink*>(scheme.get()));
    }
}

}  // namespace kr_color_scheme_test_file
