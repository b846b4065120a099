// What every parameter shares: the renaming rules, the validity check and
// the change notification, and the pattern of a user's edit of a value field.
#include "app/Model/Variables/KRVariable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Support/Errors/VQMessageCenter.h"

std::string KRParameterController::description() const { return "Parameter entry \"" + name() + "\""; }

// Stores nothing: a kind that does not override this only posts a message and keeps its state.
void KRParameterController::setValue(const std::optional<std::string>& text) { VQMessageCenter::addMessage(std::nullopt); }

void KRParameterController::setDoubleValue(double value) { VQMessageCenter::addMessage(std::nullopt); }

void KRParameterController::nameChanged(platform::TextField& field) {
    if (field.stringValue() == name()) return;
    if (documentIsReadOnly()) {
        field.setStringValue(name());
        return;
    }
    if (isLocked()) {
        showLockedAlert(&field);
        field.setStringValue(name());
        return;
    }
    // Read before the base class handles the new name, so that a new problem can be told from the
    // one that was there already.
    std::optional<std::string> before = reasonWhyNameInvalid();
    KRVariable::nameChanged(field);
    // A good name is enough: the parameter may be invalid for another reason, which is no matter
    // for a name alert.
    if (isValid() || nameIsValid()) {
        KRFloatingAlert::removeAlert();
        return;
    }
    std::string reason = reasonWhyNameInvalid().value_or(name().empty() ? "Name is empty" : "Name is not valid");
    // Only a changed reason raises an alert. With "A reserved name" both before and after the
    // edit, the alert is removed instead.
    if (before && *before == reason)
        KRFloatingAlert::removeAlert();
    else
        KRFloatingAlert::createAlertWithStringForView(reason, &field);
}

bool KRParameterController::validityCheck() {
    // The old state has to be read before updateValidity replaces it; the document hears of a flip
    // only.
    bool was = isValid();
    updateValidity();
    if (was == isValid()) return false;
    if (KRDocumentLink* doc = document()) doc->parameterListChanged();
    return true;
}

void KRParameterController::notifyValueChanged() {
    if (hasClients()) thisControllerChanged();
    if (KRDocumentLink* doc = document()) doc->parameterValueChanged(this);
}

// True tells the caller to store the field's text. A refused edit puts the stored text back.
bool KRParameterController::acceptUserEdit(platform::TextField& field, const std::string& stored) {
    if (field.stringValue() == stored) return false;
    if (documentIsReadOnly()) {
        field.setStringValue(stored);
        return false;
    }
    if (isLocked()) {
        showLockedAlert(&field);
        field.setStringValue(stored);
        return false;
    }
    return true;
}
