#pragma once
// The wrapper of a grouped bar command: its line style.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBBarCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    std::shared_ptr<MBLineStyleSettings> line() { return lineSettingsForEntry("Line Style"); }
};
