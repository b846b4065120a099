#pragma once
// The wrapper of a stock command: the row closest to a date and its date column.
#include "app/Services/MBSources/Commands/MBCommand.h"

class MBStockCommand : public MBCommand {
public:
    using MBCommand::MBCommand;
    // The command's row closest to the date (seconds); refused off the main
    // thread (-1); the largest 64-bit integer when detached.
    int64_t rowClosestTo(double date);
    std::shared_ptr<MBDataColumn> dateColumn();
};
