/*
 * Turns the rows of one column into texts or numbers through a table, a pair of key and value
 * columns, or intervals. Value getters call bringUpToDate(), which gathers what the result depends
 * on into a State and computes again when that differs from the last one. Text results are kept as
 * a sorted list of distinct texts with an index into it per row, where -1 means no text; number
 * results are kept as values with a mask. The numbers that mapped texts may stand for are filled
 * in separately, for table and column mappings not before they are asked for.
 */
#include "app/Model/Columns/Computed/KRDataColumnMapStrings.h"

#include <cmath>

#include "app/Model/CommandBase/KRMappingControls.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/Computed/KRComputedNumbersColumn.h"
#include "app/Model/Columns/Computed/KRDataColumnNumberFromString.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRIntervalMappingTable.h"
#include "app/Settings/InputControllers/KRMappingTexts.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRStringMappingTable.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {
bool toText(int32_t type) { return type == KRDataColumnMapStrings::kTextToText || type == KRDataColumnMapStrings::kValueToText; }

// A row's key: its text (none when empty) or its number (none when it has none, or NaN).
std::optional<std::string> keyOf(AmbrelColumn& c, int64_t row, const std::string*) {
    auto text = c.stringVersionForRow(row);
    if (!text || text->empty()) return std::nullopt;
    return text;
}
std::optional<double> keyOf(AmbrelColumn& c, int64_t row, const double*) {
    auto v = c.valueAtRow(row);
    // NaN must not reach the maps: it is neither less nor greater than another number, so a lookup
    // with it would seem to match an existing key.
    if (!v || std::isnan(*v)) return std::nullopt;
    return v;
}

// Keeps two kinds of misses apart: a row without a key stays empty, while a row whose key is not
// in the map gets the missing value. With the map {"a": "x"} and the missing value "?", the rows
// "a", "" and "b" give "x", nothing and "?".
template <class K, class V>
std::vector<std::optional<V>> lookUp(AmbrelColumn& input, const std::map<K, V>& map, const std::optional<V>& missing) {
    // A negative count would turn into a huge size in the cast below.
    const int64_t n = std::max<int64_t>(input.howManyEntries(), 0);
    std::vector<std::optional<V>> out(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        // The null pointer is not read. Its type picks the text or the number version of keyOf(),
        // since overloads cannot differ by return type alone.
        auto key = keyOf(input, i, static_cast<const K*>(nullptr));
        if (!key) continue;
        // Numbers match when they are exactly equal: a row holding 0.1 + 0.2 does not find the key
        // 0.3.
        auto it = map.find(*key);
        out[size_t(i)] = it != map.end() ? std::optional<V>(it->second) : missing;
    }
    return out;
}

// Each distinct text of a column looked up once.
template <class V>
std::vector<std::optional<V>> lookUpEach(const std::vector<std::string>& keys, const std::map<std::string, V>& map,
                                         const std::optional<V>& missing) {
    // The results keep the order and length of the keys, because setTextsOfDistinct() pairs them
    // with the distinct texts by position.
    std::vector<std::optional<V>> out;
    out.reserve(keys.size());
    for (const std::string& key : keys) {
        auto it = map.find(key);
        out.push_back(it != map.end() ? std::optional<V>(it->second) : missing);
    }
    return out;
}

// A key column and a value column as a map: the first row of a key that has a value decides.
template <class K, class V>
std::map<K, V> mapOfColumns(AmbrelColumn& keys, AmbrelColumn& values) {
    std::map<K, V> map;
    // Rows past the end of the shorter column have no partner and are left out.
    const int64_t n = std::min(keys.howManyEntries(), values.howManyEntries());
    for (int64_t i = 0; i < n; ++i) {
        auto key = keyOf(keys, i, static_cast<const K*>(nullptr));
        auto value = keyOf(values, i, static_cast<const V*>(nullptr));
        // emplace() leaves an existing key alone, which is what makes the first row win. Keys a,
        // a, b with the values none, 1, 2 give a = 1 and b = 2; a further row a = 5 would change
        // nothing.
        if (key && value) map.emplace(*key, *value);
    }
    return map;
}

// Reads the table's missing text for mappings into numbers. An empty text, or one that does not
// evaluate to a number, gives none, and unmatched rows then stay empty.
std::optional<double> numberOfText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    VQExprValue v = VQExpression::evaluateNumberFromString(text);
    return v.isNumber() ? std::optional(v.doubleValue()) : std::nullopt;
}
}  // namespace

KRDataColumnMapStrings::~KRDataColumnMapStrings() = default;

void KRDataColumnMapStrings::createForCommandLine() {
    KRComputedColumnBase::createForCommandLine();
    method_ = std::make_shared<KRMenuInputController>(kTable);
    type_ = std::make_shared<KRMenuInputController>(kTextToText);
    table_ = std::make_shared<KRStringMappingTable>();
    intervals_ = std::make_shared<KRIntervalMappingTable>();
    // The loop goes over the addresses of the members, so the new selectors land in the members
    // themselves and not in copies.
    for (auto* selector : {&column_, &keyColumn_, &valueColumn_}) {
        *selector = std::make_shared<KRColumnSelectorController>();
        (*selector)->shouldAllowStringColumns();
    }
}

void KRDataColumnMapStrings::finishConnections() {
    KRComputedColumnBase::finishConnections();
    method_->setSharedMenuDescription(KRMenuOf({{"Table", kTable}, {"Key and Value Columns", kColumns},
                                                {"Intervals", kIntervals}}));
    connectWithName(method_, "Mapping Method");
    type_->setSharedMenuDescription(KRMenuOf({{"Text to Text", kTextToText}, {"Text to Number", kTextToValue},
                                              {"Number to Text", kValueToText}, {"Number to Number", kValueToValue}}));
    connectWithName(type_, "Mapping Type");
    connectWithName(table_, "Table");
    connectWithName(intervals_, "Interval Map");
    // These three names are used again by selectorNamed(), setFromPropertyList() and
    // entryChangedAlreadySentFor(), so they have to change together.
    connectWithName(column_, "Column");
    connectWithName(keyColumn_, "Key Column");
    connectWithName(valueColumn_, "Value Column");
}

AmbrelColumn* KRDataColumnMapStrings::selected(KRColumnSelectorController& selector) {
    auto* c = dynamic_cast<AmbrelColumn*>(selector.selectedColumn());
    // Choosing the column itself counts as choosing none, so it does not map its own rows.
    return c == this ? nullptr : c;
}

KRColumnSelectorController* KRDataColumnMapStrings::selectorNamed(const std::string& name) const {
    if (name == "Column") return column_.get();
    if (name == "Key Column") return keyColumn_.get();
    if (name == "Value Column") return valueColumn_.get();
    return nullptr;
}

// Tells a choice that cannot be found from no choice at all: the document named a column, yet the
// selector has none. The first is reported as an error by compute(), the second just leaves the
// column empty.
bool KRDataColumnMapStrings::chosenButMissing(const std::string& name) {
    KRColumnSelectorController* selector = selectorNamed(name);
    return selector && storedReferences_.count(name) && !selector->selectedColumn();
}

void KRDataColumnMapStrings::setFromPropertyList(const platform::PropertyList& list) {
    KRComputedColumnBase::setFromPropertyList(list);
    storedReferences_.clear();
    for (const char* name : {"Column", "Key Column", "Value Column"}) {
        const platform::PropertyList* stored = list.get(name);
        if (!stored) continue;
        // A reference is stored either as a dictionary with a "Number" or as the bare number. Both
        // {"Number": 3} and 3 are remembered, and -1 is taken as no choice. The whole entry is
        // kept, so it can be written back unchanged.
        const platform::PropertyList* number = stored->isDictionary() ? stored->get("Number") : stored;
        if (number && number->isNumber() && number->asInteger() >= 0) storedReferences_[name] = *stored;
    }
    upToDate_ = false;
    // The kind is noted after the method and type have been read, so that the first later change
    // is compared with the loaded kind and not with the default one.
    wasText_ = isStringColumn();
}

platform::PropertyList KRDataColumnMapStrings::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = KRComputedColumnBase::propertyListDescription(info);
    // A reference that still finds no column is written back as it was read; otherwise saving
    // would lose the choice. A reference that found its column is described by its selector.
    for (const auto& [name, stored] : storedReferences_)
        if (chosenButMissing(name)) p.set(name, stored);
    return p;
}

void KRDataColumnMapStrings::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A choice made after reading replaces what was read.
    for (const char* name : {"Column", "Key Column", "Value Column"})
        if (supplier && supplier == selectorNamed(name)) storedReferences_.erase(name);
    // Another method or type may make a text column a number column: settings that filter by kind look again.
    if (supplier && (supplier == method_.get() || supplier == type_.get()) && isStringColumn() != wasText_) {
        // The condition has just shown that the kind differs from the noted one, so flipping the
        // flag gives the new kind. It is flipped even when no notice can go out because the column
        // has no place in a table yet.
        wasText_ = !wasText_;
        KRDocumentLink* doc = document();
        KRDataTableLink* t = table();
        if (auto at = t ? t->locationOfColumn(this) : std::nullopt; doc && at)
            doc->performSelectorOnAllListenersWithObject(KRDocumentNotice::ColumnTypeMightHaveChanged,
                                                         &KRDocumentListener::columnTypeMightHaveChanged, *at);
    }
    KRComputedColumnBase::entryChangedAlreadySentFor(supplier, visited);
    // Comes last, as it may rebuild the panel for a newly chosen method.
    settingsChanged(supplier);
}

AmbrelColumn* KRDataColumnMapStrings::inputColumn() { return selected(*column_); }
AmbrelColumn* KRDataColumnMapStrings::keyColumn() { return selected(*keyColumn_); }
AmbrelColumn* KRDataColumnMapStrings::valueColumn() { return selected(*valueColumn_); }

void KRDataColumnMapStrings::setInputColumn(AmbrelColumn* column) {
    // Forgetting the stored reference first means that passing null gives a column without input,
    // not an error about a missing one.
    storedReferences_.erase("Column");
    column_->setSelectedColumnWithoutUndo(column);
    upToDate_ = false;
}

int32_t KRDataColumnMapStrings::method() const { return method_->whichTagSelected(); }
int32_t KRDataColumnMapStrings::mapType() const { return type_->whichTagSelected(); }

// Picks the mapping type from the kinds of the two columns: text keys with number values give
// kTextToValue. A null column counts as one of numbers here.
void KRDataColumnMapStrings::setMapColumnFromTo(AmbrelColumn* column, AmbrelColumn* keys, AmbrelColumn* values) {
    const bool textKeys = keys && keys->isStringColumn();
    const bool textValues = values && values->isStringColumn();
    method_->setTagNoNotification(kColumns);
    type_->setTagNoNotification(textKeys ? (textValues ? kTextToText : kTextToValue)
                                         : (textValues ? kValueToText : kValueToValue));
    storedReferences_.clear();
    keyColumn_->setSelectedColumnWithoutUndo(keys);
    valueColumn_->setSelectedColumnWithoutUndo(values);
    column_->setSelectedColumnWithoutUndo(column);
    upToDate_ = false;
    // Method and type were set without notice, so the noted kind is refreshed by hand. Left stale,
    // it would make the next change of a setting look like a change of kind, or hide one.
    wasText_ = isStringColumn();
    thisControllerChanged();
}

// Starts a mapping into texts from the given column, whichever of the two kinds it has. A column
// that does not qualify leaves the settings untouched.
void KRDataColumnMapStrings::startFromColumn(AmbrelColumn* lookedAt) {
    if (!lookedAt || lookedAt == this || lookedAt->collapserType() != 0) return;
    if (!lookedAt->isStringColumn() && !lookedAt->isNumberColumn()) return;
    type_->setTagNoNotification(lookedAt->isStringColumn() ? kTextToText : kValueToText);
    setInputColumn(lookedAt);
    wasText_ = isStringColumn();
    thisControllerChanged();
}

// Answers from the settings alone, so asking for the kind computes nothing. Intervals give texts
// whatever the type says, and so does an unknown method, for which compute() leaves an empty text
// column. For tables and columns the type decides.
bool KRDataColumnMapStrings::isStringColumn() {
    const int32_t m = method();
    return m == kIntervals || (m != kColumns && m != kTable) || toText(mapType());
}

bool KRDataColumnMapStrings::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::ChangeViewForMappingTable || KRComputedColumnBase::answers(question);
}

void KRDataColumnMapStrings::changeViewForMappingTableBy(KRInputController&, double height) {
    // The height passed in is a difference and is added to the running sum.
    intervalViewHeight_ += height;
    if (settingsTable_) settingsTable_->layOut();
}

// ---- when to recompute ---------------------------------------------------------------------

void KRDataColumnMapStrings::syncTableFlags() {
    // The table has to know which sides are numbers before its maps are read, so currentState()
    // calls this first. For kValueToText the keys are numbers and the values are not.
    const int32_t t = mapType();
    table_->setMapFromValues(t == kValueToText || t == kValueToValue);
    table_->setMapIntoValues(t == kTextToValue || t == kValueToValue);
}

// Gathers what the current method depends on and nothing else. A table goes in with its whole map,
// so an edit that is undone before the next request compares as equal; columns and intervals go in
// by their serial numbers.
KRDataColumnMapStrings::State KRDataColumnMapStrings::currentState() {
    State s;
    s.method = method();
    s.type = mapType();
    if (AmbrelColumn* in = inputColumn()) {
        in->howManyEntries();  // a computed input brings itself up to date first
        // Taken after the count, because a computed column may get a new serial number while it
        // brings itself up to date. An earlier one would make the next comparison see a change
        // that was already taken in.
        s.input = in->columnSerialNumber();
        s.inputSerial = in->serialNumber();
    }
    switch (s.method) {
        case kTable:
            syncTableFlags();
            s.missing = table_->missing();
            switch (s.type) {
                case kTextToText: s.map = table_->mapFromTextToText(); break;
                case kTextToValue: s.map = table_->mapFromTextToValue(); break;
                case kValueToText: s.map = table_->mapFromValueToText(); break;
                default: s.map = table_->mapFromValueToValue(); break;
            }
            break;
        case kColumns:
            for (auto [column, identity, serial] :
                 {std::tuple{keyColumn(), &s.keyIdentity, &s.keySerial},
                  std::tuple{valueColumn(), &s.valueIdentity, &s.valueSerial}})
                if (column) {
                    column->howManyEntries();
                    *identity = column->columnSerialNumber();
                    *serial = column->serialNumber();
                }
            break;
        case kIntervals:
            // Intervals ignore the mapping type, so it is set to a fixed value and a change of
            // type causes no new computation.
            s.type = 0;
            s.intervalSerial = intervals_->serialNumber();
            break;
        default: break;
    }
    return s;
}

// Passes two checks before computing. The first compares the flag and the selected columns, which
// also catches a selector that now finds another column without having dropped the flag. The
// second compares the full state.
void KRDataColumnMapStrings::bringUpToDate() {
    std::vector<AmbrelColumn*> columns{inputColumn(), keyColumn(), valueColumn()};
    if (upToDate_ && columns == computedColumns_) return;
    // The flag and the columns are set before any input is asked. If an input reads this column in
    // turn, the request stops at the check above and gets the present rows instead of going round
    // again.
    upToDate_ = true;
    computedColumns_ = std::move(columns);
    State state = currentState();
    // Choosing another key column while the table method is in use gets this far and stops: the
    // rows and the serial number stay as they are.
    if (computedFrom_ && *computedFrom_ == state) return;
    compute(state);
    computedFrom_ = std::move(state);
    ++recomputations_;
    // Mapped columns that read this one compare the serial number in currentState(), so it has to
    // change whenever the rows were computed again.
    updateSerialNumber();
}

void KRDataColumnMapStrings::compute(const State& state) {
    // Emptying the rows first lets the early returns below leave a text column of zero rows
    // instead of old results.
    setTexts({});
    std::optional<std::string> error;
    AmbrelColumn* in = inputColumn();
    AmbrelColumn* keys = keyColumn();
    AmbrelColumn* values = valueColumn();
    if (chosenButMissing("Column") ||
        (state.method == kColumns && (chosenButMissing("Key Column") || chosenButMissing("Value Column"))))
        error = "The column \"" + displayName() + "\" maps through a column that is not in the table";
    // Said when the error differs from the last one, so repeated computations with the same error
    // stay quiet.
    if (error != error_ && error) VQMessageCenter::addMessage(*error);
    error_ = error;
    if (!in || error) return;
    switch (state.method) {
        case kTable: computeThroughTable(*in, state.type); break;
        case kColumns:
            // With either column not chosen the result stays empty, without an error.
            if (keys && values) computeThroughColumns(*in, *keys, *values, state.type);
            break;
        case kIntervals: computeThroughIntervals(*in); break;
        default: break;
    }
}

void KRDataColumnMapStrings::computeThroughTable(AmbrelColumn& input, int32_t type) {
    // An empty missing text means that unmatched rows stay empty. For texts it becomes nullopt
    // here; for numbers numberOfText() does the same and also turns a text such as "0" into the
    // value for unmatched rows.
    const std::string missing = table_->missing();
    const std::optional<std::string> missingText = missing.empty() ? std::nullopt : std::optional(missing);
    switch (type) {
        case kTextToText:
            // A text column that knows its distinct texts is mapped once per distinct text.
            if (std::optional<KRColumnUniqueTexts> distinct = input.uniqueTextsView())
                setTextsOfDistinct(*distinct, lookUpEach(distinct->texts, table_->mapFromTextToText(), missingText));
            else
                setTexts(lookUp(input, table_->mapFromTextToText(), missingText));
            break;
        case kTextToValue: setNumbers(lookUp(input, table_->mapFromTextToValue(), numberOfText(missing))); break;
        case kValueToText: setTexts(lookUp(input, table_->mapFromValueToText(), missingText)); break;
        default: setNumbers(lookUp(input, table_->mapFromValueToValue(), numberOfText(missing))); break;
    }
}

// The table's missing text plays no part here: a row whose key is not among the keys stays empty.
void KRDataColumnMapStrings::computeThroughColumns(AmbrelColumn& input, AmbrelColumn& keys, AmbrelColumn& values,
                                                   int32_t type) {
    switch (type) {
        case kTextToText:
            setTexts(lookUp(input, mapOfColumns<std::string, std::string>(keys, values), std::optional<std::string>()));
            break;
        case kTextToValue:
            setNumbers(lookUp(input, mapOfColumns<std::string, double>(keys, values), std::optional<double>()));
            break;
        case kValueToText:
            setTexts(lookUp(input, mapOfColumns<double, std::string>(keys, values), std::optional<std::string>()));
            break;
        default:
            setNumbers(lookUp(input, mapOfColumns<double, double>(keys, values), std::optional<double>()));
            break;
    }
}

void KRDataColumnMapStrings::computeThroughIntervals(AmbrelColumn& input) {
    auto result = intervals_->applyToColumn(input);
    // Without a result the column keeps the zero rows that compute() gave it.
    if (!result) return;
    text_ = true;
    uniqueStrings_ = std::move(result->uniqueStrings);
    indices_ = result->indices;
    rows_ = krcol::lengthOf(indices_);
    // Texts that read as numbers give the rows their values.
    textNumbersPending_ = false;
    // The values are filled at once here. makeTextNumbers() works from numberOfText_ and
    // textHasNumber_, which this path does not fill, so it must not run afterwards.
    numbers_ = krcol::makeNumbersFilled(rows_, NAN);
    mask_ = krcol::makeMask(rows_, 0);
    std::vector<std::optional<double>> numberOfUnique;
    for (const auto& u : uniqueStrings_) numberOfUnique.push_back(KRDataColumnNumberFromString::numberFromText(u, false));
    // With the distinct texts {"10", "high"} and the row indices {0, 1, -1}, row 0 gets the value
    // 10; the other two keep NaN and a mask of 0 as long as "high" does not read as a number.
    const int32_t* at = indices_->constIntPointer();
    for (int64_t i = 0; i < rows_; ++i)
        if (at[i] >= 0 && numberOfUnique[size_t(at[i])]) {
            numbers_->mutableDoublePointer()[i] = *numberOfUnique[size_t(at[i])];
            mask_->mutableCharPointer()[i] = 1;
        }
}

void KRDataColumnMapStrings::setTexts(const std::vector<std::optional<std::string>>& texts) {
    std::vector<std::string> all;
    for (const auto& t : texts)
        if (t) all.push_back(*t);
    // The list has to be complete before positions are looked up. The rows "b", none, "a", "b"
    // give the list {"a", "b"} and the indices 1, -1, 0, 1.
    uniqueStrings_ = KRMappingTexts::sortedUnique(std::move(all));
    fillTextRows(int64_t(texts.size()), [&](int64_t i) {
        const auto& t = texts[size_t(i)];
        return t ? KRMappingTexts::positionIn(uniqueStrings_, *t) : -1;
    });
}

// Does the text work per distinct input text and leaves one index lookup per row.
void KRDataColumnMapStrings::setTextsOfDistinct(const KRColumnUniqueTexts& rows,
                                                const std::vector<std::optional<std::string>>& results) {
    std::vector<std::string> all;
    for (const auto& r : results)
        if (r) all.push_back(*r);
    uniqueStrings_ = KRMappingTexts::sortedUnique(std::move(all));
    // Different inputs may share a result. If the distinct texts "a" and "b" both map to "x", the
    // new list is {"x"} and both positions are 0, so the input indices 0, 1, 1 become 0, 0, 0.
    std::vector<int32_t> position(results.size(), -1);
    for (size_t d = 0; d < results.size(); ++d)
        if (results[d]) position[d] = KRMappingTexts::positionIn(uniqueStrings_, *results[d]);
    const int64_t n = rows.indices.size();
    fillTextRows(n, [&](int64_t i) {
        const int32_t d = rows.indices[i];
        // A row without a text, or with an index past the results, becomes a row without a result.
        return d >= 0 && size_t(d) < position.size() ? position[size_t(d)] : -1;
    });
}

// Expects uniqueStrings_ to be set already, since the indices and the numbers below refer to it.
// indexOfRow is called from chunks of rows that may run side by side, so it may read shared data
// but not change it.
void KRDataColumnMapStrings::fillTextRows(int64_t rows, const std::function<int32_t(int64_t)>& indexOfRow) {
    text_ = true;
    rows_ = rows;
    indices_ = krcol::makeOffsets(rows_);
    int32_t* index = indices_->mutableIntPointer();
    QXRunChunks(rows_, QXChunkCountFor(rows_, 1 << 18), [&](int64_t begin, int64_t end, int) {
        for (int64_t i = begin; i < end; ++i) index[i] = indexOfRow(i);
    });
    numberOfText_.clear();
    textHasNumber_.clear();
    // Each distinct text is read as a number once, however many rows hold it. The separate flag is
    // what fills the mask later; NaN merely holds the place of a text without a number.
    for (const auto& u : uniqueStrings_) {
        const std::optional<double> v = KRDataColumnNumberFromString::numberFromText(u, false);
        numberOfText_.push_back(v.value_or(NAN));
        textHasNumber_.push_back(v.has_value());
    }
    // The old arrays belong to other rows and are let go. Until makeTextNumbers() has run, both
    // pointers are null in a text column.
    numbers_.reset();
    mask_.reset();
    textNumbersPending_ = true;
}

// Has to run after bringUpToDate() and before numbers_ or mask_ is read, because a new computation
// may have cleared them. Further calls return at once until the texts are computed again.
void KRDataColumnMapStrings::makeTextNumbers() {
    if (!textNumbersPending_) return;
    textNumbersPending_ = false;
    numbers_ = krcol::makeNumbers(rows_);
    // Neither array needs filling beforehand, as the loop writes a value and a mask byte for every
    // row.
    mask_ = krcol::makeBytes(rows_);
    const int32_t* index = indices_->constIntPointer();
    double* number = numbers_->mutableDoublePointer();
    char* mask = mask_->mutableCharPointer();
    QXRunChunks(rows_, QXChunkCountFor(rows_, 1 << 18), [&](int64_t begin, int64_t end, int) {
        for (int64_t i = begin; i < end; ++i) {
            const int32_t at = index[i];
            number[i] = at >= 0 ? numberOfText_[size_t(at)] : NAN;
            mask[i] = at >= 0 ? textHasNumber_[size_t(at)] : 0;
        }
    });
}

void KRDataColumnMapStrings::setNumbers(const std::vector<std::optional<double>>& numbers) {
    text_ = false;
    rows_ = int64_t(numbers.size());
    uniqueStrings_.clear();
    indices_ = krcol::makeOffsets(0);
    // compute() starts with setTexts(), which raises this flag. Left raised, it would make
    // makeTextNumbers() replace the numbers stored here by reading the emptied index array.
    textNumbersPending_ = false;
    numbers_ = krcol::makeNumbersFilled(rows_, NAN);
    mask_ = krcol::makeMask(rows_, 0);
    for (int64_t i = 0; i < rows_; ++i)
        if (numbers[size_t(i)]) {
            numbers_->mutableDoublePointer()[i] = *numbers[size_t(i)];
            mask_->mutableCharPointer()[i] = 1;
        }
}

// ---- values --------------------------------------------------------------------------------

int64_t KRDataColumnMapStrings::howManyEntries() {
    bringUpToDate();
    return rows_;
}

AmbrelColumn::Numbers KRDataColumnMapStrings::numberVersion() {
    // The order matters: bringing the rows up to date may leave the numbers of a text column to be
    // made by the next call.
    bringUpToDate();
    makeTextNumbers();
    return numbers_;
}

AmbrelColumn::Bytes KRDataColumnMapStrings::whichAreIncluded() {
    bringUpToDate();
    makeTextNumbers();
    return mask_;
}

bool KRDataColumnMapStrings::validEntryAtIndex(int64_t row) {
    bringUpToDate();
    if (row < 0 || row >= rows_) return false;
    // A text row is valid when it has a text, even one that is no number: "high" is valid here
    // while its mask byte is 0 and valueAtRow() gives none. Testing the index also avoids mask_,
    // which may be null for texts.
    return text_ ? indices_->constIntPointer()[row] >= 0 : mask_->constCharPointer()[row] != 0;
}

bool KRDataColumnMapStrings::stringVersionIsEmptyForRow(int64_t row) { return !validEntryAtIndex(row); }

std::optional<double> KRDataColumnMapStrings::valueAtRow(int64_t row) {
    bringUpToDate();
    makeTextNumbers();
    if (row < 0 || row >= rows_ || !mask_->constCharPointer()[row]) return std::nullopt;
    return numbers_->constDoublePointer()[row];
}

std::optional<std::string> KRDataColumnMapStrings::stringVersionForRow(int64_t row) {
    bringUpToDate();
    // A row outside the column and a row without a result both give an empty text, not nullopt.
    if (row < 0 || row >= rows_) return std::string();
    if (text_) {
        const int32_t at = indices_->constIntPointer()[row];
        return at >= 0 ? uniqueStrings_[size_t(at)] : std::string();
    }
    auto v = valueAtRow(row);
    return v ? KRComputedNumbersColumn::textOfNumber(*v) : std::string();
}

AmbrelColumn::Strings KRDataColumnMapStrings::uniqueStringValues() {
    bringUpToDate();
    // The list goes with the indices of numberOfStringInUniqueList(): an index i stands for entry
    // i, and -1 for no text. In a number column both are empty.
    return text_ ? uniqueStrings_ : Strings();
}

AmbrelColumn::Offsets KRDataColumnMapStrings::numberOfStringInUniqueList() {
    bringUpToDate();
    return text_ ? indices_ : krcol::makeOffsets(0);
}

std::optional<std::string> KRDataColumnMapStrings::whatIsTheError() {
    // The error is found while computing, so an outdated column is computed before it answers.
    bringUpToDate();
    return error_;
}
