#pragma once
// Tab and Shift-Tab move the keyboard focus between the controls of a
// window in reading order (left to right along a line, lines from the top
// down), wrapping round: the editable text fields and the enabled buttons,
// pop-up buttons, colour wells, sliders, segmented controls, date pickers
// and token fields that are shown in the current view's container (the
// nearest scroll view above it, or the top view). With the top view as the
// current view (none has the keys) Tab goes to the first control and
// Shift-Tab to the last. A tab view that offers a choice of tabs is one of
// the controls (its arrows open the groups). In a window with panes
// (Window::setKeyPanes) the loop stays among the controls inside the
// current pane and does not wrap round: Tab past its last control enters
// the next pane, Shift-Tab before its first the previous one. Main thread
// only.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

class View;
class Window;

class KeyViewLoop {
public:
    // Whether Tab stops at the view.
    static bool isKeyView(const View& view);
    // The shown controls Tab reaches from the current view.
    static std::vector<View*> keyViews(Window& window, View& current);
    // Gives the focus to the next (previous) control, the text of a field
    // selected, and scrolls it into sight; nothing when there is no other.
    static void selectFollowing(Window& window, View& current);
    static void selectPreceding(Window& window, View& current);
    // The window's pane (its index in Window::keyPanes) whose area holds the
    // view; none for a view in no pane.
    static std::optional<size_t> paneOf(const Window& window, const View& view);
    // Gives the keys to the pane `step` panes on (round) from the view's
    // pane (from before the first when it is in none), passing over panes
    // not shown; false when no other pane is shown.
    static bool selectPane(Window& window, View* current, int step);
    // The first control in reading order inside the area, its scroll views
    // entered; none without one.
    static View* firstKeyViewIn(View& area);
    // The nearest scroll view at or above the view, or the top view.
    static View& containerOf(View& current);
    // The shown views inside the container, depth first, each before the
    // views inside it; scroll views inside it are not entered.
    static void visitShown(View& container, const std::function<void(View&)>& take);
};

}  // namespace platform
