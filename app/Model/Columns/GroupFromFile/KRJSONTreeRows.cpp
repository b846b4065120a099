/*
 * Flattens the viewer's tree into two lists running side by side, rows_ and depths_, which the
 * table then reads by row number. bind and reload rebuild them; a selection goes the other way,
 * from row numbers back to the viewer's entries.
 */
#include "app/Model/Columns/GroupFromFile/KRJSONTreeRows.h"
#include "app/Model/Columns/GroupFromFile/KRDrawnTableView.h"

KRJSONTreeRows::KRJSONTreeRows()
    : table_(std::make_shared<KRDrawnTableView>(std::vector<std::string>{"Key", "Value"})) {
    table_->setAccessibilityLabel("JSON Tree");
}

// The table is shared and may outlive this object, so its pointer back is cleared first.
KRJSONTreeRows::~KRJSONTreeRows() { table_->setDataSource(nullptr); }

void KRJSONTreeRows::bind(KRJSONViewer* viewer) {
    viewer_ = viewer;
    table_->setDataSource(viewer ? this : nullptr);
    reload();
}

void KRJSONTreeRows::reload() {
    rows_.clear();
    depths_.clear();
    if (viewer_) addChildren(nullptr, 0);
    table_->deselectAll();
    table_->reloadData();
}

// Lists each node before its children. The limit counts rows_ as a whole, so once it is reached
// the loops of the outer levels stop as well.
void KRJSONTreeRows::addChildren(const KRJSONDebugEntry* item, int depth) {
    const int64_t n = viewer_->numberOfChildrenOfItem(item);
    for (int64_t i = 0; i < n && int64_t(rows_.size()) < kMostRows; ++i) {
        std::shared_ptr<KRJSONDebugEntry> child = viewer_->childOfItem(i, item);
        if (!child) continue;
        rows_.push_back(child);
        depths_.push_back(depth);
        if (viewer_->isItemExpandable(child.get())) addChildren(child.get(), depth + 1);
    }
}

int64_t KRJSONTreeRows::numberOfRowsInTableView(platform::TableView&) { return int64_t(rows_.size()); }

std::string KRJSONTreeRows::tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) {
    if (row < 0 || row >= int64_t(rows_.size())) return {};
    const KRJSONDebugEntry* entry = rows_[size_t(row)].get();
    // Three spaces per level: a node at depth 2 is indented by six.
    if (column == "Key") return std::string(size_t(depths_[size_t(row)]) * 3, ' ') + entry->key();
    if (column == "Value") return KRJSONViewer::objectValueForTableColumnByItem("Value", entry);
    return {};
}

void KRJSONTreeRows::tableViewSelectionDidChange(platform::TableView& table) {
    if (!viewer_) return;
    std::vector<std::shared_ptr<KRJSONDebugEntry>> chosen;
    for (int64_t row : table.selectedRowIndexes())
        if (row >= 0 && row < int64_t(rows_.size())) chosen.push_back(rows_[size_t(row)]);
    viewer_->setSelectedObjects(std::move(chosen));
}
