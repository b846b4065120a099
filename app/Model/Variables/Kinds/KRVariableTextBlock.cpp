/*
 * Keeps a note's stored text apart from the text being typed, and turns a whole edit into one
 * undoable change. The text view's reports run from beginTextEditing() through textDidChange() to
 * endTextEditing(), and liveText_ holds a value only in between. Undo comes back by operation name
 * through performOperation() and the table to setFromDict().
 */
#include "app/Model/Variables/Kinds/KRVariableTextBlock.h"

#include "app/Foundation/Utilities/Dependency/KROperationTable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const KROperationTable<KRVariableTextBlock>& operations() {
    // The key must match the name given to recordUndoFor(), since that is the name under which an
    // undo step is performed.
    static const KROperationTable<KRVariableTextBlock> table{
        {"setFromDict:", [](KRVariableTextBlock& b, const platform::PropertyList& a) { b.setFromDict(a); }},
    };
    return table;
}
}  // namespace

std::shared_ptr<KRVariableTextBlock> KRVariableTextBlock::createEmptyFor(KRDocumentLink* document) {
    auto block = std::make_shared<KRVariableTextBlock>();
    block->setDocument(document);
    return block;
}

platform::PropertyList KRVariableTextBlock::state() const {
    platform::PropertyList s = platform::PropertyList::dictionary();
    s.set("Content", platform::PropertyList::string(currentContentString_));
    s.set("Height", platform::PropertyList::real(hForText_));
    return s;
}

void KRVariableTextBlock::setFromDict(const platform::PropertyList& newState) {
    // The present state is recorded before anything changes, so undoing a step can itself be
    // undone. A key that is absent or of the wrong type leaves its member as it was.
    recordUndoFor(*this, "setFromDict:", state());
    if (const platform::PropertyList* content = newState.get("Content"); content && content->isString())
        currentContentString_ = content->asString();
    if (const platform::PropertyList* height = newState.get("Height"); height && height->isNumber())
        hForText_ = height->asReal();
}

void KRVariableTextBlock::beginTextEditing() {
    textBeforeEdit_ = currentContentString_;
    liveText_ = currentContentString_;
}

void KRVariableTextBlock::textDidChange(const std::string& liveText) {
    // A change may arrive without a reported beginning; the stored text is then still the text
    // before the edit and is captured now.
    if (!liveText_) beginTextEditing();
    liveText_ = liveText;
}

void KRVariableTextBlock::endTextEditing() {
    if (!liveText_) return;
    // The text is copied out first because reset() destroys the string it lives in.
    std::string text = *liveText_;
    liveText_.reset();
    // Typing "Text2" and then going back to "Text" leaves no undo step.
    if (text == textBeforeEdit_) return;
    insideUndoStream([&] {
        platform::PropertyList before = state();
        // Undo must return to the text from when editing began, even if the stored text was
        // changed during the edit; the height is the current one.
        before.set("Content", platform::PropertyList::string(textBeforeEdit_));
        recordUndoFor(*this, "setFromDict:", before);
        setContentString(text);
    });
}

platform::PropertyList KRVariableTextBlock::propertyList(const platform::PropertyList& context) {
    platform::PropertyList dict = KRVariable::propertyList(context);
    dict.set("Text String", platform::PropertyList::string(liveText_ ? *liveText_ : currentContentString_));
    dict.set("Height", platform::PropertyList::real(hForText_));
    return dict;
}

void KRVariableTextBlock::fillFromPropertyList(const platform::PropertyList& dictionary) {
    if (!dictionary.isDictionary()) return;
    KRVariable::fillFromPropertyList(dictionary);
    const platform::PropertyList* text = dictionary.get("Text String");
    if (text && text->isString()) {
        currentContentString_ = text->asString();
    } else {
        VQMessageCenter::addMessage(std::nullopt);
        // A dictionary without a usable text gives an empty note, not the "Text" of a new one.
        currentContentString_.clear();
    }
    const platform::PropertyList* height = dictionary.get("Height");
    hForText_ = height && height->isNumber() ? height->asReal() : 0;
    // Written as a negation so that NaN also fails the test. A missing height becomes 0 and then
    // 12; 1.5 becomes 12, while 2 is kept.
    if (!(hForText_ >= 2)) hForText_ = kDefaultHeight;
}

bool KRVariableTextBlock::answersOperation(const std::string& operation) const {
    return operations().contains(operation) || KRVariable::answersOperation(operation);
}

bool KRVariableTextBlock::performOperation(const std::string& operation, const platform::PropertyList& argument) {
    return operations().perform(*this, operation, argument) || KRVariable::performOperation(operation, argument);
}
