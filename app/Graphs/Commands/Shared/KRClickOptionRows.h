#pragma once
// The click-option view of a command whose options are rows of a check box
// (tag 100·n for row n, counted from 1) beside the pop-up of the variable it
// writes (tag 100·n + 1), the first row on top; each control is connected to
// its input.
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Geometry.h"

class KRButtonInputController;
class KRVariableSelectorController;
namespace platform {
class Button;
class View;
}  // namespace platform

struct KRClickOptionRow {
    const char* title;
    KRButtonInputController* box;
    KRVariableSelectorController* variable;
};

std::shared_ptr<platform::View> KRClickOptionRowsView(const std::vector<KRClickOptionRow>& rows);

// One option's check box of a click-option view, with its title and tag.
std::shared_ptr<platform::Button> KRClickOptionBox(const std::string& title, int tag,
                                                   const platform::GraphicsRect& frame);
