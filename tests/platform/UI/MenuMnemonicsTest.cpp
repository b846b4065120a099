#include "platform/UI/MenuMnemonics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MenuMnemonicsTest {

using platform::MenuMnemonics;

// One menu's titles and the labels they get: first letters where free, then
// a later word's first letter, then any letter; one letter a menu.
TEST(MenuMnemonics, EachTitleOfAMenuGetsALetterNoSiblingHas) {
    struct Case {
        std::vector<std::string> titles;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases{
        {{"Ambrel", "File", "Edit", "Format", "Window", "Help"},
         {"_Ambrel", "_File", "_Edit", "F_ormat", "_Window", "_Help"}},
        // A later word's first letter before the first word's other letters.
        {{"Save", "Save As...", "Save All"}, {"_Save", "Save _As...", "Sa_ve All"}},
        // Case does not tell letters apart; digits serve when letters run out.
        {{"ab", "BA", "a1"}, {"_ab", "_BA", "a_1"}},
        // Underscores of a title are doubled and never underline.
        {{"x_y", "_xy"}, {"_x__y", "__x_y"}},
        // A title with no letter left, an empty one, and other scripts' bytes (never underlined).
        {{"A", "a", "", "\u00c9t\u00e9"}, {"_A", "a", "", "\u00c9_t\u00e9"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuMnemonics::labels(c.titles), c.labels);
}

TEST(MenuMnemonics, ALabelsLetterIsReadBackAndAnEntryRetitledKeepsClearOfItsSiblings) {
    EXPECT_EQ(MenuMnemonics::letterOf("_File"), 'f');
    EXPECT_EQ(MenuMnemonics::letterOf("F_ormat"), 'o');
    EXPECT_EQ(MenuMnemonics::letterOf("__x_y"), 'y');
    EXPECT_EQ(MenuMnemonics::letterOf("a__b"), std::nullopt);
    EXPECT_EQ(MenuMnemonics::letterOf("plain"), std::nullopt);
    // "Show Loupe Tool" becomes "Hide Loupe Tool" while "Hide Others" holds h.
    std::string taken = "h";
    EXPECT_EQ(MenuMnemonics::label("Hide Loupe Tool", taken), "Hide _Loupe Tool");
    EXPECT_EQ(taken, "hl");
}

}  // namespace MenuMnemonicsTest
