#pragma once
// The lines of a variable's row made from its settings: each setting's
// control is the one a command's settings line shows for that kind of
// setting, so a change typed or chosen there is the setting's own undoable
// step; a value the variable computes is shown in a line the user reads.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Model/Variables/KRVariable.h"

class KRMenuInputController;
namespace platform {
class Button;
class TextField;
}

namespace KRVariableSettingLines {
// The line of the setting connected under `name`, titled `title` (the name
// when empty); a line without a control when the variable has no such setting.
KRVariable::RowLine setting(const KRVariable& variable, const std::string& name, const std::string& title = {});
// The lines of the settings, in the order given.
std::vector<KRVariable::RowLine> settings(const KRVariable& variable, const std::vector<std::string>& names);
// A line showing a computed value; its field takes no typing.
KRVariable::RowLine readOut(const std::string& title, const std::shared_ptr<platform::TextField>& field);
// A field the user types a text of the variable's into: it shows `text`,
// and what is entered goes to `take` while the variable lives.
std::shared_ptr<platform::TextField> entryField(const KRVariable& variable, const std::string& text,
                                                std::function<void(KRVariable&, const std::string&)> take);
// A check box titled `title`, on or off, and a push button: plain controls
// (the display shows them as its own) whose action goes to the variable.
std::shared_ptr<platform::Button> checkBox(KRVariable& variable, const std::string& title, bool on,
                                           const std::string& action);
std::shared_ptr<platform::Button> pushButton(KRVariable& variable, const std::string& title,
                                             const std::string& action);
// Gives a menu setting the titles of its tags, for a pop-up to offer them.
void titleChoices(KRMenuInputController& menu, const std::vector<std::pair<std::string, int>>& titles);
}  // namespace KRVariableSettingLines
