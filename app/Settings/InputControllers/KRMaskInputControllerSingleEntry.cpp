/*
 * Sets up the inputs of one mask line, reads their stored form and decides when the line's kept
 * result is out of date. A line starts without inputs; the setup methods create them on demand and
 * can be called repeatedly, and most other methods need the column selector to exist. Changes of
 * the inputs arrive in one place, which passes on just those the current test reads and marks the
 * kept result as unusable. A change of the column itself is recognised by its serial number at the
 * next evaluation. Loading a stored form replaces entries of the wrong kind and then forces a new
 * evaluation.
 */
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "app/Foundation/Utilities/Caches/KRCacheOnDiskIfNeeded.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

KRMaskInputControllerSingleEntry::~KRMaskInputControllerSingleEntry() = default;

namespace {

using platform::PropertyList;

// The defaults of a line's value inputs.
constexpr const char* kDefaultRange = "0,1";
constexpr const char* kDefaultMatch = "*";
// A text although the value is a number, because the number input is constructed from a text.
constexpr const char* kDefaultValue = "0";
// The letter must be the one makeValueInputs sets as the unknown, or the default expression would
// not refer to the column.
constexpr const char* kDefaultLogical = "v!=0";

// One key of a line's stored form: the kind of value it holds and what a
// value of another kind is read as (the input's default).
struct StoredEntry {
    const char* key;
    const char* kind;
    // A missing entry is not put to this check; it is for values that are present but of the wrong
    // kind.
    bool (*fits)(const PropertyList&);
    PropertyList (*fallback)();
};

bool isText(const PropertyList& v) { return v.isString(); }
bool isNumber(const PropertyList& v) { return v.isNumber(); }
// Used for "Value", where both 5 and "5" are accepted as stored forms.
bool isNumberOrText(const PropertyList& v) { return v.isNumber() || v.isString(); }

// The columns and variables ("Column", "Inside Column", "Text Variable",
// "Set Variable") are read by their selectors, which say a stored form they
// cannot read as the command's problem.
const StoredEntry kStoredEntries[] = {
    {"Type", "a number", isNumber, [] { return PropertyList::integer(1); }},
    {"Range", "a text", isText, [] { return PropertyList::string(kDefaultRange); }},
    {"Match", "a text", isText, [] { return PropertyList::string(kDefaultMatch); }},
    {"Value", "a number", isNumberOrText, [] { return PropertyList::string(kDefaultValue); }},
    {"Logical", "a text", isText, [] { return PropertyList::string(kDefaultLogical); }},
};

// The stored form with every entry of the wrong kind replaced by its
// default, each one reported.
PropertyList withDamageRepaired(const PropertyList& value) {
    // Works on a copy, so the given list stays untouched and all entries that fit are carried over
    // as they are.
    PropertyList repaired = value;
    for (const StoredEntry& entry : kStoredEntries) {
        const PropertyList* stored = value.get(entry.key);
        // An absent key stays absent rather than being filled in with the default, and it causes
        // no message.
        if (!stored || entry.fits(*stored)) continue;
        VQMessageCenter::addMessage(std::string("Mask line: the stored \"") + entry.key + "\" is not " + entry.kind +
                                    "; the line uses the default");
        repaired.set(entry.key, entry.fallback());
    }
    return repaired;
}

}  // namespace

// The new line has no inputs at all. Until they are made tag() answers 1, and methods that use the
// column selector directly must not be called.
KRMaskInputControllerSingleEntry::Ptr KRMaskInputControllerSingleEntry::initEmptyFor(KRMaskInputController* mask) {
    return std::make_shared<KRMaskInputControllerSingleEntry>(mask);
}

// Creates the inputs but does not register them under their stored names; that is done in
// finishConnections.
KRMaskInputControllerSingleEntry::Ptr KRMaskInputControllerSingleEntry::initForCommandLineFor(KRMaskInputController* mask) {
    Ptr line = initEmptyFor(mask);
    line->setUpAsExtraLine();
    line->makeValueInputs();
    return line;
}

// Does nothing if the selector exists, so the view code can call it freely without losing the
// chosen column.
void KRMaskInputControllerSingleEntry::setUpAsExtraLine() {
    if (column_) return;
    column_ = std::make_shared<KRColumnSelectorController>();
    column_->shouldAllowStringColumns();
    column_->shouldAllowRowNumberColumn();
}

// The type input stands for the whole group: as all value inputs are made in this one call, a
// non-null type_ means the others exist too. Keep that true when adding an input, because
// moveUIFrom relies on it.
void KRMaskInputControllerSingleEntry::makeValueInputs() {
    if (type_) return;
    // A new line starts with tag 1, the range test, which is also what tag() reports before this
    // input exists.
    type_ = std::make_shared<KRMenuInputController>(1);
    range_ = std::make_shared<KRRangeInputController>(kDefaultRange);
    match_ = std::make_shared<KRTextInputController>(kDefaultMatch);
    value_ = std::make_shared<KRNumberInputController>(kDefaultValue);
    logical_ = std::make_shared<KRFunctionInputController>(kDefaultLogical);
    logical_->setUnknownVariable("v");
    // The set column may be a text column, but unlike the tested column it is not told to allow
    // row numbers.
    foundIn_ = std::make_shared<KRColumnSelectorController>();
    foundIn_->shouldAllowStringColumns();
    textVariable_ = std::make_shared<KRVariableSelectorController>();
    textVariable_->setAcceptableTypes({"String"});
    textVariable_->setCanCreate({"Text Menu"});
    setVariable_ = std::make_shared<KRVariableSelectorController>();
    setVariable_->setAcceptableTypes({"Text Set"});
    setVariable_->setCanCreate({"Text Set from Column"});
}

// The inputs have to exist before they are connected. "Type", "Range", "Match", "Value" and
// "Logical" are also the keys in kStoredEntries, so a name changed here must be changed there, or
// the repair would miss that entry.
void KRMaskInputControllerSingleEntry::finishConnections() {
    setUpAsExtraLine();
    makeValueInputs();
    connectWithName(column_, "Column");
    connectWithName(type_, "Type");
    connectWithName(range_, "Range");
    connectWithName(match_, "Match");
    connectWithName(value_, "Value");
    connectWithName(logical_, "Logical");
    connectWithName(foundIn_, "Inside Column");
    connectWithName(textVariable_, "Text Variable");
    connectWithName(setVariable_, "Set Variable");
}

int32_t KRMaskInputControllerSingleEntry::tag() const { return type_ ? type_->whichTagSelected() : 1; }

// Covers the two pattern tests only. Tags 12 to 15 may read texts as well but are not counted.
bool KRMaskInputControllerSingleEntry::isStringBased() const {
    const int32_t t = tag();
    return t == 4 || t == 10;
}

// Compares state and does not look whether a result is present, so true can go with an empty
// cache. The length of the mask is not checked either; combineWithMask does that. The column
// selector must exist.
bool KRMaskInputControllerSingleEntry::cacheIsValid() {
    return !settingsHaveChanged_ && column_->serialNumberForSelectedColumn() == serialNumberForCache_;
}

// Null when nothing is kept or when the stored object is not a character array, so callers need
// just one check.
std::shared_ptr<VQCharacterArrayContainer> KRMaskInputControllerSingleEntry::cachedResult() const {
    if (!cachedResultForColumnObject_) return nullptr;
    return std::dynamic_pointer_cast<VQCharacterArrayContainer>(cachedResultForColumnObject_->object());
}

void KRMaskInputControllerSingleEntry::dropCache() { cachedResultForColumnObject_.reset(); }

// An estimate: 1,000 kept numbers add 8,000 bytes, and each kept text adds its length plus the
// size of a string object. The overhead of the set's nodes is not counted.
int64_t KRMaskInputControllerSingleEntry::memoryUsed() const {
    int64_t total = cachedResultForColumnObject_ ? cachedResultForColumnObject_->memoryUsed() : 0;
    if (cachedNumericalColumnContent_) total += int64_t(cachedNumericalColumnContent_->size() * sizeof(double));
    if (cachedStringColumnContent_)
        for (const std::string& text : *cachedStringColumnContent_) total += int64_t(text.size() + sizeof(std::string));
    return total;
}

bool KRMaskInputControllerSingleEntry::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::UsedInsideCommand || question == KROwnerQuestion::UserSelectedANewColumn ||
           question == KROwnerQuestion::ValidateMenu || KRInputController::answers(question);
}

namespace {
// One filler serves all lines. As a static inside a function it is built on first use, so it can
// be set while other static objects are still being initialised.
KRMaskInputControllerSingleEntry::CreatedVariableFiller& createdVariableFiller() {
    static KRMaskInputControllerSingleEntry::CreatedVariableFiller filler;
    return filler;
}
}  // namespace

// Fills a variable just created from one of this line's selectors. The selector is recognised by
// its address, and a variable of another type than expected is left alone.
void KRMaskInputControllerSingleEntry::variableSelectorCreated(KRVariableSelectorController& selector,
                                                               KRVariableLink* variable) {
    if (!variable) return;
    KRColumnLink* column = column_->selectedColumn();
    const CreatedVariableFiller& fill = createdVariableFiller();
    if (&selector == textVariable_.get() && variable->type() == "String from Menu") {
        if (fill) fill(*variable, "match", column);
    } else if (&selector == setVariable_.get() && variable->type() == "Text Set from Column") {
        // A text set needs a text column as its source. With any other column, or none, the filler
        // gets no column and an alert explains why the variable has nothing to offer.
        const bool fromText = column && column->isStringColumn();
        if (fill) fill(*variable, "match", fromText ? column : nullptr);
        if (!fromText)
            KRFloatingAlert::createAlertWithStringForView("The Text Set variable only works for a Text Column",
                                                          selector.selectionMenu().get());
    }
}

void KRMaskInputControllerSingleEntry::setCreatedVariableFiller(CreatedVariableFiller filler) {
    createdVariableFiller() = std::move(filler);
}

KRCommandLink* KRMaskInputControllerSingleEntry::usedInsideCommand() { return insideDrawingCommand(); }

// Describes what the line tests, as a text that can be compared. Tag 3 on a column with serial
// number 42 and value "5" gives "t(3) : 42 5". Only the input the current test reads is included,
// so editing the others leaves the text the same. A line without a column gives an empty text.
std::string KRMaskInputControllerSingleEntry::structureString() {
    KRColumnLink* column = column_->selectedColumn();
    if (!column) return {};
    const int32_t t = tag();
    std::string text = "t(" + std::to_string(t) + ") : " + std::to_string(column->serialNumber()) + " ";
    switch (t) {
        case 1:
        case 2: return text + range_->currentString();
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9: return text + value_->currentString();
        case 4:
        case 10: return text + match_->stringValue();
        case 11: return text + logical_->stringInField();
        case 12:
        case 13: {
            KRColumnLink* set = foundIn_->selectedColumn();
            return set ? text + std::to_string(set->serialNumber()) : text;
        }
        // The variable's text itself is included here, while tag 15 uses the variable's serial
        // number, or "0" without a variable.
        case 14: {
            KRVariableLink* v = textVariable_->variable();
            return text + (v ? v->valueOfString() : std::string());
        }
        case 15: {
            KRVariableLink* v = setVariable_->variable();
            return text + (v ? std::to_string(v->variableSerialNumber()) : std::string("0"));
        }
        default: return text;
    }
}

// Stops changes of inputs the current test does not read: editing the range while tag 4 is chosen
// does not disturb the mask. The column selector, the type input and any other sender pass, so
// switching the test gets through.
bool KRMaskInputControllerSingleEntry::passesChangeFrom(const KRDependencyBase* sender) {
    const int32_t t = tag();
    if (sender == range_.get()) return t == 1 || t == 2;
    if (sender == match_.get()) return t == 4 || t == 10;
    if (sender == value_.get()) return t == 3 || (t >= 5 && t <= 9);
    if (sender == logical_.get()) return t == 11;
    if (sender == foundIn_.get()) return t == 12 || t == 13;
    if (sender == textVariable_.get()) return t == 14;
    if (sender == setVariable_.get()) return t == 15;
    return true;
}

void KRMaskInputControllerSingleEntry::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // Done before the filter and the early return, because the controls must appear or vanish with
    // the column in any case.
    if (supplier == column_.get()) updateTopView();
    if (!passesChangeFrom(supplier)) return;
    if (supplier != column_.get()) {
        // Settings of a line without a column cannot change the mask.
        if (!column_->somethingSelected()) return;
        // Dropping frees the result, and the flag makes cacheIsValid answer false until the next
        // evaluation clears it. The serial number alone would not show the change, since the
        // column is still the same.
        dropCache();
        settingsHaveChanged_ = true;
    }
    // A change of the column keeps the line cache: its change number tells
    // the next evaluation that the cache is stale.
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

// Repairs the stored form before the inputs read it; a value that is not a dictionary goes on
// unchanged. The tag can be checked only after the inputs have been set.
void KRMaskInputControllerSingleEntry::setFromPropertyList(const platform::PropertyList& value) {
    KRInputController::setFromPropertyList(value.isDictionary() ? withDamageRepaired(value) : value);
    const int32_t stored = type_->storedTag();
    // Kind and range are separate checks: a stored 16 is a proper number, passes the repair and is
    // replaced by 1 here.
    if (stored < 0 || stored > 15) {
        VQMessageCenter::addMessage("Unknown mask type " + std::to_string(stored) + ": the line tests the range instead");
        type_->setTagNoNotification(1);
    }
    // Everything may have changed at once, so the kept result is dropped. The flag alone prevents
    // reuse; -1 also differs from the 0 that combineWithMask stores for a line without a column.
    dropCache();
    settingsHaveChanged_ = true;
    serialNumberForCache_ = -1;
}

// Only the tested column is matched by name; the set column of tags 12 and 13 keeps its choice.
void KRMaskInputControllerSingleEntry::changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns) {
    column_->changeColumnIfNameMatches(columns);
}
