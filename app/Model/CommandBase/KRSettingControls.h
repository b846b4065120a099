#pragma once
// The control beside a setting's name in a command's settings lines, made
// for the setting's kind through the setting's own hooks (its pop-up, field,
// well, check box, font button, an angle's dial, a choice's segments, a
// gradient's stops), so that every change the user makes in it goes through
// the setting: one undo step, and the graph redrawn.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class KRFontSample;
class KRInputController;
class KRMenuInputController;
namespace platform {
class View;
}

namespace KRSettingControls {
// The setting's control: one it already holds is taken over (out of the
// view that held it); none for a kind that has nothing to show.
std::shared_ptr<platform::View> controlFor(KRInputController* input);

// A menu setting's choices as segments side by side (its items' titles and
// tags, separators left out), in place of its pop-up: a click on one is the
// setting's choice, one undo step. A menu without items shows its stored
// choice, as controlFor does.
std::shared_ptr<platform::View> segmentsFor(KRMenuInputController& menu);

// The title of a setting's line: its stored name as a user reads it; a key
// written in camel case ("intervalEndCap") becomes words ("Interval End Cap").
std::string lineTitle(const std::string& name);

// A control with a view of a fixed width at its right end, on one line:
// the control takes the rest and follows the line's width (a number's
// field and its stepper, a dash definition's field and its preview).
std::shared_ptr<platform::View> withViewAtRight(const std::shared_ptr<platform::View>& control,
                                                const std::shared_ptr<platform::View>& right, double rightWidth);

// A number setting's field with a stepper at its right end, stepping by
// `step` between the limits (KRNumberStepper.h), its buttons read out as
// "Decrease <line>" and "Increase <line>"; the field alone when the setting
// shows none.
std::shared_ptr<platform::View> withStepper(KRInputController* number, const std::shared_ptr<platform::View>& field,
                                            const std::string& line, double min, double max, double step);

// A font button: the font's name and size in a frame; a press ties it to
// the font panel (the desktop's font chooser on the screen), whose choice
// goes to the button's target as its action.
std::shared_ptr<KRFontSample> fontButton();

// The control of a settings class made in a module above this one (a kind
// of setting this module does not know), registered by that module; a
// later maker for the same class replaces the earlier one.
using ControlMaker = std::function<std::shared_ptr<platform::View>(KRInputController&)>;
bool addControlMaker(const std::string& className, ControlMaker maker);

// A pop-up of titled choices by tag: drawn, it shows current() (the list
// read again from items() when it has changed, such as an axis added), and
// the user's choice goes to choose().
using Choices = std::vector<std::pair<std::string, int>>;
std::shared_ptr<platform::View> choicePopUp(std::function<Choices()> items, std::function<int()> current,
                                            std::function<void(int tag)> choose);
}  // namespace KRSettingControls
