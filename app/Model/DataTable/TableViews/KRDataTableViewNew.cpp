/*
 * Edits one cell at a time in a text field placed over the table, tracks selection and header
 * drags, and paints the table's layers. Starting an edit builds a cell view, lets the delegate
 * prepare it and adds the field; when the field's editing ends, controlTextDidEndEditing hands the
 * text to the delegate. editingCell_ and previousCell_ keep the current and the preceding cell
 * alive, because the preceding field can still report its end after the edit has moved on. The
 * header-drag flags form a small latch that marks the row views once per redraw.
 */
#include "app/Model/DataTable/TableViews/KRDataTableViewNew.h"

#include <cmath>

#include "app/Model/DataTable/TableViews/DataDocumentTable_Cell.h"
#include "app/Model/DataTable/TableViews/KRDataTableField.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "app/Foundation/Views/KRWindow.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Application.h"
#include "platform/UI/Geometry.h"

using platform::GraphicsColor;
using platform::GraphicsContext;
using platform::GraphicsRect;

namespace {
// The system's accent colour; the rows alternate between the look's table faces.
const GraphicsColor kAccentColor{0.0, 0.388, 0.882, 1};
// Indexed by row number modulo 2: row 0 and the other even rows take the first face, odd rows the
// second.
constexpr platform::InterfaceColor kRowBackgrounds[] = {platform::InterfaceColor::ControlBackground,
                                                         platform::InterfaceColor::AlternateRow};
}  // namespace

const std::vector<std::string>& KRDataTableViewNew::cellViewIdentifiers() {
    static const std::vector<std::string> ids{"Row", "Editable", "Computed", "Text Field", "SingleRow"};
    return ids;
}

// Both held cells are searched, since the superseded one can still contain a field that has this
// view as its delegate.
KRDataTableViewNew::~KRDataTableViewNew() {
    // The fields outlive nothing of this view: they stop telling it of their edits.
    for (auto* cell : {editingCell_.get(), previousCell_.get()})
        if (cell)
            for (const auto& sub : cell->subviews())
                if (auto* field = dynamic_cast<platform::TextField*>(sub.get())) field->setDelegate(nullptr);
}

void KRDataTableViewNew::awakeFromNib() {
    // Running the set-up again would reset editCol_ and editRow_ in the middle of an edit.
    if (hasSet_) return;
    hasSet_ = true;
    cellViewsFile_ = kCellViewsFile;
    verticalMotionCanBeginDrag_ = false;
    registerForDraggedTypes({"MBRowSelection", "NSFilenamesPboardType", platform::Pasteboard::kStringType});
    // -1 in both means that no cell is marked as edited.
    editCol_ = -1;
    editRow_ = -1;
}

// editingCell_ stays set after an edit ends, so a field returned here does not prove that an edit
// is under way; currentlyEditing answers that.
KRDataTableField* KRDataTableViewNew::editingField() const {
    if (!editingCell_) return nullptr;
    for (const auto& sub : editingCell_->subviews())
        if (auto* field = dynamic_cast<KRDataTableField*>(sub.get())) return field;
    return nullptr;
}

bool KRDataTableViewNew::currentlyEditing() const {
    // In a window the first responder decides, and it must be a cell field inside this table.
    // Without a window there is no responder to ask, so the field's own state is used.
    if (auto w = window()) {
        auto* field = dynamic_cast<KRDataTableField*>(w->firstResponder());
        return field && field->isDescendantOf(this);
    }
    const KRDataTableField* field = editingField();
    return field && field->isEditing();
}

// ---- editing ----

void KRDataTableViewNew::startEditing(int column, int64_t row, bool select) {
    editCol_ = column;
    editRow_ = row;
    platform::TableView::editColumnRow(column, row, select);
    if (editingCell_) editingCell_->removeFromSuperview();
    // Only one superseded cell is kept: after edits in A, B and C, previousCell_ holds B, and this
    // view has let go of A.
    previousCell_ = std::move(editingCell_);

    auto cell = std::make_shared<DataDocumentTable_Cell>();
    const GraphicsRect frame = frameOfCellAtColumnRow(column, row);
    cell->setFrame(frame);
    cell->setDisplayRowColumn(row, column);
    cell->setRowColumn(row, column);
    if (delegate()) delegate()->prepareCellView(*this, *cell, column, row);
    auto field = std::make_shared<KRDataTableField>();
    // The cell carries the position in the table; the field starts at 0, 0 because its frame is
    // relative to the cell.
    field->setFrame({0, 0, frame.width, frame.height});
    field->setStringValue(preparedCell(column, row).text);
    field->setEditable(isColumnEditable(column));
    if (select) field->selectText();
    cell->addSubview(field);
    addSubview(cell);
    editingCell_ = cell;
    // The field already sits in its cell here, and the delegate is set before editing begins: the
    // end of editing is matched to a cell by finding the field among that cell's descendants.
    field->setDelegate(this);
    field->beginEditing();
}

void KRDataTableViewNew::controlTextDidEndEditing(platform::TextField& field) {
    // The braced list copies both shared pointers, so the cells live through the loop even if the
    // delegate starts another edit and replaces the members. The previous cell is included for a
    // field that ends after editingCell_ has moved on.
    for (const auto& cell : {editingCell_, previousCell_}) {
        if (!cell || !field.isDescendantOf(cell.get())) continue;
        if (delegate()) delegate()->changeInField(*this, *cell, field.stringValue());
        break;
    }
    platform::TableView::endEditing();
}

void KRDataTableViewNew::takeFocusFromField(KRDataTableField& field) {
    if (auto w = window()) w->makeFirstResponder(this);
    field.endEditing();
}

void KRDataTableViewNew::resignEditedField() {
    if (auto* field = editingField()) field->endEditing();
}

bool KRDataTableViewNew::moveEditingFromCell(const std::string& command, int column, int64_t row) {
    return moveEditing(command, column, row, true);
}

// ---- selection ----

void KRDataTableViewNew::selectRowIndexesByExtendingSelection(const std::set<int64_t>& rows, bool extend) {
    editCol_ = -1;
    editRow_ = -1;
    selectRowIndexes(rows, extend);
}

void KRDataTableViewNew::deselectAll(platform::ActionSender*) {
    editCol_ = -1;
    editRow_ = -1;
    // Read before the base call clears the selection. One selected column needs only its own strip
    // redrawn, several need the whole view, and with none nothing further is marked here.
    const auto columns = selectedColumnIndexes();
    std::optional<GraphicsRect> remembered;
    if (columns.size() == 1) remembered = rectOfColumn(columns.front());
    platform::TableView::deselectAll();
    if (columns.empty()) return;
    if (remembered) setNeedsDisplayInRect(*remembered);
    else setNeedsDisplay();
}

void KRDataTableViewNew::selectColumnIndexesByExtendingSelection(const std::set<int>& columns, bool extend) {
    std::optional<GraphicsRect> remembered;
    // Extending by one column changes only that strip. A replacing selection may also remove the
    // band from columns elsewhere, so it redraws everything.
    if (extend && columns.size() == 1) remembered = rectOfColumn(*columns.begin());
    KRDecoratedTableView::selectColumnIndexesByExtendingSelection(columns, extend);
    if (remembered) setNeedsDisplayInRect(*remembered);
    else setNeedsDisplay();
    if (auto w = window()) w->makeFirstResponder(this);
}

void KRDataTableViewNew::deselectColumn(int column) {
    if (column < 0 || column >= numberOfColumns()) return;
    const bool hadColumns = !selectedColumnIdentifiers().empty();
    std::set<std::string> rest = selectedColumnIdentifiers();
    // The selection is kept by identifier, so the index is translated first, which the range check
    // above makes possible. A column that was not selected ends the call without a redraw.
    if (rest.erase(columnIdentifiers()[size_t(column)]) == 0) return;
    // The qualified call bypasses this class's deselectAll and its reset of editCol_ and editRow_.
    if (rest.empty()) platform::TableView::deselectAll();
    else selectColumnIdentifiers(std::move(rest));
    if (hadColumns) setNeedsDisplayInRect(rectOfColumn(column));
}

void KRDataTableViewNew::selectAll(platform::ActionSender*) {
    if (!selectedColumnIdentifiers().empty() || selectedRowIndexes().empty()) {
        setNeedsDisplay();
        if (!platform::Application::usingDarkMode())
            for (const auto& sub : subviews()) sub->setNeedsDisplay();
    }
    std::set<int64_t> all;
    // Rows arrive in ascending order, so the hint at the end makes each insertion cheap. A table
    // without rows yields an empty set.
    for (int64_t r = 0; r < numberOfRows(); ++r) all.insert(all.end(), r);
    selectRowIndexes(std::move(all), false);
}

// ---- a column dragged in the header ----

void KRDataTableViewNew::mouseDownInHeader() {
    // In dark mode the drag flag is never set, so resizingOneOfTheViews returns at once.
    if (platform::Application::usingDarkMode()) return;
    draggingAColumn_ = true;
    if (auto* w = dynamic_cast<KRWindow*>(window().get())) w->callWhenActionDone([this] { finishedDragging(); });
}

void KRDataTableViewNew::finishedDragging() {
    draggingAColumn_ = false;
    needToDisplayRows_ = false;
}

void KRDataTableViewNew::resizingOneOfTheViews() {
    // needToDisplayRows_ makes repeated resize calls mark the rows once; redrawingRow clears it,
    // and the next resize can then mark them again.
    if (!draggingAColumn_ || needToDisplayRows_) return;
    for (const auto& sub : subviews())
        if (auto* row = dynamic_cast<DataDocumentTable_Row*>(sub.get())) row->needToDisplayDuringResize();
    needToDisplayRows_ = true;
}

std::shared_ptr<DataDocumentTable_Row> KRDataTableViewNew::addRowView(int64_t row) {
    // The delegate may supply the row's view; the table's own rows know their row number as well.
    std::shared_ptr<DataDocumentTable_Row> view;
    if (KRDataTableViewDelegate* d = delegate())
        view = std::dynamic_pointer_cast<DataDocumentTable_Row>(d->tableViewRowViewForRow(*this, row));
    // Also reached when the delegate supplies a view of another type. Only the row made here is
    // given its number; a supplied one must already have it.
    if (!view) {
        view = std::make_shared<DataDocumentTable_Row>();
        view->setRowNumber(row);
    }
    view->setFrame({0, double(row) * rowHeight(), width(), rowHeight()});
    addSubview(view);
    return view;
}

// ---- drawing ----

void KRDataTableViewNew::drawAlternatingRows(GraphicsContext& context, const GraphicsRect& rect) {
    const double h = rowHeight();
    const auto first = int64_t(std::floor(rect.y / h));
    const auto last = int64_t(std::floor(platform::maxY(rect) / h));
    // With rows 20 high and a rect from y 30 to 70, rows 1 to 3 are visited and cut to 30-40,
    // 40-60 and 60-70. The loop follows the rect, not the row count, so the stripes go on below
    // the last row.
    for (int64_t j = std::max<int64_t>(first, 0); j <= last; ++j) {
        const GraphicsRect band = platform::intersectionRect({rect.x, double(j) * h, rect.width, h}, rect);
        // A rect ending exactly on a row boundary, such as 60, still counts row 3, whose band is
        // then empty.
        if (band.height == 0) continue;
        context.setFillColor(platform::Appearance::color(kRowBackgrounds[j % 2]));
        context.fillRect(band);
    }
}

void KRDataTableViewNew::drawSelectedColumns(GraphicsContext& context, const GraphicsRect& area) {
    const auto columns = selectedColumnIndexes();
    drawingColumns_ = !columns.empty();
    if (!drawingColumns_) return;
    context.setFillColor(kAccentColor);
    for (size_t i = 0; i < columns.size();) {
        // Neighbouring columns are filled as one run, which relies on ascending indexes: 1, 2, 3,
        // 5 gives one rectangle for 1 to 3 and another for 5.
        size_t j = i;
        while (j + 1 < columns.size() && columns[j + 1] == columns[j] + 1) ++j;
        const GraphicsRect run = platform::unionRect(rectOfColumn(columns[i]), rectOfColumn(columns[j]));
        const GraphicsRect cut = platform::intersectionRect(run, area);
        if (cut.width > 0) context.fillRect(cut);
        i = j + 1;
    }
}

void KRDataTableViewNew::drawRect(GraphicsContext& context, const GraphicsRect& dirty) {
    const GraphicsRect area = platform::intersectionRect(dirty, bounds());
    context.saveGState();
    // The stripes fill their whole bands, so they come first; later they would cover the column
    // backgrounds and separators.
    drawAlternatingRows(context, dirty);
    drawColumnBackgrounds(context, area, true);
    drawGroupSeparators(context, area, false);
    drawRowSeparator(context, area);
    drawTextsOnTop(context, area);
    drawReadAlongHighlight(context);
    drawSelectedColumns(context, area);
    context.restoreGState();
}
