/*
 * Decides from a label's wording whether it names a column or a group, and gives such label tokens
 * the mark that has them drawn as typed. drawNameAsTyped first rules out other tokens, then asks
 * labelIsAName about the label text.
 */
#include "app/Settings/InputControllers/KRTokenNames.h"

#include <array>
#include <string_view>

#include "app/Settings/InputControllers/KRTokenList.h"

namespace KRTokenNames {

namespace {

bool endsWith(std::string_view text, std::string_view end) {
    // The text must be strictly longer than the ending, so a bare " Label" with nothing before it
    // is not a name.
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

bool labelIsAName(const std::string& label) {
    // "X Label", "Theta Label", "Y Group", "Values Group", "Y Group Parent", ...
    for (std::string_view end : {" Label", " Group", " Group Parent"})
        if (endsWith(label, end)) return true;
    static constexpr std::array<std::string_view, 16> names = {
        "Values", "Locations", "Labels", "Values From", "Fill From", "Date",       "Column Name", "Lower",
        "Upper",  "X1",        "Y1",     "X2",          "Y2",        "Mask",       "Point Size",  "Color"};
    for (std::string_view name : names)
        if (label == name) return true;
    return false;
}

void drawNameAsTyped(platform::PropertyList& token) {
    using namespace KRTokenKey;
    // A token that already carries a text expression keeps it, so an earlier choice is not
    // overwritten.
    if (!token.isDictionary() || !KRTokens::isLabelToken(token) || token.contains(kTextExpression)) return;
    if (!labelIsAName(KRTokens::text(token, kLabel))) return;
    token.set(kTextExpression, platform::PropertyList::string(kIgnoreUnderscoreAndCaret));
}

}  // namespace KRTokenNames
