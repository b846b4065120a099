#pragma once
// The wrapper of a label: the entry operations of every command wrapper.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBLabelCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
};
