// Parsers cut fields from a cursor over lines; the conversion (stream) and
// the preview (lines in memory) forms must give the same fields and cursor.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser_PostProcess.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"
#include "tests/app/Model/DataTable/AdvancedImport/ImportParserTestSupport.h"

using namespace importtest;

namespace {

using Strings = std::vector<std::string>;

// One read of one field. `make` is a factory because each form needs its own parser, and
// `position` and `endPosition` count bytes, not characters. An `endLine` equal to the number of
// lines means the text ran out, as with the quote that is never closed: two lines, cursor at 2, 0.
struct FieldCase {
    const char* what;
    std::function<std::shared_ptr<DataDocumentTable_Parser>()> make;
    Strings lines;
    int32_t line, position;  // the starting cursor
    std::string field;
    int32_t endLine, endPosition;
};

// The tag picks the separators: 1 cuts at commas and tabs, 4 keeps commas inside the field, and 5
// treats a run of spaces as one separator and gives quotes no meaning. With `cross` set, a field
// that reaches the end of its line goes on into the next ones.
std::shared_ptr<DataDocumentTable_Parser> automatic(int tag, bool cross = false) {
    auto p = DataDocumentTable_Parser_Automatic::createWithTag(tag);
    p->setAllowToCrossBoundary(cross);
    return p;
}

// `skip` decides which side of the match the cursor ends on. In "  x ; y" the semicolon is at 4,
// so the cursor stops at 4 without it and at 5 with it; the field is "x" either way.
std::shared_ptr<DataDocumentTable_Parser> untilMatch(const char* match, bool skip, bool cross = false) {
    return DataDocumentTable_Parser_UntilMatch::createWithMatchSkipMatchAllowReturns(match, skip, cross);
}

TEST(DataDocumentTableParser, FieldsAndCursorAgreeInBothForms) {
    // After a separated field the cursor is past its separator: the empty field at 2 in "a,,b"
    // leaves it at 3. The crossing case joins "b", "c", an empty line and "d" to "b cd", so a line
    // end does not always add a space. Fixed width 3 over "ab€cd" ends at 5, because the euro sign
    // takes three bytes.
    const std::vector<FieldCase> cases = {
        {"tag 1 empty field between commas", [] { return automatic(1); }, {"a,,b"}, 0, 2, "", 0, 3},
        {"tag 1 last field", [] { return automatic(1); }, {"a,,b"}, 0, 3, "b", 0, 4},
        {"tag 1 spaces around a number", [] { return automatic(1); }, {"  12.5  ,x"}, 0, 0, "12.5", 0, 9},
        {"tag 1 doubled quote", [] { return automatic(1); }, {"\"say \"\"hi\"\"\",7"}, 0, 0, "say \"hi\"", 0, 13},
        {"tag 1 text after the closing quote", [] { return automatic(1); }, {"\"abc\"def ,x"}, 0, 0, "abcdef", 0, 10},
        {"tag 1 spaces after the closing quote", [] { return automatic(1); }, {"\"abc\"   ,x"}, 0, 0, "abc", 0, 9},
        {"tag 1 quote across a line end", [] { return automatic(1); }, {"\"abc", "def\",7"}, 0, 0, "abc def", 1, 5},
        {"tag 1 quote never closed", [] { return automatic(1); }, {"\"abc", "def"}, 0, 0, "abc def", 2, 0},
        {"tag 1 field starts with a tab", [] { return automatic(1); }, {"\tx"}, 0, 0, "", 0, 1},
        {"tag 4 keeps commas", [] { return automatic(4); }, {"a,b\tc"}, 0, 0, "a,b", 0, 4},
        {"tag 5 runs of spaces", [] { return automatic(5); }, {"a  b"}, 0, 2, "b", 0, 4},
        {"tag 5 quotes are plain", [] { return automatic(5); }, {"\"a b\""}, 0, 0, "\"a", 0, 3},
        {"crossing lines", [] { return automatic(1, true); }, {"a,b", "c", "", "d,e"}, 0, 2, "b cd", 3, 2},
        {"crossing runs out", [] { return automatic(1, true); }, {"a,b", "c"}, 0, 2, "b c", 2, 0},
        {"fixed width counts characters", [] { return DataDocumentTable_Parser_FixedWidth::createWithWidth(3); },
         {"ab\xE2\x82\xAC" "cd"}, 0, 0, "ab\xE2\x82\xAC", 0, 5},
        {"fixed width trims", [] { return DataDocumentTable_Parser_FixedWidth::createWithWidth(4); }, {" 7  9"}, 0, 0,
         "7", 0, 4},
        {"fixed width 0 reads nothing", [] { return DataDocumentTable_Parser_FixedWidth::createWithWidth(0); }, {"abc"},
         0, 1, "", 0, 1},
        {"until match stops at it", [] { return untilMatch(";", false); }, {"  x ; y"}, 0, 0, "x", 0, 4},
        {"until match skips over it", [] { return untilMatch(";", true); }, {"  x ; y"}, 0, 0, "x", 0, 5},
        {"until match not found keeps spaces", [] { return untilMatch(";", false); }, {" x y "}, 0, 0, " x y ", 0, 5},
        {"until match across lines", [] { return untilMatch(";", true, true); }, {"a ", "b", " c ;d"}, 0, 0, "a  bc", 2,
         4},
        {"until match never found across lines", [] { return untilMatch(";", false, true); }, {"a", "b"}, 0, 0, "a b",
         2, 0},
        {"empty match is never found", [] { return untilMatch("", false); }, {"abc"}, 0, 1, "bc", 0, 3},
        {"end of line", [] { return DataDocumentTable_Parser_EndOfLine::create(); }, {"ab  cd  ", "x"}, 0, 2, "cd", 1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // `make` runs once for each form, so nothing remembered from the stream reading, such as
        // the last value, can influence the preview reading.
        auto stream = viaStream(*c.make(), c.lines, c.line, c.position);
        auto preview = viaPreview(*c.make(), c.lines, c.line, c.position);
        EXPECT_TRUE(stream.ok);
        EXPECT_EQ(stream.field, c.field);
        EXPECT_EQ(stream.line, c.endLine);
        EXPECT_EQ(stream.position, c.endPosition);
        EXPECT_TRUE(preview.ok);
        EXPECT_EQ(preview.field, c.field);
        EXPECT_EQ(preview.line, c.endLine);
        EXPECT_EQ(preview.position, c.endPosition);
    }
}

TEST(DataDocumentTableParser, SeparatedLinesGiveTheirFields) {
    auto tag1 = DataDocumentTable_Parser_Automatic::createWithTag(1);
    EXPECT_EQ(allFields(*tag1, {"a,,b"}), (Strings{"a", "", "b"}));
    auto tag5 = DataDocumentTable_Parser_Automatic::createWithTag(5);
    // Two spaces separate only once for tag 5, whereas the two commas above enclose an empty field
    // for tag 1.
    EXPECT_EQ(allFields(*tag5, {"a  b"}), (Strings{"a", "b"}));
    // An unknown tag reads as tag 1.
    auto tag9 = DataDocumentTable_Parser_Automatic::createWithTag(9);
    EXPECT_EQ(allFields(*tag9, {"a,b\tc"}), (Strings{"a", "b", "c"}));
    // The unknown tag is replaced in the parser itself, so reading it back gives 1 and not 9.
    EXPECT_EQ(tag9->tag(), 1);
}

TEST(DataDocumentTableParser, ConversionStopsWherePreviewShowsAnEmptyField) {
    const Strings lines = {"ab"};
    // The cursor is at 2, the end of "ab", where there is nothing left to cut. A conversion has to
    // report this to stop reading, while the preview goes on with an empty field.
    for (auto make : std::vector<std::function<std::shared_ptr<DataDocumentTable_Parser>()>>{
             [] { return automatic(1); }, [] { return DataDocumentTable_Parser_FixedWidth::createWithWidth(2); }}) {
        auto stream = viaStream(*make(), lines, 0, 2);
        EXPECT_FALSE(stream.ok);
        auto preview = viaPreview(*make(), lines, 0, 2);
        EXPECT_TRUE(preview.ok);
        EXPECT_EQ(preview.field, "");
    }
    EXPECT_FALSE(viaStream(*untilMatch(";", false), lines, 1, 0).ok);
    EXPECT_FALSE(viaStream(*DataDocumentTable_Parser_EndOfLine::create(), lines, 1, 0).ok);
}

TEST(DataDocumentTableParser, PreviewHighlightsTheFieldWithoutItsSpaces) {
    auto held = linesOf({"x,  12.5  ,y", "\"a", "b\" ,z"});
    auto parser = automatic(1);
    // The cursor starts after "x" and its comma. The number occupies bytes 4 to 7, so the
    // highlight runs from 4 to 8 with the end excluded, although the field's spaces begin at 2.
    int32_t line = 0, position = 1 + 1;
    auto r = parser->parseLineNumberPosition(held, line, position, nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->st, 4);
    EXPECT_EQ(r->en, 8);
    EXPECT_FALSE(r->changed);
    line = 1, position = 0;
    r = parser->parseLineNumberPosition(held, line, position, nullptr);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->stL, 1);
    EXPECT_EQ(r->st, 0);
    EXPECT_EQ(r->enL, 2);
    EXPECT_EQ(r->en, 3);  // the separator after the quoted field
}

TEST(DataDocumentTableParser, EmptyFieldRules) {
    // Repeat the last value: the repeated text is post-processed again.
    auto repeat = automatic(1);
    repeat->setEmptySettingString(3, "");
    repeat->setProcessor(DataDocumentTable_PostProcess_ScaleBy::createWithScale(2));
    // The raw "4" is what gets repeated, and scaling it again gives 8. Repeating the finished "8"
    // would give 16. The last comma ends the second field and does not start a third.
    EXPECT_EQ(allFields(*repeat, {"4,,"}), (Strings{"8", "8"}));
    // Before the first value the field stays empty.
    auto early = automatic(1);
    early->setEmptySettingString(3, "");
    EXPECT_EQ(allFields(*early, {",5,,x"}), (Strings{"", "5", "5", "x"}));
    auto replace = automatic(1);
    // Setting 2 puts the given text in place of an empty field, where setting 3 repeats the last
    // value and takes no text.
    replace->setEmptySettingString(2, "none");
    EXPECT_EQ(allFields(*replace, {"a,,b"}), (Strings{"a", "none", "b"}));
    auto held = linesOf({","});
    int32_t line = 0, position = 0;
    auto r = replace->parseLineNumberPosition(held, line, position, nullptr);
    ASSERT_TRUE(r);
    // "none" does not occur in the line itself, so the result must say that the shown text differs
    // from what was read.
    EXPECT_TRUE(r->changed);
}

TEST(DataDocumentTableParser, ValueOfAFieldIsComputedOncePerField) {
    auto parser = automatic(1);
    // The four fields cover a number with letters after it, plain text, an empty field and
    // infinity. Each read moves the same cursor on, and `lastParsedValue` answers for the latest
    // read only. "2.5e1xyz" counts as 25; for "abc" the answer is false and the output is
    // overwritten with NaN.
    const Strings lines = {" 2.5e1xyz,abc,,inf"};
    auto text = joined(lines);
    auto stream = VQBigTextFileStream::createWithUTF8(*VQUTF8String::createWithBytes(text.data(), int64_t(text.size())));
    int32_t line = 0, position = 0;
    double v = 0;
    ASSERT_TRUE(parser->parseFileLineNumberPosition(*stream, line, position, nullptr));
    EXPECT_TRUE(parser->lastParsedValue(v));
    EXPECT_EQ(v, 25);
    ASSERT_TRUE(parser->parseFileLineNumberPosition(*stream, line, position, nullptr));
    EXPECT_FALSE(parser->lastParsedValue(v));
    EXPECT_TRUE(std::isnan(v));
    ASSERT_TRUE(parser->parseFileLineNumberPosition(*stream, line, position, nullptr));
    EXPECT_FALSE(parser->lastParsedValue(v));
    ASSERT_TRUE(parser->parseFileLineNumberPosition(*stream, line, position, nullptr));
    EXPECT_TRUE(parser->lastParsedValue(v));
    EXPECT_TRUE(std::isinf(v));
}

TEST(DataDocumentTableParser, SearchMovesByWhatToDo) {
    const Strings lines = {"head", "x KEY y", "KEY z"};
    struct Case {
        int where, whatToDo;
        int32_t line, position;
        int32_t endLine, endPosition;
    } cases[] = {
        {1, 1, 0, 0, 1, 5}, {1, 2, 0, 0, 1, 2}, {1, 3, 0, 0, 2, 0}, {1, 4, 0, 0, 1, 0},
        {2, 2, 0, 0, 2, 0},  // at a line's start only
        {2, 1, 1, 0, 2, 3},  // the cursor's own line counts when at its start
        {1, 1, 1, 3, 2, 3},  // inside a line: the rest of that line is searched first
        {2, 1, 2, 1, 3, 0},  // inside a line, where 2: the next lines only; none is found
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "where " << c.where << " then " << c.whatToDo << " from " << c.line << ":"
                                        << c.position);
        auto make = [&] { return DataDocumentTable_Parser_Search::createWithStringWhereOptionSkipOption("KEY", c.where, c.whatToDo); };
        auto s = viaStream(*make(), lines, c.line, c.position);
        // A search that finds nothing still succeeds here. In the last case it leaves the cursor
        // at 3, 0, just past the three lines.
        EXPECT_TRUE(s.ok);
        EXPECT_EQ(s.line, c.endLine);
        EXPECT_EQ(s.position, c.endPosition);
        auto p = viaPreview(*make(), lines, c.line, c.position);
        EXPECT_TRUE(p.ok);
        EXPECT_EQ(p.line, c.endLine);
        EXPECT_EQ(p.position, c.endPosition);
    }
    // An empty text moves by 3 and 4 only.
    auto still = DataDocumentTable_Parser_Search::createWithStringWhereOptionSkipOption("", 1, 2);
    auto r = viaStream(*still, lines, 1, 3);
    EXPECT_EQ(r.line, 1);
    EXPECT_EQ(r.position, 3);
    auto next = DataDocumentTable_Parser_Search::createWithStringWhereOptionSkipOption("", 1, 3);
    r = viaStream(*next, lines, 1, 3);
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.position, 0);
}

TEST(DataDocumentTableParser, SubHeaderLinesStopSearchesAndSkips) {
    const Strings lines = {"1", "# group", "2", "KEY"};
    // The check stays owned by this test and is handed to the parsers as a plain pointer, so it
    // has to outlive the calls below.
    auto check = DataDocumentTable_SubHeaderCheck::checkIfLineStarts("#");
    auto search = [] { return DataDocumentTable_Parser_Search::createWithStringWhereOptionSkipOption("KEY", 1, 2); };
    auto s = viaStream(*search(), lines, 0, 0, check.get());
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.line, 1);
    EXPECT_FALSE(viaPreview(*search(), lines, 0, 0, check.get()).ok);
    // Without a check the search runs on.
    EXPECT_EQ(viaStream(*search(), lines, 0, 0).line, 3);

    auto skip = [] { return DataDocumentTable_Parser_Skip::createWithLinesCharacters(2, 0); };
    s = viaStream(*skip(), lines, 0, 0, check.get());
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.line, 1);
    EXPECT_EQ(s.position, 0);
    EXPECT_FALSE(viaPreview(*skip(), lines, 0, 0, check.get()).ok);
    s = viaStream(*skip(), lines, 2, 0, check.get());
    EXPECT_FALSE(s.ok);  // past the last line
    // Automatic stops at a sub-header line in the preview only.
    EXPECT_FALSE(viaPreview(*automatic(1), lines, 1, 0, check.get()).ok);
}

TEST(DataDocumentTableParser, SkipStepsOverLinesAndCharacters) {
    const Strings lines = {"abc", "\xE2\x82\xAC" "de"};
    // One line down, then two characters: the euro sign and "d" take 3 + 1 = 4 bytes.
    auto both = [] { return DataDocumentTable_Parser_Skip::createWithLinesCharacters(1, 2); };
    auto s = viaStream(*both(), lines);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.line, 1);
    EXPECT_EQ(s.position, 4);  // the euro sign is one character of three bytes
    auto far = [] { return DataDocumentTable_Parser_Skip::createWithLinesCharacters(5, 0); };
    // The stream form fails when the lines run out, while the preview form succeeds and stops at
    // the end.
    EXPECT_FALSE(viaStream(*far(), lines).ok);
    auto p = viaPreview(*far(), lines);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.line, 2);  // clamped to the number of lines
    EXPECT_TRUE(DataDocumentTable_Parser_Skip::createWithLinesCharacters(1, 0)->endsAtTheBeginningOfALine());
    // Any character skipped after the lines leaves the cursor inside a line, so only a skip of
    // whole lines ends at a line's beginning.
    EXPECT_FALSE(DataDocumentTable_Parser_Skip::createWithLinesCharacters(1, 1)->endsAtTheBeginningOfALine());
}

TEST(DataDocumentTableParser, AccumulatesOneRowPerRecord) {
    auto parser = automatic(1);
    // One parser serves all three records here, since the rows gather inside it. Each reading
    // replaces the last parsed text and `appendLastParsedString` adds it as a row, including the
    // empty text of the third record, so that rows stay in step with records.
    parser->shouldAccumulateContent();
    for (auto line : {"ab,1", "c,2", ",3"}) {
        viaStream(*parser, {line});
        parser->appendLastParsedString();
    }
    ASSERT_TRUE(parser->accumulatedStringList());
    EXPECT_EQ(parser->accumulatedStringList()->strings(), (Strings{"ab", "c", ""}));
    // A larger count adds no rows and leaves three. A smaller one cuts from the end and keeps the
    // first.
    parser->setNumberOfRows(5);
    EXPECT_EQ(parser->numberOfRows(), 3);
    parser->setNumberOfRows(1);
    EXPECT_EQ(parser->accumulatedStringList()->strings(), (Strings{"ab"}));
}

TEST(DataDocumentTableParser, OddTextIsReadAsFarAsItGoes) {
    // NUL bytes, stray bytes and a long line never stop the reading.
    std::string nul("a\0b,c", 5);
    auto parser = automatic(1);
    auto fields = allFields(*parser, {nul, "\xFF\xFE,x", std::string(1 << 20, 'z') + ",end"});
    // Three lines of two fields each make six, so field 4 is the long run of "z", 1048576 bytes.
    // The assertion must come first, as the checks below index into the list.
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields.back(), "end");
    EXPECT_EQ(fields[4].size(), size_t(1) << 20);
}

}  // namespace
