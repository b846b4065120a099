// Editing the entry list of the Import Special sheet: adding, removing,
// moving and converting entries and changing their settings, each as one
// undo step on the sheet's own undo manager (never the document's), with
// the preview recomputed once at the end of the step.
#include <algorithm>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Header.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Import.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntryRow.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportItemRegistry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportMask.h"
#include "app/Model/DataTable/AdvancedImport/KRDocumentTableSheetOutputTable.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_UIBlocks.h"
#include "platform/Symbols/Symbols.h"
#include "platform/UI/TextField.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using Items = DataDocumentTable_ImportSections::Items;

// A null item gives false here, as dynamic_cast of a null pointer yields null. Classes derived
// from T match too.
template <class T>
bool is(const std::shared_ptr<DataDocumentTable_ImportItem>& item) {
    return dynamic_cast<T*>(item.get()) != nullptr;
}

// The first position after the block of kind T that holds no import entry.
template <class Block>
int64_t endOfRunAfter(const Items& list) {
    // With the block at 3, import entries at 4 and 5 and something else at 6, i stops at 3, moves
    // past the block and then past the two entries, and the result is 6. A block with no entries
    // after it gives the position right behind it.
    size_t i = 0;
    while (i < list.size() && !is<Block>(list[i])) ++i;
    // Without such a block the answer is the end of the list, which is still a valid insert
    // position.
    if (i == list.size()) return int64_t(list.size());
    for (++i; i < list.size() && is<DataDocumentTable_ImportEntry>(list[i]);) ++i;
    return int64_t(i);
}

bool isValueType(const std::string& type) { return type == "Number" || type == "Text" || type == "Date"; }

}  // namespace

// The result is an insert position, one past the last header entry. Position 0 is skipped without
// a look at its kind, so the first item must stay ahead of the header entries. With header entries
// at 1 and 2 the result is 3; with none it is 1.
int64_t DataDocumentTable_Import::endOfHeaderEntries() const {
    if (entries_.size() < 2) return 1;
    size_t i = 1;
    while (i < entries_.size() && is<DataDocumentTable_Header>(entries_[i])) ++i;
    return int64_t(i);
}

int64_t DataDocumentTable_Import::endOfSubHeaderEntries() const {
    return endOfRunAfter<DataDocumentTable_SubHeader_UIBlock>(entries_);
}

int64_t DataDocumentTable_Import::endOfRecordEntries() const {
    return endOfRunAfter<DataDocumentTable_Record_UIBlock>(entries_);
}

namespace {
// The kind of an entry for dragging: 1 header, 2 import, 3 mask; 0 a block.
int dragKindOf(const std::shared_ptr<DataDocumentTable_ImportItem>& item) {
    // Whatever matches none of the three tests counts as a block, and the callers refuse to drag
    // it.
    if (is<DataDocumentTable_Header>(item)) return 1;
    if (is<DataDocumentTable_ImportEntry>(item)) return 2;
    if (is<DataDocumentTable_ImportMask>(item)) return 3;
    return 0;
}
}  // namespace

// A drag is allowed only when the positions are all in range and of one kind. An empty selection
// leaves kind at -1 and falls to the default case, so it gives no type.
std::optional<std::string> DataDocumentTable_Import::dragTypeFor(const std::vector<int64_t>& positions) const {
    int kind = -1;
    for (int64_t p : positions) {
        if (p < 0 || p >= int64_t(entries_.size())) return std::nullopt;
        const int k = dragKindOf(entries_[size_t(p)]);
        // kind is still -1 at the first position, so the comparison begins with the second one.
        if (k == 0 || (kind >= 0 && k != kind)) return std::nullopt;
        kind = k;
    }
    switch (kind) {
        case 1: return "KR Import Special Header";
        case 2: return "KR Import Special Record";
        case 3: return "KR Import Special Mask";
        default: return std::nullopt;
    }
}

// The pair is a first insert position and a length, not a first and a last position. Header
// entries at 1 and 2 give (1, 2), which moveEntry reads as targets 1 to 3, where 3 means behind
// the last header. Only the last position is examined, so a mixed selection has to be ruled out
// through dragTypeFor.
std::optional<std::pair<int64_t, int64_t>> DataDocumentTable_Import::restrictDragRange(
    const std::vector<int64_t>& positions) const {
    if (positions.empty() || positions.back() < 0 || positions.back() >= int64_t(entries_.size())) return std::nullopt;
    switch (dragKindOf(entries_[size_t(positions.back())])) {
        case 1: return std::make_pair<int64_t, int64_t>(1, endOfHeaderEntries() - 1);
        case 2: return std::make_pair(endOfHeaderEntries() + 2, endOfRecordEntries() - endOfHeaderEntries() - 2);
        // The item right behind the record entries is skipped, so a mask can't be dropped ahead of
        // it.
        case 3: return std::make_pair(endOfRecordEntries() + 1, endOfMaskEntries() - endOfRecordEntries() - 1);
        default: return std::nullopt;
    }
}

namespace {

std::vector<std::string> callStackNow() { return platform::Symbols::describe(platform::Symbols::currentAddresses(1)); }

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// "last stack = …" with the saved stack, then the stack now.
void reportUnbalancedStream(const std::string& text, const std::vector<std::string>& saved, const char* withoutSaved) {
    // With no earlier stack to compare against, only the short message is shown.
    if (saved.empty()) {
        VQMessageCenter::seriousErrorMessage(withoutSaved);
        return;
    }
    VQMessageCenter::addMessageLongVersion(
        text, "last stack = \n" + joinedLines(saved) + "\n stack now = \n" + joinedLines(callStackNow()));
}

}  // namespace

// Streams don't nest and there is no counter: a second start is reported and ignored, and the
// first end closes the group. Code that may run inside a user action therefore checks
// startedAnUndoStream_ first and opens a stream only when none is open, as changeEntries does.
void DataDocumentTable_Import::startingAnUndoStream() {
    if (startedAnUndoStream_) {
        // A second start keeps the one stream open.
        reportUnbalancedStream("called startedAnUndoStream twice, please report", stackAtStart_,
                               "called startedAnUndoStream twice, please report");
        return;
    }
    // Kept so that a second start can show where the open stream came from.
    stackAtStart_ = callStackNow();
    startedAnUndoStream_ = true;
    undoManager_.beginUndoGrouping();
}

// Closes the undo group, then brings the rows up to date and runs the parse that was put off
// during the stream. An end without a start is reported and leaves the undo manager alone, but the
// refresh below still runs.
void DataDocumentTable_Import::endingAnUndoStream() {
    if (startedAnUndoStream_) {
        stackAtEnd_ = callStackNow();
        undoManager_.endUndoGrouping();
    } else {
        reportUnbalancedStream("Unbalanced.  Please report along with the stack trace", stackAtEnd_,
                               "called endingAnUndoStream without startingAnUndoStream");
    }
    // Cleared before the refresh, so that needParsing no longer sees an open stream and stops
    // putting the parse off.
    startedAnUndoStream_ = false;
    // The rows follow the entries the stream changed.
    showEntriesInList();
    entryList_->forceViewReset();
    // Rows that came in the stream have their views only now.
    recalculateEntryKeyLoop();
    // However many edits asked for a parse, it runs once. While a slider is moving the request
    // stays set, and endedSliderChange picks it up.
    if (needToParse_ && !sliderIsChanging_) {
        needToParse_ = false;
        computeParsing();
    }
}

// Parses at once only when neither a stream nor a slider change is under way. Otherwise it just
// notes the request, and whichever of the two ends last does the work.
void DataDocumentTable_Import::needParsing() {
    if (startedAnUndoStream_ || sliderIsChanging_) {
        needToParse_ = true;
        return;
    }
    computeParsing();
}

// This is a flag, not a count: after two starts a single endedSliderChange ends both.
void DataDocumentTable_Import::startedSliderChange() {
    if (sliderIsChanging_) VQMessageCenter::seriousErrorMessage("Called twice");
    sliderIsChanging_ = true;
}

void DataDocumentTable_Import::endedSliderChange() {
    sliderIsChanging_ = false;
    // If a stream is still open the request is left standing for endingAnUndoStream.
    if (needToParse_ && !startedAnUndoStream_) {
        needToParse_ = false;
        computeParsing();
    }
}

// Returns one string for each parsed row, in row order. A row too short for column k, or one with
// no cell there, gives an empty string instead of being left out, so index i in the result stays
// row i of the preview. A column out of range is reported and gives an empty list.
std::vector<std::string> DataDocumentTable_Import::entriesInColumn(int64_t k) const {
    std::vector<std::string> out;
    if (k < 0 || k >= int64_t(DataDocumentTable_ImportSections::allParseControllersFrom(entries_).size())) {
        VQMessageCenter::addMessage("");
        return out;
    }
    out.reserve(preview_.parsedResult.size());
    for (const auto& row : preview_.parsedResult)
        out.push_back(size_t(k) < row.size() && row[size_t(k)] ? row[size_t(k)]->read.string : std::string());
    return out;
}

// Starts and ends a stream of its own without checking for an open one, so it must be called
// outside any stream. Undo comes back through this same method with the old name, and that call
// files the step for redo.
void DataDocumentTable_Import::setRowColumnName(const std::string& text) {
    // An unchanged name must not leave an empty step on the undo stack.
    if (text == rowColumnName_) return;
    startingAnUndoStream();
    // The record has no "Entry" key, which is how performOnController tells the row column from an
    // entry in the list. It must be built before rowColumnName_ is overwritten, as it carries the
    // old name.
    recordUndoFor(platform::PropertyList::dictionary({{"Selector", platform::PropertyList::string("setStringValue:")},
                                                      {"Entry Name", platform::PropertyList::string("Row Name")},
                                                      {"Argument", platform::PropertyList::string(rowColumnName_)}}));
    // The first column's title follows; nothing is parsed again.
    rowColumnName_ = text;
    updateColumnNames();
    endingAnUndoStream();
}

// Works like setRowColumnName, with the old state as a boolean. No parse is requested; the refresh
// at the end of the stream is all that follows.
void DataDocumentTable_Import::setRowColumnIncluded(bool included) {
    if (included == rowColumnIncluded_) return;
    startingAnUndoStream();
    recordUndoFor(platform::PropertyList::dictionary({{"Selector", platform::PropertyList::string("setState:")},
                                                      {"Entry Name", platform::PropertyList::string("Row Included")},
                                                      {"Argument", platform::PropertyList::boolean(rowColumnIncluded_)}}));
    rowColumnIncluded_ = included;
    endingAnUndoStream();
}

// Puts back a whole list and files the present one under the same command, so undo and redo are
// the same call with different snapshots. The items are built from the snapshot, so code must not
// go on using item pointers it took earlier.
void DataDocumentTable_Import::restoreEntries(const platform::PropertyList& snapshot) {
    // Taken before entries_ is replaced, or the redo step would hold the restored list.
    const platform::PropertyList now = entriesPropertyList();
    fileUndoWithCommand("restoreEntries:", &now);
    entries_ = DataDocumentTable_ImportItemRegistry::shared().itemsFromEntries(snapshot);
    showEntriesInList();
    listChanged();
    needParsing();
}

// Runs an edit of the list as one undo step. The step stores the whole list, so side effects on
// other entries, such as a mask's column choice, are undone together with the edit. The edit must
// return true if it touched anything, since otherwise no step is filed.
bool DataDocumentTable_Import::changeEntries(const std::function<bool()>& edit) {
    // Must come before edit(), which changes entries_ in place.
    const platform::PropertyList before = entriesPropertyList();
    // Inside a user action of the entry list the list's stream holds the step.
    const bool ownStream = !startedAnUndoStream_;
    if (ownStream) startingAnUndoStream();
    const bool changed = edit();
    if (changed) {
        fileUndoWithCommand("restoreEntries:", &before);
        listChanged();
        needParsing();
    }
    // Only the stream opened here is closed here; a caller's stream stays open for its further
    // edits.
    if (ownStream) endingAnUndoStream();
    return changed;
}

// Picks the end of the section that fits the type. toSubHeader matters only for value types,
// "Search" and "Skip"; header and mask types ignore it. An unknown type leaves the position at -1
// and nothing is added.
bool DataDocumentTable_Import::addEntry(const std::string& type, bool toSubHeader) {
    int64_t at = -1;
    if (type == "Header Skip" || type == "Header Search") at = endOfHeaderEntries();
    else if (type == "Mask") at = endOfMaskEntries();
    else if (isValueType(type) || type == "Search" || type == "Skip")
        at = toSubHeader ? endOfSubHeaderEntries() : endOfRecordEntries();
    return at >= 0 && insertNewEntry(type, at);
}

namespace {
// Compares addresses, not settings, so two entries with equal settings are still told apart.
// Returns -1 when the item is not in the list.
int64_t positionOfItem(const DataDocumentTable_ImportSections::Items& list, const DataDocumentTable_ImportItem* item) {
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == item; });
    return it == list.end() ? -1 : int64_t(it - list.begin());
}
}  // namespace

bool DataDocumentTable_Import::addMaskEntryAfter(const DataDocumentTable_ImportItem* mask) {
    const int64_t at = positionOfItem(entries_, mask);
    if (at < 0 || !is<DataDocumentTable_ImportMask>(entries_[size_t(at)])) {
        VQMessageCenter::addMessage("");
        return false;
    }
    return insertNewEntry("Mask", at + 1);
}

bool DataDocumentTable_Import::removeMaskEntry(const DataDocumentTable_ImportItem* mask) {
    // If the record entries end at 6, the first mask stands at 7. With 8 items in the list it is
    // the only mask and is refused; with 9 items it can go.
    const int64_t at = positionOfItem(entries_, mask);
    // The only mask entry stays: the section keeps one to fill in.
    if (at < 0 || !is<DataDocumentTable_ImportMask>(entries_[size_t(at)]) ||
        (at == endOfRecordEntries() + 1 && at + 1 == int64_t(entries_.size()))) {
        VQMessageCenter::addMessage("");
        return false;
    }
    return removeEntryAt(at);
}

bool DataDocumentTable_Import::insertNewEntry(const std::string& type, int64_t at) {
    // Only the type is given, so the other settings are left to the new item itself.
    auto item = DataDocumentTable_ImportItemRegistry::shared().controllerFromPropertyList(
        platform::PropertyList::dictionary({{"Type", platform::PropertyList::string(type)}}));
    // A type the registry can't build ends here, before any undo step is opened.
    if (!item) return false;
    if (auto* entry = dynamic_cast<DataDocumentTable_ImportEntry*>(item.get())) entry->setOpen(false);
    const bool added = changeEntries([&]() {
        // A position past the end is clamped to the end, since inserting beyond it would be
        // undefined behaviour.
        entries_.insert(entries_.begin() + std::min<int64_t>(at, int64_t(entries_.size())), item);
        return true;
    });
    // The new entry's first field is ready for typing (a mask has none).
    static const std::pair<const char*, const char*> kFirstField[] = {
        {"Header Skip", "Lines"}, {"Header Search", "Search For"}, {"Search", "Search For"}, {"Skip", "Lines"},
        {"Number", "Name"},      {"Text", "Name"},                {"Date", "Name"}};
    // This runs after changeEntries because the row, and with it the text field, may not exist
    // until the stream's end has refreshed the list. A type that is not in the table leaves the
    // typing field as it was.
    if (added)
        for (const auto& [kind, field] : kFirstField)
            if (type == kind) {
                typingField_ = TypingField{item, field};
                focusTypingField();
            }
    return added;
}

// Does nothing when the row or its field has no view yet. typingField_ is kept in that case, so a
// later call can still find the field.
void DataDocumentTable_Import::focusTypingField() {
    if (!typingField_) return;
    const auto row = rowFor(typingField_->entry.get());
    const auto text = row ? row->textField(typingField_->field) : nullptr;
    if (!text) return;
    // The window's focus goes to it, so that typing goes into it at once.
    if (std::shared_ptr<platform::Window> window = text->window(); window && !window->isClosed()) {
        window->makeFirstResponder(text.get());
        text->beginEditing();
    }
    text->selectText();
}

bool DataDocumentTable_Import::removeEntryAt(int64_t position) {
    if (position < 0 || position >= int64_t(entries_.size())) return false;
    // A shared copy, so the entry stays alive and comparable while the edit removes it from the
    // list.
    const auto item = entries_[size_t(position)];
    // These blocks mark where sections begin, and the section ends are searched for from them, so
    // they can't be removed.
    if (is<DataDocumentTable_Header_UIBlock>(item) || is<DataDocumentTable_SubHeader_UIBlock>(item) ||
        is<DataDocumentTable_Record_UIBlock>(item))
        return false;
    return changeEntries([&]() {
        // A mask that reads the removed column follows the list.
        const auto columns = DataDocumentTable_ImportSections::listOfColumnDefinitions(entries_);
        // The masks are told before the erase, while the column numbers they hold still match the
        // list. An entry without a column matches nothing, and no mask is told.
        for (size_t k = 0; k < columns.size(); ++k)
            if (columns[k] == item)
                for (const auto& e : entries_)
                    if (auto* mask = dynamic_cast<DataDocumentTable_ImportMask*>(e.get())) mask->willRemoveColumn(int(k));
        entries_.erase(entries_.begin() + position);
        return true;
    });
}

// The target is an insert position counted in the list before the entry is taken out. Both from
// and from + 1 would leave the entry where it is, so they are refused without an undo step.
bool DataDocumentTable_Import::moveEntry(int64_t from, int64_t to) {
    const int64_t n = int64_t(entries_.size());
    if (from < 0 || from >= n || to < 0 || to > n || to == from || to == from + 1) return false;
    const auto item = entries_[size_t(from)];
    // Each kind stays in its own section.
    const auto range = restrictDragRange({from});
    if (!range) return false;
    // hi is an allowed target as well: it means behind the section's last entry.
    const int64_t lo = range->first, hi = range->first + range->second;
    if (to < lo || to > hi) return false;
    const auto columnsBefore = DataDocumentTable_ImportSections::listOfColumnDefinitions(entries_);
    return changeEntries([&]() {
        entries_.erase(entries_.begin() + from);
        // Taking the entry out shifts later positions down by one. Moving A from 0 to 3 in A B C D
        // leaves B C D, then inserts at 2, giving B C A D, with A ahead of D as asked.
        entries_.insert(entries_.begin() + (to > from ? to - 1 : to), item);
        // A mask's column choice follows its entry.
        const auto columnsAfter = DataDocumentTable_ImportSections::listOfColumnDefinitions(entries_);
        // The column numbers differ from list positions, as only some entries have a column.
        // Moving the first of three columns behind the others gives k = 0 and j = 2. An item in
        // neither list gives the list size twice, so k equals j and the masks are left alone.
        const auto k = std::find(columnsBefore.begin(), columnsBefore.end(), item) - columnsBefore.begin();
        const auto j = std::find(columnsAfter.begin(), columnsAfter.end(), item) - columnsAfter.begin();
        if (k != j && size_t(k) < columnsBefore.size())
            for (const auto& e : entries_)
                if (auto* mask = dynamic_cast<DataDocumentTable_ImportMask*>(e.get())) mask->columnMovedFromTo(int(k), int(j));
        return true;
    });
}

bool DataDocumentTable_Import::convertColumnTo(const DataDocumentTable_ImportItem* entry, const std::string& type) {
    const int64_t at = positionOfItem(entries_, entry);
    if (at < 0) {
        VQMessageCenter::addMessage("Not found, please report");
        return false;
    }
    return convertEntryTo(at, type);
}

// Replaces the entry with a new object of the other type at the same position. Only entries that
// have a column type can be converted, and only to "Number", "Text" or "Date".
bool DataDocumentTable_Import::convertEntryTo(int64_t position, const std::string& type) {
    if (position < 0 || position >= int64_t(entries_.size()) || !isValueType(type)) return false;
    auto* old = dynamic_cast<DataDocumentTable_ImportEntry*>(entries_[size_t(position)].get());
    if (!old || !old->columnType()) {
        VQMessageCenter::addMessage("Not found, please report");
        return false;
    }
    // Already of that type: no step is filed.
    if (old->type() == type) return false;
    // The settings are carried over and only the type is changed, so a name, for example, survives
    // the conversion.
    platform::PropertyList settings = old->propertyList();
    settings.set("Type", platform::PropertyList::string(type));
    auto replacement = DataDocumentTable_ImportItemRegistry::shared().controllerFromPropertyList(settings);
    if (!replacement) return false;
    // A pending edit in this entry or in a mask ends before the entry goes.
    if (typingField_ && (typingField_->entry == entries_[size_t(position)] ||
                         dynamic_cast<DataDocumentTable_ImportMask*>(typingField_->entry.get())))
        typingField_.reset();
    // Both the old column list and the old entry are held here, because the edit has to look up
    // the old column number after the entry has left the list.
    const auto columnsBefore = DataDocumentTable_ImportSections::listOfColumnDefinitions(entries_);
    const auto replaced = entries_[size_t(position)];
    return changeEntries([&]() {
        entries_[size_t(position)] = replacement;
        // A mask that read the old entry reads the new one.
        const auto columnsAfter = DataDocumentTable_ImportSections::listOfColumnDefinitions(entries_);
        // An index equal to the list size means not found and is passed on as kNoColumn, so an
        // entry may lose or gain its column through the conversion.
        const auto from = std::find(columnsBefore.begin(), columnsBefore.end(), replaced) - columnsBefore.begin();
        const auto to = std::find(columnsAfter.begin(), columnsAfter.end(), replacement) - columnsAfter.begin();
        for (const auto& e : entries_)
            if (auto* mask = dynamic_cast<DataDocumentTable_ImportMask*>(e.get()))
                mask->columnListReplacedWith(size_t(from) < columnsBefore.size() ? int(from) : DataDocumentTable_ImportMask::kNoColumn,
                                             size_t(to) < columnsAfter.size() ? int(to) : DataDocumentTable_ImportMask::kNoColumn);
        return true;
    });
}

bool DataDocumentTable_Import::setEntrySetting(int64_t position, const std::string& key,
                                               const platform::PropertyList& value) {
    return applyEntrySetting(position, key, &value);
}

// A null value removes the setting. Undo needs this for a setting that did not exist before the
// change.
bool DataDocumentTable_Import::applyEntrySetting(int64_t position, const std::string& key,
                                                 const platform::PropertyList* value) {
    // The type can't be changed as a plain setting, because it decides the class of the object;
    // convertEntryTo replaces the object instead.
    if (position < 0 || position >= int64_t(entries_.size()) || key == "Type") return false;
    auto& item = *entries_[size_t(position)];
    const platform::PropertyList* old = item.settings().get(key);
    // Removing an absent setting or writing an equal value changes nothing and files no step.
    if ((!old && !value) || (old && value && *old == *value)) return false;
    // The input's own record: the entry's position, the setting and its old value.
    auto record = platform::PropertyList::dictionary(
        {{"Selector", platform::PropertyList::string(key)}, {"Entry", platform::PropertyList::integer(position)}});
    // When "Lines" is set for the first time the record has no "Argument". On undo
    // performOnController then passes null, and the setting is removed again. The old value is
    // copied here, before the item's settings are replaced.
    if (old) record.set("Argument", *old);
    // Inside a user action of the sheet its stream holds the step.
    const bool ownStream = !startedAnUndoStream_;
    if (ownStream) startingAnUndoStream();
    // The record names the entry by position, not by pointer, since restoreEntries may have put
    // other objects in the list by the time it is replayed. Steps are undone in reverse order, so
    // the position fits the list again at that point.
    recordUndoFor(record);
    platform::PropertyList settings = item.propertyList();
    if (value) settings.set(key, *value);
    else settings.remove(key);
    item.setFromPropertyList(settings);
    const bool importEntry = is<DataDocumentTable_ImportEntry>(entries_[size_t(position)]);
    if (importEntry && key == "Name") {
        // A name is only a title: the records stay as they were read.
        nameChangedForEntry(&item);
    } else {
        if (importEntry && key == "Include") reloadOutputTable();
        listChanged();
        needParsing();
    }
    if (ownStream) endingAnUndoStream();
    return true;
}

void DataDocumentTable_Import::nameChangedForEntry(const DataDocumentTable_ImportItem*) {
    listChanged();
    // Which entries have a column depends on their names.
    updateTable();
}

void DataDocumentTable_Import::reloadOutputTable() {
    // The output table may not exist yet, and then there is nothing to reload.
    if (columnOutput_) columnOutput_->reloadData();
}

// Wraps a record for one setting, so that performActionOnMe hands it to performOnController and
// not to restoreEntries.
void DataDocumentTable_Import::recordUndoFor(const platform::PropertyList& record) {
    fileUndoWithCommand("performOnController:", &record);
}

// The argument is copied into the record and the record into the closure, so the caller's data may
// go away afterwards. The closure holds a bare this, so the step must not run once this object is
// gone.
void DataDocumentTable_Import::fileUndoWithCommand(const std::string& selector, const platform::PropertyList* argument) {
    auto record = platform::PropertyList::dictionary({{"Selector", platform::PropertyList::string(selector)}});
    if (argument) record.set("CommandData", *argument);
    undoManager_.registerUndo([this, record]() { performActionOnMe(record); });
}

// Replays one filed step. The methods it reaches file their own reverse step while they work, and
// that is what makes redo possible.
void DataDocumentTable_Import::performActionOnMe(const platform::PropertyList& record) {
    const auto* selector = record.get("Selector");
    const auto* data = record.get("CommandData");
    const std::string name = selector && selector->isString() ? selector->asString() : std::string();
    if (name == "performOnController:" && data) performOnController(*data);
    else if (name == "restoreEntries:" && data) restoreEntries(*data);
    else VQMessageCenter::addMessage("");
}

void DataDocumentTable_Import::performOnController(const platform::PropertyList& record) {
    const auto* selector = record.get("Selector");
    const auto* entry = record.get("Entry");
    const auto* name = record.get("Entry Name");
    const auto* argument = record.get("Argument");
    // Entry settings are tested first and may come without an argument, which means removal. The
    // two row column cases need an argument of the right type; otherwise the record is only
    // reported.
    if (selector && selector->isString() && entry && entry->isNumber()) {
        applyEntrySetting(entry->asInteger(), selector->asString(), argument);
    } else if (name && name->isString() && name->asString() == "Row Name" && argument && argument->isString()) {
        setRowColumnName(argument->asString());
    } else if (name && name->isString() && name->asString() == "Row Included" && argument && argument->isBoolean()) {
        setRowColumnIncluded(argument->asBool());
    } else {
        VQMessageCenter::addMessage("");
    }
}
