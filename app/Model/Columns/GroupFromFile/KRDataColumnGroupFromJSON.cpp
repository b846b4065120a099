/*
 * Converts one JSON file into a temporary data file that the base group then reads, and keeps the
 * path definitions that steer the conversion. A load goes from loadInFileFromDisk to convertFile,
 * which opens the data file, writes the table definition and queues one job per table. The last
 * job to end hands finishedSavingNewDataFile to the main run loop, and that passes the file and
 * its owner to the base. convertingFile_ is set for the whole of this path, and a load asked for
 * meanwhile sets only convertPending_.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <mutex>

#include "app/Model/Columns/GroupFromFile/KRConvertToDataFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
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
KRDataColumnGroupFromJSON::~KRDataColumnGroupFromJSON() {
    operationQueue_.reset();
    // A conversion cut short leaves a temporary file that goes with its owner, unreported.
    if (convertedDataFile_) convertedDataFile_->closeFile();
}

// localParser_ is dereferenced without a check by the methods that read or change the definitions,
// so this has to run before them.
void KRDataColumnGroupFromJSON::createForCommandLine() {
    KRDataColumnGroupFromFile::createForCommandLine();
    localParser_ = KRDataColumnGroup_ParsePropertyList::initCommandLine();
}

void KRDataColumnGroupFromJSON::finishConnections() {
    connectWithName(localParser_, "JSON");
    KRDataColumnGroupFromFile::finishConnections();
}

namespace {
const char* const kSetDefinitions = "setLocalParserProperty:";
}  // namespace

// The undo step takes the definitions as they stand, so it is recorded before setFromPropertyList;
// afterwards it would hold the new ones. Undo comes back here through performOperation, which
// records the redo in the same way.
void KRDataColumnGroupFromJSON::setLocalParserProperty(const platform::PropertyList& saved) {
    recordUndoFor(*this, kSetDefinitions, localParser_->propertyList(platform::PropertyList()));
    localParser_->setFromPropertyList(saved);
}

// The editor's own operation is answered too, because targetForKey directs the steps of a closed
// editor to the group.
bool KRDataColumnGroupFromJSON::answersOperation(const std::string& operation) const {
    return operation == kSetDefinitions || operation == KRDataColumnGroup_ParsePropertyList::kSendToController ||
           KRDataColumnGroupFromFile::answersOperation(operation);
}

bool KRDataColumnGroupFromJSON::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // An edit of a popover's editor that has closed: the definitions it left are the group's own steps.
    if (operation == KRDataColumnGroup_ParsePropertyList::kSendToController) return true;
    if (operation != kSetDefinitions) return KRDataColumnGroupFromFile::performOperation(operation, argument);
    // Undo and redo go through the subclass, which may convert again.
    setLocalParserProperty(argument);
    return true;
}

// The editor is filled from a property list, so edits in it leave localParser_ alone until
// adoptEditedDefinitions compares the two.
std::shared_ptr<KRDataColumnGroup_ParsePropertyList> KRDataColumnGroupFromJSON::makeDetailEditor() {
    auto editor = KRDataColumnGroup_ParsePropertyList::initCommandLine();
    editor->setFromPropertyList(localParser_->propertyList(platform::PropertyList()));
    editor->setDocument(document());
    const std::optional<std::string> text = textForDetailEditor();
    editor->setJSONString(text);
    if (!text) editor->setJSONProblem(problemWithoutText());
    return editor;
}

std::string KRDataColumnGroupFromJSON::problemWithoutText() {
    const std::string& path = resolvedFileName();
    if (path.empty()) return "";
    const std::string name = std::filesystem::path(path).filename().string();
    return std::filesystem::exists(path) ? "The file " + name + " cannot be read." : "The file " + name + " is not there.";
}

// No text means no chosen file or one that does not open. An empty file still gives an empty
// string, so makeDetailEditor sets no problem for it.
std::optional<std::string> KRDataColumnGroupFromJSON::textForDetailEditor() {
    const std::string& path = resolvedFileName();
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool KRDataColumnGroupFromJSON::adoptEditedDefinitions(KRDataColumnGroup_ParsePropertyList& edited) {
    const platform::PropertyList none;
    const platform::PropertyList saved = edited.propertyList(none);
    if (saved == localParser_->propertyList(none)) return false;
    startingAnUndoStream();
    // The qualified call goes past the folder group's override, which starts a load itself; with
    // the load below, the files would be converted twice.
    KRDataColumnGroupFromJSON::setLocalParserProperty(saved);
    endingAnUndoStream();
    loadInFileFromDisk();
    return true;
}

// False means that the load was only noted for later. True means that convertFile was called,
// which may still have returned early without a path or a temporary file.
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
    convertedDataFileOwner_ = VQContainerFileName::createWithTemporaryFile(path);
    convertedDataFile_ = VQDataFile::openNewFileWithName(path);
    if (!convertedDataFile_) {
        VQMessageCenter::addMessage("The JSON file could not be converted: no temporary data file could be made");
        convertedDataFileOwner_.reset();
        return;
    }
    // Set only once the data file is open: finishedSavingNewDataFile alone clears it, so setting
    // it before the early return above would leave later loads pending for good.
    convertingFile_ = true;
    localParser_->writeTableDefinitionToFileWithName(*convertedDataFile_, "Var");
    queueConversion();
}

void KRDataColumnGroupFromJSON::queueConversion() {
    // Each table is read and written by one operation; the last one to end reports back.
    struct Conversion {
        std::atomic<size_t> remaining{0};
        std::mutex lock;
        std::vector<std::string> failures;
    };
    auto conversion = std::make_shared<Conversion>();
    // Held weakly, so that a waiting report does not keep a released group alive; it then finds no
    // group and does nothing.
    std::weak_ptr<KRDataColumnGroupFromJSON> self =
        std::static_pointer_cast<KRDataColumnGroupFromJSON>(shared_from_this());
    std::shared_ptr<VQDataFile> file = convertedDataFile_;
    auto report = [self, file, conversion] {
        std::vector<std::string> failures;
        {
            std::lock_guard<std::mutex> guard(conversion->lock);
            failures = conversion->failures;
        }
        platform::RunLoop::main().perform([self, file, failures] {
            if (auto group = self.lock()) group->finishedSavingNewDataFile(file, failures);
        });
    };
    const auto readings = readingOperations();
    operationQueue_ = std::make_unique<platform::OperationQueue>(conversionWidth());
    // Without a table no job would count down to zero, so the report is made here; otherwise
    // convertingFile_ would stay set.
    if (readings.empty()) {
        report();
        return;
    }
    // The full count is in place before the first job is added. Counted up job by job, a quick
    // first one could reach zero and report while others were still to come.
    conversion->remaining = readings.size();
    for (size_t i = 0; i < readings.size(); ++i) {
        std::shared_ptr<KRConvertPlistConvertAndSaveTable> saving = localParser_->createParserForImport();
        // The number comes from the reading's position and not from the order in which jobs end:
        // the third reading fills "Var_2" even if it ends first.
        saving->setDataFileTableName(convertedDataFile_, "Var_" + std::to_string(i));
        saving->setPropertySource(readings[i]);
        operationQueue_->addOperation([reading = readings[i], saving, conversion, report] {
            reading->main();
            saving->main();
            if (reading->failure()) {
                std::lock_guard<std::mutex> guard(conversion->lock);
                conversion->failures.push_back(*reading->failure());
            }
            // A failure is stored before the count goes down, so the one job that reaches zero
            // reports them all. The lock is released by then, as report takes the same mutex.
            if (--conversion->remaining == 0) report();
        });
    }
}

std::vector<std::shared_ptr<KRConvertToDataFile_ConvertToPlist>> KRDataColumnGroupFromJSON::readingOperations() {
    return {std::make_shared<KRConvertToDataFile_ConvertJSONToPropertyList>(resolvedFileName())};
}

void KRDataColumnGroupFromJSON::finishedSavingNewDataFile(std::shared_ptr<VQDataFile> file,
                                                          const std::vector<std::string>& failures) {
    if (!convertingFile_ || file != convertedDataFile_) return;
    for (const std::string& failure : failures) VQMessageCenter::addMessage("The JSON file " + failure);
    setConvertedDataFileOwner(std::move(convertedDataFile_), std::move(convertedDataFileOwner_));
    // Each failure becomes a message, but only the first is kept as the file's problem; a
    // conversion without failures clears it.
    setFileProblem(failures.empty() ? std::string() : "The JSON file " + failures.front());
    convertedDataFile_.reset();
    convertedDataFileOwner_.reset();
    convertingFile_ = false;
    // The last job may still be returning from its report, and the queue waits for it as it goes.
    operationQueue_.reset();
    if (convertPending_) {
        // Both flags are down before the new load starts; with convertingFile_ still set,
        // loadInFileFromDisk would only mark it as pending again.
        convertPending_ = false;
        loadInFile();
    }
}
