#pragma once
// The wrapper of a multi-line text command: its lines replaced from texts
// and tokens. An axis wrapper by descent, it answers the axis operations
// with their fixed answers.
#include <variant>
#include <vector>

#include "app/Services/MBSources/Commands/MBAxisCommand.h"

class MBTextCommand : public MBAxisCommand {
public:
    // One element of a line list: a text, one token, a list of tokens, or
    // anything else (std::monostate), which is skipped with a report.
    using Line = std::variant<std::monostate, std::string, MBToken, std::vector<MBToken>>;
    using MBAxisCommand::MBAxisCommand;

    // Every line of the command replaced, with undo (none: no lines).
    // Recorded off the main thread; true when accepted.
    bool setTextLines(const std::optional<std::vector<Line>>& lines);
};
