#pragma once
// Arrays of char: the read handle QXCharArray and the write handle
// QXMutableCharArray (shared storage, see QXArray.h).
#include "core/Arrays/QXArray.h"

using QXCharArray = QXArray<char>;
using QXMutableCharArray = QXMutableArray<char>;
