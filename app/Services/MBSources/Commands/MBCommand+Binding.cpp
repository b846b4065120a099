// Binding the host's own controls to a command's settings.
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRAddTokenButton.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorMenu.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRImageInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Settings/InputControllers/MBYAxisSelector.h"
#include "app/Settings/InputControllers/KRTextFieldInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "platform/UI/Button.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"

namespace {

// The operation text ends in a colon and two blanks follow it, as in: connectMenu:toEntry:  "Fill"
// needs to be a menu input.
void wrongKind(const char* operation, const std::string& entry, const char* needs) {
    MBErrorChannel::errorMessage(std::string(operation) + "  \"" + entry + "\" " + needs);
}

// A control that another object serves is let go by it first.
void releaseFromTarget(platform::Control& control) {
    if (platform::ControlTarget* target = control.target()) target->disconnectAsTargetFor(control);
}

// A picture setting, or the picture of a fill setting; none for other kinds.
KRImageInputController* pictureInput(KRInputController* input) {
    if (auto* image = dynamic_cast<KRImageInputController*>(input)) return image;
    if (auto* fill = dynamic_cast<KRFillStyleInputController*>(input)) return fill->imageSelector();
    return nullptr;
}

// Documents before line styles had a colour and a width entry of their own;
// a host that still binds those gets the line style's parts instead.
constexpr const char* kOldLineStyleAdvice =
    " In 2.0, the line style mechanism changed.  Use connectLineStyleMenu:color:width:toEntry: instead to set a line "
    "style.";

}  // namespace

// Binds a text field to a text or function input. True means that the field was handed over; each
// refusal is reported through the error channel.
bool MBCommand::connectFieldToEntry(const std::shared_ptr<platform::TextField>& field, const std::string& name) {
    const char* op = "connectField:toEntry:";
    KRInputController* input = entry(name);
    // Applies only when the command has no "Line Width" entry of its own. One that has it, as a
    // box command may, is bound further down in the usual way.
    if (!input && name == "Line Width" && dynamic_cast<KRLineStyleInputController*>(entry("Line Style"))) {
        MBErrorChannel::errorMessage(std::string(op) + kOldLineStyleAdvice);
        // Menu and colour are null, so only the width part is bound, and the result tells whether
        // that part exists.
        return connectLineStyleMenuColorWidthToEntry(nullptr, nullptr, field, "Line Style");
    }
    // The comma operator reports first and then yields false, which keeps the early exit to one
    // statement. The other operations here use the same form.
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* text = dynamic_cast<KRTextFieldInputController*>(input);
    auto* function = dynamic_cast<KRFunctionInputController*>(input);
    // Token inputs are turned away even if they pass the text test, because
    // connectTokenFieldTokenButtonToEntry() binds those. A null field ends here too and gets the
    // same message as a wrong kind of input.
    if ((!text && !function) || dynamic_cast<KRTokenInputController*>(input) || !field) {
        wrongKind(op, name, "needs to be a text, point, number or function input");
        return false;
    }
    // Comes after the checks, so a refused call leaves the field with the target it had.
    releaseFromTarget(*field);
    // The check above guarantees that one of the two pointers is set; an input that is both is
    // bound as text.
    text ? text->connectField(field) : function->connectField(field);
    return true;
}

// Accepts a menu input, or a line style input, whose line type menu is then bound. A null menu
// gives false without a message in both cases.
bool MBCommand::connectMenuToEntry(const std::shared_ptr<platform::PopUpButton>& menu, const std::string& name) {
    const char* op = "connectMenu:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    if (auto* m = dynamic_cast<KRMenuInputController*>(input)) {
        // The host's marker menu shows the markers' pictures, as the command's own does.
        if (menu && name == "Point Style") KRPointsMarkers::substituteItemsInPointMenu(menu->menu().get());
        // The null test comes first, so the input is not called without a menu; after that the
        // input's own answer is the result.
        return menu && m->connectPopUpMenu(menu);
    }
    // A line style without a type controller falls through to the report below.
    if (auto* line = dynamic_cast<KRLineStyleInputController*>(input))
        if (KRMenuInputController* type = line->lineTypeController()) return menu && type->connectPopUpMenu(menu);
    wrongKind(op, name, "needs to be a menu input");
    return false;
}

// Only check box inputs qualify. A missing button is reported in the same words as a wrong input,
// so the message alone does not tell the two apart.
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

// Mirrors connectFieldToEntry() for colours, including the detour for hosts that still name "Line
// Color".
bool MBCommand::connectColorWellToEntry(const std::shared_ptr<KRColorWell>& well, const std::string& name) {
    const char* op = "connectColorWell:toEntry:";
    KRInputController* input = entry(name);
    // The detour needs both conditions: no entry called "Line Color", and a "Line Style" entry
    // that really is a line style input. Otherwise the missing name is reported as usual.
    if (!input && name == "Line Color" && dynamic_cast<KRLineStyleInputController*>(entry("Line Style"))) {
        MBErrorChannel::errorMessage(std::string(op) + kOldLineStyleAdvice);
        // Only the well is given, so the line type and the width keep the controls they have.
        return connectLineStyleMenuColorWidthToEntry(nullptr, well, nullptr, "Line Style");
    }
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* color = dynamic_cast<KRColorSelectorController*>(input);
    if (!color || !well) {
        wrongKind(op, name, "needs to be a color input");
        return false;
    }
    color->connectColorWell(well);
    return true;
}

// The view is required and the menu is optional. Without a menu the input's image menu is not
// touched.
bool MBCommand::connectImageViewImageMenuToEntry(const std::shared_ptr<KRImageView>& view,
                                                 const std::shared_ptr<platform::Menu>& menu, const std::string& name) {
    const char* op = "connectImageView:imageMenu:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    // For a fill setting this is the fill's image selector, so a host can name "Fill" directly. A
    // fill that returns no selector is reported as not being an image input.
    KRImageInputController* image = pictureInput(input);
    if (!image || !view) {
        wrongKind(op, name, "needs to be an image input");
        return false;
    }
    image->setImageWell(view);
    if (menu) image->setImageMenu(menu);
    return true;
}

// Works on the same inputs as connectImageViewImageMenuToEntry(), but needs no control. An absent
// image is passed on as it is, and the input's answer becomes the result, so false can also come
// from the input and without a message from here.
bool MBCommand::setImageForEntry(const std::optional<platform::PropertyList>& image, const std::string& name) {
    const char* op = "setImage:forEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    KRImageInputController* picture = pictureInput(input);
    if (!picture) {
        wrongKind(op, name, "needs to be an image input");
        return false;
    }
    return picture->setImage(image);
}

// The counterpart of connectFieldToEntry() for token inputs, which that method refuses. The field
// is required, while the button may be null.
bool MBCommand::connectTokenFieldTokenButtonToEntry(const std::shared_ptr<platform::TokenField>& field,
                                                    const std::shared_ptr<KRAddTokenButton>& button,
                                                    const std::string& name) {
    const char* op = "connectTokenField:tokenButton:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* tokens = dynamic_cast<KRTokenInputController*>(input);
    if (!tokens || !field) {
        wrongKind(op, name, "needs to be a token field");
        return false;
    }
    tokens->connectField(field);
    // Skipped for a null button, so a token menu set earlier is not replaced by nothing.
    if (button) tokens->setTokenMenu(button);
    return true;
}

// Any of the controls may be null. They go to the pattern input in one call, and it is the input
// that deals with the missing ones.
bool MBCommand::connectPatternMenuForegroundBackgroundLineWidthToEntry(
    const std::shared_ptr<platform::PopUpButton>& menu, const std::shared_ptr<KRColorWell>& foreground,
    const std::shared_ptr<KRColorWell>& background, const std::shared_ptr<platform::TextField>& width,
    const std::string& name) {
    const char* op = "connectPatternMenu:foreground:background:lineWidth:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* pattern = dynamic_cast<KRPatternInputController*>(input);
    if (!pattern) {
        wrongKind(op, name, "needs to be a pattern input");
        return false;
    }
    // Only the width field is released here, and only once the input is known to be a pattern, so
    // a refused call changes nothing.
    if (width) releaseFromTarget(*width);
    pattern->connectMenuForegroundBackgroundLineWidth(menu, foreground, background, width);
    // True says that a pattern input was found, not that a control was bound: a call with four
    // null controls also gets here. connectLineStyleMenuColorWidthToEntry() answers more strictly.
    return true;
}

// Binds the given controls one by one to the parts of a line style. The methods for the older
// entry names rely on null controls being skipped here.
bool MBCommand::connectLineStyleMenuColorWidthToEntry(const std::shared_ptr<platform::PopUpButton>& menu,
                                                      const std::shared_ptr<KRColorWell>& color,
                                                      const std::shared_ptr<platform::TextField>& width,
                                                      const std::string& name) {
    const char* op = "connectLineStyleMenu:color:width:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* line = dynamic_cast<KRLineStyleInputController*>(input);
    if (!line) {
        wrongKind(op, name, "needs to be a line style input");
        return false;
    }
    // Becomes true with the first part that is bound. With a menu that is refused and a width that
    // is taken the result is true; with three null controls it is false, without a message.
    bool bound = false;
    // The menu is the one part that can refuse, so its answer counts; the colour and the width
    // count as bound once their controllers exist.
    if (menu)
        if (KRMenuInputController* type = line->lineTypeController()) bound = type->connectPopUpMenu(menu) || bound;
    if (color)
        if (KRColorSelectorController* tile = line->lineColorController()) {
            tile->connectColorWell(color);
            bound = true;
        }
    if (width)
        if (KRNumberInputController* number = line->lineWidthController()) {
            // Done only when there is a width controller to take over, so the field does not lose
            // its target for nothing.
            releaseFromTarget(*width);
            number->connectField(width);
            bound = true;
        }
    return bound;
}

// Differs from the other bindings in that a menu of the wrong type is reported but still offered
// to the selector.
bool MBCommand::connectColumnMenuToEntry(const std::shared_ptr<platform::PopUpButton>& menu, const std::string& name) {
    const char* op = "connectColumnMenu:toEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* selector = dynamic_cast<KRColumnSelectorController*>(input);
    if (!selector || !menu) {
        wrongKind(op, name, "needs to be a column selector");
        return false;
    }
    // No return follows: the message tells the host what is wrong, and the comparison at the end
    // settles the result.
    if (!std::dynamic_pointer_cast<KRColumnSelectorMenu>(menu))
        MBErrorChannel::errorMessage(std::string(op) + "  Menu for \"" + name +
                                     "\" needs to have the type KRColumnSelectorMenu (derived from NSPopUpButton *)");
    // The selector itself decides: it takes only a column menu.
    selector->connectPopUpMenu(menu);
    // Reads the menu back instead of assuming success. If the selector kept another menu or none,
    // the pointers differ and the result is false.
    return selector->popUpMenu() == menu;
}

// Binds no view and gives false on each path, so the result does not tell an accepted view from a
// refused one. Only the message marks a view of the wrong type.
bool MBCommand::connectAxisSelector(const std::shared_ptr<platform::View>& view) {
    auto c = command();
    if (!c) return false;
    // A null view fails this cast too and is reported like a view of another type.
    if (!std::dynamic_pointer_cast<MBYAxisSelector>(view)) {
        MBErrorChannel::errorMessage(
            "connectAxisSelector: Argument needs to be a MBAxisSelector.  This view is derived from NSView.");
        return false;
    }
    // The axes are chosen in the command's own row now; the command says so.
    if (auto* drawn = dynamic_cast<KRDrawingCommand*>(c.get())) drawn->setWhichAxis(0);
    return false;
}

// Asks the command's objects directly and stops at the first input with a control. Names without
// an object are passed over, and a wrapper without a command has nothing connected.
bool MBCommand::hasConnectedUI() const {
    auto c = command();
    if (!c) return false;
    for (const std::string& name : c->objectNames())
        if (KRInputController* input = c->objectWithName(name); input && input->hasConnectedUI()) return true;
    return false;
}
