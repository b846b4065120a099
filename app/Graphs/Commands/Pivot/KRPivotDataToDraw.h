#pragma once
// What the bars of a pivot command are drawn from: one series per row group
// (or per column group) with one number per bar position, the names of the
// positions and the series, and the extremes that fix the axis ranges.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDoubleArrayContainer;
struct KRPivotGrouping;

// One value series ("Entries").
struct KRPivotSeries {
    std::shared_ptr<VQDoubleArrayContainer> numbers;        // "Numbers", Q values
    std::shared_ptr<VQDoubleArrayContainer> secondNumbers;  // "2nd Numbers", the spreads
    std::optional<double> categoryValue;                    // "Category Value"
    std::optional<std::string> categoryLabel;               // "Category Label"
    int64_t minIndex = 0, maxIndex = 0;                     // "Min Index", "Max Index"
};

struct KRPivotDataToDraw {
    static constexpr int64_t kMaximumSeries = 10'000;

    std::vector<KRPivotSeries> entries;
    using Texts = std::optional<std::vector<std::string>>;
    Texts categories, categoriesDisplay, valueNames, valueNamesDisplay;
    std::shared_ptr<VQDoubleArrayContainer> labelValues;  // numeric positions of the categories
    std::optional<double> width;
    bool dateVersion = false;
    double min = std::numeric_limits<double>::infinity(), max = -std::numeric_limits<double>::infinity();
    double posMin = std::numeric_limits<double>::infinity();
    double minCumulative = std::numeric_limits<double>::infinity();
    double maxCumulative = -std::numeric_limits<double>::infinity();

    // "Categories Display" when present, else "Categories"; likewise for the names.
    const Texts& shownCategories() const { return categoriesDisplay ? categoriesDisplay : categories; }
    const Texts& shownValueNames() const { return valueNamesDisplay ? valueNamesDisplay : valueNames; }

    // One side's labels as the command holds them.
    struct SideLabels {
        Texts list, display;
        Texts remapped, remappedDisplay;
        std::shared_ptr<VQDoubleArrayContainer> values;  // the side's "Label Values"
        const std::vector<int32_t>* map = nullptr;        // display order, none for the grouping's order
        const KRPivotGrouping* grouping = nullptr;
    };
    struct Input {
        const double* values = nullptr;  // K × L
        const double* second = nullptr;  // K × L or none
        int64_t K = 0, L = 0;
        bool seriesPerRow = false;       // "Columns or Rows" at tag 1
        SideLabels rows, columns;
    };
    // The data, or the message of a refused build (the data then holds only
    // empty entries).
    static KRPivotDataToDraw build(const Input& input, std::optional<std::string>& error);
};
