#pragma once
// The range of the values a container holds, for the containers that colour
// maps colour: curves, meshes and point values. A container of another kind
// gives a range that was not found.
#include "shared/Classes/VQBoundingRange.h"

class VQContainer;

VQBoundingRange KRContainerValueRange(const VQContainer* container);
