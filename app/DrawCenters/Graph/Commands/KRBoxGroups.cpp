#include "app/DrawCenters/Graph/Commands/KRBoxGroups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "app/DataTable/MBSortStringColumnSupport.h"
#include "core/Support/QXOrder.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"

namespace {

// A value (or a location while grouping) and the table row it came from.
struct KRBoxValueAndIndex {
    double value;
    int32_t row;
};

// By the double alone; equal doubles keep no particular order.
bool byValue(const KRBoxValueAndIndex& a, const KRBoxValueAndIndex& b) { return QXNaNLastLess(a.value, b.value); }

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

// Sorts the pairs [begin, end) by value and gives their statistics.
KRBoxGroupStatistics statisticsOf(KRBoxValueAndIndex* begin, KRBoxValueAndIndex* end) {
    std::sort(begin, end, byValue);
    const size_t n = size_t(end - begin);
    MutableDoubleArray values(long(n), 1, 1);
    std::vector<int32_t> rows(n);
    for (size_t i = 0; i < n; ++i) {
        values(long(i)) = begin[i].value;
        rows[i] = begin[i].row;
    }
    return KRComputeBoxStatistics(values, std::move(rows));
}

// The statistics of every run [starts[g], starts[g + 1]) of the pairs, the
// runs shared out over the processors at hand (each run is its own work, so
// the result is that of one pass); the extents of all of them.
std::vector<KRBoxGroupStatistics> statisticsOfRuns(std::vector<KRBoxValueAndIndex>& pairs,
                                                   const std::vector<size_t>& starts, Extents& extents) {
    const int64_t runs = int64_t(starts.size()) - 1;
    std::vector<KRBoxGroupStatistics> out(size_t(std::max<int64_t>(runs, 0)));
    const int chunks = std::min<int64_t>(QXChunkCountFor(int64_t(pairs.size()), 200'000), std::max<int64_t>(runs, 1));
    QXRunChunks(runs, chunks, [&](int64_t first, int64_t last, int) {
        for (int64_t g = first; g < last; ++g)
            out[size_t(g)] = statisticsOf(pairs.data() + starts[size_t(g)], pairs.data() + starts[size_t(g) + 1]);
    });
    for (const KRBoxGroupStatistics& st : out) extents.add(st.values.Pointer(), size_t(st.count));
    return out;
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
    entry.computed = statisticsOf(pairs.data(), pairs.data() + pairs.size());
    extents.add(entry.computed.values.Pointer(), pairs.size());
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
        std::unordered_map<std::string, int64_t> position;
        for (size_t l = 0; l < labels->labels.size(); ++l) position.emplace(labels->labels[l], int64_t(l));
        for (size_t t = 0; t < texts.size(); ++t)
            if (auto it = position.find(texts[t]); it != position.end()) categoryOf[t] = it->second;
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

    // The categories with rows, each a run of the placed pairs.
    std::vector<size_t> made, runStarts;
    for (size_t c = 0; c < categories; ++c)
        if (start[c] != start[c + 1]) {
            made.push_back(c);
            runStarts.push_back(size_t(start[c]));
        }
    runStarts.push_back(placed.size());
    Extents extents;
    std::vector<KRBoxGroupStatistics> statistics = statisticsOfRuns(placed, runStarts, extents);
    std::vector<std::string> madeNames;
    for (size_t g = 0; g < made.size(); ++g) {
        const size_t c = made[g];
        KRBoxGroupEntry entry;
        entry.computed = std::move(statistics[g]);
        entry.category = c < names.size() ? names[c] : std::string();
        madeNames.push_back(*entry.category);
        entry.location = labels ? double(c + 1) : double(madeNames.size());
        groups.entries.push_back(std::move(entry));
    }
    if (!groups.entries.empty())
        groups.locationRange = groups.locationRangeAboveZero =
            VQBoundingRangeCreate(*groups.entries.front().location, *groups.entries.back().location);
    groups.categoryNames = labels ? names : madeNames;
    if (groups.entries.empty()) return groups;
    groups.howManyValues = start[categories];
    groups.valueRange = extents.range();
    groups.valueRangeAboveZero = extents.positiveRange();
    return groups;
}

namespace {

// The distinct locations of the pairs, found through an open-addressed hash
// table of their bits (−0 counted as 0, as the ordering does): each pair's
// slot number in `slotOf`, the location of each used slot. None when there
// are more than `limit` distinct locations.
struct KRBoxDistinctLocations {
    std::vector<int32_t> slotOf;
    std::vector<double> locationOfSlot;
    std::vector<char> used;
};

std::optional<KRBoxDistinctLocations> distinctLocationsOf(const std::vector<KRBoxValueAndIndex>& pairs,
                                                          int64_t limit) {
    size_t capacity = 1;
    int bits = 0;
    for (; capacity < size_t(2 * limit + 2); ++bits) capacity *= 2;
    KRBoxDistinctLocations d;
    d.locationOfSlot.assign(capacity, 0);
    d.used.assign(capacity, 0);
    d.slotOf.resize(pairs.size());
    std::vector<uint64_t> keys(capacity, 0);
    int64_t distinct = 0;
    uint64_t lastKey = 0;
    int32_t lastSlot = -1;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const double x = pairs[i].value + 0.0;
        uint64_t key;
        std::memcpy(&key, &x, sizeof key);
        if (lastSlot >= 0 && key == lastKey) {  // runs of one location are common
            d.slotOf[i] = lastSlot;
            continue;
        }
        // The product's high bits depend on every bit of the key (whole
        // numbers differ only in their high bits).
        size_t slot = bits == 0 ? 0 : size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
        while (d.used[slot] && keys[slot] != key) slot = (slot + 1) & (capacity - 1);
        if (!d.used[slot]) {
            if (++distinct > limit) return std::nullopt;
            d.used[slot] = 1;
            keys[slot] = key;
            d.locationOfSlot[slot] = x;
        }
        d.slotOf[i] = lastSlot = int32_t(slot);
        lastKey = key;
    }
    return d;
}

// The pairs sorted by location: the start of each run of one location.
std::vector<size_t> runsBySorting(std::vector<KRBoxValueAndIndex>& pairs) {
    std::sort(pairs.begin(), pairs.end(), byValue);
    std::vector<size_t> runStarts;
    for (size_t i = 0; i < pairs.size(); ++i)
        if (i == 0 || pairs[i].value != pairs[i - 1].value) runStarts.push_back(i);
    return runStarts;
}

// The pairs placed by location, each location's pairs in table order (a
// counting sort over the distinct locations in increasing order): the start
// of each run.
std::vector<size_t> runsByCounting(std::vector<KRBoxValueAndIndex>& pairs, const KRBoxDistinctLocations& d) {
    std::vector<int32_t> slots;
    for (size_t s = 0; s < d.used.size(); ++s)
        if (d.used[s]) slots.push_back(int32_t(s));
    std::sort(slots.begin(), slots.end(),
              [&](int32_t a, int32_t b) { return d.locationOfSlot[size_t(a)] < d.locationOfSlot[size_t(b)]; });
    std::vector<int64_t> rankOf(d.used.size(), -1), next(slots.size() + 1, 0);
    for (size_t r = 0; r < slots.size(); ++r) rankOf[size_t(slots[r])] = int64_t(r);
    for (int32_t slot : d.slotOf) ++next[size_t(rankOf[size_t(slot)]) + 1];
    for (size_t r = 0; r < slots.size(); ++r) next[r + 1] += next[r];
    std::vector<size_t> runStarts(next.begin(), next.end() - 1);
    std::vector<KRBoxValueAndIndex> placed(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) placed[size_t(next[size_t(rankOf[size_t(d.slotOf[i])])]++)] = pairs[i];
    pairs = std::move(placed);
    return runStarts;
}

}  // namespace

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
    // Grouping through the distinct locations spares a sort of every row;
    // only more groups than are allowed sort, to count them for the message.
    const std::optional<KRBoxDistinctLocations> distinct = distinctLocationsOf(pairs, kKRBoxMaximumGroups);
    std::vector<size_t> runStarts = distinct ? runsByCounting(pairs, *distinct) : runsBySorting(pairs);
    Extents locationExtents;
    locationExtents.min = pairs[runStarts.front()].value;
    locationExtents.max = pairs[runStarts.back()].value;
    if (locationExtents.max > 0) {
        auto firstPositive = std::find_if(runStarts.begin(), runStarts.end(), [&](size_t s) { return pairs[s].value > 0; });
        locationExtents.posMin = pairs[*firstPositive].value;
        locationExtents.posMax = locationExtents.max;
    }
    groups.locationRange = locationExtents.range();
    groups.locationRangeAboveZero = locationExtents.positiveRange();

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
    // The runs keep their locations; each pair now carries its row's value.
    std::vector<double> runLocations;
    for (size_t g = 0; g + 1 < runStarts.size(); ++g) runLocations.push_back(pairs[runStarts[g]].value);
    for (KRBoxValueAndIndex& pair : pairs) pair.value = rows.values[pair.row];
    Extents extents;
    std::vector<KRBoxGroupStatistics> statistics = statisticsOfRuns(pairs, runStarts, extents);
    for (size_t g = 0; g < statistics.size(); ++g) {
        KRBoxGroupEntry entry;
        entry.computed = std::move(statistics[g]);
        entry.location = runLocations[g];
        entry.category = VQAsciiFormat::formatG(runLocations[g], 6);
        groups.entries.push_back(std::move(entry));
    }
    groups.valueRange = extents.range();
    groups.valueRangeAboveZero = extents.positiveRange();
    return groups;
}
