/*
 * Reads and writes an input by trying dynamic_cast against the controller kinds in turn, the first
 * match deciding which call is made. An input that matches none gives false, an empty optional or
 * an empty function, and nothing is reported here. The caller words the refusal, except for a name
 * that was not found, which missingEntry reports.
 */
#include "app/MBSources/Actions/MBEntrySettings.h"

#include "app/InputControllers/KRNumberInputController.h"
#include "app/InputControllers/KRNumberListInputController.h"
#include "app/InputControllers/KRNumberSliderInputController.h"
#include "app/InputControllers/KRTextInputController.h"
#include "app/MBSources/Actions/MBErrorChannel.h"

// The comma operator makes each branch do the set and then return true. The false argument means
// no undo step.
bool MBEntrySettings::setNumber(KRInputController& input, double value) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input)) return n->setNumberRecordUndo(value, false), true;
    if (auto* l = dynamic_cast<KRNumberListInputController*>(&input)) return l->setNumberRecordUndo(value, false), true;
    if (auto* s = dynamic_cast<KRNumberSliderInputController*>(&input)) return s->setNumberRecordUndo(value, false), true;
    return false;
}

std::optional<double> MBEntrySettings::numberOf(KRInputController& input) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input)) return n->number();
    return std::nullopt;
}

// The returned function holds a raw pointer to the input, so call it while the input still exists.
// An empty function tests false, which is how a caller notices an unsupported kind.
std::function<void()> MBEntrySettings::stringSetter(KRInputController& input, const std::string& text, bool recordUndo) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input))
        return [n, text, recordUndo] { n->setNumberStringRecordUndo(text, recordUndo); };
    if (auto* l = dynamic_cast<KRNumberListInputController*>(&input))
        return [l, text, recordUndo] { l->setStringValueRecordUndo(text, recordUndo); };
    if (auto* t = dynamic_cast<KRTextInputController*>(&input))
        return [t, text, recordUndo] { t->setStringValueRecordUndo(text, recordUndo); };
    return {};
}

std::optional<std::string> MBEntrySettings::stringOf(KRInputController& input) {
    if (auto* n = dynamic_cast<KRNumberInputController*>(&input)) return n->currentString();
    if (auto* l = dynamic_cast<KRNumberListInputController*>(&input)) return l->currentString();
    if (auto* t = dynamic_cast<KRTextInputController*>(&input)) return t->stringValue();
    return std::nullopt;
}

void MBEntrySettings::missingEntry(const char* operation, const std::string& name) {
    MBErrorChannel::errorMessage(std::string(operation) + "  Could not find the entry \"" + name + "\"");
}
