#pragma once
// A wrapper kind that hosts may name for colour settings commands. It adds
// nothing to the entry operations, and no command type is wrapped by it:
// the factory hands out a plain MBCommand for those commands.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBColorsCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
};
