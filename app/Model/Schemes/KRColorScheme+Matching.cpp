// Which line a value, a label or a row of a column belongs to, and the
// colourings handed to drawing commands.
#include <cstring>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeColors.h"
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

namespace {

std::shared_ptr<VQIntArrayContainer> intContainer(const std::vector<int32_t>& v) {
    auto c = VQIntArrayContainer::createArrayOfLength(int64_t(v.size()));
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!v.empty()) std::memcpy(c->mutableIntPointer(), v.data(), v.size() * sizeof(int32_t));
    return c;
}

std::vector<int64_t> rowsOf(const VQIntArrayContainer& rows) {
    std::vector<int64_t> r(size_t(rows.length()));
    const int32_t* p = rows.constIntPointer();
    for (size_t j = 0; j < r.size() && p; ++j) r[j] = p[j];
    return r;
}

// The row count as the schemes count it: the given maximum for the row-number column.
int64_t rowCountOf(const KRColumnLink& column, int64_t maximum) {
    // For the row-number column the count equals the caller's maximum, so in
    // matchColorsBasedOnMaxNumber no row lies beyond the end.
    return column.isRowNumberColumn() ? maximum : column.howManyEntries();
}

} // namespace

// Rules are in line order, so an index found by KRSchemeMatchRows is also an index into the lines
// and their colours.
std::vector<KRSchemeRule> KRColorScheme::rules() {
    std::vector<KRSchemeRule> r;
    for (const auto& line : allLines()) r.push_back(line->rule());
    return r;
}

// The first line that matches wins, so the order of the lines matters. Rule kinds 1 to 5 compare
// the value and the others compare the label. A label without a value skips the numeric lines, as
// the substitute 0 would otherwise match a range such as "0,1".
std::optional<VQColor> KRColorScheme::colorForValueLabel(std::optional<double> value,
                                                        const std::optional<std::string>& label) {
    const bool labelOnly = label && !value;
    const double v = value.value_or(0);
    for (const auto& line : allLines()) {
        KRSchemeRule rule = line->rule();
        const bool numeric = rule.kind >= 1 && rule.kind <= 5;
        if (numeric && labelOnly) continue;
        bool hit;
        if (numeric) hit = KRSchemeRuleMatchesValue(rule, v);
        else if (!rule.match) hit = false;
        else if (*rule.match == "*" || rule.match->empty()) hit = true;
        else hit = label && KRSchemePatternMatches(*rule.match, *label);
        if (hit) return withOpacity(line->colorValue());
    }
    return std::nullopt;
}

std::shared_ptr<VQIntArrayContainer> KRColorScheme::matchColorsBasedOnMaxNumber(KRColumnLink* column, int64_t n) {
    if (!column) return nullptr;
    const int64_t rowCount = rowCountOf(*column, n);
    if (rowCount == 0 || n <= 0) return nullptr;
    const int64_t serial = column->serialNumber();
    // The key is the column's serial number and n, not the rules, so whoever changes a line must
    // also drop this result. The cached container itself is returned, and writing into it would
    // change what later callers get.
    if (cachedColorResult_ && cachedSerialNumber_ == serial && cachedNumber_ == n) return cachedColorResult_;
    std::vector<int64_t> rows(static_cast<size_t>(n));
    for (int64_t j = 0; j < n; ++j) rows[size_t(j)] = j;
    KRSchemeMatchOptions options;
    options.useInclusionMask = true;
    options.emptyMatchesBeyondEnd = true;
    // Rows from m = min(row count, n) on are beyond what the column holds.
    auto result = intContainer(KRSchemeMatchRows(rules(), *column, rows, std::min(rowCount, n), options));
    cachedColorResult_ = result;
    cachedSerialNumber_ = serial;
    cachedNumber_ = n;
    return result;
}

// The result follows the order of the given rows: entry j belongs to rows[j], not to row j.
// Nothing is cached, and row numbers outside the column are passed on to the matcher.
std::shared_ptr<VQIntArrayContainer> KRColorScheme::matchColorsBasedOnWhichRows(KRColumnLink* column,
                                                                                const VQIntArrayContainer* rows) {
    if (!column || !rows) return nullptr;
    KRSchemeMatchOptions options;
    options.useInclusionMask = true;
    options.emptyMatchesBeyondEnd = true;
    return intContainer(KRSchemeMatchRows(rules(), *column, rowsOf(*rows), column->howManyEntries(), options));
}

std::shared_ptr<KRColorByIndexDiscrete> KRColorScheme::coloringOf(std::shared_ptr<VQIntArrayContainer> indices) {
    return KRColorByIndexDiscrete::createWithIndices(std::move(indices), colors());
}

std::shared_ptr<KRColorByIndexDiscrete> KRColorScheme::coloringBasedOnMaxNumber(KRColumnLink* column, int64_t n) {
    return coloringOf(matchColorsBasedOnMaxNumber(column, n));
}

std::shared_ptr<KRColorByIndexDiscrete> KRColorScheme::coloringBasedOnWhichRows(KRColumnLink* column,
                                                                               const VQIntArrayContainer* rows) {
    if (!column || !rows) return nullptr;
    const int64_t rowCount = column->howManyEntries();
    std::vector<int64_t> selected;
    // Row numbers outside the column are dropped first, since each remaining one is used below as
    // an index into byRow.
    for (int64_t r : rowsOf(*rows))
        if (r >= 0 && r < rowCount) selected.push_back(r);
    KRSchemeMatchOptions options;
    options.useInclusionMask = true;
    const std::vector<int32_t> found = KRSchemeMatchRows(rules(), *column, selected, rowCount, options);
    // Stored at the row's own number: the object is asked by row number.
    std::vector<int32_t> byRow(size_t(std::max<int64_t>(rowCount, 0)), -1);
    // For rows {4, 1} of a 6-row column, found[0] goes to entry 4 and found[1] to entry 1, while
    // entries 0, 2, 3 and 5 stay at -1. A row listed twice simply writes its entry again.
    for (size_t j = 0; j < selected.size(); ++j) byRow[size_t(selected[j])] = found[j];
    return coloringOf(intContainer(byRow));
}

// Gives four floats for each requested row, in the order of the request. Unlike the index methods
// above, it matches with default options, setting neither the inclusion mask nor the rule for rows
// beyond the end.
std::shared_ptr<VQFloatArrayContainer> KRColorScheme::colorsForColumnWhichRows(KRColumnLink* column,
                                                                              const VQIntArrayContainer* rows) {
    if (!column || !rows) return nullptr;
    const std::vector<int32_t> found =
        KRSchemeMatchRows(rules(), *column, rowsOf(*rows), column->howManyEntries(), KRSchemeMatchOptions{});
    const std::vector<VQColor> plain = lineColors(false);
    auto result = VQFloatArrayContainer::createArrayOfSizeMN(4, int64_t(found.size()));
    float* p = result->mutableFloatPointer();
    for (size_t j = 0; j < found.size() && p; ++j) {
        // A row that no line matches keeps -1 in all four components, which sets it apart from a
        // real colour such as black.
        double c[4] = {-1, -1, -1, -1};
        if (found[j] >= 0 && size_t(found[j]) < plain.size())
            plain[size_t(found[j])].getColorComponents(c[0], c[1], c[2], c[3]);
        for (int k = 0; k < 4; ++k) p[4 * j + size_t(k)] = float(c[k]);
    }
    return result;
}
