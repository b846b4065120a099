/*
 * Counts live scopes per thread, so ending an inner one leaves the outer active.
 */
#include "platform/GraphicsContext/GraphicsAntialiasScope.h"

namespace platform {

namespace {
thread_local int depth = 0;
}  // namespace

FastAntialiasScope::FastAntialiasScope() { ++depth; }
// Must run on the constructing thread, or two threads' counts go wrong.
FastAntialiasScope::~FastAntialiasScope() { --depth; }
bool FastAntialiasScope::active() { return depth > 0; }

}  // namespace platform
