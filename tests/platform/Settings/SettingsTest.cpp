#include "platform/Settings/Settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using platform::Settings;

TEST(Settings, ValuesDefaultsAndTypes) {
    Settings::resetForTesting();
    EXPECT_EQ(Settings::string("Missing"), "");
    EXPECT_EQ(Settings::number("Missing"), 0.0);
    EXPECT_FALSE(Settings::boolean("Missing"));
    EXPECT_FALSE(Settings::value("Missing"));

    Settings::registerDefaults({{"Server", std::string("https://a.example")}, {"Limit", 3.5}});
    EXPECT_EQ(Settings::string("Server"), "https://a.example");
    Settings::setString("Server", "https://b.example");
    EXPECT_EQ(Settings::string("Server"), "https://b.example");
    Settings::remove("Server");
    EXPECT_EQ(Settings::string("Server"), "https://a.example");

    // A value of another type reads as missing, not as a converted value.
    Settings::setBool("Limit", true);
    EXPECT_EQ(Settings::number("Limit"), 0.0);
    EXPECT_TRUE(Settings::boolean("Limit"));
    Settings::resetForTesting();
    EXPECT_EQ(Settings::number("Limit"), 3.5);
}

namespace {
std::string freshFolder(const char* name) {
    auto folder = std::filesystem::temp_directory_path() / (std::string("ambrel-settings-") + name + "-" +
                                                            std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    return folder.string();
}
}  // namespace

TEST(SettingsFile, ValuesSurviveASaveAndALoadWithTheirKinds) {
    Settings::resetForTesting();
    const std::string path = freshFolder("roundtrip") + "/nested/preferences.plist";
    Settings::setString("Points Command Max Points", "5e4");
    Settings::setBool("Open Files In Focus Mode", true);
    Settings::setNumber("Width", 12.5);
    std::string error;
    ASSERT_TRUE(Settings::saveFile(path, &error)) << error;  // makes the missing folders

    Settings::resetForTesting();
    ASSERT_TRUE(Settings::loadFile(path, &error)) << error;
    EXPECT_EQ(Settings::string("Points Command Max Points"), "5e4");
    EXPECT_TRUE(Settings::boolean("Open Files In Focus Mode"));
    EXPECT_EQ(Settings::number("Width"), 12.5);
    Settings::resetForTesting();
}

TEST(SettingsFile, AMissingFileIsNoErrorADamagedOneChangesNothing) {
    Settings::resetForTesting();
    const std::string folder = freshFolder("damaged");
    EXPECT_TRUE(Settings::loadFile(folder + "/none.plist"));

    std::filesystem::create_directories(folder);
    const std::string path = folder + "/preferences.plist";
    { std::ofstream(path) << "<plist><dict><key>A</key>"; }
    Settings::setString("Kept", "yes");
    std::string error;
    EXPECT_FALSE(Settings::loadFile(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(Settings::string("Kept"), "yes");

    // A save over the damaged file replaces it whole.
    ASSERT_TRUE(Settings::saveFile(path));
    Settings::resetForTesting();
    ASSERT_TRUE(Settings::loadFile(path));
    EXPECT_EQ(Settings::string("Kept"), "yes");
    Settings::resetForTesting();
}

TEST(SettingsFile, TheUserFileFollowsTheConfigurationFolder) {
    const char* before = std::getenv("XDG_CONFIG_HOME");
    std::string saved = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(Settings::userFile(), "/somewhere/config/ambrel/preferences.plist");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_NE(Settings::userFile().find("/.config/ambrel/preferences.plist"), std::string::npos);
    if (before) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}
