/*
 * Keeps application-wide state in unlocked file-local variables shared by all callers;
 * resetForTesting restores the light look, no beeps and the pointer at the origin.
 */
#include "platform/UI/Application.h"

namespace platform {
namespace {
bool darkMode = false;
int beeps = 0;
std::pair<double, double> mouse{0, 0};
}  // namespace

bool Application::usingDarkMode() { return darkMode; }
void Application::setUsingDarkMode(bool flag) { darkMode = flag; }
void Application::beep() { ++beeps; }
int Application::beepCount() { return beeps; }
std::pair<double, double> Application::mouseLocation() { return mouse; }
void Application::setMouseLocation(double x, double y) { mouse = {x, y}; }
void Application::resetForTesting() {
    darkMode = false;
    beeps = 0;
    mouse = {0, 0};
}

}  // namespace platform
