#pragma once
// Arrays of float: the read handle QXFloatArray and the write handle
// QXMutableFloatArray (shared storage, see QXArray.h).
#include "core/Arrays/QXArray.h"

using QXFloatArray = QXArray<float>;
using QXMutableFloatArray = QXMutableArray<float>;
