/*
 * Presents the controller's converter list and hands the user's choices back to it. The table is
 * its own data source and stores no rows: counts, names and group flags are asked of the
 * controller at each use. A click passes through userSelectsRow to the table's selection, and the
 * selection callback then tells the controller which row is current. Drawing and hit testing both
 * count rows down from the top edge, so they must keep the same row height.
 */
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetConvertersTable.h"

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetCells.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Event.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRDocumentTableSheetConvertersTable::KRDocumentTableSheetConvertersTable(DataDocumentTable_Import& controller)
    : platform::TableView({"Name", "Ending"}), controller_(controller) {
    setDataSource(this);
}

// The data source is this object itself, so it is detached before the base class is destroyed.
KRDocumentTableSheetConvertersTable::~KRDocumentTableSheetConvertersTable() { setDataSource(nullptr); }

void KRDocumentTableSheetConvertersTable::keyDown(const platform::Event& event) {
    if (event.keyCode == platform::KeyCode::kDelete || event.keyCode == platform::KeyCode::kForwardDelete) {
        controller_.deleteTableSelection();
        return;
    }
    platform::TableView::keyDown(event);
}

bool KRDocumentTableSheetConvertersTable::shouldSelectRow(int64_t row) const {
    // The range test comes first, so isGroupRow is not asked about a row outside the list.
    return row >= 0 && row < controller_.totalNumberOfEntriesInTable() && !controller_.isGroupRow(int32_t(row));
}

void KRDocumentTableSheetConvertersTable::userSelectsRow(int64_t row) {
    if (shouldSelectRow(row)) selectRowIndexes({row}, false);
}

int64_t KRDocumentTableSheetConvertersTable::numberOfRowsInTableView(platform::TableView&) {
    return controller_.totalNumberOfEntriesInTable();
}

std::string KRDocumentTableSheetConvertersTable::tableViewObjectValue(platform::TableView&, const std::string& column,
                                                                      int64_t row) {
    const auto shown = controller_.rowAt(int32_t(row));
    // The placeholder is for converters alone: a heading with an empty name stays blank.
    if (column == "Name") return shown.group || !shown.name.empty() ? shown.name : std::string("untitled");
    return column == "Ending" && !shown.group ? shown.ending : std::string();
}

void KRDocumentTableSheetConvertersTable::tableViewSelectionDidChange(platform::TableView&) {
    // Without this guard, a selection set during a reload would come back to the controller as a
    // user's choice.
    if (controller_.currentlyUpdatingConverterList()) return;
    if (selectedRowIndexes().empty()) return VQMessageCenter::addMessage("");
    controller_.selectRow(int32_t(*selectedRowIndexes().begin()));
}

void KRDocumentTableSheetConvertersTable::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) {
    namespace cells = KRDocumentTableSheetCells;
    using platform::Appearance, platform::InterfaceColor;
    context.setFillColor(Appearance::color(InterfaceColor::ControlBackground));
    context.fillRect(dirty);
    const double top = height(), endingWidth = 60;
    const int64_t rows = controller_.totalNumberOfEntriesInTable();
    for (int64_t row = 0; row < rows && double(row) * kRowHeight < top; ++row) {
        // The view's y runs up, so the row's lower edge is measured down from the top: in a view
        // 100 high, row 0 starts at 82 and row 1 at 64.
        const double y = top - double(row + 1) * kRowHeight;
        const bool group = controller_.isGroupRow(int32_t(row));
        if (group || selectedRowIndexes().count(row)) {
            // A heading keeps its own background even if its index is in the selection.
            context.setFillColor(Appearance::color(group ? InterfaceColor::HeaderBackground : InterfaceColor::CellSelection));
            context.fillRect({0, y, width(), kRowHeight});
        }
        const platform::GraphicsColor text = Appearance::color(InterfaceColor::Text);
        cells::drawText(context, tableViewObjectValue(*this, "Name", row), {0, y, width() - endingWidth, kRowHeight}, text, group);
        cells::drawText(context, tableViewObjectValue(*this, "Ending", row), {width() - endingWidth, y, endingWidth, kRowHeight},
                        Appearance::color(InterfaceColor::SecondaryText));
    }
}

void KRDocumentTableSheetConvertersTable::mouseDown(const platform::Event& event) {
    const platform::GraphicsPoint at = convertPointFromView(event.locationInWindow, nullptr);
    const double fromTop = height() - at.y;
    // The sign is tested before the division because the cast truncates towards zero: -5 / 18
    // would become row 0. A point 40 below the top gives row 2.
    if (fromTop >= 0) userSelectsRow(int64_t(fromTop / kRowHeight));
    setNeedsDisplay();
}
