#pragma once
// The one floating alert: a short text shown next to a control (or where
// the current event happened when there is no control) for a few seconds.
// Headless, it keeps what it would show. Main thread only.
#include <chrono>
#include <string>

namespace platform {
class View;
}

class KRFloatingAlert {
public:
    static constexpr double kDefaultWidth = 300;
    static constexpr std::chrono::seconds kDisplayTime{6};

    // Closes an alert that is shown, then shows the text (cut to 3000
    // characters followed by "...", and to 20 lines) at the width next to the
    // view; without a view, at the current event's location.
    static void createAlertWithStringForViewWidth(const std::string& text, const platform::View* view, double width);
    static void createAlertWithStringForView(const std::string& text, const platform::View* view) {
        createAlertWithStringForViewWidth(text, view, kDefaultWidth);
    }
    static void removeAlert();

    // What is shown.
    static bool isShown();
    static const std::string& text();
    static double width();
    // The view it is shown next to (identity only); none at the event's location.
    static const platform::View* anchor();
    // How many alerts were shown since the last reset.
    static int shownCount();
    static void resetForTesting();
};
