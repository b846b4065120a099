#pragma once
// The one-line form of a colour in the drawing description: a space name,
// one space and the components in parentheses ("RGB (1,0.5,0)", "CMYKA
// (...)", "W (0.5)", "BA (0.2,0.5)"), each written as "%g" writes it
// whatever the locale. A named colour is the dictionary {"Catalog",
// "Color"}; a colour of another space {"Archived": its archive}.
#include <optional>

#include "platform/PropertyList/PropertyList.h"
#include "shared/Support/Misc/Container/VQColor.h"

// A string or a dictionary.
platform::PropertyList VQColorQXGDescription(const VQColor& color);
// None for none; red for a text or dictionary that gives no colour (a name
// not in the list, a wrong count, no space in the text). Colours read from
// text are in device spaces.
std::optional<VQColor> VQColorCreateFromQXG(const platform::PropertyList& value);
