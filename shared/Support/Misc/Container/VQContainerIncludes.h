#pragma once
// The typed array containers that the data files read and write. They arrive
// one element type at a time; each is used as soon as its header exists.
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#define VQ_HAS_DOUBLE_CONTAINER 1
#if __has_include("shared/Support/Misc/Container/VQFloatArrayContainer.h")
#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#define VQ_HAS_FLOAT_CONTAINER 1
#else
#define VQ_HAS_FLOAT_CONTAINER 0
#endif
#if __has_include("shared/Support/Misc/Container/VQIntArrayContainer.h")
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#define VQ_HAS_INT_CONTAINER 1
#else
#define VQ_HAS_INT_CONTAINER 0
#endif
#if __has_include("shared/Support/Misc/Container/VQShortArrayContainer.h")
#include "shared/Support/Misc/Container/VQShortArrayContainer.h"
#define VQ_HAS_SHORT_CONTAINER 1
#else
#define VQ_HAS_SHORT_CONTAINER 0
#endif
#if __has_include("shared/Support/Misc/Container/VQUShortArrayContainer.h")
#include "shared/Support/Misc/Container/VQUShortArrayContainer.h"
#define VQ_HAS_USHORT_CONTAINER 1
#else
#define VQ_HAS_USHORT_CONTAINER 0
#endif
#if __has_include("shared/Support/Misc/Container/VQCharacterArrayContainer.h")
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#define VQ_HAS_CHAR_CONTAINER 1
#else
#define VQ_HAS_CHAR_CONTAINER 0
#endif
#if __has_include("shared/Support/Misc/Container/VQUCharArrayContainer.h")
#include "shared/Support/Misc/Container/VQUCharArrayContainer.h"
#define VQ_HAS_UCHAR_CONTAINER 1
#else
#define VQ_HAS_UCHAR_CONTAINER 0
#endif
