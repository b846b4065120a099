#pragma once
// Tab and Shift-Tab move the keyboard focus between the controls of a
// window in reading order (left to right along a line, lines from the top
// down), wrapping round: the editable text fields and the enabled buttons,
// pop-up buttons, colour wells, sliders, segmented controls, date pickers
// and token fields that are shown in the current view's container (the
// nearest scroll view above it, or the top view). With the top view as the
// current view (none has the keys) Tab goes to the first control and
// Shift-Tab to the last. Main thread only.
#include <functional>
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
    // The nearest scroll view at or above the view, or the top view.
    static View& containerOf(View& current);
    // The shown views inside the container, depth first, each before the
    // views inside it; scroll views inside it are not entered.
    static void visitShown(View& container, const std::function<void(View&)>& take);
};

}  // namespace platform
