#include "platform/Settings/Settings.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>


TEST(Settings, ValuesDefaultsAndTypes) {
    platform::Settings::resetForTesting();
    EXPECT_EQ(platform::Settings::string("Missing"), "");
    EXPECT_EQ(platform::Settings::number("Missing"), 0.0);
    EXPECT_FALSE(platform::Settings::boolean("Missing"));
    EXPECT_FALSE(platform::Settings::value("Missing"));

    platform::Settings::registerDefaults({{"Server", std::string("https://a.example")}, {"Limit", 3.5}});
    EXPECT_EQ(platform::Settings::string("Server"), "https://a.example");
    platform::Settings::setString("Server", "https://b.example");
    EXPECT_EQ(platform::Settings::string("Server"), "https://b.example");
    platform::Settings::remove("Server");
    EXPECT_EQ(platform::Settings::string("Server"), "https://a.example");

    // A value of another type reads as missing, not as a converted value.
    platform::Settings::setBool("Limit", true);
    EXPECT_EQ(platform::Settings::number("Limit"), 0.0);
    EXPECT_TRUE(platform::Settings::boolean("Limit"));
    platform::Settings::resetForTesting();
    EXPECT_EQ(platform::Settings::number("Limit"), 3.5);
}

namespace {
std::string freshFolder(const char* name) { return ambrel_test::freshDir(std::string("settings-") + name).string(); }
}  // namespace

TEST(SettingsFile, ValuesSurviveASaveAndALoadWithTheirKinds) {
    platform::Settings::resetForTesting();
    const std::string path = freshFolder("roundtrip") + "/nested/preferences.plist";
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

TEST(SettingsFile, AMissingFileIsNoErrorADamagedOneChangesNothing) {
    platform::Settings::resetForTesting();
    const std::string folder = freshFolder("damaged");
    EXPECT_TRUE(platform::Settings::loadFile(folder + "/none.plist"));

    std::filesystem::create_directories(folder);
    const std::string path = folder + "/preferences.plist";
    { std::ofstream(path) << "<plist><dict><key>A</key>"; }
    platform::Settings::setString("Kept", "yes");
    std::string error;
    EXPECT_FALSE(platform::Settings::loadFile(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(platform::Settings::string("Kept"), "yes");

    // A save over the damaged file replaces it whole.
    ASSERT_TRUE(platform::Settings::saveFile(path));
    platform::Settings::resetForTesting();
    ASSERT_TRUE(platform::Settings::loadFile(path));
    EXPECT_EQ(platform::Settings::string("Kept"), "yes");
    platform::Settings::resetForTesting();
}

TEST(SettingsFile, TheUserFileFollowsTheConfigurationFolder) {
    const char* before = std::getenv("XDG_CONFIG_HOME");
    std::string saved = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(platform::Settings::userFile(), "/somewhere/config/ambrel/preferences.plist");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_NE(platform::Settings::userFile().find("/.config/ambrel/preferences.plist"), std::string::npos);
    if (before) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}
