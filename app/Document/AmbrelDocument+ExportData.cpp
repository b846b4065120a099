// The table's data export from the document: its save panel's accessory and
// the name the panel proposes.
#include <filesystem>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Export/KRExportDataAccessory.h"
#include "app/Document/AmbrelDocument.h"

KRExportDataAccessory& AmbrelDocument::exportDataAccessory() {
    if (!exportDataAccessory_) exportDataAccessory_ = KRExportDataAccessory::createForDocument();
    return *exportDataAccessory_;
}

// Writes nothing itself. It readies the accessory for the panel and returns the name to propose;
// saveDataPanelDidEnd does the export.
std::string AmbrelDocument::exportData() {
    KRExportDataAccessory& accessory = exportDataAccessory();
    accessory.setPanel(true);
    accessory.setFileType();
    // The document's name serves only until a name is stored. After that the last one used is
    // proposed.
    if (lastExportDataName_.empty()) lastExportDataName_ = std::filesystem::path(fileName()).stem().string();
    return lastExportDataName_;
}

void AmbrelDocument::saveDataPanelDidEnd(const std::optional<std::string>& path) {
    // Done before the path is looked at, so a cancelled panel is cleaned up as well.
    exportDataAccessory().setPanel(false);
    if (!path) return;
    lastExportDataName_ = std::filesystem::path(*path).stem().string();
    dataTable().exportSelectedData(*path);
}
