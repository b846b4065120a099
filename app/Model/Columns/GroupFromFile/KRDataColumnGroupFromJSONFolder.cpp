/*
 * Lists the files of a container whose names match a pattern, has each converted into a table of
 * its own, and shows the same list in the popover. The list is built on demand by
 * listOfFilesInFolder together with folderContent_, and the readings, the table rows and the text
 * of a chosen file all go through it. A changed file name, a changed pattern or a cleared file
 * drops it. The conversion itself stays with the JSON group, which takes its readings and its
 * width from the overrides here.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSONFolder.h"
#include "app/Model/Columns/GroupFromFile/KRDrawnTableView.h"
#include "app/Model/Columns/GroupFromFile/KRJSONTreeRows.h"

#include <fnmatch.h>

#include <set>

#include "app/Model/Columns/GroupFromFile/KRConvertToDataFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Folders/VQFolderContainer.h"
#include "platform/OperationQueue/OperationQueue.h"

std::shared_ptr<KRDataColumnGroupFromJSONFolder> KRDataColumnGroupFromJSONFolder::createEmptyFor(
    KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnGroupFromJSONFolder>(document);
}

KRDataColumnGroupFromJSONFolder::~KRDataColumnGroupFromJSONFolder() = default;

void KRDataColumnGroupFromJSONFolder::createForCommandLine() {
    createTimeInputs();
    matchField_ = std::make_shared<KRTextInputController>("*");
    KRDataColumnGroupFromJSON::createForCommandLine();
}

void KRDataColumnGroupFromJSONFolder::finishConnections() {
    // "JSON" is connected here because the call below goes straight to the file group; going
    // through the JSON group would connect localParser_ a second time.
    connectWithName(localParser_, "JSON");
    connectWithName(matchField_, "Match");
    KRDataColumnGroupFromFile::finishConnections();
}

void KRDataColumnGroupFromJSONFolder::setLocalParserProperty(const platform::PropertyList& saved) {
    KRDataColumnGroupFromJSON::setLocalParserProperty(saved);
    // Undo and redo while the popover is open show in its editor too.
    if (parserWithUI_) parserWithUI_->setFromPropertyList(saved);
    // Undo and redo arrive here too, so they convert the files again. Without a chosen container
    // the definitions are only stored, and during a conversion the load is noted for later.
    if (!resolvedFileName().empty()) loadInFileFromDisk();
}

// Without its field the group matches like a new one, whose field starts with "*".
std::string KRDataColumnGroupFromJSONFolder::match() const { return matchField_ ? matchField_->stringValue() : "*"; }

void KRDataColumnGroupFromJSONFolder::setMatchRecordUndo(const std::string& pattern, bool recordUndo) {
    if (matchField_) matchField_->setStringValueRecordUndo(pattern, recordUndo);
}

// folderContent_ is left as it was until the next listing replaces it, so code that uses it has to
// call listOfFilesInFolder first.
void KRDataColumnGroupFromJSONFolder::dropListOfFiles() {
    listOfFilesUpToDate_ = false;
    listOfFilesInFolder_.clear();
}

void KRDataColumnGroupFromJSONFolder::fileNameChanged() { dropListOfFiles(); }

void KRDataColumnGroupFromJSONFolder::clearFile() {
    dropListOfFiles();
    KRDataColumnGroupFromJSON::clearFile();
}

const std::vector<std::string>& KRDataColumnGroupFromJSONFolder::listOfFilesInFolder() {
    if (listOfFilesUpToDate_) return listOfFilesInFolder_;
    // Set before the container is opened, so that one which cannot be listed counts as empty and
    // is not tried again for every row the table asks for. The reference returned is to the member
    // itself and changes with the next listing.
    listOfFilesUpToDate_ = true;
    listOfFilesInFolder_.clear();
    // Names that would leave the container are refused (and reported) by it.
    folderContent_ = VQFolderContainer::createWithPath(resolvedFileName());
    const auto names = folderContent_ ? folderContent_->contentOfFolder() : std::nullopt;
    if (!names) return listOfFilesInFolder_;
    const std::string pattern = match();
    // Without flags the pattern is case-sensitive and its star also spans slashes: "*.json" takes
    // "a.json" and "sub/a.json" but not "A.JSON".
    for (const std::string& name : *names)
        if (pattern == "*" || ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) listOfFilesInFolder_.push_back(name);
    return listOfFilesInFolder_;
}

std::optional<std::string> KRDataColumnGroupFromJSONFolder::textOfFileInFolder(const std::string& name) {
    // Called for its effect: it brings folderContent_ up to date before the file is read from it.
    listOfFilesInFolder();
    auto bytes = folderContent_ ? folderContent_->dataFromPath(name) : std::nullopt;
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::vector<std::shared_ptr<KRConvertToDataFile_ConvertToPlist>> KRDataColumnGroupFromJSONFolder::readingOperations() {
    std::vector<std::shared_ptr<KRConvertToDataFile_ConvertToPlist>> readings;
    // The listing order becomes the table order: "a.json" and "b.json" fill "Var_0" and "Var_1".
    // With no match the result is empty, and queueConversion reports at once.
    for (const std::string& name : listOfFilesInFolder())
        readings.push_back(std::make_shared<KRConvertToDataFile_ConvertJSONFromFolderToPropertyList>(folderContent_, name));
    return readings;
}

int64_t KRDataColumnGroupFromJSONFolder::conversionWidth() const { return platform::OperationQueue::processorCount(); }

void KRDataColumnGroupFromJSONFolder::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The null test comes first because a missing supplier would otherwise equal a match field not
    // yet made. The list is dropped before the load, which would else convert the files of the
    // former pattern.
    if (supplier && supplier == matchField_.get()) {
        dropListOfFiles();
        loadInFile();
    }
    KRDataColumnGroupFromJSON::entryChangedAlreadySentFor(supplier, visited);
}

// ---- the popover's table of files ----------------------------------------------------------

void KRDataColumnGroupFromJSONFolder::addToDetailView(DetailView& view) {
    view.files = std::make_shared<KRDrawnTableView>(std::vector<std::string>{"Name"});
    view.files->setDataSource(this);
    view.files->setAccessibilityLabel("Files");
    // Above the editor's parts: a file chosen there shows in the tree.
    const double height = 100, gap = 4;
    // The old height is the new table's y, so the view may grow only afterwards: from 558 as
    // loadPopoverView leaves it to 558 + 100 + 4 = 662.
    view.files->setFrame({gap, view.view->height(), view.view->width() - 2 * gap, height});
    view.view->setFrameSize(view.view->width(), view.view->height() + height + gap);
    view.view->addSubview(view.files);
    // The row methods answer only for the table in detailView_, which loadPopoverView has
    // therefore stored before it calls addToDetailView.
    view.files->reloadData();
}

std::string KRDataColumnGroupFromJSONFolder::problemWithoutText() {
    if (resolvedFileName().empty()) return "";
    // Empty when files do match: nothing is wrong then, there is just no row chosen yet.
    return listOfFilesInFolder().empty() ? "No file here matches \"" + match() + "\"." : "";
}

void KRDataColumnGroupFromJSONFolder::clearPopoverView() {
    // The table is shared and may outlive the popover's parts, so its pointer to this group is
    // withdrawn while detailView_ can still be reached.
    if (detailView_ && detailView_->files) detailView_->files->setDataSource(nullptr);
    KRDataColumnGroupFromJSON::clearPopoverView();
}

int64_t KRDataColumnGroupFromJSONFolder::numberOfRowsInTableView(platform::TableView& table) {
    if (!detailView_ || &table != detailView_->files.get()) return 0;
    return int64_t(listOfFilesInFolder().size());
}

std::string KRDataColumnGroupFromJSONFolder::tableViewObjectValue(platform::TableView& table, const std::string&,
                                                                  int64_t row) {
    if (!detailView_ || &table != detailView_->files.get()) return "";
    const std::vector<std::string>& files = listOfFilesInFolder();
    return row >= 0 && row < int64_t(files.size()) ? files[size_t(row)] : std::string();
}

void KRDataColumnGroupFromJSONFolder::tableViewSelectionDidChange(platform::TableView& table) {
    if (!detailView_ || &table != detailView_->files.get() || !parserWithUI_) return;
    const std::set<int64_t>& rows = table.selectedRowIndexes();
    const std::vector<std::string>& files = listOfFilesInFolder();
    std::optional<std::string> text;
    std::string chosen;
    // The set is ordered, so of several chosen rows the topmost counts: rows 2 and 4 show file 2.
    // A row beyond the current list is treated like no choice.
    if (!rows.empty() && *rows.begin() >= 0 && *rows.begin() < int64_t(files.size())) {
        chosen = files[size_t(*rows.begin())];
        text = textOfFileInFolder(chosen);
    }
    // Set without a text as well, so that the JSON of the file chosen before does not stay.
    parserWithUI_->setJSONString(text);
    if (!text) parserWithUI_->setJSONProblem(chosen.empty() ? problemWithoutText()
                                                            : "The file " + chosen + " cannot be read.");
    if (detailView_->tree) detailView_->tree->reload();
}
