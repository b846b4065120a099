/*
 * Keeps one text in step with the fields that show it: two held by shared pointers and a mini
 * field held weakly. Typed text comes in through fieldChanged, which checks it, records undo,
 * stores it, shows it in the other fields and announces the change; setStringValue does the same
 * for text set by code or by undo, without those checks. Fields can pass from one controller to
 * another, so letting go of one first checks that it still points here.
 */
#include "app/Settings/InputControllers/KRTextFieldInputController.h"

#include <typeinfo>

#include "app/Settings/InputControllers/KRInputSupport.h"
#include "app/Settings/InputControllers/KRTextInputPopup.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace KRInputSupport;

// The fields point back to this controller as target and delegate and may outlive it, so these
// links are cut first.
KRTextFieldInputController::~KRTextFieldInputController() {
    release(field_);
    release(field2_);
    releaseMiniField();
}

// ---- Text --------------------------------------------------------------------------

void KRTextFieldInputController::setStringValue(const std::string& text) {
    // Setting the same text again records no undo step and announces nothing.
    if (text == currentString_) return;
    setTextRecordUndo(text, true);
    if (field_) KRTextInputPopupAssistant::fieldChanged(*field_);
}

// Must run before currentString_ changes, since it saves the text to return to. Undo comes back
// through setStringValue, which records the text it replaces.
void KRTextFieldInputController::recordUndoWithState() {
    recordUndoWithMethodArgument("setStringValue:", platform::PropertyList::string(currentString_));
}

void KRTextFieldInputController::setTextRecordUndo(const std::string& text, bool recordUndo) {
    if (recordUndo) recordUndoWithState();
    setTextQuietly(text);
    thisControllerChanged();
}

// Records and announces nothing, which suits loading a saved text; callers that need either add it
// around this call.
void KRTextFieldInputController::setTextQuietly(const std::string& text) {
    currentString_ = text;
    showInFields(currentString_);
}

std::optional<std::string> KRTextFieldInputController::savedText(const platform::PropertyList& value) {
    if (!value.isString()) return std::nullopt;
    return value.asString();
}

// A value without a usable text leaves the current one in place instead of clearing it.
void KRTextFieldInputController::setFromPropertyList(const platform::PropertyList& value) {
    if (std::optional<std::string> text = savedText(value)) setTextQuietly(*text);
}

// ---- Controls ------------------------------------------------------------------

void KRTextFieldInputController::takeControl(platform::TextField& field) {
    field.setTarget(this);
    // performAction compares with this very string; under another name typed text would be
    // ignored.
    field.setAction("fieldChanged:");
    field.setDelegate(this);
}

// Empties the caller's slot. Target and delegate are checked separately, so a link that another
// object has taken over stays as it is.
void KRTextFieldInputController::release(std::shared_ptr<platform::TextField>& field) {
    if (!field) return;
    if (field->target() == this) field->setTarget(nullptr);
    if (field->delegate() == this) field->setDelegate(nullptr);
    field.reset();
}

void KRTextFieldInputController::adoptField(std::shared_ptr<platform::TextField>& slot,
                                            const std::shared_ptr<platform::TextField>& field) {
    // A field that is already in the slot is not released, just connected again. Passing null
    // empties the slot.
    if (slot != field) release(slot);
    slot = field;
    if (slot) takeControl(*slot);
}

void KRTextFieldInputController::releaseMiniField() {
    // The field may be gone already, as the weak pointer does not keep it alive; then there is
    // nothing to disconnect.
    if (auto old = miniField_.lock()) {
        if (old->target() == this) old->setTarget(nullptr);
        if (old->delegate() == this) old->setDelegate(nullptr);
    }
    miniField_.reset();
}

void KRTextFieldInputController::showInFields(const std::string& text, const platform::TextField* except) {
    showText(text, {field_.get(), field2_.get(), miniField()}, except);
}

void KRTextFieldInputController::paintFields(const platform::TextColor& color) {
    paint(color, {field_.get(), field2_.get(), miniField()});
}

void KRTextFieldInputController::connectField(const std::shared_ptr<platform::TextField>& field) {
    if (!field || field == field_) return;
    // The former target is told first so that it can drop its own hold on the field; otherwise two
    // controllers would keep and update the same one.
    if (platform::ControlTarget* other = field->target(); other && other != this) other->disconnectAsTargetFor(*field);
    release(field_);
    field_ = field;
    field_->setStringValue(currentString_);
    takeControl(*field_);
}

void KRTextFieldInputController::connectToMiniField(const std::shared_ptr<platform::TextField>& field) {
    if (miniField_.lock() != field) releaseMiniField();
    miniField_ = field;
    if (!field) return;
    field->setStringValue(currentString_);
    takeControl(*field);
}

void KRTextFieldInputController::disconnectAsTargetFor(platform::ActionSender& control) {
    // Both sides are compared as ActionSender pointers, because the address of a base part can
    // differ from that of the whole object.
    if (field_ && &control == static_cast<platform::ActionSender*>(field_.get())) release(field_);
    if (field2_ && &control == static_cast<platform::ActionSender*>(field2_.get())) release(field2_);
}

void KRTextFieldInputController::disconnectUI() {
    release(field_);
    release(field2_);
}

void KRTextFieldInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRTextFieldInputController*>(other);
    // The exact type is required, not just a common base, since moveExtrasFrom may rely on it. A
    // null argument also ends here, as the cast then gives null.
    if (!from || typeid(*from) != typeid(*this)) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    // These copies keep the fields alive while both controllers release theirs. The other one lets
    // go before this one takes control, so the new links are not cut again.
    auto f1 = from->field_, f2 = from->field2_;
    from->release(from->field_);
    from->release(from->field2_);
    release(field_);
    release(field2_);
    field_ = f1;
    field2_ = f2;
    for (auto* f : {field_.get(), field2_.get()}) {
        if (!f) continue;
        // The moved fields show this controller's text from now on, not that of the controller
        // they came from.
        f->setStringValue(currentString_);
        takeControl(*f);
        showMovedField(*f);
    }
    moveExtrasFrom(*from);
}

void KRTextFieldInputController::setDocument(KRDocumentLink* document) {
    // The test needs the document that is being left, so it comes before the call to the base
    // class. The fields are disconnected but kept in their slots, unlike with release.
    if (!document && KRDependencyBase::document())
        for (auto* f : {field_.get(), field2_.get()})
            if (f) {
                if (f->target() == this) f->setTarget(nullptr);
                if (f->delegate() == this) f->setDelegate(nullptr);
            }
    KRInputController::setDocument(document);
}

// ---- Editing -----------------------------------------------------------------------

bool KRTextFieldInputController::tidyTypedText(std::string& text) {
    // A maximum of 0 means no limit. A true result makes fieldChanged write the shortened text
    // back into the field.
    return kind_.maxCharacters > 0 && cutToCharacters(text, kind_.maxCharacters);
}

void KRTextFieldInputController::fieldChanged(platform::TextField& sender) {
    std::string text = sender.stringValue();
    // Tidied before anything else, so the comparison sees what would be stored.
    if (tidyTypedText(text)) sender.setStringValue(text);
    // Also catches a second report of the same text, such as commitEditing after the field's own
    // action, so one entry does not give two undo steps.
    if (text == currentString_) {
        KRFloatingAlert::removeAlert();
        return;
    }
    // This check and the two below it put the stored text back into the field and leave before
    // undo is touched, so a refused entry leaves no trace.
    if (documentIsReadOnly()) {
        sender.setStringValue(currentString_);
        return;
    }
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &sender, 70);
        sender.setStringValue(currentString_);
        return;
    }
    if (!ownerAcceptsTypedText(text, sender)) {
        sender.setStringValue(currentString_);
        return;
    }
    // If a caller has already started a stream, this change joins it, and naming and ending it
    // stay with that caller.
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    recordUndoWithState();
    currentString_ = text;
    // The sender already shows the text and is left out, so the field being typed in is not
    // written to.
    showInFields(currentString_, &sender);
    textTyped(sender);
    thisControllerChanged();
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName(kind_.undoActionName);
        endingAnUndoStream();
    }
    // Comes after the undo stream has ended, so what is recorded here is not part of that step if
    // it was opened above.
    typedTextTaken(sender);
}

void KRTextFieldInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action != "fieldChanged:") return;
    if (auto* field = dynamic_cast<platform::TextField*>(&sender)) fieldChanged(*field);
}

void KRTextFieldInputController::controlTextDidBeginEditing(platform::TextField& field) {
    paintEditedField(field);
    // Editing is registered once until it ends. A second start is reported and not registered
    // again.
    if (haveStartedEditing()) {
        bool ours = &field == field_.get() || &field == field2_.get();
        VQMessageCenter::seriousErrorMessage(std::string(kind_.name) +
                                             (ours ? " - Why" : " - Coming from an unexpected source") +
                                             editingReportDetail());
        return;
    }
    registerEditing();
}

void KRTextFieldInputController::controlTextDidChange(platform::TextField& field) {
    // Covers a change that arrives without a begin notice: the first one registers the editing,
    // later ones return here.
    if (haveStartedEditing()) return;
    paintEditedField(field);
    registerEditing();
}

void KRTextFieldInputController::controlTextDidEndEditing(platform::TextField&) { endEditingRegistration(); }

bool KRTextFieldInputController::commitEditing() {
    // Takes the text of the first field alone. The result is true even if the text was refused,
    // because fieldChanged has then put the stored one back.
    if (field_) fieldChanged(*field_);
    endEditingRegistration();
    return true;
}

void KRTextFieldInputController::discardEditing() {
    if (field_) field_->abortEditing();
    if (field2_) field2_->abortEditing();
    KRInputController::discardEditing();
}

void KRTextFieldInputController::abortAllEditing() {
    for (auto* f : {field_.get(), field2_.get()})
        if (f)
            if (auto w = f->window(); w && w->firstResponder() == f) w->endEditingFor(f);
    // Ending the edit in the window may already have ended the registration through
    // controlTextDidEndEditing, hence the test.
    if (haveStartedEditing()) endEditingRegistration();
    KRInputController::abortAllEditing();
}

namespace {
// Holds the one operation that recordUndoWithState names; both methods below look here first and
// then ask the base class.
const KROperationTable<KRTextFieldInputController>& textFieldOperations() {
    static const KROperationTable<KRTextFieldInputController> table{
        {"setStringValue:",
         [](KRTextFieldInputController& self, const platform::PropertyList& a) { self.setStringValue(a.asString()); }},
    };
    return table;
}
}  // namespace

bool KRTextFieldInputController::answersOperation(const std::string& operation) const {
    return textFieldOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRTextFieldInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return textFieldOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
