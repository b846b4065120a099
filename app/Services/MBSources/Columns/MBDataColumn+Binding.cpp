// Binding the host's own controls to a column's settings, and the
// debugging text that lists the settings with their controls.
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"

// False covers several cases: a detached wrapper and a null menu are silent, while an unknown name
// and an entry of another kind are reported. Otherwise the answer is the one the menu input gives
// to the connection.
bool MBDataColumn::connectMenuToEntry(const std::shared_ptr<platform::PopUpButton>& menu, const std::string& name) {
    const char* op = "connectMenu:toEntry:";
    KRInputController* input = entryOrReport(op, name);
    if (!input) return false;
    auto* m = dynamic_cast<KRMenuInputController*>(input);
    // The comma runs the report first and then yields false as the returned value. The other
    // connect methods leave the same way.
    if (!m) return MBEntrySettings::wrongKind(op, name, "needs to be a menu input"), false;
    return menu && m->connectPopUpMenu(menu);
}

bool MBDataColumn::connectFieldToEntry(const std::shared_ptr<platform::TextField>& field, const std::string& name) {
    const char* op = "connectField:toEntry:";
    KRInputController* input = entryOrReport(op, name);
    if (!input) return false;
    // Two separate casts, because either kind will do. The function input has its own connectField
    // and is not reached through the text field class, so both pointers are kept for the choice
    // below.
    auto* text = dynamic_cast<KRTextFieldInputController*>(input);
    auto* function = dynamic_cast<KRFunctionInputController*>(input);
    if (!text && !function) return MBEntrySettings::wrongKind(op, name, "needs to be a text, number or function input"), false;
    if (!field) return false;
    // The field is released from its former target only after the name, the kind and the field
    // have been checked, so a refused call leaves the field's present binding alone. It has to
    // come before the new connection, or it could undo what that connection sets up.
    MBEntrySettings::releaseFromTarget(*field);
    // The conditional is used as a statement here: it picks which connectField runs, and the text
    // input wins if both casts succeeded.
    text ? text->connectField(field) : function->connectField(field);
    return true;
}

bool MBDataColumn::connectButtonToEntry(const std::shared_ptr<platform::Button>& button, const std::string& name) {
    const char* op = "connectButton:toEntry:";
    KRInputController* input = entryOrReport(op, name);
    if (!input) return false;
    auto* box = dynamic_cast<KRButtonInputController*>(input);
    if (!box) return MBEntrySettings::wrongKind(op, name, "needs to be a check box"), false;
    // The null test comes after the kind test, so a wrong entry is reported even when no button
    // was passed.
    if (!button) return false;
    box->connectButton(button);
    return true;
}

// The token field is required and the button is optional. A null field ends the call with false
// before the button is touched, so a button is not tied to an entry whose field was refused.
bool MBDataColumn::connectTokenFieldTokenButtonToEntry(const std::shared_ptr<platform::TokenField>& field,
                                                       const std::shared_ptr<KRAddTokenButton>& button,
                                                       const std::string& name) {
    const char* op = "connectTokenField:tokenButton:toEntry:";
    KRInputController* input = entryOrReport(op, name);
    if (!input) return false;
    auto* tokens = dynamic_cast<KRTokenInputController*>(input);
    if (!tokens) return MBEntrySettings::wrongKind(op, name, "needs to be a token field"), false;
    if (!field) return false;
    tokens->connectField(field);
    // The button gets the same controller that the field was just bound to, so both work on one
    // entry. Without a button the call still succeeds.
    if (button) button->setTokenController(tokens);
    return true;
}

namespace {

// How the debugging text shows one setting: its kind, its bound control and its text.
struct SettingShown {
    // This label stays when an entry cannot be found or is of none of the kinds tested in
    // settingShown.
    const char* label = "Unknown";
    // Kept just to print its address. It is an untyped pointer because the controls have no common
    // type here, and it is not followed.
    const void* control = nullptr;
    std::string value;
};

// The kinds are tried in turn and the first cast that succeeds decides the label. Menus, segmented
// inputs and check boxes leave the value empty, so description prints their control but no text;
// the others add their current text.
SettingShown settingShown(KRInputController& input) {
    if (auto* m = dynamic_cast<KRMenuInputController*>(&input)) return {"Menu", m->popUpMenu().get(), {}};
    if (auto* s = dynamic_cast<KRSegmentedInputController*>(&input))
        return {"Segmented input", s->segmentedControl().get(), {}};
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input))
        return {"Number input", n->field().get(), n->currentString()};
    if (auto* b = dynamic_cast<KRButtonInputController*>(&input)) return {"Check box", b->button().get(), {}};
    if (auto* p = dynamic_cast<KRPointInputController*>(&input))
        return {"Point input", p->field().get(), p->currentString()};
    if (auto* k = dynamic_cast<KRTokenInputController*>(&input))
        return {"Tokenized input", k->field().get(), k->stringValue()};
    if (auto* t = dynamic_cast<KRTextInputController*>(&input))
        return {"Text field", t->field().get(), t->stringValue()};
    if (auto* l = dynamic_cast<KRNumberListInputController*>(&input))
        return {"List of numbers", l->field().get(), l->currentString()};
    if (auto* f = dynamic_cast<KRFunctionInputController*>(&input))
        return {"Function", f->field().get(), f->stringInField()};
    if (auto* r = dynamic_cast<KRRangeInputController*>(&input)) return {"Range", r->field().get(), r->currentString()};
    return {};
}

}  // namespace

// Builds one line for each entry, in the sorted order of entryNames, so two listings of the same
// column can be compared line by line. A detached wrapper gives a fixed sentence instead.
std::string MBDataColumn::description() const {
    auto c = column();
    if (!c) return "No data column";
    std::string text;
    for (const std::string& name : entryNames()) {
        KRInputController* input = c->objectWithName(name);
        // A name without an input still gets its line, with the default label and no control, so
        // the listing shows every name the column gave.
        const SettingShown shown = input ? settingShown(*input) : SettingShown{};
        // The label is padded to 20 only if a control or a text follows, which keeps the later
        // parts in line without trailing blanks. A text field without a control but with the text
        // "abc" is padded and ends in " : abc".
        const bool more = shown.control || !shown.value.empty();
        text += MBEntrySettings::padded(name, 27) + " - " +
                (more ? MBEntrySettings::padded(shown.label, 20) : std::string(shown.label)) +
                MBEntrySettings::addressOf(shown.control);
        if (!shown.value.empty()) text += " : " + shown.value;
        text += "\n";
    }
    return text;
}
