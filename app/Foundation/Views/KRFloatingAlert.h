#pragma once
// The one floating alert: a dark, rounded, fading box with a short text,
// shown next to a control, a screen point or an event for a while, as a
// child window of the window it belongs to. It is how the program says why
// an action was refused without a modal dialog.
//
// Headless, it keeps what the window would show: its text, its frame on
// the screen, its opacity and its parent window; render() draws it. Time is
// the main run loop's. Main thread only.
#include <memory>
#include <string>

#include "platform/UI/Geometry.h"

namespace platform {
class BitmapImage;
class View;
class Window;
struct Event;
}  // namespace platform

class KRFloatingAlert {
public:
    static constexpr double kDefaultWidth = 300;
    // Seconds of the fade at the end of the display time.
    static constexpr double kFadeTime = 0.7;

    // Closes a shown alert, then shows the text (cut to 3000 characters
    // followed by "...", and to 20 lines) with its bottom edge at the screen
    // point, centred on it but kept on the main screen, in the window. A
    // negative time is 0.1 s per character plus 2 s.
    static void createAlertWithStringCenterWindowWidthTime(const std::string& text, platform::GraphicsPoint point,
                                                           const std::shared_ptr<platform::Window>& window,
                                                           double width, double time);
    static void createAlertWithStringCenterWindow(const std::string& text, platform::GraphicsPoint point,
                                                  const std::shared_ptr<platform::Window>& window) {
        createAlertWithStringCenterWindowWidthTime(text, point, window, kDefaultWidth, -1);
    }
    static void createAlertWithStringCenterWindowWidth(const std::string& text, platform::GraphicsPoint point,
                                                       const std::shared_ptr<platform::Window>& window, double width) {
        createAlertWithStringCenterWindowWidthTime(text, point, window, width, -1);
    }
    // Above the middle of the view's top edge, in its window; without a view
    // at the pointer's location (Application::mouseLocation), in no window.
    static void createAlertWithStringForViewWidthTime(const std::string& text, const platform::View* view,
                                                      double width, double time);
    static void createAlertWithStringForViewWidth(const std::string& text, const platform::View* view, double width) {
        createAlertWithStringForViewWidthTime(text, view, width, -1);
    }
    static void createAlertWithStringForView(const std::string& text, const platform::View* view) {
        createAlertWithStringForViewWidth(text, view, kDefaultWidth);
    }
    // At the event's location in its window.
    static void createAlertWithStringEventWidth(const std::string& text, const platform::Event& event,
                                                const std::shared_ptr<platform::Window>& window, double width);
    static void removeAlert();
    // A click on the alert closes it.
    static void mouseDown() { removeAlert(); }

    // What is shown.
    static bool alertDisplayed();
    static bool isShown() { return alertDisplayed(); }
    static const std::string& text();
    static double width();
    // The view it is shown next to (identity only); none at a point or event.
    static const platform::View* anchor();
    // On the screen; 1 until the fade starts, then down to 0.
    static platform::GraphicsRect frame();
    static double alpha();
    // Seconds from showing to closing.
    static double totalTime();
    // The window it is a child of; none: it shows in no window.
    static std::shared_ptr<platform::Window> parentWindow();
    // The borderless window that shows it on the display, floating over that
    // window without taking the keys; its opacity follows the fade, a click
    // on it closes the alert, and it closes with the alert.
    static std::shared_ptr<platform::Window> window();
    // The window's picture at its current opacity, `scale` pixels per point,
    // on a transparent background; none without an alert.
    static std::shared_ptr<platform::BitmapImage> render(double scale);
    // How many alerts were shown since the last reset.
    static int shownCount();
    static void resetForTesting();
};
