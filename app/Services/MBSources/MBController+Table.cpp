// The host's table view over the document's data table.
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewModel.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewNew.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"

void MBController::setDataTable(const std::shared_ptr<platform::TableView>& view) {
    auto table = std::dynamic_pointer_cast<KRDataTableViewNew>(view);
    if (view && !table) {
        errorMessage(
            "setDataTable: The table needs to have the type KRDataTableViewNew.  KRDataTableView is derived from "
            "NSTableView.");
        return;
    }
    releaseDataTable();
    dataTable_ = table;
    if (!table || !data_) return;
    dataTableModel_ = std::make_unique<KRDataTableViewModel>(data_->dataTable(), *table);
    data_->dataTable().syncDataTable();
    table->noteNumberOfRowsChanged();
    table->reloadData();
}

void MBController::releaseDataTable() {
    // The feed goes first: it lets go of the view as the view's delegate.
    dataTableModel_.reset();
    dataTable_.reset();
}
