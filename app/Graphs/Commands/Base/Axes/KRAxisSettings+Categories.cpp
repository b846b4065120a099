// Category axes: what the commands drawn against an axis say of their
// categories, gathered into the axis's tick description, and the category
// ticks of that description (one label column, or several sources of
// category names).
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
using PL = platform::PropertyList;

// The serial number of a command's category column ({"Column": serial}).
std::optional<int64_t> columnSerialOf(const PL& info) {
    // A source that is a plain list of names is not a dictionary, so it gives no serial number
    // here and the callers treat it as names.
    const PL* serial = info.isDictionary() ? info.get("Column") : nullptr;
    if (!serial || !serial->isNumber()) return std::nullopt;
    return serial->asInteger();
}

// Ticks halfway between the categories of [min, max], stepping by `step`
// rows from `start` up to `end` (the first tick at start + 0.5).
std::vector<double> halfwayTicks(double min, double max, int64_t start, int64_t end, int64_t step) {
    std::vector<double> ticks;
    // The small tolerance at the upper end keeps a last tick that rounding has put just above max.
    // With min 0.5, max 3.5, start 0, end 4 and step 1 the ticks are 0.5, 1.5, 2.5 and 3.5.
    for (int64_t r = start; r < end; r += step)
        if (min <= r + 0.5 && r + 0.5 <= max + 0.001) ticks.push_back(static_cast<double>(r) + 0.5);
    return ticks;
}

// The category names are the user's data, drawn as typed: "q_1" is not "q"
// with a subscript.
VQAxis::Ptr categoryAxis(bool xAxis, const std::vector<double>& ticks, const std::vector<double>& positions,
                         const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    texts.reserve(names.size());
    for (const std::string& name : names) texts.push_back(VQDrawingExpressionText::escapeMarkup(name));
    // Ticks and label positions are separate lists of different lengths, since the ticks lie
    // between the labels. Positions and names must match one to one. The y axis is given no minor
    // ticks.
    if (xAxis) return VQAxis::initCategories(ticks, positions, texts);
    return VQAxis::initWithMajorLabelPositionsLabelsMinor(ticks, positions, texts, std::nullopt);
}
}  // namespace

// Asks the commands drawn against this axis number for their category sources and returns one of
// two forms, which categoryTicks tells apart by the "Labels" key. Without a drawing or any source
// the result is an empty property list.
PL KRAxisSettings::automaticCategoryInformation(bool xAxis, int64_t axisNumber) const {
    DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return {};
    std::vector<PL> sources;
    for (const auto& c : graph->commandsThatAreNotExcluded()) {
        if ((xAxis ? c->whichXAxis() : c->whichYAxis()) != axisNumber) continue;
        if (!(xAxis ? c->xIsCategories() : c->yIsCategories())) continue;
        const auto* command = dynamic_cast<const KRDrawingCommand*>(c.get());
        std::optional<PL> info = command ? (xAxis ? command->xCategoryInfo() : command->yCategoryInfo()) : std::nullopt;
        // Equal sources count once, in the order they are first met. Two commands drawn from the
        // same column thus still give a single source and get the simpler one-column form below.
        if (info && !info->isNone() && std::find(sources.begin(), sources.end(), *info) == sources.end())
            sources.push_back(*info);
    }
    if (sources.empty()) return {};
    PL d = PL::dictionary();
    // A single source that is a list of names has no serial number, so it falls through to the
    // "Columns" form, as several sources do.
    if (sources.size() == 1) {
        if (std::optional<int64_t> serial = columnSerialOf(sources.front())) {
            d.set("Locations", PL::string("Row Numbers"));
            d.set("Labels", PL::integer(*serial));
            d.set("Categories", PL::string("YES"));
            return d;
        }
    }
    d.set("Categories", PL::string("YES"));
    d.set("Columns", PL::array(PL::Array(sources.begin(), sources.end())));
    return d;
}

// Returns null when there is no document or table to look in; categoryTicks and
// severalSourcesTicks both check the result and then draw no names from it. The boolean test keeps
// a yes/no value from being read as a serial number.
KRColumnLink* KRAxisSettings::categoryColumnOf(const PL& labels, bool xAxis) const {
    // The column the commands named by its serial number, or the axis's own
    // "Categories" column.
    if (labels.isNumber() && !labels.isBoolean()) {
        KRDocumentLink* doc = document();
        KRDataTableLink* table = doc ? doc->table() : nullptr;
        return table ? table->columnWithSerialNumber(labels.asInteger()) : nullptr;
    }
    return tickCaller().categoryLabelColumn(xAxis);
}

VQAxis::Ptr KRAxisSettings::categoryTicks(bool xAxis, double min, double max, const PL& locations) const {
    if (const PL* labels = locations.get("Labels")) {
        // One label column: labels at row + 1, ticks halfway between.
        KRColumnLink* column = categoryColumnOf(*labels, xAxis);
        std::vector<double> positions;
        std::vector<std::string> texts;
        // Without a column there are no rows, so the label loop, which uses the column unchecked,
        // does not run. The ticks further down are still made.
        int64_t first = 0, rows = column ? column->howManyEntries() : 0;
        // Row numbers are taken from the visible range instead of the entry count, at most 1000 of
        // them. With min 0.5 and max 5.5, first is 0 and rows is 6; the label at 6 lies past max
        // and is skipped, leaving 1 to 5.
        if (column && column->isRowNumberColumn()) {
            first = std::max<int64_t>(0, static_cast<int64_t>(std::floor(min)));
            rows = std::min<int64_t>(static_cast<int64_t>(std::floor(max + 1)), first + 1000);
        }
        for (int64_t r = first; r < rows; ++r) {
            const double p = static_cast<double>(r + 1);
            if (p < min || p > max) continue;
            std::string text = column->stringVersionForRow(r).value_or(std::string());
            // An empty cell adds neither a position nor a text, which keeps the two lists the same
            // length.
            if (text.empty()) continue;
            positions.push_back(p);
            texts.push_back(text);
        }
        // Bounds the loop on a very wide axis: from min 0 to max 50000 the ticks stop before
        // 10000.
        const double top = std::ceil(max) - min > 10000 ? min + 10000 : std::ceil(max);
        std::vector<double> ticks;
        for (double i = std::floor(min); i < top; ++i)
            if (min <= i + 0.5 && i + 0.5 <= max + 0.001) ticks.push_back(i + 0.5);
        return categoryAxis(xAxis, ticks, positions, texts);
    }
    return severalSourcesTicks(xAxis, min, max, locations.get("Columns"));
}

// Merges the sources row by row: row r gives one label at r + 1 with the names the sources have
// there. Null or non-array sources yield no labels.
VQAxis::Ptr KRAxisSettings::severalSourcesTicks(bool xAxis, double min, double max, const PL* sources) const {
    // Each source is a list of names or a column named by its serial number.
    struct Source {
        // Both pointers are borrowed, the names from the caller's property list, so that list must
        // stay unchanged until the labels are built.
        const PL* names = nullptr;
        KRColumnLink* column = nullptr;
        int64_t count = 0;
    };
    std::vector<Source> found;
    int64_t most = 0;
    if (sources && sources->isArray())
        for (const PL& element : sources->asArray()) {
            Source s;
            if (element.isArray()) {
                s.names = &element;
                s.count = static_cast<int64_t>(element.asArray().size());
            } else if (std::optional<int64_t> serial = columnSerialOf(element)) {
                s.column = categoryColumnOf(PL::integer(*serial), xAxis);
                if (s.column)
                    s.count = s.column->isRowNumberColumn()
                                  ? std::min<int64_t>(1000, static_cast<int64_t>(std::floor(max + 1)))
                                  : s.column->howManyEntries();
            } else {
                // The element is reported but still appended with a count of 0, so it adds no
                // names and the other sources are drawn as usual.
                VQMessageCenter::seriousErrorMessage("Invalid type");
            }
            most = std::max(most, s.count);
            found.push_back(s);
        }
    // One row more than the longest source gives the tick that closes the last category. With 3
    // names, min 0.5 and max 3.5, start is 0 and end is 4: labels at 1, 2 and 3, ticks from 0.5 to
    // 3.5.
    const int64_t N = found.empty() ? 1 : most + 1;
    const int64_t end = std::min<int64_t>(N, static_cast<int64_t>(std::ceil(max - 1)) + 1);
    const int64_t start = std::max<int64_t>(0, static_cast<int64_t>(std::floor(min - 1)));
    // Thins the labels on long axes: up to 100 rows each row is considered, while 250 rows give a
    // step of 2.
    const int64_t k = end - start >= 101 ? (end - start) / 100 : 1;
    std::vector<double> positions;
    std::vector<std::string> texts;
    for (int64_t r = start; r < end; r += k) {
        const double p = static_cast<double>(r + 1);
        if (p < min || p > max) continue;
        std::vector<std::string> names;
        for (const Source& s : found) {
            // This also guards the index into the list of names below, since sources may differ in
            // length.
            if (s.count < r + 1) continue;
            std::string name;
            if (s.names) {
                const PL& entry = s.names->asArray()[static_cast<size_t>(r)];
                name = entry.isString() ? entry.asString()
                       : entry.isNumber() ? VQNumberFormatter::convert(entry.asReal())
                                          : std::string();
            } else if (s.column) {
                name = s.column->stringVersionForRow(r).value_or(std::string());
            }
            // A name that several sources share in this row is written once; different names are
            // stacked on lines of their own in source order.
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
        if (names.empty()) continue;
        std::string label = names.front();
        for (size_t i = 1; i < names.size(); ++i) label += "\n" + names[i];
        positions.push_back(p);
        texts.push_back(label);
    }
    // Ticks are thinned later than labels. For 900 rows the labels step by 9 and the ticks by 3;
    // for 250 rows both step by 2.
    const int64_t tickStep = end - start >= 301 ? (end - start) / 300 : k;
    return categoryAxis(xAxis, halfwayTicks(min, max, start, end, tickStep), positions, texts);
}
