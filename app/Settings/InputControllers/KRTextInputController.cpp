/*
 * Adds to the shared text edit cycle what a single line needs: the line-break conversion, the
 * owner's veto and check, and the filling of a newly adopted field. A typed text passes through
 * tidyTypedText and ownerAcceptsTypedText, and typedTextTaken follows once it is taken; a restored
 * text is converted in savedText instead. The text itself stays in the base class, reached through
 * storeText, setTextRecordUndo and currentString.
 */
#include "app/Settings/InputControllers/KRTextInputController.h"

#include "app/Settings/InputControllers/KRInputSupport.h"
#include "app/Foundation/Views/KRFloatingAlert.h"

using namespace KRInputSupport;

namespace {
const KRTextFieldInputController::Kind kTextKind{"Text", "Text Change", KRTextInputController::kMaxCharacters};
}  // namespace

KRTextInputController::KRTextInputController(std::string text) : KRTextFieldInputController(kTextKind) {
    storeText(std::move(text));
}

void KRTextInputController::showInAdopted(std::shared_ptr<platform::TextField>& slot,
                                         const std::shared_ptr<platform::TextField>& field) {
    // Worked out before adoptField puts the field into the slot; asked afterwards, a new field
    // would look like the old one and stay unfilled.
    const bool fresh = field && field != slot;
    adoptField(slot, field);
    if (fresh && field->stringValue() != currentString()) field->setStringValue(currentString());
}

void KRTextInputController::setStringValueRecordUndo(const std::string& text, bool recordUndo) {
    if (text == currentString()) return;
    setTextRecordUndo(text, recordUndo);
}

bool KRTextInputController::tidyTypedText(std::string& text) {
    bool cut = KRTextFieldInputController::tidyTypedText(text);
    // Kept as a statement of its own: joined to the call above with ||, a text that was cut would
    // skip the conversion.
    bool converted = convertLineBreaks(text);
    return cut || converted;
}

std::optional<std::string> KRTextInputController::savedText(const platform::PropertyList& value) {
    std::optional<std::string> text = KRTextFieldInputController::savedText(value);
    if (text) convertLineBreaks(*text);
    return text;
}

bool KRTextInputController::ownerAcceptsTypedText(const std::string& text, platform::TextField& sender) {
    KRInputOwner* o = ownerAnswering(KROwnerQuestion::InputTextAllowString);
    std::string reason;
    // With no owner that answers this question, the text is accepted.
    if (!o || o->inputTextAllowStringReason(*this, text, reason)) return true;
    KRFloatingAlert::createAlertWithStringForView(reason, &sender);
    return false;
}

void KRTextInputController::typedTextTaken(platform::TextField& sender) {
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValidateField))
        o->validateFieldForInput(sender, *this);
    else
        KRFloatingAlert::removeAlert();
}

bool KRTextInputController::commitEditing() {
    bool committed = KRTextFieldInputController::commitEditing();
    // Taken after the main field, so where the two differ the second field's text is the last one
    // offered. The result still speaks for the main field only.
    if (field2_) fieldChanged(*field2_);
    return committed;
}

void KRTextInputController::selectText() {
    if (field_ && field_->window()) field_->selectText();
}

bool KRTextInputController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::ValidateField || question == KROwnerQuestion::InputTextAllowString ||
           KRTextFieldInputController::answers(question);
}
