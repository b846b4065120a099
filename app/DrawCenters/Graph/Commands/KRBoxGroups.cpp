#include "app/DrawCenters/Graph/Commands/KRBoxGroups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/DataTable/MBSortStringColumnSupport.h"
#include "core/Support/QXOrder.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"

namespace {

// A value (or a location while grouping) and the table row it came from.
struct KRBoxValueAndIndex {
    double value;
    int32_t row;
};

void sortByValue(std::vector<KRBoxValueAndIndex>& pairs) {
    std::sort(pairs.begin(), pairs.end(),
              [](const KRBoxValueAndIndex& a, const KRBoxValueAndIndex& b) { return QXNaNLastLess(a.value, b.value); });
}

// The extent of sorted numbers, and of their positive part.
struct Extents {
    double min = HUGE_VAL, max = -HUGE_VAL, posMin = HUGE_VAL, posMax = -HUGE_VAL;
    void add(const double* sorted, size_t n) {
        if (n == 0) return;
        min = std::min(min, sorted[0]);
        max = std::max(max, sorted[n - 1]);
        if (sorted[n - 1] <= 0) return;
        posMin = std::min(posMin, *std::upper_bound(sorted, sorted + n, 0.0));
        posMax = std::max(posMax, sorted[n - 1]);
    }
    VQBoundingRange range() const {
        return std::isfinite(min) ? VQBoundingRangeCreate(min, max) : VQBoundingRangeCreateInvalid();
    }
    VQBoundingRange positiveRange() const {
        return std::isfinite(posMin) ? VQBoundingRangeCreate(posMin, posMax) : VQBoundingRangeCreateInvalid();
    }
};

KRBoxGroupStatistics statisticsOf(std::vector<KRBoxValueAndIndex>& pairs, Extents* extents) {
    sortByValue(pairs);
    MutableDoubleArray values(long(pairs.size()), 1, 1);
    std::vector<int32_t> rows(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) {
        values(long(i)) = pairs[i].value;
        rows[i] = pairs[i].row;
    }
    if (extents) extents->add(values.Pointer(), pairs.size());
    return KRComputeBoxStatistics(values, std::move(rows));
}

}  // namespace

KRBoxGroups KRBoxGroupsWithoutLocation(const KRBoxRows& rows) {
    KRBoxGroups groups;
    std::vector<KRBoxValueAndIndex> pairs;
    for (int64_t r = 0; r < rows.n; ++r)
        if (rows.takesPart(r)) pairs.push_back({rows.values[r], int32_t(r)});
    if (pairs.empty()) return groups;
    Extents extents;
    KRBoxGroupEntry entry;
    entry.computed = statisticsOf(pairs, &extents);
    entry.locationFromVariable = true;
    groups.howManyValues = entry.computed.count;
    groups.entries.push_back(std::move(entry));
    groups.valueRange = extents.range();
    groups.valueRangeAboveZero = extents.positiveRange();
    return groups;
}

KRBoxGroups KRBoxGroupsByCategory(const KRBoxRows& rows, const std::vector<std::string>& texts,
                                  const int32_t* textIndex, const KRBoxLabels* labels) {
    KRBoxGroups groups;
    // Each distinct text's category, or -1 for a text no label names.
    std::vector<int64_t> categoryOf(texts.size(), -1);
    std::vector<std::string> names;
    if (labels) {
        names = labels->displayStrings;
        for (size_t t = 0; t < texts.size(); ++t) {
            auto it = std::find(labels->labels.begin(), labels->labels.end(), texts[t]);
            if (it != labels->labels.end()) categoryOf[t] = it - labels->labels.begin();
        }
    } else {
        std::vector<size_t> order(texts.size());
        for (size_t t = 0; t < order.size(); ++t) order[t] = t;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return MBSortStringColumnSupport::compareNatural(texts[a], texts[b]) < 0;
        });
        for (size_t position = 0; position < order.size(); ++position) {
            categoryOf[order[position]] = int64_t(position);
            names.push_back(texts[order[position]]);
        }
    }
    const size_t categories = labels ? labels->labels.size() : texts.size();
    auto categoryOfRow = [&](int64_t r) -> int64_t {
        const int32_t t = textIndex[r];
        return t >= 0 && size_t(t) < texts.size() ? categoryOf[size_t(t)] : -1;
    };
    // A counting sort: each category's rows stay in table order.
    std::vector<int64_t> start(categories + 1, 0);
    for (int64_t r = 0; r < rows.n; ++r) {
        const int64_t c = categoryOfRow(r);
        if (c >= 0 && rows.takesPart(r)) ++start[size_t(c) + 1];
    }
    for (size_t c = 0; c < categories; ++c) start[c + 1] += start[c];
    std::vector<KRBoxValueAndIndex> placed(static_cast<size_t>(start[categories]));
    std::vector<int64_t> next(start.begin(), start.end() - 1);
    for (int64_t r = 0; r < rows.n; ++r) {
        const int64_t c = categoryOfRow(r);
        if (c >= 0 && rows.takesPart(r)) placed[size_t(next[size_t(c)]++)] = {rows.values[r], int32_t(r)};
    }

    Extents extents;
    std::vector<std::string> madeNames;
    double lowest = HUGE_VAL, highest = -HUGE_VAL;
    for (size_t c = 0; c < categories; ++c) {
        if (start[c] == start[c + 1]) continue;
        std::vector<KRBoxValueAndIndex> pairs(placed.begin() + start[c], placed.begin() + start[c + 1]);
        KRBoxGroupEntry entry;
        entry.computed = statisticsOf(pairs, &extents);
        entry.category = c < names.size() ? names[c] : std::string();
        madeNames.push_back(*entry.category);
        const double location = labels ? double(c + 1) : double(madeNames.size());
        entry.location = location;
        lowest = std::min(lowest, location);
        highest = std::max(highest, location);
        groups.entries.push_back(std::move(entry));
    }
    groups.categoryNames = labels ? names : madeNames;
    if (groups.entries.empty()) return groups;
    groups.locationRange = groups.locationRangeAboveZero = VQBoundingRangeCreate(lowest, highest);
    groups.howManyValues = start[categories];
    groups.valueRange = extents.range();
    groups.valueRangeAboveZero = extents.positiveRange();
    return groups;
}

KRBoxGroups KRBoxGroupsByLocation(const KRBoxRows& rows, const double* locations, const char* locationValid,
                                  std::optional<double> binWidth) {
    KRBoxGroups groups;
    const bool binned = binWidth && std::isfinite(*binWidth) && *binWidth > 0;
    std::vector<KRBoxValueAndIndex> pairs;
    for (int64_t r = 0; r < rows.n; ++r) {
        if (!rows.takesPart(r) || !locationValid[r] || !std::isfinite(locations[r])) continue;
        const double x = locations[r];
        pairs.push_back({binned ? (std::floor(x / *binWidth) + 0.5) * *binWidth : x, int32_t(r)});
    }
    if (pairs.empty()) return groups;
    groups.howManyValues = int64_t(pairs.size());
    sortByValue(pairs);
    std::vector<double> sortedLocations(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) sortedLocations[i] = pairs[i].value;
    Extents locationExtents;
    locationExtents.add(sortedLocations.data(), sortedLocations.size());
    groups.locationRange = locationExtents.range();
    groups.locationRangeAboveZero = locationExtents.positiveRange();

    std::vector<size_t> runStarts;
    for (size_t i = 0; i < pairs.size(); ++i)
        if (i == 0 || pairs[i].value != pairs[i - 1].value) runStarts.push_back(i);
    const int64_t groupCount = int64_t(runStarts.size());
    if (groupCount > kKRBoxMaximumGroups) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Too many bins (%lld).  Might want to increase the bin stride to reduce number of bins.  See "
                      "help document for suggestions.",
                      static_cast<long long>(groupCount - 1));
        groups.errorExplanation = text;
        return groups;
    }
    runStarts.push_back(pairs.size());
    Extents extents;
    for (size_t g = 0; g + 1 < runStarts.size(); ++g) {
        std::vector<KRBoxValueAndIndex> members;
        for (size_t i = runStarts[g]; i < runStarts[g + 1]; ++i)
            members.push_back({rows.values[pairs[i].row], pairs[i].row});
        KRBoxGroupEntry entry;
        entry.computed = statisticsOf(members, &extents);
        entry.location = pairs[runStarts[g]].value;
        entry.category = VQAsciiFormat::formatG(*entry.location, 6);
        groups.entries.push_back(std::move(entry));
    }
    groups.valueRange = extents.range();
    groups.valueRangeAboveZero = extents.positiveRange();
    return groups;
}
