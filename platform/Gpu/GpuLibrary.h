#pragma once
// EGL and OpenGL ES, opened by the first device made: only the 3D scene's
// drawing uses them, so no other run loads them (nor the dispatch library
// and the driver they bring).
#include "platform/Loading/LazyLibrary.h"

namespace platform::gpu {

platform::LazyLibrary& eglLibrary();
platform::LazyLibrary& glesLibrary();

}  // namespace platform::gpu

// A function of EGL or of OpenGL ES, looked up at its first call from this place.
#define EGL(fn) AMBREL_LAZY_CALL(::platform::gpu::eglLibrary(), fn)
#define GLES(fn) AMBREL_LAZY_CALL(::platform::gpu::glesLibrary(), fn)
