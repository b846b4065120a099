/*
 * Converts a JSON file in the background into a temporary data file, which then becomes the
 * group's table file. convertFile opens the file and writes the table definition, then queues the
 * reading and saving, and finishedSavingNewDataFile hands over the result on the main run loop.
 * convertingFile_ marks a conversion under way; requests that arrive meanwhile set
 * convertPending_, so however many there are, they lead to one more load.
 */
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromJSON.h"

#include "app/DataTable/Columns/GroupFromFile/KRConvertToDataFile.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

std::shared_ptr<KRDataColumnGroupFromJSON> KRDataColumnGroupFromJSON::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnGroupFromJSON>(document);
}

// The queue goes first: it waits for a running conversion, which writes
// into the data file held here.
KRDataColumnGroupFromJSON::~KRDataColumnGroupFromJSON() { operationQueue_.reset(); }

void KRDataColumnGroupFromJSON::createForCommandLine() {
    KRDataColumnGroupFromFile::createForCommandLine();
    localParser_ = KRDataColumnGroup_ParsePropertyList::initCommandLine();
}

void KRDataColumnGroupFromJSON::finishConnections() {
    connectWithName(localParser_, "JSON");
    KRDataColumnGroupFromFile::finishConnections();
}

// Needs localParser_, which createForCommandLine makes.
void KRDataColumnGroupFromJSON::setLocalParserProperty(const platform::PropertyList& saved) {
    localParser_->setFromPropertyList(saved);
}

bool KRDataColumnGroupFromJSON::loadInFileFromDisk() {
    if (convertingFile_) {
        convertPending_ = true;
        return false;
    }
    convertFile();
    return true;
}

void KRDataColumnGroupFromJSON::convertFile() {
    if (resolvedFileName().empty()) return;
    if (convertingFile_) {
        convertPending_ = true;
        return;
    }
    const std::string path = VQContainerFileName::checkOutTemporaryNameWithExtension("qxbin");
    // The owner of the temporary file is kept beside the open file: both are handed on together at
    // the end, and the owner is dropped if the file cannot be opened.
    convertedDataFileOwner_ = VQContainerFileName::createWithTemporaryFile(path);
    convertedDataFile_ = VQDataFile::openNewFileWithName(path);
    if (!convertedDataFile_) {
        VQMessageCenter::addMessage("The JSON file could not be converted: no temporary data file could be made");
        convertedDataFileOwner_.reset();
        return;
    }
    // Set only once the file is open, so the early returns above leave the group free to convert
    // again.
    convertingFile_ = true;
    // Written before the operation is queued, so the definition and the table are not written to
    // the file at the same time.
    localParser_->writeTableDefinitionToFileWithName(*convertedDataFile_, "Var");

    auto reading = std::make_shared<KRConvertToDataFile_ConvertJSONToPropertyList>(resolvedFileName());
    // The import parser works on copies of the entries, so edits made during the conversion do not
    // reach it.
    std::shared_ptr<KRConvertPlistConvertAndSaveTable> saving = localParser_->createParserForImport();
    saving->setDataFileTableName(convertedDataFile_, "Var_0");
    saving->setPropertySource(reading);
    // One operation in order: the reading, the table, the report back.
    std::weak_ptr<KRDataColumnGroupFromJSON> self =
        std::static_pointer_cast<KRDataColumnGroupFromJSON>(shared_from_this());
    // The operation shares the data file but holds the group weakly, so a running conversion does
    // not keep a closed group alive.
    std::shared_ptr<VQDataFile> file = convertedDataFile_;
    operationQueue_ = std::make_unique<platform::OperationQueue>(1);
    operationQueue_->addOperation([self, reading, saving, file] {
        reading->main();
        saving->main();
        std::optional<std::string> failure = reading->failure();
        // Posts the report without waiting. Waiting here would deadlock with a destructor that
        // runs on the main thread and itself waits for this operation.
        platform::RunLoop::main().perform([self, file, failure] {
            if (auto group = self.lock()) group->finishedSavingNewDataFile(file, failure);
        });
    });
}

void KRDataColumnGroupFromJSON::finishedSavingNewDataFile(std::shared_ptr<VQDataFile> file,
                                                          const std::optional<std::string>& failure) {
    // A report counts only if it belongs to the file held now; one for another file is dropped.
    if (!convertingFile_ || file != convertedDataFile_) return;
    if (failure) VQMessageCenter::addMessage("The JSON file " + *failure);
    // Done after a failure as well: the message is shown and the file is handed over with whatever
    // was saved.
    setConvertedDataFileOwner(std::move(convertedDataFile_), std::move(convertedDataFileOwner_));
    convertedDataFile_.reset();
    convertedDataFileOwner_.reset();
    // Must be cleared before the new load below, or loadInFileFromDisk would just note that
    // request as pending again.
    convertingFile_ = false;
    operationQueue_.reset();
    if (convertPending_) {
        convertPending_ = false;
        loadInFile();
    }
}
