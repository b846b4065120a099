#pragma once
// Arrays of int16_t: the read handle QXShortIntArray and the write handle
// QXMutableShortIntArray (shared storage, see QXArray.h).
#include "core/Arrays/QXArray.h"

using QXShortIntArray = QXArray<int16_t>;
using QXMutableShortIntArray = QXMutableArray<int16_t>;
