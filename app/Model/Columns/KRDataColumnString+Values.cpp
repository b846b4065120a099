// The numbers a text column stands for ("Value Type") and its map table of
// key and value texts, with the table's edits.
#include <algorithm>
#include <cmath>
#include <set>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRColumnText.h"
#include "app/Model/Columns/KRDataColumnString.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "platform/Text/AsciiCase.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
// Marks a row or distinct text that has no number. The mask arrays carry the same fact, so a
// reader can test either one.
const double kNaN = std::nan("");
bool hasKey(const platform::PropertyList& e) { return e.get("Key") != nullptr; }
bool hasValue(const platform::PropertyList& e) { return e.get("Value") != nullptr; }
}  // namespace

// Both controllers must exist before finishConnections runs, because it dereferences them without
// a null check. valueType() and displayValues() do check, and until then they answer 1 (None) and
// false.
void KRDataColumnString::createForCommandLine() {
    AmbrelColumn::createForCommandLine();
    valueType_ = std::make_shared<KRMenuInputController>(1);
    display_ = std::make_shared<KRButtonInputController>(false);
}

void KRDataColumnString::finishConnections() {
    AmbrelColumn::finishConnections();
    // One description, built on the first call, serves every text column. The code branches on the
    // tags and not on the titles, so a changed tag must also change in the comparisons with 1, 2,
    // 3, 4 and 10 in this class.
    static const KRMenuDescription description = KRMenuOf({{std::string("None"), 1},
                                 {std::string("Row"), 2},
                                 {std::string("Sorted #"), 3},
                                 {std::string("Sequence #"), 4},
                                 KRMenuEntry::separator(),
                                 {std::string("Map"), 10}});
    valueType_->setSharedMenuDescription(description);
    connectWithName(valueType_, "Value Type");
    connectWithName(display_, "Display");
}

int32_t KRDataColumnString::valueType() const { return valueType_ ? valueType_->whichTagSelected() : 1; }
bool KRDataColumnString::displayValues() const { return display_ && display_->selected(); }
// Anything but None makes the column numeric, even a Map without entries, whose rows are then all
// masked out.
bool KRDataColumnString::isNumberColumn() { return valueType() != 1; }

// Builds two parallel arrays, the number for each row and a mask byte that is 1 where the number
// counts. Readers call this only when numberVersionUpToDate_ is false, so whatever alters the
// texts, the map or the type has to mark the numbers stale first. For None both arrays stay null.
void KRDataColumnString::recomputeNumberVersion() {
    numberVersion_.reset();
    maskForNumberVersion_.reset();
    numberVersionUpToDate_ = true;
    const int32_t tag = valueType();
    if (tag == 1) return;
    if (tag == 10) {
        // The compact form holds each distinct text once in listOfStrings_ and an index into that
        // list for each row in numberOfStringInList_. It has to be built before either is read.
        makeSureCompactVersionExists();
        int64_t n = howManyStringsInList_;
        if (numberOfStringInList_->length() < n) {
            VQMessageCenter::seriousErrorMessage("Length mismatch");
            n = numberOfStringInList_->length();
        }
        // The map is looked up once per distinct text, and the rows then copy the result by index.
        // With 1000 rows holding 3 different texts this takes 3 lookups. Texts without an entry
        // keep NaN and mask 0.
        std::vector<double> uv(listOfStrings_.size(), kNaN);
        std::vector<char> um(listOfStrings_.size(), 0);
        for (size_t k = 0; k < listOfStrings_.size(); ++k) {
            auto it = tableMap_.find(listOfStrings_[k]);
            if (it != tableMap_.end()) {
                uv[k] = it->second;
                um[k] = 1;
            }
        }
        numberVersion_ = krcol::makeNumbers(n);
        maskForNumberVersion_ = krcol::makeBytes(n);
        const int32_t* ix = numberOfStringInList_->constIntPointer();
        for (int64_t i = 0; i < n; ++i) {
            // An index of -1, or one past the list, gives NaN and mask 0 instead of reading
            // outside uv.
            bool ok = ix[i] >= 0 && size_t(ix[i]) < uv.size();
            numberVersion_->mutableDoublePointer()[i] = ok ? uv[size_t(ix[i])] : kNaN;
            maskForNumberVersion_->mutableCharPointer()[i] = ok ? um[size_t(ix[i])] : 0;
        }
        return;
    }
    int64_t n = howManyEntries();
    std::vector<double> v(size_t(n), kNaN);
    // Here the mask starts at 1 and is cleared for rows without a number, the reverse of the Map
    // branch above.
    std::vector<char> m(size_t(n), 1);
    if (tag == 2) {
        for (int64_t i = 0; i < n; ++i) v[size_t(i)] = double(i + 1);
    } else if (tag == 3 || tag == 4) {
        makeSureCompactVersionExists();
        if (numberOfStringInList_->length() < n) {
            VQMessageCenter::seriousErrorMessage("Length mismatch");
            n = numberOfStringInList_->length();
            // Both arrays shrink along with n, so numbers and mask keep the same length.
            v.resize(size_t(n));
            m.resize(size_t(n));
        }
        const int32_t* ix = numberOfStringInList_->constIntPointer();
        std::vector<double> number(listOfStrings_.size(), kNaN);
        if (tag == 3) {
            std::vector<int32_t> order(listOfStrings_.size());
            for (size_t k = 0; k < order.size(); ++k) order[k] = int32_t(k);
            // Ranks the distinct texts ignoring ASCII case. For the list "b", "A", "c" the order
            // becomes 1, 0, 2, so "b" gets 2, "A" gets 1 and "c" gets 3. Texts that differ only in
            // case still get separate numbers, in list order, because the sort is stable.
            std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
                return platform::asciiCompareIgnoringCase(listOfStrings_[size_t(a)], listOfStrings_[size_t(b)]) < 0;
            });
            for (size_t p = 0; p < order.size(); ++p) number[size_t(order[p])] = double(p + 1);
        }
        double next = 1;
        bool reported = false;
        for (int64_t i = 0; i < n; ++i) {
            int32_t k = ix[i];
            // An index of -1 means the row has no text. It is masked out quietly and uses up no
            // sequence number, while any other bad index is reported, once per run.
            if (k == -1) {
                m[size_t(i)] = 0;
                continue;
            }
            if (k < 0 || size_t(k) >= number.size()) {
                if (!reported) VQMessageCenter::seriousErrorMessage("Out of bounds");
                reported = true;
                m[size_t(i)] = 0;
                continue;
            }
            // For Sequence # a NaN means the text has not been met yet, so numbers follow first
            // appearance. Row indexes 2, 0, 2, 1 give 1, 2, 1, 3.
            if (tag == 4 && std::isnan(number[size_t(k)])) number[size_t(k)] = next++;
            v[size_t(i)] = number[size_t(k)];
        }
    } else {
        // An unknown tag leaves every row NaN and masked out.
        std::fill(m.begin(), m.end(), 0);
    }
    numberVersion_ = krcol::numbersFrom(v);
    maskForNumberVersion_ = krcol::bytesFrom(m.data(), int64_t(m.size()));
}

// Returns an empty array rather than null when there are no numbers, so callers can ask for its
// length without a check.
AmbrelColumn::Numbers KRDataColumnString::numberVersion() {
    if (valueType() == 1) return krcol::makeNumbers(0);
    if (!numberVersionUpToDate_) recomputeNumberVersion();
    return numberVersion_ ? numberVersion_ : krcol::makeNumbers(0);
}

// Callers must rule out None first, as it has no mask: the call is reported and answered with an
// empty array.
AmbrelColumn::Bytes KRDataColumnString::whichAreIncluded() {
    if (valueType() == 1) {
        VQMessageCenter::seriousErrorMessage("Should not be called (string list 4)");
        return krcol::makeBytes(0);
    }
    if (!numberVersionUpToDate_) recomputeNumberVersion();
    if (!maskForNumberVersion_) {
        VQMessageCenter::seriousErrorMessage("Should not happen");
        return krcol::makeBytes(0);
    }
    return maskForNumberVersion_;
}

std::optional<double> KRDataColumnString::valueAtRow(int64_t row) {
    if (valueType() == 1 || row < 0 || row >= howManyEntries()) return std::nullopt;
    if (!numberVersionUpToDate_) recomputeNumberVersion();
    // Numbers and mask are always built with equal length, so checking the row against the mask
    // also covers the read from numberVersion_ below.
    if (!maskForNumberVersion_ || row >= maskForNumberVersion_->length() ||
        maskForNumberVersion_->valueAtIndex(uint64_t(row)) == 0)
        return std::nullopt;
    return numberVersion_->valueAtIndex(uint64_t(row));
}

void KRDataColumnString::makeSureThingsAreUpToDate() {
    if (!numberVersionUpToDate_) recomputeNumberVersion();
}

// Gives the text to show for a row: the stored one unless Display is on and a value type is
// chosen. An empty text stays empty under every value type, so it never reads "Not mapped".
std::optional<std::string> KRDataColumnString::stringVersionForRow(int64_t row) {
    if (!displayValues() || valueType() == 1) return storedStringForRow(row);
    if (row < 0) return std::string("out of bounds");
    if (row >= howManyEntries()) return std::nullopt;
    std::string text = rowText(row);
    if (text.empty()) return std::string();
    if (valueType() == 10) {
        auto it = tableValueMap_.find(text);
        // Shows the value as it was typed, not its result: an entry with the value "1+1" shows
        // "1+1", while the number arrays hold what the expression evaluates to.
        return it == tableValueMap_.end() ? std::string("Not mapped") : it->second;
    }
    Numbers v = numberVersion();
    // The number array can be shorter than the column after a length mismatch, so the row is
    // checked again here.
    if (row >= v->length()) return std::nullopt;
    // A text that gives no number shows nothing; a stored one past the range
    // of whole numbers is written as it is rather than converted.
    const double value = v->valueAtIndex(uint64_t(row));
    if (!std::isfinite(value)) return std::string();
    char buffer[40];
    if (std::fabs(value) < 9.0e18)
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%g", value);
    return std::string(buffer);
}

// ---- the map table ------------------------------------------------------------------------

void KRDataColumnString::recomputeUpdateTable() {
    tableMap_.clear();
    tableValueMap_.clear();
    for (auto& entry : tableContent_) {
        // Copies first: setting "Valid" may move the entry's other values.
        const platform::PropertyList* k = entry.get("Key");
        const platform::PropertyList* v = entry.get("Value");
        const std::string key = k ? k->asString() : std::string();
        const std::optional<std::string> value = v ? std::optional<std::string>(v->asString()) : std::nullopt;
        // Only keys that already gave a number count as taken. With a=5 then a=7, the second entry
        // is marked invalid and 5 stands; with an a that has no value and then a=7, the second is
        // used.
        if (key.empty() || tableMap_.count(key)) {
            entry.set("Valid", platform::PropertyList::boolean(false));
            continue;
        }
        // A key still waiting for its value is valid, so it isn't drawn red, but it maps nothing.
        if (!value) {
            entry.set("Valid", platform::PropertyList::boolean(true));
            continue;
        }
        VQExprValue r = VQExpression::evaluateNumberFromString(*value);
        entry.set("Valid", platform::PropertyList::boolean(r.isNumber()));
        if (r.isNumber()) {
            tableMap_[key] = r.doubleValue();
            tableValueMap_[key] = *value;
        }
    }
    updateSerialNumberDataUnchanged();
    markNumbersStale();
}

// Drops blank entries from the end only; a blank one between filled entries stays, so the row
// numbers held by undo records keep their meaning.
void KRDataColumnString::removeEmptyTail() {
    while (!tableContent_.empty() && !hasKey(tableContent_.back()) && !hasValue(tableContent_.back()))
        tableContent_.pop_back();
}

// Copies only "Key" and "Value". "Valid" is derived and is worked out again by
// recomputeUpdateTable after reading.
platform::PropertyList KRDataColumnString::mapPlist() const {
    platform::PropertyList::Array a;
    for (const auto& e : tableContent_) {
        platform::PropertyList d = platform::PropertyList::dictionary();
        if (const platform::PropertyList* k = e.get("Key")) d.set("Key", *k);
        if (const platform::PropertyList* v = e.get("Value")) d.set("Value", *v);
        a.push_back(d);
    }
    return platform::PropertyList::array(std::move(a));
}

void KRDataColumnString::readMapFrom(const platform::PropertyList& list) {
    tableContent_.clear();
    const platform::PropertyList* map = list.get("Map");
    if (map && map->isArray()) {
        for (const auto& e : map->asArray()) {
            if (!e.isDictionary()) continue;
            platform::PropertyList entry = platform::PropertyList::dictionary();
            // A key or value that isn't a string is dropped while its entry stays, perhaps blank,
            // so the order of the others is kept.
            if (const platform::PropertyList* k = e.get("Key"); k && k->isString()) entry.set("Key", *k);
            if (const platform::PropertyList* v = e.get("Value"); v && v->isString()) entry.set("Value", *v);
            tableContent_.push_back(entry);
        }
    }
    removeEmptyTail();
    // Remembers the type in force after loading, so that entryChangedAlreadySentFor can tell when
    // a later change crosses between None and a numeric type.
    valueIsNumeric_ = valueType() != 1;
    recomputeUpdateTable();
    markNumbersStale();
    updateSerialNumberDataUnchanged();
}

// Every change to tableContent_ ends here. The tail is trimmed and the lookups rebuilt first, so
// that clients, the map table and the redrawn column see the new state.
void KRDataColumnString::refreshMap() {
    removeEmptyTail();
    recomputeUpdateTable();
    if (hasClients()) thisControllerChanged();
    if (table_) table_->reloadData();
    if (shouldShow() && displayValues())
        if (KRDataTableLink* t = table()) t->redrawDataColumn(this);
}

// Swaps in a whole list and records the old one under its own action, so undo and redo both pass
// through here. The sorts and bulk edits use it for their undo.
void KRDataColumnString::setMapList(const platform::PropertyList& entries) {
    recordUndoFor(*this, "setMapList:", platform::PropertyList::array(tableContent_));
    tableContent_ = entries.asArray();
    refreshMap();
}

// Inserts an entry and is the inverse of removeAMapLine. The record holds "Object" and "Number"; a
// missing number means row 0 and a missing object a blank entry.
void KRDataColumnString::addAMapLine(const platform::PropertyList& record) {
    int64_t row = record.get("Number") ? record.get("Number")->asInteger() : 0;
    if (row < 0) return;
    recordUndoFor(*this, "removeAMapLine:", platform::PropertyList::integer(row));
    // Pads with blank entries when the row lies past the end: with 2 entries and row 4, rows 2 and
    // 3 are added first, so the insert position exists.
    if (row > int64_t(tableContent_.size())) tableContent_.resize(size_t(row), platform::PropertyList::dictionary());
    tableContent_.insert(tableContent_.begin() + row, record.get("Object") ? *record.get("Object") : platform::PropertyList::dictionary());
    refreshMap();
}

void KRDataColumnString::replaceMapLine(const platform::PropertyList& record) {
    int64_t row = record.get("Number") ? record.get("Number")->asInteger() : 0;
    if (row < 0) return;
    // The row may be gone because refreshMap trimmed it. If clearing the only filled cell of row 2
    // shrank the table from 3 rows to 2, undoing that grows it to 3 again before the entry is put
    // back. The growth comes before the undo record, which reads this row.
    if (row >= int64_t(tableContent_.size())) tableContent_.resize(size_t(row + 1), platform::PropertyList::dictionary());
    recordUndoFor(*this, "replaceMapLine:",
                  platform::PropertyList::dictionary({{"Object", tableContent_[size_t(row)]}, {"Number", platform::PropertyList::integer(row)}}));
    tableContent_[size_t(row)] = record.get("Object") ? *record.get("Object") : platform::PropertyList::dictionary();
    refreshMap();
}

void KRDataColumnString::removeAMapLine(int64_t row) {
    if (row < 0 || row >= int64_t(tableContent_.size())) return;
    // Recorded before the erase, while the entry can still be copied.
    recordUndoFor(*this, "addAMapLine:",
                  platform::PropertyList::dictionary({{"Object", tableContent_[size_t(row)]}, {"Number", platform::PropertyList::integer(row)}}));
    tableContent_.erase(tableContent_.begin() + row);
    refreshMap();
}

// Takes one cell edit from the table. The row equal to the entry count is the empty one at the
// end, and typing there adds an entry.
void KRDataColumnString::editMapCell(int64_t row, const std::string& key, const std::string& value) {
    KRDocumentLink* doc = document();
    if ((doc && doc->isReadOnly()) || row < 0 || row > int64_t(tableContent_.size())) return;
    if (row == int64_t(tableContent_.size())) {
        if (value.empty()) return;
        startingAnUndoStream();
        tableContent_.push_back(platform::PropertyList::dictionary({{key, platform::PropertyList::string(value)}}));
        recordUndoFor(*this, "removeAMapLine:", platform::PropertyList::integer(row));
    } else {
        platform::PropertyList& entry = tableContent_[size_t(row)];
        const platform::PropertyList* now = entry.get(key);
        // Unchanged text returns before the undo stream starts, so leaving a cell without editing
        // it makes no undo step.
        if ((now && now->asString() == value) || (!now && value.empty())) return;
        startingAnUndoStream();
        recordUndoFor(*this, "replaceMapLine:",
                      platform::PropertyList::dictionary({{"Object", entry}, {"Number", platform::PropertyList::integer(row)}}));
        // Clearing a cell removes its key instead of storing an empty string, because
        // removeEmptyTail looks only at whether "Key" and "Value" are present.
        if (value.empty())
            entry.remove(key);
        else
            entry.set(key, platform::PropertyList::string(value));
    }
    refreshMap();
    endingAnUndoStream();
}

// Rows outside the entries, such as the adding row at the end, read as empty.
std::string KRDataColumnString::objectValueForTableColumnRow(const std::string& identifier, int64_t row) const {
    if (row < 0 || row >= int64_t(tableContent_.size())) return std::string();
    const platform::PropertyList* cell = tableContent_[size_t(row)].get(identifier);
    return cell && cell->isString() ? cell->asString() : std::string();
}

// Only an explicit false in "Valid" makes a row red; an entry without the mark is drawn normally.
bool KRDataColumnString::rowIsRed(int64_t row) const {
    if (row < 0 || row >= int64_t(tableContent_.size())) return false;
    const platform::PropertyList* valid = tableContent_[size_t(row)].get("Valid");
    return valid && valid->isBoolean() && !valid->asBool();
}

// Adds an entry with a key but no value for each distinct text not yet in the table. Keys are
// compared exactly, so "Red" and "red" count as two. The new entries go after the present ones,
// sorted ignoring case.
void KRDataColumnString::enforceAllEntriesMapped() {
    Strings unique = uniqueStringValues();
    std::set<std::string> have;
    for (const auto& e : tableContent_)
        if (const platform::PropertyList* k = e.get("Key"); k && !k->asString().empty()) have.insert(k->asString());
    Strings missing;
    for (const auto& u : unique)
        if (!have.count(u)) missing.push_back(u);
    if (missing.empty() || mapTableRefusesEdits()) return;
    std::stable_sort(missing.begin(), missing.end(), KRLessCaseInsensitive);
    if (table_) table_->endEditing();
    startingAnUndoStream();
    recordUndoFor(*this, "setMapList:", platform::PropertyList::array(tableContent_));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Add missing entries");
    for (const auto& m : missing) tableContent_.push_back(platform::PropertyList::dictionary({{"Key", platform::PropertyList::string(m)}}));
    refreshMap();
    endingAnUndoStream();
}

namespace {
int compareValues(const platform::PropertyList& a, const platform::PropertyList& b) {
    const platform::PropertyList* x = a.get("Value");
    const platform::PropertyList* y = b.get("Value");
    // An entry without a value sorts after those that have one, and two without are equal.
    if (!x || !y) return x ? -1 : (y ? 1 : 0);
    // Values are compared as text, not as numbers, so "10" comes before "9".
    return x->asString().compare(y->asString()) < 0 ? -1 : (x->asString() == y->asString() ? 0 : 1);
}
int compareKeys(const platform::PropertyList& a, const platform::PropertyList& b) {
    return platform::asciiCompareIgnoringCase(a.get("Key") ? a.get("Key")->asString() : "", b.get("Key") ? b.get("Key")->asString() : "");
}
}  // namespace

void KRDataColumnString::sortByValue() {
    if (mapTableRefusesEdits()) return;
    // An open cell editor is closed before the rows move, because an edit is stored by row number
    // and could otherwise reach a different entry.
    if (table_) table_->endEditing();
    startingAnUndoStream();
    recordUndoFor(*this, "setMapList:", platform::PropertyList::array(tableContent_));
    std::stable_sort(tableContent_.begin(), tableContent_.end(), [](const platform::PropertyList& a, const platform::PropertyList& b) {
        int c = compareValues(a, b);
        // Equal values fall back to the key, and entries equal in both keep their order.
        return c != 0 ? c < 0 : compareKeys(a, b) < 0;
    });
    refreshMap();
    endingAnUndoStream();
}

void KRDataColumnString::sortAlphabetically() {
    if (mapTableRefusesEdits()) return;
    if (table_) table_->endEditing();
    startingAnUndoStream();
    recordUndoFor(*this, "setMapList:", platform::PropertyList::array(tableContent_));
    std::stable_sort(tableContent_.begin(), tableContent_.end(), [](const platform::PropertyList& a, const platform::PropertyList& b) {
        // Keys that differ only in ASCII case count as equal here, so their values decide. An
        // entry without a key compares as an empty text and comes first.
        int c = compareKeys(a, b);
        return c != 0 ? c < 0 : compareValues(a, b) < 0;
    });
    refreshMap();
    endingAnUndoStream();
}

void KRDataColumnString::setValuesTo123() {
    if (mapTableRefusesEdits()) return;
    if (table_) table_->endEditing();
    startingAnUndoStream();
    recordUndoFor(*this, "setMapList:", platform::PropertyList::array(tableContent_));
    if (platform::UndoManager* undo = undoManager()) undo->setActionName("Set values to 1,2,3,...");
    // Numbers follow the present order of the table and replace all earlier values, so sorting
    // first decides which key gets 1.
    for (size_t i = 0; i < tableContent_.size(); ++i) tableContent_[i].set("Value", platform::PropertyList::string(std::to_string(i + 1)));
    refreshMap();
    endingAnUndoStream();
}

void KRDataColumnString::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    KRDataTableLink* t = table();
    if (supplier == display_.get()) {
        // Redraws whichever way Display was switched, since turning it off has to bring the stored
        // texts back. The redraw below runs only while values are shown.
        if (shouldShow() && t) t->redrawDataColumn(this);
        updateSerialNumberDataUnchanged();
    }
    if (shouldShow() && displayValues() && t) t->redrawDataColumn(this);
    if (supplier == valueType_.get()) {
        markNumbersStale();
        bool numeric = valueType() != 1;
        // The table's column cache is cleared only when the column starts or stops being numeric:
        // None to Row clears it, Row to Map does not. The comparison needs the old
        // valueIsNumeric_, so that is updated afterwards.
        if (numeric != valueIsNumeric_ && t) t->clearColumnCache();
        valueIsNumeric_ = numeric;
        updateSerialNumberDataUnchanged();
        if (t) t->updateColumnExpressions();
        updateTableView();
    }
    AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
}
