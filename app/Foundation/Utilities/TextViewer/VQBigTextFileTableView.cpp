/*
 * Keeps the row count of the last reload, checks cell requests and scrolling against it, and asks
 * the data source for each text on demand.
 */
#include "app/Foundation/Utilities/TextViewer/VQBigTextFileTableView.h"

#include <algorithm>

void VQBigTextFileTableView::reloadData() {
    ++reloads_;
    rows_ = dataSource_ ? std::max<int64_t>(dataSource_->numberOfRowsInTableView(*this), 0) : 0;
}

std::string VQBigTextFileTableView::textAt(const std::string& column, int64_t row) {
    if (!dataSource_ || row < 0 || row >= rows_) return std::string();
    return dataSource_->tableViewObjectValueForTableColumnRow(*this, column, row);
}

void VQBigTextFileTableView::scrollRowToVisible(int64_t row) {
    if (row < 0 || row >= rows_) return;
    lastScrolledRow_ = row;
    const double top = double(row) * kRowHeight;
    // Scrolls down just far enough: with a visible height of 100, row 10 gives 170 + 17 - 100 =
    // 87.
    if (top < visibleOrigin_) visibleOrigin_ = top;
    else if (top + kRowHeight > visibleOrigin_ + visibleHeight_) visibleOrigin_ = top + kRowHeight - visibleHeight_;
}
