/*
 * Finds the first scheme rule that fits each table row and uses it to divide a point set among the
 * rules. KRSchemeMatchRows() does the matching: kinds 1 to 5 compare numbers, and the other kinds
 * compare text. KRSchemeSplitPoints() turns points into row numbers, calls the matcher and gathers
 * point positions by rule, and KRSchemePointsAt() builds the collection for one such group.
 * Results are rule indexes, so the order of the rules matters throughout.
 */
#include "app/Model/Schemes/KRColorSchemeMatching.h"

#include <cmath>
#include <fnmatch.h>
#include <unordered_map>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Arrays/IntArray/IntArray.h"
#include "shared/Variables/2D/PointCollection2D/PointCollection2D.h"

bool KRSchemeRuleMatchesValue(const KRSchemeRule& rule, double v) {
    if (rule.kind == 1) {
        if (!rule.value) return false;
        // NaN is not equal to itself, so a rule for NaN needs its own test.
        if (std::isnan(*rule.value)) return std::isnan(v);
        return v == *rule.value;
    }
    if (!rule.range.couldBeFound) return false;
    const double a = rule.range.minR, b = rule.range.maxR;
    // The kinds differ only in which ends belong to the range. For 1 to 5, the value 1 fits kinds
    // 3 and 5, and the value 5 fits kinds 4 and 5. A NaN fits none.
    switch (rule.kind) {
    case 2: return a < v && v < b;
    case 3: return a <= v && v < b;
    case 4: return a < v && v <= b;
    case 5: return a <= v && v <= b;
    default: return false;
    }
}

bool KRSchemePatternMatches(const std::string& pattern, const std::string& text) {
    if (pattern == "*") return true;
    // The pattern has to cover the whole text, and case counts: "A*" fits "Apple" but not "apple".
    return ::fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

namespace {

// The column's texts, read once per row and only when a pattern asks.
class RowTexts {
public:
    RowTexts(const KRColumnLink& column, int64_t rowCount) : column_(column), rowCount_(rowCount) {}
    const std::optional<std::string>& at(int64_t row) {
        auto [it, fresh] = cache_.try_emplace(row);
        // A row outside the table is stored as having no text and the column is not asked. The
        // returned reference stays valid as the map grows, since rehashing does not move its
        // elements.
        if (fresh && row >= 0 && row < rowCount_) it->second = column_.stringVersionForRow(row);
        return it->second;
    }

private:
    const KRColumnLink& column_;
    int64_t rowCount_;
    std::unordered_map<int64_t, std::optional<std::string>> cache_;
};

} // namespace

std::vector<int32_t> KRSchemeMatchRows(const std::vector<KRSchemeRule>& rules, const KRColumnLink& column,
                                       const std::vector<int64_t>& rows, int64_t rowCount,
                                       const KRSchemeMatchOptions& options) {
    const size_t n = rows.size();
    std::vector<int32_t> result(n, -1);
    const bool textOnly = options.anyTextColumnUsesPatternsOnly
                              ? column.isStringColumn()
                              : (column.isStringColumn() && !column.isNumberColumn());
    KRColumnNumbers numbers;
    KRColumnFlags mask;
    if (!textOnly && column.isNumberColumn()) {
        numbers = column.numbersView(0);
        if (options.useInclusionMask) mask = column.includedView(0);
    }
    // The plain pointers here and below read from numbers and mask, which therefore have to live
    // until the loops are done.
    const double* values = numbers.data();
    const int64_t valueCount = values ? std::min<int64_t>(numbers.size(), rowCount) : 0;
    const char* included = mask.data();
    const int64_t maskCount = included ? mask.size() : 0;
    RowTexts texts(column, rowCount);

    for (size_t i = 0; i < rules.size(); ++i) {
        const KRSchemeRule& rule = rules[i];
        const bool numeric = rule.kind >= 1 && rule.kind <= 5;
        // Number rules are passed over for a text-only column or one without numbers, and their
        // index stays unused in the result.
        if (numeric && (textOnly || !values)) continue;
        if (!numeric && !rule.match) continue;
        for (size_t j = 0; j < n; ++j) {
            // The first fitting rule keeps the row: if rules 0 and 2 both fit, the result is 0.
            if (result[j] >= 0) continue;
            const int64_t r = rows[j];
            bool hit = false;
            if (numeric) {
                if (r < 0 || r >= valueCount) continue;
                // A row the mask does not reach counts as excluded. Only number rules look at the
                // mask; text rules can still take the row.
                if (options.useInclusionMask && (r >= maskCount || included[r] == 0)) continue;
                hit = KRSchemeRuleMatchesValue(rule, values[r]);
            } else if (*rule.match == "*") {
                // Tested before the bounds, so "*" also takes rows outside the table and rows
                // without text.
                hit = true;
            } else if (r < 0 || r >= rowCount) {
                hit = rule.match->empty() && options.emptyMatchesBeyondEnd;
            } else {
                const std::optional<std::string>& text = texts.at(r);
                // An empty pattern fits an empty text, but a missing text only if the option says
                // so. Other patterns never fit a missing text.
                if (!text) hit = rule.match->empty() && options.emptyMatchesMissingText;
                else hit = rule.match->empty() ? text->empty() : KRSchemePatternMatches(*rule.match, *text);
            }
            if (hit) result[j] = int32_t(i);
        }
    }
    return result;
}

std::vector<std::vector<int64_t>> KRSchemeSplitPoints(const std::vector<KRSchemeRule>& rules, const KRColumnLink& column,
                                                      const PointCollection2D& points,
                                                      bool anyTextColumnUsesPatternsOnly) {
    const int64_t rowCount = column.howManyEntries();
    const IntArray numbers = points.PointNumbers();
    int64_t used = std::min<int64_t>(points.Length(), rowCount);
    // With point numbers, only points at the end that lie beyond the last row are cut off. For 10
    // rows and numbers 3, 12, 5, 14, the 14 goes and three points stay; the 12 reaches the matcher
    // as a row outside the table.
    if (points.HasPointNumbers()) {
        used = points.Length();
        while (used > 0 && numbers(long(used - 1)) >= rowCount) --used;
    }
    std::vector<int64_t> rows(size_t(std::max<int64_t>(used, 0)));
    for (int64_t k = 0; k < used; ++k) rows[size_t(k)] = numbers(long(k));
    KRSchemeMatchOptions options;
    options.anyTextColumnUsesPatternsOnly = anyTextColumnUsesPatternsOnly;
    const std::vector<int32_t> found = KRSchemeMatchRows(rules, column, rows, rowCount, options);
    std::vector<std::vector<int64_t>> groups(rules.size());
    // Groups hold positions in the collection, not row numbers, in rising order. Points that no
    // rule took appear in no group.
    for (size_t k = 0; k < found.size(); ++k)
        if (found[k] >= 0) groups[size_t(found[k])].push_back(int64_t(k));
    return groups;
}

PointCollection2D KRSchemePointsAt(const PointCollection2D& points, const std::vector<int64_t>& positions) {
    ArrayOf<_Point2D> chosen(long(positions.size()));
    MutableIntArray numbers(long(positions.size()), 1, 1);
    const IntArray all = points.PointNumbers();
    for (size_t i = 0; i < positions.size(); ++i) {
        chosen.Pointer()[i] = points.Points()(long(positions[i]));
        // The original numbers go along, so the chosen points still refer to their own table rows.
        numbers(long(i)) = all(long(positions[i]));
    }
    return PointCollection2D(chosen, numbers);
}
