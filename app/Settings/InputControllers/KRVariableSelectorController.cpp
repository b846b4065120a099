/*
 * Holds the variable a setting has chosen, links it into the dependency graph as a supplier, and
 * saves, loads and undoes the choice. hold swaps the variable and its link, while its callers see
 * to undo records and change notices. Loading takes two steps: setFromPropertyList notes a type
 * and a position, and establishDependencyConnections later finds the variable in the document and
 * holds it. Undo takes the same path, with the saved form as the argument that performOperation
 * reads back.
 */
#include "app/Settings/InputControllers/KRVariableSelectorController.h"

#include <algorithm>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Settings/InputControllers/KRStoredReferences.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "app/Settings/InputControllers/KRVariableSelectorMenu.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
constexpr const char* kSetSelection = "setSelection:";
}

// The dependency base unlinks the held variable.
KRVariableSelectorController::~KRVariableSelectorController() {
    // The view may outlive the controller and would then call a dead delegate. If another
    // controller has taken it over, its delegate is left alone.
    if (preview_ && preview_->delegate() == this) preview_->setDelegate(nullptr);
}

// A variable that goes away (or is unlinked) is no longer selected.
void KRVariableSelectorController::removeSupplier(KRDependencyBase* node) {
    // variable_ is a plain pointer, so it is cleared before the base class does its part, and
    // nothing called from there can reach a variable that is going away.
    if (node && node == variable_) variable_ = nullptr;
    KRInputController::removeSupplier(node);
}

// An empty set accepts every variable. Otherwise either the kind of value or the stored type may
// match.
bool KRVariableSelectorController::accepts(const KRVariableLink& variable) const {
    return acceptableTypes_.empty() || acceptableTypes_.count(variable.returnType()) > 0 ||
           acceptableTypes_.count(variable.type()) > 0;
}

// Group markers and text blocks are left out. Saved positions count along this list, so a change
// to the filter or the order would make stored settings point at other variables.
std::vector<KRVariableLink*> KRVariableSelectorController::variablesInOrder() {
    std::vector<KRVariableLink*> out;
    KRDocumentLink* doc = document();
    if (!doc) return out;
    for (KRVariableLink* v : doc->definedObjects())
        if (v && v->collapserType() == 0 && v->type() != "Text Block") out.push_back(v);
    return out;
}

// Only swaps the link and redraws the preview; undo, change notices and the menu are left to the
// caller. The old variable is unlinked before variable_ is overwritten, because unlinking may come
// back through removeSupplier, which clears variable_.
void KRVariableSelectorController::hold(KRVariableLink* variable) {
    if (variable_ == variable) return;
    if (variable_) disconnectAsSupplier(variable_);
    variable_ = variable;
    if (variable_) connectAsSupplier(variable_);
    refreshPreview();
}

void KRVariableSelectorController::setVariableRecordUndo(KRVariableLink* variable, bool recordUndo) {
    if (variable && !accepts(*variable)) return;
    if (variable == variable_) return;
    // A real choice replaces the note about an unreadable stored value. A refused or unchanged
    // variable returns earlier and leaves that note in place.
    unreadable_.reset();
    if (recordUndo) recordSelectionUndo();
    hold(variable);
    thisControllerChanged();
    updateMenuContent();
    updateNotSelectedView();
}

void KRVariableSelectorController::recordSelectionUndo() {
    recordUndoWithMethodArgument(kSetSelection, propertyList(platform::PropertyList()));
}

// Saves the choice as a type and a position among the variables of that type, not as a name, so a
// renamed variable is still found. If the types in order are A, B, A and the third variable is
// held, the result is "Type" A and "Location" 1.
platform::PropertyList KRVariableSelectorController::propertyList(const platform::PropertyList&) {
    platform::PropertyList d = platform::PropertyList::dictionary();
    if (!variable_) {
        d.set("Selected", platform::PropertyList::string("Nothing"));
        return d;
    }
    const std::string type = variable_->returnType();
    int64_t location = 0;
    for (KRVariableLink* v : variablesInOrder()) {
        if (v == variable_) break;
        if (v->returnType() == type) ++location;
    }
    d.set("Type", platform::PropertyList::string(type));
    d.set("Location", platform::PropertyList::integer(location));
    return d;
}

void KRVariableSelectorController::setFromPropertyList(const platform::PropertyList& value) {
    if (value.isNone()) return;
    unreadable_.reset();
    if (value.isNumber()) {
        // The older form is a bare position. It counts among the variables of undefinedType_, or
        // among all accepted ones when that is empty.
        typeFromFile_ = undefinedType_.empty() ? std::optional<std::string>() : undefinedType_;
        whichVariableFromFile_ = value.asInteger();
        if (whichVariableFromFile_ < -1 || !KRStoredWholeNumber(value)) {
            unreadable_ = KRUnreadableReference(value, "variable");
            VQMessageCenter::addMessage(whichVariableFromFile_ < -1
                                            ? "A variable setting holds the position " +
                                                  std::to_string(whichVariableFromFile_) +
                                                  ", which names no variable; nothing is selected"
                                            : "A variable setting " + *unreadable_ + "; nothing is selected");
            whichVariableFromFile_ = -1;
            hold(nullptr);
        }
        return;
    }
    if (!value.isDictionary()) {
        // Damaged input, not a fault of the program: said as the other damage is.
        unreadable_ = KRUnreadableReference(value, "variable");
        VQMessageCenter::addMessage("A variable setting " + *unreadable_ + "; nothing is selected");
        return;
    }
    const platform::PropertyList* type = value.get("Type");
    const platform::PropertyList* location = value.get("Location");
    // The stored form says that nothing is chosen: what was held goes.
    const platform::PropertyList* selected = value.get("Selected");
    // A dictionary with only "Selected" set to "Nothing" is a complete value and ends here. If a
    // type or a position is there as well, these are read further down.
    const bool nothing = selected && selected->isString() && selected->asString() == "Nothing";
    if (nothing) hold(nullptr);
    typeFromFile_.reset();
    whichVariableFromFile_ = -1;
    if (nothing && !type && !location) return;
    // Anything else is a type and a position among the variables of that type.
    std::string damage;
    if (!type || !type->isString()) damage = "no type of variable";
    else if (!location || !location->isNumber()) damage = "no position";
    else if (location->asInteger() < 0) damage = "the position " + std::to_string(location->asInteger());
    if (!damage.empty()) {
        VQMessageCenter::addMessage("A variable setting was stored with " + damage + "; nothing is selected");
        unreadable_ = KRUnreadableReference(value, "variable");
        hold(nullptr);
        return;
    }
    // Only noted for now, since the document's variables may not all be there yet;
    // establishDependencyConnections does the search.
    typeFromFile_ = type->asString();
    whichVariableFromFile_ = location->asInteger();
}

void KRVariableSelectorController::establishDependencyConnections() {
    KRInputController::establishDependencyConnections();
    if (whichVariableFromFile_ < 0) {
        updateMenuContent();
        updateNotSelectedView();
        return;
    }
    const int64_t wanted = whichVariableFromFile_;
    // The noted position is used once, so a later call does not put the stored choice back over
    // one made since.
    whichVariableFromFile_ = -1;
    std::vector<KRVariableLink*> candidates;
    for (KRVariableLink* v : variablesInOrder()) {
        const bool match = typeFromFile_ ? v->returnType() == *typeFromFile_ : accepts(*v);
        if (match) candidates.push_back(v);
    }
    if (!typeFromFile_) {
        // The oldest form: a position past the end is the last variable.
        if (!candidates.empty()) hold(candidates[std::min<size_t>(size_t(wanted), candidates.size() - 1)]);
    } else if (size_t(wanted) < candidates.size()) {
        hold(candidates[size_t(wanted)]);
    } else {
        VQMessageCenter::addMessage("A variable setting names \"" + *typeFromFile_ + "\" variable " +
                                    std::to_string(wanted + 1) + ", and the document has " +
                                    std::to_string(candidates.size()) + " of that type; nothing is selected");
        hold(nullptr);
    }
    updateMenuContent();
    updateNotSelectedView();
}

// The variable belongs to the document, so it is let go before the base class drops the document.
// A new document has another number in its dragged type, so the pop-up is registered again.
void KRVariableSelectorController::setDocument(KRDocumentLink* document) {
    if (!document) hold(nullptr);
    variableNotices_.follow(document);
    KRInputController::setDocument(document);
    if (document && selectionMenu_) selectionMenu_->registerForDraggedTypes({dragType()});
}

void KRVariableSelectorController::setUsedInside(KRDependencyBase* owner) {
    // Without an owner the setting is out of use, and a link left in place would keep it in the
    // graph as a reader of the variable.
    if (!owner) hold(nullptr);
    KRInputController::setUsedInside(owner);
}

// The variable list changed: a chosen variable that left it is no longer
// chosen (one undo step brings it back); a renamed one keeps its place.
void KRVariableSelectorController::parameterVariablesMightHaveChanged() {
    if (variable_) {
        const std::vector<KRVariableLink*> all = variablesInOrder();
        auto at = std::find(all.begin(), all.end(), variable_);
        if (at == all.end()) {
            recordSelectionUndo();
            hold(nullptr);
            variableLocationInList_ = -1;
            thisControllerChanged();
            updateNotSelectedView();
        } else {
            // This position counts all listed variables, unlike the saved "Location", which counts
            // only those of the same type.
            variableLocationInList_ = at - all.begin();
        }
    }
    updateMenuContent();
}

void KRVariableSelectorController::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The held variable may have a new name or look, so the preview and the pop-up are brought up
    // to date before the base class passes the change on.
    if (supplier && supplier == variable_) {
        refreshPreview();
        updateMenuContent();
    }
    KRInputController::entryChangedAlreadySentFor(supplier, visited);
}

bool KRVariableSelectorController::answersOperation(const std::string& operation) const {
    // Has to name the same operation as performOperation, or undo records made by
    // recordSelectionUndo would find no one to answer them.
    return operation == kSetSelection || KRInputController::answersOperation(operation);
}

// Carries out undo and redo. The current choice is recorded first, which gives the opposite step,
// then the old choice goes and the stored one is read and looked up at once, as on loading.
bool KRVariableSelectorController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    if (operation != kSetSelection) return KRInputController::performOperation(operation, argument);
    KRVariableLink* before = variable_;
    recordUndoWithMethodArgument(kSetSelection, propertyList(platform::PropertyList()));
    hold(nullptr);
    setFromPropertyList(argument);
    establishDependencyConnections();
    // The change is sent only when another variable is held at the end, not for the moment in
    // between when nothing was.
    if (before != variable_) thisControllerChanged();
    return true;
}
