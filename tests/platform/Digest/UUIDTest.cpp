/*
 * Makes 200 identifiers and checks that they are distinct and have the upper-case version 4 form,
 * with 4 and one of 8, 9, A or B in the fixed places.
 */
#include "platform/Digest/UUID.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

TEST(UUID, VersionFourTextsThatDoNotRepeat) {
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string id = platform::makeUUIDString();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
}
