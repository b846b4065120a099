/*
 * Orders two texts by code point after case folding, with digit runs compared as numbers.
 * finderCompare folds both texts and hands them to compareFolded, which walks them in step and
 * calls compareDigitRuns wherever both sides stand at a digit.
 */
#include <cstddef>

#include "platform/Formatters/PlatformText.h"
#include "shared/Support/Misc/VQStringAdditions.h"

namespace {

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Compares two runs of ASCII digits by value: without leading zeros the
// longer run is larger, equal lengths compare digit by digit.
int compareDigitRuns(std::u32string_view a, std::u32string_view b) {
    // The last digit of a run is kept even when it is zero, so "000" compares as "0" and not as an
    // empty run.
    size_t i = 0, j = 0;
    while (i + 1 < a.size() && a[i] == U'0') ++i;
    while (j + 1 < b.size() && b[j] == U'0') ++j;
    size_t la = a.size() - i, lb = b.size() - j;
    if (la != lb) return la < lb ? -1 : 1;
    for (; i < a.size(); ++i, ++j)
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
    return 0;
}

int compareFolded(std::u32string_view a, std::u32string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t ei = i, ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            if (int c = compareDigitRuns(a.substr(i, ei - i), b.substr(j, ej - j))) return c;
            // Runs of equal value can differ in length, so each index moves to the end of its own
            // run: "a007b" and "a7b" compare as the same.
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

VQComparisonResult finderCompare(std::string_view text, std::string_view other) {
    auto a = platform::foldCaseToCodePoints(text);
    auto b = platform::foldCaseToCodePoints(other);
    int c = 0;
    if (a && b) c = compareFolded(*a, *b);
    else c = text < other ? -1 : text > other ? 1 : 0;  // not UTF-8: byte order
    return c < 0 ? VQComparisonResult::ascending : c > 0 ? VQComparisonResult::descending : VQComparisonResult::same;
}
