#pragma once
// The values of a stored command list that its settings cannot read: a
// number where a text belongs, a text where a menu's tag belongs, anything
// but a dictionary for a colour or a font. They are taken out of the list,
// so that those settings keep their defaults, and named in the order the
// command connects its settings.
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class DataDrawingCommand;

std::vector<std::string> KRRemoveValuesOfTheWrongKind(const DataDrawingCommand& command, platform::PropertyList& list);
// "\"a\", \"b\"" for a message.
std::string KRQuotedNames(const std::vector<std::string>& names);
// The older separate "Font Color": with a "Font Style" dictionary present it
// becomes that font's colour, the font turning to "Specify..."; without one
// nothing is converted.
void KRConvertOldFontColor(const platform::PropertyList& old, platform::PropertyList& converted);
