#pragma once
// Median filters of 16-bit images (3 x 3) and image stacks (3 x 3 x 3). The
// window is cut off at the borders. In 2D the output is the sorted window's
// value at position count / 2 (the upper middle value for an even count); in
// 3D an even count gives the mean of the two middle values, rounded down.
//
// `out` must have `in`'s dimensions, else the filters answer false and write
// nothing; an `out` that shares `in`'s storage is filtered from a copy of the
// input. The 3D filter reports progress and stops, answering false with the
// output partly written, when the user aborts.
#include "shared/Arrays/UShortArray/VQUShortArray.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

// A single slice goes to the 2D filter, a stack to the 3D filter.
bool MedianFilter(const VQUShortArray& in, VQMutableUShortArray& out, VQProgressCPP& progress);
// Needs m >= 2, n >= 2 and o = 1.
bool MedianFilter2D(const VQUShortArray& in, VQMutableUShortArray& out, VQProgressCPP& progress);
// Needs m >= 2, n >= 2 and o >= 2.
bool MedianFilter3D(const VQUShortArray& in, VQMutableUShortArray& out, VQProgressCPP& progress);
