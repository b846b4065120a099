#pragma once
// What the program asks of the running application as a whole: whether its
// appearance is a dark one, and the alert sound. Headless, the appearance is
// a setting and the sound is counted. Main thread only.
#include <utility>

namespace platform {

class Application {
public:
    static bool usingDarkMode();
    static void setUsingDarkMode(bool flag);
    static void beep();
    // Where the mouse pointer is, in screen coordinates (y upwards).
    // Headless, the user interface (or a test) sets it.
    static std::pair<double, double> mouseLocation();
    static void setMouseLocation(double x, double y);
    // How often beep() was called since the last reset.
    static int beepCount();
    static void resetForTesting();
};

}  // namespace platform
