#pragma once
// Arrays of int32_t: the read handle QXIntArray and the write handle
// QXMutableIntArray (shared storage, see QXArray.h).
#include "core/Arrays/QXArray.h"

using QXIntArray = QXArray<int32_t>;
using QXMutableIntArray = QXMutableArray<int32_t>;
