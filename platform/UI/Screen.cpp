#include "platform/UI/Screen.h"

namespace platform {
namespace {
Screen& main() {
    static Screen s;
    return s;
}
}  // namespace

const Screen& Screen::mainScreen() { return main(); }
void Screen::setMainScreen(const Screen& screen) { main() = screen; }
void Screen::resetForTesting() { main() = Screen(); }

}  // namespace platform
