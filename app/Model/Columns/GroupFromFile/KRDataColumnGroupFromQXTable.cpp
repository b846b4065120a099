/*
 * Opens the table file directly as the group's data file and keeps it current through a file
 * watch. The watch calls back in two ways: reloadWhole() reads the file anew, and readAppended()
 * extends the open file up to a given position. Both wrap their changes in a change event when
 * there is a document.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromQXTable.h"

#include <filesystem>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// Both callbacks capture this, so the watch must be disconnected before the object goes, as the
// destructor does.
KRDataColumnGroupFromQXTable::KRDataColumnGroupFromQXTable(KRDocumentLink* document)
    : KRDataColumnGroupFromFile(document),
      watch_({[this] { reloadWhole(); }, [this](int64_t until) { return readAppended(until); }}) {}

KRDataColumnGroupFromQXTable::~KRDataColumnGroupFromQXTable() { watch_.disconnectStream(); }

std::shared_ptr<KRDataColumnGroupFromQXTable> KRDataColumnGroupFromQXTable::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnGroupFromQXTable>(document);
}

void KRDataColumnGroupFromQXTable::createForCommandLine() {
    createTimeInputs();
    KRDataColumnGroupFromFile::createForCommandLine();
}

void KRDataColumnGroupFromQXTable::setDocument(KRDocumentLink* document) {
    // Only leaving a document stops the watch; a move to another document keeps it running.
    if (!document) watch_.disconnectStream();
    KRDataColumnGroupFromFile::setDocument(document);
}

bool KRDataColumnGroupFromQXTable::loadInFileFromDisk() {
    VQDataFileFormats::registerAll();
    std::shared_ptr<VQDataFile> file = VQDataFile::openFileName(resolvedFileName());
    if (!file || !file->fileIsValid()) {
        VQMessageCenter::addMessage("The table file \"" + std::filesystem::path(resolvedFileName()).filename().string() +
                                    "\" could not be opened");
        // An invalid file is dropped, so the group is handed null just as when opening fails.
        file.reset();
    }
    setConvertedDataFileOwner(std::move(file), nullptr);
    // Watched even when it does not open yet, so that a later write is noticed.
    watch_.monitorFile(resolvedFileName());
    return true;
}

// A change made outside undo: the document hears of it as one change event.
void KRDataColumnGroupFromQXTable::reloadWhole() {
    KRDocumentLink* doc = document();
    if (doc) doc->startingAChangeEvent();
    reloadDataFile();
    if (doc) doc->endingAChangeEvent();
}

int KRDataColumnGroupFromQXTable::readAppended(int64_t untilLocation) {
    std::shared_ptr<VQDataFile> file = dataFile();
    if (!file) return -1;
    const int answer = file->updateFile(nullptr, untilLocation);
    // Only 1 means new entries. A failure or an unchanged file goes back to the watch without a
    // change event, so the document is not disturbed for nothing.
    if (answer != 1) return answer;
    KRDocumentLink* doc = document();
    if (doc) doc->startingAChangeEvent();
    // The group's own information is renewed first, so that the columns told next find the new
    // state.
    updateInformationFromFile();
    // The columns are told, so that those at the last step show the new one.
    tellMyChildrenAboutChangedStructured();
    if (doc) doc->endingAChangeEvent();
    return answer;
}
