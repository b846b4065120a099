#pragma once
// What the program's windows add to the toolkit's: Tab and Shift-Tab move
// the keyboard focus between the editable text fields of a window in reading
// order (left to right along a line, lines from the top down) instead of the
// key-view loop, and pop-up views get the material of the light or dark
// appearance.
#include <vector>

namespace platform {
class TextField;
class View;
class Window;
}  // namespace platform

class VQWindowAdditions {
public:
    // The editable, shown text fields that share the current field's
    // container (the nearest scroll view above it, or the top view).
    static std::vector<platform::TextField*> VQallEditableViews(platform::Window& window, platform::View& current);
    // Selects the text of the next (previous) field in reading order and
    // scrolls it into sight; nothing when there is no other field.
    static void VQselectKeyViewFollowingView(platform::Window& window, platform::View& current);
    static void VQselectKeyViewPrecedingView(platform::Window& window, platform::View& current);
    // The nearest visual-effect view at or above the view takes the window
    // background's material and the application's appearance.
    static void setVisualEffectForPopup(platform::View& view);
};
