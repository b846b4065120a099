/*
 * Checks the settings store both in memory and through its preferences file. The store is static
 * state shared by the whole test program, so the tests that put values in it reset it before they
 * start and again once they are done with it. Registered defaults outlive such a reset, which is
 * why the later tests use keys of their own. The file tests set values, save, reset and load
 * again; the reset in the middle proves that what is read afterwards came from the file. The last
 * test works on the process environment instead and puts it back.
 */
#include "platform/Settings/Settings.h"

#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>


TEST(Settings, ValuesDefaultsAndTypes) {
    platform::Settings::resetForTesting();
    // A missing key reads as the empty value of the type asked for, so these three getters can't
    // tell it from a stored "", 0 or false; value() can.
    EXPECT_EQ(platform::Settings::string("Missing"), "");
    EXPECT_EQ(platform::Settings::number("Missing"), 0.0);
    EXPECT_FALSE(platform::Settings::boolean("Missing"));
    EXPECT_FALSE(platform::Settings::value("Missing"));

    platform::Settings::registerDefaults({{"Server", std::string("https://a.example")}, {"Limit", 3.5}});
    EXPECT_EQ(platform::Settings::string("Server"), "https://a.example");
    platform::Settings::setString("Server", "https://b.example");
    EXPECT_EQ(platform::Settings::string("Server"), "https://b.example");
    // Only the set value goes; the registered default beneath it shows again.
    platform::Settings::remove("Server");
    EXPECT_EQ(platform::Settings::string("Server"), "https://a.example");

    // A value of another type reads as missing, not as a converted value.
    platform::Settings::setBool("Limit", true);
    // The set value hides the default although its type does not fit: the answer is 0.0, neither
    // the default 3.5 nor 1.0 made from true.
    EXPECT_EQ(platform::Settings::number("Limit"), 0.0);
    EXPECT_TRUE(platform::Settings::boolean("Limit"));
    // A reset drops the set boolean but keeps the registered default, so Limit is 3.5 again
    // without a second registration.
    platform::Settings::resetForTesting();
    EXPECT_EQ(platform::Settings::number("Limit"), 3.5);
}

TEST(Settings, ListsOfTextsKeepOnlyTheirTexts) {
    using platform::PropertyList;
    platform::Settings::resetForTesting();
    EXPECT_TRUE(platform::Settings::strings("Stored Functions").empty());
    platform::Settings::setStrings("Stored Functions", {"a*x", "", "a*x"});
    // Order, empty texts and duplicates all count: three entries go in and the same three come
    // out.
    EXPECT_EQ(platform::Settings::strings("Stored Functions"), (std::vector<std::string>{"a*x", "", "a*x"}));
    EXPECT_EQ(platform::Settings::propertyList("Stored Functions")->size(), 3u);
    // Entries that are no text are left out; a value that is no list reads as empty.
    platform::Settings::setPropertyList(
        "Stored Functions", PropertyList::array({PropertyList::real(1), PropertyList::string("b"),
                                                 PropertyList::dictionary({{"Name", PropertyList::string("c")}})}));
    // The number 1 does not become "1", and the text inside the dictionary is not pulled out, so
    // one entry of three is left.
    EXPECT_EQ(platform::Settings::strings("Stored Functions"), (std::vector<std::string>{"b"}));
    for (const PropertyList& other : {PropertyList::string("a*x"), PropertyList::real(2), PropertyList::dictionary()}) {
        // A lone text is not taken for a list of one entry either.
        platform::Settings::setPropertyList("Stored Functions", other);
        EXPECT_TRUE(platform::Settings::strings("Stored Functions").empty());
    }
    platform::Settings::resetForTesting();
}

namespace {
// Each test passes a name of its own, so that no two of them share a preferences file.
std::string freshFolder(const char* name) { return ambrel_test::freshDir(std::string("settings-") + name).string(); }
}  // namespace

TEST(SettingsFile, ValuesSurviveASaveAndALoadWithTheirKinds) {
    platform::Settings::resetForTesting();
    const std::string path = freshFolder("roundtrip") + "/nested/preferences.plist";
    // A text that looks like a number: if the file brought it back as a number, string() would
    // read it as missing and give "".
    platform::Settings::setString("Points Command Max Points", "5e4");
    platform::Settings::setBool("Open Files In Focus Mode", true);
    platform::Settings::setNumber("Width", 12.5);
    std::string error;
    ASSERT_TRUE(platform::Settings::saveFile(path, &error)) << error;  // makes the missing folders

    platform::Settings::resetForTesting();
    ASSERT_TRUE(platform::Settings::loadFile(path, &error)) << error;
    EXPECT_EQ(platform::Settings::string("Points Command Max Points"), "5e4");
    EXPECT_TRUE(platform::Settings::boolean("Open Files In Focus Mode"));
    EXPECT_EQ(platform::Settings::number("Width"), 12.5);
    platform::Settings::resetForTesting();
}

TEST(SettingsFile, PropertyListValuesAreKeptAsTheyAre) {
    // A list of records in the preferences (a converter list) used to be
    // dropped when the file was read; it must come back whole.
    using platform::PropertyList;
    platform::Settings::resetForTesting();
    const std::string path = freshFolder("lists") + "/preferences.plist";
    // One record mixes a text, an integer, a date and raw bytes, and the list around it also holds
    // an empty list, so that a kind lost on the way through the file breaks the comparison of the
    // whole tree below.
    PropertyList record = PropertyList::dictionary(
        {{"Name", PropertyList::string("csv")}, {"Count", PropertyList::integer(3)},
         {"When", PropertyList::date(1000)}, {"Blob", PropertyList::data("ab", 2)}});
    PropertyList list = PropertyList::array({record, PropertyList::array()});
    platform::Settings::setPropertyList("Converter List", list);
    platform::Settings::setPropertyList("Plain", PropertyList::string("text"));  // a text stays a text
    EXPECT_EQ(platform::Settings::string("Plain"), "text");
    std::string error;
    ASSERT_TRUE(platform::Settings::saveFile(path, &error)) << error;

    platform::Settings::resetForTesting();
    // Makes sure the reset really emptied the key, or the load after it would prove nothing.
    EXPECT_FALSE(platform::Settings::propertyList("Converter List"));
    ASSERT_TRUE(platform::Settings::loadFile(path, &error)) << error;
    auto back = platform::Settings::propertyList("Converter List");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, list);
    EXPECT_EQ(platform::Settings::propertyList("Plain"), PropertyList::string("text"));
    // A key set to another kind forgets the list.
    platform::Settings::setNumber("Converter List", 2);
    EXPECT_EQ(platform::Settings::propertyList("Converter List"), PropertyList::real(2));
    platform::Settings::remove("Converter List");
    EXPECT_FALSE(platform::Settings::propertyList("Converter List"));
    platform::Settings::resetForTesting();
}

TEST(SettingsFile, AMissingFileIsNoErrorADamagedOneChangesNothing) {
    platform::Settings::resetForTesting();
    const std::string folder = freshFolder("damaged");
    EXPECT_TRUE(platform::Settings::loadFile(folder + "/none.plist"));

    std::filesystem::create_directories(folder);
    const std::string path = folder + "/preferences.plist";
    { std::ofstream(path) << "<plist><dict><key>A</key>"; }
    // Set before the failing load: a reader that cleared the store or filled it halfway before it
    // met the damage would lose this value.
    platform::Settings::setString("Kept", "yes");
    std::string error;
    EXPECT_FALSE(platform::Settings::loadFile(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(platform::Settings::string("Kept"), "yes");

    // A save over the damaged file replaces it whole.
    ASSERT_TRUE(platform::Settings::saveFile(path));
    // Without this reset the value still in memory would satisfy the last check, whatever the save
    // had written.
    platform::Settings::resetForTesting();
    ASSERT_TRUE(platform::Settings::loadFile(path));
    EXPECT_EQ(platform::Settings::string("Kept"), "yes");
    platform::Settings::resetForTesting();
}

// A pipe in the preferences file's place would hang the program at its
// start: it is refused for reading, and never replaced by a save.
TEST(SettingsFile, APipeAsThePreferencesFileIsRefused) {
    platform::Settings::resetForTesting();
    const std::string folder = freshFolder("pipe");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/preferences.plist";
    ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
    // Should the pipe be opened after all, a writer that comes and goes
    // ends the read after a while, and the test fails instead of hanging.
    std::atomic<bool> done{false};
    // Looks at the flag every 100 ms for at most 100 rounds, about 10 seconds. Opening with
    // O_NONBLOCK fails at once when nobody reads the pipe, so this thread can't get stuck itself;
    // if the load does hang there, the open releases it and the close gives it the end of the
    // file.
    std::thread unblock([&] {
        for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (done) return;
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(platform::Settings::loadFile(path, &error));
    // Must come before the join, which would otherwise wait out the full 10 seconds and break the
    // time limit below.
    done = true;
    unblock.join();
    // Half of the helper's 10 seconds: a load that returned only because the helper released it is
    // over the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(error, "The preferences file \"" + path + "\" is not a regular file; it was not read.");
    platform::Settings::setString("Kept", "yes");
    EXPECT_FALSE(platform::Settings::saveFile(path, &error));
    // A save that wrote a new file and renamed it over the path would leave a regular file here.
    EXPECT_TRUE(std::filesystem::is_fifo(path));
    platform::Settings::resetForTesting();
}

TEST(SettingsFile, TheUserFileFollowsTheConfigurationFolder) {
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because setenv may invalidate the text that getenv pointed to; afterwards
    // the pointer is only tested for null.
    std::string saved = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(platform::Settings::userFile(), "/somewhere/config/ambrel/preferences.plist");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    // Only the end of the path is compared, since the home folder in front of it differs between
    // machines.
    EXPECT_NE(platform::Settings::userFile().find("/.config/ambrel/preferences.plist"), std::string::npos);
    // A variable that was not set is removed again rather than set to an empty text, so later
    // tests see the environment as it was.
    if (before) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}
