// The pivot result as the user reads and copies it: the terms every part of
// the presentation shares (labels in display and natural order, the value
// type in force, date results), the cell texts of the result table with its
// totals, and whole columns copied through the data table's column list.
#include <cmath>
#include <mutex>
#include <set>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Graphs/Commands/Pivot/KRPivotCommand.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/UI/Application.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

using PL = platform::PropertyList;

namespace {

// Returns the first list that exists, even if that list is empty. The result refers to the
// caller's list or to a static empty one, so it must not outlive the lists passed in; the label
// methods below copy it by returning a value.
const std::vector<std::string>& firstPresent(std::initializer_list<const std::optional<std::vector<std::string>>*> lists) {
    static const std::vector<std::string> none;
    for (const auto* list : lists)
        if (*list) return **list;
    return none;
}

// A message that would repeat on every redraw of the table goes out once per process.
void reportOnce(const std::string& text) {
    static std::mutex lock;
    static std::set<std::string> sent;
    // The lock covers both the lookup and the sending, so two threads with the same text cannot
    // both find it new.
    std::lock_guard<std::mutex> hold(lock);
    if (sent.insert(text).second) VQMessageCenter::seriousErrorMessage(text);
}

// Reading outside the array gives NaN, which the callers turn into a blank cell or a missing
// number, so they need no bounds test of their own.
double at(const VQDoubleArrayContainer& a, int64_t i) {
    return i >= 0 && i < a.length() ? a.valueAtIndex(static_cast<uint64_t>(i)) : std::nan("");
}

// Goes from a displayed position to the natural one. Without a map, or for an index beyond it, the
// index itself comes back, so the bounds test at the point of use is still needed. With the map
// {2, 0, 1}, position 0 gives 2.
int64_t mapped(const std::optional<std::vector<int32_t>>& map, int64_t i) {
    if (!map || i < 0 || i >= static_cast<int64_t>(map->size())) return i;
    return (*map)[static_cast<size_t>(i)];
}

// The inverse of mapped, found by a linear search: with the map {2, 0, 1}, natural index 2 is
// displayed at 0. An index that the map does not hold comes back unchanged.
int64_t unmapped(const std::optional<std::vector<int32_t>>& map, int64_t natural) {
    if (!map) return natural;
    for (size_t i = 0; i < map->size(); ++i)
        if ((*map)[i] == natural) return static_cast<int64_t>(i);
    return natural;
}

// The row-title column: "Row", or "-1" as the panel's table names its column 0.
bool isRowTitles(const std::string& identifier) { return identifier == "Row" || std::atoll(identifier.c_str()) < 0; }

// The tags whose main value is itself a point in time, such as Mean (3), Minimum (5) or Maximum
// (6). A count or a Range (17) of dates is not a date and must not be formatted as one.
bool isDateKeeping(int32_t tag) {
    return tag == 3 || tag == 5 || tag == 6 || tag == 7 || tag == 13 || tag == 14 || tag == 16 || tag == 22;
}

}  // namespace

// Lists in the displayed order come before the natural ones, and display texts before the plain
// labels of the same order.
std::vector<std::string> KRPivotCommand::rowLabelsDisplayed() const {
    return firstPresent({&rowLists_.remappedDisplay, &rowLists_.display, &rowLists_.remapped, &rowLists_.labels});
}
std::vector<std::string> KRPivotCommand::columnLabelsDisplayed() const {
    return firstPresent({&columnLists_.remappedDisplay, &columnLists_.display, &columnLists_.remapped, &columnLists_.labels});
}
// The natural order is the one the value caches are indexed by, so the remapped lists are left out
// here.
std::vector<std::string> KRPivotCommand::rowLabelsNatural() const { return firstPresent({&rowLists_.display, &rowLists_.labels}); }
std::vector<std::string> KRPivotCommand::columnLabelsNatural() const {
    return firstPresent({&columnLists_.display, &columnLists_.labels});
}
// The caches are stored in natural order while the table counts in displayed order. An index from
// the table has to pass through naturalRow or naturalColumn before it reads a cache; the display
// functions go the other way.
int64_t KRPivotCommand::naturalRow(int64_t display) const { return mapped(rowLists_.map, display); }
int64_t KRPivotCommand::naturalColumn(int64_t display) const { return mapped(columnLists_.map, display); }
int64_t KRPivotCommand::displayRow(int64_t natural) const { return unmapped(rowLists_.map, natural); }
int64_t KRPivotCommand::displayColumn(int64_t natural) const { return unmapped(columnLists_.map, natural); }

// Three menus hold a statistic, and the kind of value column decides which one counts: none means
// counting rows, a text column has its own menu, and number and date columns share the full one.
// Their tags have the same meaning, so callers can compare the result without knowing its menu.
int32_t KRPivotCommand::valueTypeInForce() const {
    const KRColumnLink* column = values_->selectedColumn();
    if (!column) return countValueType_->whichTagSelected();
    return column->isStringColumn() ? textValueType_->whichTagSelected() : valueType_->whichTagSelected();
}

bool KRPivotCommand::valueTypeFromValueMenu() const {
    const KRColumnLink* column = values_->selectedColumn();
    return column && !column->isStringColumn();
}

bool KRPivotCommand::valueTypeHasSecond() const {
    if (!valueTypeFromValueMenu()) return false;
    const int32_t tag = valueTypeInForce();
    // These are the statistics shown as a mean with a deviation or an error, which need a second
    // number per cell.
    return tag == 13 || tag == 14 || tag == 22;
}

bool KRPivotCommand::statisticsAreDates() const {
    const KRColumnLink* column = values_->selectedColumn();
    return column && column->isDateColumn() && isDateKeeping(valueType_->whichTagSelected());
}

// ---- the table's data source ----

int64_t KRPivotCommand::numberOfRowsInTableView() {
    if (!dataTableUpToDate_ && !currentlyUpdatingTable_) reportOnce("not up to date (numberOfRowsInTableView:)");
    if (!valueCache_) return 0;
    // The extra row holds the totals; its index equals rowLists_.count(), which
    // objectValueForTableColumnRow tests for.
    return rowLists_.count() + (valueRowsCache_ ? 1 : 0);
}

// The text of one cell. No value is returned while the table is being updated, because the labels,
// maps and caches may not fit together then; a cell without a finite number gives an empty text.
std::optional<std::string> KRPivotCommand::objectValueForTableColumnRow(const std::string& identifier, int64_t t,
                                                                        bool editing) {
    if (currentlyUpdatingTable_) return std::nullopt;
    if (!dataTableUpToDate_) reportOnce("not up to date (object value)");
    if (isRowTitles(identifier)) {
        const std::vector<std::string> labels = rowLabelsDisplayed();
        return t >= 0 && t < static_cast<int64_t>(labels.size()) ? labels[static_cast<size_t>(t)] : std::string();
    }
    const int64_t c = std::atoll(identifier.c_str());
    const int32_t tag = valueTypeInForce();
    // Count, Missing and Distinct (2, 4 and 15) are shown as whole numbers with localized
    // grouping. Percentages of counts (20 and 21) keep their decimals, and so does a cell that is
    // being edited.
    const bool count = !editing && (values_->selectedColumn() ? (tag == 2 || tag == 4 || tag == 15)
                                                              : countValueType_->whichTagSelected() == 2);
    const bool date = valueTypeFromValueMenu() && statisticsAreDates();

    // One formatter for every pivot table, with the separators of the graph that draws this one.
    static const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(6);
    if (KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr) {
        formatter->setDecimalSeparator(style->decimalSeparator());
        formatter->setThousandsSeparator(style->thousandsSeparator());
    }
    const auto numberText = [&](double v) { return formatter->convertNumber(v); };
    const auto countText = [](double v) { return VQNumberFormatter::convertToLocalizedCount(static_cast<int64_t>(std::trunc(v))); };
    const auto text = [&](double v) {
        if (count) return countText(v);
        if (date) return VQNumberFormatter::convertFromDate(v);
        return numberText(v);
    };
    if (!valueCache_) return std::string();
    const int64_t R = rowLists_.count(), C = columnLists_.count();
    // Row R is the row of totals, and with column C it forms the corner that holds the grand
    // total. These positions lie outside the value matrix, so they must be handled before the
    // bounds test further down.
    if (t == R && valueColumnsCache_) {
        if (c == C && valueRowsCache_) return count ? countText(valueRowsAndColumns_) : numberText(valueRowsAndColumns_);
        const double v = at(*valueColumnsCache_, naturalColumn(c));
        return std::isfinite(v) ? text(v) : std::string();
    }
    // Column C holds the totals of the rows; its row index still has to be mapped to natural
    // order.
    if (c == C && valueRowsCache_) {
        const double v = at(*valueRowsCache_, naturalRow(t));
        return std::isfinite(v) ? text(v) : std::string();
    }
    const int64_t r = naturalRow(t), k = naturalColumn(c);
    // A table that still shows an earlier shape can ask for a cell that no longer exists. The
    // answer is a visible text and one message instead of a read outside the matrix.
    if (r < 0 || k < 0 || r >= valueCache_->m() || k >= valueCache_->n()) {
        reportOnce("Value access out of bounds");
        return std::string("Out of bounds");
    }
    // The matrix is stored column by column: with 3 rows, natural row 1 of column 2 lies at 1 + 3
    // * 2 = 7.
    const double v = valueCache_->valueAtIndex(static_cast<uint64_t>(r + valueCache_->m() * k));
    if (!std::isfinite(v)) return std::string();
    if (!secondValueCache_) return text(v);
    if (r >= secondValueCache_->m() || k >= secondValueCache_->n()) {
        reportOnce("second column access out of bounds");
        return std::string("Out of bounds");
    }
    const double second = secondValueCache_->valueAtIndex(static_cast<uint64_t>(r + secondValueCache_->m() * k));
    // Both statistics share one cell, the second in brackets, as in "4.2 (0.7)".
    return numberText(v) + " (" + numberText(second) + ")";
}

// ---- copying ----

bool KRPivotCommand::copyFromTable(const std::vector<std::string>& selectedColumns, const std::vector<int64_t>& selectedRows) {
    if (selectedRows.empty()) return copyColumnsRows(selectedColumns, {});
    std::vector<std::string> all{"Row"};
    if (panel_) {
        // The panel's columns carry their own identifiers, including the one for the row titles,
        // so the "Row" put in above is dropped first.
        all.clear();
        for (const KRPivotResultColumn& column : panel_->columns) all.push_back(column.identifier);
    } else {
        // Without a panel the identifiers are the displayed column numbers, plus one more for the
        // totals when they exist.
        for (int64_t c = 0; c < columnLists_.count() + (valueRowsCache_ ? 1 : 0); ++c) all.push_back(std::to_string(c));
    }
    return copyColumnsRows(all, selectedRows);
}

// Builds one property list per column, with the cells in displayed order. The loops run over the R
// groups only, so the row of totals is not part of a copied column.
std::vector<PL> KRPivotCommand::columnDescriptions(const std::vector<std::string>& identifiers) {
    std::vector<PL> list;
    if (!valueCache_) return list;
    const int64_t R = rowLists_.count(), C = columnLists_.count();
    const std::vector<std::string> rowLabels = rowLabelsDisplayed(), columnLabels = columnLabelsDisplayed();
    for (const std::string& identifier : identifiers) {
        PL column = PL::dictionary();
        if (isRowTitles(identifier)) {
            column.set("Name", PL::string("Row"));
            if (!rowLabels.empty()) {
                PL::Array strings;
                for (const std::string& label : rowLabels) strings.push_back(PL::string(label));
                column.set("Strings", PL::array(std::move(strings)));
            }
            column.set("Type", PL::string("String"));
            list.push_back(std::move(column));
            continue;
        }
        const int64_t c = std::atoll(identifier.c_str());
        // The raw bytes of the doubles, as the table's own column copies hold them.
        std::vector<double> numbers;
        for (int64_t t = 0; t < R; ++t) {
            const int64_t r = naturalRow(t);
            double v;
            // Indices below C are data columns and go through the column map; the one after them
            // is the column of totals, which only needs its row mapped. A position outside the
            // cache becomes NaN, so all columns keep the same length.
            if (c < C) {
                const int64_t k = naturalColumn(c);
                v = r < valueCache_->m() && k < valueCache_->n()
                        ? valueCache_->valueAtIndex(static_cast<uint64_t>(r + valueCache_->m() * k))
                        : std::nan("");
            } else {
                v = valueRowsCache_ ? at(*valueRowsCache_, r) : std::nan("");
            }
            numbers.push_back(v);
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(numbers.data());
        // The bytes are in the machine's own order and are copied into the vector here, so numbers
        // may go away at the end of the round.
        column.set("Numbers", PL::data(std::vector<uint8_t>(bytes, bytes + numbers.size() * sizeof(double))));
        column.set("Convert to text", PL::boolean(true));
        // The column of totals has no label of its own and is left without a name.
        if (c < C && c < static_cast<int64_t>(columnLabels.size()))
            column.set("Name", PL::string(columnLabels[static_cast<size_t>(c)]));
        column.set("Type", PL::string("Ascii"));
        list.push_back(std::move(column));
    }
    return list;
}

bool KRPivotCommand::copyColumnsRows(const std::vector<std::string>& identifiers, const std::vector<int64_t>&) {
    // Copying requires the totals of the rows to have been computed. Without them it beeps and
    // reports failure before anything is copied.
    if (!valueRowsCache_) {
        platform::Application::beep();
        return false;
    }
    // Nothing to copy counts as success and leaves the earlier copy in place.
    if (identifiers.empty()) return true;
    DataDocumentTable::copyColumnList(columnDescriptions(identifiers));
    return true;
}
