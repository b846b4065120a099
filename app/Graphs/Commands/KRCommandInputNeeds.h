#pragma once
// The inputs each kind of the Commands menu needs before it draws anything,
// in one table: a points command its X and Y columns, grouped bars the
// column of their values, a function its formula; a kind that draws without
// a chosen input (a text, a legend, an axis, a note) needs none. A command
// that lacks one draws nothing, and its row's dot says which to choose.
#include <optional>
#include <string>
#include <vector>

class DataDrawingCommand;

struct KRInputNeed {
    // The settings by name, any of which gives the input; kRowColumns for the
    // columns of the kind's rows (a line or a bar each).
    std::vector<std::string> settings;
    // What the message asks for: "a column for Values".
    std::string what;
};

inline constexpr const char* kRowColumns = "<rows>";

// The needs of a kind by its type; none for a kind the table does not list.
const std::vector<KRInputNeed>& KRInputNeedsOfKind(const std::string& type);
// Whether the table lists the kind (with needs or without).
bool KRInputNeedsListKind(const std::string& type);
// "Choose a column for Values" for the command's first need nothing was
// chosen for; none when it has every input it needs.
std::optional<std::string> KRMissingInputOf(const DataDrawingCommand& command);
