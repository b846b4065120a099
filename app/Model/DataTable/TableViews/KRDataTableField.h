#pragma once
// The text field inside a cell of the view-based data table. Tab, Back Tab
// and Return end its editing and move the edit to the next editable cell
// of its table; every other editing command is the field's own.
#include <string>

#include "platform/UI/TextField.h"

class KRDataTableField : public platform::TextField {
public:
    bool doCommandBySelector(const std::string& command) override;
};
