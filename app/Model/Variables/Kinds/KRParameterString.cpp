/*
 * Keeps one typed text and mirrors it into a text field when there is one. Setters, typing and
 * loading all go through store, which changes text and field together; finishConnections goes the
 * other way and takes the text from the field. Undo, validity and notification are left to the
 * callers of store, so each entry point decides which of them it needs. The operation table lets
 * the undo and graph setters be run by name.
 */
#include "app/Model/Variables/Kinds/KRParameterString.h"

#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Built once, on first use. The name setStringValue: is also the one the undo records below carry,
// so the spellings have to stay the same.
const KROperationTable<KRParameterString>& operations() {
    static const KROperationTable<KRParameterString> table{
        {"setStringValue:", [](KRParameterString& p, const platform::PropertyList& a) { p.setStringValue(a.asString()); }},
        {"setString:recordUndo:", [](KRParameterString& p, const platform::PropertyList& a) { p.setStringRecordUndo(a.asString(), true); }},
    };
    return table;
}
}  // namespace

std::shared_ptr<KRParameterString> KRParameterString::createStringFor(KRDocumentLink* document) {
    auto p = std::make_shared<KRParameterString>();
    p->setDocument(document);
    return p;
}

std::string KRParameterString::description() const {
    return "Parameter string \"" + name() + "\", value = \"" + valueOfString() + "\"";
}

// Neither notifies nor records undo. An empty text still counts as set afterwards, so the first
// store ends the unset state for good.
void KRParameterString::store(const std::string& text) {
    valueOfString_ = text;
    if (stringField_) stringField_->setStringValue(text);
}

void KRParameterString::setValue(const std::optional<std::string>& text) {
    std::string newText = text.value_or(std::string());
    // The text must already be set for this shortcut: on a new variable an empty text is stored
    // and announced, and only a second empty text returns here.
    if (valueOfString_ && *valueOfString_ == newText) return;
    store(newText);
    if (isValid()) notifyValueChanged();
}

void KRParameterString::setStringValue(const std::string& text) {
    // Has to come before store, because the argument is the text about to be replaced. Run as the
    // undo target, this method records the text it replaces in turn.
    recordUndoWithSelectorArgument("setStringValue:", platform::PropertyList::string(valueOfString()));
    store(text);
    if (!isValid()) return;
    notifyValueChanged();
    if (KRDocumentLink* doc = document()) doc->updateGraphicNowIfNeeded();
}

void KRParameterString::setStringRecordUndo(const std::string& text, bool recordUndo) {
    // Writing the same text again ends here, before an undo record is made.
    if (valueOfString_ && *valueOfString_ == text) return;
    setStringValue(text);
}

void KRParameterString::stringChanged(platform::TextField& field) {
    // A refused edit leaves before the undo stream, so nothing is recorded, stored or announced.
    if (!acceptUserEdit(field, valueOfString())) return;
    insideUndoStream([&] {
        recordUndoWithSelectorArgument("setStringValue:", platform::PropertyList::string(valueOfString()));
        setActionName("String Change");
        store(field.stringValue());
        if (!isValid()) return;
        notifyValueChanged();
        if (KRDocumentLink* doc = document()) doc->updateGraphicNowIfNeeded();
    });
}

bool KRParameterString::commitEditing() {
    // Takes over text still waiting in the field by running the field's own action, before the
    // base class commits.
    if (stringField_) stringChanged(*stringField_);
    return KRParameterController::commitEditing();
}

void KRParameterString::finishConnections() {
    KRParameterController::finishConnections();
    if (stringField_) {
        // The field's text wins over the stored one. connectStringField filled the field from the
        // stored text, so connecting through it first keeps that text.
        valueOfString_ = stringField_->stringValue();
        stringField_->setDelegate(this);
    }
}

void KRParameterString::containingView() {
    // Asked before the base call, which may create the view and change the answer.
    bool fresh = !viewExists();
    KRParameterController::containingView();
    if (fresh && !stringField_) connectStringField(std::make_shared<platform::TextField>());
}

void KRParameterString::connectStringField(const std::shared_ptr<platform::TextField>& field) {
    stringField_ = field;
    if (!field) return;
    field->setTarget(this);
    field->setAction("stringChanged:");
    field->setDelegate(this);
    field->setStringValue(valueOfString());
}

void KRParameterString::disconnectAsTargetFor(platform::ActionSender& control) {
    if (!stringField_ || stringField_.get() != &control) return;
    stringField_->setTarget(nullptr);
    // A delegate that someone else has set in the meantime stays in place.
    if (stringField_->delegate() == this) stringField_->setDelegate(nullptr);
}

void KRParameterString::disconnectUI() {
    // Must run before the reset: the field can have other owners and would keep pointing to this
    // object.
    if (stringField_) disconnectAsTargetFor(*stringField_);
    stringField_.reset();
    KRParameterController::disconnectUI();
}

platform::PropertyList KRParameterString::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = KRParameterController::propertyList(context);
    // A text that was never set is left out, while an empty one is written.
    if (valueOfString_) dict.set("String", platform::PropertyList::string(*valueOfString_));
    return dict;
}

void KRParameterString::fillFromPropertyList(const platform::PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    KRParameterController::fillFromPropertyList(dictionary);
    const platform::PropertyList* text = dictionary.get("String");
    // Only a value of the wrong type is reported; a missing key passes silently. Both end as an
    // empty text.
    if (text && !text->isString()) VQMessageCenter::addMessage(std::nullopt);
    store(text && text->isString() ? text->asString() : std::string());
}

void KRParameterString::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "stringChanged:") {
        if (auto* field = dynamic_cast<platform::TextField*>(&sender)) stringChanged(*field);
        return;
    }
    KRParameterController::performAction(action, sender);
}

bool KRParameterString::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRParameterController::answersOperation(operation);
}

bool KRParameterString::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class is asked only when the table did not perform the operation.
    return operations().perform(*this, operation, argument) ||
           KRParameterController::performOperation(operation, argument);
}
