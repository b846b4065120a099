#pragma once
// A menu popped up over the canvas by a press that is still held (a
// button that pops its menu up on the press, a context menu on the right
// button's press). A menu that took the pointer then would break the
// press's own hold of it, which GTK counts wrongly ("broken accounting of
// active state": the hold's end is counted against the menu's row under
// the pointer), and the release would reach no row. So while the button is
// held the menu takes neither pointer nor keys: the press keeps them, and
// once the pointer has moved from where the press was, the row under it is
// shown as pointed at and the release over a row that can be chosen
// chooses it. A release elsewhere, or where the press was (a menu opened
// under the pointer), leaves the menu open as a click opens it, taking the
// pointer and keys as any menu does (a press outside it or Escape closes
// it). Main thread only.
#include <functional>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkEventController GtkEventController;

namespace platform {

class ScreenHeldMenu {
public:
    // Before `popover` (over `canvas`) pops up: `chosen` hears the index
    // of a row chosen by the release (ScreenMenuRows.h).
    ScreenHeldMenu(GtkWidget* popover, GtkWidget* canvas, std::function<void(int)> chosen);
    ~ScreenHeldMenu();
    ScreenHeldMenu(const ScreenHeldMenu&) = delete;
    ScreenHeldMenu& operator=(const ScreenHeldMenu&) = delete;

    // Whether the menu is being shown again after the release (its
    // "closed" then does not close it for the user).
    bool reopening() const { return reopening_; }

    // The button held (GDK's number), 0 when none was.
    unsigned button() const { return button_; }

    // From the window's events while the button is held.
    void pointerMoved();
    void released();

private:
    // The row of the menu under the pointer, none where there is none.
    GtkWidget* rowUnderPointer() const;
    void pointAt(GtkWidget* row);
    void stopFollowing();
    // Whether the pointer has gone further than a drag's threshold from the press, since it was held.
    bool movedFromPress();

    GtkWidget* popover_;
    GtkWidget* canvas_;
    GtkWidget* window_ = nullptr;  // the canvas's window, whose events tell of the press
    std::function<void(int)> chosen_;
    unsigned button_ = 0;
    double pressX_ = 0, pressY_ = 0;  // the pointer in the window's surface as the menu pops up
    bool moved_ = false;
    GtkEventController* follower_ = nullptr;
    GtkWidget* pointed_ = nullptr;
    bool let_ = false;  // the button was let go
    bool reopening_ = false;
    unsigned reopen_ = 0;  // the idle call showing it again
};

}  // namespace platform
