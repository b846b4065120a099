// The box command's statistics tables on its panel: the short one, the
// statistics of its one group by name, then one row per percentage, each
// with its value; under it the full one, a row per group and a column per
// statistic, then one per percentage. Both are read from the cache each time
// they are drawn; a line is as tall as its rows, and a new set of rows lays
// the lines out again.
#include <algorithm>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRColumnRowsView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/CommandBase/KRParameterTableView.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "platform/UI/ScrollView.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
// The table's room from the row's edges, in points.
constexpr double kStatisticsInset = 8;
// Under the group table's rows: room for the bar that shows which part of a wide table is in sight.
constexpr double kScrollerRoom = KRColumnRowsView::kScrollerBar + 2;

std::string shown(const platform::PropertyList& value) {
    if (value.isString()) return value.asString();
    if (!value.isNumber()) return {};
    static const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(10);
    return formatter->convertNumber(value.asReal());
}
}  // namespace

std::vector<std::pair<std::string, std::string>> KRBoxCommand::statisticsRows() {
    std::vector<std::pair<std::string, std::string>> rows;
    const int64_t n = numberOfRowsInTable(StatisticsTable::Property);
    for (int64_t r = 0; r < n; ++r)
        rows.emplace_back(shown(objectValueForTableColumnRow(StatisticsTable::Property, "Key", r)),
                          shown(objectValueForTableColumnRow(StatisticsTable::Property, "Value", r)));
    return rows;
}

std::shared_ptr<platform::View> KRBoxCommand::buttonLineControl(const KRPanelEntry& line) {
    if (line.name == kGroupStatisticsLine) return groupStatisticsControl(rowView() ? rowView()->width() : 260);
    if (line.name != kStatisticsLine) return KRDrawingCommand::buttonLineControl(line);
    if (!statisticsView_) {
        // The view may outlive the command in a row that is going away.
        std::weak_ptr<KRDependencyBase> alive = weak_from_this();
        KRParameterTableSource source{
            [this, alive] { return alive.expired() ? int64_t(0) : int64_t(statisticsRows().size()); },
            [this, alive](const std::string& column, int64_t row) {
                if (alive.expired()) return std::string();
                const auto rows = statisticsRows();
                if (row < 0 || size_t(row) >= rows.size()) return std::string();
                return column == "Key" ? rows[size_t(row)].first : rows[size_t(row)].second;
            }};
        // Its chosen rows copied as "statistic<TAB>value" lines.
        statisticsView_ = KRMakeParameterTableView(std::move(source), 150);
        statisticsView_->setAccessibilityLabel(kStatisticsLine);
    }
    // Laid out for the rows there are now (again once they are more or fewer).
    statisticsChanged();
    // Inside the row's frame: the table's white ground leaves the row's edge
    // (its blue while selected) in sight on both sides.
    const double width = rowView() ? rowView()->width() : 260;
    const double height = *wholeLineHeight(kStatisticsLine);
    auto box = std::make_shared<platform::View>();
    box->setFrame({0, 0, width, height});
    statisticsView_->removeFromSuperview();
    statisticsView_->setFrame({kStatisticsInset, 0, width - 2 * kStatisticsInset, height});
    statisticsView_->setAutoresizingMask(platform::AutoresizingMask::kWidthSizable | platform::AutoresizingMask::kHeightSizable);
    box->addSubview(statisticsView_);
    return box;
}

std::optional<double> KRBoxCommand::wholeLineHeight(const std::string& name) const {
    if (name == kGroupStatisticsLine)
        // The titles' band, the rows up to those shown at once, and a scroller's room under them.
        return double(1 + std::clamp<int64_t>(groupRowsLaidOut_, 1, kGroupRowsShown)) * KRTextRowsView::kRowHeight +
               kScrollerRoom;
    if (name != kStatisticsLine) return KRDrawingCommand::wholeLineHeight(name);
    // One row's room while there is nothing to count.
    return double(std::max<int64_t>(1, statisticsRowsLaidOut_)) * KRTextRowsView::kRowHeight + 4;
}

void KRBoxCommand::statisticsChanged() {
    bool taller = false;
    if (statisticsView_) {
        const int64_t rows = numberOfRowsInTable(StatisticsTable::Property);
        statisticsView_->reload();
        taller = rows != statisticsRowsLaidOut_;
        statisticsRowsLaidOut_ = rows;
    }
    if (groupStatisticsView_) {
        // Its columns follow the percentages, its rows the groups.
        std::vector<KRColumnRowsView::Column> columns;
        for (const TableColumn& column : groupTableColumns()) columns.push_back({column.identifier, column.title});
        groupStatisticsView_->setColumns(std::move(columns));
        groupStatisticsView_->reload();
        const int64_t rows = std::clamp<int64_t>(groupStatisticsView_->numberOfRows(), 1, kGroupRowsShown);
        taller = taller || rows != std::clamp<int64_t>(groupRowsLaidOut_, 1, kGroupRowsShown);
        groupRowsLaidOut_ = groupStatisticsView_->numberOfRows();
    }
    if (taller) wholeLineChangedHeight();
}

// ---- the full table ----

std::vector<KRBoxCommand::TableColumn> KRBoxCommand::groupTableColumns() {
    // The panel's model says which; without a row there is no table.
    if (!panel_) return {};
    updateFullTableColumns();
    std::vector<TableColumn> columns = panel_->fullTableColumns;
    if (columns.size() < kFixedFullTableColumns) return columns;
    // Categories are told by their names, not by the places they are drawn at.
    KRColumnLink* locations = locations_->selectedColumn();
    if (locations && !locations->isNumberColumn() && locations->isStringColumn()) columns[0] = {"Category", "Category"};
    return columns;
}

std::string KRBoxCommand::groupTableCell(const std::string& identifier, int64_t row) {
    if (row < 0 || row >= numberOfRowsInTable(StatisticsTable::Full)) return {};
    return shown(objectValueForTableColumnRow(StatisticsTable::Full, identifier, row));
}

void KRBoxCommand::copyGroupStatistics() {
    std::optional<std::vector<int64_t>> rows;
    if (groupStatisticsView_ && !groupStatisticsView_->rows().selectedRows().empty())
        rows = std::vector<int64_t>(groupStatisticsView_->rows().selectedRows().begin(),
                                    groupStatisticsView_->rows().selectedRows().end());
    copyColumnsRows(groupTableColumns(), rows);
}

std::shared_ptr<platform::View> KRBoxCommand::groupStatisticsControl(double width) {
    if (!groupStatisticsView_) {
        groupStatisticsView_ = std::make_shared<KRColumnRowsView>();
        groupStatisticsView_->setTableLabel(kGroupStatisticsLine);
        std::weak_ptr<KRDependencyBase> alive = weak_from_this();
        groupStatisticsView_->setRowCount(
            [this, alive] { return alive.expired() ? int64_t(0) : numberOfRowsInTable(StatisticsTable::Full); });
        groupStatisticsView_->setCell([this, alive](const KRColumnRowsView::Column& column, int64_t row) {
            return alive.expired() ? std::string() : groupTableCell(column.identifier, row);
        });
        groupStatisticsView_->rows().setCopier([this, alive] {
            if (!alive.expired()) copyGroupStatistics();
        });
    }
    updateViewIfNeeded();
    statisticsChanged();
    // Inside the row's frame as the short table is; a table wider or longer
    // than its line scrolls.
    const double height = *wholeLineHeight(kGroupStatisticsLine);
    auto box = std::make_shared<platform::View>();
    box->setFrame({0, 0, width, height});
    std::shared_ptr<platform::ScrollView> scroller =
        KRColumnRowsView::inScroller(groupStatisticsView_, {kStatisticsInset, 0, width - 2 * kStatisticsInset, height});
    scroller->setAccessibilityLabel(std::string(kGroupStatisticsLine) + " Scroller");
    box->addSubview(scroller);
    return box;
}
