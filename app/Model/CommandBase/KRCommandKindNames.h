#pragma once
// The names the user knows the kinds of command by: the words of the items
// that add them ("Add Points" adds a "Scatter", "Add Pivot" an "Analysis"),
// which name the undo step of the adding and the command in messages.
#include <string>

// The name of the kind stored as `type`; the type itself for a kind no item
// adds (the axes, the canvas, a kind this build does not know).
std::string KRNameOfCommandKind(const std::string& type);
