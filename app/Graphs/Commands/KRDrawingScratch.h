#pragma once
// What one computation of a command's drawing hands back besides the
// drawing. On entry `cachedContent` holds what the command kept from its
// last computation ("Cached Content": any object the command chooses, such
// as a computed data set, so that a mere rescaling need not recompute it);
// the command may replace or reset it. It may also add click regions
// ("Double Click", "Hit Rects") that the graph's mouse handling reads.
// `fromMagnifyCommand` is set by the Magnify command when it asks for the
// drawing inside its box, so that a command can leave layers out of the
// graph or out of the box.
#include <any>

#include "app/Graphs/Commands/KRClickRegion.h"

struct KRDrawingScratch {
    std::any cachedContent;
    KRClickRegions regions;
    bool fromMagnifyCommand = false;

    // Whether the command left anything in it.
    bool holdsAnyEntry() const { return cachedContent.has_value() || !regions.empty(); }
};
