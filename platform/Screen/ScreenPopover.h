#pragma once
// The models' popovers on the display. Each popover shown is a window of
// its own without decorations, placed beside the rectangle it points at on
// the preferred edge (Popover::placeBeside), kept above the positioning
// view's window, whose content is the popover's content view, shown as any
// window's views are (ScreenWindow.h): drawn views on its canvas, controls
// as GTK widgets, its first editable text field given the keys (or, with
// none, its first editable text view, edited with the caret after its
// text). The user closes it as its behaviour allows: Escape in it
// (transient and semi-transient), a press outside it in any window of the program
// (transient) or in the positioning view's window (semi-transient). That
// close is the model's close(), so its owner hears of it once; a press
// that closes a popover on the view it points at goes no further (the
// press on a popover's button closes it without opening it again), and the
// positioning view's window closing closes it too. The model's close()
// takes it off the screen. Only a popover pointing into a window on the
// display is shown. Main thread only.
#include <memory>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEvent GdkEvent;

namespace platform {

class GtkScreenPresenter;
class Popover;
class ScreenWindow;
class Window;

class ScreenPopovers {
public:
    explicit ScreenPopovers(GtkScreenPresenter& presenter) : presenter_(presenter) {}
    ~ScreenPopovers();
    ScreenPopovers(const ScreenPopovers&) = delete;
    ScreenPopovers& operator=(const ScreenPopovers&) = delete;

    // The popover shown, or moved when it is shown already.
    void shown(Popover& popover);
    // The popover taken off the screen.
    void closed(Popover& popover);
    // A window of the program closed: the popovers pointing into it close with it.
    void windowClosed(const Window& window);
    // Lets the popovers hear the presses in a window of the program before its widgets do.
    void watchPresses(ScreenWindow& window);
    // A press or release (GTK's event) in the model window: whether it goes no further.
    bool pressSeen(const std::shared_ptr<Window>& window, GtkWidget* gtkWindow, GtkWidget* canvas, GdkEvent* event);

private:
    struct Shown {
        Popover* popover = nullptr;
        std::shared_ptr<Window> window;  // the popover's own
        std::weak_ptr<Window> parent;    // the positioning view's
    };
    Shown* find(const Popover& popover);
    void place(Shown& shown);
    void watchEscape(Shown& shown);

    GtkScreenPresenter& presenter_;
    std::vector<std::unique_ptr<Shown>> shown_;
    // The window whose press closed a popover on its positioning view: its release goes no further either.
    std::weak_ptr<Window> swallowRelease_;
};

}  // namespace platform
