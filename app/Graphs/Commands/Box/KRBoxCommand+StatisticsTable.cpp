// The box command's short statistics table on its panel: the statistics of
// its one group by name, then one row per percentage, each with its value,
// read from the cache each time the table is drawn. The line is as tall as
// its rows; a new set of rows lays the lines out again.
#include <algorithm>

#include "app/Foundation/Views/CommandView/KRCommandView.h"
#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
// The table's room from the row's edges, in points.
constexpr double kStatisticsInset = 8;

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
    if (line.name != kStatisticsLine) return KRDrawingCommand::buttonLineControl(line);
    if (!statisticsView_) {
        statisticsView_ = std::make_shared<KRTextRowsView>();
        statisticsView_->setAccessibilityLabel(kStatisticsLine);
        statisticsView_->setDetailColumn(150);
        // The view may outlive the command in a row that is going away.
        std::weak_ptr<KRDependencyBase> alive = weak_from_this();
        statisticsView_->setRows([this, alive] {
            std::vector<KRTextRowsView::Row> rows;
            if (alive.expired()) return rows;
            for (auto& [name, value] : statisticsRows()) rows.push_back({0, {}, name, value});
            return rows;
        });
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
    if (name != kStatisticsLine) return KRDrawingCommand::wholeLineHeight(name);
    // One row's room while there is nothing to count.
    return double(std::max<int64_t>(1, statisticsRowsLaidOut_)) * KRTextRowsView::kRowHeight + 4;
}

void KRBoxCommand::statisticsChanged() {
    if (!statisticsView_) return;
    const int64_t rows = numberOfRowsInTable(StatisticsTable::Property);
    statisticsView_->reload();
    if (rows == statisticsRowsLaidOut_) return;
    statisticsRowsLaidOut_ = rows;
    wholeLineChangedHeight();
}
