/*
 * Keeps an ordered list of rows and derives from it two parallel lists, two maps formed by
 * recomputeUpdateTable, and four lookup maps that wait for a request. A change to the rows must
 * clear the cached maps, rebuild the lists and reload the table; edits also tell the clients. The
 * editing operations record their inverse by name with a property list argument, and
 * performOperation turns such a name back into a method call. Loading from a property list records
 * no undo step and tells no client.
 */
#include "app/Settings/InputControllers/KRStringMappingTable.h"

#include <algorithm>
#include <cmath>

#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
// These two entries are derived from the texts. Rows handed to undo carry them along, so undoing
// an edit brings the numbers back without evaluating the texts again.
const std::string kKeyNumber = "Key Number";
const std::string kValueNumber = "Value Number";

// Nothing is returned both for an absent entry and for one that is not a string. An entry holding
// an empty string still counts as a text here, so callers that care test for that as well.
std::optional<std::string> textOf(const platform::PropertyList& row, const std::string& key) {
    const platform::PropertyList* v = row.get(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->asString();
}

std::optional<double> numberOf(const platform::PropertyList& row, const std::string& key) {
    const platform::PropertyList* v = row.get(key);
    if (!v || !v->isNumber()) return std::nullopt;
    return v->asReal();
}

// Sets the text of a cell and its number (left out when the text gives none).
void setCell(platform::PropertyList& row, const std::string& key, const std::string& numberKey, const std::string& text) {
    row.set(key, platform::PropertyList::string(text));
    // The number entry must follow the text. When the new text gives no number, the old entry is
    // removed; otherwise the number maps would go on using the number of the previous text, and
    // cellIsRed would not mark the cell.
    VQExprValue value = VQExpression::evaluateString(text);
    if (value.isNumber())
        row.set(numberKey, platform::PropertyList::real(value.doubleValue()));
    else
        row.remove(numberKey);
}

// Both entries go together: a number left without its text would still be found by numberOf.
void clearCell(platform::PropertyList& row, const std::string& key, const std::string& numberKey) {
    row.remove(key);
    row.remove(numberKey);
}

// Tests presence, not content. This works for rows from rowWith and from cell edits because those
// leave an empty text out instead of storing it.
bool isEmptyRow(const platform::PropertyList& row) { return !row.get("Key") && !row.get("Value"); }

// Whatever is not the key column gets the value's number entry, so the identifier has to be
// checked before the call, as setObjectValueForTableColumnRow does.
const std::string& numberKeyFor(const std::string& identifier) {
    return identifier == KRStringMappingTable::kKey ? kKeyNumber : kValueNumber;
}
}  // namespace

KRStringMappingTable::KRStringMappingTable() : missingValue_(std::make_shared<KRTextInputController>("")) {}

KRStringMappingTable::~KRStringMappingTable() {
    // The table may outlive its data source (the panel keeps it).
    if (table_ && table_->dataSource() == this) table_->setDataSource(nullptr);
    // The comparison with this matters because another input may have taken the table over in the
    // meantime; its connection must survive the destruction of this one.
    if (table_ && table_->target() == this) table_->setTarget(nullptr);
}

void KRStringMappingTable::finishConnections() {
    // A second call must do nothing, since the code below empties the rows and would throw away
    // what was loaded after the first call.
    if (connectionsFinished_) return;
    connectionsFinished_ = true;
    tableContent_.clear();
    clearCache();
    connectWithName(missingValue_, "Missing");
}


// ---- what the owners read and set ---------------------------------------------------------

std::string KRStringMappingTable::missing() const { return missingValue_->stringValue(); }

void KRStringMappingTable::setMapIntoValues(bool flag) {
    if (flag == mapIntoValues_) return;
    mapIntoValues_ = flag;
    // The key and value lists follow the flag; the four maps do not depend on it.
    recomputeUpdateTable();
    // Cells have to be drawn again even where no list entry changed, because cellIsRed reads the
    // flag.
    reload();
}

// A reload is enough here: recomputeUpdateTable does not read this flag, while cellIsRed does for
// the key column.
void KRStringMappingTable::setMapFromValues(bool flag) {
    if (flag == mapFromValues_) return;
    mapFromValues_ = flag;
    reload();
}

// With neither text the result is an empty dictionary, not nothing, so a blank row can hold its
// place between filled ones.
platform::PropertyList KRStringMappingTable::rowWith(const std::optional<std::string>& key,
                                           const std::optional<std::string>& value) {
    platform::PropertyList row = platform::PropertyList::dictionary();
    if (key && !key->empty()) setCell(row, kKey, kKeyNumber, *key);
    if (value && !value->empty()) setCell(row, kValue, kValueNumber, *value);
    return row;
}

// Has to run whenever tableContent_ changes, as the builders run just when a map is unset.
// Resetting differs from emptying: an empty map is a valid result for a table without usable rows
// and is not built again.
void KRStringMappingTable::clearCache() {
    textToText_.reset();
    textToValue_.reset();
    valueToText_.reset();
    valueToValue_.reset();
}

void KRStringMappingTable::removeEmptyTail() {
    while (!tableContent_.empty() && isEmptyRow(tableContent_.back())) tableContent_.pop_back();
}

// The two lists stay parallel, index by index. A key without a value still gets a place, with an
// empty string in valueList_, but no map entry: the rows (a, no value) and (b, "x") give the lists
// [a, b] and ["", "x"], and in text mode the map holds b alone.
void KRStringMappingTable::recomputeUpdateTable() {
    tableMap_.clear();
    tableValueMap_.clear();
    keyList_.clear();
    valueList_.clear();
    for (const platform::PropertyList& row : tableContent_) {
        auto key = textOf(row, kKey);
        if (!key || key->empty() || tableMap_.count(*key)) continue;
        auto value = textOf(row, kValue);
        keyList_.push_back(*key);
        valueList_.push_back(value.value_or(std::string()));
        if (!value) continue;
        if (mapIntoValues_) {
            // The text is evaluated anew here instead of taking the row's number entry. In number
            // mode a value that gives no number is left out of both maps, though its key stays in
            // the lists.
            VQExprValue number = VQExpression::evaluateNumberFromString(*value);
            if (number.isNumber()) {
                tableMap_[*key] = number.doubleValue();
                tableValueMap_[*key] = *value;
            }
        } else {
            tableValueMap_[*key] = *value;
        }
    }
}

// The first row of a key that has a value gives the text; the first that has a number gives the number.
void KRStringMappingTable::buildTextMaps() {
    std::map<std::string, std::string> texts;
    std::map<std::string, double> numbers;
    for (const platform::PropertyList& row : tableContent_) {
        auto key = textOf(row, kKey);
        auto value = textOf(row, kValue);
        if (!key || key->empty() || !value) continue;
        // emplace keeps an entry that is already there, which is what makes the first row win. The
        // two maps may draw on different rows: if a key comes first with a text that gives no
        // number and then with "5", it maps to the first text in one map and to 5 in the other.
        texts.emplace(*key, *value);
        if (auto n = numberOf(row, kValueNumber)) numbers.emplace(*key, *n);
    }
    // One pass fills both maps, so a request for either saves the work for the other.
    textToText_ = std::move(texts);
    textToValue_ = std::move(numbers);
}

// Keys by their number: 1 and 1.0 are one key. A key whose number is NaN matches nothing.
void KRStringMappingTable::buildValueMaps() {
    std::map<double, std::string> texts;
    std::map<double, double> numbers;
    for (const platform::PropertyList& row : tableContent_) {
        auto key = numberOf(row, kKeyNumber);
        auto value = textOf(row, kValue);
        // NaN has to stay out of a std::map: it is neither less nor greater than another number,
        // which breaks the ordering the map relies on for searching and inserting.
        if (!key || std::isnan(*key) || !value) continue;
        // With the rows ("1", "a") and ("1.0", "b"), the key 1 maps to "a", as the second emplace
        // finds the place taken.
        texts.emplace(*key, *value);
        if (auto n = numberOf(row, kValueNumber)) numbers.emplace(*key, *n);
    }
    valueToText_ = std::move(texts);
    valueToValue_ = std::move(numbers);
}

// The reference points into the cache and ends with the next clearCache, so a caller should ask
// again after a change and not hold on to it.
const std::map<std::string, std::string>& KRStringMappingTable::mapFromTextToText() {
    if (!textToText_) buildTextMaps();
    return *textToText_;
}

const std::map<std::string, double>& KRStringMappingTable::mapFromTextToValue() {
    if (!textToValue_) buildTextMaps();
    return *textToValue_;
}

const std::map<double, std::string>& KRStringMappingTable::mapFromValueToText() {
    if (!valueToText_) buildValueMaps();
    return *valueToText_;
}

const std::map<double, double>& KRStringMappingTable::mapFromValueToValue() {
    if (!valueToValue_) buildValueMaps();
    return *valueToValue_;
}

// ---- editing operations ------------------------------------------------------------------

platform::PropertyList KRStringMappingTable::objectAndNumber(const platform::PropertyList& row, int64_t index) {
    // The argument form shared by addAMapLine and replaceMapLine: the whole row and its zero-based
    // index.
    return platform::PropertyList::dictionary({{"Object", row}, {"Number", platform::PropertyList::integer(index)}});
}

void KRStringMappingTable::announceChange() {
    if (hasClients()) thisControllerChanged();
}

// The order matters. Clients told of the change may ask for maps or lists at once, so the cache is
// cleared, the tail trimmed and the lists rebuilt before the announcement. The callers that insert
// or set rows pass false, so that the list keeps exactly the rows and indexes they gave it.
void KRStringMappingTable::afterEdit(bool trim) {
    clearCache();
    if (trim) removeEmptyTail();
    recomputeUpdateTable();
    announceChange();
    reload();
}

void KRStringMappingTable::setMapList(const Rows& rows) {
    // Recorded before the assignment, while tableContent_ still holds the rows to return to. Undo
    // calls this method again, which records the replaced rows in turn.
    recordUndoWithMethodArgument("setMapList:", platform::PropertyList::array(tableContent_));
    tableContent_ = rows;
    afterEdit(false);
}

void KRStringMappingTable::addAMapLine(const platform::PropertyList& argument) {
    const platform::PropertyList* row = argument.get("Object");
    const platform::PropertyList* number = argument.get("Number");
    if (!row || !row->isDictionary() || !number || !number->isNumber()) return;
    // A negative index becomes 0, and a gap is filled with empty rows. With two filled rows and
    // index 4, two empty rows are added and the new one lands at 4; undoing removes it, and the
    // trim in removeAMapLine takes the two fillers away too.
    const int64_t index = std::max<int64_t>(number->asInteger(), 0);
    while (int64_t(tableContent_.size()) < index) tableContent_.push_back(platform::PropertyList::dictionary());
    tableContent_.insert(tableContent_.begin() + index, *row);
    recordUndoWithMethodArgument("removeAMapLine:", platform::PropertyList::integer(index));
    afterEdit(false);
}

void KRStringMappingTable::removeAMapLine(int64_t index) {
    if (index < 0 || index >= int64_t(tableContent_.size())) return;
    // The row must be read before it is erased. Removing the last of (a), (empty), (b) also trims
    // the empty row and leaves one; the recorded addAMapLine with index 2 pads the list again and
    // restores all three.
    recordUndoWithMethodArgument("addAMapLine:", objectAndNumber(tableContent_[size_t(index)], index));
    tableContent_.erase(tableContent_.begin() + index);
    afterEdit(true);
}

void KRStringMappingTable::replaceMapLine(const platform::PropertyList& argument) {
    const platform::PropertyList* row = argument.get("Object");
    const platform::PropertyList* number = argument.get("Number");
    if (!row || !row->isDictionary() || !number || !number->isNumber()) return;
    // The row may no longer exist: clearing the last row of two trims it away, and the undo then
    // asks for index 1 of a list of one. Padding until the index exists lets the old row be put
    // back.
    const int64_t index = std::max<int64_t>(number->asInteger(), 0);
    while (int64_t(tableContent_.size()) <= index) tableContent_.push_back(platform::PropertyList::dictionary());
    recordUndoWithMethodArgument("replaceMapLine:", objectAndNumber(tableContent_[size_t(index)], index));
    tableContent_[size_t(index)] = *row;
    afterEdit(true);
}

namespace {
// The names must match those given to recordUndoWithMethodArgument letter by letter, or an undo
// step would not find its method.
const KROperationTable<KRStringMappingTable>& mapOperations() {
    static const KROperationTable<KRStringMappingTable> table{
        {"setMapList:",
         [](KRStringMappingTable& self, const platform::PropertyList& a) {
             KRStringMappingTable::Rows rows;
             // Elements that are not dictionaries are dropped. An argument that is not an array
             // leaves no rows, so the call empties the table, as an undo step like any other.
             if (a.isArray())
                 for (const platform::PropertyList& row : a.asArray())
                     if (row.isDictionary()) rows.push_back(row);
             self.setMapList(rows);
         }},
        {"addAMapLine:", [](KRStringMappingTable& self, const platform::PropertyList& a) { self.addAMapLine(a); }},
        {"removeAMapLine:",
         [](KRStringMappingTable& self, const platform::PropertyList& a) {
             if (a.isNumber()) self.removeAMapLine(a.asInteger());
         }},
        {"replaceMapLine:", [](KRStringMappingTable& self, const platform::PropertyList& a) { self.replaceMapLine(a); }},
    };
    return table;
}
}  // namespace

bool KRStringMappingTable::answersOperation(const std::string& operation) const {
    return mapOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRStringMappingTable::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return mapOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}

// ---- the table view's data source ----------------------------------------------------------

std::string KRStringMappingTable::objectValueForTableColumnRow(const std::string& identifier, int64_t row) const {
    // The extra row at the end has the index tableContent_.size() and therefore reads as empty.
    if (row < 0 || row >= int64_t(tableContent_.size())) return {};
    return textOf(tableContent_[size_t(row)], identifier).value_or(std::string());
}

bool KRStringMappingTable::refusesEdits() {
    KRDocumentLink* doc = document();
    return doc && doc->isReadOnly();
}

void KRStringMappingTable::setObjectValueForTableColumnRow(const std::string& text, const std::string& identifier,
                                                           int64_t row) {
    if (identifier != kKey && identifier != kValue) return;
    // Here the index of the extra row is allowed, unlike in the reading methods. An edit arriving
    // while an undo runs is dropped, as it would record steps of its own in the middle of it.
    if (refusesEdits() || isUndoing() || row < 0 || row > int64_t(tableContent_.size())) return;
    const std::string& numberKey = numberKeyFor(identifier);
    if (row == int64_t(tableContent_.size())) {
        if (text.empty()) return;
        startingAnUndoStream();
        platform::PropertyList fresh = platform::PropertyList::dictionary();
        setCell(fresh, identifier, numberKey, text);
        tableContent_.push_back(fresh);
        recordUndoWithMethodArgument("removeAMapLine:", platform::PropertyList::integer(row));
    } else {
        platform::PropertyList& current = tableContent_[size_t(row)];
        auto old = textOf(current, identifier);
        // An absent entry and an empty text count as the same. Returning before the undo stream
        // starts keeps a cell that was merely visited from leaving an undo step.
        if ((old && *old == text) || (!old && text.empty())) return;
        startingAnUndoStream();
        // Taken before the cell changes. The reference current stays valid up to afterEdit, which
        // may drop the row it refers to.
        recordUndoWithMethodArgument("replaceMapLine:", objectAndNumber(current, row));
        if (text.empty())
            clearCell(current, identifier, numberKey);
        else
            setCell(current, identifier, numberKey, text);
    }
    afterEdit(true);
    endingAnUndoStream();
}

// An empty cell is not red, even where a number is expected; it takes a text without a number
// entry beside it.
bool KRStringMappingTable::cellIsRed(const std::string& identifier, int64_t row) const {
    if (row < 0 || row >= int64_t(tableContent_.size())) return false;
    const platform::PropertyList& r = tableContent_[size_t(row)];
    if (identifier == kKey) return mapFromValues_ && r.get(kKey) && !r.get(kKeyNumber);
    if (identifier == kValue) return mapIntoValues_ && r.get(kValue) && !r.get(kValueNumber);
    return false;
}

// ---- property lists ------------------------------------------------------------------------

platform::PropertyList KRStringMappingTable::propertyList(const platform::PropertyList& context) {
    platform::PropertyList p = KRInputController::propertyList(context);
    platform::PropertyList map = platform::PropertyList::array();
    for (const platform::PropertyList& row : tableContent_) {
        // A row without texts is saved as an empty dictionary, so the rows after it keep their
        // positions when read back.
        platform::PropertyList saved = platform::PropertyList::dictionary();
        if (auto key = textOf(row, kKey)) saved.set(kKey, platform::PropertyList::string(*key));
        if (auto value = textOf(row, kValue)) saved.set(kValue, platform::PropertyList::string(*value));
        map.push(saved);
    }
    p.set("Map", map);
    return p;
}

void KRStringMappingTable::setFromPropertyList(const platform::PropertyList& value) {
    if (value.isNone()) return;
    KRInputController::setFromPropertyList(value);
    const platform::PropertyList* list = nullptr;
    if (value.isArray()) {
        list = &value;
    } else if (value.isDictionary()) {
        list = value.get("Map");
        // A dictionary without a "Map" array leaves the rows as they are, although the base class
        // has already taken its part of the value.
        if (!list || !list->isArray()) return;
    } else {
        VQMessageCenter::seriousErrorMessage("Unexpected type");
        return;
    }
    clearCache();
    tableContent_.clear();
    for (const platform::PropertyList& element : list->asArray()) {
        if (!element.isDictionary()) continue;
        const platform::PropertyList* key = element.get(kKey);
        // "Match" is read as the key text when there is no "Key" entry; propertyList writes "Key".
        if (!key) key = element.get("Match");
        const platform::PropertyList* text = element.get(kValue);
        // rowWith works the numbers out again from the texts. A key or value that is not a string
        // counts as missing, which can leave an empty row.
        tableContent_.push_back(rowWith(key && key->isString() ? std::optional(key->asString()) : std::nullopt,
                                        text && text->isString() ? std::optional(text->asString()) : std::nullopt));
    }
    removeEmptyTail();
    recomputeUpdateTable();
    reload();
}
