#pragma once
// The controls a scheme's row shows for its settings, each connected through
// the setting's own hooks, so that a change made in one is the setting's
// step (one undo step, the scheme's clients told): a pop-up of a choice, a
// text field, and a rule line's controls on one line: what comes first (a
// colour well, a marker pop-up), the pop-up of the rule's kind and the
// field of the kind's input (the value, the range or the pattern; the
// others' fields stay hidden until the kind is theirs).
#include <memory>
#include <string>

#include "app/Settings/InputControllers/KRMenuInputController.h"

class KRSchemeRuleLine;
class KRTextFieldInputController;
namespace platform {
class PopUpButton;
class TextField;
class View;
}  // namespace platform

namespace KRSchemeRowControls {
// A rule line's name on the row: its title, or "Line n".
std::string lineName(const std::string& title, int number);
// The kinds of a rule, by their tags: a value, the four ranges, a pattern.
KRMenuDescription ruleKindMenu();
// The marker styles by their numbers.
KRMenuDescription markerMenu();
// The choice's pop-up with the items given (they become the setting's).
std::shared_ptr<platform::PopUpButton> choicePopUp(KRMenuInputController& menu, KRMenuDescription items);
// The setting's field.
std::shared_ptr<platform::TextField> settingField(KRTextFieldInputController& input);
// The rule line's controls, `first` (none for nothing) as wide as given at their left.
std::shared_ptr<platform::View> ruleControls(KRSchemeRuleLine& line, const std::shared_ptr<platform::View>& first,
                                             double firstWidth);
}  // namespace KRSchemeRowControls
