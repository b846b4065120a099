#include "platform/UI/Application.h"

namespace platform {
namespace {
bool darkMode = false;
int beeps = 0;
}  // namespace

bool Application::usingDarkMode() { return darkMode; }
void Application::setUsingDarkMode(bool flag) { darkMode = flag; }
void Application::beep() { ++beeps; }
int Application::beepCount() { return beeps; }
void Application::resetForTesting() {
    darkMode = false;
    beeps = 0;
}

}  // namespace platform
