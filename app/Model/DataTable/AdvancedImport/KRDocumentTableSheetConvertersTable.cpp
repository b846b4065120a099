#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetConvertersTable.h"

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "platform/UI/Event.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRDocumentTableSheetConvertersTable::KRDocumentTableSheetConvertersTable(DataDocumentTable_Import& controller)
    : platform::TableView({"Name", "Ending"}), controller_(controller) {
    setDataSource(this);
}

KRDocumentTableSheetConvertersTable::~KRDocumentTableSheetConvertersTable() { setDataSource(nullptr); }

void KRDocumentTableSheetConvertersTable::keyDown(const platform::Event& event) {
    if (event.keyCode == platform::KeyCode::kDelete || event.keyCode == platform::KeyCode::kForwardDelete) {
        controller_.deleteTableSelection();
        return;
    }
    platform::TableView::keyDown(event);
}

bool KRDocumentTableSheetConvertersTable::shouldSelectRow(int64_t row) const {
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
    if (column == "Name") return shown.group || !shown.name.empty() ? shown.name : std::string("untitled");
    return column == "Ending" && !shown.group ? shown.ending : std::string();
}

void KRDocumentTableSheetConvertersTable::tableViewSelectionDidChange(platform::TableView&) {
    if (controller_.currentlyUpdatingConverterList()) return;
    if (selectedRowIndexes().empty()) return VQMessageCenter::addMessage("");
    controller_.selectRow(int32_t(*selectedRowIndexes().begin()));
}
