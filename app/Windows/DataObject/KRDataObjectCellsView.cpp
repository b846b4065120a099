#include "app/Windows/DataObject/KRDataObjectCellsView.h"

#include <algorithm>

#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/UI/Event.h"
#include "platform/UI/TextField.h"

namespace {
constexpr double kInset = 4;
constexpr platform::GraphicsColor kGrid{0.8, 0.8, 0.8, 1};
constexpr platform::GraphicsColor kHeader{0.88, 0.88, 0.88, 1};
constexpr platform::GraphicsColor kNumbers{0.95, 0.95, 0.95, 1};
}  // namespace

KRDataObjectCellsView::~KRDataObjectCellsView() {
    if (field_) field_->setTarget(nullptr);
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

void KRDataObjectCellsView::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    const double w = width(), h = height();
    context.saveGState();
    context.beginPath();
    context.addRect(bounds());
    context.clip();
    context.setFillColor({1, 1, 1, 1});
    context.fillRect(bounds());
    context.setFillColor(kHeader);
    context.fillRect({0, h - kRowHeight, w, kRowHeight});
    const std::vector<std::string>& columns = document_.cellColumnIdentifiers();
    const int64_t rows = std::min<int64_t>(document_.numberOfRows(KRDataObjectDocument::List::Cells),
                                           std::max<int64_t>(0, int64_t(h / kRowHeight) - 1));
    context.setFillColor(kNumbers);
    context.fillRect({0, h - kRowHeight * double(rows + 1), kNumberWidth, kRowHeight * double(rows)});
    const platform::GraphicsFont::Ptr font = KRDataObjectDocument::tableFont();
    platform::GraphicsFont::Ptr bold = platform::GraphicsFont::named("Liberation Sans Bold", 11);
    if (!bold) bold = font;
    const auto text = [&](const std::string& s, const platform::GraphicsFont::Ptr& f, const platform::GraphicsRect& r) {
        if (!f || s.empty()) return;
        context.saveGState();
        context.beginPath();
        context.addRect(r);
        context.clip();
        context.setFillColor({0.1, 0.1, 0.1, 1});
        context.showText(s, *f, {r.x + kInset, r.y + (kRowHeight - 0.7 * 11) / 2});
        context.restoreGState();
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        const platform::GraphicsRect head = cellRect(int(c), -1);
        if (head.x >= w) break;
        text(c == 0 ? std::string("#") : columns[c], bold, head);
        for (int64_t r = 0; r < rows; ++r) {
            if (field_ && fieldRow_ == r && fieldColumn_ == columns[c]) continue;
            text(document_.objectValue(KRDataObjectDocument::List::Cells, columns[c], r).value_or(std::string()),
                 font, cellRect(int(c), r));
        }
        context.setFillColor(kGrid);
        context.fillRect({head.x + head.width - 1, 0, 1, h});
    }
    context.setFillColor(kGrid);
    for (int64_t r = 0; r <= rows; ++r) context.fillRect({0, h - kRowHeight * double(r + 1), w, 1});
    context.setStrokeColor({0.55, 0.55, 0.55, 1});
    context.setLineWidth(1);
    context.beginPath();
    context.addRect({0.5, 0.5, w - 1, h - 1});
    context.strokePath();
    context.restoreGState();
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
    std::shared_ptr<platform::TextField> gone = std::move(field_);
    gone->setTarget(nullptr);
    if (gone->isEditing()) gone->abortEditing();
    gone->removeFromSuperview();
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
    setNeedsDisplay();
}
