/*
 * Rewrites a formatted text step by step until a plain number can be read from it. The clean-ups
 * work in place on the same string and can be called alone, or through apply, which runs the
 * chosen ones in a fixed order so that a later step finds what an earlier one has uncovered.
 */
#include "app/Model/DataTable/Paste/KRTextCleanups.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/Model/Columns/KRDataColumnSpecified.h"

namespace KRTextCleanups {

namespace {
// The searched text must not be empty: find would keep matching it at position 0 and the loop
// would not end.
bool removeAll(std::string& text, std::string_view what) {
    bool found = false;
    for (size_t at; (at = text.find(what)) != std::string::npos;) {
        text.erase(at, what.size());
        found = true;
    }
    return found;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool removeQuotes(std::string& text) { return removeAll(text, "\""); }

bool removeCurrency(std::string& text) {
    static constexpr std::array<std::string_view, 5> signs{"$", "\u20AC", "\u00A3", "\u00A5", "\u20A3"};
    bool found = false;
    // removeAll stands on the left of || so that it runs for the remaining signs even after one
    // was found.
    for (std::string_view s : signs) found = removeAll(text, s) || found;
    return found;
}

bool parenthesesToMinus(std::string& text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    text = "-" + text.substr(1, text.size() - 2);
    return true;
}

bool europeanNumbers(std::string& text) {
    const bool found = text.find_first_of(".,") != std::string::npos;
    // The points have to go before the commas are turned into points; the other way round
    // "1.234,5" would end as "12345".
    std::erase(text, '.');
    std::replace(text.begin(), text.end(), ',', '.');
    return found;
}

bool removeThousandsCommas(std::string& text) {
    std::string result;
    if (!KRDataColumnSpecified::removeThousandsCommaSeparatorsMutableObject(text, &result)) return false;
    text = std::move(result);
    return true;
}

bool removeExtraSpaces(std::string& text) {
    if (text.find(' ') == std::string::npos) return false;
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out.push_back(c);
    // After the loop a run is one space long, so one erase at each end is enough. A text of spaces
    // only is empty after the first, hence the second test before back().
    if (!out.empty() && out.front() == ' ') out.erase(0, 1);
    if (!out.empty() && out.back() == ' ') out.pop_back();
    text = std::move(out);
    return true;
}

bool removeAllSpaces(std::string& text) { return removeAll(text, " "); }

// Spaces between sign and digits are kept: "abc - 12.5kg" gives "- 12.5". A sign without digits
// after it ends the search, so "x-y5" stays unchanged.
bool firstNumberOnly(std::string& text) {
    const size_t n = text.size();
    const auto digitAfterSpaces = [&](size_t at) {
        while (at < n && text[at] == ' ') ++at;
        return at < n && isDigit(text[at]);
    };
    size_t start = 0;
    for (; start < n; ++start) {
        const char c = text[start];
        if (isDigit(c)) break;
        if (c == '+' || c == '-') {
            if (!digitAfterSpaces(start + 1)) return false;  // the first sign found is no number's
            break;
        }
    }
    if (start == n) return false;
    size_t end = start;
    if (text[end] == '+' || text[end] == '-') {
        ++end;
        while (text[end] == ' ') ++end;
    }
    while (end < n && isDigit(text[end])) ++end;
    if (end < n && text[end] == '.') {
        ++end;
        while (end < n && isDigit(text[end])) ++end;
    }
    if (end < n && (text[end] == 'e' || text[end] == 'E')) {
        // The exponent is taken only if a digit follows, so "3em" gives "3" and "3e-2m" gives
        // "3e-2".
        size_t e = end + 1;
        if (e < n && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < n && isDigit(text[e])) {
            while (e < n && isDigit(text[e])) ++e;
            end = e;
        }
    }
    text = text.substr(start, end - start);
    return true;
}

// With the first four switches on, "(€1.234,50)" in quotes loses its quotes and sign, becomes
// "-1.234,50" and then "-1234.50". Parentheses are seen only at the very ends, so quotes and
// currency signs must go first.
bool apply(const Switches& s, std::string& text) {
    bool acted = false;
    if (s.removeQuotes) acted = removeQuotes(text) || acted;
    if (s.removeCurrency) acted = removeCurrency(text) || acted;
    if (s.removeParenthesis) acted = parenthesesToMinus(text) || acted;
    if (s.changeFromEuropeNumbers) acted = europeanNumbers(text) || acted;
    if (s.removeCommas) acted = removeThousandsCommas(text) || acted;
    if (s.removeExtraSpaces && !s.removeAllSpaces) acted = removeExtraSpaces(text) || acted;
    if (s.removeAllSpaces) acted = removeAllSpaces(text) || acted;
    if (s.removeNonNumbers) acted = firstNumberOnly(text) || acted;
    return acted;
}

}  // namespace KRTextCleanups
