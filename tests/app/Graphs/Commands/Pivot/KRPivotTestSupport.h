/*
 * Builds small in-memory pivot columns, runs the grouping on them and copies the results into
 * plain vectors that a test can compare with a literal. The builders put their arrays behind views
 * that are given the storage as well as the pointer, so a column can be returned by value from a
 * function whose locals end. Readers turn a null result into an empty vector, so a test cannot
 * tell the two apart through them.
 */
#pragma once
// Columns for the pivot grouping and statistics tests, made from plain
// values (number, date and text data read in place as the command reads a
// column), and readers of the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Pivot/KRPivotGrouping.h"
#include "app/Graphs/Commands/Pivot/KRPivotStatistics.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Misc/VQCalendar.h"

namespace pivot_test {

template <class T>
KRColumnArrayView<T> viewOf(std::vector<T> values) {
    // The storage goes to the view as its third argument because this local pointer ends with the
    // function, while the view still points into the vector.
    auto storage = std::make_shared<std::vector<T>>(std::move(values));
    return KRColumnArrayView<T>(storage->data(), static_cast<int64_t>(storage->size()), storage);
}

// Numbers (NaN for an empty cell, which is also not included).
inline KRPivotColumnData numberColumn(const std::vector<double>& values,
                                      KRPivotColumnData::Kind kind = KRPivotColumnData::Kind::Number) {
    KRPivotColumnData c;
    c.kind = kind;
    c.name = "v";
    c.rows = static_cast<int64_t>(values.size());
    // Bytes rather than bool, since std::vector<bool> has no data() for viewOf to take. For {1,
    // NaN, 3} the flags are {1, 0, 1}; the NaN stays in the numbers, so rows is still 3. An
    // infinity counts as included.
    std::vector<char> included;
    for (double v : values) included.push_back(std::isnan(v) ? 0 : 1);
    c.numbers = viewOf(values);
    c.included = viewOf(included);
    return c;
}

inline KRPivotColumnData dateColumn(const std::vector<double>& times) {
    return numberColumn(times, KRPivotColumnData::Kind::Date);
}

// Texts: the distinct non-empty ones in order of first appearance.
inline KRPivotColumnData textColumn(const std::vector<std::string>& texts) {
    // {"b", "", "a", "b"} gives the unique texts {"b", "a"} and the index {0, -1, 1, 0}.
    KRPivotColumnData c;
    c.kind = KRPivotColumnData::Kind::Text;
    c.name = "t";
    c.rows = static_cast<int64_t>(texts.size());
    std::vector<int32_t> index;
    for (const std::string& t : texts) {
        if (t.empty()) {
            index.push_back(-1);
            continue;
        }
        auto it = std::find(c.uniqueTexts.begin(), c.uniqueTexts.end(), t);
        // The iterator is taken anew from insert, because growing the vector can invalidate the
        // old one that the index below is computed from.
        if (it == c.uniqueTexts.end()) it = c.uniqueTexts.insert(c.uniqueTexts.end(), t);
        index.push_back(static_cast<int32_t>(it - c.uniqueTexts.begin()));
    }
    c.textIndex = viewOf(index);
    return c;
}

inline std::shared_ptr<VQCharacterArrayContainer> maskOf(const std::vector<int>& bytes) {
    auto m = VQCharacterArrayContainer::createArrayOfLength(static_cast<int64_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) m->mutableCharPointer()[i] = static_cast<char>(bytes[i]);
    return m;
}

inline std::vector<int> groups(const KRPivotGrouping& g) {
    auto map = g.map();
    if (!map) return {};
    return std::vector<int>(map->constIntPointer(), map->constIntPointer() + map->length());
}

inline std::vector<double> values(const std::shared_ptr<VQDoubleArrayContainer>& c) {
    if (!c) return {};
    return std::vector<double>(c->constDoublePointer(), c->constDoublePointer() + c->length());
}

inline std::vector<std::string> titles(const KRPivotGrouping& g) {
    const std::vector<std::string>* t = g.titles();
    return t ? *t : std::vector<std::string>{};
}

inline KRPivotGrouping group(const KRPivotColumnData& column, const KRPivotGroupingOptions& options = {},
                             const VQCharacterArrayContainer* mask = nullptr) {
    // A failed grouping is recorded without ending the test; the caller then goes on with a
    // default grouping.
    std::optional<KRPivotGrouping> g = KRPivotQuantize(&column, mask, column.rows, options);
    EXPECT_TRUE(g.has_value());
    return g.value_or(KRPivotGrouping{});
}

// Seconds since 1970 of a date and time (GMT).
inline double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // The days become a double before the multiplication, as 32-bit seconds would overflow in
    // 2038. Day 1 at 01:00 is 86400 + 3600 = 90000.
    return double(ComputeDaysSinceJan1st1970(year, month, day)) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace pivot_test
