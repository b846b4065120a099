// The switches the batch mode takes against those its help and its user
// guide list, both ways: a switch nobody can find out about, or one the
// texts offer that the program refuses, fails here. (The man page is the
// help as printed; the package test compares the two.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "app/Programs/Batch/KRCommandLineArguments.h"
#include "app/Programs/Batch/KRCommandLineHelp.h"

namespace {

std::string helpText() {
    std::ostringstream out;
    for (const char* topic : {"", "output", "examples", "colorscheme"}) KRPrintCommandLineHelp(topic, out);
    return out.str();
}

std::string guideText() {
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    EXPECT_TRUE(source) << "AMBREL_SOURCE_DIR is not set (run through ctest)";
    std::ifstream in(std::string(source ? source : ".") + "/docs/batch-mode.md");
    EXPECT_TRUE(in) << "docs/batch-mode.md cannot be read";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The switch names (without the first dash) in `text`: "-name" after a
// start, a space, a backtick, a parenthesis or a comma.
std::set<std::string> namesIn(const std::string& text) {
    static const std::regex dashed(R"((?:^|[\s`(,])-(-?[a-z?]+))");
    std::set<std::string> names;
    for (std::sregex_iterator m(text.begin(), text.end(), dashed), end; m != end; ++m) names.insert((*m)[1]);
    return names;
}

// The guide's table of arguments: the first cell of each row.
std::string guideTableSwitches(const std::string& guide) {
    std::istringstream lines(guide);
    std::string line, cells;
    while (std::getline(lines, line))
        if (line.rfind("| `-", 0) == 0) cells += line.substr(0, line.find(" | ", 2)) + "\n";
    return cells;
}

// The help's own entries: what stands before the text of each line that
// starts with a switch ("-width value  : ...", "-dpi, -alpha : ..."); lines
// indented to the text's column (16) go on an entry's text.
std::string helpEntries(const std::string& help) {
    std::istringstream lines(help);
    std::string line, entries;
    while (std::getline(lines, line)) {
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos || first >= 16 || line[first] != '-' || first + 1 == line.size() || line[first + 1] == ' ')
            continue;
        const auto end = std::min(line.find("  ", first), line.find(" : ", first));
        entries += line.substr(first, end == std::string::npos ? std::string::npos : end - first) + "\n";
    }
    return entries;
}

bool taken(const std::string& name) {
    std::ostringstream sink;
    const auto job = KRCommandLineArguments::read({"ambrel", "-cmdline", "-" + name, "x.csv"}, "/work", sink);
    return job.unknownSwitches().empty();
}

}  // namespace

TEST(BatchSwitches, EveryListedNameIsTakenAndOthersRefused) {
    for (const auto& name : KRCommandLineArguments::switchNames()) EXPECT_TRUE(taken(name)) << "-" << name;
    for (const char* name : {"bogus", "widths", "o", "-script"}) EXPECT_FALSE(taken(name)) << "-" << name;
}

TEST(BatchSwitches, TheHelpAndTheGuideListEverySwitchTheProgramTakes) {
    const std::string help = helpText(), guide = guideText();
    const std::set<std::string> inHelp = namesIn(help), inGuide = namesIn(guideTableSwitches(guide));
    ASSERT_FALSE(inGuide.empty()) << "the guide's table of arguments was not found";
    for (const auto& name : KRCommandLineArguments::switchNames()) {
        EXPECT_TRUE(inHelp.count(name)) << "ambrl -help does not list -" << name;
        EXPECT_TRUE(inGuide.count(name)) << "the batch guide's table does not list -" << name;
    }
    const auto& known = KRCommandLineArguments::switchNames();
    for (const auto& name : namesIn(helpEntries(help)))
        EXPECT_TRUE(std::count(known.begin(), known.end(), name)) << "ambrl -help offers -" << name;
    for (const auto& name : inGuide)
        EXPECT_TRUE(std::count(known.begin(), known.end(), name)) << "the batch guide offers -" << name;
}

TEST(BatchSwitches, SizesAreInPointsAndTemplatesEndInEitherEnding) {
    const std::string help = helpText();
    EXPECT_EQ(help.find("pixels"), std::string::npos) << help;
    EXPECT_NE(help.find(".ambrls"), std::string::npos) << help;
    EXPECT_NE(help.find("-width value  : sets the width in points."), std::string::npos) << help;
}
