#pragma once
// A colour where a container value is expected: its components by name and
// its one-line text form (its stored form, a five-value float array, is the
// colour's own saveIntoFile).
#include <cstdio>
#include <optional>
#include <string>

#include "shared/Support/Misc/Container/VQValue.h"

// "Red", "Green", "Blue": that component; any other name: alpha.
VQValue VQColorReturnParameter(const VQColor& color, const std::string& name);
// "1.0 r g b a" and a line end, the components as "%g" writes them.
bool VQColorAppendAsText(const VQColor& color, FILE* stream);
// Red, green, blue and alpha (single precision) from the stream's position;
// none when four numbers cannot be read.
std::optional<VQColor> VQColorCreateFromTextFile(FILE* stream);
