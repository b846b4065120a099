/*
 * Feeds argument lists to readArguments and compares what comes back: the forwarded strings, the
 * option fields and the exact text written to the message stream. The plain tests pass noFolder
 * and made-up paths, so they touch no documents. The HandOver tests pass real documents under a
 * folder named after the process id, and a callback that names the application's temporary folder
 * and counts how often it is asked. Paths in the arguments are taken relative to the second
 * parameter.
 */
#include "connector/Tool/ConnectorArguments.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using connector::readArguments;
using Strings = std::vector<std::string>;

namespace {

std::optional<std::string> noFolder() { return std::nullopt; }

TEST(ConnectorArguments, AtomicJoinsTheRestIntoCommands) {
    struct Case {
        Strings in;
        Strings forwarded;
    };
    // After "-atomic" a comma at the end of a word closes a command and is dropped, and the words
    // of a command are joined by single spaces. So "open", "foo,", "export", "bar" become "open
    // foo" and "export bar". A trailing comma starts no further command, but a lone "," gives an
    // empty one. Without "-atomic" commas stay as they are, as in "a,b".
    const Case cases[] = {
        {{}, {}},
        {{"-atomic"}, {"-atomic"}},
        {{"-atomic", "open", "foo,", "export", "bar"}, {"-atomic", "open foo", "export bar"}},
        {{"-atomic", "export", "bar,"}, {"-atomic", "export bar"}},
        {{"-atomic", "open", ",", "x"}, {"-atomic", "open ", "x"}},
        {{"-atomic", ","}, {"-atomic", ""}},
        {{"-stream", "-atomic", "-file", "x", "-help2"}, {"-stream", "-atomic", "-file x -help2"}},
        {{"-append", "a,b", "\xff\xfe", "-stream"}, {"-append", "a,b", "-stream"}},  // not UTF-8: skipped
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        auto options = readArguments(c.in, "/w", noFolder, out);
        ASSERT_TRUE(options);
        EXPECT_EQ(options->forwarded, c.forwarded) << ::testing::PrintToString(c.in);
        EXPECT_EQ(out.str(), "");
    }
}

TEST(ConnectorArguments, ControlCharactersAreSkippedWithAMessage) {
    std::ostringstream out;
    // The length 3 is needed: built from the literal alone, the string would stop at the zero byte
    // and hold only "a". A tab is allowed, so "y\tz" passes.
    auto options = readArguments({"-stream", std::string("a\0b", 3), "-atomic", "x\x01", "y\tz"}, "/w", noFolder, out);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->forwarded, (Strings{"-stream", "-atomic", "y\tz"}));
    EXPECT_EQ(out.str(), "error: An argument with control characters is skipped\n"
                         "error: An argument with control characters is skipped\n");
}

TEST(ConnectorArguments, RecordFileNameAndRuntest) {
    std::ostringstream out;
    // "-atomic" follows where a file name could stand. It is read as an option, and the record
    // goes to the default name in the working folder.
    auto a = readArguments({"-appendStreamToFile", "-atomic", "-runtest"}, "/w", noFolder, out);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->recordFile, "/w/mbcOutput");
    EXPECT_TRUE(a->atomic);
    EXPECT_FALSE(a->runtest);  // "-atomic" wins; "-runtest" is only forwarded as command text
    // The last name given wins, and it is kept as written rather than joined to "/w".
    auto b = readArguments({"-appendStreamToFile", "first", "-runtest", "-appendStreamToFile", "rec"}, "/w", noFolder, out);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->recordFile, "rec");
    EXPECT_TRUE(b->runtest);
    EXPECT_EQ(b->forwarded, (Strings{"-runtest"}));
}

TEST(ConnectorArguments, HelpIsFoundAnywhere) {
    EXPECT_TRUE(connector::wantsHelp({"-atomic", "x", "-?"}));
    EXPECT_TRUE(connector::wantsHelp({"-file", "-help"}));
    EXPECT_FALSE(connector::wantsHelp({"-helpme"}));
    std::ostringstream help;
    connector::printHelp(help);
    EXPECT_NE(help.str().find("     -stream    : "), std::string::npos);
    EXPECT_NE(help.str().find("not wait until the standard input ends.     \nTo bring up"), std::string::npos);
}

struct HandOver : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("ambrlconnect-args-" + std::to_string(::getpid()));
    fs::path folder = root / "app" / "tmp";
    int asked = 0;
    // Only names the folder. Neither it nor the constructor creates it, so its existence and mode
    // afterwards are the work of readArguments.
    connector::TemporaryDirectory temporary = [this]() -> std::optional<std::string> {
        ++asked;
        return folder.string();
    };
    HandOver() {
        fs::remove_all(root);
        fs::create_directories(root / "docs" / "Pack.ambrl");
        std::ofstream(root / "docs" / "One.ambrl") << "one";
        std::ofstream(root / "docs" / "Pack.ambrl" / "Data.plist") << "pack";
        std::ofstream(root / "docs" / "Other.AMBRL") << "x";
    }
    ~HandOver() override { fs::remove_all(root); }
};

TEST_F(HandOver, RelativePathIsLinkedIntoTheApplicationsFolder) {
    std::ostringstream out;
    auto options = readArguments({"-file", "docs/../docs/One.ambrl", "-file", "docs/Pack.ambrl"}, root.string(),
                                 temporary, out);
    ASSERT_TRUE(options);
    const fs::path link = folder / "One.ambrl";
    // The second "-file" is dropped, but its value stays as an ordinary argument.
    EXPECT_EQ(options->forwarded, (Strings{"-file", link.string(), "docs/Pack.ambrl"}));
    EXPECT_EQ(out.str(), "error: Can only have one -file argument.  Only the first is used");
    EXPECT_EQ(asked, 1);
    // Compares file identity, so a copy with the same bytes would not pass.
    EXPECT_TRUE(fs::equivalent(link, root / "docs" / "One.ambrl"));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // Handing the same document over again replaces the earlier link.
    ASSERT_TRUE(readArguments({"-file", (root / "docs" / "One.ambrl").string()}, "/", temporary, out));
    // A package folder cannot be hard-linked: it is copied.
    auto pack = readArguments({"-file", "docs/Pack.ambrl"}, root.string(), temporary, out);
    ASSERT_TRUE(pack);
    EXPECT_TRUE(fs::exists(folder / "Pack.ambrl" / "Data.plist"));
}

TEST_F(HandOver, RefusalsStopTheRun) {
    struct Case {
        Strings in;
        bool goesOn;
        std::string said;
    };
    // The ending is case-sensitive and must come last. The first three cases return no options; a
    // "-file" without a value is only reported, and the run goes on.
    const Case cases[] = {
        {{"-file", "docs/Other.AMBRL"}, false, "error: The file needs to be a ambrl file"},
        {{"-file", "docs/One.ambrl.txt"}, false, "error: The file needs to be a ambrl file"},
        {{"-file", "docs/Missing.ambrl"}, false, "error: The file you handed in does not exist"},
        {{"-stream", "-file"}, true, "error: Missing argument for -file\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(readArguments(c.in, root.string(), temporary, out).has_value(), c.goesOn);
        EXPECT_EQ(out.str(), c.said);
    }
    EXPECT_FALSE(fs::exists(folder / "Other.AMBRL"));
}

}  // namespace
