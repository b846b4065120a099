// Binding the host's own controls to a command's settings.
#include "app/DrawCenters/Shared/DataDrawingCommand.h"
#include "app/InputControllers/KRButtonInputController.h"
#include "app/InputControllers/KRColorSelectorController.h"
#include "app/InputControllers/KRColorWell.h"
#include "app/InputControllers/KRFillStyleInputController.h"
#include "app/InputControllers/KRImageInputController.h"
#include "app/InputControllers/KRLineStyleInputController.h"
#include "app/InputControllers/KRMenuInputController.h"
#include "app/InputControllers/KRTextFieldInputController.h"
#include "app/InputControllers/KRTokenInputController.h"
#include "app/MBSources/Actions/MBEntrySettings.h"
#include "app/MBSources/Actions/MBErrorChannel.h"
#include "app/MBSources/Commands/MBCommand.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"

namespace {

// Joins the method's name, two spaces, the quoted entry and the need: a color entry "Fill" given
// to connectMenuToEntry reports connectMenu:toEntry:  "Fill" needs to be a menu input.
void wrongKind(const char* operation, const std::string& entry, const char* needs) {
    MBErrorChannel::errorMessage(std::string(operation) + "  \"" + entry + "\" " + needs);
}

// A control that another object serves is let go by it first.
void releaseFromTarget(platform::Control& control) {
    // A control without a target is left as it is. Otherwise the former target is told, so that
    // the old link ends before a new one is made.
    if (platform::ControlTarget* target = control.target()) target->disconnectAsTargetFor(control);
}

// A picture setting, or the picture of a fill setting; none for other kinds.
KRImageInputController* pictureInput(KRInputController* input) {
    // The image kind is tried first, then the selector inside a fill setting. That selector is
    // returned as it comes, so callers test the result for none in one place.
    if (auto* image = dynamic_cast<KRImageInputController*>(input)) return image;
    if (auto* fill = dynamic_cast<KRFillStyleInputController*>(input)) return fill->imageSelector();
    return nullptr;
}

}  // namespace

// Finds the setting by name, checks its kind and only then touches the field, so a refused call
// leaves the field's present target in place. The other connect methods keep the same order.
bool MBCommand::connectFieldToEntry(const std::shared_ptr<platform::TextField>& field, const std::string& name) {
    const char* op = "connectField:toEntry:";
    KRInputController* input = entry(name);
    // The comma reports the missing entry first and then yields false as the result.
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* text = dynamic_cast<KRTextFieldInputController*>(input);
    // A token input is refused even where it passes the cast to a text field input. A missing
    // field ends in the same report as a wrong kind.
    if (!text || dynamic_cast<KRTokenInputController*>(input) || !field) {
        wrongKind(op, name, "needs to be a text, point, number or function input");
        return false;
    }
    // Has to come before connectField: afterwards the field's target may already be the new one,
    // which would then be disconnected.
    releaseFromTarget(*field);
    text->connectField(field);
    return true;
}

bool MBCommand::connectMenuToEntry(const std::shared_ptr<platform::PopUpButton>& menu, const std::string& name) {
    const char* op = "connectMenu:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    // A missing menu gives false here without a report; otherwise the answer is that of
    // connectPopUpMenu.
    if (auto* m = dynamic_cast<KRMenuInputController*>(input)) return menu && m->connectPopUpMenu(menu);
    // A line style setting takes the menu for its line type. Without a line type controller it
    // falls through to the wrong-kind report.
    if (auto* line = dynamic_cast<KRLineStyleInputController*>(input))
        if (KRMenuInputController* type = line->lineTypeController()) return menu && type->connectPopUpMenu(menu);
    wrongKind(op, name, "needs to be a menu input");
    return false;
}

bool MBCommand::connectButtonToEntry(const std::shared_ptr<platform::Button>& button, const std::string& name) {
    const char* op = "connectButton:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* box = dynamic_cast<KRButtonInputController*>(input);
    if (!box || !button) {
        wrongKind(op, name, "needs to be a check box");
        return false;
    }
    box->connectButton(button);
    return true;
}

bool MBCommand::connectColorWellToEntry(const std::shared_ptr<KRColorWell>& well, const std::string& name) {
    const char* op = "connectColorWell:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* color = dynamic_cast<KRColorSelectorController*>(input);
    if (!color || !well) {
        wrongKind(op, name, "needs to be a color input");
        return false;
    }
    color->connectColorWell(well);
    return true;
}

bool MBCommand::connectImageViewImageMenuToEntry(const std::shared_ptr<KRImageView>& view,
                                                 const std::shared_ptr<platform::Menu>& menu, const std::string& name) {
    const char* op = "connectImageView:imageMenu:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    KRImageInputController* image = pictureInput(input);
    if (!image || !view) {
        wrongKind(op, name, "needs to be an image input");
        return false;
    }
    image->setImageWell(view);
    // The menu is optional: without one the view is still connected and the call succeeds.
    if (menu) image->setImageMenu(menu);
    return true;
}

bool MBCommand::setImageForEntry(const std::optional<platform::PropertyList>& image, const std::string& name) {
    const char* op = "setImage:forEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    KRImageInputController* picture = pictureInput(input);
    if (!picture) {
        wrongKind(op, name, "needs to be an image input");
        return false;
    }
    // A missing image is passed on as well, so the picture setting decides what none means and
    // whether the call succeeded.
    return picture->setImage(image);
}

bool MBCommand::hasConnectedUI() const {
    // Holding the command in c keeps it alive through the loop. A wrapper whose command is gone
    // has no connected controls.
    auto c = command();
    if (!c) return false;
    for (const std::string& name : c->objectNames())
        if (KRInputController* input = c->objectWithName(name); input && input->hasConnectedUI()) return true;
    return false;
}
