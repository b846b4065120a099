#pragma once
// What the references a setting was read with named and the document does
// not have, for the setting and the settings inside it (a mask's lines): a
// column past the table, a name no column has, a command a graph does not
// have. Each text ends a sentence about the setting ("names column 42, and
// the table has 6"). The owners (commands, variables) say these where the
// user looks: the batch job fails, the command's row shows its dot.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class PropertyList;
}
class KRInputController;

std::vector<std::string> KRStoredReferenceProblemsOf(KRInputController& input);
// The references read by their names where their positions named other
// columns ("named the column "x" as column 6, ..."), taken once.
std::vector<std::string> KRTakeRepointedNotesOf(KRInputController& input);

// A stored value as a whole number: an integer, or a real without a
// fractional part; none for anything else (a text, a yes, 2.5, infinity).
std::optional<int64_t> KRStoredWholeNumber(const platform::PropertyList& value);

// What a setting says of a stored reference it cannot read: "is stored as
// -7, which is not a reference to a column" for the stored value and what
// the setting refers to ("column", "command").
std::string KRUnreadableReference(const platform::PropertyList& stored, const std::string& referent);
