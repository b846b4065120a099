#pragma once
// Arrays of double: the read handle QXDoubleArray and the write handle
// QXMutableDoubleArray (shared storage, see QXArray.h).
#include "core/Arrays/QXArray.h"

using QXDoubleArray = QXArray<double>;
using QXMutableDoubleArray = QXMutableArray<double>;
