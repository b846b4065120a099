/*
 * Finds the concrete kind of an input by trying casts in turn, then calls that class's own setter
 * or getter, as their names differ from class to class. A kind without a branch gives false, no
 * value or an empty function and reports nothing here; callers report it through missingEntry and
 * wrongKind, which write to the error channel.
 */
#include "app/Services/MBSources/Actions/MBEntrySettings.h"

#include <cinttypes>
#include <cstdio>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "platform/UI/Control.h"

// The comma operator runs the setter and then returns true. True therefore means that the kind of
// input was accepted, not that the setter took the value unchanged.
bool MBEntrySettings::setNumber(KRInputController& input, double value) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input)) return n->setNumberRecordUndo(value, false), true;
    if (auto* l = dynamic_cast<KRNumberListInputController*>(&input)) return l->setNumberRecordUndo(value, false), true;
    if (auto* s = dynamic_cast<KRNumberSliderInputController*>(&input)) return s->setNumberRecordUndo(value, false), true;
    return false;
}

// Narrower than setNumber: number lists and sliders can be set there but give no number here.
std::optional<double> MBEntrySettings::numberOf(KRInputController& input) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input)) return n->number();
    return std::nullopt;
}

// Nothing changes until the caller runs the returned function, so an empty result can be tested
// first. The function holds its own copy of the text but only a plain pointer to the input, which
// must still exist when it runs.
std::function<void()> MBEntrySettings::stringSetter(KRInputController& input, const std::string& text, bool recordUndo) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input))
        return [n, text, recordUndo] { n->setNumberStringRecordUndo(text, recordUndo); };
    if (auto* l = dynamic_cast<KRNumberListInputController*>(&input))
        return [l, text, recordUndo] { l->setStringValueRecordUndo(text, recordUndo); };
    if (auto* t = dynamic_cast<KRTextInputController*>(&input))
        return [t, text, recordUndo] { t->setStringValueRecordUndo(text, recordUndo); };
    // A token input reads the text as it would be typed, parameters and labels becoming tokens.
    if (auto* k = dynamic_cast<KRTokenInputController*>(&input))
        return [k, text, recordUndo] { k->setStringValueRecordUndo(text, recordUndo); };
    if (auto* p = dynamic_cast<KRPointInputController*>(&input))
        return [p, text, recordUndo] { p->setPointStringRecordUndo(text, recordUndo); };
    if (auto* r = dynamic_cast<KRRangeInputController*>(&input))
        return [r, text, recordUndo] { r->setRangeStringRecordUndo(text, recordUndo); };
    if (auto* f = dynamic_cast<KRFunctionInputController*>(&input))
        return [f, text, recordUndo] { f->setStringValueRecordUndo(text, recordUndo); };
    return {};
}

// Its branches match those of stringSetter, so a kind added to one belongs in the other too. A
// slider has no text in either.
std::optional<std::string> MBEntrySettings::stringOf(KRInputController& input) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input)) return n->currentString();
    if (auto* l = dynamic_cast<KRNumberListInputController*>(&input)) return l->currentString();
    if (auto* t = dynamic_cast<KRTextInputController*>(&input)) return t->stringValue();
    if (auto* k = dynamic_cast<KRTokenInputController*>(&input)) return k->stringValue();
    if (auto* p = dynamic_cast<KRPointInputController*>(&input)) return p->currentString();
    if (auto* r = dynamic_cast<KRRangeInputController*>(&input)) return r->currentString();
    if (auto* f = dynamic_cast<KRFunctionInputController*>(&input)) return f->stringInField();
    return std::nullopt;
}

void MBEntrySettings::missingEntry(const char* operation, const std::string& name) {
    MBErrorChannel::errorMessage(std::string(operation) + "  Could not find the entry \"" + name + "\"");
}

void MBEntrySettings::wrongKind(const char* operation, const std::string& name, const char* needs) {
    MBErrorChannel::errorMessage(std::string(operation) + "  \"" + name + "\" " + needs);
}

// The present target is asked to disconnect, so it can end its side of the tie as well. A control
// without a target is left as it is.
void MBEntrySettings::releaseFromTarget(platform::ActionSender& control) {
    if (platform::ControlTarget* target = control.target()) target->disconnectAsTargetFor(control);
}

// The size test also protects the unsigned subtraction, which would wrap to a huge count for a
// longer text. "ab" at width 5 gets three spaces.
std::string MBEntrySettings::padded(const std::string& text, size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// The digits are printed without "0x", which the prefix supplies: address 0x1f40 gives " (0x1f40)"
// by default.
std::string MBEntrySettings::addressOf(const void* object, const char* prefix, const char* suffix) {
    if (!object) return {};
    char hex[32];
    std::snprintf(hex, sizeof hex, "%" PRIxPTR, reinterpret_cast<uintptr_t>(object));
    return std::string(prefix) + hex + suffix;
}
