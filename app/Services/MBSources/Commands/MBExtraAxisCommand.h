#pragma once
// A wrapper kind that hosts may name for split axes. It adds nothing to the
// entry operations, and the factory maps no command type to it: the
// controller wraps split axes as MBXAxisCommand and MBYAxisCommand.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBExtraAxisCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
};
