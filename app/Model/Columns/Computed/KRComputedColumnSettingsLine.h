#pragma once
// The one line of a computed column's settings view: a label and the
// control of the input that holds the column's formula, across the column
// list's width.
#include <memory>
#include <string>

#include "platform/UI/View.h"

class KRInputController;

namespace krcomputed {
// The line's view; `control` is given the control made for the input (none
// for an input of a kind without one).
std::shared_ptr<platform::View> formulaLine(const std::string& label, KRInputController* input,
                                            std::shared_ptr<platform::View>* control);
}  // namespace krcomputed
