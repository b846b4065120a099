/*
 * Checks how a token is read from a property list entry, described in words and written back as an
 * entry. A string gives a string token; in a dictionary the keys present decide the kind, and an
 * entry of another type gives no token. Writing back may differ from what was read, or yield
 * nothing.
 */
#include "app/Services/MBSources/Actions/MBToken.h"

#include <gtest/gtest.h>

namespace {

using platform::PropertyList;

PropertyList dict(PropertyList::Dictionary entries) { return PropertyList::dictionary(std::move(entries)); }
PropertyList text(const char* s) { return PropertyList::string(s); }

TEST(MBToken, EntriesRoundTripAndRulesApplyInOrder) {
    struct Case {
        // What is read need not equal what is written back: the entry with Parameter "p" loses its
        // Column and Digits and gains a Label "p".
        PropertyList entry;
        std::string description;
        std::optional<PropertyList> back;
    };
    const Case cases[] = {
        {text("Mass "), "Token string    = \"Mass \"", text("Mass ")},
        // Parameter wins over column; "Digits" is not carried.
        {dict({{"Column", text("c")}, {"Parameter", text("p")}, {"Digits", PropertyList::integer(3)}}),
         "Token parameter = \"p\"", dict({{"Parameter", text("p")}, {"Label", text("p")}})},
        {dict({{"Column", text("x")}, {"Label", text("x")}}), "Token column    = \"x\"",
         dict({{"Column", text("x")}, {"Label", text("x")}})},
        {dict({{"Command Number", PropertyList::integer(0)}, {"Label", text("Slope")}}),
         "Token command   = \"Slope\" from command #0",
         dict({{"Command Number", PropertyList::integer(0)}, {"Label", text("Slope")}})},
        {dict({{"Command Number", PropertyList::integer(4)}}), "Token command   = \"\" from command #4",
         dict({{"Command Number", PropertyList::integer(4)}})},
        {dict({{"Label", text("Fit")}}), "Token command   = \"Fit\" from current command", dict({{"Label", text("Fit")}})},
        // A number beyond 32 bits is the current command.
        {dict({{"Command Number", PropertyList::integer(int64_t(1) << 40)}, {"Label", text("L")}}),
         "Token command   = \"L\" from current command", dict({{"Label", text("L")}})},
        {dict({}), "Token - unexpected", std::nullopt},
    };
    for (const Case& c : cases) {
        auto token = MBToken::tokenFromEntry(c.entry);
        ASSERT_TRUE(token) << c.description;
        EXPECT_EQ(token->description(), c.description);
        EXPECT_EQ(token->objectValueEntry(), c.back) << c.description;
    }
    // A bare number gives no token, unlike the empty dictionary above, which gives a token that
    // has no entry.
    EXPECT_FALSE(MBToken::tokenFromEntry(PropertyList::integer(3)));
}

TEST(MBToken, ListKeepsOrderAndDropsTokensWithoutEntry) {
    // The default token in the middle has no entry and leaves no gap: three tokens give two
    // entries, and the column moves from index 2 to index 1.
    const auto entries = MBToken::objectValueFromList(
        {MBToken::tokenWithString("a"), MBToken(), MBToken::tokenWithColumn("c")});
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], text("a"));
    EXPECT_EQ(entries[1].get("Column")->asString(), "c");
}

}  // namespace
