// The one rule that makes records of physical lines, against a table of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Model/DataTable/Import/KRImportRecordJoiner.h"

namespace {

using Strings = std::vector<std::string>;
using J = KRImportRecordJoiner;

// What one call gave, with the number of lines it pulled. That number can exceed
// record.linesJoined: a quote that never closes reads on in vain, as in the case with 2 lines
// asked for and 0 joined.
struct Split {
    Strings values;
    J::Record record;
    size_t asked = 0;  // lines the rule asked for
};

// Splits the record starting at lines[0], the rest given one by one on request.
Split splitFrom(const Strings& lines, KRImportSeparator separator = KRImportSeparator::CommaOrTab) {
    Split out;
    size_t next = 1;
    // Hands out lines[1], lines[2] and so on. At the end it returns false without counting, so
    // asked covers just the lines really given.
    const J::NextLine more = [&](std::string_view& line) {
        if (next >= lines.size()) return false;
        ++out.asked;
        line = lines[next++];
        return true;
    };
    // Both buffers start with leftovers, so a split that added to them instead of replacing their
    // content would fail every comparison.
    std::string scratch = "left from before";
    out.values = {"stale"};
    out.record = J::split(lines.at(0), separator, more, out.values, scratch);
    return out;
}

TEST(ImportRecordJoiner, JoinsLinesOnlyWhileAQuoteIsOpen) {
    struct Case {
        const char* name;
        Strings lines;
        Strings values;
        size_t joined;
        bool unclosed;
        size_t asked;
    } cases[] = {
        {"one line", {"a,b", "c"}, {"a", "b"}, 0, false, 0},
        {"a quote closed on its line", {"\"a,b\",c", "d"}, {"a,b", "c"}, 0, false, 0},
        {"a quote over two lines", {"1,\"two", "lines\",3", "4"}, {"1", "two\\n lines", "3"}, 1, false, 1},
        {"empty lines passed over but taken", {"\"a", "", "", "b\"", "c"}, {"a\\n b"}, 3, false, 3},
        {"a quote over three lines", {"\"x", "y", "z\",w"}, {"x\\n y\\n z", "w"}, 2, false, 2},
        {"a doubled quote is no end", {"\"say \"\"", "hi\"\"\"", "x"}, {"say \"\\n hi\""}, 1, false, 1},
        {"never closed: literal quotes", {"a,\"open", "b", "c"}, {"a", "\"open"}, 0, true, 2},
        {"never closed at the end", {"\"open"}, {"\"open"}, 0, true, 0},
    };
    for (const auto& c : cases) {
        // Joined lines are parted in the value by a backslash, an n and a space. Empty lines add
        // nothing to it but still count: "a, two empty lines and b" joins 3 lines into one value
        // with a single mark.
        const Split s = splitFrom(c.lines);
        EXPECT_EQ(s.values, c.values) << c.name;
        EXPECT_EQ(s.record.linesJoined, c.joined) << c.name;
        EXPECT_EQ(s.record.unclosed, c.unclosed) << c.name;
        EXPECT_EQ(s.asked, c.asked) << c.name;
    }
}

TEST(ImportRecordJoiner, AStrayQuoteSwallowsAtMostSoManyLinesAndBytes) {
    // The closing quote on the last line the rule may join, and one line later.
    for (size_t filler : {J::kJoinedLines - 1, J::kJoinedLines}) {
        Strings lines{"\"x"};
        // The closing quote stands filler + 1 lines after the first. With kJoinedLines - 1 fillers
        // it is the last line that may be joined; with one more it is out of reach, and the record
        // falls back to its first line.
        lines.insert(lines.end(), filler, "y");
        lines.push_back("z\"");
        const Split s = splitFrom(lines);
        const bool reached = filler + 1 <= J::kJoinedLines;
        EXPECT_EQ(s.record.unclosed, !reached) << filler;
        EXPECT_EQ(s.record.linesJoined, reached ? filler + 1 : 0) << filler;
        EXPECT_EQ(s.asked, std::min(filler + 1, J::kJoinedLines)) << filler;
        ASSERT_EQ(s.values.size(), 1u);
        // The start of the value tells the outcomes apart: the quote is gone when the lines were
        // joined and kept as a literal character when not.
        EXPECT_EQ(s.values[0].rfind(reached ? "x\\n y" : "\"x", 0), 0u) << filler;
    }
    // A first line as long as the limit joins nothing; one byte shorter joins.
    for (size_t length : {J::kJoinedBytes - 1, J::kJoinedBytes}) {
        // The opening quote counts towards the length, hence length - 1 letters. At the limit the
        // rule gives up before it asks for a line.
        const Split s = splitFrom({"\"" + std::string(length - 1, 'a'), "b\""});
        EXPECT_EQ(s.record.unclosed, length == J::kJoinedBytes) << length;
        EXPECT_EQ(s.asked, length == J::kJoinedBytes ? 0u : 1u) << length;
    }
}

TEST(ImportRecordJoiner, TheSeparatorStillAppliesAcrossTheJoin) {
    // The semicolon between a and b is inside the quotes and stays in the value; the one after the
    // closing quote, on the second line, separates again.
    const Split s = splitFrom({"1;\"a;b", "c\";2"}, KRImportSeparator::Semicolon);
    EXPECT_EQ(s.values, (Strings{"1", "a;b\\n c", "2"}));
    const Split bars = splitFrom({" x|\"y", "z\""}, KRImportSeparator::Bar);
    EXPECT_EQ(bars.values, (Strings{" x", "y\\n z"}));
}

}  // namespace
