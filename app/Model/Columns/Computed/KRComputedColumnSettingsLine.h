#pragma once
// The lines of a computed column's settings view. The one line: a label and the
// control of the input that holds the column's formula, across the column
// list's width.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/UI/View.h"

class KRInputController;

namespace krcomputed {
// The line's view; `control` is given the control made for the input (none
// for an input of a kind without one).
std::shared_ptr<platform::View> formulaLine(const std::string& label, KRInputController* input,
                                            std::shared_ptr<platform::View>* control);
// A settings view of lines, one a setting, from the top: each line its
// label and the setting's control, the control labelled by the setting's
// name for whoever looks for it (settings of a kind without a control are
// left out).
struct SettingLine {
    std::string name, label;
    KRInputController* input;
};
std::shared_ptr<platform::View> settingLines(const std::vector<SettingLine>& lines);
}  // namespace krcomputed
