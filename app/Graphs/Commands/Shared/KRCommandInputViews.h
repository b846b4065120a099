#pragma once
// A command's settings panel is the views of its named inputs: a fresh
// twin's views move over input by input, and let go the same way.
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

class DataDrawingCommand;
class KRDependencyBase;
class KRInputController;

// Only the inputs whose twin holds controls move.
void KRMoveInputViews(DataDrawingCommand& to, const DataDrawingCommand& from);
void KRDisconnectInputViews(DataDrawingCommand& command);
// The same for a command that lists its panel's inputs itself, the twin's
// list in the same order; an empty place is passed over.
void KRMoveInputViews(const std::vector<KRDependencyBase*>& to, const std::vector<KRDependencyBase*>& from);
void KRDisconnectInputViews(const std::vector<KRDependencyBase*>& inputs);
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
