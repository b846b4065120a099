#include "platform/UI/Screen.h"

#include "platform/NotificationCenter/NotificationCenter.h"

namespace platform {
namespace {
std::vector<Screen>& all() {
    static std::vector<Screen> s{Screen()};
    return s;
}
}  // namespace

const Screen& Screen::mainScreen() { return all().front(); }
void Screen::setMainScreen(const Screen& screen) { all().front() = screen; }
std::vector<Screen> Screen::screens() { return all(); }

void Screen::setScreens(std::vector<Screen> screens) {
    if (screens.empty()) screens.push_back(Screen());
    all() = std::move(screens);
    NotificationCenter::defaultCenter().post(kDidChangeScreenParametersNotification, nullptr);
}

void Screen::resetForTesting() { all() = {Screen()}; }

}  // namespace platform
