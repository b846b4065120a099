/*
 * Keeps a variable's name, its entries, its validity and its saved form in step with one another
 * and with the document. The entries live in two structures: allObjects_ shares ownership of them
 * in the order of registration, and objectByName_ maps names to raw pointers to the same objects,
 * so connectWithName and disconnect have to change both. A typed name travels through nameChanged
 * and setNameField, with undo, while a restored one goes through setVariableName, without. Changes
 * take a fresh version number before they are broadcast to the dependency graph, and propertyList
 * and fillFromPropertyList are each other's counterpart.
 */
#include "app/Model/Variables/KRVariable.h"

#include <algorithm>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Settings/InputControllers/KRVariableEntry.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQSerialNumber.h"

namespace {
// Posts a message without text. It marks refused registrations and base-class methods that have no
// real answer of their own.
void bareReport() { VQMessageCenter::addMessage(std::nullopt); }

// Serial numbers and version numbers come from two counters of their own.
VQSerialNumber& serialCounter() {
    // A function-local static is built on the first call, so the counter exists even for a
    // variable constructed during static initialisation.
    static VQSerialNumber counter;
    return counter;
}
VQSerialNumber& versionCounter() {
    static VQSerialNumber counter;
    return counter;
}

// The text up to its first line break and at most `limit` characters (UTF-8
// sequences kept whole).
std::string firstLineCut(const std::string& text, size_t limit) {
    // Without a line break find_first_of gives npos, and substr then takes the whole text.
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    size_t characters = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are not counted, so a cut falls
        // only in front of a lead byte. With limit 2, "aéb" (61 C3 A9 62) counts 61 and C3, skips
        // A9 and stops at index 3, which returns the three bytes of "aé".
        if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;
        if (characters == limit) return line.substr(0, i);
        ++characters;
    }
    return line;
}
}  // namespace

KRVariable::KRVariable() : serialNumber_(serialCounter().uniqueInteger()), versionNumber_(versionCounter().uniqueInteger()) {}

KRVariable::~KRVariable() {
    // Comes first so that no scheduled mouse-release callback is left to run for a destroyed
    // variable.
    cancelPendingMouseRelease();
    if (haveStartedEditing_) VQMessageCenter::addMessage(std::string("Did not close this properly"));
    if (nameField_) {
        // The field is shared and can outlive this variable. Target and delegate are cleared only
        // while they still point here, since another variable may have taken the control over.
        if (nameField_->target() == this) nameField_->setTarget(nullptr);
        if (nameField_->delegate() == this) nameField_->setDelegate(nullptr);
    }
    if (commentButton_ && commentButton_->target() == this) commentButton_->setTarget(nullptr);
    // Entries are shared too, so one that survives must not keep a pointer to its former owner.
    for (auto& e : allObjects_)
        if (e.entry) e.entry->setUsedInside(nullptr);
}

std::string KRVariable::description() const { return className() + " \"" + nameOfVariable_ + "\""; }

void KRVariable::updateVersionNumber() { versionNumber_ = versionCounter().uniqueInteger(); }

std::string KRVariable::type() const {
    bareReport();
    return {};
}

std::string KRVariable::returnType() const {
    bareReport();
    return "Number";
}

// ---- naming ----------------------------------------------------------------------------

void KRVariable::setNameField(const std::optional<std::string>& name) {
    // Has to run before the store below, because the undo argument is the old name.
    recordUndoWithSelectorArgument("setNameField:", platform::PropertyList::string(nameOfVariable_));
    nameOfVariable_ = name.value_or(std::string());
    if (nameField_) nameField_->setStringValue(nameOfVariable_);
    if (KRDocumentLink* doc = document()) {
        doc->parameterListChanged();
        // The menus that list definitions by their names (colour maps, schemes, fonts) take the new one.
        doc->performSelectorOnAllListeners(KRDocumentNotice::ParameterVariablesMightHaveChanged,
                                           &KRDocumentListener::parameterVariablesMightHaveChanged);
    }
}

// Used when settings are restored: a name read from a dictionary must not become an undo step, and
// the document is not notified here.
void KRVariable::setVariableName(const std::optional<std::string>& name) {
    nameOfVariable_ = name.value_or(std::string());
    if (nameField_) nameField_->setStringValue(nameOfVariable_);
}

void KRVariable::nameChanged(platform::TextField& field) {
    if (documentIsReadOnly()) {
        field.setStringValue(nameOfVariable_);
        return;
    }
    std::string text = firstLineCut(field.stringValue(), kMaxNameLength);
    // Shows the user what is really stored: typing "Rate" followed by a line break and more text
    // leaves "Rate" in the field.
    if (text != field.stringValue()) field.setStringValue(text);
    // An unchanged name ends here, so merely leaving the field records no undo step.
    if (text == nameOfVariable_) {
        KRFloatingAlert::removeAlert();
        return;
    }
    // The stream is opened only when none is running, so the rename and its action name join a
    // larger step already in progress.
    insideUndoStream([&] {
        setNameField(text);
        setActionName("Name Change");
    });
}

// Only stores the verdict. isValid() and the red dot follow when updateValidity runs, so a caller
// that changes the verdict has to see to that.
void KRVariable::setNameValidityReasonWhyInvalid(bool valid, const std::optional<std::string>& reason) {
    nameIsValid_ = valid;
    reasonWhyNameInvalid_ = reason;
}

std::optional<std::string> KRVariable::whyIsThisInvalid() const {
    // A stored reason takes precedence over the check for an empty name.
    if (reasonWhyNameInvalid_) return reasonWhyNameInvalid_;
    if (nameOfVariable_.empty()) return std::string("Name is empty");
    return std::nullopt;
}

// ---- entries ---------------------------------------------------------------------------

void KRVariable::connectWithName(const std::shared_ptr<KRDependencyBase>& entry, const std::string& name) {
    bool registered = std::any_of(allObjects_.begin(), allObjects_.end(),
                                  [&](const Entry& e) { return e.node == entry; });
    if (!entry || name.empty() || name == "Name" || registered || objectByName_.count(name)) {
        bareReport();
        return;
    }
    // The order matters: the link, the document and both tables are in place before the entry
    // learns its owner, so finishConnections, called last, can already rely on all of them.
    connectAsSupplier(entry.get());
    entry->setDocument(document());
    objectByName_[name] = entry.get();
    // The cast is done once and kept. It is null for a node that is no KRVariableEntry, which is
    // why the loops over allObjects_ test e.entry before using it.
    allObjects_.push_back({entry, dynamic_cast<KRVariableEntry*>(entry.get())});
    if (KRVariableEntry* e = allObjects_.back().entry) {
        e->setUsedInside(this);
        e->finishConnections();
    }
}

void KRVariable::disconnect(KRDependencyBase* entry) {
    if (!entry) return;
    if (haveStartedEditing_) VQMessageCenter::seriousErrorMessage("Did not close this properly");
    auto it = std::find_if(allObjects_.begin(), allObjects_.end(), [&](const Entry& e) { return e.node.get() == entry; });
    if (it == allObjects_.end()) bareReport();
    // Holds a share of the entry until the method returns. Without it, the erase below could
    // destroy the object while the raw pointer is still in use.
    auto keep = it == allObjects_.end() ? nullptr : it->node;
    disconnectAsSupplier(entry);
    entry->setDocument(nullptr);
    if (auto* e = dynamic_cast<KRVariableEntry*>(entry)) e->setUsedInside(nullptr);
    if (it != allObjects_.end()) allObjects_.erase(it);
    std::erase_if(objectByName_, [&](const auto& named) { return named.second == entry; });
}

KRDependencyBase* KRVariable::objectWithName(const std::string& name) const {
    auto it = objectByName_.find(name);
    return it == objectByName_.end() ? nullptr : it->second;
}

std::vector<std::string> KRVariable::objectNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : objectByName_) names.push_back(name);
    return names;  // the map keeps them sorted
}

KRDependencyBase* KRVariable::targetForName(const std::optional<std::string>& name) {
    if (!name) return nullptr;
    // The empty name means the variable itself, matching nameForTarget, which returns an empty
    // text for `this`. No entry can clash with it, as connectWithName refuses empty names.
    if (name->empty()) return this;
    if (KRDependencyBase* entry = objectWithName(*name)) return entry;
    VQMessageCenter::addMessage("Could not find target \"" + *name + "\" inside " + description());
    return nullptr;
}

std::string KRVariable::nameForTarget(const KRDependencyBase& target) const {
    if (&target == this) return {};
    for (const auto& [name, entry] : objectByName_)
        if (entry == &target) return name;
    VQMessageCenter::seriousErrorMessage("Could not find name for target inside " + description());
    return {};
}

KRVariableEntry* KRVariable::entryFor(const KRDependencyBase* node) const {
    for (const auto& e : allObjects_)
        if (e.node.get() == node) return e.entry;
    return nullptr;
}

// ---- change and validity ------------------------------------------------------------------

void KRVariable::thisControllerChanged() {
    // The number is renewed before the broadcast, so a client that compares version numbers while
    // being notified already sees the new one.
    updateVersionNumber();
    KRDependencyBase::thisControllerChanged();
}

void KRVariable::thisControllerChanged(KRVisitedSet& visited) {
    updateVersionNumber();
    KRDependencyBase::thisControllerChanged(visited);
}

void KRVariable::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    updateVersionNumber();
    KRDependencyBase::entryChangedAlreadySentFor(supplier, visited);
}

void KRVariable::updateValidity() {
    // An invalid name settles the verdict alone; localValidity is then not even called.
    entryIsValid_ = nameIsValid_ && localValidity();
    updateDotView();
}

void KRVariable::resetViewsAndValidity() { bareReport(); }

void KRVariable::drawingCommandsWereReordered() {
    for (auto& e : allObjects_)
        if (e.entry) e.entry->drawingCommandsWereReordered();
}

void KRVariable::parametersAddedOrRemoved() {
    for (auto& e : allObjects_)
        if (e.entry) e.entry->parametersAddedOrRemoved();
}

void KRVariable::establishDependencyConnections() {
    // All entries are connected before the second loop asks any of them for notes and problems.
    for (auto& e : allObjects_)
        if (e.entry) e.entry->establishDependencyConnections();
    // What the stored settings named and the document lacks is said once, as
    // the variable's value is computed without it.
    for (auto& e : allObjects_) {
        auto* input = dynamic_cast<KRInputController*>(e.node.get());
        if (!input) continue;
        const std::string which = "The variable \"" + nameOfVariable_ + "\": its setting \"" + nameForTarget(*input) + "\" ";
        for (const std::string& note : KRTakeRepointedNotesOf(*input)) VQMessageCenter::addMessage(which + note + ", by its name");
        for (const std::string& problem : KRStoredReferenceProblemsOf(*input)) VQMessageCenter::addMessage(which + problem);
    }
}

void KRVariable::replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) {
    for (auto& e : allObjects_)
        if (e.entry) e.entry->replacedColumnWithColumn(oldColumn, newColumn);
}

void KRVariable::columnChangedToString(int64_t position) {
    for (auto& e : allObjects_)
        if (e.entry) e.entry->columnChangedToString(position);
}

void KRVariable::updateAllColumnMenus() {
    bareReport();
    for (auto& e : allObjects_)
        if (e.entry) e.entry->updateAllColumnMenus();
}

// ---- document --------------------------------------------------------------------------

void KRVariable::setDocument(KRDocumentLink* document) {
    // Entries get the new document, or null, before the variable itself does.
    for (auto& e : allObjects_) e.node->setDocument(document);
    if (document) {
        KRDependencyBase::setDocument(document);
        // Entries unlinked when the variable left its document are linked again.
        for (auto& e : allObjects_) {
            connectAsSupplier(e.node.get());
            if (e.entry) e.entry->setUsedInside(this);
        }
        finishConnections();
        return;
    }
    if (haveStartedEditing_) {
        VQMessageCenter::seriousErrorMessage("Didn't end editing before");
        // Cleared after the report so that the destructor does not report the same unfinished edit
        // again.
        haveStartedEditing_ = false;
    }
    for (auto& e : allObjects_)
        if (e.entry) e.entry->setUsedInside(nullptr);
    KRDependencyBase::setDocument(nullptr);
}

void KRVariable::finishConnections() {
    if (nameField_) {
        nameField_->setDelegate(this);
        nameField_->setTarget(this);
        // The text must match the one performAction compares with, or typed names would not arrive
        // at nameChanged.
        nameField_->setAction("nameChanged:");
    }
    entryIsValid_ = nameIsValid_ && localValidity();
}

// ---- saving ----------------------------------------------------------------------------

platform::PropertyList KRVariable::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = platform::PropertyList::dictionary();
    dict.set("Name", platform::PropertyList::string(nameOfVariable_));
    // While the row has a disclosure its state is the one saved; otherwise the remembered
    // viewIsOpen_ is.
    dict.set("Open", platform::PropertyList::boolean(row_ && row_->hasDisclosure ? row_->disclosureOpen : viewIsOpen_));
    dict.set("Type", platform::PropertyList::string(type()));
    if (thisVariableIsLocked_) dict.set("Locked", platform::PropertyList::string("YES"));
    // Entries share this dictionary with the fixed keys, so an entry's name has to differ from all
    // of them.
    for (auto& e : allObjects_) {
        if (!e.entry) continue;
        platform::PropertyList value = e.entry->propertyList(context);
        if (!value.isNone()) dict.set(nameForTarget(*e.node), std::move(value));
    }
    if (commentForComputation_ && !commentForComputation_->empty())
        dict.set("Comment Note", platform::PropertyList::string(*commentForComputation_));
    return dict;
}

// An absent "Open" or "Name" leaves the present value alone, whereas an absent "Locked" or
// "Comment Note" resets the lock or the note. No undo is recorded.
void KRVariable::fillFromPropertyList(const platform::PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    if (const platform::PropertyList* open = dictionary.get("Open"); open && (open->isNumber() || open->isBoolean())) {
        viewIsOpen_ = open->asBool();
        if (row_ && row_->hasDisclosure) row_->disclosureOpen = viewIsOpen_;
    }
    if (const platform::PropertyList* name = dictionary.get("Name"); name && name->isString() && name->asString() != nameOfVariable_)
        setVariableName(name->asString());
    for (auto& e : allObjects_) {
        if (!e.entry) continue;
        const platform::PropertyList* value = dictionary.get(nameForTarget(*e.node));
        // A missing key still reaches the entry, as a default-constructed list, so the entry can
        // react to the absence instead of being skipped.
        e.entry->setFromPropertyList(value ? *value : platform::PropertyList());
    }
    const platform::PropertyList* locked = dictionary.get("Locked");
    // Only the string "YES" locks, the form propertyList writes; a boolean true reads as unlocked.
    thisVariableIsLocked_ = locked && locked->isString() && locked->asString() == "YES";
    lockIconShown_ = thisVariableIsLocked_ && row_;
    commentForComputation_.reset();
    if (const platform::PropertyList* note = dictionary.get("Comment Note"); note && note->isString())
        commentForComputation_ = note->asString();
    // Brings the note button in line with the note just read. An empty note counts as none, and
    // without a row there is no button to adjust.
    if (row_) {
        bool hasNote = commentForComputation_ && !commentForComputation_->empty();
        if (!hasNote && commentButton_) removeNote();
        if (hasNote && !commentButton_) createNoteButton();
    }
}

// ---- the list entry ----------------------------------------------------------------------

bool KRVariable::answersEntryOperation(VQEntryOperation operation) const {
    switch (operation) {
        case VQEntryOperation::ContainingView:
        case VQEntryOperation::ViewExists:
        case VQEntryOperation::ClearView:
        case VQEntryOperation::PropertyList:
        case VQEntryOperation::CollapserType:
        case VQEntryOperation::CollapserOpen:
        case VQEntryOperation::SetOpenCollapser:
        case VQEntryOperation::RemoveAllConnections:
        case VQEntryOperation::Image:
            return true;
        // An operation added to the enumeration is declined until it gets a case above.
        default:
            return false;
    }
}

VQEntryDescription KRVariable::propertyListForList(const platform::PropertyList& argument) { return {propertyList(argument)}; }

void KRVariable::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "nameChanged:") {
        // A sender that is no text field is ignored, as is an action with an unknown name.
        if (auto* field = dynamic_cast<platform::TextField*>(&sender)) nameChanged(*field);
    } else if (action == "toggleNodePopUp:") {
        toggleNodePopUp();
    } else if (action == "lockVariable:") {
        lockVariable();
    } else if (action == "unlockVariable:") {
        unlockVariable();
    } else if (action == "toggleLock:") {
        toggleLock();
    } else if (action == "addNote:") {
        addNote();
    } else if (action == "showHelp:") {
        const std::string address = helpPage();
        if (!platform::Workspace::openURL(address)) VQMessageCenter::addMessage("Could not open " + address);
    }
}

std::vector<KRVariable*> KRVariable::allFrom(const std::vector<KRVariableLink*>& links) {
    std::vector<KRVariable*> variables;
    variables.reserve(links.size());
    // Keeps order and length: a null link gives a null element, so positions in the result match
    // those in links.
    for (KRVariableLink* link : links) variables.push_back(from(link));
    return variables;
}
