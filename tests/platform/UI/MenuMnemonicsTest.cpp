#include "platform/UI/MenuMnemonics.h"

#include <algorithm>
#include <cctype>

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

// Whether a word of the title starts with the letter (lower case).
bool aWordStartsWith(const std::string& title, char letter) {
    for (size_t i = 0; i < title.size(); ++i)
        if ((i == 0 || title[i - 1] == ' ' || title[i - 1] == '-' || title[i - 1] == '/') &&
            std::tolower(static_cast<unsigned char>(title[i])) == letter)
            return true;
    return false;
}

// A letter typed in an open menu fires the item whose label underlines it:
// no two items share one, and where any title starts with the letter, the
// item it fires has a word starting with it (typing "h" never fires
// "Anchored Image" while "Histogram" is in the menu). A letter that only
// later words start with may serve an item made of such letters alone
// ("Pie" takes "i" when "p" is taken, "Anchored Image" holding "a").
TEST(MenuMnemonics, EveryLetterFiresAnItemWhoseWordStartsWithItWhereAnyHasOne) {
    const std::vector<std::vector<std::string>> menus{
        // Earlier items take the letters of later items' first words under the menu-order rule.
        {"Arrow", "Image", "Number", "Color", "Anchored Image", "Histogram"},
        {"Plot", "Points", "Plots", "Pie", "Pivot", "Histogram", "Lines", "Bar", "Bars", "Box", "Fit", "Function",
         "Range", "Region", "Magnify", "Freehand", "Label", "Bracket", "Text", "Connection", "Multivariable Fit",
         "Scalar Field", "Stocks", "Anchored Image", "Extra Axis", "Legend", "Custom Legend", "Color Ramp Legend",
         "Text Block", "Group Selection"},
        {"Undo", "Redo", "Cut", "Copy", "Paste", "Paste Special", "Delete", "Select All", "Deselect All", "Find"},
    };
    for (const std::vector<std::string>& titles : menus) {
        SCOPED_TRACE(titles.front() + "…");
        const std::vector<std::string> labels = MenuMnemonics::labels(titles);
        ASSERT_EQ(labels.size(), titles.size());
        std::string seen;
        for (size_t n = 0; n < titles.size(); ++n) {
            const std::optional<char> letter = MenuMnemonics::letterOf(labels[n]);
            if (!letter) continue;
            EXPECT_EQ(seen.find(*letter), std::string::npos) << labels[n] << " shares its letter";
            seen += *letter;
            const bool somewhere = std::any_of(titles.begin(), titles.end(), [&](const std::string& t) {
                return !t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == *letter;
            });
            if (somewhere) EXPECT_TRUE(aWordStartsWith(titles[n], *letter)) << labels[n];
        }
    }
    // A unique first letter is always the item's own, wherever the item stands.
    EXPECT_EQ(MenuMnemonics::labels({"Arrow", "Image", "Number", "Color", "Anchored Image", "Histogram"})[5],
              "_Histogram");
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
