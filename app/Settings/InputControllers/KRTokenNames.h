#pragma once
// Label tokens that stand for the name of a column or of a group of columns
// ("X Label", "Values", "Date Group", ...). A name is the user's own text,
// not markup: a new token for one is made with "Ignore _ and ^", so that
// "time_h" is drawn as typed, never as "time" with a subscript. The user may
// untick it in the token's menu to have the name typeset.
#include <string>

#include "platform/PropertyList/PropertyList.h"

namespace KRTokenNames {

// Whether the label's value is the name of a column or a group.
bool labelIsAName(const std::string& label);

// Marks a new label token that names a column to be drawn as typed; leaves
// every other token as it is.
void drawNameAsTyped(platform::PropertyList& token);

}  // namespace KRTokenNames
