/*
 * Turns the cell matrix of a pivot table into one number array per series, in display order,
 * together with the ranges, names and bar positions that go with them. build first settles the
 * order of rows and columns, then copies the cells series by series, and only then lets
 * addExtremes scan the copies, because the running totals depend on the order of the series. Names
 * come last, and a list of the wrong length is reported without refusing the build.
 */
#include "app/Graphs/Commands/Pivot/KRPivotDataToDraw.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Pivot/KRPivotGrouping.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

// The group shown at each position: the map when it has one entry per group.
std::vector<int64_t> displayOrder(const std::vector<int32_t>* map, int64_t count) {
    std::vector<int64_t> order(size_t(std::max<int64_t>(count, 0)));
    // A map of the wrong length is reported and dropped for the plain order 0, 1, 2 and so on, so
    // the result has one entry per group either way. A null map gives the same order silently.
    const bool usable = map && static_cast<int64_t>(map->size()) == count;
    if (map && !usable) VQMessageCenter::addMessage("Invalid row number");
    for (int64_t p = 0; p < count; ++p) order[size_t(p)] = usable ? (*map)[size_t(p)] : p;
    return order;
}

// cum keeps one running total per position from series to series, so the cumulative extremes cover
// each intermediate height of a stack. With values 3 and then 4 at one position, the second with
// spread 1, the totals are 3 and 7 and maxCumulative reaches 8.
void addExtremes(KRPivotDataToDraw& data, int64_t positions) {
    std::vector<double> cum(size_t(positions), 0.0);
    for (KRPivotSeries& entry : data.entries) {
        entry.minIndex = 0;
        entry.maxIndex = positions;
        const double* v = entry.numbers->constDoublePointer();
        const double* e = entry.secondNumbers ? entry.secondNumbers->constDoublePointer() : nullptr;
        double low = INFINITY, high = -INFINITY, positiveLow = INFINITY;
        for (int64_t j = 0; j < positions; ++j) {
            if (!std::isfinite(v[j])) continue;
            const double spread = e && std::isfinite(e[j]) ? e[j] : 0;
            const double lo = v[j] - spread, hi = v[j] + spread;
            low = std::min(low, lo), high = std::max(high, hi);
            // The lower end of the spread counts here, not the value: 2 with spread 3 reaches down
            // to -1 and gives no positive minimum.
            if (lo > 0) positiveLow = std::min(positiveLow, lo);
            cum[size_t(j)] += v[j];
            data.minCumulative = std::min(data.minCumulative, cum[size_t(j)] - spread);
            data.maxCumulative = std::max(data.maxCumulative, cum[size_t(j)] + spread);
        }
        if (std::isfinite(low)) data.min = std::min(data.min, low), data.max = std::max(data.max, high);
        if (std::isfinite(positiveLow)) data.posMin = std::min(data.posMin, positiveLow);
    }
}

}  // namespace

KRPivotDataToDraw KRPivotDataToDraw::build(const Input& in, std::optional<std::string>& error) {
    KRPivotDataToDraw data;
    error.reset();
    const std::vector<int64_t> rowOrder = displayOrder(in.rows.map, in.K);
    const std::vector<int64_t> columnOrder = displayOrder(in.columns.map, in.L);
    const SideLabels& seriesSide = in.seriesPerRow ? in.rows : in.columns;
    const SideLabels& categorySide = in.seriesPerRow ? in.columns : in.rows;
    const std::vector<int64_t>& seriesOrder = in.seriesPerRow ? rowOrder : columnOrder;
    const std::vector<int64_t>& positionOrder = in.seriesPerRow ? columnOrder : rowOrder;
    const int64_t series = in.seriesPerRow ? in.K : in.L, positions = in.seriesPerRow ? in.L : in.K;
    // Refusing here comes before any number array is allocated, so the caller gets the message and
    // no entries.
    if (series > kMaximumSeries) {
        error = std::string(in.seriesPerRow ? "Too many rows (" : "Too many columns (") +
                VQNumberFormatter::convertToLocalizedCount(series) + ").  Maximum is 10,000";
        return data;
    }
    // Cells lie column by column, K to a column. With K = 3, row 1 and column 2 give 1 + 3 * 2 =
    // 7, whichever side supplies the series.
    const auto cell = [&](int64_t s, int64_t q) { return in.seriesPerRow ? s + in.K * q : q + in.K * s; };
    const double* groupValues = seriesSide.values ? seriesSide.values->constDoublePointer() : nullptr;
    const int64_t groupValueCount = seriesSide.values ? seriesSide.values->length() : 0;
    data.entries.reserve(size_t(series));
    for (int64_t p = 0; p < series; ++p) {
        const int64_t s = seriesOrder[size_t(p)];
        KRPivotSeries entry;
        entry.numbers = VQDoubleArrayContainer::createArrayOfLength(positions);
        double* numbers = entry.numbers->mutableDoublePointer();
        double* spreads = nullptr;
        if (in.second) {
            entry.secondNumbers = VQDoubleArrayContainer::createArrayOfLength(positions);
            spreads = entry.secondNumbers->mutableDoublePointer();
        }
        for (int64_t j = 0; j < positions; ++j) {
            const int64_t c = cell(s, positionOrder[size_t(j)]);
            numbers[j] = in.values[c];
            if (spreads) spreads[j] = in.second[c];
        }
        // The value is looked up by group s, not by shown position p, so it stays with its group
        // when a map reorders the series.
        if (groupValues && s < groupValueCount) entry.categoryValue = groupValues[s];
        data.entries.push_back(std::move(entry));
    }
    addExtremes(data, positions);

    data.categories = categorySide.remapped ? categorySide.remapped : categorySide.list;
    data.categoriesDisplay = categorySide.remappedDisplay ? categorySide.remappedDisplay : categorySide.display;
    data.valueNames = seriesSide.remapped ? seriesSide.remapped : seriesSide.list;
    data.valueNamesDisplay = seriesSide.remappedDisplay ? seriesSide.remappedDisplay : seriesSide.display;
    if (const KRPivotGrouping* g = categorySide.grouping) {
        if (g->labelValues && g->width) data.labelValues = g->labelValues, data.width = g->width;
        data.dateVersion = g->dateVersion;
    }
    const Texts& names = data.shownValueNames();
    // Names are matched by shown position, unlike the category values above, so the list must
    // already be in display order. If it is absent or differs in length, no entry gets a label,
    // and error still stays empty.
    if (names && names->size() == data.entries.size()) {
        for (size_t i = 0; i < names->size(); ++i) data.entries[i].categoryLabel = (*names)[i];
    } else {
        VQMessageCenter::seriousErrorMessage("Incompatible categories");
    }
    return data;
}
