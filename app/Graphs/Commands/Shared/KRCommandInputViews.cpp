#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"

#include "app/Model/CommandBase/DataDrawingCommand.h"

void KRMoveInputViews(DataDrawingCommand& to, const DataDrawingCommand& from) {
    for (const std::string& name : to.objectNames())
        if (KRInputController* mine = to.objectWithName(name))
            // Inputs the twin made no controls for have nothing to hand over.
            if (KRInputController* theirs = from.objectWithName(name); theirs && theirs->hasConnectedUI())
                mine->moveUIFrom(theirs);
}

void KRMoveInputViews(const std::vector<KRDependencyBase*>& to, const std::vector<KRDependencyBase*>& from) {
    for (size_t i = 0; i < to.size() && i < from.size(); ++i)
        if (to[i] && from[i]) to[i]->moveUIFrom(from[i]);
}

void KRDisconnectInputViews(const std::vector<KRDependencyBase*>& inputs) {
    for (KRDependencyBase* input : inputs)
        if (input) input->disconnectUI();
}

void KRDisconnectInputViews(DataDrawingCommand& command) {
    for (const std::string& name : command.objectNames())
        if (KRInputController* input = command.objectWithName(name)) input->disconnectUI();
}

void KRGiveInputViews(KRInputController& input) {
    if (auto* menu = dynamic_cast<KRMenuInputController*>(&input)) {
        auto popUp = std::make_shared<platform::PopUpButton>();
        menu->copyMenuItemsInto(*popUp->menu());
        popUp->selectItemWithTag(menu->whichTagSelected());
        menu->setPopUpMenu(popUp);
    } else if (auto* number = dynamic_cast<KRNumberInputController*>(&input)) {
        number->setField(std::make_shared<platform::TextField>());
    } else if (auto* point = dynamic_cast<KRPointInputController*>(&input)) {
        point->setField(std::make_shared<platform::TextField>());
    } else if (auto* text = dynamic_cast<KRTokenInputController*>(&input)) {
        text->connectField(std::make_shared<platform::TokenField>());
    }
}

void KRGiveInputViews(DataDrawingCommand& twin) {
    for (const std::string& name : twin.objectNames())
        if (KRInputController* input = twin.objectWithName(name)) KRGiveInputViews(*input);
}

