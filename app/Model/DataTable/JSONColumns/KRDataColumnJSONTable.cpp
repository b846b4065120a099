/*
 * Keeps a column group filled from a JSON or CSV source. Edits to the address or its arguments
 * merely raise flags; the next computation pass joins address and query into a key and either
 * reuses the content cached under it or starts a fetch. The result comes back on the main thread,
 * replaces the current list, content file and key, and is passed to the member columns by their
 * source names. Saving and dragging carry that content file along with its key, and the restoring
 * methods put both back, so a group can show its data without fetching.
 */
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSONTable.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/Columns/GroupFromFile/KRDataFileChooser.h"
#include "app/Model/DataTable/JSONColumns/KRDataColumnJSON.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Foundation/Utilities/JSONViewer/KRJSONViewer.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Misc/VQHelpSite.h"
#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Model/Columns/KRColumnInsertion.h"
#include "platform/Digest/Digest.h"
#include "platform/OperationQueue/OperationQueue.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/UI/Menu.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

using platform::PropertyList;

namespace {

bool isWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// A missing entry and one that is not a string both give an empty text. Callers that must tell an
// absent key from an empty one also ask the list itself.
std::string textOf(const PropertyList& list, const char* key) {
    const PropertyList* value = list.get(key);
    return value && value->isString() ? value->asString() : std::string();
}

// What the content file says of itself.
struct ContentHeader {
    // None, as opposed to an empty list, means that the file has no readable "Columns" entry; such
    // a file is not accepted as current content.
    std::optional<std::vector<std::string>> columns;
    std::optional<std::string> type;
    double created = 0;
};

ContentHeader readHeader(VQDataStorage& file) {
    ContentHeader header;
    if (auto names = file.readCharacterArray("Columns")) header.columns = AmbrelColumn::computeStringsFromUTF8(names.get());
    header.type = file.readRawString("Content Type");
    if (auto created = file.readNumber("Created")) header.created = created->doubleValue();
    return header;
}

// The content files that dragged groups carry, by the token their
// snapshot's settings name, until the group made from the snapshot takes
// its file. Only the latest drags are kept.
class DraggedContent {
public:
    // The 33rd drag pushes out the first. A snapshot whose token has gone is still restored, but
    // with its settings alone.
    static constexpr size_t kKept = 32;
    // The list shares ownership of the file, so the content stays available even if the dragged
    // group is deleted before the drop.
    static std::string keep(std::shared_ptr<VQContainerFileName> file) {
        std::lock_guard<std::mutex> guard(lock());
        const std::string token = AmbrelColumn::newUUID();
        auto& list = files();
        list.emplace_back(token, std::move(file));
        if (list.size() > kKept) list.pop_front();
        return token;
    }
    // The entry stays in the list after it is found, so one snapshot can be turned into a group
    // several times.
    static std::shared_ptr<VQContainerFileName> find(const std::string& token) {
        std::lock_guard<std::mutex> guard(lock());
        for (const auto& [t, file] : files())
            if (t == token) return file;
        return nullptr;
    }

private:
    static std::mutex& lock() {
        static std::mutex m;
        return m;
    }
    static std::deque<std::pair<std::string, std::shared_ptr<VQContainerFileName>>>& files() {
        static std::deque<std::pair<std::string, std::shared_ptr<VQContainerFileName>>> f;
        return f;
    }
};

constexpr const char* kDraggedContentKey = "Dragged Content";

}  // namespace

KRDataColumnJSONTable::KRDataColumnJSONTable(KRDocumentLink* document)
    : KRDataColumnCollapserOpen(document), KRColumnLineListOwner(static_cast<AmbrelColumn&>(*this)) {
    makeLineList();
}

KRDataColumnJSONTable::~KRDataColumnJSONTable() {
    // The timer and the pending run loop calls are stopped first, as they refer to this object. A
    // running fetch is also owned by its queue operation and may outlive the group, so its
    // receiver is dropped. Lines can be held elsewhere too, and must not keep a pointer to a dead
    // owner.
    timer_.stop();
    platform::RunLoop::main().cancelPrevious(this);
    if (fetch_) fetch_->disconnectFromParent();
    for (const auto& line : allLines()) line->setListOwner(nullptr);
}

std::shared_ptr<KRDataColumnJSONTable> KRDataColumnJSONTable::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnJSONTable>(document);
}

// One queue serves the groups of all documents. It is built on first use and lives until the
// program ends.
platform::OperationQueue& KRDataColumnJSONTable::fetchOperations() {
    static platform::OperationQueue queue(6);
    return queue;
}

// Creates the controllers with their starting values; finishConnections then connects them by
// name. "15min" equals the 900 seconds that reloadInterval falls back to, so the two should be
// changed together.
void KRDataColumnJSONTable::createForCommandLine() {
    urlForJSON_ = std::make_shared<KRTextInputController>("");
    saveColumns_ = std::make_shared<KRButtonInputController>(false);
    reloadAutomatically_ = std::make_shared<KRButtonInputController>(true);
    timeForReload_ = std::make_shared<KRNumberInputController>("15min");
    timedReload_ = std::make_shared<KRButtonInputController>(false);
    KRDataColumnCollapserOpen::createForCommandLine();
}

void KRDataColumnJSONTable::finishConnections() {
    if (numberOfLines() == 0) addFirstLine(false);
    connectWithName(urlForJSON_, "JSON url");
    connectWithName(saveColumns_, "Save Columns");
    connectWithName(reloadAutomatically_, "Reload Automatically");
    connectWithName(timeForReload_, "Time for Reload");
    connectWithName(timedReload_, "Timed Reload");
    // The units turn the typed text into seconds: "2 hours" gives 2 * 3600 = 7200. reloadInterval
    // relies on this.
    timeForReload_->setParameters({{"min", 60}, {"mins", 60}, {"hour", 3600}, {"hours", 3600},
                                   {"day", 86400}, {"days", 86400}, {"week", 604800}, {"weeks", 604800}});
    KRDataColumnCollapserOpen::finishConnections();
    // Whatever connecting the entries has marked is cleared, so that setting up a group does not
    // count as an edit of its source.
    argumentsMightHaveChanged_ = false;
    notices_.follow(document());
}

void KRDataColumnJSONTable::setDocument(KRDocumentLink* document) {
    notices_.follow(document);
    // The fetch still completes and hands its result to the group.
    if (!document) fetch_.reset();
    KRDataColumnCollapserOpen::setDocument(document);
    setLinesDocument(document);
}

void KRDataColumnJSONTable::establishDependencyConnections() {
    KRDataColumnCollapserOpen::establishDependencyConnections();
    establishLinesConnections();
}

// Raises flags and leaves the work to updateContentThatNeedsComputation, so several edits before
// the next pass lead to one fetch. The base class is told last, once the flags are up.
void KRDataColumnJSONTable::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier == timedReload_.get() || supplier == timeForReload_.get()) updateTimer_ = true;
    if (supplier == urlForJSON_.get() || dynamic_cast<KRDataColumnJSONArgumentEntry*>(supplier))
        argumentsMightHaveChanged_ = true;
    if (supplier == urlForJSON_.get()) updateSummaryDescription();
    KRDataColumnCollapserOpen::entryChangedAlreadySentFor(supplier, visited);
}

// ---- the source ----

std::string KRDataColumnJSONTable::urlString() const {
    std::string text = urlForJSON_ ? urlForJSON_->stringValue() : "";
    // Only a "~" in first place is replaced: with a home folder of /home/u, "~/list.json" becomes
    // "/home/u/list.json".
    if (!text.empty() && text[0] == '~') {
        const char* home = std::getenv("HOME");
        text = std::filesystem::path(std::string(home ? home : "") + text.substr(1)).lexically_normal().string();
    }
    return text;
}

// Makes a relative file name relative to the document's folder: "list.json" beside "/data/book"
// gives "/data/list.json". Without a saved document it stays as typed. The result is part of the
// cache key, so moving the document to another folder changes the key of a relative source.
std::string KRDataColumnJSONTable::urlResolved() {
    const std::string address = urlString();
    if (address.empty() || isWebAddress(address) || address[0] == '/' || address[0] == '~') return address;
    KRDocumentLink* doc = document();
    const std::string path = doc ? doc->documentFilePath() : "";
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (path.empty() || folder.empty()) return address;
    return (folder / address).string();
}

std::string KRDataColumnJSONTable::argumentForJSON() const {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& line : allLines()) lines.emplace_back(line->key(), line->value());
    return KRDataColumnJSONFetch::argumentForJSON(lines);
}

// Splits a text such as "items/list?a=1&b=2" into the address "items/list", the group name "list"
// and the argument lines "a=1" and "b=2". Needs the controllers to exist, as it writes straight
// into them.
void KRDataColumnJSONTable::setNameAndURLAtCreation(const std::string& text) {
    const size_t mark = text.find('?');
    const std::string address = text.substr(0, mark);
    std::vector<std::string> parts;
    if (mark != std::string::npos) {
        const std::string arguments = text.substr(mark + 1);
        size_t start = 0;
        while (true) {
            const size_t amp = arguments.find('&', start);
            // With no further "&", amp is npos and the length stays larger than the rest of the
            // text, so substr takes everything up to the end. The test below then leaves the loop.
            parts.push_back(arguments.substr(start, amp - start));
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
    }
    // No notification goes out, so entryChangedAlreadySentFor does not see this change; the
    // changed flag is therefore raised by hand further down.
    urlForJSON_->setStringValueNoNotification(address);
    // The scheme and closing slashes are removed for the name, since a path that ends in a slash
    // has an empty file name. A bare host thus becomes the name itself.
    std::string named = address.rfind("https://", 0) == 0 ? address.substr(8) : address;
    while (!named.empty() && named.back() == '/') named.pop_back();
    setName(std::filesystem::path(named).filename().string());
    // Existing lines are used first. A group with its one starting line and two arguments gets one
    // more line, and each new line is connected before it is filled.
    while (numberOfLines() < int64_t(parts.size())) {
        auto line = newLine();
        lineList().insertControllerIntoPositionRecordUndo(line, numberOfLines(), false);
        connectLine(*line);
    }
    for (size_t i = 0; i < parts.size(); ++i) lineAt(int64_t(i))->setArgumentAtCreation(parts[i]);
    adjustView();
    argumentsMightHaveChanged_ = true;
    // Asks sendContentToColumns to make a column for each name of the first content that arrives.
    createColumnsAutomaticallyAfterDownload_ = true;
}

std::string KRDataColumnJSONTable::summaryDescription() const {
    const std::string address = urlForJSON_ ? urlForJSON_->stringValue() : "";
    if (!isWebAddress(address)) return "";
    std::string host = address.substr(address.find("//") + 2);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const size_t at = host.rfind('@'); at != std::string::npos) host.erase(0, at + 1);
    if (const size_t colon = host.find(':'); colon != std::string::npos) host.erase(colon);
    if (host.rfind("www.", 0) == 0) host.erase(0, 4);
    return host;
}

bool KRDataColumnJSONTable::reloadAutomatically() const {
    return reloadAutomatically_ && reloadAutomatically_->selected();
}
bool KRDataColumnJSONTable::shouldSaveColumns() const { return saveColumns_ && saveColumns_->selected(); }

// Gives the interval in seconds: 0 counts as 60, and anything below 5, negative values included,
// is raised to 5. The check for a finite value has to come before std::max, which would hand a NaN
// straight back.
double KRDataColumnJSONTable::reloadInterval() {
    double seconds = timeForReload_ ? timeForReload_->number().value_or(NAN) : 900;
    if (seconds == 0) seconds = 60;
    // A text that does not evaluate reloads as seldom as the default.
    if (!std::isfinite(seconds)) seconds = 900;
    return std::max(seconds, 5.0);
}

// ---- fetching and the cache ----

void KRDataColumnJSONTable::updateContentThatNeedsComputation() {
    KRDataColumnCollapserOpen::updateContentThatNeedsComputation();
    // A removed column only changes what the panel's content list shows.
    if (columnMightBeGone_ && panel_) panel_->reload();
    columnMightBeGone_ = false;
    // While a fetch runs the changed flag is left up, so an edit made meanwhile is dealt with in a
    // pass after the result has come. Besides the flag, the reload needs permission: either the
    // automatic setting or the one-time reloadWhenPossible_.
    if (argumentsMightHaveChanged_ && !fetch_ && (reloadAutomatically() || reloadWhenPossible_)) {
        argumentsMightHaveChanged_ = false;
        reloadWhenPossible_ = false;
        const std::string address = urlResolved(), query = argumentForJSON();
        const std::string key = address + query;
        // The second test matters for an empty key, which looks equal to a missing current key. It
        // lets the pass go on and clear the columns.
        if (key != currentKey_.value_or("") || !currentKey_) {
            auto cached = cachedContent_.find(key);
            if (cached == cachedContent_.end() && !key.empty()) {
                startFetch(address, query);
            } else {
                // Going back to an address used earlier in the session takes its cached entry
                // without a new fetch. An entry without a file is cached as well, so a source that
                // could not be converted is not read again until the user or the timer asks for
                // it.
                sendContentToColumns(key.empty() ? nullptr : cached->second);
                tableChanged();
            }
        }
    }
    if (updateTimer_) updateReloadTimer();
}

// Called only while no fetch is running. The old entry is dropped first, so if nothing can be
// read, the earlier content does not come back from the cache. The key must be put together just
// as in updateContentThatNeedsComputation.
void KRDataColumnJSONTable::startFetch(const std::string& address, const std::string& query) {
    cachedContent_.erase(address + query);
    // The fetch can finish after the group has gone, so the receiver holds a weak reference and
    // does nothing when it can no longer be locked.
    std::weak_ptr<AmbrelColumn> self = std::static_pointer_cast<AmbrelColumn>(shared_from_this());
    fetch_ = std::make_shared<KRDataColumnJSONFetch>(address, query, [self](const Cache& entry) {
        if (auto group = std::static_pointer_cast<KRDataColumnJSONTable>(self.lock())) group->resultFromFetch(entry);
    });
    // Has to be set before the operation is queued, because the queue thread may start reading at
    // once.
    fetch_->setConverter(pickConverter(address));
    busyDot_.show(*this);
    // The operation owns the fetch too, so resetting fetch_ does not destroy it while it is
    // running.
    fetchOperations().addOperation([fetch = fetch_] { fetch->main(); });
    updateTimer_ = true;
}

std::shared_ptr<DataDocumentTable_Import_Container> KRDataColumnJSONTable::pickConverter(const std::string& address) {
    auto* t = dynamic_cast<DataDocumentTable*>(table());
    const std::string ending = std::filesystem::path(address).extension().string();
    // An ending counts with its dot, so one that is empty or just "." has no converter; ".csv" is
    // looked up as "csv".
    if (!t || ending.size() < 2) return nullptr;
    return DataDocumentTable_Import::importSpecialControllerOf(*t).converterForEnding(ending.substr(1));
}

// Reads the source even if its key is current or cached, and whatever the automatic setting says.
// A second request during a fetch is ignored, with an alert only if the user made it.
void KRDataColumnJSONTable::refresh(bool fromUser) {
    KRDocumentLink* doc = document();
    if (doc && doc->isReadOnly()) return;
    if (fetch_) {
        if (fromUser) KRFloatingAlert::createAlertWithStringForView("Currently communicating with server", alertView(false));
        return;
    }
    const std::string address = urlResolved();
    if (address.empty()) return;
    startFetch(address, argumentForJSON());
    // Stops the timer for the time of the fetch; startFetch has already asked for a timer update,
    // which comes with the next computation pass.
    timer_.stop();
}

// Runs on the main thread. fetch_ is cleared first, because the computation pass and refresh take
// it as the sign of a running fetch. A missing entry is not cached but is still passed on, which
// empties the columns and the current key.
void KRDataColumnJSONTable::resultFromFetch(const Cache& entry) {
    fetch_.reset();
    busyDot_.hide(*this);
    if (entry) cachedContent_[entry->cacheKey] = entry;
    sendContentToColumns(entry);
    tableChanged();
}

void KRDataColumnJSONTable::tableChanged() {
    // A fetch is allowed to finish after the group has left its document, so both the document and
    // the table can be missing here.
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    if (!table) return;
    table->clearColumnCache();
    table->syncDataTable();
    table->recomputeNumberOfRows();
    if (!KRDependencyBase::expectingChanges()) doc->updateChangeCountDone();
}

// Replaces the group's current content. An entry that is missing, has no file or has no column
// list clears the list, the file and the key, so currentContent_ and currentKey_ are either both
// set or both empty. Saving and dragging depend on that.
void KRDataColumnJSONTable::sendContentToColumns(const Cache& entry) {
    std::shared_ptr<VQDataFile> file;
    if (entry && entry->resultFile) file = VQDataFile::openFileName(entry->resultFile->fileName());
    const ContentHeader header = file ? readHeader(*file) : ContentHeader{};
    currentColumnList_.clear();
    currentContent_.reset();
    currentKey_.reset();
    // The name registered for saving belongs to the previous file. Without this,
    // propertyListDescription would find a cached container and not register the new content.
    forgetCachedFile();
    currentContentType_ = header.type;
    if (header.columns) {
        currentColumnList_ = *header.columns;
        currentContent_ = entry->resultFile;
        currentKey_ = entry->cacheKey;
    }
    // Comes after the current content is set, because createColumns reads from it. The request is
    // used up by this one result, even if its list is empty.
    if (createColumnsAutomaticallyAfterDownload_) {
        createColumnsAutomaticallyAfterDownload_ = false;
        if (!currentColumnList_.empty()) createColumns(currentColumnList_);
    }
    KRDocumentLink* doc = document();
    const bool event = doc && !KRDependencyBase::expectingChanges();
    if (event) doc->startingAChangeEvent();
    // Columns are matched by the name they have in the source, not by their title, so renaming a
    // column in the table does not cut it off from its data.
    for (AmbrelColumn* column : columnsThatExist()) {
        auto* access = dynamic_cast<KRJSONColumnAccess*>(column);
        access->replaceUTF8Bytes(file ? file->readCharacterArray("C_" + access->columnName()) : nullptr);
    }
    if (event) doc->endingAChangeEvent();
    // The reload time is counted from when the content was made, if the file says so, and
    // otherwise from now.
    timer_.setLastReload(header.created != 0 ? header.created : KRReloadTimer::now());
    updateTimer_ = true;
    updateIcons(currentContentType_);
    if (panel_) panel_->reload();
}

// Serves a single column from the current content, by the same "C_" entry that
// sendContentToColumns uses. Without current content the column is emptied; a column of another
// kind is left alone.
void KRDataColumnJSONTable::sendDataTo(AmbrelColumn& column) {
    auto* access = dynamic_cast<KRJSONColumnAccess*>(&column);
    if (!access) return;
    std::shared_ptr<VQDataFile> file = currentContent_ ? VQDataFile::openFileName(currentContent_->fileName()) : nullptr;
    access->replaceUTF8Bytes(file ? file->readCharacterArray("C_" + access->columnName()) : nullptr);
}

void KRDataColumnJSONTable::updateReloadTimer() {
    updateTimer_ = false;
    timer_.update(timedReload_ && timedReload_->selected(), fetch_ != nullptr, reloadInterval(), false);
}

// ---- the columns ----

std::vector<AmbrelColumn*> KRDataColumnJSONTable::columnsThatExist() {
    std::vector<AmbrelColumn*> found;
    for (AmbrelColumn* entry : membersOutsideGroupsOf({"Open JSON Table"}))
        if (dynamic_cast<KRJSONColumnAccess*>(entry)) found.push_back(entry);
    return found;
}

AmbrelColumn* KRDataColumnJSONTable::jsonColumnWithName(const std::string& name) {
    for (AmbrelColumn* column : columnsThatExist())
        if (dynamic_cast<KRJSONColumnAccess*>(column)->columnName() == name) return column;
    return nullptr;
}

// Decides the kind of a new column. A type stored in the content file wins; without one, up to 100
// leading values are sampled. A column with no values, or with just empty ones in the sample,
// becomes text.
std::shared_ptr<AmbrelColumn> KRDataColumnJSONTable::createColumnFromName(const std::string& name,
                                                                          VQDataStorage& file) {
    const AmbrelColumn::Bytes bytes = file.readCharacterArray("C_" + name);
    const Strings texts = bytes ? AmbrelColumn::computeStringsFromUTF8(bytes.get()) : Strings{};
    KRDocumentLink* doc = document();
    enum class Kind { Number, Text, Date } kind = Kind::Text;
    std::optional<KRDataColumnDate::FormatEntry> format;
    std::optional<PropertyList> dateSettings;
    if (const auto stored = file.readRawString("C_" + name + "_Type")) {
        if (*stored == "Date") {
            kind = Kind::Date;
            // The stored settings are a property list text.
            if (auto settings = file.readRawString("C_" + name + "_Settings"))
                if (auto plist = platform::PropertyListCodec::fromXML(*settings); plist && plist->isDictionary())
                    dateSettings = *plist;
        } else if (*stored == "String" || *stored == "Text") {
            kind = Kind::Text;
        } else {
            // Any stored type other than the date and text names is treated as a number.
            kind = Kind::Number;
        }
    } else if (!texts.empty()) {
        int64_t numbers = 0;
        Strings others;
        for (size_t i = 0; i < std::min<size_t>(texts.size(), 100); ++i) {
            if (texts[i].empty()) continue;
            if (KRTextLinesToColumns::understandThisStringAsNumberWithoutExpression(texts[i])) ++numbers;
            else others.push_back(texts[i]);
        }
        // Ten numbers are needed for each value that is not one, in whole tens: 20 numbers allow 2
        // others, 19 allow 1, and 5 allow none. Empty values do not count on either side.
        if (numbers > 0 && numbers / 10 >= int64_t(others.size())) {
            kind = Kind::Number;
        } else if (!others.empty()) {
            // Only the values that did not read as numbers are tried as dates. Of several formats
            // that work equally often, the first one is kept.
            const auto candidates = KRDataColumnDate::formatsThatWorkFor(others, true);
            auto best = candidates.end();
            for (auto it = candidates.begin(); it != candidates.end(); ++it)
                if (best == candidates.end() || it->info.worked > best->info.worked) best = it;
            // At least nine tenths must read as dates, with the allowed misses rounded down: of 25
            // values 23 must work, of 9 all 9.
            const int64_t needed = int64_t(others.size()) - int64_t(others.size()) / 10;
            if (best != candidates.end() && best->info.worked >= needed) {
                kind = Kind::Date;
                format = *best;
            }
        }
    }
    std::shared_ptr<AmbrelColumn> column;
    if (kind == Kind::Number) {
        column = KRDataColumnJSONNumber::createEmptyFor(doc);
    } else if (kind == Kind::Date) {
        auto date = KRDataColumnJSONDate::createEmptyFor(doc);
        // Stored settings and a guessed format come from different branches above, so at most one
        // of the two is applied.
        if (dateSettings) date->KRDataColumnDate::setFromPropertyList(*dateSettings);
        if (format) date->selectAFormatWithoutUndo(*format);
        column = date;
    } else {
        column = KRDataColumnJSONText::createEmptyFor(doc);
    }
    auto* access = dynamic_cast<KRJSONColumnAccess*>(column.get());
    access->setColumnName(name);
    column->setName(name);
    access->setColumnImageForType(currentContentType_);
    access->replaceUTF8Bytes(bytes);
    return column;
}

bool KRDataColumnJSONTable::includedAtRow(int64_t row) {
    return row >= 0 && row < int64_t(currentColumnList_.size()) &&
           jsonColumnWithName(currentColumnList_[size_t(row)]) != nullptr;
}

// Ticking a row makes its column unless one with that source name exists already. Unticking
// changes nothing but shows how to remove a column; the tick is worked out from the existing
// columns, so it goes when the column is deleted.
void KRDataColumnJSONTable::setIncludedAtRow(int64_t row, bool on) {
    KRDocumentLink* doc = document();
    if (!doc || doc->isReadOnly()) return;
    if (!on) {
        KRFloatingAlert::createAlertWithStringForView("To disconnect a column delete the column", alertView(true));
        return;
    }
    if (row < 0 || row >= int64_t(currentColumnList_.size())) return;
    if (jsonColumnWithName(currentColumnList_[size_t(row)])) return;
    createColumns({currentColumnList_[size_t(row)]});
}

// Inserts the new columns directly after the group in the order of the names: with the group at
// position 3, two names land at 4 and 5. All checks come before the undo stream is opened, so an
// early return cannot leave it open, and the whole batch is a single undo step.
std::vector<AmbrelColumn*> KRDataColumnJSONTable::createColumns(const std::vector<std::string>& names) {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    if (!doc || doc->isReadOnly() || names.empty() || !currentContent_ || !t) return {};
    auto file = VQDataFile::openFileName(currentContent_->fileName());
    const auto here = t->locationOfColumn(this);
    if (!file || !here) return {};
    std::vector<AmbrelColumn*> made;
    int64_t position = *here + 1;
    doc->startingAnUndoStream();
    for (const std::string& name : names) {
        auto column = createColumnFromName(name, *file);
        KRColumnInsertion::insert(*t, column, position++);
        // The returned pointers do not own the columns; they rely on the inserted columns staying
        // in the table.
        made.push_back(column.get());
    }
    doc->endingAnUndoStream();
    return made;
}

// Keeps the order of the content list, so the missing columns are created in the order of the
// source.
std::vector<std::string> KRDataColumnJSONTable::missingNames() {
    std::set<std::string> have;
    for (AmbrelColumn* column : columnsThatExist()) have.insert(dynamic_cast<KRJSONColumnAccess*>(column)->columnName());
    std::vector<std::string> missing;
    for (const std::string& name : currentColumnList_)
        if (!have.count(name)) missing.push_back(name);
    return missing;
}

std::shared_ptr<platform::Menu> KRDataColumnJSONTable::gearMenuFor(const std::vector<int64_t>& selectedRows) {
    auto menu = std::make_shared<platform::Menu>();
    // The enabled states are set by hand below, from the selection, the missing names and the
    // address.
    menu->setAutoenablesItems(false);
    // "Reload" reads the source anew, as the refresh button does.
    menu->addItem(platform::MenuItem::createWithAction("Reload", this, "refresh:"));
    auto selected = platform::MenuItem::createWithAction("Create selected columns", this, "createSelectedColumns:");
    selected->setEnabled(!selectedRows.empty());
    menu->addItem(selected);
    auto missing = platform::MenuItem::createWithAction("Create missing columns", this, "createMissingColumns:");
    missing->setEnabled(!missingNames().empty());
    menu->addItem(missing);
    menu->addItem(platform::MenuItem::separatorItem());
    auto check = platform::MenuItem::createWithAction("Check response...", this, "checkJSONResponse:");
    check->setEnabled(urlForJSON_ && !urlForJSON_->stringValue().empty());
    menu->addItem(check);
    commonEntries_.reset();
    if (auto* t = dynamic_cast<DataDocumentTable*>(table())) {
        auto common = std::make_shared<KRColumnGroupMenus>(*t, *this);
        common->addCommonDataGroupEntries(*menu);
        // Kept as a member so that the helper outlives this call.
        commonEntries_ = common;
    }
    // Adds a separator only if the menu does not already end with one, as the common entries may
    // or may not have been added.
    if (menu->numberOfItems() == 0 || !menu->items().back()->isSeparator())
        menu->addItem(platform::MenuItem::separatorItem());
    if (offersNewNote()) menu->addItem(platform::MenuItem::createWithAction("Add Note", this, "addNote:"));
    menu->addItem(platform::MenuItem::createWithAction("Help", this, "showHelp:"));
    // The menu action brings nothing but its name, so the selection is remembered here for
    // performAction.
    selectedRowsForMenu_ = selectedRows;
    return menu;
}

void KRDataColumnJSONTable::setLocalFile() {
    KRChooseDataFile(*this, document(), {}, false, [this](const std::string* path) {
        KRDocumentLink* doc = document();
        // The document is asked for again when the choice arrives, not when the chooser is opened.
        // No path leaves the address unchanged.
        if (!path || !doc || doc->isReadOnly()) return;
        doc->startingAnUndoStream();
        urlForJSON_->setStringValueRecordUndo(*path, true);
        doc->endingAnUndoStream();
    });
}

std::shared_ptr<KRJSONDebug> KRDataColumnJSONTable::checkJSONResponse() {
    const std::string address = urlString();
    if (address.empty()) return nullptr;
    if (address.rfind("https:", 0) == 0 || address.rfind("http:", 0) == 0)
        responseViewer_ = KRJSONDebug::openForRequest(address + argumentForJSON());
    else
        responseViewer_ = KRJSONDebug::createWithFile(address);
    return responseViewer_;
}

std::string KRDataColumnJSONTable::helpAddress() { return VQHelpSite::knowledgeBaseAddress("linked-files"); }

void KRDataColumnJSONTable::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "createSelectedColumns:") {
        std::vector<std::string> names;
        for (int64_t row : selectedRowsForMenu_)
            if (row >= 0 && row < int64_t(currentColumnList_.size())) names.push_back(currentColumnList_[size_t(row)]);
        createColumns(names);
    } else if (action == "createMissingColumns:") {
        createColumns(missingNames());
    } else if (action == "refresh:") {
        refresh(true);
    } else if (action == "setLocalFile:") {
        setLocalFile();
    } else if (action == "checkJSONResponse:") {
        checkJSONResponse();
    } else if (action == "addNote:") {
        addNote();
    } else if (action == "showHelp:") {
        if (!platform::Workspace::openURL(helpAddress())) VQMessageCenter::addMessage("Could not open " + helpAddress());
    } else {
        KRDataColumnCollapserOpen::performAction(action, sender);
    }
}

std::string KRDataColumnJSONTable::imageForType(const std::optional<std::string>& type) {
    // An absent type does not equal "JSON" and therefore gets the file image.
    return type == "JSON" ? "JSONGroup" : "QXBin File";
}

void KRDataColumnJSONTable::updateIcons(const std::optional<std::string>& type) {
    headerImage_ = imageForType(type);
    for (AmbrelColumn* column : columnsThatExist()) dynamic_cast<KRJSONColumnAccess*>(column)->setColumnImageForType(type);
}

// ---- the argument lines ----

void KRDataColumnJSONTable::addLine(const KRDataColumnJSONArgumentEntry* after) { addLineWithUndo(after, "Add Entry"); }

KRDataColumnJSONArgumentEntry::Ptr KRDataColumnJSONTable::addLineAfter(const KRDataColumnJSONArgumentEntry* after) {
    return std::static_pointer_cast<KRDataColumnJSONArgumentEntry>(insertLineAfter(after));
}

bool KRDataColumnJSONTable::removeLine(const KRDataColumnJSONArgumentEntry::Ptr& line) {
    return removeLineWithUndo(line, "Remove Entry");
}

KRDependencyBase* KRDataColumnJSONTable::targetForKey(const std::string& key) {
    bool handled = false;
    KRDependencyBase* line = lineForKey(key, handled);
    // A key that belongs to the lines is answered here even if its line is gone; only keys the
    // lines do not claim go to the base class.
    return handled ? line : KRDataColumnCollapserOpen::targetForKey(key);
}

std::optional<std::string> KRDataColumnJSONTable::keyForObject(const KRDependencyBase& object) {
    if (auto key = keyForLine(object)) return key;
    return KRDataColumnCollapserOpen::keyForObject(object);
}

// ---- saving ----

PropertyList KRDataColumnJSONTable::propertyListDescription(const KRSaveInfo* described) {
    PropertyList p = KRDataColumnCollapserOpen::propertyListDescription(described);
    p.set("Argument Entries", linesPropertyList(PropertyList()));
    if (currentContentType_) p.set("Current Content Type", PropertyList::string(*currentContentType_));
    // The package writer describes each column with its own save information.
    KRSaveInfo* info = const_cast<KRSaveInfo*>(described);
    if (info && !info->wrapper.empty() && shouldSaveColumns() && currentKey_ && currentContent_) {
        // The content is registered once and keeps its name for later saves, until
        // sendContentToColumns forgets it for new content.
        if (!cachedFileContainer()) setCachedFileCachedName(currentContent_, AmbrelColumn::newUUID());
        const std::string name = cacheFileUUID().value_or(AmbrelColumn::newUUID()) + ".qxbin";
        // "File" and "Key" are written together and only after the file was saved, so the settings
        // do not name a file that failed to be written.
        if (saveCachedFileToDiskInfo(name, *info)) {
            p.set("File", PropertyList::string(name));
            p.set("Key", PropertyList::string(*currentKey_));
        }
    } else if (!described && currentKey_) {
        // A description made without save information, as for a drag, carries just the key.
        // setFromPropertyListFileObject needs it before it accepts the dragged file.
        p.set("Key", PropertyList::string(*currentKey_));
    }
    return p;
}

bool KRDataColumnJSONTable::addIntoBinaryContent(KRSaveInfo& info, PropertyList& content) {
    KRDataColumnCollapserOpen::addIntoBinaryContent(info, content);
    content.set("Argument Entries", linesPropertyList(PropertyList()));
    if (currentContentType_) content.set("Current Content Type", PropertyList::string(*currentContentType_));
    if (shouldSaveColumns() && currentKey_ && currentContent_ && info.dataFile) {
        std::ifstream in(currentContent_->fileName(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.bad() && !bytes.empty()) {
            // The block is named by the digest of its bytes, so groups with identical content
            // share one block, and saving unchanged content again does not add another.
            const std::string digest = platform::Digest::sha256Hex(bytes.data(), bytes.size());
            if (!info.dataFile->containsInsideLock(digest)) info.dataFile->writeDataBlock(VQData(bytes), digest);
            // A content file that cannot be opened gives no bytes, and then neither entry is set;
            // the group is saved with its settings only.
            content.set("Current Content", PropertyList::string(digest));
            content.set("Key", PropertyList::string(*currentKey_));
        }
    }
    return true;
}

void KRDataColumnJSONTable::restoreSettings(const PropertyList& list) {
    KRDataColumnCollapserOpen::setFromPropertyList(list);
    // An empty or missing list leaves the existing lines in place, so the group does not end up
    // without any.
    if (const PropertyList* lines = list.get("Argument Entries"); lines && lines->isArray() && lines->size() > 0)
        restoreLines(lines);
    if (const PropertyList* type = list.get("Current Content Type"); type && type->isString())
        currentContentType_ = type->asString();
    // Restoring the address and the lines is not an edit. Leaving the flag up could start a fetch
    // just because a document was opened.
    argumentsMightHaveChanged_ = false;
}

// Shared end of the restoring methods; the file must not be null. It caches the file under its key
// and makes it current if it has a column list. The columns are not filled here: sendDataTo reads
// from the current content.
void KRDataColumnJSONTable::takeRestoredContent(const std::string& key, std::shared_ptr<VQContainerFileName> file) {
    auto entry = std::make_shared<KRDataColumnJSONCache>();
    entry->cacheKey = key;
    entry->resultFile = std::move(file);
    cachedContent_[key] = entry;
    auto data = VQDataFile::openFileName(entry->resultFile->fileName());
    const ContentHeader header = data ? readHeader(*data) : ContentHeader{};
    if (header.columns) {
        currentColumnList_ = *header.columns;
        currentContent_ = entry->resultFile;
        currentKey_ = key;
    }
    // The timer gets the time the content was made, not the time the document was opened.
    timer_.setLastReload(header.created != 0 ? header.created : KRReloadTimer::now());
    updateTimer_ = true;
}

void KRDataColumnJSONTable::setFromPropertyList(const PropertyList& list) {
    restoreSettings(list);
    // A group made from a drag snapshot takes the content file the drag carried.
    const std::string token = textOf(list, kDraggedContentKey);
    if (!token.empty())
        if (auto file = DraggedContent::find(token)) setFromPropertyListFileObject(list, file);
}

void KRDataColumnJSONTable::setFromPropertyListFileObject(const PropertyList& list,
                                                          std::shared_ptr<VQContainerFileName> file) {
    restoreSettings(list);
    const PropertyList* key = list.get("Key");
    // Without both a file and a key the group keeps just its settings, as content cannot be
    // matched to a source without its key.
    if (!file || !key || !key->isString()) return;
    setCachedFileCachedName(file, AmbrelColumn::newUUID());
    takeRestoredContent(key->asString(), file);
}

KRRecreateDataColumn::Ptr KRDataColumnJSONTable::toRecreateColumnForDrag(bool) {
    PropertyList settings = propertyListDescription(nullptr);
    if (currentContent_ && currentKey_)
        settings.set(kDraggedContentKey, PropertyList::string(DraggedContent::keep(currentContent_)));
    auto snapshot = KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
        name().value_or(""), type(), settings, std::nullopt, nullptr, nullptr, std::nullopt);
    snapshot->setWidth(width());
    return snapshot;
}

void KRDataColumnJSONTable::setFromPropertyListPackage(const PropertyList& list, const std::string& package) {
    restoreSettings(list);
    const std::string file = textOf(list, "File"), key = textOf(list, "Key");
    std::optional<std::string> at;
    // The name is reduced to one plain component inside the package's "JSON" folder.
    if (!file.empty() && list.get("Key") && list.get("Key")->isString() && !package.empty())
        at = AmbrelColumn::packageColumnFile(package, file, {"JSON"});
    if (!at) {
        reloadWhenPossible_ = true;
        return;
    }
    // The package's file is copied: the document may be saved over it.
    const std::string copy = VQContainerFileName::checkOutTemporaryNameWithExtension("qxbin");
    std::error_code error;
    std::filesystem::copy_file(*at, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        // A failed copy is treated like a missing file: the settings stay and a reload is noted as
        // wanted.
        reloadWhenPossible_ = true;
        return;
    }
    auto container = VQContainerFileName::createWithTemporaryFile(copy);
    comingFromCachedFileName(*at);
    takeRestoredContent(key, container);
    // The copy can succeed and still hold no readable column list; then takeRestoredContent has
    // set no current content, and a reload is noted too.
    if (!currentContent_) reloadWhenPossible_ = true;
}

void KRDataColumnJSONTable::setFromPropertyListDataFile(const PropertyList& list, VQDataStorage& file) {
    restoreSettings(list);
    const std::string digest = textOf(list, "Current Content"), key = textOf(list, "Key");
    // The key is looked up again because textOf gives an empty text for a missing one as well.
    if (digest.empty() || !list.get("Key")) return;
    auto block = file.readDataBlock(digest);
    if (!block) return;
    const std::string path = VQContainerFileName::checkOutTemporaryNameWithExtension("qxbin");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(block->data()), std::streamsize(block->size()));
    out.close();
    // Closing writes out what is still buffered, so testing the stream afterwards also catches a
    // write that fails at the very end.
    if (!out) return;
    auto container = VQContainerFileName::createWithTemporaryFile(path);
    setCachedFileCachedName(container, AmbrelColumn::newUUID());
    takeRestoredContent(key, container);
}

// A copied group becomes a plain collapser: the type is changed, and the source, its arguments and
// the references to saved content are removed, so the copy does not fetch anything.
PropertyList KRDataColumnJSONTable::versionForCopy() {
    PropertyList copy = KRDataColumnCollapserOpen::versionForCopy();
    if (PropertyList* properties = copy.get("Properties")) {
        for (const char* key : {"Argument Entries", "JSON url", "Key", "File", "Current Content Type"})
            properties->remove(key);
        properties->set("Type", PropertyList::string("Open Collapser"));
    }
    return copy;
}
