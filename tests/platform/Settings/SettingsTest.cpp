#include "platform/Settings/Settings.h"

#include <gtest/gtest.h>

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
