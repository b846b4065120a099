/*
 * Shows the front document's table as tick boxes over a read-only matrix and keeps both up to date
 * by reading the table again at each follow step. follow() makes new boxes when the column names
 * differ and reloads the matrix when a text built from its counts, titles and first rows differs
 * from the last one. The window is the matrix's data source and works out columns and entries from
 * frontTable_ and hidden_ at each call, so it stores no column pointers that a changed table could
 * leave stale. show() has to come first, since it sets frontTable_ and builds the window.
 */
#include "app/Windows/TableOverview/KRTableOverviewWindow.h"

#include <algorithm>

#include "app/Foundation/Views/Matrix/KRViewMatrix.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Windows/Panels/KRPanelContent.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"

namespace {

using platform::AutoresizingMask;
using platform::GraphicsRect;

constexpr double kWidth = 560, kHeight = 440;
constexpr double kBoxesHeight = 84, kBoxHeight = 24;
// The rows the change test reads: an edit further down shows when the matrix is scrolled to it.
constexpr int32_t kWatchedRows = 64;

// A box wide enough for its title at the window's text size.
std::string nameOf(AmbrelColumn& column) { return column.name().value_or(std::string()); }

// Allows 34 points for the box and 7 for each byte of the title, held between 70 and 260: "Dose"
// gives 62 and so 70, a title of 20 bytes 174, one of 33 or more 260.
double boxWidth(const std::string& title) { return std::clamp(34.0 + 7.0 * double(title.size()), 70.0, 260.0); }

}  // namespace

// hidden_ is kept, so a name unticked earlier stays hidden when the window is shown again, also
// for another table that has a column of that name.
void KRTableOverviewWindow::show(FrontTable frontTable) {
    frontTable_ = std::move(frontTable);
    if (!window_ || window_->isClosed()) build();
    // The boxes and the matrix made anew for the table shown now (another document's, perhaps).
    names_.clear();
    // Without boxes follow() makes them even if the new table has the same names or none. The
    // emptied content forces a reload in the same way, as the text compared there holds at least
    // "0/0".
    boxes_.reset();
    lastContent_.clear();
    follow();
    orderFrontFollowing([this] { follow(); });
}

// Following ends and the matrix loses its source before the window closes, so neither reads the
// table during the closing.
void KRTableOverviewWindow::close() {
    stopFollowing();
    if (matrix_) matrix_->setDataSource(nullptr);
    closeWindow();
}

void KRTableOverviewWindow::build() {
    makeWindow("Table Overview", kWidth, kHeight);
    // Needed for the masks below: the note and the boxes keep their distance from the top edge,
    // and the matrix takes up the change in height.
    content_->setAutoresizesSubviews(true);
    note_ = KRPanelContent::label("Columns shown", {12, kHeight - 30, kWidth - 24, 20});
    note_->setAutoresizingMask(AutoresizingMask::kWidthSizable | AutoresizingMask::kMinYMargin);
    content_->addSubview(note_);

    boxScroll_ = std::make_shared<platform::ScrollView>();
    boxScroll_->setAutoresizingMask(AutoresizingMask::kWidthSizable | AutoresizingMask::kMinYMargin);
    content_->addSubview(boxScroll_);

    matrixScroll_ = std::make_shared<platform::ScrollView>();
    matrixScroll_->setAutoresizingMask(AutoresizingMask::kWidthSizable | AutoresizingMask::kHeightSizable);
    matrix_ = std::make_shared<KRDataMatrixView>();
    matrixScroll_->setDocumentView(matrix_);
    content_->addSubview(matrixScroll_);
    layOut();
    matrix_->setDataSource(this);
}

// Works down from the top in the starting size: top is 440 - 34 = 406, the boxes fill 322 to 406,
// and after a gap of 8 the matrix fills 12 to 314.
void KRTableOverviewWindow::layOut() {
    const double top = kHeight - 34;
    boxScroll_->setFrame({12, top - kBoxesHeight, kWidth - 24, kBoxesHeight});
    boxScroll_->setContentSize(kWidth - 24, kBoxesHeight);
    const double below = top - kBoxesHeight - 8;
    matrixScroll_->setFrame({12, 12, kWidth - 24, below - 12});
    matrixScroll_->setContentSize(kWidth - 24, below - 12);
}

// Gives an empty list when there is no front table. The pointers are meant for the call at hand; a
// later step asks again.
std::vector<AmbrelColumn*> KRTableOverviewWindow::tableColumns() const {
    std::vector<AmbrelColumn*> columns;
    DataDocumentTable* table = frontTable_ ? frontTable_() : nullptr;
    if (!table) return columns;
    // The row numbers stand down the matrix's left already.
    const AmbrelColumn* rowNumbers = &table->rowNumberColumn();
    for (int64_t i = 0; i < table->numberOfColumns(); ++i)
        if (AmbrelColumn* column = table->columnNumber(i); column && column != rowNumbers) columns.push_back(column);
    return columns;
}

// Hiding goes by name, so columns with equal names are hidden and shown together.
std::vector<AmbrelColumn*> KRTableOverviewWindow::shownColumns() const {
    std::vector<AmbrelColumn*> shown;
    for (AmbrelColumn* column : tableColumns())
        if (!hidden_.count(nameOf(*column))) shown.push_back(column);
    return shown;
}

std::vector<std::string> KRTableOverviewWindow::columnNames() const { return names_; }

std::vector<std::string> KRTableOverviewWindow::shownNames() const {
    std::vector<std::string> names;
    for (AmbrelColumn* column : shownColumns()) names.push_back(nameOf(*column));
    return names;
}

void KRTableOverviewWindow::makeBoxes(const std::vector<AmbrelColumn*>& columns) {
    // The old boxes may still be held by the view they were in, so they are cut off from this
    // window before the list lets them go.
    for (const auto& box : boxButtons_) box->setTarget(nullptr);
    boxButtons_.clear();
    // A new matrix each time: the matrix keeps every view it was given.
    boxes_ = std::make_shared<KRViewMatrix>();
    boxScroll_->setDocumentView(boxes_);
    int tag = 0;
    for (AmbrelColumn* column : columns) {
        const std::string name = nameOf(*column);
        auto box = std::make_shared<platform::Button>();
        box->setImageName("Check Box");
        // "Untitled" is only what the box shows: hidden_ is asked for the real, empty name. The
        // width below follows the shown title, 34 + 7 * 8 = 90.
        box->setTitle(name.empty() ? "Untitled" : name);
        box->setFrameSize(boxWidth(box->title()), kBoxHeight);
        box->setState(hidden_.count(name) ? platform::Button::kOff : platform::Button::kOn);
        box->setTarget(this);
        box->setAction("toggleColumn:");
        // Tags count up in column order, so a box's tag is its column's index in names_, which
        // performAction() relies on.
        box->setTag(tag++);
        boxButtons_.push_back(box);
        boxes_->addSubview(box);
    }
    boxes_->forcePlacement();
}

void KRTableOverviewWindow::follow() {
    if (!window_ || window_->isClosed()) {
        // Closed by its window's button: the follow step ends, on the next turn (not inside its own call).
        platform::RunLoop::main().perform([this] { stopFollowing(); });
        return;
    }
    const std::vector<AmbrelColumn*> columns = tableColumns();
    std::vector<std::string> names;
    for (AmbrelColumn* column : columns) names.push_back(nameOf(*column));
    // The comparison includes the order, so moved columns get new boxes too, and the tags keep
    // matching names_.
    if (names != names_ || !boxes_) {
        names_ = names;
        makeBoxes(columns);
        note_->setStringValue(columns.empty() ? "The front document's table has no columns."
                                              : "Columns shown (tick a box to show or hide its column)");
    }
    // The matrix reads its source again when what it shows changed.
    std::string content = std::to_string(howManyRows(*matrix_)) + "/" + std::to_string(howManyColumns(*matrix_));
    // The cap bounds the work of a step, since each title and entry below lists the shown columns
    // anew.
    const int32_t rows = std::min(howManyRows(*matrix_), kWatchedRows);
    for (int32_t c = 0; c < howManyColumns(*matrix_); ++c) {
        // One line for each column, with tabs before its entries: a column A holding 1 and 2 gives
        // "2/1", then "A", tab, "1", tab, "2". An entry missing in a shorter column adds an empty
        // text.
        content += "\n" + titleForMatrixColumn(*matrix_, c).value_or("");
        for (int32_t r = 0; r < rows; ++r) content += "\t" + entryForMatrixRowColumn(*matrix_, r, c).value_or("");
    }
    // Leaving here when nothing changed spares the reload and leaves the scroll position alone.
    if (content == lastContent_) return;
    lastContent_ = std::move(content);
    matrix_->shouldReloadData();
    // A matrix that became smaller is scrolled back inside what it holds.
    platform::ClipView& clip = *matrixScroll_->contentView();
    const platform::GraphicsPoint at{clip.bounds().x, clip.bounds().y};
    clip.scrollToPoint(clip.constrainBoundsOrigin(at));
    matrixScroll_->setNeedsDisplay();
}

void KRTableOverviewWindow::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "closeWindow:") return close();
    if (action != "toggleColumn:") return;
    const int tag = sender.tag();
    if (tag < 0 || size_t(tag) >= names_.size()) return;
    auto* box = dynamic_cast<platform::Button*>(&sender);
    if (!box) return;
    // The box already has its new state when the action arrives, so off means just unticked. The
    // names stay the same, so follow() keeps the boxes and reloads the matrix only.
    if (box->state() == platform::Button::kOff) hidden_.insert(names_[size_t(tag)]);
    else hidden_.erase(names_[size_t(tag)]);
    follow();
}

// The longest shown column decides, 0 when none is shown. The count is limited while it is still
// 64 bits wide, so narrowing it cannot turn it negative.
int32_t KRTableOverviewWindow::howManyRows(const KRDataMatrixView&) const {
    int64_t rows = 0;
    for (AmbrelColumn* column : shownColumns()) rows = std::max(rows, column->howManyEntries());
    return int32_t(std::min<int64_t>(rows, INT32_MAX));
}

int32_t KRTableOverviewWindow::howManyColumns(const KRDataMatrixView&) const {
    return int32_t(shownColumns().size());
}

std::optional<std::string> KRTableOverviewWindow::titleForMatrixRow(const KRDataMatrixView&, int32_t row) const {
    // Rows count from 0 but are titled from 1; widening first keeps the largest row number from
    // overflowing.
    return std::to_string(int64_t(row) + 1);
}

// The index counts shown columns only: with A, B and C in the table and B hidden, 1 means C.
std::optional<std::string> KRTableOverviewWindow::titleForMatrixColumn(const KRDataMatrixView&, int32_t column) const {
    const std::vector<AmbrelColumn*> shown = shownColumns();
    if (column < 0 || size_t(column) >= shown.size()) return std::nullopt;
    return nameOf(*shown[size_t(column)]);
}

std::optional<std::string> KRTableOverviewWindow::entryForMatrixRowColumn(const KRDataMatrixView&, int32_t row,
                                                                          int32_t column) const {
    const std::vector<AmbrelColumn*> shown = shownColumns();
    if (column < 0 || size_t(column) >= shown.size()) return std::nullopt;
    AmbrelColumn* of = shown[size_t(column)];
    // The matrix is as tall as the longest column, so a shorter one is asked beyond its end: with
    // 10 and 3 entries, row 5 of the second has none.
    if (row < 0 || row >= of->howManyEntries()) return std::nullopt;
    return of->stringVersionForRow(row);
}
