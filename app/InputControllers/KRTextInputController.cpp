/*
 * Keeps one text, stringToReturn_, in step with up to two fields and a mini field, and makes
 * changes to it undoable. An edit in a field arrives as the action "fieldChanged:", is normalised,
 * checked against the document, the lock and the owner, and only then stored, shown in the fields
 * and announced. Changes from code enter through the setStringValue family, which differ in
 * whether they record undo and notify. Undo records the old text under the operation name
 * "setStringValue:", which the operation table at the end leads back to the setter. A field has
 * this object as target and delegate while connected, so each connection has to be undone before
 * the object goes away.
 */
#include "app/InputControllers/KRTextInputController.h"

#include "app/InputControllers/KRInputSupport.h"
#include "app/InputControllers/KRTextInputPopup.h"
#include "app/Utilities/Dependency/KROperationTable.h"
#include "app/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace KRInputSupport;

// disconnectUI leaves the mini field alone, so that one is detached separately; otherwise it would
// keep a target and delegate that no longer exist.
KRTextInputController::~KRTextInputController() {
    disconnectUI();
    connectToMiniField(nullptr);
}

void KRTextInputController::takeControl(platform::TextField& field) {
    field.setTarget(this);
    field.setAction("fieldChanged:");
    field.setDelegate(this);
}

// Clears target and delegate only where they still point here, so a field that another controller
// has taken over meanwhile keeps its new connection. The reference parameter is the member itself,
// which is empty afterwards.
void KRTextInputController::release(std::shared_ptr<platform::TextField>& field) {
    if (!field) return;
    if (field->target() == this) field->setTarget(nullptr);
    if (field->delegate() == this) field->setDelegate(nullptr);
    field.reset();
}

// Setting the same field again skips the release and just renews target and delegate; null
// disconnects. The stored text is not written into the field here, unlike in connectField.
void KRTextInputController::setField(const std::shared_ptr<platform::TextField>& field) {
    if (field_ != field) release(field_);
    field_ = field;
    if (field_) takeControl(*field_);
}

void KRTextInputController::setField2(const std::shared_ptr<platform::TextField>& field) {
    if (field2_ != field) release(field2_);
    field2_ = field;
    if (field2_) takeControl(*field2_);
}

void KRTextInputController::connectField(const std::shared_ptr<platform::TextField>& field) {
    if (!field || field == field_) return;
    // The previous target is told to let go before this object takes over, so that two controllers
    // do not both hold the field as theirs.
    if (platform::ControlTarget* other = field->target(); other && other != this) other->disconnectAsTargetFor(*field);
    release(field_);
    field_ = field;
    takeControl(*field_);
    field_->setStringValue(stringToReturn_);
}

void KRTextInputController::disconnectAsTargetFor(platform::ActionSender& control) {
    if (field_ && &control == static_cast<platform::ActionSender*>(field_.get())) release(field_);
}

// The mini field is held weakly and may already be gone, hence the lock before detaching the old
// one. Passing null only detaches.
void KRTextInputController::connectToMiniField(const std::shared_ptr<platform::TextField>& field) {
    if (auto old = miniField_.lock(); old && old != field) {
        if (old->target() == this) old->setTarget(nullptr);
        if (old->delegate() == this) old->setDelegate(nullptr);
    }
    miniField_ = field;
    if (!field) return;
    field->setStringValue(stringToReturn_);
    takeControl(*field);
}

void KRTextInputController::moveUIFrom(KRDependencyBase* other) {
    auto* template_ = dynamic_cast<KRTextInputController*>(other);
    if (!template_) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (template_ == this) return;
    // The pointers are copied first because release empties the other controller's members. The
    // other one lets go before takeControl runs, and the moved fields then show this object's
    // text, not the one they had.
    auto f1 = template_->field_, f2 = template_->field2_;
    template_->release(template_->field_);
    template_->release(template_->field2_);
    release(field_);
    release(field2_);
    field_ = f1;
    field2_ = f2;
    for (auto* f : {field_.get(), field2_.get()})
        if (f) {
            f->setStringValue(stringToReturn_);
            takeControl(*f);
        }
}

void KRTextInputController::disconnectUI() {
    release(field_);
    release(field2_);
}

void KRTextInputController::setDocument(KRDocumentLink* document) {
    // The current document is looked at before the base class call, so the target is cleared only
    // when a document is actually being left.
    if (!document && field_ && KRDependencyBase::document() && field_->target() == this) field_->setTarget(nullptr);
    KRInputController::setDocument(document);
}

// An equal text returns early, with neither an undo step nor a notification. The old text must be
// recorded before it is overwritten; undoing calls setStringValue, which records in turn and so
// provides the redo.
void KRTextInputController::setStringValueRecordUndo(const std::string& text, bool recordUndo) {
    if (text == stringToReturn_) return;
    if (recordUndo) recordUndoWithMethodArgument("setStringValue:", PropertyList::string(stringToReturn_));
    stringToReturn_ = text;
    showText(stringToReturn_, {field_.get(), field2_.get(), miniField()});
    thisControllerChanged();
}

void KRTextInputController::setStringValue(const std::string& text) {
    setStringValueRecordUndo(text, true);
    if (field_) KRTextInputPopupAssistant::fieldChanged(*field_);
}

void KRTextInputController::setStringValueNoNotification(const std::string& text) {
    stringToReturn_ = text;
    showText(stringToReturn_, {field_.get(), field2_.get(), miniField()});
}

// Takes over what was typed. The text is shortened and its line breaks converted before the
// comparison, so input that differs only in those respects does not count as a change. A refused
// edit puts the stored text back into the control.
void KRTextInputController::fieldChanged(platform::TextField& control) {
    std::string text = control.stringValue();
    if (cutToCharacters(text, kMaxCharacters)) control.setStringValue(text);
    if (convertLineBreaks(text)) control.setStringValue(text);
    if (text == stringToReturn_) {
        KRFloatingAlert::removeAlert();
        return;
    }
    // A read-only document restores the text without a message, while the lock below explains
    // itself with an alert.
    if (documentIsReadOnly()) {
        control.setStringValue(stringToReturn_);
        return;
    }
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &control, 70);
        control.setStringValue(stringToReturn_);
        return;
    }
    // The owner is asked before anything is stored or recorded, so a refusal has nothing to roll
    // back.
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::InputTextAllowString)) {
        std::string reason;
        if (!o->inputTextAllowStringReason(*this, text, reason)) {
            KRFloatingAlert::createAlertWithStringForView(reason, &control);
            control.setStringValue(stringToReturn_);
            return;
        }
    }
    // If a stream is already open, this change joins it, and naming and closing the step are left
    // to whoever opened it.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    recordUndoWithMethodArgument("setStringValue:", PropertyList::string(stringToReturn_));
    stringToReturn_ = text;
    showText(stringToReturn_, {field_.get(), field2_.get(), miniField()}, &control);
    thisControllerChanged();
    if (opened)
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Text Change");
    if (KRInputOwner* o = ownerAnswering(KROwnerQuestion::ValidateField))
        o->validateFieldForInput(control, *this);
    else
        KRFloatingAlert::removeAlert();
    if (opened) endingAnUndoStream();
}

void KRTextInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "fieldChanged:") return;
    if (auto* field = dynamic_cast<platform::TextField*>(&sender)) fieldChanged(*field);
}

// Loads a saved value without undo or notification; anything but a string leaves the current text
// in place. Line breaks are converted as for typed text.
void KRTextInputController::setFromPropertyList(const PropertyList& value) {
    if (!value.isString()) return;
    std::string text = value.asString();
    convertLineBreaks(text);
    setStringValueNoNotification(text);
}

// A second begin while editing is already registered is reported and not registered again.
void KRTextInputController::controlTextDidBeginEditing(platform::TextField& field) {
    if (haveStartedEditing()) {
        bool ours = &field == field_.get() || &field == field2_.get();
        VQMessageCenter::seriousErrorMessage(ours ? "Text - Why" : "Text - Coming from an unexpected source");
        return;
    }
    registerEditing();
}

void KRTextInputController::controlTextDidChange(platform::TextField& field) {
    // Registers here too, in case a change arrives without a preceding begin.
    if (!haveStartedEditing()) registerEditing();
}

void KRTextInputController::controlTextDidEndEditing(platform::TextField& field) { endEditingRegistration(); }

bool KRTextInputController::commitEditing() {
    // Both fields are offered because either may hold the pending text. If only the second was
    // edited, the first call stops at the equality test and the second stores the text.
    if (field_) fieldChanged(*field_);
    if (field2_) fieldChanged(*field2_);
    endEditingRegistration();
    return true;
}

void KRTextInputController::abortAllEditing() {
    for (auto* f : {field_.get(), field2_.get()}) {
        if (!f) continue;
        auto w = f->window();
        if (w && w->firstResponder() == f && f->isEditing()) w->endEditingFor(f);
    }
    // If editing is still registered after the loop, the first field's window is asked to end it
    // whether or not that field is first responder.
    if (haveStartedEditing() && field_)
        if (auto w = field_->window()) w->endEditingFor(field_.get());
    KRInputController::abortAllEditing();
}

void KRTextInputController::selectText() {
    if (field_ && field_->window()) field_->selectText();
}

bool KRTextInputController::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::ValidateField || question == KROwnerQuestion::InputTextAllowString ||
           KRInputController::answers(question);
}

namespace {
const KROperationTable<KRTextInputController>& textOperations() {
    // The name must match the one passed to recordUndoWithMethodArgument in this file, or recorded
    // steps would not find their setter.
    static const KROperationTable<KRTextInputController> table{
        {"setStringValue:", [](KRTextInputController& self, const PropertyList& a) { self.setStringValue(a.asString()); }},
    };
    return table;
}
}  // namespace

bool KRTextInputController::answersOperation(const std::string& operation) const {
    return textOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRTextInputController::performOperation(const std::string& operation, const PropertyList& argument) {
    // The base class gets the operation only if this table did not carry it out.
    return textOperations().perform(*this, operation, argument) || KRInputController::performOperation(operation, argument);
}
