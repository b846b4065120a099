// Entries build their parsers from their settings: how the field is cut,
// the post-processing steps, the empty-field rule and whether it makes a
// column; header entries build the actions that pass over a file's header.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportParserTestSupport.h"

using namespace importtest;
using platform::PropertyList;

namespace {

using Strings = std::vector<std::string>;

// Builds a default entry and applies all the settings in one setFromPropertyList call, so a key a
// test leaves out is missing from the dictionary and the entry falls back to its own default.
// Callers keep the result in a named variable while they use its parser, because the parser refers
// back to the entry.
template <class Entry>
Entry entryWith(std::initializer_list<std::pair<const char*, PropertyList>> settings) {
    Entry entry;
    PropertyList plist = PropertyList::dictionary();
    for (const auto& [key, value] : settings) plist.set(key, value);
    entry.setFromPropertyList(plist);
    return entry;
}

PropertyList tag(int t) { return PropertyList::integer(t); }
PropertyList text(const char* t) { return PropertyList::string(t); }

TEST(DataDocumentTableImportEntry, ChoiceSelectsHowTheFieldIsCut) {
    struct Case {
        int choice;
        const char* line;
        const char* field;
    } cases[] = {
        {0, "a b,c", "a b"}, {1, "a b,c", "a b"}, {7, "a b,c", "a b"},  // unknown tags read as 1
        {2, "a b;c", "a b"},  {3, "a b,c", "a"}, {4, "a,b\tc", "a,b"}, {5, "a b,c", "a"},
        {6, " a b,c ", "a b,c"},
    };
    // Each case carries the same Match and Fixed Width, so the Choice tag alone decides which one
    // counts. Tag 2 cuts "a b;c" at the ";", tag 3 goes by the width and ignores the comma, tag 4
    // cuts at the tab and tag 5 at the space. Tag 6 takes the whole line and drops its outer
    // spaces, so " a b,c " gives "a b,c".
    for (const auto& c : cases) {
        auto entry = entryWith<DataDocumentTable_ImportNumber>(
            {{"Choice", tag(c.choice)}, {"Match", text(";")}, {"Fixed Width", text("1+1")}});
        auto parser = entry.parser();
        EXPECT_EQ(viaStream(*parser, {c.line}).field, c.field) << c.choice;
        // Compares addresses: the parser points at the very entry that built it, not at a copy.
        EXPECT_EQ(parser->fromEntry(), &entry);
    }
    // An unusable width reads an empty field and leaves the cursor.
    auto negative = entryWith<DataDocumentTable_ImportText>({{"Choice", tag(3)}, {"Fixed Width", text("-3")}});
    // Starts at position 1 rather than 0, so a cursor left alone can be told from one set back to
    // the line's start.
    auto r = viaStream(*negative.parser(), {"abc"}, 0, 1);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.field, "");
    EXPECT_EQ(r.position, 1);
    auto nonsense = entryWith<DataDocumentTable_ImportText>({{"Choice", tag(3)}, {"Fixed Width", PropertyList::array()}});
    EXPECT_EQ(viaStream(*nonsense.parser(), {"abc"}).position, 0);
}

TEST(DataDocumentTableImportEntry, NumberStepsAndEmptyFields) {
    struct Case {
        int change, converter;
        const char* scale;
        const char* line;
        const char* field;
    } cases[] = {
        {2, 1, "", "about 12.5 m", "12.5"},
        {3, 1, "", "0x1F", "31"},
        {1, 3, "", "1:30", "90"},
        {1, 4, "", "N 10 30", "10.5"},
        {2, 5, "3", "x 2", "6"},
        {1, 5, "", "abc", "abc"},  // no factor: scale 1 leaves the text
        {1, 2, "", "3*km", "3000"},  // the unit "m" below
    };
    // The change step runs before the converter. For "x 2", change 2 picks out "2" and converter 5
    // multiplies it by 3, giving "6". Converter 3 reads "1:30" as 1 * 60 + 30 = 90, and converter
    // 4 reads "N 10 30" as 10 + 30 / 60 = 10.5.
    for (const auto& c : cases) {
        // Choice 6 hands the whole line to the steps, so texts with spaces such as "N 10 30"
        // arrive uncut.
        auto entry = entryWith<DataDocumentTable_ImportNumber>({{"Choice", tag(6)}, {"Change", tag(c.change)},
                                                                {"Converter", tag(c.converter)}, {"Scale by", text(c.scale)},
                                                                {"Unit", text("m")}});
        EXPECT_EQ(viaStream(*entry.parser(), {c.line}).field, c.field) << c.line;
    }
    struct Empty {
        int ifEmpty;
        Strings fields;
    } empties[] = {{1, {"5", ""}}, {2, {"5", "none"}}, {3, {"5", "5"}}, {4, {"5", ""}}};
    for (const auto& e : empties) {
        auto entry = entryWith<DataDocumentTable_ImportNumber>({{"If Empty", tag(e.ifEmpty)}, {"String If Empty", text("none")}});
        // The two lines give three fields, not four: the comma ending "5," does not add an empty
        // field besides the one before ",x". Only that middle field depends on the rule: 1 and 4
        // leave it empty, 2 puts in the replacement text and 3 repeats the "5" before it.
        EXPECT_EQ(allFields(*entry.parser(), {"5,", ",x"}), (Strings{"5", e.fields[1], "x"})) << e.ifEmpty;
    }
    // An entry that is not included still builds a parser, so its field can be passed over in the
    // record; the parser just reports that it makes no column.
    auto excluded = entryWith<DataDocumentTable_ImportNumber>({{"Include", PropertyList::boolean(false)}});
    EXPECT_FALSE(excluded.parser()->createsColumn());
    EXPECT_TRUE(DataDocumentTable_ImportNumber().parser()->createsColumn());
    EXPECT_EQ(excluded.columnInformation().get("Type")->asString(), "Ascii");
    // Text that does not begin with a number gives NaN, while leading spaces and anything after
    // the number are ignored, so " 1e3 kg" is 1000.
    EXPECT_TRUE(std::isnan(DataDocumentTable_ImportNumber::convertToDoubleNumber("x1")));
    EXPECT_EQ(DataDocumentTable_ImportNumber::convertToDoubleNumber(" 1e3 kg"), 1000);
}

TEST(DataDocumentTableImportEntry, TextEntriesNamesMapsAndLines) {
    // Choice 6 is needed here because the default choice would cut the field at the comma, leaving
    // change 5 nothing to swap.
    auto name = entryWith<DataDocumentTable_ImportText>({{"Choice", tag(6)}, {"Change", tag(5)}});
    EXPECT_EQ(viaStream(*name.parser(), {"Street, Main"}).field, "Main Street");

    // The key only has to occur within the text: "5 kg" contains "kg" and becomes "mass", while "5
    // m" matches no key and becomes empty. An empty mapping, by contrast, leaves the texts as they
    // are instead of emptying them all.
    PropertyList oneKey = PropertyList::array({PropertyList::dictionary({{"Key", text("kg")}, {"Value", text("mass")}})});
    auto mapped = entryWith<DataDocumentTable_ImportText>({{"Map Strings", PropertyList::boolean(true)}, {"Mapping", oneKey}});
    EXPECT_EQ(allFields(*mapped.parser(), {"5 kg,5 m"}), (Strings{"mass", ""}));
    auto emptyMap = entryWith<DataDocumentTable_ImportText>(
        {{"Map Strings", PropertyList::boolean(true)}, {"Mapping", PropertyList::array()}});
    EXPECT_EQ(allFields(*emptyMap.parser(), {"5 kg,5 m"}), (Strings{"5 kg", "5 m"}));
    auto mapOff = entryWith<DataDocumentTable_ImportText>({{"Mapping", oneKey}});
    EXPECT_EQ(allFields(*mapOff.parser(), {"5 kg"}), (Strings{"5 kg"}));

    // Text fields may go on over line ends; number fields never do.
    const Strings lines = {"a,first", "mid", "last,b"};
    auto crossing = entryWith<DataDocumentTable_ImportText>({{"Cross Line Boundary", PropertyList::boolean(true)}});
    // Reading starts at position 2, just past "a,", and goes on to the next comma, which is in the
    // third line.
    EXPECT_EQ(viaStream(*crossing.parser(), lines, 0, 2).field, "first midlast");
    auto number = entryWith<DataDocumentTable_ImportNumber>({{"Cross Line Boundary", PropertyList::boolean(true)}});
    EXPECT_EQ(viaStream(*number.parser(), lines, 0, 2).field, "first");
    EXPECT_EQ(crossing.columnInformation().get("Type")->asString(), "String");
}

TEST(DataDocumentTableImportEntry, ConvertingAnEntryKeepsTheSharedSettings) {
    auto number = entryWith<DataDocumentTable_ImportNumber>(
        {{"Name", text("depth")}, {"Include", PropertyList::boolean(false)}, {"Choice", tag(2)}, {"Match", text("|")},
         {"Skip over Match", PropertyList::boolean(true)}, {"If Empty", tag(2)}, {"String If Empty", text("-")}});
    DataDocumentTable_ImportText asText;
    // The settings of one kind are read straight into another. The type stays "Text", so it comes
    // from the class and not from the list.
    asText.setFromPropertyList(number.propertyList());
    EXPECT_EQ(asText.type(), "Text");
    EXPECT_EQ(asText.name(), "depth");
    EXPECT_FALSE(asText.isIncluded());
    // The match "|" cuts off a single space, which counts as empty, so rule 2 supplies "-".
    // Skipping over the match then moves the cursor from the "|" at 1 to 2.
    auto r = viaStream(*asText.parser(), {" |x"});
    EXPECT_EQ(r.field, "-");
    EXPECT_EQ(r.position, 2);
}

TEST(DataDocumentTableImportEntry, SearchAndSkipEntries) {
    // The three escaped bytes are the UTF-8 form of the arrow U+21E5, which stands for a tab in
    // the search text. The match "one", tab, "two" covers positions 5 to 11 of the second line,
    // and the cursor ends just after it, at 12.
    auto search = entryWith<DataDocumentTable_Search>(
        {{"Search For", text("one\xE2\x87\xA5two")}, {"Where", tag(1)}, {"Then What", tag(1)}});
    auto r = viaStream(*search.parser(), {"x", "zero one\ttwo three"});
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.line, 1);
    EXPECT_EQ(r.position, 12);
    EXPECT_FALSE(search.columnType());

    // Counts are rounded to whole numbers, so 0.6 lines is one line, and a negative character
    // count does not move the cursor back.
    auto skip = entryWith<DataDocumentTable_Skip>({{"Lines", text("0.6")}, {"Characters", text("-2")}});
    r = viaStream(*skip.parser(), {"abc", "def"});
    EXPECT_EQ(r.line, 1);
    EXPECT_EQ(r.position, 0);
}

TEST(DataDocumentTableImportEntry, DateEntriesTakeAFormatTheTrialFound) {
    const Strings texts = {"2021-03-04 10:20", "1999-12-31 23:59", ""};
    DataDocumentTable_ImportDate date;
    auto choices = date.formatsThatWorkFor(texts);
    ASSERT_FALSE(choices.empty());
    const auto& best = choices.front();
    // Two of the three parsed texts are dates; the empty one never reads.
    EXPECT_NE(best.title.find("   : 2/3"), std::string::npos) << best.title;
    date.selectFormatThatWasFound(best.format);
    EXPECT_TRUE(date.settings().get("Settings")->isDictionary());
    EXPECT_FALSE(date.settings().get("Settings")->contains("Column"));

    // A new entry read from the saved settings converts the texts to seconds.
    DataDocumentTable_ImportDate back;
    back.setFromPropertyList(date.propertyList());
    // The parser is kept because lastParsedValue reports on the read that this same parser did
    // last; another call to parser() would not have that value.
    auto parser = back.parser();
    viaStream(*parser, {texts[0]});
    double v = 0;
    ASSERT_TRUE(parser->lastParsedValue(v));
    EXPECT_DOUBLE_EQ(v, 1614853200);  // 2021-03-04 10:20 in the text's own clock
    EXPECT_TRUE(back.textFitsKind(texts[1]));
    EXPECT_FALSE(back.textFitsKind(std::string("soon")));
    // When no text can be read the list is empty, rather than holding formats that fit 0 of 2.
    EXPECT_TRUE(date.formatsThatWorkFor({"", ""}).empty());

    auto info = back.columnInformation();
    EXPECT_EQ(info.get("Type")->asString(), "Date");
    EXPECT_EQ(*info.get("Settings"), *date.settings().get("Settings"));
}

TEST(DataDocumentTableImportEntry, SliderRangesAndPreviewChecks) {
    using Range = DataDocumentTable_ImportItem::SliderRange;
    struct Case {
        const char* scale;
        Range range;
    } cases[] = {{"", {0.1, 10}}, {"0", {-1, 1}}, {"1/0", {-1, 1}}, {"2", {0.6, 6}}, {"-2", {-6, -0.6}}};
    // A usable factor gives a range from 0.3 to 3 times itself, with the ends swapped when it is
    // negative so the lower one comes first: 2 gives 0.6 to 6 and -2 gives -6 to -0.6. Zero and
    // the non-finite 1/0 fall back to -1 to 1.
    for (const auto& c : cases) {
        DataDocumentTable_ImportNumber number;
        // The empty case leaves the setting absent instead of storing an empty text.
        if (*c.scale) number.setText("Scale by", c.scale);
        auto range = number.rangeOfSliderFor("Scale by");
        ASSERT_TRUE(range) << c.scale;
        EXPECT_DOUBLE_EQ(range->first, c.range.first) << c.scale;
        EXPECT_DOUBLE_EQ(range->second, c.range.second) << c.scale;
    }
    DataDocumentTable_ImportNumber number;
    // A scale keeps some decimals, while a width snaps to a whole number, so 4.6 becomes 5.
    EXPECT_DOUBLE_EQ(number.valueForSliderForRangeProposedValue("Scale by", {0.1, 10}, 1.23456), 1.23);
    EXPECT_EQ(number.valueForSliderForRangeProposedValue("Fixed Width", {1, 20}, 4.6), 5);
    EXPECT_EQ(number.rangeOfSliderFor("Fixed Width"), (Range{1, 20}));
    EXPECT_EQ(DataDocumentTable_Skip().rangeOfSliderFor("Lines"), (Range{0, 20}));
    EXPECT_EQ(DataDocumentTable_Header_SkipLines().rangeOfSliderFor("Characters"), (Range{0, 20}));

    for (const char* fits : {"12", " -1e3  ", "2*pi", "inf"}) EXPECT_TRUE(number.textFitsKind(std::string(fits))) << fits;
    // The check is stricter than convertToDoubleNumber: the whole text must be a number, so "12
    // kg" fails although its start could be read.
    for (const char* not_ : {"12 kg", "abc", ""}) EXPECT_FALSE(number.textFitsKind(std::string(not_))) << not_;
    EXPECT_FALSE(number.textFitsKind(std::nullopt));
    EXPECT_TRUE(DataDocumentTable_ImportText().textFitsKind(std::nullopt));
}

TEST(DataDocumentTableHeader, ActionsMoveTheCursorAlikeInBothForms) {
    const Strings lines = {"title", "by me", "", "KEY here", "first record"};
    auto held = linesOf(lines);
    struct Case {
        const char* what;
        std::shared_ptr<DataDocumentTable_Header_Action> action;
        int32_t line, position;  // start
        int32_t endLine, endPosition, previewLine;
    } cases[] = {
        {"three characters", DataDocumentTable_Header_Action_Skip::createWithLinesCharacters(0, 3), 0, 0, 0, 3, 0},
        {"lines and characters", DataDocumentTable_Header_Action_Skip::createWithLinesCharacters(1, 2), 0, 0, 1, 2, 1},
        {"past the end", DataDocumentTable_Header_Action_Skip::createWithLinesCharacters(9, 0), 0, 0, 9, 0, 5},
        {"search then next line", DataDocumentTable_Header_Action_Search::createWithMethodStringAction(1, "KEY", 3), 0, 0,
         4, 0, 4},
        {"search after the match", DataDocumentTable_Header_Action_Search::createWithMethodStringAction(1, "here", 1), 0, 0,
         3, 8, 3},
        {"line start, not the cursor's line", DataDocumentTable_Header_Action_Search::createWithMethodStringAction(2, "KEY", 2),
         3, 1, 5, 0, 5},
        {"not found", DataDocumentTable_Header_Action_Search::createWithMethodStringAction(1, "nowhere", 2), 0, 0, 5, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto text = joined(lines);
        auto stream = VQBigTextFileStream::createWithUTF8(*VQUTF8String::createWithBytes(text.data(), int64_t(text.size())));
        int32_t line = c.line, position = c.position;
        c.action->skipFileLineNumberPosition(*stream, line, position);
        EXPECT_EQ(line, c.endLine);
        EXPECT_EQ(position, c.endPosition);
        // Both calls change line and position in place, so the start must be restored before the
        // second run.
        line = c.line, position = c.position;
        c.action->skipLineNumberPosition(held, line, position);
        EXPECT_EQ(line, c.previewLine);
        EXPECT_EQ(position, c.endPosition);
    }
}

TEST(DataDocumentTableHeader, EntriesBuildActionsOnlyWhenTheyMove) {
    DataDocumentTable_Header_SkipLines skip;
    EXPECT_FALSE(skip.headerParser());
    // A negative count is no movement, so there is still no action. One positive count is enough
    // to get one, even while Lines stays at -4.
    skip.setText("Lines", "-4");
    EXPECT_FALSE(skip.headerParser());
    skip.setText("Characters", "2");
    EXPECT_TRUE(skip.headerParser());
    DataDocumentTable_Header_Search search;
    EXPECT_FALSE(search.headerParser());
    search.setText("Search For", "x");
    EXPECT_TRUE(search.headerParser());
}

TEST(DataDocumentTableSubHeaderCheck, Rules) {
    auto starts = DataDocumentTable_SubHeaderCheck::checkIfLineStarts("");
    auto contains = DataDocumentTable_SubHeaderCheck::checkIfLineContains("");
    auto notStarts = DataDocumentTable_SubHeaderCheck::checkIfLineDoesNotStartWith("#");
    // An empty pattern means opposite things: as a line start it fits every line, even an empty
    // one, but as contained text it fits none.
    for (const char* line : {"", "abc", "# x"}) {
        EXPECT_TRUE(starts->stopForHeader(line));
        EXPECT_FALSE(contains->stopForHeader(line));
    }
    EXPECT_TRUE(DataDocumentTable_SubHeaderCheck::checkIfLineContains("grp")->stopForHeader("a grp b"));
    EXPECT_FALSE(notStarts->stopForHeader("# x"));
    // Leading spaces are not skipped, so " # x" does not start with "#".
    EXPECT_TRUE(notStarts->stopForHeader(" # x"));
}

}  // namespace
