/*
 * Keeps the screens in one static list that is never empty and whose first entry is the main
 * screen.
 */
#include "platform/UI/Screen.h"

#include "platform/NotificationCenter/NotificationCenter.h"

namespace platform {
namespace {
std::vector<Screen>& all() {
    static std::vector<Screen> s{Screen()};
    return s;
}
}  // namespace

// The reference points into the list, so don't keep it past setScreens().
const Screen& Screen::mainScreen() { return all().front(); }
void Screen::setMainScreen(const Screen& screen) { all().front() = screen; }
std::vector<Screen> Screen::screens() { return all(); }

Screen Screen::screenContaining(const GraphicsRect& frame) {
    const double x = frame.x + frame.width / 2, y = frame.y + frame.height / 2;
    // Right and far edges belong to the neighbour: with two 1920-wide screens side by side, a
    // middle at x = 1920 is on the second.
    for (const Screen& s : all())
        if (x >= s.frame.x && x < s.frame.x + s.frame.width && y >= s.frame.y && y < s.frame.y + s.frame.height)
            return s;
    return mainScreen();
}

void Screen::setScreens(std::vector<Screen> screens) {
    if (screens.empty()) screens.push_back(Screen());
    all() = std::move(screens);
    NotificationCenter::defaultCenter().post(kDidChangeScreenParametersNotification, nullptr);
}

void Screen::resetForTesting() { all() = {Screen()}; }

}  // namespace platform
