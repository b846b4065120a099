#pragma once
// The one floating arrow: an animated arrow that points at a view on screen
// (the row of an object a menu entry stands for). Headless, it keeps the
// view it points at. Main thread only.
namespace platform {
class View;
}

class KRFloatingArrow {
public:
    // Closes an arrow that is shown and points at the view.
    static void createArrowForView(const platform::View* view);
    static void removeArrow();
    static bool isShown();
    // The view pointed at (identity only); none when no arrow is shown.
    static const platform::View* pointsAt();
    static int shownCount();
    static void resetForTesting();
};
