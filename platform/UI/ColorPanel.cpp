#include "platform/UI/ColorPanel.h"

#include <atomic>

namespace platform {

namespace {
// Off by default: the colour wells have always kept the alpha they are given.
std::atomic<bool> gIgnoresAlpha{false};
}  // namespace

void ColorPanel::setIgnoresAlpha(bool ignores) { gIgnoresAlpha = ignores; }

bool ColorPanel::ignoresAlpha() { return gIgnoresAlpha; }

}  // namespace platform
