/*
 * Sets the frame line of a magnification box directly on its colour and number inputs. The three
 * setters share onInput(), which finds the input by name and type and wraps the change in a change
 * event.
 */
#include "app/Services/MBSources/Commands/MBMagnifyCommand.h"

#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"

// Input is the controller class expected under the name; an entry that is missing or of another
// class is passed over silently. The work keeps the name as a bare pointer and may run later, so
// callers must pass a string literal or other text that lives as long.
template <class Input, class F>
void MBMagnifyCommand::onInput(const char* name, F work) {
    if (isDisconnected()) return;
    performOrRecord(std::static_pointer_cast<MBMagnifyCommand>(shared_from_this()), [name, work](MBMagnifyCommand& self) {
        if (auto* input = dynamic_cast<Input*>(self.entry(name))) self.inChangeEvent([&] { work(*input); });
    });
}

void MBMagnifyCommand::setLineColorType(int32_t type) {
    onInput<KRColorSelectorController>("Line Color", [type](KRColorSelectorController& c) { c.setColorTypeRecordUndo(type, false); });
}

void MBMagnifyCommand::setLineColor(const VQColor& color) {
    onInput<KRColorSelectorController>("Line Color", [color](KRColorSelectorController& c) { c.setColorRecordUndo(color, false); });
}

void MBMagnifyCommand::setLineWidth(double width) {
    onInput<KRNumberInputController>("Line Width", [width](KRNumberInputController& n) { n.setNumberRecordUndo(width, false); });
}
