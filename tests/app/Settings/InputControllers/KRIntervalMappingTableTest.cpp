/*
 * Tests an interval table without a window: lines are set through property lists or their
 * controllers, a column is applied, and each row's index is turned back into its text. An index
 * below zero means that the row has no text. The fixture owns one connected table, and its
 * setLines and map helpers carry most of the mapping tests. The others cover undo, change reports,
 * stored form and the boundary slider, and the last one compares a long column with a plain walk
 * over the lines.
 */
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Application.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/shared/Arrays/VQContainerTestSupport.h"

namespace {
// A column of numbers; none is an excluded row.
class Numbers : public KRColumnLink {
public:
    explicit Numbers(std::vector<std::optional<double>> v) : values(std::move(v)) {}
    std::string name() const override { return "x"; }
    int64_t columnSerialNumber() const override { return 1; }
    int64_t howManyEntries() const override { return int64_t(values.size()); }
    // The row is not checked and must be below howManyEntries(). An empty optional is an excluded
    // row, which is not the same as NaN: a NaN row is included and can receive the missing text.
    std::optional<double> valueAtRow(int64_t row) const override { return values[size_t(row)]; }
    std::vector<std::optional<double>> values;
};

// A long column read in place (its numbers and inclusion flags as arrays), as
// stored columns are: the mapping then runs split over the processors.
class ArrayNumbers : public KRColumnLink {
public:
    // The flags are chars because a vector of bool has no data() pointer to hand out as an array.
    ArrayNumbers(std::vector<double> v, std::vector<char> in)
        : values(std::make_shared<std::vector<double>>(std::move(v))),
          flags(std::make_shared<std::vector<char>>(std::move(in))) {}
    std::string name() const override { return "x"; }
    int64_t columnSerialNumber() const override { return 2; }
    int64_t howManyEntries() const override { return int64_t(values->size()); }
    // Passes the shared owner along with the raw pointer, so a view can keep the numbers alive
    // independently of the column. The argument is ignored: the view covers the whole column.
    KRColumnNumbers numbersView(int64_t) const override { return {values->data(), howManyEntries(), values}; }
    KRColumnFlags includedView(int64_t) const override { return {flags->data(), howManyEntries(), flags}; }
    std::shared_ptr<std::vector<double>> values;
    std::shared_ptr<std::vector<char>> flags;
};

struct IntervalTable : app_test::Fixture {
    IntervalTable() {
        // The beep count is static, and one test below expects exactly one beep, so each test
        // starts from a reset application.
        platform::Application::resetForTesting();
        table = connect(std::make_shared<KRIntervalMappingTable>(), "Interval Map");
    }
    // Replaces the lines by (range text, tag, text) entries.
    void setLines(const std::vector<std::tuple<std::string, int, std::string>>& lines, const std::string& missing = "") {
        platform::PropertyList intervals = platform::PropertyList::array();
        for (const auto& [range, tag, text] : lines)
            intervals.push(platform::PropertyList::dictionary({{"Range", platform::PropertyList::string(range)},
                                                     {"Type", platform::PropertyList::integer(tag)},
                                                     {"Value", platform::PropertyList::string(text)}}));
        // Both keys are written on each call, so the missing text of an earlier setLines is
        // replaced as well, by an empty one if none is given.
        table->setFromPropertyList(platform::PropertyList::dictionary(
            {{"Missing Value", platform::PropertyList::string(missing)}, {"Intervals", intervals}}));
    }
    // The text each value maps to ("-" for none), and the listed texts.
    std::pair<std::vector<std::string>, std::vector<std::string>> map(std::vector<std::optional<double>> values) {
        // Applies the table to a temporary column and resolves the indices, so that tests can
        // compare texts without knowing the order of the list.
        Numbers column(std::move(values));
        auto result = table->applyToColumn(column);
        // An ASSERT macro returns without a value, which a function with a result cannot do, hence
        // EXPECT.
        EXPECT_TRUE(result);
        std::vector<std::string> texts;
        for (int64_t i = 0; i < result->indices->length(); ++i) {
            int32_t at = result->indices->constIntPointer()[i];
            // Negative indices must be sorted out first; at() then throws for an index past the
            // end of the list instead of reading beyond it.
            texts.push_back(at < 0 ? "-" : result->uniqueStrings.at(size_t(at)));
        }
        return {texts, result->uniqueStrings};
    }
    using Texts = std::vector<std::string>;
    std::shared_ptr<KRIntervalMappingTable> table;
};
}  // namespace

TEST_F(IntervalTable, ANewTableMapsTheUnitIntervalToLabel) {
    ASSERT_EQ(table->numberOfLines(), 1);
    auto line = table->allLines().front();
    EXPECT_EQ(line->rangeController().currentString(), "0,1");
    EXPECT_EQ(line->typeTag(), 1);
    EXPECT_FALSE(line->minusButtonEnabled());
    EXPECT_TRUE(line->sliderHidden());
    Numbers column({0, 0.5, 1, 2});
    auto result = table->applyToColumn(column);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->uniqueStrings, Texts{"Label"});
    std::vector<int32_t> indices(result->indices->constIntPointer(), result->indices->constIntPointer() + 4);
    // The first three values share index 0, as tag 1 includes both ends. 2 lies outside and gets
    // -1, since a new table has no missing text to give it.
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 0, 0, -1}));
}

TEST_F(IntervalTable, EndTypesDecideTheBoundaries) {
    struct Case {
        std::string range;
        int tag;
        Texts expected;  // for the values 0, 5, 10
    };
    // Tag 1 includes both ends, 2 only the lower, 3 only the upper and 4 neither; the unknown tag
    // 9 acts like 4. An interval of one point such as 5,5 therefore holds 5 under tag 1 only,
    // because excluding either end leaves it empty.
    const std::vector<Case> cases{
        {"0,10", 1, {"in", "in", "in"}},  {"0,10", 2, {"in", "in", "-"}}, {"0,10", 3, {"-", "in", "in"}},
        {"0,10", 4, {"-", "in", "-"}},    {"0,10", 9, {"-", "in", "-"}},  {"5,5", 1, {"-", "in", "-"}},
        {"5,5", 2, {"-", "-", "-"}},      {"5,5", 3, {"-", "-", "-"}},    {"5,5", 4, {"-", "-", "-"}},
        {"-inf,inf", 4, {"in", "in", "in"}},
    };
    for (const auto& c : cases) {
        setLines({{c.range, c.tag, "in"}});
        EXPECT_EQ(map({0, 5, 10}).first, c.expected) << c.range << " tag " << c.tag;
    }
    // NaN lies in no interval, not even the whole line.
    setLines({{"-inf,inf", 1, "in"}});
    EXPECT_EQ(map({NAN}).first, Texts{"-"});
    // A stored tag of 0 reads back as tag 1.
    setLines({{"0,1", 0, "in"}});
    EXPECT_EQ(table->allLines().front()->typeTag(), 1);
    EXPECT_EQ(map({1}).first, Texts{"in"});
}

TEST_F(IntervalTable, InvalidLinesTakeNoPartAndLinesWithoutTwoNumbersMapEverything) {
    setLines({{"5,1", 1, "reversed"}, {"0,1", 1, "unit"}});
    auto [texts, listed] = map({3, 0.5});
    EXPECT_EQ(texts, (Texts{"-", "unit"}));
    EXPECT_EQ(listed, Texts{"unit"});
    EXPECT_EQ(table->cachedStrings(), Texts{"unit"});
    // This text holds no pair of numbers, which is treated as an unlimited interval, unlike the
    // reversed pair above.
    setLines({{"anything", 1, "all"}});
    EXPECT_EQ(map({-1e300, 0, 1e300}).first, (Texts{"all", "all", "all"}));
}

TEST_F(IntervalTable, TheLastLineDecidesAndEmptyTextsClear) {
    setLines({{"0,10", 1, "first"}, {"5,15", 1, "second"}});
    // 7 lies in both lines and takes the later text; 2 lies in the first only.
    EXPECT_EQ(map({7, 2}).first, (Texts{"second", "first"}));
    // Moves the line at position 1 to position 0. The line "first" is now the last, so it also
    // decides 7.
    table->moveLineFrom(1, 0);
    EXPECT_EQ(map({7, 2}).first, (Texts{"first", "first"}));
    // A line with an empty text clears what earlier lines mapped, even to the missing text.
    setLines({{"0,10", 1, "first"}, {"5,15", 1, ""}}, "none");
    // 7 falls in the empty line and ends without a text, not with "none". The missing text goes to
    // 20, which no line holds.
    EXPECT_EQ(map({7, 2, 20}).first, (Texts{"-", "first", "none"}));
}

TEST_F(IntervalTable, MissingTextForIncludedRowsOnlyAndCaseSensitiveTexts) {
    setLines({{"0,1", 1, "b"}, {"2,3", 1, "B"}, {"4,5", 1, "a"}, {"6,7", 1, "unused"}}, "Missing");
    // 100 and NaN are included rows that no line holds, so they get the missing text. The excluded
    // last row stays without one.
    auto [texts, listed] = map({0.5, 2.5, 4.5, 100, NAN, std::nullopt});
    EXPECT_EQ(texts, (Texts{"b", "B", "a", "Missing", "Missing", "-"}));
    // Only used texts, case-insensitive order; the indices count in that list.
    EXPECT_EQ(listed, (Texts{"a", "B", "b", "Missing"}));
    // The line for "a" is the third of the table, yet its index is 0: positions count in the
    // sorted list of used texts, not in the lines.
    Numbers column({4.5, 0.5});
    auto result = table->applyToColumn(column);
    EXPECT_EQ(result->uniqueStrings, (Texts{"a", "b"}));
    EXPECT_EQ(result->indices->constIntPointer()[0], 0);
    EXPECT_EQ(result->indices->constIntPointer()[1], 1);
}

TEST_F(IntervalTable, SerialNumberGrowsPerRebuildAndChangesReachTheOwner) {
    const int64_t first = table->serialNumber();
    // Asking again without a change in between must not advance the number.
    EXPECT_EQ(table->serialNumber(), first);
    auto line = table->allLines().front();
    const int before = owner->changes;
    line->rangeController().setRangeStringRecordUndo("0,2", true);
    line->textController().setStringValueRecordUndo("Other", true);
    table->missingValue().setStringValueRecordUndo("none", true);
    EXPECT_EQ(owner->changes, before + 3);
    // The three changes reach the owner one by one, but the number rises by one only, when it is
    // next asked for. Counting changes by this number would therefore miss some.
    EXPECT_EQ(table->serialNumber(), first + 1);
    EXPECT_EQ(map({1.5, 3}).first, (Texts{"Other", "none"}));
}

TEST_F(IntervalTable, LinesAreAddedAndRemovedWithUndo) {
    auto first = table->allLines().front();
    first->addLine();
    ASSERT_EQ(table->numberOfLines(), 2);
    for (const auto& line : table->allLines()) EXPECT_TRUE(line->minusButtonEnabled());
    // The slider moves the boundary to the following line, so each line but the last shows one.
    EXPECT_FALSE(table->allLines()[0]->sliderHidden());
    EXPECT_TRUE(table->allLines()[1]->sliderHidden());
    EXPECT_EQ(doc.undo.undoActionName(), "Add Interval");
    // A change inside the new line is undone through the owner by the line's position.
    table->allLines()[1]->textController().setStringValueRecordUndo("second", true);
    table->allLines()[1]->rangeController().setRangeStringRecordUndo("1,2", true);
    EXPECT_EQ(map({1.5}).first, Texts{"second"});
    // The steps come back in reverse order: first the range 1,2, then the text "second". The line
    // itself stays, as its addition is an older step.
    doc.undo.undo();
    doc.undo.undo();
    EXPECT_EQ(table->allLines()[1]->valueString(), "Label");
    EXPECT_EQ(table->allLines()[1]->rangeController().currentString(), "0,1");

    table->removeLine(table->allLines()[1]);
    ASSERT_EQ(table->numberOfLines(), 1);
    EXPECT_FALSE(table->allLines()[0]->minusButtonEnabled());
    // Puts the removed line back at its position with its text, in a single step.
    doc.undo.undo();
    ASSERT_EQ(table->numberOfLines(), 2);
    EXPECT_EQ(table->allLines()[1]->valueString(), "Label");
    // The line put back is a line of the table again.
    const int before = owner->changes;
    table->allLines()[1]->textController().setStringValueRecordUndo("back", true);
    // The report arrives only if the restored line is connected to the table again; having it in
    // the list would not be enough.
    EXPECT_EQ(owner->changes, before + 1);
    // The removal was already undone, so only the new text and the original addition are left to
    // undo, in that order.
    doc.undo.undo();  // the text
    doc.undo.undo();  // the addition
    ASSERT_EQ(table->numberOfLines(), 1);

    // The only line stays.
    EXPECT_FALSE(table->removeLine(table->allLines()[0]));
    // The count covers the whole test, so the refused removal is the only action here that may
    // beep.
    EXPECT_EQ(platform::Application::beepCount(), 1);
    EXPECT_EQ(table->numberOfLines(), 1);
    // A read-only document refuses the buttons.
    doc.readOnly = true;
    table->allLines()[0]->addLine();
    EXPECT_EQ(table->numberOfLines(), 1);
}

TEST_F(IntervalTable, AnUndoStepNamingALineThatIsGoneIsDropped) {
    platform::PropertyList step = platform::PropertyList::dictionary({{"Target", platform::PropertyList::string("Line 7")},
                                                  {"Selector", platform::PropertyList::string("setStringValue:")},
                                                  {"Argument", platform::PropertyList::string("x")}});
    // The operation counts as handled even though its step is dropped; the logged message is the
    // sign that nothing was applied.
    EXPECT_TRUE(table->performOperation("undoForTarget:", step));
    EXPECT_TRUE(app_test::received("Out of bounds"));
    EXPECT_EQ(table->allLines()[0]->valueString(), "Label");
}

TEST_F(IntervalTable, PropertyListsRoundTripAndBadOnesLeaveTheTableWhole) {
    // The three lines cover an infinite end, two different end types and a text without numbers,
    // which must be stored as typed.
    setLines({{"-inf,0", 2, "low"}, {"0,10", 3, "mid"}, {"x", 4, "all"}}, "none");
    const platform::PropertyList saved = table->propertyList(platform::PropertyList());
    auto other = connect(std::make_shared<KRIntervalMappingTable>(), "Other");
    other->setFromPropertyList(saved);
    EXPECT_EQ(other->propertyList(platform::PropertyList()), saved);
    // Reading replaces the default line of the new table; adding to it would give four.
    EXPECT_EQ(other->numberOfLines(), 3);
    for (const auto& line : other->allLines()) EXPECT_TRUE(line->minusButtonEnabled());

    // Exactly the keys of the form, readable by another reader.
    ASSERT_TRUE(container_test::havePython());
    const std::string xml = platform::PropertyListCodec::toXML(saved);
    // The script opens the bytes passed below as a file named by its first argument. It sorts the
    // keys, so the expected output does not depend on their order in the dictionary.
    std::string out = container_test::runPython(
        "import plistlib,sys\n"
        "d=plistlib.load(open(sys.argv[1],'rb'))\n"
        "print(sorted(d.keys()), d['Missing Value'])\n"
        "for l in d['Intervals']: print(sorted(l.keys()), l['Range'], l['Type'], l['Value'])\n",
        std::vector<uint8_t>(xml.begin(), xml.end()));
    EXPECT_EQ(out,
              "['Intervals', 'Missing Value'] none\n"
              "['Range', 'Type', 'Value'] -inf,0 2 low\n"
              "['Range', 'Type', 'Value'] 0,10 3 mid\n"
              "['Range', 'Type', 'Value'] x 4 all\n");

    // Not a dictionary: ignored. No "Intervals": the lines stay. Bad lines read with defaults.
    other->setFromPropertyList(platform::PropertyList::string("junk"));
    other->setFromPropertyList(platform::PropertyList::dictionary({{"Missing Value", platform::PropertyList::string("m")}}));
    // Covers both calls above: neither the string nor the dictionary without "Intervals" may touch
    // the three lines.
    EXPECT_EQ(other->numberOfLines(), 3);
    EXPECT_EQ(other->missingValue().stringValue(), "m");
    // The range is an integer where a string is expected, and the type and value are absent. The
    // entry still becomes a line, with the default range 0,1.
    other->setFromPropertyList(platform::PropertyList::dictionary(
        {{"Intervals", platform::PropertyList::array({platform::PropertyList::dictionary({{"Range", platform::PropertyList::integer(3)}})})}}));
    ASSERT_EQ(other->numberOfLines(), 1);
    EXPECT_EQ(other->allLines()[0]->rangeController().currentString(), "0,1");
    EXPECT_FALSE(other->allLines()[0]->minusButtonEnabled());
}

TEST_F(IntervalTable, TheEndSliderMovesTheBoundaryBetweenTwoLines) {
    setLines({{"-inf,0", 1, "low"}, {"0,10", 1, "high"}});
    auto lines = table->allLines();
    // The first line has no finite start, so the slider gets a finite span instead, from -10 up to
    // the present boundary 0.
    VQBoundingRange range = lines[0]->sliderRange();
    ASSERT_TRUE(range.couldBeFound);
    EXPECT_EQ(range.minR, -10);
    EXPECT_EQ(range.maxR, 0);
    EXPECT_EQ(lines[0]->sliderCurrentValue(), 0);
    // 5 lies above the upper end of the span and comes back as 0.
    EXPECT_EQ(KRIntervalMappingTableSingleLine::sliderValueForRange(range, 5), 0);
    // Moves the end of the first line and the start of the second together, so no gap or overlap
    // appears between them. The infinite end keeps its text.
    lines[0]->sliderNewValue(-2.5, true);
    EXPECT_EQ(lines[0]->rangeController().currentString(), "-inf,-2.5");
    EXPECT_EQ(lines[1]->rangeController().currentString(), "-2.5,10");
    // One undo must restore both lines, since the move changed both as one step.
    doc.undo.undo();
    EXPECT_EQ(lines[0]->rangeController().currentString(), "-inf,0");
    EXPECT_EQ(lines[1]->rangeController().currentString(), "0,10");
    // Finite neighbours: the range spans both lines.
    setLines({{"0,5", 1, "a"}, {"5,10", 1, "b"}});
    range = table->allLines()[0]->sliderRange();
    EXPECT_EQ(range.minR, 0);
    EXPECT_EQ(range.maxR, 10);
    // The last line has no slider.
    EXPECT_TRUE(std::isnan(table->allLines()[1]->sliderCurrentValue()));
    // Asking the last line for a slider value is answered with NaN and a logged message.
    EXPECT_TRUE(app_test::received("In the last entry"));
}

// Every row of a long column read in place gets what the lines give it in
// list order (the last line that holds the value wins, else the missing
// text): values at the ends, a hair beside them, infinities, NaN and
// excluded rows, with overlapping lines of all four end types.
TEST_F(IntervalTable, ALongColumnMapsRowsAsTheLinesDecideInListOrder) {
    // Holds each interval twice: as the text given to the table, and as the numbers a and b that
    // the comparison below works with.
    struct Line {
        const char* range;
        double a, b;
        int tag;
        const char* text;
    };
    const std::vector<Line> lines{{"0,10", 0, 10, 2, "a"},          {"5,15", 5, 15, 3, "b"},
                                  {"10,10", 10, 10, 1, "point"},    {"-1e300,0", -1e300, 0, 4, "low"},
                                  {"12,20", 12, 20, 1, ""},         {"3,7", 3, 7, 4, "c"},
                                  {"20,inf", 20, INFINITY, 2, "high"}};
    std::vector<std::tuple<std::string, int, std::string>> stored;
    for (const Line& l : lines) stored.emplace_back(l.range, l.tag, l.text);
    setLines(stored, "none");
    for (size_t k = 0; k < lines.size(); ++k) {
        // Makes sure that the table read the texts as the same numbers. Otherwise the walk below
        // would judge by other intervals than the table does.
        const VQBoundingRange r = table->allLines()[k]->valueRange();
        ASSERT_TRUE(r.couldBeFound && r.minR == lines[k].a && r.maxR == lines[k].b) << lines[k].range;
    }

    // Five special values plus five around each of the two ends of seven lines give 75 probes.
    std::vector<double> probes{NAN, INFINITY, -INFINITY, 1e300, -1e300};
    for (const Line& l : lines)
        for (double e : {l.a, l.b})
            for (double v : {e, std::nextafter(e, -INFINITY), std::nextafter(e, INFINITY), e + 0.5, e - 0.5})
                probes.push_back(v);
    std::vector<double> values;
    std::vector<char> included;
    for (int64_t i = 0; i < 300000; ++i) {
        // 7919 and 75 have no common factor, so any 75 rows in a row visit each probe once, in a
        // scattered order.
        values.push_back(probes[size_t(i * 7919) % probes.size()]);
        // Excludes rows 3, 14, 25 and so on. As 11 and 75 share no factor either, each probe
        // occurs in both included and excluded rows.
        included.push_back(i % 11 != 3);
    }
    // Walks the lines in order and lets each one that holds the value overwrite the text. For 10,
    // line "a" excludes its upper end, "b" holds it and "point" overwrites that; for 20, "high"
    // overwrites the empty text. The end types come from the table's own valueLiesIn, so
    // EndTypesDecideTheBoundaries has to check those separately.
    auto expected = [&](double v) -> std::string {
        std::string at = "none";
        for (const Line& l : lines)
            if (KRIntervalMappingTableSingleLine::valueLiesIn(v, l.a, l.b, l.tag)) at = l.text;
        return at;
    };
    ArrayNumbers column(values, included);
    auto result = table->applyToColumn(column);
    ASSERT_TRUE(result);
    const int32_t* at = result->indices->constIntPointer();
    // Counting the mismatches keeps a failure to one message instead of up to 300000.
    int64_t wrong = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // An excluded row expects no text whatever its value, not even the missing text.
        const std::string want = included[i] ? expected(values[i]) : "-";
        const std::string got = at[i] < 0 ? "-" : result->uniqueStrings.at(size_t(at[i]));
        // The empty text counts as no text.
        if (got != (want.empty() ? "-" : want) && !(want.empty() && got.empty())) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // The listed texts are sorted without case and each is used by some row.
    std::vector<char> used(result->uniqueStrings.size(), 0);
    for (size_t i = 0; i < values.size(); ++i)
        if (at[i] >= 0) used[size_t(at[i])] = 1;
    // The count equals the size only if no listed text was left without a row.
    EXPECT_EQ(std::count(used.begin(), used.end(), 1), int64_t(used.size()));
}
