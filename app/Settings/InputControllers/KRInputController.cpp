/*
 * Builds a tree of inputs: an input holds its children in allObjects_, the named ones also in
 * objectByName_, and hands documents, saved values and notifications down to them. Questions it
 * cannot settle itself go up through usedInside_ and owner_; for undo state the document is asked
 * first. The variable names in unknowns_ become supplier links to the document's parameters,
 * renewed when the parameter list changes. An undo step is wrapped in one record per level on its
 * way up and unwrapped by name on its way back down. haveStartedEditing_ marks an edit that still
 * has to be ended.
 */
#include "app/Settings/InputControllers/KRInputController.h"

#include <algorithm>
#include <chrono>
#include <typeinfo>

#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

KRInputController::~KRInputController() {
    // Reads the stored document through the base class. The overriding document() could climb to
    // usedInside_ and store a new answer in an input that is going away.
    KRDocumentLink* doc = KRDependencyBase::document();
    if (haveStartedEditing_) {
        VQMessageCenter::seriousErrorMessage("Did not close this properly");
        haveStartedEditing_ = false;
        if (doc) doc->objectDidEndEditing(*this);
    }
    if (registeredWith_) registeredWith_->removeListenerForSelector(this, KRDocumentNotice::ParameterListChanged);
    // Children are shared and can outlive this input, so their plain back pointers must be cleared
    // here or they would dangle.
    for (const auto& input : allObjects_) input->setUsedInside(nullptr);
    if (miniView_) KRMiniPanel::closeMiniView();
    if (gestureEndScheduled_) platform::RunLoop::main().cancelPrevious(this);
}

// ---- Structure ---------------------------------------------------------------

void KRInputController::connectWithName(const Ptr& input, const std::optional<std::string>& name) {
    // Refused without a message: no input, the input itself, one that is already a child, and a
    // name already taken. An input without a name is kept and gets the passed-down calls, but
    // propertyList and setFromPropertyList skip it.
    if (!input || input.get() == this) return;
    if (std::find(allObjects_.begin(), allObjects_.end(), input) != allObjects_.end()) return;
    if (name && objectByName_.count(*name)) return;
    connectAsSupplier(input.get());
    if (KRDocumentLink* doc = document()) input->setDocument(doc);
    if (name) objectByName_[*name] = input.get();
    allObjects_.push_back(input);
    input->setUsedInside(this);
    // Comes last, so that the input can already find its document, its owner and its name in the
    // owner.
    input->finishConnections();
}

void KRInputController::disconnect(KRInputController* input) {
    // This ends the edit of the containing input, not of the child; the child's own edit is ended
    // by setDocument(nullptr) below.
    if (haveStartedEditing_) {
        VQMessageCenter::seriousErrorMessage("Did not close this properly");
        endEditingRegistration();
    }
    if (!input) return;
    // allObjects_ may hold the last reference to the child. The copy puts off its destruction
    // until the name entry is gone as well.
    Ptr keep;
    auto it = std::find_if(allObjects_.begin(), allObjects_.end(), [&](const Ptr& p) { return p.get() == input; });
    if (it != allObjects_.end()) keep = *it;
    disconnectAsSupplier(input);
    input->setDocument(nullptr);
    // Must follow the clearing of the document: while usedInside_ is set, the child's document()
    // would climb back to this input and store the document again.
    input->setUsedInside(nullptr);
    if (it != allObjects_.end()) allObjects_.erase(it);
    std::erase_if(objectByName_, [&](const auto& entry) { return entry.second == input; });
}

KRInputController* KRInputController::objectWithName(const std::string& name) const {
    auto it = objectByName_.find(name);
    return it == objectByName_.end() ? nullptr : it->second;
}

std::vector<std::string> KRInputController::objectNames() const {
    std::vector<std::string> names;
    for (const auto& [name, input] : objectByName_) names.push_back(name);
    return names;  // the map keeps them sorted
}

// Searches by value because the map is keyed by name. An unknown object gives the text "Not found"
// and no message, whereas nameForTarget reports the failure and returns an empty name.
std::string KRInputController::nameForObject(const KRDependencyBase& object) const {
    for (const auto& [name, input] : objectByName_)
        if (input == &object) return name;
    return "Not found";
}

std::string KRInputController::nameForTarget(const KRDependencyBase& object) const {
    for (const auto& [name, input] : objectByName_)
        if (input == &object) return name;
    VQMessageCenter::seriousErrorMessage("Could not find name for target inside " + className());
    return {};
}

// No name gives null silently; a name that matches no child gives null with a message.
KRInputController* KRInputController::targetForName(const std::optional<std::string>& name) const {
    if (!name) return nullptr;
    if (KRInputController* input = objectWithName(*name)) return input;
    VQMessageCenter::addMessage("Could not find target \"" + *name + "\" inside " + className());
    return nullptr;
}

// Both pointers refer to the same object and own nothing. owner_ stays null when the owner is not
// a KRInputOwner, and then ownerAnswering finds nobody to ask.
void KRInputController::setUsedInside(KRDependencyBase* owner) {
    usedInside_ = owner;
    owner_ = dynamic_cast<KRInputOwner*>(owner);
}

// Null stands both for no owner and for an owner that does not take this question, so callers need
// to test just one pointer.
KRInputOwner* KRInputController::ownerAnswering(KROwnerQuestion question) const {
    return owner_ && owner_->answers(question) ? owner_ : nullptr;
}

// Keeps the input listening to exactly the document it needs, and to none without unknown names.
// Moving from one document to another with names set removes the listener from the first and adds
// it to the second. A repeated call with the same document takes neither branch, so the listener
// is not added twice.
void KRInputController::updateRegistration(KRDocumentLink* document) {
    bool wanted = document && unknowns_;
    if (registeredWith_ && registeredWith_ != (wanted ? document : nullptr)) {
        registeredWith_->removeListenerForSelector(this, KRDocumentNotice::ParameterListChanged);
        registeredWith_ = nullptr;
    }
    if (wanted && !registeredWith_) {
        document->addListenerForSelector(this, KRDocumentNotice::ParameterListChanged);
        registeredWith_ = document;
    }
    haveRegisteredForNotification_ = registeredWith_ != nullptr;
}

void KRInputController::setDocument(KRDocumentLink* document) {
    // Taken before anything changes, because the end of an open edit must be reported to the
    // document being left, not to the new one.
    KRDocumentLink* old = KRDependencyBase::document();
    updateRegistration(document);
    for (const auto& input : allObjects_) input->setDocument(document);
    if (!document) {
        if (haveStartedEditing_) {
            VQMessageCenter::seriousErrorMessage("Didn't end editing before closing - " + className());
            haveStartedEditing_ = false;
            if (old) old->objectDidEndEditing(*this);
        }
        // Without this, a child's document() could still climb to this input.
        for (const auto& input : allObjects_) input->setUsedInside(nullptr);
        if (miniView_) KRMiniPanel::closeMiniView();
    }
    KRDependencyBase::setDocument(document);
    // Names set before the input had a document are bound now.
    if (document && unknowns_) connectParameters();
}

// The first call without a stored document climbs through the owners, and what it finds is stored,
// so later calls need not climb. When the chain has none either, the next call tries again.
KRDocumentLink* KRInputController::document() {
    KRDocumentLink* doc = KRDependencyBase::document();
    if (!doc && usedInside_) {
        doc = usedInside_->document();
        storeDocument(doc);
    }
    return doc;
}

// A yes means that this input will pass the question on, not that there is a value at the end; the
// answer can still be null or none.
bool KRInputController::answers(KROwnerQuestion question) const {
    if (KRIsUndoQuestion(question)) return true;
    switch (question) {
        case KROwnerQuestion::InsideDrawingCommand:
        case KROwnerQuestion::InsideVariable:
        case KROwnerQuestion::InsideDrawing:
        case KROwnerQuestion::ValueForParameter:
        case KROwnerQuestion::StringForParameter:
        case KROwnerQuestion::NameForObject:
            return true;
        default:
            return false;
    }
}

// Climbs one level per call: an owner that is itself an input answers by asking its own owner,
// until one is held directly by a command.
KRCommandLink* KRInputController::insideDrawingCommand() {
    if (auto* command = dynamic_cast<KRCommandLink*>(usedInside_)) return command;
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::InsideDrawingCommand);
    return o ? o->insideDrawingCommand() : nullptr;
}

bool KRInputController::isInsideDrawing() {
    // Directly inside a command the answer is yes without looking for a drawing; deeper down, the
    // command found must really have one.
    if (dynamic_cast<KRCommandLink*>(usedInside_)) return true;
    if (!ownerAnswering(KROwnerQuestion::InsideDrawingCommand)) return false;
    KRCommandLink* command = insideDrawingCommand();
    return command && command->insideDrawing() != nullptr;
}

// Goes from the closest source to the loosest: the command holding this input, the owner's
// drawing, the drawing of the owner's command. The last resort is the document's current graph,
// which need not contain this input. An owner that answers InsideDrawing settles the matter even
// with null.
KRGraphLink* KRInputController::insideDrawing() {
    if (auto* command = dynamic_cast<KRCommandLink*>(usedInside_)) return command->insideDrawing();
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::InsideDrawing)) return o->insideDrawing();
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::InsideDrawingCommand))
        if (KRCommandLink* command = o->insideDrawingCommand()) return command->insideDrawing();
    KRDocumentLink* doc = document();
    return doc ? doc->currentGraph() : nullptr;
}

// An input held directly by a variable gets that variable; otherwise the question climbs through
// the owners as in insideDrawingCommand.
KRVariableLink* KRInputController::insideVariable() {
    if (!usedInside_) return nullptr;
    if (auto* variable = dynamic_cast<KRVariableLink*>(usedInside_)) return variable;
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::InsideVariable);
    return o ? o->insideVariable() : nullptr;
}

// ---- Property lists ------------------------------------------------------------

platform::PropertyList KRInputController::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = platform::PropertyList::dictionary();
    for (const auto& [name, input] : objectByName_) {
        // Guarded per child, so that one throwing a standard exception loses only its own entry
        // and the others are still saved. A child answering none gets no key, which
        // setFromPropertyList later turns back into none.
        try {
            platform::PropertyList value = input->propertyList(context);
            if (!value.isNone()) list.set(name, std::move(value));
        } catch (const std::exception& e) {
            presentExceptionMessage(e, std::nullopt);
            VQMessageCenter::addMessageLongVersion("Could not get property",
                                                   "Failed inside class " + className() +
                                                       "\nCould not get property for key = " + name + "\n" +
                                                       typeid(e).name() + " : " + e.what());
        }
    }
    return list;
}

// Each named child is called, even when its key is missing. With children "A" and "B", a
// dictionary holding only "A" gives "A" its entry and "B" a none value, so "B" is not simply
// passed over. A value that is no dictionary changes nothing.
void KRInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    for (const auto& [name, input] : objectByName_) {
        const platform::PropertyList* entry = value.get(name);
        input->setFromPropertyList(entry ? *entry : platform::PropertyList());
    }
}

void KRInputController::setFromPropertyListDataFile(const platform::PropertyList& value, VQDataStorage* file) {
    if (!value.isDictionary()) return;
    for (const auto& [name, input] : objectByName_) {
        const platform::PropertyList* entry = value.get(name);
        platform::PropertyList e = entry ? *entry : platform::PropertyList();
        // Only children that ask for it see the data file; the others read the entry in its plain
        // form.
        if (input->propertyUsesDataFile())
            input->setFromPropertyListDataFile(e, file);
        else
            input->setFromPropertyList(e);
    }
}

bool KRInputController::propertyUsesDataFile() const {
    // Values are handed to children by name, so without named children there is nothing here that
    // could need the file.
    if (objectByName_.empty()) return false;
    return std::any_of(allObjects_.begin(), allObjects_.end(),
                       [](const Ptr& input) { return input->propertyUsesDataFile(); });
}

// ---- Undo and editing ----------------------------------------------------------

void KRInputController::recordUndoWithMethodArgument(const std::string& operation, const platform::PropertyList& argument) {
    // When no owner records undo, the step is dropped without a message.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::RecordUndo)) o->recordUndoFor(*this, operation, argument);
}

// Wraps a child's step in a record naming the child, then passes it up as this input's own
// "undoForTarget:" step. Take A holding B holding C: B makes {Target C, Selector and Argument of
// the step}, and A wraps that as {Target B, Selector "undoForTarget:", Argument B's record}. The
// owner of A then gets a step that A itself can perform.
void KRInputController::recordUndoFor(KRDependencyBase& target, const std::string& operation,
                                      const platform::PropertyList& argument) {
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::RecordUndo);
    if (!o) return;
    platform::PropertyList record = platform::PropertyList::dictionary();
    record.set("Target", platform::PropertyList::string(nameForTarget(target)));
    record.set("Selector", platform::PropertyList::string(operation));
    if (!argument.isNone()) record.set("Argument", argument);
    o->recordUndoFor(*this, "undoForTarget:", record);
}

// Peels off one level of the record and lets the named child perform the rest, which may be
// another "undoForTarget:". The child is found by name, so the step goes to whichever input holds
// that name when the undo runs, and is lost with a message when none does.
void KRInputController::undoForTarget(const platform::PropertyList& record) {
    const platform::PropertyList* name = record.get("Target");
    KRInputController* target = targetForName(name && name->isString() ? std::optional(name->asString()) : std::nullopt);
    if (!target) return;
    const platform::PropertyList* selector = record.get("Selector");
    const platform::PropertyList* argument = record.get("Argument");
    // recordUndoFor leaves out a none argument, so a missing key becomes none again here.
    if (selector && selector->isString()) target->performOperation(selector->asString(), argument ? *argument : platform::PropertyList());
}

namespace {
const KROperationTable<KRInputController>& baseOperations() {
    static const KROperationTable<KRInputController> table{
        {"undoForTarget:", [](KRInputController& self, const platform::PropertyList& a) { self.undoForTarget(a); }},
    };
    return table;
}
}  // namespace

// Has to agree with performOperation: both try this table first and the base class second.
bool KRInputController::answersOperation(const std::string& operation) const {
    return baseOperations().contains(operation) || KRDependencyBase::answersOperation(operation);
}

bool KRInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return baseOperations().perform(*this, operation, argument) || KRDependencyBase::performOperation(operation, argument);
}

// The same order holds for the three undo stream methods: the document if one can be reached,
// otherwise the owner. document() climbs too, so the owner is asked only when no document was
// found along the way.
bool KRInputController::hasStartedAnUndoStream() {
    if (KRDocumentLink* doc = document()) return doc->hasStartedAnUndoStream();
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::UndoStream);
    return o && o->hasStartedAnUndoStream();
}

void KRInputController::startingAnUndoStream() {
    if (KRDocumentLink* doc = document())
        doc->startingAnUndoStream();
    else if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::UndoStream))
        o->startingAnUndoStream();
}

void KRInputController::endingAnUndoStream() {
    if (KRDocumentLink* doc = document())
        doc->endingAnUndoStream();
    else if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::UndoStream))
        o->endingAnUndoStream();
}

namespace {
void reportNoUndoManager(KRDependencyBase* owner) {
    VQMessageCenter::seriousErrorMessage(owner ? "Unexpected (undoManager) - " + owner->className()
                                               : std::string("Unexpected (undoManager)"));
}
}  // namespace

bool KRInputController::isUndoing() {
    if (KRDocumentLink* doc = document()) return doc->isUndoing();
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::IsUndoing)) return o->isUndoing();
    // An owner may offer its undo manager without answering IsUndoing itself; a null manager
    // counts as not undoing.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::UndoManager)) {
        platform::UndoManager* manager = o->undoManager();
        return manager && manager->isUndoing();
    }
    reportNoUndoManager(usedInside_);
    return false;
}

platform::UndoManager* KRInputController::undoManager() {
    if (KRDocumentLink* doc = document()) return doc->documentUndoManager();
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::UndoManager)) return o->undoManager();
    reportNoUndoManager(usedInside_);
    return nullptr;
}

// Without an owner that takes the question, the answer is no.
bool KRInputController::allowInteractiveChange() {
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::AllowInteractiveChange);
    return o && o->allowInteractiveChange();
}

void KRInputController::registerEditing() {
    if (KRDocumentLink* doc = document()) doc->objectDidBeginEditing(*this);
    // Set even when there is no document to tell, so the edit still has to be ended.
    haveStartedEditing_ = true;
}

void KRInputController::endEditingRegistration() {
    if (!haveStartedEditing_) return;
    // Cleared before the document is called, so a call back into this method returns at once and
    // the end is not reported twice.
    haveStartedEditing_ = false;
    if (KRDocumentLink* doc = document()) doc->objectDidEndEditing(*this);
}

void KRInputController::discardEditing() { endEditingRegistration(); }

bool KRInputController::documentIsReadOnly() {
    KRDocumentLink* doc = document();
    return doc && doc->isReadOnly();
}

// ---- Variables and names -------------------------------------------------------

void KRInputController::setUnknownsFrom(const VQExpression* expression) {
    // A null expression clears the names, just as one without unknowns does.
    if (expression && expression->hasUnknowns())
        setUnknowns(expression->unknowns());
    else
        setUnknowns(std::nullopt);
}

void KRInputController::setUnknowns(std::optional<std::set<std::string>> names) {
    // An empty set is stored as none, so a plain test of unknowns_ elsewhere means that there is
    // at least one name.
    if (names && names->empty()) names.reset();
    unknowns_ = std::move(names);
    updateRegistration(document());
    // Also needed when the names were cleared, since it is what removes the links to the old
    // parameters.
    connectParameters();
}

// Compares the parameters wanted with the suppliers present and changes only the difference. With
// a and b connected and the names b and c, wanted starts as {b, c}; a is disconnected, b is kept
// and struck from wanted, and c is connected at the end. Without a document or names, wanted is
// empty and the parameter links go. Names the document does not know are skipped.
void KRInputController::connectParameters() {
    std::vector<KRVariableLink*> wanted;
    KRDocumentLink* doc = document();
    if (doc && unknowns_) {
        KRVariableLink* relativeTo = insideVariable();
        std::set<std::string> names = *unknowns_;
        for (const auto& name : names) {
            KRVariableLink* p = doc->parameterWithNameRelativeTo(name, relativeTo);
            if (p && std::find(wanted.begin(), wanted.end(), p) == wanted.end()) wanted.push_back(p);
        }
    }
    if (const KRNodeSet* current = suppliers()) {
        // A copy of the members, because disconnectAsSupplier changes the set while this loop
        // runs.
        std::vector<KRDependencyBase*> members = current->members();
        for (KRDependencyBase* s : members) {
            auto* p = dynamic_cast<KRVariableLink*>(s);
            // Other suppliers, such as the child inputs linked by connectWithName, must stay
            // connected.
            if (!p || !p->isParameter()) continue;
            auto it = std::find(wanted.begin(), wanted.end(), p);
            if (it == wanted.end()) {
                disconnectAsSupplier(p);
                continue;
            }
            wanted.erase(it);
            // It has already been struck from wanted, so a parameter dropped here for its state is
            // not connected again by the last loop.
            if (!p->isValid() || !(p->isNumber() || p->isString())) disconnectAsSupplier(p);
        }
    }
    for (KRVariableLink* p : wanted) connectAsSupplier(p);
}

void KRInputController::parameterListChanged(const KRParameterListChange& change) {
    if (!unknowns_) return;
    auto mentioned = [&](const std::vector<std::string>& names) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return unknowns_->count(n) > 0; });
    };
    // A change that touches none of the names used here costs nothing further.
    if (!mentioned(change.removed) && !mentioned(change.added)) return;
    connectParameters();
    parametersAddedOrRemoved();
    KRDocumentLink* doc = document();
    // While the document is being read the links are renewed as usual; only the change notice is
    // held back.
    if (!doc || !doc->beingRead()) thisControllerChanged();
}

void KRInputController::parametersAddedOrRemoved() {
    // Goes to unnamed children too, whether or not they use the changed names themselves.
    for (const auto& input : allObjects_) input->parametersAddedOrRemoved();
}

std::optional<double> KRInputController::valueForParameter(const std::string& name) {
    // Values are not looked up here; the question climbs, and none comes back when no owner takes
    // it.
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValueForParameter);
    return o ? o->valueForParameter(name) : std::nullopt;
}

std::optional<std::string> KRInputController::stringForParameter(const std::string& name) {
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::StringForParameter);
    return o ? o->stringForParameter(name) : std::nullopt;
}

std::vector<std::string> KRInputController::completionsForPartialWordRange(const platform::ActionSender& control,
                                                                          const std::vector<std::string>& proposed,
                                                                          size_t start, size_t length) {
    // The proposed words come back unchanged when completion is switched off or the control is no
    // text field; otherwise they are replaced altogether.
    auto* field = dynamic_cast<const platform::TextField*>(&control);
    if (shouldNotOverwriteCompletion() || !field) return proposed;
    const std::string& text = field->stringValue();
    // For the text "2*si" with start 2 and length 2 this gives "si". A start at or beyond the end
    // gives an empty word instead of the exception substr would throw, and a length that is too
    // long is cut.
    std::string partial = start < text.size() ? text.substr(start, length) : std::string();
    std::vector<std::string> words;
    // Matching is by prefix and case sensitive. An empty word matches all known functions, whereas
    // parameters are offered only once something has been typed.
    for (const auto& name : VQExpression::knownFunctions())
        if (name.compare(0, partial.size(), partial) == 0) words.push_back(name);
    if (!partial.empty()) {
        if (KRDocumentLink* doc = document())
            for (const auto& name : doc->listOfNumericalParameters())
                if (name.compare(0, partial.size(), partial) == 0) words.push_back(name);
    }
    std::sort(words.begin(), words.end());
    return words;
}

KRDependencyBase* KRInputController::trackedCommand() { return usedInsideCommand(); }

void KRInputController::scheduleEndOfGesture(std::function<void(KRInputController&)> end) {
    // While one end is pending, further requests are dropped together with their function; the
    // first one given is the one that runs.
    if (gestureEndScheduled_) return;
    gestureEndScheduled_ = true;
    awaitEndOfGesture(std::move(end), 0);
}

// While the user still holds the control, the call looks again a little later.
void KRInputController::awaitEndOfGesture(std::function<void(KRInputController&)> end, int delayMilliseconds) {
    // The queued call must not keep the input alive; when the input has gone by then, the call
    // does nothing.
    std::weak_ptr<KRDependencyBase> weak = weak_from_this();
    platform::RunLoop::main().performAfterDelay(
        [weak, end = std::move(end)]() mutable {
            auto self = std::dynamic_pointer_cast<KRInputController>(weak.lock());
            if (!self) return;
            if (self->gestureGoesOn()) {
                // Asks again every 20 milliseconds for as long as the gesture lasts.
                // gestureEndScheduled_ stays set meanwhile, so no second chain can start.
                self->awaitEndOfGesture(std::move(end), 20);
                return;
            }
            // Cleared before the function runs, so that the function may schedule a new end
            // itself.
            self->gestureEndScheduled_ = false;
            end(*self);
        },
        std::chrono::milliseconds(delayMilliseconds), this);
}

// ---- The mini panel ------------------------------------------------------------

void KRInputController::connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList&) {
    miniView_ = &panel;
    // The view is handed over together with the owner, not this input; without a view the panel is
    // only remembered.
    if (viewForMiniView_) panel.setViewForController(viewForMiniView_, usedInside_);
}

// Only forgets the panel and does not close it. With miniView_ null, the destructor and
// setDocument no longer ask for it to be closed.
void KRInputController::disconnectFromMiniView() {
    viewForMiniView_.reset();
    miniView_ = nullptr;
}

// ---- Passed down ---------------------------------------------------------------

void KRInputController::establishDependencyConnections() {
    // Like the methods below, passes the call to the children, named or not. A child that does not
    // override the method does the same with its own, so the call travels down the tree and ends
    // at inputs without children.
    for (const auto& input : allObjects_) input->establishDependencyConnections();
}
void KRInputController::drawingCommandsWereReordered() {
    for (const auto& input : allObjects_) input->drawingCommandsWereReordered();
}
void KRInputController::abortAllEditing() {
    for (const auto& input : allObjects_) input->abortAllEditing();
}
void KRInputController::changeColumnIfNameMatches(const std::map<std::string, KRColumnLink*>& columns) {
    for (const auto& input : allObjects_) input->changeColumnIfNameMatches(columns);
}
// Does not compare any columns itself; both pointers go down as they came, and the children have
// to check whether the old one is theirs.
void KRInputController::replacedColumnWithColumn(KRColumnLink* oldColumn, KRColumnLink* newColumn) {
    for (const auto& input : allObjects_) input->replacedColumnWithColumn(oldColumn, newColumn);
}
void KRInputController::columnChangedToString(int64_t position) {
    for (const auto& input : allObjects_) input->columnChangedToString(position);
}
// Converts nothing at this level; the three colour calls take effect only in children that
// override them.
void KRInputController::setAllColorsToCMYK() {
    for (const auto& input : allObjects_) input->setAllColorsToCMYK();
}
void KRInputController::setAllColorsToRGB() {
    for (const auto& input : allObjects_) input->setAllColorsToRGB();
}
void KRInputController::setAllColorsToGrayscale() {
    for (const auto& input : allObjects_) input->setAllColorsToGrayscale();
}
void KRInputController::updateAllColumnMenus() {
    for (const auto& input : allObjects_) input->updateAllColumnMenus();
}
