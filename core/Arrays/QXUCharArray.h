#pragma once
// Arrays of unsigned char: the read handle QXUCharArray and the write handle
// QXMutableUCharArray (shared storage, see QXArray.h).
#include "core/Arrays/QXArray.h"

using QXUCharArray = QXArray<unsigned char>;
using QXMutableUCharArray = QXMutableArray<unsigned char>;
