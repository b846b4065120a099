#include "app/Graphs/Commands/Box/KRBoxGroups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "app/Model/DataTable/MBSortStringColumnSupport.h"
#include "core/Support/QXOrder.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"

namespace {

// A value (or a location while grouping) and the table row it came from.
struct KRBoxValueAndIndex {
    double value;
    int32_t row;
};

// By the double alone; equal doubles keep no particular order. An object,
// not a function, so that the sorts inline the comparison.
struct KRBoxByValue {
    bool operator()(const KRBoxValueAndIndex& a, const KRBoxValueAndIndex& b) const {
        return QXNaNLastLess(a.value, b.value);
    }
};
constexpr KRBoxByValue byValue{};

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

// A value's bits made to order as the numbers do (negative numbers
// flipped, positive ones above them); NaN of either sign lands at an end.
uint64_t orderedBits(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u >> 63 ? ~u : u | (uint64_t(1) << 63);
}

double fromOrderedBits(uint64_t key) {
    const uint64_t u = key >> 63 ? key & ~(uint64_t(1) << 63) : ~key;
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

// A value's ordered bits and its row, what the radix sort moves.
struct KRBoxKeyAndRow {
    uint64_t key;
    int32_t row;
};

// The sort's two buffers, kept by a worker from one group to the next (the
// first touch of fresh memory costs as much as the sort).
struct KRBoxSortBuffers {
    std::vector<KRBoxKeyAndRow> one, other;
};

// Sorts the pairs [begin, end) by value, equal values in the order given: a
// radix sort of the ordered bits, 11 at a time from the lowest (a digit that
// every value shares costs no pass). Several times faster than comparisons
// for the long groups of a box plot.
void sortByValue(KRBoxValueAndIndex* begin, KRBoxValueAndIndex* end, KRBoxSortBuffers& buffers) {
    const size_t n = size_t(end - begin);
    if (n < 1024) {
        std::stable_sort(begin, end, byValue);
        return;
    }
    constexpr int kBits = 11, kDigits = 6;
    constexpr uint64_t kMask = (uint64_t(1) << kBits) - 1;
    if (buffers.one.size() < n) {
        buffers.one.resize(n);
        buffers.other.resize(n);
    }
    KRBoxKeyAndRow *a = buffers.one.data(), *b = buffers.other.data();
    std::vector<std::array<uint32_t, size_t(1) << kBits>> counts(kDigits);
    for (auto& c : counts) c.fill(0);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t key = orderedBits(begin[i].value);
        a[i] = {key, begin[i].row};
        for (int d = 0; d < kDigits; ++d) ++counts[size_t(d)][(key >> (kBits * d)) & kMask];
    }
    for (int d = 0; d < kDigits; ++d) {
        auto& c = counts[size_t(d)];
        const int shift = kBits * d;
        if (c[(a[0].key >> shift) & kMask] == n) continue;  // one digit for all
        uint32_t at = 0;
        for (uint32_t& count : c) {
            const uint32_t here = count;
            count = at;
            at += here;
        }
        for (size_t i = 0; i < n; ++i) b[c[(a[i].key >> shift) & kMask]++] = a[i];
        std::swap(a, b);
    }
    for (size_t i = 0; i < n; ++i) begin[i] = {fromOrderedBits(a[i].key), a[i].row};
}

// Sorts the pairs [begin, end) by value and gives their statistics.
KRBoxGroupStatistics statisticsOf(KRBoxValueAndIndex* begin, KRBoxValueAndIndex* end,
                                  KRBoxSortBuffers& buffers) {
    sortByValue(begin, end, buffers);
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
    const int chunks = std::min<int64_t>(QXChunkCountFor(int64_t(pairs.size()), 50'000), std::max<int64_t>(runs, 1));
    QXRunChunks(runs, chunks, [&](int64_t first, int64_t last, int) {
        KRBoxSortBuffers buffers;
        for (int64_t g = first; g < last; ++g)
            out[size_t(g)] = statisticsOf(pairs.data() + starts[size_t(g)], pairs.data() + starts[size_t(g) + 1], buffers);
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
    KRBoxSortBuffers buffers;
    entry.computed = statisticsOf(pairs.data(), pairs.data() + pairs.size(), buffers);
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

// An open-addressed hash table of the distinct locations (their bits, −0
// counted as 0 as the ordering does), up to a limit.
class KRBoxLocationTable {
public:
    explicit KRBoxLocationTable(int64_t limit) : limit_(limit) {
        for (; capacity_ < size_t(2 * limit + 2); ++bits_) capacity_ *= 2;
        keys_.assign(capacity_, 0);
        used_.assign(capacity_, 0);
    }
    // The slot of the location, or −1 once there are more than the limit.
    int32_t slotOf(double location) {
        const double x = location + 0.0;
        uint64_t key;
        std::memcpy(&key, &x, sizeof key);
        if (lastSlot_ >= 0 && key == lastKey_) return lastSlot_;  // runs of one location are common
        // The product's high bits depend on every bit of the key (whole
        // numbers differ only in their high bits).
        size_t slot = bits_ == 0 ? 0 : size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
        while (used_[slot] && keys_[slot] != key) slot = (slot + 1) & (capacity_ - 1);
        if (!used_[slot]) {
            if (int64_t(slots_.size()) >= limit_) return -1;
            used_[slot] = 1;
            keys_[slot] = key;
            slots_.push_back(int32_t(slot));
        }
        lastKey_ = key;
        return lastSlot_ = int32_t(slot);
    }
    // The used slots in the order they were first met, and the location of one.
    const std::vector<int32_t>& slots() const { return slots_; }
    double location(int32_t slot) const {
        double x;
        std::memcpy(&x, &keys_[size_t(slot)], sizeof x);
        return x;
    }
    size_t capacity() const { return capacity_; }

private:
    int64_t limit_;
    size_t capacity_ = 1;
    int bits_ = 0;
    std::vector<uint64_t> keys_;
    std::vector<char> used_;
    std::vector<int32_t> slots_;
    uint64_t lastKey_ = 0;
    int32_t lastSlot_ = -1;
};

// The rows grouped by location: each run of `placed` holds one location's
// rows in table order with their values, the runs by increasing location.
struct KRBoxLocationRuns {
    std::vector<KRBoxValueAndIndex> placed;
    std::vector<size_t> starts;  // one per run, then the end
    std::vector<double> locations;
};

// Groups in chunks of rows at once: each chunk finds its own distinct
// locations, the chunks' tables are merged and ranked, and each chunk then
// places its rows (so a location's rows stay in table order). None when
// there are more than `limit` distinct locations.
template <class LocationOf>
std::optional<KRBoxLocationRuns> runsByLocation(const KRBoxRows& rows, LocationOf&& locationOf, int64_t limit) {
    const int chunks = QXChunkCountFor(rows.n, 100'000);
    std::vector<KRBoxLocationTable> tables;
    for (int c = 0; c < chunks; ++c) tables.emplace_back(limit);
    std::vector<int32_t> slotOfRow(size_t(std::max<int64_t>(rows.n, 0)));
    std::vector<std::vector<int64_t>> countOfSlot(static_cast<size_t>(chunks));
    std::vector<char> overflow(size_t(chunks), 0);
    QXRunChunks(rows.n, chunks, [&](int64_t first, int64_t last, int c) {
        KRBoxLocationTable& table = tables[size_t(c)];
        std::vector<int64_t>& counts = countOfSlot[size_t(c)];
        counts.assign(table.capacity(), 0);
        for (int64_t r = first; r < last; ++r) {
            const std::optional<double> x = locationOf(r);
            int32_t slot = -1;
            if (x) {
                slot = table.slotOf(*x);
                if (slot < 0) {
                    overflow[size_t(c)] = 1;
                    return;
                }
                ++counts[size_t(slot)];
            }
            slotOfRow[size_t(r)] = slot;
        }
    });
    if (std::find(overflow.begin(), overflow.end(), 1) != overflow.end()) return std::nullopt;

    // The distinct locations of all chunks, ranked.
    std::vector<double> distinct;
    for (const KRBoxLocationTable& table : tables)
        for (int32_t slot : table.slots()) distinct.push_back(table.location(slot));
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (int64_t(distinct.size()) > limit) return std::nullopt;
    std::vector<std::vector<int32_t>> rankOfSlot(static_cast<size_t>(chunks));
    std::vector<int64_t> sizeOfRank(distinct.size(), 0);
    for (int c = 0; c < chunks; ++c) {
        const KRBoxLocationTable& table = tables[size_t(c)];
        rankOfSlot[size_t(c)].assign(table.capacity(), -1);
        for (int32_t slot : table.slots()) {
            const int32_t rank = int32_t(std::lower_bound(distinct.begin(), distinct.end(), table.location(slot)) - distinct.begin());
            rankOfSlot[size_t(c)][size_t(slot)] = rank;
            sizeOfRank[size_t(rank)] += countOfSlot[size_t(c)][size_t(slot)];
        }
    }
    KRBoxLocationRuns runs;
    runs.locations = distinct;
    runs.starts.assign(distinct.size() + 1, 0);
    for (size_t g = 0; g < distinct.size(); ++g) runs.starts[g + 1] = runs.starts[g] + size_t(sizeOfRank[g]);
    // Where each chunk's rows of a location begin: after the earlier chunks' rows of it.
    std::vector<std::vector<size_t>> next(size_t(chunks), std::vector<size_t>(distinct.size()));
    std::vector<size_t> cursor(runs.starts.begin(), runs.starts.end() - 1);
    for (int c = 0; c < chunks; ++c) {
        const KRBoxLocationTable& table = tables[size_t(c)];
        std::vector<size_t> before(distinct.size(), 0);
        for (int32_t slot : table.slots()) before[size_t(rankOfSlot[size_t(c)][size_t(slot)])] = size_t(countOfSlot[size_t(c)][size_t(slot)]);
        for (size_t g = 0; g < distinct.size(); ++g) {
            next[size_t(c)][g] = cursor[g];
            cursor[g] += before[g];
        }
    }
    runs.placed.resize(runs.starts.back());
    QXRunChunks(rows.n, chunks, [&](int64_t first, int64_t last, int c) {
        std::vector<size_t>& at = next[size_t(c)];
        const std::vector<int32_t>& rank = rankOfSlot[size_t(c)];
        for (int64_t r = first; r < last; ++r) {
            const int32_t slot = slotOfRow[size_t(r)];
            if (slot >= 0) runs.placed[at[size_t(rank[size_t(slot)])]++] = {rows.values[r], int32_t(r)};
        }
    });
    return runs;
}

// The same by sorting every row by location, for more locations than are
// allowed: the runs are counted for the message.
template <class LocationOf>
KRBoxLocationRuns runsBySorting(const KRBoxRows& rows, LocationOf&& locationOf) {
    KRBoxLocationRuns runs;
    std::vector<KRBoxValueAndIndex>& pairs = runs.placed;
    for (int64_t r = 0; r < rows.n; ++r)
        if (const std::optional<double> x = locationOf(r)) pairs.push_back({*x, int32_t(r)});
    std::sort(pairs.begin(), pairs.end(), byValue);
    for (size_t i = 0; i < pairs.size(); ++i)
        if (i == 0 || pairs[i].value != pairs[i - 1].value) {
            runs.starts.push_back(i);
            runs.locations.push_back(pairs[i].value);
        }
    runs.starts.push_back(pairs.size());
    for (KRBoxValueAndIndex& pair : pairs) pair.value = rows.values[pair.row];
    return runs;
}

}  // namespace

KRBoxGroups KRBoxGroupsByLocation(const KRBoxRows& rows, const double* locations, const char* locationValid,
                                  std::optional<double> binWidth) {
    KRBoxGroups groups;
    const bool binned = binWidth && std::isfinite(*binWidth) && *binWidth > 0;
    const double bin = binned ? *binWidth : 1;
    auto locationOf = [&](int64_t r) -> std::optional<double> {
        if (!rows.takesPart(r) || !locationValid[r] || !std::isfinite(locations[r])) return std::nullopt;
        const double x = locations[r];
        return binned ? (std::floor(x / bin) + 0.5) * bin : x;
    };
    // Grouping through the distinct locations spares a sort of every row;
    // only more groups than are allowed sort, to count them for the message.
    std::optional<KRBoxLocationRuns> counted = runsByLocation(rows, locationOf, kKRBoxMaximumGroups);
    KRBoxLocationRuns runs = counted ? std::move(*counted) : runsBySorting(rows, locationOf);
    if (runs.placed.empty()) return groups;
    groups.howManyValues = int64_t(runs.placed.size());
    Extents locationExtents;
    locationExtents.min = runs.locations.front();
    locationExtents.max = runs.locations.back();
    if (locationExtents.max > 0) {
        locationExtents.posMin = *std::upper_bound(runs.locations.begin(), runs.locations.end(), 0.0);
        locationExtents.posMax = locationExtents.max;
    }
    groups.locationRange = locationExtents.range();
    groups.locationRangeAboveZero = locationExtents.positiveRange();

    const int64_t groupCount = int64_t(runs.locations.size());
    if (groupCount > kKRBoxMaximumGroups) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "Too many bins (%lld).  Might want to increase the bin stride to reduce number of bins.  See "
                      "help document for suggestions.",
                      static_cast<long long>(groupCount - 1));
        groups.errorExplanation = text;
        return groups;
    }
    Extents extents;
    std::vector<KRBoxGroupStatistics> statistics = statisticsOfRuns(runs.placed, runs.starts, extents);
    for (size_t g = 0; g < statistics.size(); ++g) {
        KRBoxGroupEntry entry;
        entry.computed = std::move(statistics[g]);
        entry.location = runs.locations[g];
        entry.category = VQAsciiFormat::formatG(runs.locations[g], 6);
        groups.entries.push_back(std::move(entry));
    }
    groups.valueRange = extents.range();
    groups.valueRangeAboveZero = extents.positiveRange();
    return groups;
}
