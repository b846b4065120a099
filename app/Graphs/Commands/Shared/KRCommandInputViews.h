#pragma once
// The controls a fresh twin of a command gets for its named inputs, which
// the shown command then takes over (DataDrawingCommand::movePanelSettingsFrom).
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

class DataDrawingCommand;
class KRDependencyBase;
class KRInputController;

// Fresh controls for a twin's input: a pop-up for a menu, a field for a
// number, point or text; other kinds keep none.
void KRGiveInputViews(KRInputController& input);
void KRGiveInputViews(DataDrawingCommand& twin);
// The twin a command's panel is taken over from: one of the command's own
// class, else none with the serious message "Wrong type - <class>".
template <class Command>
Command* KRPanelTwin(const Command& self, KRDependencyBase* other) {
    auto* twin = dynamic_cast<Command*>(other);
    if (!twin) VQMessageCenter::seriousErrorMessage("Wrong type - " + self.className());
    return twin;
}
