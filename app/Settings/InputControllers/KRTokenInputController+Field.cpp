// The token field: connecting fields, what the field shows, the edit and its
// commit, insertion of tokens and typesetter codes at the caret, and the
// pasteboard forms of copied, dragged and pasted tokens.
#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRTokenPasteboard.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Support/Errors/VQMessageCenter.h"

using namespace KRTokenKey;
using KRTokens::has;
using KRTokens::integer;
using KRTokens::setInteger;
using KRTokens::text;

// ---- Connecting fields -----------------------------------------------------------

void KRTokenInputController::takeField(platform::TokenField& field) {
    // The settings' field and the mini panel's both pass through here, so they send the same
    // action and share one delegate. The edit methods tell them apart by address.
    field.setTarget(this);
    field.setAction("fieldChanged:");
    field.setCompletionDelay(-1.0);
    field.setDelegate(this);
    field.setTokenizingCharacterSet("");
    // Tokens dragged from a token field of the program drop into this one.
    field.registerForDraggedTypes({KRTokenPasteboard::kType});
}

// Takes the slot by reference and empties it. Target and delegate are cleared only while they
// still point here, because another controller may have taken the field over in the meantime.
void KRTokenInputController::releaseField(std::shared_ptr<platform::TokenField>& field) {
    if (!field) return;
    if (field->target() == this) field->setTarget(nullptr);
    if (field->delegate() == this) {
        field->setDelegate(nullptr);
        field->unregisterDraggedTypes();
    }
    // A raw pointer, so it is cleared before the reset below, which may destroy the field it
    // names.
    if (editingField_ == field.get()) editingField_ = nullptr;
    field.reset();
}

// Takes the value from the field: a string at the front of its contents is tokenized and becomes
// the new list, while an empty field, or one that begins with a token, gives an empty list.
// connectField works the other way round and fills the field with the tokens already held.
void KRTokenInputController::setField(const std::shared_ptr<platform::TokenField>& field) {
    if (!field) return;
    if (field_ != field) releaseField(field_);
    field_ = field;
    takeField(*field_);
    if (usedInside()) tokensToReturn_.clear();
    const Tokens& shown = field_->objectValue();
    Tokens list;
    if (!shown.empty() && shown.front().isString())
        list = tokenizeUsedInsideInInit(shown.front().asString(), usedInside(), true);
    setTokens(list);
    setFieldEntries();
}

void KRTokenInputController::connectField(const std::shared_ptr<platform::TokenField>& field) {
    if (!field) return;
    if (field_ != field) releaseField(field_);
    field_ = field;
    takeField(*field_);
    setFieldEntries();
}

// Refills both fields from tokensToReturn_, without an undo step or a broadcast. Whatever was
// typed but not yet taken is replaced, so callers set the tokens first.
void KRTokenInputController::setFieldEntries() {
    tokensInField_ = tokenCopy(tokensToReturn_);
    if (field_) field_->setObjectValue(tokensInField_);
    if (auto* mini = miniField()) mini->setObjectValue(tokenCopy(tokensToReturn_));
}

void KRTokenInputController::setTokenMenu(const std::shared_ptr<KRAddTokenButton>& button) {
    // The old button forgets this controller only while it still names it; a button that has since
    // been given to another controller keeps that one.
    if (tokenMenu_ && tokenMenu_ != button && tokenMenu_->tokenController() == this) tokenMenu_->setTokenController(nullptr);
    tokenMenu_ = button;
    if (tokenMenu_) {
        tokenMenu_->setTokenController(this);
        if (field_) tokenMenu_->setTokenField(field_);
    }
}

void KRTokenInputController::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRTokenInputController*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    // Both pointers are copied first, because disconnectUI empties them in the template. The
    // template's tokens are not moved: the field is refilled with the tokens held here.
    std::shared_ptr<platform::TokenField> field = from->field_;
    std::shared_ptr<KRAddTokenButton> button = from->tokenMenu_;
    from->disconnectUI();
    if (field) connectField(field);
    if (button) setTokenMenu(button);
    setFieldEntries();
}

void KRTokenInputController::disconnectUI() {
    if (tokenMenu_ && tokenMenu_->tokenController() == this) tokenMenu_->setTokenController(nullptr);
    tokenMenu_.reset();
    releaseField(field_);
}

namespace {
// The field takes the keys, its whole text selected: what is typed replaces it.
void editSelected(platform::TokenField& field) {
    field.beginEditing();
    field.selectText();
}
}  // namespace

void KRTokenInputController::selectText() {
    if (field_ && field_->window()) editSelected(*field_);
}

// With a field, the answer is a copy of what it shows now, which can include typing that has not
// yet been taken into tokensToReturn_.
KRTokenInputController::Tokens KRTokenInputController::tokenListInField() {
    return field_ ? tokenCopy(field_->objectValue()) : tokensToReturn_;
}

void KRTokenInputController::connectToMiniField(const std::shared_ptr<platform::TokenField>& field,
                                                const std::shared_ptr<KRAddTokenButton>& button) {
    // The earlier mini view is let go before its weak pointers are overwritten; afterwards nothing
    // here could reach the old field and button to clear their links to this controller.
    disconnectFromMiniView();
    miniField_ = field;
    miniTokenMenu_ = button;
    if (field) {
        takeField(*field);
        field->setObjectValue(tokenCopy(tokensToReturn_));
    }
    if (button) {
        button->setTokenController(this);
        if (field) button->setTokenField(field);
    }
}

void KRTokenInputController::connectToMiniViewArgument(KRMiniPanel& panel,
                                                       const platform::PropertyList& argument) {
    // The button ends at the right margin and the field stops kGap before it. With a mini field
    // width of 300 the view is 312 wide, the field runs from 6 to 279 and the button from 282 to
    // 306.
    constexpr double kMargin = 6, kButton = 24, kGap = 3;
    auto view = std::make_shared<platform::View>();
    view->setFrameSize(kMiniFieldWidth + 2 * kMargin, kMiniFieldHeight + 2 * kMargin);
    auto field = std::make_shared<platform::TokenField>();
    field->setFrame({kMargin, kMargin, kMiniFieldWidth - kButton - kGap, kMiniFieldHeight});
    field->setAccessibilityLabel("Tokenized text");
    view->addSubview(field);
    auto button = std::make_shared<KRAddTokenButton>();
    button->setFrame({kMargin + kMiniFieldWidth - kButton, kMargin, kButton, kMiniFieldHeight});
    button->setAccessibilityLabel("Add Token");
    view->addSubview(button);
    // Connecting the field lets go of an earlier mini view first.
    connectToMiniField(field, button);
    setViewForMiniView(view);
    KRInputController::connectToMiniViewArgument(panel, argument);
    panel.setTitle("Tokenized text");
    // The settings' field gives up the keys: the text is edited in one place.
    if (std::shared_ptr<platform::Window> main = field_ ? field_->window() : nullptr;
        main && main->firstResponder() == field_.get())
        main->makeFirstResponder(nullptr);
    const std::shared_ptr<KRMiniPanelWindow>& window = panel.miniWindow();
    // Without a mini window the view stays connected, but no field is given the keys.
    if (!window) return;
    window->makeKeyAndOrderFront();
    editSelected(*field);
}

void KRTokenInputController::disconnectFromMiniView() {
    // The mini panel's field and button are held weakly and may already be gone. Each is checked
    // by itself, so one that is still there is unlinked even if the other is not.
    if (auto field = miniField_.lock()) {
        field->setObjectValue({});
        if (field->delegate() == this) field->setDelegate(nullptr);
        if (field->target() == this) field->setTarget(nullptr);
        if (editingField_ == field.get()) editingField_ = nullptr;
    }
    if (auto button = miniTokenMenu_.lock(); button && button->tokenController() == this)
        button->setTokenController(nullptr);
    miniField_.reset();
    miniTokenMenu_.reset();
    KRInputController::disconnectFromMiniView();
}

// ---- What the field shows ------------------------------------------------------------

std::string KRTokenInputController::displayText(const platform::PropertyList& token) {
    // Builds the label shown for a token. A column token shows its column name, marked "(!):" when
    // it has no column serial; other tokens show their label, written as f(label) when they carry
    // a map.
    std::string label = text(token, kLabel);
    std::string shown = has(token, kMap) ? "f(" + label + ")" : label;
    if (KRTokens::isColumnToken(token))
        return (has(token, kColumnSerial) ? "(c):" : "(!):") + text(token, kColumnName);
    if (KRTokens::isParameterToken(token)) return shown;
    std::optional<int64_t> n = integer(token, kCommandNumber);
    if (!n) return shown;
    // A negative number, or a number on an input outside a drawing, is not looked up in the graph.
    // The mark goes before the bare label, so a map is not shown in this case.
    if (*n < 0 || !isInsideDrawing()) return "(?):" + label;
    KRGraphLink* graph = insideDrawing();
    int64_t count = graph ? graph->numberOfDrawingCommands() : 0;
    KRCommandLink* named = graph ? graph->drawingCommandLinkNumber(*n) : nullptr;
    // No mark for the command this input is used in, nor for a number equal to the command count.
    // With 3 commands, a token "Mean" with number 3 shows as "Mean", and with number 1, naming
    // another command, as "(d):Mean". A number for which no command is found gets the mark as
    // well, unless it equals the count.
    if (*n == count || (named && named == usedInside())) return shown;
    return "(d):" + shown;
}

std::string KRTokenInputController::displayStringForRepresentedObject(platform::TokenField&, const platform::PropertyList& object) {
    if (object.isDictionary()) return displayText(object);
    return object.isString() ? object.asString() : std::string();
}

std::optional<std::string> KRTokenInputController::editingStringForRepresentedObject(platform::TokenField&,
                                                                                   const platform::PropertyList& object) {
    // Text can be edited, bare or as the single string of an array; a token has no editing string
    // and answers none.
    if (object.isString()) return object.asString();
    if (object.isArray() && object.size() == 1 && object.at(0)->isString()) return object.at(0)->asString();
    return std::nullopt;
}

platform::PropertyList KRTokenInputController::representedObjectForEditingString(platform::TokenField&, const std::string& text) {
    // An emptied text becomes an empty array, so it does not leave an empty string among the
    // contents.
    return text.empty() ? platform::PropertyList::array() : platform::PropertyList::string(text);
}

platform::TokenStyle KRTokenInputController::styleForRepresentedObject(platform::TokenField&, const platform::PropertyList& object) {
    return object.isDictionary() ? platform::TokenStyle::Token : platform::TokenStyle::PlainText;
}

// ---- Editing ---------------------------------------------------------------------------

void KRTokenInputController::controlTextDidBeginEditing(platform::TokenField& field) {
    // The registration covers both fields. A second beginning while one edit is registered is
    // reported and otherwise ignored, so editingField_ goes on naming the field that began first.
    if (haveStartedEditing()) {
        VQMessageCenter::seriousErrorMessage(&field == field_.get() ? "Token - Why"
                                                                    : "Token - Coming from an unexpected source");
        return;
    }
    registerEditing();
    editingField_ = &field;
}

void KRTokenInputController::controlTextDidChange(platform::TokenField& field) {
    // Registers the edit when typing arrives without a beginning having been told; while an edit
    // is registered, further typing changes nothing here.
    if (haveStartedEditing()) return;
    registerEditing();
    editingField_ = &field;
}

void KRTokenInputController::closeEdit() {
    editingField_ = nullptr;
    endEditingRegistration();
}

void KRTokenInputController::controlTextDidEndEditing(platform::TokenField&) { closeEdit(); }

// Takes the field being edited, which may be the mini panel's, and otherwise the settings' field
// as it stands. The answer is true even when fieldChanged refused the contents, so it does not
// tell whether the value changed.
bool KRTokenInputController::commitEditing() {
    platform::TokenField* field = editingField_ ? editingField_ : field_.get();
    if (field) fieldChanged(*field);
    closeEdit();
    return true;
}

void KRTokenInputController::discardEditing() {
    // Only one field is aborted, the one being edited if it is known. This comes before
    // editingField_ is cleared, which would otherwise send the abort to the settings' field.
    if (editingField_)
        editingField_->abortEditing();
    else if (field_)
        field_->abortEditing();
    else
        VQMessageCenter::seriousErrorMessage("Please report");
    editingField_ = nullptr;
    KRInputController::discardEditing();
}

void KRTokenInputController::abortAllEditing() {
    if (field_) {
        auto w = field_->window();
        if (w && w->firstResponder() == field_.get() && field_->isEditing()) w->endEditingFor(field_.get());
        // Both conditions are tested again here, as ending the edit through the window may already
        // have closed the registration or released the field.
        if (haveStartedEditing() && field_) field_->endEditing();
    }
    KRInputController::abortAllEditing();
}

bool KRTokenInputController::doCommandBySelector(platform::TokenField& field, const std::string& command) {
    // Return selects the whole contents instead of inserting a line break, and true reports the
    // command as handled; other commands are left to the field.
    if (command != "insertNewline:") return false;
    field.selectAll();
    return true;
}

// Takes a field's contents as the user's edit. The order matters: unchanged contents return before
// an undo stream is opened, so leaving a field untouched adds no undo step, and the refusals come
// before anything is recorded.
void KRTokenInputController::fieldChanged(platform::TokenField& field) {
    KRFloatingAlert::removeAlert();
    // True when no undo stream is open yet; this call then opens one, names the step and closes
    // it. Within a stream opened elsewhere, the edit joins that step and leaves its name and its
    // end to whoever opened it.
    bool opened = !hasStartedAnUndoStream();
    Tokens contents = field.objectValue();
    if (KRTokens::sameList(contents, tokensToReturn_)) return;
    if (documentIsReadOnly()) {
        field.setObjectValue(tokenCopy(tokensToReturn_));
        return;
    }
    if (!allowChangeToUI()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", &field, 70);
        return;
    }
    // An emptied field: the owner may keep what it computes from the tokens.
    std::string reason;
    KRInputOwner* owner = contents.empty() ? ownerAnswering(KROwnerQuestion::InputTextAllowString) : nullptr;
    if (owner && !owner->inputTextAllowStringReason(*this, std::string(), reason)) {
        KRFloatingAlert::createAlertWithStringForView(reason, &field);
        field.setObjectValue(tokenCopy(tokensToReturn_));
        return;
    }
    if (opened) startingAnUndoStream();
    // Recorded before setTokens, because the step needs the old list that setTokens replaces.
    recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(tokensToReturn_));
    tokensInField_ = contents;
    setTokens(contents);
    // The sending field already shows the new contents, so only the other one is refilled, from
    // the list held after setTokens.
    platform::TokenField* other = &field == field_.get() ? miniField() : field_.get();
    if (other) other->setObjectValue(tokenCopy(tokensToReturn_));
    broadcastWithUndoName(opened, "String Change");
}

void KRTokenInputController::broadcastWithUndoName(bool opened, const std::optional<std::string>& name) {
    // The broadcast runs while the stream is still open, so an edit that the owner makes in answer
    // finds it open and becomes part of the same undo step.
    thisControllerChanged();
    if (!opened) return;
    if (name)
        if (platform::UndoManager* undo = undoManager()) undo->setActionName(*name);
    endingAnUndoStream();
}

void KRTokenInputController::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "fieldChanged:") {
        if (auto* field = dynamic_cast<platform::TokenField*>(&sender)) fieldChanged(*field);
        return;
    }
    if (action == "changeExpressionField:") {
        if (auto* field = dynamic_cast<platform::TextField*>(&sender)) changeExpressionField(*field);
        return;
    }
    // Actions other than the two above are taken as menu commands, and a sender that is not a menu
    // item is ignored.
    if (auto* item = dynamic_cast<platform::MenuItem*>(&sender)) performMenuAction(action, *item);
}

// ---- Insertion at the caret -------------------------------------------------------------

platform::TokenField* KRTokenInputController::fieldBeingEdited() const {
    // The settings' field is asked before the mini panel's. With neither in an edit the answer is
    // null, and the insertions below go to the end of the list instead of the caret.
    if (field_ && field_->isEditing()) return field_.get();
    if (auto* mini = miniField(); mini && mini->isEditing()) return mini;
    return nullptr;
}

void KRTokenInputController::insertTokenWithActionName(const platform::PropertyList& token,
                                                       const std::optional<std::string>& actionName) {
    if (documentIsReadOnly()) return;
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    if (platform::TokenField* editing = fieldBeingEdited()) {
        // Read before the field is overwritten, since this is what undo brings back. In an open
        // edit only the field changes: tokensToReturn_ is not set and nothing is broadcast here,
        // and the new contents become the value when fieldChanged takes them.
        Tokens remembered = editing->objectValue();
        overwriteTokenFieldWithToken(*editing, token);
        recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(remembered));
        if (opened) {
            if (actionName)
                if (platform::UndoManager* undo = undoManager()) undo->setActionName(*actionName);
            endingAnUndoStream();
        }
        return;
    }
    // Without an open edit there is no caret, so the token is added at the end and becomes part of
    // the value at once, with the old list recorded first and a broadcast last.
    recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(tokensToReturn_));
    Tokens list = tokenListInField();
    list.push_back(token);
    setTokens(list);
    setFieldEntries();
    broadcastWithUndoName(opened, actionName);
}

void KRTokenInputController::overwriteTokenFieldWithToken(platform::TokenField& field, const platform::PropertyList& token) {
    Range r = field.selectedRange();
    Tokens result = platform::TokenField::splice(field.objectValue(), r.location, r.length, {token});
    // The selection is collapsed before the contents change, because its length belongs to the old
    // contents. A token counts as one position: with 3 characters selected from position 4, the
    // token takes position 4 and the caret ends at 5.
    field.setSelectedRange({r.location, 0});
    if (&field == field_.get()) {
        tokensInField_ = tokenCopy(result);
        field.setObjectValue(tokensInField_);
    } else {
        field.setObjectValue(tokenCopy(result));
    }
    field.setSelectedRange({r.location + 1, 0});
}

// In an open edit the text replaces the field's selection, and select says which part of it
// matters afterwards. Without one the text goes to the end of the list and select is not used.
// Only the second way sets the tokens and broadcasts.
void KRTokenInputController::insertStringSelect(const std::string& text, Range select) {
    bool opened = !hasStartedAnUndoStream();
    if (opened) startingAnUndoStream();
    if (platform::TokenField* editing = fieldBeingEdited()) {
        Tokens remembered = editing->objectValue();
        overwriteTokenFieldWithStringSelect(*editing, text, select);
        recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(remembered));
    } else {
        recordUndoWithMethodArgument("setObjectValue:", platform::PropertyList::array(tokensToReturn_));
        Tokens list = tokenListInField();
        // Text after text extends the last string: "Price " and "\alpha" become the one string
        // "Price \alpha". After a token, or in an empty list, the text becomes an item of its own.
        if (!list.empty() && list.back().isString())
            list.back() = platform::PropertyList::string(list.back().asString() + text);
        else
            list.push_back(platform::PropertyList::string(text));
        setTokens(list);
        setFieldEntries();
        thisControllerChanged();
    }
    if (opened) {
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Insert string");
        endingAnUndoStream();
    }
}

void KRTokenInputController::overwriteTokenFieldWithStringSelect(platform::TokenField& field, const std::string& text,
                                                                 Range select) {
    Range r = field.selectedRange();
    Tokens removed;
    // Called only to fill removed with the selected contents; the spliced list is dropped and the
    // field is not changed yet.
    platform::TokenField::splice(field.objectValue(), r.location, r.length, {}, &removed);
    Tokens insert;
    Range selection;
    auto piece = [&](std::string s) {
        if (!s.empty()) insert.push_back(platform::PropertyList::string(std::move(s)));
    };
    // The selected contents take the place of the sample text and stay selected. With "Title"
    // selected at position 0, the text "{\bf bold}" and select {5, 4} give "{\bf ", "Title" and
    // "}", and the new selection is {5, 5}. Selected tokens are carried over as tokens, not turned
    // into text.
    if (select.length > 0 && !removed.empty()) {
        piece(platform::TokenField::substring(text, 0, select.location));
        insert.insert(insert.end(), removed.begin(), removed.end());
        piece(platform::TokenField::substring(text, select.location + select.length, std::string::npos));
        selection = Range{r.location + select.location, platform::TokenField::lengthOf(removed)};
    } else {
        // With nothing selected, or a text without a sample part, the whole text goes in. At caret
        // 2, "{\bf bold}" leaves "bold" selected at {7, 4}, ready to be typed over.
        piece(text);
        selection = Range{r.location + select.location, select.length};
    }
    Tokens result =
        KRTokens::mergeTextBlocks(platform::TokenField::splice(field.objectValue(), r.location, r.length, insert));
    field.setSelectedRange({r.location, 0});
    if (&field == field_.get()) {
        tokensInField_ = result;
        field.setObjectValue(result);
    } else {
        field.setObjectValue(tokenCopy(result));
    }
    field.setSelectedRange(selection);
}

void KRTokenInputController::insertFormatting(int tag) {
    // The numbers from and length mark the sample text inside the code, counted from 0 with the
    // escaped backslash as one character: in "\frac {1}{2}", position 7 and length 1 are the "1".
    // They must change together with the text, or the wrong part is selected or replaced.
    struct Code {
        int tag;
        const char* text;
        size_t from, length;
    };
    static constexpr Code kCodes[] = {
        {0, "^{2}", 2, 1},           {1, "_{2}", 2, 1},
        {3, "{\\bf bold}", 5, 4},    {4, "{\\it italic}", 5, 6},
        {5, "{\\rm plain}", 5, 5},   {6, "\\strikethrough{strike}", 15, 6},
        {7, "\\uline{single}", 7, 6}, {8, "\\uuline{double}", 8, 6},
        {10, "{\\red red}", 6, 3},   {12, "\\frac {1}{2}", 7, 1},
        {13, "\\underbrace {argument}_{under}", 13, 8},
        {14, "\\overbrace {argument}^{over}", 12, 8},
    };
    if (documentIsReadOnly()) return;
    // A tag that is not in the table, such as 2 or 9, inserts nothing and opens no undo step.
    for (const auto& code : kCodes)
        if (code.tag == tag) {
            insertStringSelect(code.text, Range{code.from, code.length});
            return;
        }
}

void KRTokenInputController::insertSpecialCharacters(int tag) {
    struct Special {
        int tag;
        const char* text;
    };
    static constexpr Special kSpecials[] = {
        {0, "\\alpha"},  {1, "\\beta"}, {2, "\\gamma"}, {4, "\\euro"}, {5, "\\pound"}, {7, "\\degree"},
        {9, "\\{"},      {10, "\\}"},   {11, "\\^"},    {12, "\\_"},   {13, "\\minus"},
    };
    if (documentIsReadOnly()) return;
    for (const auto& s : kSpecials)
        if (s.tag == tag) {
            std::string text = s.text;
            // An empty range at the end of the text puts the caret behind the code, {6, 0} for
            // "\alpha". Because its length is 0, selected contents are replaced here and not
            // wrapped as they are by the formatting codes.
            insertStringSelect(text, Range{platform::TokenField::lengthOf(platform::PropertyList::string(text)), 0});
            return;
        }
}

// ---- Pasteboard ---------------------------------------------------------------------------

bool KRTokenInputController::dragging(const platform::Pasteboard& pasteboard) const {
    return pasteboard.isDragPasteboard();
}

bool KRTokenInputController::writeRepresentedObjectsToPasteboard(platform::TokenField&, const Tokens& objects,
                                                                 platform::Pasteboard& pasteboard) {
    if (tokensToReturn_.empty()) return false;
    pasteboard.declareTypes({platform::Pasteboard::kStringType, KRTokenPasteboard::kType});
    pasteboard.setStringForType(stringValue(), platform::Pasteboard::kStringType);
    // Serial numbers are added to label tokens for a drag only; a copy goes without them.
    bool drag = dragging(pasteboard);
    // Null when the input is used in something other than a command; no origin is then written
    // into the tokens.
    auto* owner = dynamic_cast<KRCommandLink*>(usedInside());
    KRGraphLink* graph = insideDrawing();
    Tokens written;
    for (const auto& object : objects) {
        // Text and tokens of other kinds are written unchanged; only label tokens have their
        // command worked out below.
        if (!object.isDictionary() || !KRTokens::isLabelToken(object)) {
            written.push_back(object);
            continue;
        }
        platform::PropertyList token = object;
        if (std::optional<int64_t> n = integer(token, kCommandNumber)) {
            KRCommandLink* c = graph ? graph->drawingCommandLinkNumber(*n) : nullptr;
            // A number that names the owner itself is dropped, so the token stands for whichever
            // command it is in. A number naming another command is kept.
            if (c && c == owner) {
                token.remove(kCommandNumber);
                token.remove(kSerialNumber);
                if (drag) setInteger(token, kComingFromSerialNumber, owner->serialNumber());
            } else if (c && drag) {
                setInteger(token, kSerialNumber, c->serialNumber());
            }
        } else if (drag && owner) {
            setInteger(token, kComingFromSerialNumber, owner->serialNumber());
        }
        // Tested after the block above, so it also covers a token whose number has just been
        // removed. A token of the command at position 2 leaves with origin number 2 and that
        // command's type; if the owner has no position, only the type is written.
        if (owner && !has(token, kCommandNumber)) {
            KRGraphLink* ownGraph = owner->insideDrawing();
            if (auto at = ownGraph ? ownGraph->locationOfDrawingCommand(owner) : std::nullopt)
                setInteger(token, kComingFromCommandNumber, *at);
            token.set(kComingFromCommandType, platform::PropertyList::string(owner->type()));
        }
        written.push_back(std::move(token));
    }
    std::vector<uint8_t> payload = KRTokenPasteboard::write(written);
    if (!payload.empty()) pasteboard.setDataForType(std::move(payload), KRTokenPasteboard::kType);
    return true;
}

std::optional<KRTokenInputController::Tokens> KRTokenInputController::readFromPasteboard(
    platform::TokenField&, platform::Pasteboard& pasteboard) {
    // The plain text is used only when the program's own type is absent. A payload that is present
    // but cannot be read gives no contents at all.
    if (!pasteboard.hasPayloadForType(KRTokenPasteboard::kType)) {
        std::optional<std::string> plain = pasteboard.stringForType(platform::Pasteboard::kStringType);
        if (!plain) return std::nullopt;
        return Tokens{platform::PropertyList::string(*plain)};
    }
    std::optional<std::vector<uint8_t>> payload = pasteboard.dataForType(KRTokenPasteboard::kType);
    std::optional<Tokens> list = payload ? KRTokenPasteboard::read(*payload) : std::nullopt;
    if (!list) return std::nullopt;
    auto* owner = dynamic_cast<KRCommandLink*>(usedInside());
    std::optional<int64_t> ownPosition;
    if (owner && owner->insideDrawing()) ownPosition = owner->insideDrawing()->locationOfDrawingCommand(owner);
    for (auto& token : *list) {
        if (!token.isDictionary()) continue;
        std::optional<int64_t> comingFrom = integer(token, kComingFromCommandNumber);
        // An origin type marks a token that stood for its own command. In a command of the same
        // type it stays without a number and so stands for the new owner; in another type it is
        // tied to the command it came from. Copied from position 2 into a command of another type
        // at position 4, it gets command number 2.
        if (has(token, kComingFromCommandType)) {
            if (owner && text(token, kComingFromCommandType) == owner->type()) {
                if (ownPosition && integer(token, kCommandNumber) == ownPosition) token.remove(kCommandNumber);
            } else if (comingFrom) {
                setInteger(token, kCommandNumber, *comingFrom);
            }
        }
        // Also catches a number just set above and one that came with the token: a reference to
        // the new owner is kept without a number. The test of ownPosition is needed because two
        // empty optionals compare equal.
        if (owner && ownPosition && integer(token, kCommandNumber) == ownPosition) token.remove(kCommandNumber);
        // These keys only serve the transfer, so they are taken off before the tokens are handed
        // to the field.
        token.remove(kComingFromCommandType);
        token.remove(kComingFromCommandNumber);
        token.remove(kSerialNumber);
        token.remove(kComingFromSerialNumber);
    }
    return list;
}
