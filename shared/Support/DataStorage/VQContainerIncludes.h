#pragma once
// The typed array containers that the data files read and write. They arrive
// one element type at a time; each is used as soon as its header exists.
#include "shared/Arrays/DoubleArray/VQDoubleArrayContainer.h"
#define VQ_HAS_DOUBLE_CONTAINER 1
#if __has_include("shared/Arrays/FloatArray/VQFloatArrayContainer.h")
#include "shared/Arrays/FloatArray/VQFloatArrayContainer.h"
#define VQ_HAS_FLOAT_CONTAINER 1
#else
#define VQ_HAS_FLOAT_CONTAINER 0
#endif
#if __has_include("shared/Arrays/IntArray/VQIntArrayContainer.h")
#include "shared/Arrays/IntArray/VQIntArrayContainer.h"
#define VQ_HAS_INT_CONTAINER 1
#else
#define VQ_HAS_INT_CONTAINER 0
#endif
#if __has_include("shared/Arrays/ShortArray/VQShortArrayContainer.h")
#include "shared/Arrays/ShortArray/VQShortArrayContainer.h"
#define VQ_HAS_SHORT_CONTAINER 1
#else
#define VQ_HAS_SHORT_CONTAINER 0
#endif
#if __has_include("shared/Arrays/UShortArray/VQUShortArrayContainer.h")
#include "shared/Arrays/UShortArray/VQUShortArrayContainer.h"
#define VQ_HAS_USHORT_CONTAINER 1
#else
#define VQ_HAS_USHORT_CONTAINER 0
#endif
#if __has_include("shared/Arrays/CharacterArray/VQCharacterArrayContainer.h")
#include "shared/Arrays/CharacterArray/VQCharacterArrayContainer.h"
#define VQ_HAS_CHAR_CONTAINER 1
#else
#define VQ_HAS_CHAR_CONTAINER 0
#endif
#if __has_include("shared/Arrays/UCharArray/VQUCharArrayContainer.h")
#include "shared/Arrays/UCharArray/VQUCharArrayContainer.h"
#define VQ_HAS_UCHAR_CONTAINER 1
#else
#define VQ_HAS_UCHAR_CONTAINER 0
#endif
