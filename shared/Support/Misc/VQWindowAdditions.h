#pragma once
// What the program's windows add to the toolkit's: Tab and Shift-Tab move
// the keyboard focus between the controls of a window in reading order (left
// to right along a line, lines from the top down) instead of the key-view
// loop (platform/UI/KeyViewLoop.h: the editable text fields and the enabled
// buttons, pop-up buttons, colour wells and other controls). Pop-up views get
// the material of the light or dark appearance.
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
    // Gives the focus to the next (previous) control in reading order, the
    // text of a field selected, and scrolls it into sight; nothing when there
    // is no other control.
    static void VQselectKeyViewFollowingView(platform::Window& window, platform::View& current);
    static void VQselectKeyViewPrecedingView(platform::Window& window, platform::View& current);
    // The nearest visual-effect view at or above the view takes the window
    // background's material and the application's appearance.
    static void setVisualEffectForPopup(platform::View& view);
};
