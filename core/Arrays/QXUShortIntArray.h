#pragma once
// Arrays of uint16_t: the read handle QXUShortIntArray and the write handle
// QXMutableUShortIntArray (shared storage, see QXArray.h).
#include "core/Arrays/QXArray.h"

using QXUShortIntArray = QXArray<uint16_t>;
using QXMutableUShortIntArray = QXMutableArray<uint16_t>;
