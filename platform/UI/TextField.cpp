/*
 * Keeps a field's text and runs its editing sessions: beginEditing() remembers the text and takes
 * the focus, typeText() replaces the whole text, and endEditing() or abortEditing() closes the
 * session. The editing flag guards both ends and is changed before the window or the delegate is
 * called, so a call that comes back in finds the new state and returns at once.
 */
#include "platform/UI/TextField.h"

namespace platform {

TextField::~TextField() = default;

void TextField::setStringValue(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void TextField::setTextColor(const TextColor& color) {
    if (color == color_) return;
    color_ = color;
    setNeedsDisplay();
}

std::string TextField::displayedText() const {
    if (!secure_) return text_;
    std::string bullets;
    // One bullet for each character (each byte that starts a UTF-8 sequence).
    for (unsigned char c : text_)
        if ((c & 0xC0) != 0x80) bullets += "\u2022";
    return bullets;
}

void TextField::beginEditing() {
    if (editing_) return;
    editing_ = true;
    textBeforeEditing_ = text_;
    if (auto w = window()) w->makeFirstResponder(this);
    if (delegate_) delegate_->controlTextDidBeginEditing(*this);
}

void TextField::typeText(std::string text) {
    beginEditing();
    text_ = std::move(text);
    if (delegate_) delegate_->controlTextDidChange(*this);
}

void TextField::enter(std::string text) {
    typeText(std::move(text));
    // The action goes out while the field is still editing and already holds the new text; the
    // delegate's "did end" comes after it.
    sendAction();
    endEditing();
}

void TextField::endEditing() {
    if (!editing_) return;
    // Cleared before forget(), because resignFocus() calls endEditing() again; the second call
    // then stops at the guard and the delegate hears of one end.
    editing_ = false;
    // The next edit shows the caret after the text unless it selects the text itself.
    selected_ = false;
    if (auto w = window()) w->forget(this);
    if (delegate_) delegate_->controlTextDidEndEditing(*this);
}

void TextField::abortEditing() {
    if (!editing_) return;
    editing_ = false;
    selected_ = false;
    text_ = textBeforeEditing_;
    if (auto w = window()) w->forget(this);
}

void TextField::insertTab() {
    if (auto w = window()) w->selectKeyViewFollowingView(this);
}

void TextField::insertBacktab() {
    if (auto w = window()) w->selectKeyViewPrecedingView(this);
}

void TextField::performEditingCommand(const std::string& command) {
    if (doCommandBySelector(command)) return;
    if (command == "insertTab:") return insertTab();
    if (command == "insertBacktab:") return insertBacktab();
    if (command == "insertNewline:") {
        sendAction();
        return endEditing();
    }
    if (command == "cancelOperation:") {
        // Escape drops what was typed: the field shows its value again.
        if (editing_) text_ = textBeforeEditing_;
        // Unlike abortEditing(), this tells the delegate, which finds the old text already back.
        endEditing();
    }
}

std::optional<Cursor> TextField::cursorAtPoint(GraphicsPoint point) const {
    if (editable_ && isEnabled() && rectContainsPoint(bounds(), point)) return Cursor::IBeam;
    return View::cursorAtPoint(point);
}

}  // namespace platform
