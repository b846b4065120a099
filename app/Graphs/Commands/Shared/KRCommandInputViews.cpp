/*
 * Gives an input the kind of control its controller type works with, for one input or for all the
 * named inputs of a command. The type is found by trying casts in turn, and an input that matches
 * none of them is left untouched.
 */
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"

#include "app/Model/CommandBase/DataDrawingCommand.h"

void KRGiveInputViews(KRInputController& input) {
    if (auto* menu = dynamic_cast<KRMenuInputController*>(&input)) {
        auto popUp = std::make_shared<platform::PopUpButton>();
        // The items go in first because selecting by tag needs them there; the controller gets the
        // pop-up only once it shows the controller's current tag.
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

