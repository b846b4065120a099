// Row orders by a text column's shown texts that the plain case-blind sort
// does not give: by the last word first (names written "first last"), and
// natural order (digit runs by value).
#include <algorithm>
#include <numeric>

#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/MBSortStringColumnSupport.h"
#include "platform/Text/AsciiCase.h"

namespace {

// Reads each text once before sorting, so the comparisons do not ask the column again. A row
// without a text counts as empty, and a negative count as no rows.
std::vector<std::string> shownTexts(AmbrelColumn& key) {
    const int64_t n = std::max<int64_t>(key.howManyEntries(), 0);
    std::vector<std::string> texts(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) texts[size_t(i)] = key.stringVersionForRow(i).value_or(std::string());
    return texts;
}

// Element i of the result is the present row that comes i-th. Equal rows keep their order when
// increasing; decreasing is the exact reverse, so equal rows swap too: "b", "a", "a" gives 1, 2, 0
// and then 0, 2, 1.
template <class Compare>
std::vector<int32_t> orderOf(size_t n, Compare compare, bool increasing) {
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return compare(a, b) < 0; });
    if (!increasing) std::reverse(order.begin(), order.end());
    return order;
}

}  // namespace

// "first middle last" becomes "last first middle". Just the space character divides words, and a
// text ending in one has an empty last word: "ab " becomes " ab".
std::string DataDocumentTable::lastWordFirst(const std::string& text) {
    const size_t space = text.rfind(' ');
    if (space == std::string::npos) return text;
    return text.substr(space + 1) + " " + text.substr(0, space);
}

void DataDocumentTable::sortColumnsUsingLastWordOfColumnIncreasing(const IndexSet& positions, AmbrelColumn* key,
                                                                   bool increasing) {
    if (!key || !allowChange()) return;
    std::vector<std::string> texts = shownTexts(*key);
    // The changed texts serve as sort keys in this copy; the column's own texts are not written.
    for (auto& t : texts) t = lastWordFirst(t);
    reorderRowsInColumns(orderOf(texts.size(), [&](int32_t a, int32_t b) {
                             return platform::asciiCompareIgnoringCase(texts[size_t(a)], texts[size_t(b)]);
                         }, increasing),
                         positions);
}

void DataDocumentTable::sortNaturalColumnsUsingColumnIncreasing(const IndexSet& positions, AmbrelColumn* key,
                                                                bool increasing) {
    // A read-only document stops the sort before any text is read.
    if (!key || !allowChange()) return;
    const std::vector<std::string> texts = shownTexts(*key);
    reorderRowsInColumns(orderOf(texts.size(), [&](int32_t a, int32_t b) {
                             return MBSortStringColumnSupport::compareNatural(texts[size_t(a)], texts[size_t(b)]);
                         }, increasing),
                         positions);
}
