#include "platform/UI/TokenField.h"

#include <algorithm>

#include "platform/Pasteboard/Pasteboard.h"

namespace platform {
namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t codePoints(const std::string& text) {
    size_t n = 0;
    for (char c : text)
        if (!isContinuation(c)) ++n;
    return n;
}

// The byte offset of code point `index` (the length at or past the end).
size_t byteOffset(const std::string& text, size_t index) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (isContinuation(text[i])) continue;
        if (seen == index) return i;
        ++seen;
    }
    return text.size();
}

}  // namespace

std::string TokenFieldDelegate::displayStringForRepresentedObject(TokenField&, const PropertyList& object) {
    return object.isString() ? object.asString() : std::string();
}

std::optional<std::string> TokenFieldDelegate::editingStringForRepresentedObject(TokenField&,
                                                                                 const PropertyList& object) {
    if (object.isString()) return object.asString();
    return std::nullopt;
}

TokenStyle TokenFieldDelegate::styleForRepresentedObject(TokenField&, const PropertyList& object) {
    return object.isString() ? TokenStyle::PlainText : TokenStyle::Token;
}

TokenField::~TokenField() = default;

size_t TokenField::lengthOf(const PropertyList& object) { return object.isString() ? codePoints(object.asString()) : 1; }

size_t TokenField::lengthOf(const PropertyList::Array& objects) {
    size_t n = 0;
    for (const auto& o : objects) n += lengthOf(o);
    return n;
}

std::string TokenField::substring(const std::string& text, size_t from, size_t count) {
    size_t begin = byteOffset(text, from);
    size_t end = count == std::string::npos ? text.size() : byteOffset(text, from + count);
    if (end < begin) end = begin;
    return text.substr(begin, end - begin);
}

PropertyList::Array TokenField::splice(const PropertyList::Array& objects, size_t location, size_t length,
                                       const PropertyList::Array& insert, PropertyList::Array* removed) {
    PropertyList::Array out;
    size_t position = 0;  // position at the start of the current object
    size_t toRemove = length;
    bool inserted = false;
    auto putInsert = [&] {
        if (inserted) return;
        out.insert(out.end(), insert.begin(), insert.end());
        inserted = true;
    };
    for (const auto& object : objects) {
        size_t n = lengthOf(object);
        if (!inserted && position + n <= location) {
            // Wholly before the insertion point.
            out.push_back(object);
            position += n;
            continue;
        }
        if (object.isString()) {
            const std::string& text = object.asString();
            size_t offset = inserted ? 0 : location - position;
            if (!inserted) {
                std::string head = substring(text, 0, offset);
                if (!head.empty()) out.push_back(PropertyList::string(head));
                putInsert();
            }
            size_t cut = std::min(toRemove, n - offset);
            if (cut > 0 && removed) removed->push_back(PropertyList::string(substring(text, offset, cut)));
            toRemove -= cut;
            std::string tail = substring(text, offset + cut, std::string::npos);
            if (!tail.empty()) out.push_back(PropertyList::string(tail));
        } else {
            putInsert();
            if (toRemove > 0) {
                --toRemove;
                if (removed) removed->push_back(object);
            } else {
                out.push_back(object);
            }
        }
        position += n;
    }
    putInsert();
    return out;
}

PropertyList::Array TokenField::mergeTextPieces(const PropertyList::Array& objects) {
    PropertyList::Array out;
    for (const auto& o : objects) {
        if (o.isString()) {
            if (o.asString().empty()) continue;
            if (!out.empty() && out.back().isString()) {
                out.back() = PropertyList::string(out.back().asString() + o.asString());
                continue;
            }
        }
        out.push_back(o);
    }
    return out;
}

void TokenField::setObjectValue(PropertyList::Array objects) {
    // Contents put in during the edit (a token at the caret) are a step of its undo.
    if (editing_ && objects != objects_) {
        typingUndo_.push_back({objects_, selection_});
        typingRedo_.clear();
        typingEnd_.reset();
    }
    objects_ = std::move(objects);
    selection_ = Range{length(), 0};
}

void TokenField::setSelectedRange(Range range) {
    size_t n = length();
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    selection_ = range;
}

void TokenField::beginEditing() {
    if (editing_) return;
    editing_ = true;
    objectsBeforeEditing_ = objects_;
    if (auto w = window()) w->makeFirstResponder(this);
    if (delegate_) delegate_->controlTextDidBeginEditing(*this);
}

void TokenField::closeEdit() {
    editing_ = false;
    typingUndo_.clear();
    typingRedo_.clear();
    typingEnd_.reset();
}

void TokenField::endEditing() {
    if (!editing_) return;
    if (delegate_ && !delegate_->controlTextShouldEndEditing(*this)) return;
    closeEdit();
    sendAction();
    if (auto w = window()) w->forget(this);
    if (delegate_) delegate_->controlTextDidEndEditing(*this);
}

void TokenField::abortEditing() {
    if (!editing_) return;
    closeEdit();
    objects_ = objectsBeforeEditing_;
    setSelectedRange(selection_);
    if (auto w = window()) w->forget(this);
}

void TokenField::cancelEditing() {
    if (!editing_) return;
    abortEditing();
    if (delegate_) delegate_->controlTextDidEndEditing(*this);
}

void TokenField::replaceSelection(const PropertyList::Array& insert, bool typed) {
    beginEditing();
    Range r = selection_;
    // A character typed where the last one ended joins its step.
    const bool joins = typed && r.length == 0 && typingEnd_ == r.location && !typingUndo_.empty();
    if (!joins) typingUndo_.push_back({objects_, r});
    typingRedo_.clear();
    objects_ = mergeTextPieces(splice(objects_, r.location, r.length, insert));
    selection_ = Range{r.location + lengthOf(insert), 0};
    if (typed && lengthOf(insert) == 1) typingEnd_ = selection_.location;
    else typingEnd_.reset();
    if (delegate_) delegate_->controlTextDidChange(*this);
}

void TokenField::typeText(const std::string& text) { replaceSelection({PropertyList::string(text)}, true); }

void TokenField::insertObjects(PropertyList::Array objects) {
    if (delegate_) objects = delegate_->shouldAddObjectsAtIndex(*this, std::move(objects), selection_.location);
    replaceSelection(objects, false);
}

void TokenField::deleteSelection() { replaceSelection({}, false); }

bool TokenField::stepTyping(std::vector<TypingStep>& from, std::vector<TypingStep>& to) {
    if (!editing_ || from.empty()) return false;
    to.push_back({objects_, selection_});
    objects_ = std::move(from.back().objects);
    setSelectedRange(from.back().selection);
    from.pop_back();
    typingEnd_.reset();
    if (delegate_) delegate_->controlTextDidChange(*this);
    return true;
}

bool TokenField::undoTyping() { return stepTyping(typingUndo_, typingRedo_); }

bool TokenField::redoTyping() { return stepTyping(typingRedo_, typingUndo_); }

bool TokenField::doCommand(const std::string& command) {
    if (delegate_ && delegate_->doCommandBySelector(*this, command)) return true;
    if (command == "insertNewline:") sendAction();
    if (command == "cancelOperation:") cancelEditing();
    return false;
}

PropertyList::Array TokenField::selectedObjects() const {
    PropertyList::Array removed;
    splice(objects_, selection_.location, selection_.length, {}, &removed);
    return removed;
}

bool TokenField::copySelection(Pasteboard& pasteboard) {
    if (!delegate_) return false;
    return delegate_->writeRepresentedObjectsToPasteboard(*this, selectedObjects(), pasteboard);
}

bool TokenField::paste(Pasteboard& pasteboard) {
    if (!delegate_) return false;
    auto objects = delegate_->readFromPasteboard(*this, pasteboard);
    if (!objects) return false;
    insertObjects(std::move(*objects));
    return true;
}

std::shared_ptr<Menu> TokenField::menuForObjectAtIndex(size_t index) {
    if (!delegate_ || index >= objects_.size()) return nullptr;
    const PropertyList& object = objects_[index];
    if (!delegate_->hasMenuForRepresentedObject(*this, object)) return nullptr;
    return delegate_->menuForRepresentedObject(*this, object, index);
}

std::vector<std::string> TokenField::displayStrings() {
    std::vector<std::string> shown;
    for (const auto& o : objects_)
        shown.push_back(delegate_ ? delegate_->displayStringForRepresentedObject(*this, o)
                                  : (o.isString() ? o.asString() : std::string()));
    return shown;
}

}  // namespace platform
