/*
 * Keeps a field's contents as a list of property-list objects in which strings are plain text and
 * other objects are tokens, and runs the editing, undo, pasteboard and drag work on that list.
 * Positions count one for each character of text and one for each token, and the selection is held
 * in those units. Typing, pasting, deleting and dropping all pass through replaceSelection(),
 * which starts an edit if needed, records an undo step, rebuilds the list with splice() and
 * mergeTextPieces() and tells the delegate. An edit closes either through endEditing(), which
 * sends the action, or through abortEditing(), which brings back the contents saved when it began.
 */
#include "platform/UI/TokenField.h"

#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Appearance.h"

namespace platform {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points.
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
        // Tested before counting, so the result is the lead byte of the code point. In "éa" index
        // 1 gives byte 2, since é takes bytes 0 and 1.
        if (seen == index) return i;
        ++seen;
    }
    return text.size();
}

}  // namespace

// Without an override a token shows as an empty string; plain text shows as itself.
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

TokenField::~TokenField() {
    // A drag held by the display from this field ends with it.
    if (DragSession::heldDragSource() == this) DragSession::cancelHeldDrag();
}

// The rule behind every position in the field: text counts its code points, a token counts 1
// however long its display string is. The list "ab", token, "c" has length 4.
size_t TokenField::lengthOf(const PropertyList& object) { return object.isString() ? codePoints(object.asString()) : 1; }

size_t TokenField::lengthOf(const PropertyList::Array& objects) {
    size_t n = 0;
    for (const auto& o : objects) n += lengthOf(o);
    return n;
}

std::string TokenField::substring(const std::string& text, size_t from, size_t count) {
    size_t begin = byteOffset(text, from);
    // npos means up to the end and is handled apart, because from + count would wrap around.
    size_t end = count == std::string::npos ? text.size() : byteOffset(text, from + count);
    if (end < begin) end = begin;
    return text.substr(begin, end - begin);
}

// Builds a new list with `insert` at `location` and `length` positions taken out after it, cutting
// strings where an edge falls inside them. With "abc", token, "de", location 2, length 3 and
// insert X, the result is "ab", X, "e", and `removed` receives "c", the token and "d". The input
// list is left as it is, and `removed` may be null.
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
        // Until the insert is placed, position never passes location, so the subtraction for
        // offset below cannot go under zero. An object ending exactly at location stays before the
        // insert.
        if (!inserted && position + n <= location) {
            // Wholly before the insertion point.
            out.push_back(object);
            position += n;
            continue;
        }
        if (object.isString()) {
            const std::string& text = object.asString();
            // Only the string that holds the insertion point has a head to keep; in later strings
            // the removal goes on from their first character.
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
    // Reached with nothing inserted yet when location is at or past the end, or the list is empty:
    // the insert is then appended. Otherwise this does nothing.
    putInsert();
    return out;
}

// Joins neighbouring strings and drops empty ones, so that the text left around a removed token is
// one object again. The total length does not change, so positions worked out before merging still
// hold.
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

// Puts the caret at the end and does not tell the delegate. Redo steps are dropped because they
// belong to the replaced contents. Equal contents add no undo step, and the contents saved for
// abortEditing() stay those from the start of the edit.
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
    // The location is clamped first so that n - location cannot wrap. In a field of length 5, {3,
    // 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
    range.location = std::min(range.location, n);
    range.length = std::min(range.length, n - range.location);
    selection_ = range;
}

void TokenField::beginEditing() {
    if (editing_) return;
    // Set before the window and delegate are called, so a call from them back into here returns at
    // once.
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
    // The delegate can refuse; the edit then stays open with its undo steps, and no action is
    // sent.
    if (delegate_ && !delegate_->controlTextShouldEndEditing(*this)) return;
    // Closed before the action goes out, so that an action handler calling endEditing() again
    // finds nothing to end.
    closeEdit();
    sendAction();
    if (auto w = window()) w->forget(this);
    if (delegate_) delegate_->controlTextDidEndEditing(*this);
}

// Gives up the edit without sending the action or telling the delegate; cancelEditing() adds the
// delegate's notice.
void TokenField::abortEditing() {
    if (!editing_) return;
    closeEdit();
    objects_ = objectsBeforeEditing_;
    // The restored contents may be shorter than the edited ones, so the selection is clamped to
    // them again.
    setSelectedRange(selection_);
    if (auto w = window()) w->forget(this);
}

void TokenField::cancelEditing() {
    if (!editing_) return;
    abortEditing();
    if (delegate_) delegate_->controlTextDidEndEditing(*this);
}

// Every user change of the contents comes through here. Typing a then b at position 0 records one
// step: the first sets typingEnd_ to 1, the caret is still at 1 for the second, and so one undo
// takes back both.
void TokenField::replaceSelection(const PropertyList::Array& insert, bool typed) {
    beginEditing();
    Range r = selection_;
    // A character typed where the last one ended joins its step.
    const bool joins = typed && r.length == 0 && typingEnd_ == r.location && !typingUndo_.empty();
    if (!joins) typingUndo_.push_back({objects_, r});
    typingRedo_.clear();
    objects_ = mergeTextPieces(splice(objects_, r.location, r.length, insert));
    selection_ = Range{r.location + lengthOf(insert), 0};
    // Only a single typed character or token leaves a place to join; longer text, a paste or a
    // deletion makes the next character start a step of its own.
    if (typed && lengthOf(insert) == 1) typingEnd_ = selection_.location;
    else typingEnd_.reset();
    if (delegate_) delegate_->controlTextDidChange(*this);
}

void TokenField::typeText(const std::string& text) { replaceSelection({PropertyList::string(text)}, true); }

void TokenField::insertObjects(PropertyList::Array objects) {
    // What the delegate returns is what goes in, so it can alter the list or leave objects out.
    if (delegate_) objects = delegate_->shouldAddObjectsAtIndex(*this, std::move(objects), selection_.location);
    replaceSelection(objects, false);
}

void TokenField::deleteSelection() { replaceSelection({}, false); }

// Serves undo and redo alike, with the two stacks swapped: the present state goes on one before
// the top of the other replaces it. It works only during an edit, since closeEdit() empties both
// stacks.
bool TokenField::stepTyping(std::vector<TypingStep>& from, std::vector<TypingStep>& to) {
    if (!editing_ || from.empty()) return false;
    to.push_back({objects_, selection_});
    objects_ = std::move(from.back().objects);
    setSelectedRange(from.back().selection);
    from.pop_back();
    // A character typed after an undo or redo must begin a new step, even at the same place.
    typingEnd_.reset();
    if (delegate_) delegate_->controlTextDidChange(*this);
    return true;
}

bool TokenField::undoTyping() { return stepTyping(typingUndo_, typingRedo_); }

bool TokenField::redoTyping() { return stepTyping(typingRedo_, typingUndo_); }

// The delegate is asked first, and true means that it took the command. The field's own handling
// of Return and Escape still returns false; Return sends the action without closing the edit.
bool TokenField::doCommand(const std::string& command) {
    if (delegate_ && delegate_->doCommandBySelector(*this, command)) return true;
    if (command == "insertNewline:") sendAction();
    if (command == "cancelOperation:") cancelEditing();
    return false;
}

PropertyList::Array TokenField::selectedObjects() const {
    PropertyList::Array removed;
    // Run only for what it collects in `removed`; the spliced list is discarded and the field is
    // unchanged. A partly selected string gives just its selected part.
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

// Here the index counts objects in the list, not positions: in "abc", token, the token has index 1
// but position 3.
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

// ---- drags of tokens ----

size_t TokenField::dropPosition(GraphicsPoint inWindow) const {
    const std::optional<size_t> found = positionFinder_ ? positionFinder_(inWindow) : std::nullopt;
    // Without a finder, or when it finds nothing, the drop goes to the end; a position past the
    // end is brought back to it.
    return std::min(found.value_or(length()), length());
}

// Starts a drag of the selection, and returns false with no drag begun when nothing is selected or
// the delegate writes nothing.
bool TokenField::dragSelection(GraphicsPoint at) {
    if (!delegate_ || selection_.length == 0) return false;
    const PropertyList::Array dragged = selectedObjects();
    std::shared_ptr<Pasteboard> board = Pasteboard::dragPasteboard();
    board->clearContents();
    if (!delegate_->writeRepresentedObjectsToPasteboard(*this, dragged, *board)) return false;
    std::shared_ptr<BitmapImage> image = dragPicture(dragged);
    const double w = image ? image->pointWidth() : 0, h = image ? image->pointHeight() : 0;
    // Centres the picture on the pointer: one of 40 by 16 at (100, 50) has its origin at (80, 42).
    // With no picture the origin is the pointer itself.
    dragImage(image, {at.x - w / 2, at.y - h / 2}, board, this);
    return true;
}

std::shared_ptr<BitmapImage> TokenField::dragPicture(const PropertyList::Array& objects) {
    std::vector<std::string> shown;
    std::string whole;
    for (const auto& o : objects) {
        shown.push_back(delegate_ ? delegate_->displayStringForRepresentedObject(*this, o)
                                  : (o.isString() ? o.asString() : std::string()));
        whole += shown.back();
    }
    constexpr double kHeight = 16, kPad = 4;
    // One font is chosen for all the strings joined, so the pieces can share a baseline.
    GraphicsFont::Ptr font = Appearance::interfaceFontFitting(whole, 11, 1e6, kHeight - 2);
    if (!font) return nullptr;
    std::vector<double> widths;
    double width = 2;
    for (size_t i = 0; i < objects.size(); ++i) {
        widths.push_back(GraphicsContext::measureText(shown[i], *font).width);
        // A token adds 4 of padding on both sides and a gap of 2; the starting 2 is a margin of 1
        // at each end. A token 30 wide and text 20 wide need 2 + 40 + 20 = 62. The drawing loop
        // below must advance x by the same amounts, or the last piece is clipped.
        width += widths.back() + (objects[i].isString() ? 0 : 2 * kPad + 2);
    }
    std::unique_ptr<GraphicsContext> context = DragSession::pictureContext(*this, std::ceil(width), kHeight);
    if (!context) return nullptr;
    // Centres a band of 0.7 times the point size in the height: at 11 points the baseline is (16 -
    // 7.7) / 2 = 4.15.
    const double baseline = (kHeight - 0.7 * font->pointSize()) / 2;
    double x = 1;
    for (size_t i = 0; i < objects.size(); ++i) {
        const bool token = !objects[i].isString();
        if (token) {
            // A rounded pill behind the token's text, a little see-through as a drag's picture is.
            const GraphicsRect pill{x, 1, widths[i] + 2 * kPad, kHeight - 2};
            const double r = std::min(6.0, pill.height / 2);
            context->setFillColor({0.77, 0.85, 0.97, 0.85});
            context->beginPath();
            context->addArc(pill.x + r, pill.y + r, r, M_PI, 1.5 * M_PI, false);
            context->addArc(pill.x + pill.width - r, pill.y + r, r, 1.5 * M_PI, 2 * M_PI, false);
            context->addArc(pill.x + pill.width - r, pill.y + pill.height - r, r, 0, 0.5 * M_PI, false);
            context->addArc(pill.x + r, pill.y + pill.height - r, r, 0.5 * M_PI, M_PI, false);
            context->closePath();
            context->fillPath();
            x += kPad;
        }
        context->setFillColor(Appearance::color(InterfaceColor::Text));
        context->showText(shown[i], *font, {x, baseline});
        x += widths[i] + (token ? kPad + 2 : 0);
    }
    return context->bitmapImage();
}

// Copy is preferred to generic when the source allows both; the result is zero when it allows
// neither.
unsigned TokenField::dropOperation(const DraggingInfo& info) const {
    if (!delegate_ || !isEnabled() || !info.pasteboard) return DragOperation::kNone;
    if (info.sourceOperationMask & DragOperation::kCopy) return DragOperation::kCopy;
    return info.sourceOperationMask & DragOperation::kGeneric;
}

bool TokenField::performDragOperation(DraggingInfo& info) {
    // This check also guarantees the delegate and pasteboard that the next line uses without
    // testing.
    if (dropOperation(info) == DragOperation::kNone) return false;
    std::optional<PropertyList::Array> objects = delegate_->readFromPasteboard(*this, *info.pasteboard);
    // Tested before the selection moves, so a drop with nothing to take leaves the field
    // untouched.
    if (!objects || objects->empty()) return false;
    const size_t at = dropPosition(info.locationInWindow);
    // Read before inserting, because replaceSelection() begins an edit itself.
    const bool wasEditing = editing_;
    // Collapses the selection to the drop point, so the drop inserts there and does not replace
    // selected contents.
    setSelectedRange({at, 0});
    insertObjects(std::move(*objects));
    // A field not being edited takes the drop as an edit of its own, committed now.
    if (!wasEditing) endEditing();
    setNeedsDisplay();
    return true;
}

}  // namespace platform
