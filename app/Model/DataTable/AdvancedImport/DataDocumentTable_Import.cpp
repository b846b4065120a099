/*
 * Runs a table's special import: it keeps the chosen files, reads the first lines of the current
 * one, and turns a converter into an editable entry list from which the preview is computed.
 * Opening the sheet settles the converter, then reads the first file and parses it; selecting
 * another file repeats the read and the parse. Edits live in entries_ and the row-number members
 * until they are written back to the converter, at the latest when the sheet ends or the
 * document's state is taken. currentFile_ is -1 while no file is current.
 */
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportSingleFile.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import_Container.h"
#include "app/Foundation/XLS/KRXLSDocument.h"
#include "app/Model/DataTable/ImportFormats/KRImportFormats.h"
#include "platform/UI/PopUpButton.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Utilities/VQBigTextFileStream.h"

namespace {

// Cuts the last extension with its dot: "a.csv.gz" loses three characters and gives "a.csv". A
// name that is only a dot and letters, such as ".gz", has no extension for std::filesystem and
// comes back whole.
std::string withoutEnding(const std::string& name) {
    return name.substr(0, name.size() - std::filesystem::path(name).extension().string().size());
}

}  // namespace

namespace {
// The increment is atomic, so two controllers never share a number within one run, even if made on
// different threads. The first gets 1, which leaves 0 free.
int64_t nextControllerSerial() {
    static std::atomic<int64_t> serial{0};
    return ++serial;
}
}  // namespace

DataDocumentTable_Import::DataDocumentTable_Import(DataDocumentTable& table)
    : table_(table), listOfFilesForImport_(std::make_shared<platform::PopUpButton>()), serial_(nextControllerSerial()) {
    // The layout's fixed item after the files.
    auto& menu = *listOfFilesForImport_->menu();
    menu.addItem(platform::MenuItem::separatorItem());
    // The items hold this controller as their target, which is why the destructor must clear it
    // again.
    menu.addItem(platform::MenuItem::createWithAction("Add File(s)…", this, "addFiles:", -1));
    makeControls();
    entryList_ = VQDraggableViewsController::initWithDelegate(this);
    entryList_->setAcceptableDraggedTypes({kHeaderDragType, kRecordDragType, kMaskDragType});
    observeNotifications();
    updateConvertList();
}

// Observation ends first, so that no notification reaches a half-dismantled controller.
DataDocumentTable_Import::~DataDocumentTable_Import() {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The rows and the list let go of the views and of this owner first.
    entryList_->disconnectViewList();
    // The delegate goes before the list is emptied; otherwise the emptying could call back into
    // this object while it is being destroyed.
    entryList_->setDelegate(nullptr);
    entryList_->showEntriesKeptByOwner({});
    rows_.clear();
    // The pop-up is shared and may outlive this object, so its items must not keep a pointer to
    // it.
    for (const auto& item : listOfFilesForImport_->menu()->items()) item->setTarget(nullptr);
    releaseControls();
    if (contextMenu_)
        for (const auto& item : contextMenu_->items()) item->setTarget(nullptr);
}

// The table owns the controller through the unique_ptr, so callers get a reference they must not
// delete. A second call finds the tool under the same key and makes nothing.
DataDocumentTable_Import& DataDocumentTable_Import::importSpecialControllerOf(DataDocumentTable& table) {
    if (auto* existing = dynamic_cast<DataDocumentTable_Import*>(table.tool(kToolKey))) return *existing;
    return static_cast<DataDocumentTable_Import&>(
        table.setTool(kToolKey, std::make_unique<DataDocumentTable_Import>(table)));
}

// Unlike importSpecialControllerOf, this never creates a controller; the result is null when the
// table has none.
DataDocumentTable_Import* DataDocumentTable_Import::existingControllerOf(const DataDocumentTable& table) {
    return dynamic_cast<DataDocumentTable_Import*>(table.tool(kToolKey));
}

std::string DataDocumentTable_Import::trimFileName(const std::string& name) {
    std::string out = name;
    // The compression ending goes first, so that the ending beneath it is the one looked up:
    // "a.csv.gz" is judged by "csv".
    if (KRImportFormats::loweredEnding(out) == "gz") out = withoutEnding(out);
    // The endings of the tables of text this sheet reads: delimited text and workbooks.
    const KRImportFormat* format = KRImportFormats::namedBy(KRImportFormats::loweredEnding(out));
    if (format && (format == &KRImportFormats::delimitedText() || format->reader == KRImportReader::Workbook))
        return withoutEnding(out);
    // An ending that names no known format, or one of another kind, stays part of the shown name.
    return out;
}

std::shared_ptr<DataDocumentTable_Import_Container> DataDocumentTable_Import::converterForEnding(
    const std::string& ending) {
    // Local converters are searched first, so the document's own wins over a global one for the
    // same ending. Within a list the earliest match wins.
    for (const auto* list : {&documentConverter_.localConverters(),
                             &DataDocumentTable_Converters::globalConverters()})
        for (const auto& converter : *list)
            if (converter && !converter->extension().empty() && converter->extension() == ending) {
                auto container = DataDocumentTable_Import_Container::initForCommandLine();
                container->setFromConverter(*converter);
                return container;
            }
    return nullptr;
}

std::optional<KRColumnDescriptionList> DataDocumentTable_Import::convertFileUsingMatch(const std::string& path) {
    std::string ending = std::filesystem::path(path).extension().string();
    // The extension includes its dot, so a size below 2 means none at all or a lone dot. For
    // "data.csv" it is ".csv", and "csv" is looked up.
    if (ending.size() < 2) return std::nullopt;
    auto container = converterForEnding(ending.substr(1));
    if (!container) return std::nullopt;
    return container->convertFile(path);
}

// Only sets the list and the index; the lines and stream of the former file stay until
// openCurrentFileForReading runs.
void DataDocumentTable_Import::setFiles(std::vector<std::string> files) {
    allFiles_ = std::move(files);
    currentFile_ = allFiles_.empty() ? -1 : 0;
}

void DataDocumentTable_Import::addFiles(const std::vector<std::string>& files) {
    // The search covers names appended earlier in this loop too, so a path given twice is added
    // once. Paths are compared as plain text.
    for (const auto& f : files)
        if (std::find(allFiles_.begin(), allFiles_.end(), f) == allFiles_.end()) allFiles_.push_back(f);
    // A file that is already current stays so; in a list that was empty the first becomes current,
    // but it is not opened here.
    if (currentFile_ < 0 && !allFiles_.empty()) currentFile_ = 0;
}

bool DataDocumentTable_Import::selectFileNumber(int64_t index) {
    // Reselecting the current file returns early and so does not read it again; removeCurrentFile
    // has to work around this.
    if (index < 0 || index >= int64_t(allFiles_.size()) || index == currentFile_) return false;
    currentFile_ = index;
    openCurrentFileForReading();
    computeParsing();
    return true;
}

void DataDocumentTable_Import::popTheQuestionWithFiles(const std::vector<std::string>& files) {
    if (files.empty()) return;
    // A converter left from an earlier opening is kept. Otherwise the first local one is used, and
    // an empty one is made if the document has none.
    if (!currentConverter_) {
        auto& local = documentConverter_.localConverters();
        if (local.empty()) local.push_back(std::make_shared<DataDocumentTable_SingleConverter>());
        setCurrentConverter(local.front(), false);
    }
    loadSheetViews();
    // Over selected rows the rows are overwritten: names and types stay.
    overwriteBoxesHidden_ = table_.numberOfSelectedRows() > 0;
    // The boxes are working copies of the stored flags, so changing a box leaves the flag alone
    // until rememberOverwriteBoxes is called.
    overwriteNamesBox_ = shouldOverwriteNames_;
    overwriteTypesBox_ = shouldOverwriteTypes_;
    setFiles(files);
    openCurrentFileForReading();
    updateFilePopUp();
    computeParsing();
    showRefusal("");
    // Set before the shower is told, so that isSheetOpen() is already true inside its callback.
    sheetOpen_ = true;
    tellSheetShower(true);
}

void DataDocumentTable_Import::sheetEnded() {
    if (currentConverter_) currentConverter_->setEntries(entriesPropertyList());
    // The row-number inputs are a local converter's too (a global one takes no edits).
    if (currentConverter_ && !currentConverterIsGlobal_) {
        currentConverter_->setRowName(rowColumnName_);
        currentConverter_->setRowIncluded(rowColumnIncluded_);
    }
    // The shower hears of an end only if the sheet was open, so a repeated call does not report it
    // twice.
    const bool wasOpen = sheetOpen_;
    sheetOpen_ = false;
    if (wasOpen) tellSheetShower(false);
}

void DataDocumentTable_Import::setCurrentConverter(std::shared_ptr<DataDocumentTable_SingleConverter> converter,
                                                   bool global) {
    currentConverter_ = std::move(converter);
    currentConverterIsGlobal_ = global;
    // The items are built from the converter's stored entries, and saving goes the other way
    // through entriesPropertyList. Without a converter the list is empty.
    entries_ = currentConverter_ ? DataDocumentTable_ImportItemRegistry::shared().itemsFromEntries(currentConverter_->entries())
                                 : DataDocumentTable_ImportSections::Items{};
    showEntriesInList();
    entryList_->forceViewReset();
    showConverterSettings();
}

void DataDocumentTable_Import::showConverterSettings() {
    rowColumnName_ = currentConverter_ ? currentConverter_->rowName() : "#";
    rowColumnIncluded_ = currentConverter_ && currentConverter_->rowIncluded();
    showConverterFields();
}

platform::PropertyList DataDocumentTable_Import::entriesPropertyList() const {
    return DataDocumentTable_ImportItemRegistry::entriesFromItems(entries_);
}

void DataDocumentTable_Import::openCurrentFileForReading() {
    // Old lines and stream are dropped first, so a file that cannot be opened leaves an empty
    // preview source instead of the previous file's text.
    linesInFile_.clear();
    fileHandle_.reset();
    if (currentFile_ < 0 || currentFile_ >= int64_t(allFiles_.size())) return;
    const std::string& path = allFiles_[size_t(currentFile_)];
    std::shared_ptr<VQBigTextFileStream> stream;
    // A workbook is turned into tab-delimited text held in memory. If it cannot be opened or
    // converted, the stream stays null and the path is read directly as text below.
    if (DataDocumentTable_ImportSingleFile::isWorkbookPath(path))
        if (auto book = KRXLSDocument::createWithPath(path))
            if (auto text = book->convertToTabDelimited()) stream = VQBigTextFileStream::createWithUTF8(*text);
    if (!stream) stream = VQBigTextFileStream::createWithURL(path);
    if (!stream) return;
    fileHandle_ = stream;
    if (auto lines = stream->groupOfLines(0, kPreviewLines)) linesInFile_ = std::move(*lines);
}

void DataDocumentTable_Import::previewCountChanged(int64_t n) {
    // The limit equals the number of lines read ahead, so a new count needs no second read of the
    // file: 7000 becomes 5000 and -3 becomes 0.
    previewLineCount_ = std::clamp<int64_t>(n, 0, kPreviewLines);
    computeParsing();
}

void DataDocumentTable_Import::removeCurrentFile() {
    if (allFiles_.size() < 2 || currentFile_ < 0) return;
    const int64_t at = currentFile_;
    allFiles_.erase(allFiles_.begin() + at);
    // Without this, selectFileNumber would see the same index as current and return early, leaving
    // the removed file's lines in place.
    currentFile_ = -1;
    // With three files and the last removed, at is 2 and the new last index is 1, so 1 is chosen.
    // Removing the first keeps 0, where the next file now stands.
    selectFileNumber(std::min<int64_t>(at, int64_t(allFiles_.size()) - 1));
    updateFilePopUp();
}

// Also releases the stream and the lines read from it. The converter, its entries and the computed
// preview are left as they are.
void DataDocumentTable_Import::cleanUp() {
    allFiles_.clear();
    currentFile_ = -1;
    linesInFile_.clear();
    fileHandle_.reset();
}

platform::PropertyList DataDocumentTable_Import::propertyListDescription() {
    // Edits not stored yet in a local converter are saved with the document.
    if (currentConverter_ && !currentConverterIsGlobal_) {
        // Must come before propertyArray() below, which would otherwise write the converter
        // without the pending edits.
        currentConverter_->setEntries(entriesPropertyList());
        currentConverter_->setRowName(rowColumnName_);
        currentConverter_->setRowIncluded(rowColumnIncluded_);
    }
    auto out = platform::PropertyList::dictionary();
    out.set("Local Parsers", documentConverter_.propertyArray());
    out.set("Overwrite Names", platform::PropertyList::boolean(shouldOverwriteNames_));
    out.set("Overwrite Types", platform::PropertyList::boolean(shouldOverwriteTypes_));
    return out;
}

void DataDocumentTable_Import::setFromPropertyList(const platform::PropertyList* value) {
    // Null or a value that is not a dictionary changes nothing, and a key that is absent leaves
    // its setting as it was.
    if (!value || !value->isDictionary()) return;
    if (const auto* local = value->get("Local Parsers")) documentConverter_.setFromPropertyArray(*local);
    // The sheet starts from a local converter, so the list never stays empty.
    if (documentConverter_.localConverters().empty())
        documentConverter_.localConverters().push_back(std::make_shared<DataDocumentTable_SingleConverter>());
    // A local converter the stored list replaced is no longer the sheet's.
    if (currentConverter_ && !currentConverterIsGlobal_) {
        const auto& local = documentConverter_.localConverters();
        // The match is by object, not by content: a reloaded converter with equal settings still
        // counts as replaced. Keeping the old one would send later edits to an object the document
        // no longer saves.
        if (std::find(local.begin(), local.end(), currentConverter_) == local.end()) {
            currentConverter_.reset();
            entries_.clear();
            showEntriesInList();
        }
    }
    // Runs after the current converter is settled, so the table is not built around one that was
    // just dropped.
    updateConvertList();
    // A stored value that is not a boolean is ignored and the present flag kept.
    if (const auto* names = value->get("Overwrite Names"); names && names->isBoolean())
        shouldOverwriteNames_ = names->asBool();
    if (const auto* types = value->get("Overwrite Types"); types && types->isBoolean())
        shouldOverwriteTypes_ = types->asBool();
}
