/*
 * Passes the message table's questions about row count, text and appearance to the message centre,
 * and holds the process-wide pasteboard and URL opener. The table caches only the row count and
 * the selection. Because it holds the centre weakly, each call locks it first and falls back to
 * empty results once the centre is gone.
 */
#include "shared/Support/Errors/VQMessageWindowModels.h"

#include "shared/Support/Errors/VQMessageCenter.h"

VQMessageTable::VQMessageTable(std::vector<std::string> columnIdentifiers) : columns_(std::move(columnIdentifiers)) {}

std::string VQMessageTable::textAt(const std::string& column, int row) const {
    auto center = dataSource();
    return center ? center->tableViewObjectValueForTableColumnRow(*this, column, row) : std::string();
}

VQCellAppearance VQMessageTable::appearanceAt(const std::string& column, int row) const {
    auto center = dataSource();
    return center ? center->tableViewWillDisplayCellForTableColumnRow(*this, column, row) : VQCellAppearance{};
}

// Rows are checked against the cached count, which is 0 until noteNumberOfRowsChanged() runs, so
// selecting earlier selects nothing. Order and duplicates are kept: {4, 1} makes selectedRow() 4.
void VQMessageTable::selectRows(std::vector<int> rows) {
    selected_.clear();
    for (int r : rows)
        if (r >= 0 && r < rows_) selected_.push_back(r);
    if (auto center = dataSource()) center->tableViewSelectionChanged(*this);
}

void VQMessageTable::noteNumberOfRowsChanged() {
    auto center = dataSource();
    rows_ = center ? center->numberOfRowsInTableView(*this) : 0;
}

// Selected rows past the new end are dropped without notifying the data source.
void VQMessageTable::reloadData() {
    noteNumberOfRowsChanged();
    std::vector<int> kept;
    for (int r : selected_)
        if (r < rows_) kept.push_back(r);
    selected_ = kept;
    ++reloads_;
}

VQPasteboard& VQPasteboard::general() {
    static VQPasteboard* board = new VQPasteboard;
    return *board;
}

void VQPasteboard::setString(const std::string& text, const std::string& type) {
    for (auto& [t, value] : entries_)
        if (t == type) {
            value = text;
            return;
        }
    entries_.emplace_back(type, text);
}

std::optional<std::string> VQPasteboard::string(const std::string& type) const {
    for (const auto& [t, value] : entries_)
        if (t == type) return value;
    return std::nullopt;
}

void VQPasteboard::clear() { entries_.clear(); }

VQWorkspace& VQWorkspace::shared() {
    static VQWorkspace* workspace = new VQWorkspace;
    return *workspace;
}
