/*
 * Opens a table file and gives it to the base class as the data file directly, with no background
 * work. A file that does not open or is not valid is reported by its bare name.
 */
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"

#include <filesystem>

#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::shared_ptr<KRDataColumnGroupFromQXTable> KRDataColumnGroupFromQXTable::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnGroupFromQXTable>(document);
}

void KRDataColumnGroupFromQXTable::createForCommandLine() {
    createTimeInputs();
    KRDataColumnGroupFromFile::createForCommandLine();
}

bool KRDataColumnGroupFromQXTable::loadInFileFromDisk() {
    VQDataFileFormats::registerAll();
    std::shared_ptr<VQDataFile> file = VQDataFile::openFileName(resolvedFileName());
    if (!file || !file->fileIsValid()) {
        VQMessageCenter::addMessage("The table file \"" + std::filesystem::path(resolvedFileName()).filename().string() +
                                    "\" could not be opened");
        // Replaces the file of an earlier load with nothing, so the group does not go on with a
        // table that no longer matches its file name.
        setConvertedDataFileOwner(nullptr, nullptr);
        return false;
    }
    // No owner goes along, because the file is read in place and is not a temporary one.
    setConvertedDataFileOwner(std::move(file), nullptr);
    return true;
}
