/*
 * Ties a data column to its document and table: its settings, serial numbers, locking and undo.
 * Inputs registered by name become suppliers of the column, so a change in one arrives in
 * entryChangedAlreadySentFor, which brings table and document up to date before any clients hear
 * of it. Changes to the data take a new serial from a counter shared by all columns and drop what
 * was cached under the old one. Undo records name their target by key instead of by pointer;
 * undoCommand looks the target up again and runs the stored operation on it. Without a document,
 * undo calls go to the owner set by setUsedInside.
 */
#include "app/Model/Columns/AmbrelColumn.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>

#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Model/Variables/KRVariable.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQSerialNumber.h"

namespace {

// Guards the shared counter, both the pointer and the numbers taken from it. changeCounter does
// not lock by itself, so its callers must hold this lock before they touch the result.
std::mutex counterLock;
std::unique_ptr<VQSerialNumber>& changeCounter() {
    static std::unique_ptr<VQSerialNumber> counter;
    return counter;
}

int64_t nextChangeSerial() {
    std::lock_guard<std::mutex> guard(counterLock);
    auto& counter = changeCounter();
    if (!counter) {
        counter = std::make_unique<VQSerialNumber>();
        counter->uniqueInteger();  // one value thrown away: the first serial is 2, 0 means never set
    }
    return counter->uniqueInteger();
}

}  // namespace

// The next serial after this is 2 again, so numbers given out earlier can come up a second time;
// columns kept across the reset may share one with a new column.
void AmbrelColumn::resetSerialCounterForTesting() {
    std::lock_guard<std::mutex> guard(counterLock);
    changeCounter().reset();
}

AmbrelColumn::AmbrelColumn(KRDocumentLink* document) {
    // The document is stored first because updateSerialNumber reaches the table through it. The
    // column then has two numbers: serialNumber_, which moves with changes, and
    // columnSerialNumber_, which stays as its identity.
    storeDocument(document);
    updateSerialNumber();
    columnSerialNumber_ = KRDocumentLink::uniqueSerialNumber();
}

AmbrelColumn::~AmbrelColumn() {
    // The inputs are held by shared pointers and can outlive the column, so their link back to it
    // is cleared before it is gone.
    for (const auto& input : allObjects_) input->setUsedInside(nullptr);
}

void AmbrelColumn::emptyReport() const { VQMessageCenter::addMessage(std::nullopt); }

KRDataTableLink* AmbrelColumn::table() {
    KRDocumentLink* doc = document();
    return doc ? doc->table() : nullptr;
}

// ---- life cycle -------------------------------------------------------------------

void AmbrelColumn::createForCommandLine() {
    // The inputs are just made here; finishConnections registers them by name and links them to
    // the column.
    nameField_ = std::make_shared<KRTextInputController>("");
    displayBox_ = std::make_shared<KRButtonInputController>(true);
}

void AmbrelColumn::finishConnections() {
    // The constructor already sets a serial, so 0 at this point is reported and then mended, as
    // the line below copies the number.
    if (serialNumber_ == 0) {
        emptyReport();
        updateSerialNumber();
    }
    columnAppendedSince_ = serialNumber_;
    // These names are also the keys undo records use to find the input again: a record holding
    // another spelling would no longer lead to it through objectWithName.
    if (nameField_) connectWithName(nameField_, "Name");
    if (displayBox_) connectWithName(displayBox_, "Show");
}

// Three cases are told apart by the old and the new document. Leaving a document clears the wish
// list and the inputs' owner, entering one from none links the settings again, and moving straight
// from one to another just passes the new document on.
void AmbrelColumn::setDocument(KRDocumentLink* document) {
    // Read before the base call below replaces it; afterwards the cases could not be told apart.
    KRDocumentLink* old = KRDependencyBase::document();
    for (const auto& input : allObjects_) input->setDocument(document);
    if (!document && old) {
        // The wish list holds plain pointers to other nodes, so it is not kept while the column is
        // outside a document.
        suppliersThatItWantsToConnectTo_.clear();
        for (const auto& input : allObjects_) input->setUsedInside(nullptr);
    }
    KRDependencyBase::setDocument(document);
    if (!document || old) return;
    // Taken out of its document (removed, or held by an undo step) the column
    // was unlinked from everything, its own settings included: put back, it
    // follows them again.
    for (const auto& input : allObjects_) {
        // The test avoids linking a second time an input that is still a supplier, as when a
        // column connected by finishConnections enters its first document.
        if (!suppliers() || !suppliers()->contains(input.get())) connectAsSupplier(input.get());
        input->setUsedInside(this);
    }
}

void AmbrelColumn::disconnectUI() {
    for (const auto& input : allObjects_) input->disconnectUI();
    disconnectSettingsPanel();
}

// ---- settings by name --------------------------------------------------------------

bool AmbrelColumn::connectWithName(const KRInputController::Ptr& input, const std::string& name) {
    // A name or an input may be registered once, and "Type" is reserved. Unique names let
    // objectWithName and undo records lead to one input. On refusal nothing has been linked yet,
    // so the column is unchanged.
    if (!input || name.empty() || name == "Type" || objectByName_.count(name) ||
        std::find(allObjects_.begin(), allObjects_.end(), input) != allObjects_.end()) {
        emptyReport();
        return false;
    }
    input->finishConnections();
    connectAsSupplier(input.get());
    // Without a document the input stays without one too; setDocument later passes it to
    // everything in allObjects_.
    if (KRDocumentLink* doc = document()) input->setDocument(doc);
    // The map keeps a plain pointer and allObjects_ the owning one, so an input must be entered in
    // both or the map could point at a destroyed object.
    objectByName_[name] = input.get();
    allObjects_.push_back(input);
    input->setUsedInside(this);
    return true;
}

KRInputController* AmbrelColumn::objectWithName(const std::string& name) const {
    auto it = objectByName_.find(name);
    return it == objectByName_.end() ? nullptr : it->second;
}

std::vector<std::string> AmbrelColumn::objectNames() const {
    std::vector<std::string> names;
    for (const auto& [n, i] : objectByName_) names.push_back(n);
    return names;
}

std::string AmbrelColumn::nameForObject(const KRDependencyBase& object) const {
    for (const auto& [n, i] : objectByName_)
        if (i == &object) return n;
    return "Not found";
}

void AmbrelColumn::abortAllEditing() {
    for (const auto& input : allObjects_) input->abortAllEditing();
}

void AmbrelColumn::establishDependencyConnections() {
    for (const auto& input : allObjects_) input->establishDependencyConnections();
}

void AmbrelColumn::updateAllColumnMenus() {
    for (const auto& input : allObjects_) input->updateAllColumnMenus();
}

void AmbrelColumn::replacedColumnWithColumn(AmbrelColumn* oldColumn, AmbrelColumn* newColumn) {
    for (const auto& input : allObjects_) input->replacedColumnWithColumn(oldColumn, newColumn);
}

void AmbrelColumn::columnChangedToString(int64_t position) {
    for (const auto& input : allObjects_) input->columnChangedToString(position);
}

// ---- serial numbers ------------------------------------------------------------------

int64_t AmbrelColumn::serialNumber() { return serialNumber_; }

// Real serials begin at 2, so the 0 set here cannot equal a column's serial and pass an old cache
// off as current.
void AmbrelColumn::forgetPropertyCache() {
    propertyByName_.clear();
    serialNumberWhenPropertyComputed_ = 0;
}

void AmbrelColumn::forgetCachedFile() {
    cachedFileContainer_.reset();
    bookmarkForSavedFile_.reset();
    cacheFileUUID_.reset();
}

// For changes to the data: the cached file goes as well, since it holds the old content. The
// table's search is told last, when serialNumber already answers the new number.
void AmbrelColumn::updateSerialNumber() {
    forgetPropertyCache();
    forgetCachedFile();
    serialNumber_ = nextChangeSerial();
    if (KRDataTableLink* t = table()) t->tellSearchThisColumnChanged(this);
}

// For changes that leave the data as it was: the serial moves on and the property cache goes, but
// the cached file, its bookmark and its UUID are kept.
void AmbrelColumn::updateSerialNumberDataUnchanged() {
    forgetPropertyCache();
    serialNumber_ = nextChangeSerial();
    if (KRDataTableLink* t = table()) t->tellSearchThisColumnChanged(this);
}

int64_t AmbrelColumn::columnAppendedSince() { return serialNumber(); }

void AmbrelColumn::setAppendedSerialToCurrentSerial() { columnAppendedSince_ = serialNumber_; }

void AmbrelColumn::announceEditedCells() {
    // The row count comes first, so the document and the clients told next find a table that
    // already has its new length.
    if (KRDataTableLink* t = table()) t->recomputeNumberOfRows();
    if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
    if (hasClients()) thisControllerChanged();
}

int64_t AmbrelColumn::columnSerialNumber() {
    if (columnSerialNumber_) return *columnSerialNumber_;
    VQMessageCenter::seriousErrorMessage(document() ? "No serial number, still in a document"
                                                    : "No serial number, no document");
    // This number is not stored, so a second call gives a different one; it cannot serve to find
    // the column again.
    return nextChangeSerial();
}

void AmbrelColumn::setColumnSerialNumber(std::optional<int64_t> number) {
    // Null is refused, so this setter can replace the identity but not take it away.
    if (!number) {
        emptyReport();
        return;
    }
    columnSerialNumber_ = number;
}

void AmbrelColumn::takeSerialNumberFrom(AmbrelColumn& other) {
    // Used when one column takes the place of another. The number must be copied before the other
    // column gives it up, and two columns do not keep the same identity.
    columnSerialNumber_ = other.columnSerialNumber_;
    other.removeSerialNumberInternal();
}

// ---- names ------------------------------------------------------------------------------

std::optional<std::string> AmbrelColumn::name() {
    if (!nameField_) {
        // A missing name field is reported and answered with an empty string, not nullopt;
        // displayName gives the same answer without a report.
        VQMessageCenter::seriousErrorMessage("no name field for column " + className());
        return std::string();
    }
    return nameField_->stringValue();
}

// A name is stored with the document, whose form holds no NUL character and
// only UTF-8: titles from a data file that hold others are kept encoded (each
// such byte a U+FFFD) rather than making every later save fail.
void AmbrelColumn::setName(const std::string& text) {
    if (!nameField_) {
        emptyReport();
        return;
    }
    nameField_->setStringValueNoNotification(platform::PropertyListCodec::storableText(text));
}

void AmbrelColumn::setNameRecordUndo(const std::string& text, bool recordUndo) {
    if (!nameField_) {
        emptyReport();
        return;
    }
    nameField_->setStringValueRecordUndo(platform::PropertyListCodec::storableText(text), recordUndo);
}

std::string AmbrelColumn::displayName() {
    if (!nameField_) return {};
    return nameField_->stringValue();
}

// Puts each enclosing group on its own line, indented four spaces more than the one before. With
// groups "A" and an unnamed one around "x", the lines are "A", four spaces and "(Untitled Group)",
// then eight spaces and "x". A column outside groups gives just its name.
std::string AmbrelColumn::fullPathNameForColumn() {
    KRDataTableLink* t = table();
    std::vector<AmbrelColumn*> parents = t ? t->allParentsFor(this) : std::vector<AmbrelColumn*>();
    std::string own = name().value_or(std::string());
    if (parents.empty()) return own;
    std::string out;
    for (size_t i = 0; i < parents.size(); ++i) {
        std::string n = parents[i]->name().value_or(std::string());
        out += std::string(4 * i, ' ') + (n.empty() ? "(Untitled Group)" : n) + "\n";
    }
    return out + std::string(4 * parents.size(), ' ') + own;
}

// ---- flags and width ----------------------------------------------------------------------

bool AmbrelColumn::shouldShow() { return !displayBox_ || displayBox_->selected(); }

// Changes the box without an undo step; hideColumn is the way that records one.
void AmbrelColumn::setShouldShow(bool flag) {
    if (displayBox_) displayBox_->setSelectionRecordUndo(flag, false);
}

void AmbrelColumn::setWidth(double value) {
    // NaN fails both comparisons below and would be stored as the width, so it is turned away here
    // along with the infinities.
    if (!std::isfinite(value)) return;
    // Too small a width falls back to the default rather than to the limit: 9 gives kDefaultWidth,
    // 10 stays 10 and 1500 becomes 1000.
    width_ = value < 10 ? kDefaultWidth : (value > 1000 ? 1000 : value);
}

void AmbrelColumn::shouldRedrawAllRows() {
    if (thisColumnIsVisible_)
        if (KRDocumentLink* doc = document()) doc->dataColumnChanged(this);
}

bool AmbrelColumn::canBeModified() {
    emptyReport();
    return false;
}

std::string AmbrelColumn::type() const {
    emptyReport();
    return {};
}

std::string AmbrelColumn::toolTipForColumn() {
    emptyReport();
    return VQNumberFormatter::convertToLocalizedCount(howManyEntries()) + " entries";
}

std::string AmbrelColumn::description() { return className(); }

// ---- change handling ------------------------------------------------------------------

void AmbrelColumn::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A new name touches more than the cells. The table is synced before its column expressions
    // and the graphic are updated, and the column's clients are told last through the base.
    if (supplier && supplier == nameField_.get()) {
        KRDataTableLink* t = table();
        if (t && collapserType() == 0) t->clearColumnCache();
        if (t && isRowNumberColumn()) t->updateRowNameInTable();
        if (t) t->syncDataTable();
        if (KRDocumentLink* doc = document()) doc->parameterListChanged();
        if (t) t->updateColumnExpressions();
        if (KRDocumentLink* doc = document()) doc->updateGraphicWhenPossible();
        KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
        return;
    }
    if (supplier && supplier == displayBox_.get()) {
        AmbrelColumn* parent = parentGroup();
        // Inside a group that is not visible the box has no effect on the table now, so there is
        // nothing to sync.
        if (parent && !parent->isVisible()) return;
        if (KRDataTableLink* t = table()) {
            t->syncDataTable();
            t->tellSearchThisColumnVisibilityChanged(this);
        }
        return;  // not passed on to clients
    }
    KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
}

bool AmbrelColumn::allowChangeToUIAlreadySentFor(KRDependencyBase* asker, KRVisitedSet& visited) {
    // A locked column refuses changes from its own inputs except the show box, so it can still be
    // hidden or shown. An asker that is not one of its inputs is left to the base to decide.
    if (thisColumnIsLocked_ && asker != displayBox_.get()) {
        for (const auto& input : allObjects_)
            if (input.get() == asker) return false;
    }
    return KRDependencyBase::allowChangeToUIAlreadySentFor(asker, visited);
}

void AmbrelColumn::buttonWillBeToggled(KRInputController& input) {
    // An edit still open in the table is closed before the toggle, which can take the edited
    // column out of view.
    if (&input == displayBox_.get())
        if (KRDataTableLink* t = table()) t->endEditing();
}

void AmbrelColumn::disconnectUnwantedSuppliers() {
    // Collected first and disconnected afterwards, because disconnecting changes the very set
    // being walked.
    std::vector<KRDependencyBase*> drop;
    if (const KRNodeSet* s = suppliers()) {
        for (KRDependencyBase* node : s->members()) {
            bool columnOrParameter =
                dynamic_cast<AmbrelColumn*>(node) != nullptr || dynamic_cast<KRParameterController*>(node) != nullptr;
            bool wanted = std::find(suppliersThatItWantsToConnectTo_.begin(), suppliersThatItWantsToConnectTo_.end(),
                                    node) != suppliersThatItWantsToConnectTo_.end();
            // Just columns and parameters are dropped. Suppliers of other kinds stay linked
            // although the wish list does not name them.
            if (columnOrParameter && !wanted) drop.push_back(node);
        }
    }
    for (KRDependencyBase* node : drop) disconnectAsSupplier(node);
    // With nothing dropped there is no recompute and no message, so repeated calls cost little and
    // do not set off clients.
    if (drop.empty()) return;
    recomputeAll();
    if (hasClients()) thisControllerChanged();
}

void AmbrelColumn::connectMissingSuppliers() {
    std::vector<KRDependencyBase*> missing;
    for (KRDependencyBase* node : suppliersThatItWantsToConnectTo_)
        if (!suppliers() || !suppliers()->contains(node)) missing.push_back(node);
    // All missing suppliers are checked before the first is linked: if one of three is refused,
    // none of the three is connected and the column keeps its present links.
    for (KRDependencyBase* node : missing) {
        if (!canAddSupplier(node)) {
            emptyReport();
            return;
        }
    }
    for (KRDependencyBase* node : missing) connectAsSupplier(node);
    if (missing.empty()) return;
    recomputeAll();
    if (hasClients()) thisControllerChanged();
}

// ---- lock and hide -------------------------------------------------------------------------

void AmbrelColumn::lockColumn() {
    if (thisColumnIsLocked_) {
        emptyReport();
        return;
    }
    startingAnUndoStream();
    // The record holds the state to go back to, here unlocked. It is made inside the undo stream,
    // which must be closed again on the same path.
    recordUndoFor(*this, "setLockColumn:", platform::PropertyList::boolean(false));
    thisColumnIsLocked_ = true;
    endingAnUndoStream();
}

void AmbrelColumn::unlockColumn() {
    if (!thisColumnIsLocked_) {
        emptyReport();
        return;
    }
    startingAnUndoStream();
    recordUndoFor(*this, "setLockColumn:", platform::PropertyList::boolean(true));
    thisColumnIsLocked_ = false;
    endingAnUndoStream();
}

void AmbrelColumn::setLockColumn(bool locked) {
    // Records the present state before replacing it. Since undo runs this same method, the step it
    // records then serves as the redo.
    recordUndoFor(*this, "setLockColumn:", platform::PropertyList::boolean(thisColumnIsLocked_));
    thisColumnIsLocked_ = locked;
}

void AmbrelColumn::hideColumn() {
    if (!displayBox_) return;
    startingAnUndoStream();
    displayBox_->setSelectionRecordUndo(false, true);
    endingAnUndoStream();
}

bool AmbrelColumn::isDisplayedInTable() { return thisColumnIsVisible_; }

bool AmbrelColumn::isInsideAGroup() {
    KRDataTableLink* t = table();
    return t && t->groupParentFor(this) != nullptr;
}

AmbrelColumn* AmbrelColumn::parentGroup() {
    KRDataTableLink* t = table();
    return t ? t->groupParentFor(this) : nullptr;
}

// Answers -1 when this column comes first and 1 otherwise, never 0: places 2 and 5 give -1, 5 and
// 2 give 1, and a column compared with itself gives 1. A column without a place counts as
// kNotFound.
int AmbrelColumn::compareLocationInTable(AmbrelColumn* other) {
    KRDataTableLink* t = table();
    if (!t || !other) return 1;
    return t->locationOfColumn(this).value_or(kNotFound) < t->locationOfColumn(other).value_or(kNotFound) ? -1 : 1;
}

std::string AmbrelColumn::trackedTitle() {
    std::optional<std::string> title = name();
    return title && !title->empty() ? *title : std::string("(Untitled)");
}

int64_t AmbrelColumn::trackedOrder() {
    KRDataTableLink* t = table();
    return t ? t->locationOfColumn(this).value_or(kNotFound) : kNotFound;
}

void AmbrelColumn::trackedSelect() {
    if (KRDataTableLink* t = table()) t->selectColumnInList(this);
}

// ---- undo ---------------------------------------------------------------------------------

platform::UndoManager* AmbrelColumn::undoManager() {
    // The document has precedence, and the owner is asked only when there is none. An owner must
    // first say that it answers the question before the method is called on it.
    if (KRDocumentLink* doc = document()) return doc->documentUndoManager();
    if (owner_ && owner_->answers(KROwnerQuestion::UndoManager)) return owner_->undoManager();
    VQMessageCenter::seriousErrorMessage("Unexpected, can't return undo manager");
    return nullptr;
}

bool AmbrelColumn::isUndoing() {
    if (KRDocumentLink* doc = document()) return doc->isUndoing();
    if (owner_ && owner_->answers(KROwnerQuestion::IsUndoing)) return owner_->isUndoing();
    // An owner that cannot say whether it is undoing, but does have an undo manager, is asked
    // through that manager.
    if (owner_ && owner_->answers(KROwnerQuestion::UndoManager))
        if (platform::UndoManager* u = owner_->undoManager()) return u->isUndoing();
    VQMessageCenter::seriousErrorMessage("Unexpected, can't return undo manager");
    return false;
}

// Start and end each look up document or owner afresh, so neither should change between the two
// calls, or the stream would be closed somewhere other than where it was opened.
void AmbrelColumn::startingAnUndoStream() {
    if (KRDocumentLink* doc = document()) return doc->startingAnUndoStream();
    if (owner_ && owner_->answers(KROwnerQuestion::UndoStream)) return owner_->startingAnUndoStream();
    emptyReport();
}

void AmbrelColumn::endingAnUndoStream() {
    if (KRDocumentLink* doc = document()) return doc->endingAnUndoStream();
    if (owner_ && owner_->answers(KROwnerQuestion::UndoStream)) return owner_->endingAnUndoStream();
    emptyReport();
}

bool AmbrelColumn::hasStartedAnUndoStream() {
    if (KRDocumentLink* doc = document()) return doc->hasStartedAnUndoStream();
    if (owner_ && owner_->answers(KROwnerQuestion::UndoStream)) return owner_->hasStartedAnUndoStream();
    emptyReport();
    return false;
}

void AmbrelColumn::setUsedInside(KRDependencyBase* owner) {
    if (!owner) {
        usedInside_ = nullptr;
        owner_ = nullptr;
        return;
    }
    // Both pointers refer to the same object, seen through two base classes, and must be set and
    // cleared together. An owner that cannot record undo is refused, and the former owner stays in
    // place.
    auto* o = dynamic_cast<KRInputOwner*>(owner);
    if (!o || !o->answers(KROwnerQuestion::RecordUndo)) {
        emptyReport();
        return;
    }
    usedInside_ = owner;
    owner_ = o;
}

// Describes the step as data: the column by its place in the table, the target by a key, the
// operation by its name. No pointer to column or input is stored, so the record does not depend on
// either object living until it runs.
void AmbrelColumn::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                 const platform::PropertyList& argument) {
    KRDocumentLink* doc = document();
    int64_t position = 0;
    if (doc) {
        KRDataTableLink* t = doc->table();
        std::optional<int64_t> at = t ? t->locationOfColumn(this) : std::nullopt;
        // A document finds the column again by its place, so a column that is not in the table
        // gets no undo step, just a report.
        if (!at) {
            emptyReport();
            return;
        }
        position = *at;
    }
    platform::PropertyList record = platform::PropertyList::dictionary();
    record.set("Column Number", platform::PropertyList::integer(position));
    // An argument of none is left out, and undoCommand passes an empty property list in its stead.
    if (!argument.isNone()) record.set("Data", argument);
    std::optional<std::string> which;
    if (&target == this) {
        which = "self";
    } else {
        // An input of this column goes by its registered name; for other targets the kind is asked
        // through keyForObject.
        for (const auto& [n, i] : objectByName_)
            if (i == &target) which = n;
        if (!which) which = keyForObject(target);
    }
    if (which) record.set("Which", platform::PropertyList::string(*which));
    record.set("Selector", platform::PropertyList::string(operation));
    if (doc) {
        if (platform::UndoManager* undo = doc->documentUndoManager())
            undo->registerUndo([doc, record] { doc->undoColumn(record); });
        return;
    }
    if (owner_) {
        // Without a document the owner records a step whose operation is "undoCommand:" and whose
        // argument is this record, so undoing it leads back into undoCommand here. The place stays
        // 0 in this case.
        owner_->recordUndoFor(*this, "undoCommand:", record);
        return;
    }
    emptyReport();
}

// The counterpart of recordUndoFor. A record with Which "Name", for example, finds the name field
// through objectWithName and runs the Selector on it with Data. Registered names are tried before
// targetForKey.
void AmbrelColumn::undoCommand(const platform::PropertyList& record) {
    const platform::PropertyList* which = record.get("Which");
    KRDependencyBase* target = this;
    if (which && which->asString() != "self") {
        target = objectWithName(which->asString());
        if (!target) target = targetForKey(which->asString());
    }
    const platform::PropertyList* selector = record.get("Selector");
    if (!target || !selector) {
        emptyReport();
        return;
    }
    const platform::PropertyList* data = record.get("Data");
    target->performOperation(selector->asString(), data ? *data : platform::PropertyList());
}

// Works as a pair with keyForObject: a kind with further undo targets must answer both, and the
// key given out by one must lead the other back to the same object.
KRDependencyBase* AmbrelColumn::targetForKey(const std::string& key) {
    emptyReport();
    return nullptr;
}

std::optional<std::string> AmbrelColumn::keyForObject(const KRDependencyBase& object) {
    emptyReport();
    return std::nullopt;
}

// For steps that act on the table itself. The step gets the place the column had on registering,
// while the table is fetched from the document anew when it runs, and skipped if there is none.
// Without a table now, nothing is registered.
void AmbrelColumn::registerTableUndo(std::function<void(KRDataTableLink&, int64_t)> step) {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = doc ? doc->table() : nullptr;
    if (!t) return;
    std::optional<int64_t> at = t->locationOfColumn(this);
    if (!at) {
        emptyReport();
        return;
    }
    const int64_t position = *at;
    platform::UndoManager* undo = doc->documentUndoManager();
    if (undo) undo->registerUndo([doc, step, position] {
        if (KRDataTableLink* table = doc->table()) step(*table, position);
    });
}

// Callers such as undoManager ask here before they call, so an owner method added to the column
// stays unused until its question is answered with true.
bool AmbrelColumn::answers(KROwnerQuestion question) const {
    if (KRIsUndoQuestion(question)) return true;
    switch (question) {
        case KROwnerQuestion::ButtonWillBeToggled:
        case KROwnerQuestion::ValueForParameter:
        case KROwnerQuestion::NameForObject:
            return true;
        default:
            return false;
    }
}

bool AmbrelColumn::allowInteractiveChange() {
    KRDocumentLink* doc = document();
    // A column without a document can be changed freely; only a read-only document forbids it.
    return !doc || !doc->isReadOnly();
}

std::optional<double> AmbrelColumn::valueForParameter(const std::string& name) {
    KRDocumentLink* doc = document();
    return doc ? doc->valueForParameter(name) : std::nullopt;
}

namespace {
// The keys must match the operation names put into undo records, such as "setLockColumn:" in
// lockColumn, or the step would find nothing to run. The table is built once, on first use, and
// shared by all columns.
const KROperationTable<AmbrelColumn>& columnOperations() {
    static const KROperationTable<AmbrelColumn> table{
        {"setLockColumn:", [](AmbrelColumn& c, const platform::PropertyList& a) { c.setLockColumn(a.asBool()); }},
        {"undoCommand:", [](AmbrelColumn& c, const platform::PropertyList& a) { c.undoCommand(a); }},
        {"replaceRowEntries:", [](AmbrelColumn& c, const platform::PropertyList& a) { c.replaceRowEntries(a); }},
        {"changeCommentStringWithUndo:",
         [](AmbrelColumn& c, const platform::PropertyList& a) { c.changeCommentStringWithUndo(a.asString()); }},
    };
    return table;
}
}  // namespace

bool AmbrelColumn::answersOperation(const std::string& operation) const {
    return columnOperations().contains(operation) || KRDependencyBase::answersOperation(operation);
}

bool AmbrelColumn::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base gets the operation only when the column's own table answers false, the same order
    // in which answersOperation looks.
    return columnOperations().perform(*this, operation, argument) ||
           KRDependencyBase::performOperation(operation, argument);
}

// ---- the list entry -------------------------------------------------------------------------

bool AmbrelColumn::answersEntryOperation(VQEntryOperation operation) const {
    switch (operation) {
        case VQEntryOperation::ContainingView:
        case VQEntryOperation::ViewExists:
        case VQEntryOperation::ClearView:
        case VQEntryOperation::IsOpen:
        case VQEntryOperation::SetOpen:
        case VQEntryOperation::NameField:
        case VQEntryOperation::CompressTheView:
        case VQEntryOperation::PropertyList:
        case VQEntryOperation::CollapserType:
        case VQEntryOperation::RemoveAllConnections:
            return true;
        default:
            return false;
    }
}

VQEntryDescription AmbrelColumn::propertyListForList(const platform::PropertyList& argument) {
    platform::PropertyList p = platform::PropertyList::dictionary();
    // The entry is present only for a locked column and holds the text "YES", not a boolean; its
    // absence means unlocked.
    if (thisColumnIsLocked_) p.set("Locked", platform::PropertyList::string("YES"));
    return VQEntryDescription(p, toRecreateColumnForDrag(argument.isNone()));
}

// Builds a random UUID in the version 4 layout from two 64-bit draws.
std::string AmbrelColumn::newUUID() {
    static std::mutex lock;
    static std::mt19937_64 engine{std::random_device{}()};
    uint64_t a, b;
    {
        // The engine is shared and not made for use by several threads at once, so both draws
        // happen under the lock; the formatting needs none.
        std::lock_guard<std::mutex> guard(lock);
        a = engine();
        b = engine();
    }
    // Sets the two top bits to 10, the variant mark, so the fourth group starts with 8, 9, A or B:
    // a top byte of FF becomes BF.
    b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    // Replaces the top four bits of the third group with the version, 4: ABCD becomes 4BCD.
    a = (a & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    // Room for 32 hex digits, 4 dashes and the closing NUL.
    char text[37];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", unsigned(a >> 32), unsigned((a >> 16) & 0xFFFF),
                  unsigned(a & 0xFFFF), unsigned(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    return text;
}

platform::PropertyList AmbrelColumn::storableTexts(const Strings& texts) {
    platform::PropertyList::Array a;
    a.reserve(texts.size());
    // The texts get the same treatment as column names in setName, so they can be saved with the
    // document; their number and order do not change.
    for (const auto& s : texts) a.push_back(platform::PropertyList::string(platform::PropertyListCodec::storableText(s)));
    return platform::PropertyList::array(std::move(a));
}
