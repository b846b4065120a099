/*
 * Measures the room on both sides of the control and picks one: in a window 600 tall, a control at
 * 400 with height 50 leaves 150 below and 400 above, so a menu wanting 300 goes above.
 */
#include "platform/UI/MenuPlacement.h"

#include <algorithm>

namespace platform {

MenuPlacement placeMenuBeside(const GraphicsRect& controlFromTop, double wanted, double windowHeight) {
    const double below = std::max(0.0, windowHeight - (controlFromTop.y + controlFromTop.height));
    const double above = std::clamp(controlFromTop.y, 0.0, windowHeight);
    if (wanted <= below) return {false, below};
    if (wanted <= above) return {true, above};
    return below >= above ? MenuPlacement{false, below} : MenuPlacement{true, above};
}

}  // namespace platform
