/*
 * Builds the window of the document search and keeps it in step with a shared search object, which
 * holds the filter, the index and the results. Text typed in either field goes into that filter,
 * the search is updated, and the list, the path cells and the status line are then rebuilt from
 * its entries. The row number is the link between them: a selection, a double click and a path
 * cell all use the position in the current entries. Repeated calls to follow() pick up the moment
 * the index becomes ready.
 */
#include "app/Windows/DocumentSearch/KRDocumentSearchWindow.h"

#include <algorithm>
#include <filesystem>

#include "app/Document/Search/KRDocument_SearchAllFiles.h"
#include "platform/UI/View.h"

namespace {

constexpr double kWidth = 640, kHeight = 460;
// Where the "Path" column begins in the result list.
constexpr double kPathColumn = 240;

// The frame is 24 high for an editable field and 18 for a label. The content view keeps the field
// alive, so the constructor can drop its pointers to the two captions.
std::shared_ptr<platform::TextField> line(platform::View& content, double x, double y, double width, bool editable) {
    auto field = std::make_shared<platform::TextField>();
    field->setFrame({x, y, width, editable ? 24.0 : 18.0});
    field->setEditable(editable);
    content.addSubview(field);
    return field;
}

}  // namespace

KRDocumentSearchWindow::KRDocumentSearchWindow(std::shared_ptr<KRDocument_SearchAllFiles> search)
    : search_(std::move(search)), window_(std::make_shared<platform::Window>()) {
    window_->setTitle("Search Documents");
    window_->setFrame({0, 0, kWidth, kHeight});
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, kWidth, kHeight});
    window_->setContentView(content);

    // The window's top keeps clear of the menu bar the desktop puts in every window.
    auto words = line(*content, 12, kHeight - 56, 80, false);
    words->setStringValue("Words:");
    field_ = line(*content, 96, kHeight - 60, kWidth - 108, true);
    field_->setStringValue(search_->filter().words);
    field_->setDelegate(this);
    auto named = line(*content, 12, kHeight - 88, 80, false);
    named->setStringValue("File name:");
    nameField_ = line(*content, 96, kHeight - 92, kWidth - 108, true);
    nameField_->setStringValue(search_->filter().fileName);
    nameField_->setDelegate(this);
    status_ = line(*content, 12, kHeight - 118, kWidth - 24, false);

    // The list spans 8 to 336 (460 - 132 = 328 high), which leaves 6 points below the status line
    // at 342.
    results_ = std::make_shared<KRTextRowsView>();
    results_->setFrame({8, 8, kWidth - 16, kHeight - 132});
    results_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (const std::string& path : search_->entriesInResultTable())
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, std::filesystem::path(path).filename().string(), {}});
        return rows;
    });
    results_->setSelectionChanged([this](std::optional<int64_t> row) { search_->selectResultRow(row); });
    results_->setActivated([this](int64_t row) { search_->doubleClickInTableForRow(row); });
    content->addSubview(results_);
    follow();
}

KRDocumentSearchWindow::~KRDocumentSearchWindow() {
    for (const auto& cell : cells_) cell->removeFromSuperview();
    // The content view shares the fields, so they can outlive this object and must not keep it as
    // their delegate.
    field_->setDelegate(nullptr);
    nameField_->setDelegate(nullptr);
}

std::string KRDocumentSearchWindow::status() const {
    if (!search_->ready()) return "Looking through the documents in your home folder\u2026";
    const size_t found = search_->entriesInResultTable().size();
    const size_t all = search_->everyFileAvailable().size();
    return std::to_string(found) + (found == 1 ? " document" : " documents") + " found of " + std::to_string(all);
}

void KRDocumentSearchWindow::follow() {
    const bool ready = search_->ready();
    // Filters only on the change to ready; later calls just compare the status text, so an
    // unchanged window is not redrawn.
    if (ready && !wasReady_) filter();
    wasReady_ = ready;
    if (const std::string now = status(); now != status_->stringValue()) {
        status_->setStringValue(now);
        status_->setNeedsDisplay();
    }
}

void KRDocumentSearchWindow::filter() {
    search_->filter().words = field_->stringValue();
    search_->filter().fileName = nameField_->stringValue();
    search_->updateSearch();
    // The selection goes before the reload, since the same row number may now mean another
    // document.
    results_->selectRow(std::nullopt);
    results_->reload();
    showPathCells();
    status_->setStringValue(status());
    status_->setNeedsDisplay();
}

void KRDocumentSearchWindow::controlTextDidChange(platform::TextField&) { filter(); }
void KRDocumentSearchWindow::controlTextDidEndEditing(platform::TextField&) { filter(); }

void KRDocumentSearchWindow::showPathCells() {
    for (const auto& cell : cells_) cell->removeFromSuperview();
    cells_.clear();
    const double rowHeight = KRTextRowsView::kRowHeight;
    // Rounded down, so a row that would fit only partly gets no cell.
    const auto fitting = static_cast<int64_t>(results_->height() / rowHeight);
    const auto rows = static_cast<int64_t>(search_->entriesInResultTable().size());
    for (int64_t row = 0; row < std::min(rows, fitting); ++row) {
        std::shared_ptr<KRDocument_SearchAllFiles_Entry_Path> cell = search_->pathCellForRow(row);
        // Stopping here keeps cells_ without gaps: its index is the row number.
        if (!cell) break;
        // y grows upwards, so row 0 lies one row height below the list's top; the 1 and the 2
        // leave a point free above and below the cell.
        cell->setFrame({kPathColumn, results_->height() - (row + 1) * rowHeight + 1, results_->width() - kPathColumn - 4,
                        rowHeight - 2});
        results_->addSubview(cell);
        cells_.push_back(std::move(cell));
    }
    results_->setNeedsDisplay();
}
