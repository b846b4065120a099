// Regular-expression search and template replacement, judged by Python's re
// on patterns both accept.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/Regex/Regex.h"

namespace {

// One replacement in the two template syntaxes: "$1" for the class under test, "\g<1>" for Python.
// Both must mean the same, or the comparison says nothing.
struct Case {
    std::string pattern;
    std::string icuTemplate;
    std::string pythonTemplate;
    bool ignoreCase;
    std::string text;
};

// The last two rows cover edge cases: "x*" matches the empty string at each position of "abc",
// giving "-a-b-c-", and an escaped "$" in the template stands for itself, so "$5" becomes "$$5".
const Case kCases[] = {
    {"(\\d+)kg", "$1", "\\g<1>", false, "12kg and 7kg"},
    {"a", "b", "b", false, "banana"},
    {"A", "o", "o", true, "banana"},
    {"^(\\w+) (\\w+)$", "$2, $1", "\\g<2>, \\g<1>", false, "Ada Lovelace"},
    {"\\s+", " ", " ", false, "a \t  b\n c"},
    {"(é+)", "[$1]", "[\\g<1>]", false, "caféé au lait"},
    {"x*", "-", "-", false, "abc"},
    {"\\$", "\\$\\$", "$$", false, "$5"},
};

// Each case's result by Python's re.sub, one line each (as repr, so that
// line breaks and non-ASCII survive the trip).
std::vector<std::string> pythonResults() {
    // The process id keeps test programs running at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("ambrel-regex-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // Both streams live in this inner block so that they are flushed and closed before Python
        // opens the files.
        std::ofstream script(dir / "sub.py");
        script << "import re, sys, json\n"
                  "for c in json.load(open(sys.argv[1], encoding='utf-8')):\n"
                  "    flags = re.IGNORECASE if c[3] else 0\n"
                  "    print(json.dumps(re.sub(c[0], c[1], c[2], flags=flags)))\n";
        std::ofstream input(dir / "cases.json");
        input << "[";
        // Writes a JSON string, so the pattern \d+ goes out as \\d+. UTF-8 bytes pass unchanged.
        // Of the control characters only line break and tab are escaped; a case with another one
        // needs its escape added here.
        const auto quoted = [](const std::string& s) {
            std::string out = "\"";
            for (char ch : s) {
                if (ch == '"' || ch == '\\') out += '\\';
                if (ch == '\n') { out += "\\n"; continue; }
                if (ch == '\t') { out += "\\t"; continue; }
                out += ch;
            }
            return out + "\"";
        };
        // The order of the fields must match c[0] to c[3] in the script: pattern, template, text,
        // flag.
        for (size_t i = 0; i < std::size(kCases); ++i)
            input << (i ? "," : "") << "[" << quoted(kCases[i].pattern) << "," << quoted(kCases[i].pythonTemplate)
                  << "," << quoted(kCases[i].text) << "," << (kCases[i].ignoreCase ? "true" : "false") << "]";
        input << "]";
    }
    const std::string command =
        "/usr/bin/python3 '" + (dir / "sub.py").string() + "' '" + (dir / "cases.json").string() + "'";
    std::vector<std::string> lines;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        // fgets keeps the line break, which asJSON therefore appends too. A result longer than
        // 4095 characters would be split into two entries and upset the count.
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, p)) lines.emplace_back(buffer);
        ::pclose(p);
    }
    // Removed only after pclose has waited for the script to end, since the script reads from this
    // directory.
    std::filesystem::remove_all(dir);
    return lines;
}

// The JSON string form Python prints for a text (ASCII only, as json.dumps does).
std::string asJSON(const std::string& s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') out += std::string("\\") + char(c);
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c < 0x80) out += char(c);
        else {
            // Two-byte sequences are enough for the cases here.
            const unsigned code = ((c & 0x1f) << 6) | (static_cast<unsigned char>(s[++i]) & 0x3f);
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", code);
            out += hex;
        }
    }
    return out + "\"\n";
}

TEST(Regex, ReplacementsAgreeWithPython) {
    const std::vector<std::string> expected = pythonResults();
    // If Python is absent or fails, fewer lines arrive. Stopping here also keeps expected[i] below
    // within range.
    ASSERT_EQ(expected.size(), std::size(kCases)) << "python3 did not run";
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        SCOPED_TRACE(c.pattern + " on " + c.text);
        auto regex = platform::Regex::compile(c.pattern, c.ignoreCase);
        ASSERT_TRUE(regex);
        std::string out;
        regex->replaceAll(c.text, c.icuTemplate, out);
        EXPECT_EQ(asJSON(out), expected[i]);
    }
}

TEST(Regex, RefusalsAndTheTimeLimit) {
    std::string why;
    EXPECT_FALSE(platform::Regex::compile("(a", false, &why));
    // Checks one phrase only, so the rest of the message may change freely.
    EXPECT_NE(why.find("cannot be used"), std::string::npos);

    auto none = platform::Regex::compile("q", false);
    std::string out;
    EXPECT_EQ(none->replaceAll("abc", "x", out), platform::Regex::Outcome::NoMatch);
    // Without a match the output still receives the whole text, so callers can use it whatever the
    // outcome.
    EXPECT_EQ(out, "abc");

    // Backtracking without end over one text stops at the limit.
    auto runaway = platform::Regex::compile("(a+)+$", false);
    runaway->setTimeLimit(5);
    // The final "b" keeps "$" from matching, so the nested repeats try each way to split 40
    // letters, 2^39 of them from the first position alone.
    const std::string text = std::string(40, 'a') + "b";
    EXPECT_EQ(runaway->replaceAll(text, "x", out), platform::Regex::Outcome::TimedOut);
    // The output held "abc" before the call, so this shows that a timeout writes the unchanged
    // text and no partial result.
    EXPECT_EQ(out, text);
    // The same object matches the next text normally.
    EXPECT_EQ(runaway->replaceAll("aa", "x", out), platform::Regex::Outcome::Matched);
    EXPECT_EQ(out, "x");
}

}  // namespace

namespace {
TEST(Regex, LiteralPatternsAndTemplates) {
    // Texts that mean something to a pattern or a template: a wildcard dot, the \E that ends a \Q
    // quotation, a group reference, an open group and a lone backslash.
    const std::string texts[] = {"a.b", "x\\Ey", "$1", "(", "\\"};
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        auto r = platform::Regex::compile(platform::regexQuoted(t), false);
        ASSERT_TRUE(r);
        std::string out;
        // The text sits between "<" and ">", so the quoted pattern has to match exactly that part
        // and leave both brackets standing.
        ASSERT_EQ(r->replaceAll("<" + t + ">", platform::regexLiteralTemplate("[" + t + "]"), out),
                  platform::Regex::Outcome::Matched);
        EXPECT_EQ(out, "<[" + t + "]>");
    }
    // Unquoted, the dot would match the "x" of "axb".
    EXPECT_EQ(platform::Regex::compile(platform::regexQuoted("a.b"), false)->search("axb"),
              platform::Regex::Outcome::NoMatch);
    // Letters beyond ASCII are lowered too, which a bytewise tolower in the C locale would not do.
    EXPECT_EQ(platform::lowercaseUTF8("ÄBC É"), "äbc é");
}
}  // namespace
