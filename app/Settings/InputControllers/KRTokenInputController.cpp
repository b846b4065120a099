/*
 * Keeps a token list in step with its fields, its undo steps and its rendered text. The setters
 * all go through setTokens, which normalises the list and updates dependencies; most then fill the
 * fields, and the RecordUndo forms also broadcast. Undo steps are filed under the name
 * "setObjectValue:", which performOperation looks up in a table to run the setter again.
 */
#include "app/Settings/InputControllers/KRTokenInputController.h"

#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRTokenInputController::~KRTokenInputController() {
    unregisterListeners();
    closeMappingWindow();
    // Menus are held weakly and may be gone or have another delegate by now, so only those still
    // pointing here are cleared; a surviving menu would otherwise call a destroyed object.
    for (auto& weak : delegatedMenus_)
        if (auto menu = weak.lock(); menu && menu->delegate() == this) menu->setDelegate(nullptr);
    disconnectUI();
    disconnectFromMiniView();
}

KRTokenInputController::Ptr KRTokenInputController::initWithStringUsedInside(const std::string& text,
                                                                             KRDependencyBase* owner) {
    auto input = std::make_shared<KRTokenInputController>();
    // The owner comes first because setTokens normalises label references against the owner's
    // graph.
    input->setUsedInside(owner);
    input->setTokens(tokenizeUsedInsideInInit(text, owner, true));
    return input;
}

void KRTokenInputController::setTokens(const Tokens& tokens) {
    tokensToReturn_ = tokenCopy(tokens);
    updateDependencies();
}

void KRTokenInputController::setObjectValueRecordUndo(const Tokens& tokens, bool recordUndo) {
    // Recorded before setTokens replaces tokensToReturn_, or the step would hold the new list.
    if (recordUndo) recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(tokensToReturn_));
    setTokens(tokens);
    setFieldEntries();
    thisControllerChanged();
}

void KRTokenInputController::setStringValue(const std::string& text) {
    // Empty text gives an empty list, not one empty piece, so fieldEmpty() holds. Markup is not
    // parsed here: "<Label>x</Label>" stays literal text.
    setTokens(text.empty() ? Tokens{} : Tokens{platform::PropertyList::string(text)});
    setFieldEntries();
}

void KRTokenInputController::setStringValueRecordUndo(const std::string& text, bool recordUndo) {
    // The step holds what the main field shows, which can differ from tokensToReturn_.
    if (recordUndo) recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(tokenListInField()));
    setStringValue(text);
    thisControllerChanged();
}

void KRTokenInputController::setXMLFormRecordUndo(const std::string& text, bool recordUndo) {
    if (recordUndo) recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(tokensToReturn_));
    setTokens(tokenizeUsedInsideInInit(text, usedInside(), true));
    setFieldEntries();
    thisControllerChanged();
}

std::string KRTokenInputController::stringValueWithConstants(const platform::PropertyList* constants) {
    KRDependencyBase* owner = usedInside();
    // The owner serves as the command only if it can answer for labels, but is passed as the
    // caller either way.
    KRDependencyBase* command = KRTokenQuestions(owner).answersLabelForTokenName() ? owner : nullptr;
    std::string rendered = computeStringWithTokens(tokensToReturn_, constants, nullptr, command, owner, document());
    // Rendering with constants replaces lastString_ too; checkIfLabelChanged raises the flag
    // again.
    lastString_ = rendered;
    labelMightBeOutOfDate_ = false;
    return rendered;
}

KRTokenInputController::Tokens KRTokenInputController::objectValue() const {
    VQMessageCenter::seriousErrorMessage(
        "Calling objectValue on a input controller.  Doing something reasonable, but this should not be called.");
    return tokensToReturn_;
}

bool KRTokenInputController::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::LabelsFor:
        case KROwnerQuestion::PropertyIsANumber:
        case KROwnerQuestion::PropertyIsADate:
        case KROwnerQuestion::PropertyIsAText:
            return true;
        default:
            return KRInputController::answers(question);
    }
}

namespace {
const KROperationTable<KRTokenInputController>& tokenOperations() {
    // Built once and shared by all inputs, which works because the entry receives its target as
    // self.
    static const KROperationTable<KRTokenInputController> table{
        {"setObjectValue:",
         [](KRTokenInputController& self, const platform::PropertyList& a) { self.setObjectValue(a.asArray()); }},
    };
    return table;
}
}  // namespace

bool KRTokenInputController::answersOperation(const std::string& operation) const {
    return tokenOperations().contains(operation) || KRInputController::answersOperation(operation);
}

bool KRTokenInputController::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    // The base class is tried only when the table did not perform the operation.
    return tokenOperations().perform(*this, operation, argument) ||
           KRInputController::performOperation(operation, argument);
}
