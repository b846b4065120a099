#pragma once
// The crop of one direction of an axis command of a Cartesian graph, the
// main axis (one crop per direction) and a split axis (its one crop) alike.
#include "shared/Classes/VQBoundingRange.h"

class DataDrawingCommand;
class KRRangeInputController;

class KRAxisCrop {
public:
    // The crop setting; none for a command that is no axis.
    static KRRangeInputController* setting(DataDrawingCommand* axis, bool x);
    // The evaluated crop; an empty range for a command that is no axis.
    static VQBoundingRange current(DataDrawingCommand* axis, bool x);
    // The part of a range the crop keeps.
    static VQBoundingRange applied(DataDrawingCommand* axis, bool x, const VQBoundingRange& range);
    static void set(DataDrawingCommand* axis, bool x, const VQBoundingRange& range, bool recordUndo);
    static bool isDateAxis(DataDrawingCommand* axis, bool x);
    static bool logarithmic(DataDrawingCommand* axis, bool x);
    static bool reversed(DataDrawingCommand* axis, bool x);
    // The crop is the whole line.
    static bool wholeLine(const VQBoundingRange& r);
};
