/*
 * Closes the data file and carries the outcome to the main thread; a save failure noted before
 * main() skips the closing, yet the delegate still hears false.
 */
#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportFinishDataFile.h"

#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/DataStorage/VQDataFile.h"

DataDocumentTable_ImportFinishDataFile::DataDocumentTable_ImportFinishDataFile(std::shared_ptr<VQDataFile> dataFile,
                                                                               Delegate delegate)
    : dataFile_(std::move(dataFile)), delegate_(std::move(delegate)) {}

void DataDocumentTable_ImportFinishDataFile::main() {
    bool written = !saveFailed_;
    if (written) {
        dataFile_->addIndexBlock();
        dataFile_->flush();
        dataFile_->closeFile();
        // Asked only after the close, so a failure met while flushing or closing counts too.
        written = !dataFile_->writeHasFailed();
    }
    // The block holds copies and not this, so the job may be gone when it runs.
    platform::RunLoop::main().perform([path = dataFile_->fileName(), written, delegate = delegate_]() {
        if (written) reloadFile(path);
        if (delegate) delegate(written);
    });
}

void DataDocumentTable_ImportFinishDataFile::reloadFile(const std::string& path) {
    // Every group linked to the file, in any open document, hears of it.
    platform::NotificationCenter::defaultCenter().post("KRDataFileWritten", nullptr, path);
}
