/*
 * Builds a floating panel that covers the whole screen on which a given window mostly lies.
 */
#include "app/Windows/DocumentWindow/KRFullScreenDimmerWindow.h"

#include <algorithm>

#include "platform/UI/Screen.h"

namespace {

// Shared area of two rectangles: 100 by 100 squares at (0, 0) and (60, 0) share 40 × 100 = 4000.
// Rectangles that merely touch give 0.
double overlap(const platform::GraphicsRect& a, const platform::GraphicsRect& b) {
    const double w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const double h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::shared_ptr<KRFullScreenDimmerWindow> KRFullScreenDimmerWindow::createWindowForWindow(const platform::Window& window) {
    // The window's screen is the one that shows the most of it.
    const platform::Screen* best = nullptr;
    double most = 0;
    // best points into this list, so the list must outlive its last use below.
    const std::vector<platform::Screen> screens = platform::Screen::screens();
    for (const platform::Screen& screen : screens) {
        const double shown = overlap(screen.frame, window.frame());
        // On a tie the earlier screen wins, and a window on no screen gets no dimmer.
        if (shown > most) {
            most = shown;
            best = &screen;
        }
    }
    if (!best) return nullptr;
    auto dimmer = std::make_shared<KRFullScreenDimmerWindow>();
    dimmer->setFloatingPanel(true);
    dimmer->setFrame(best->frame);
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, best->frame.width, best->frame.height});
    dimmer->setContentView(content);
    dimmer->orderedFront_ = true;
    return dimmer;
}
