#include "app/Windows/DataObject/KRDataObjectCellsView.h"

#include <algorithm>

#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"

KRDataObjectCellsView::KRDataObjectCellsView(KRDataObjectDocument& document, KRDataObjectListSource& cells)
    : KRSheetPreview(cells), document_(document) {
    std::vector<Column> columns;
    for (const std::string& identifier : document_.cellColumnIdentifiers())
        columns.push_back({identifier, identifier.empty() ? std::string("#") : identifier,
                           identifier.empty() ? kNumberWidth : kColumnWidth});
    setColumns(std::move(columns));
    reload();
}

KRDataObjectCellsView::~KRDataObjectCellsView() {
    for (const auto& field : {field_, retired_})
        if (field) field->setTarget(nullptr);
}

platform::GraphicsRect KRDataObjectCellsView::cellRect(int column, int64_t row) const {
    const double x = column == 0 ? 0 : kNumberWidth + kColumnWidth * (column - 1);
    const double w = column == 0 ? kNumberWidth : kColumnWidth;
    return {x, height() - kRowHeight * double(row + 2), w, kRowHeight};
}

std::optional<std::pair<int, int64_t>> KRDataObjectCellsView::cellAt(platform::GraphicsPoint p) const {
    const int columns = int(document_.cellColumnIdentifiers().size());
    const int64_t row = int64_t((height() - p.y) / kRowHeight) - 1;
    if (p.x < 0 || row < 0 || row >= document_.numberOfRows(KRDataObjectDocument::List::Cells)) return std::nullopt;
    const int column = p.x < kNumberWidth ? 0 : 1 + int((p.x - kNumberWidth) / kColumnWidth);
    if (column >= columns) return std::nullopt;
    return std::make_pair(column, row);
}

void KRDataObjectCellsView::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    endEditingCell();
    const std::optional<std::pair<int, int64_t>> cell = cellAt(at);
    if (!cell || event.clickCount < 2) return;
    document_.doubleClickedOnTable(cell->first, cell->second);
    beginEditingCell();
}

void KRDataObjectCellsView::beginEditingCell() {
    const auto& edited = document_.editedCell();
    if (!edited) return;
    const std::vector<std::string>& columns = document_.cellColumnIdentifiers();
    const auto at = std::find(columns.begin(), columns.end(), edited->first);
    if (at == columns.end()) return;
    fieldColumn_ = edited->first;
    fieldRow_ = edited->second;
    field_ = std::make_shared<platform::TextField>();
    field_->setFrame(cellRect(int(at - columns.begin()), fieldRow_));
    field_->setFont(KRDataObjectDocument::tableFont());
    field_->setStringValue(document_.objectValue(KRDataObjectDocument::List::Cells, fieldColumn_, fieldRow_).value_or(""));
    field_->setTarget(this);
    field_->setAction("cellEdited:");
    addSubview(field_);
    field_->beginEditing();
    field_->selectText();
    setNeedsDisplay();
}

void KRDataObjectCellsView::endEditingCell() {
    if (!field_) return;
    retired_ = std::move(field_);
    retired_->setTarget(nullptr);
    if (retired_->isEditing()) retired_->abortEditing();
    retired_->removeFromSuperview();
    fieldRow_ = -1;
    setNeedsDisplay();
}

void KRDataObjectCellsView::performAction(const std::string& action, platform::ActionSender&) {
    if (action != "cellEdited:" || !field_) return;
    const std::string text = field_->stringValue(), column = fieldColumn_;
    const int64_t row = fieldRow_;
    endEditingCell();
    if (const std::shared_ptr<platform::TableView>& table = document_.cellTable())
        document_.tableViewSetObjectValue(*table, text, column, row);
    reload();
}
