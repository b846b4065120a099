#pragma once
// Which window a modal panel (a chooser, an alert, the colour chooser) is
// parented to, and which takes the keys when the panel goes. Without a window
// manager the display leaves the keys to its root window once a panel closes,
// and the next key reaches whatever window lies under the pointer, or none.
#include <memory>

namespace platform {

class Window;

// The window a panel opened over belongs to: a sheet's or a panel's own
// parent window, up to the window that has none (the document window).
std::shared_ptr<Window> panelOwnerOf(const std::shared_ptr<Window>& over);

// After the panel: the window that had the keys as it opened, while it is
// still shown; when that was a sheet or panel of the owner that went
// meanwhile, or when no window of the program had the keys (a sheet that
// opened the panel had just closed), the owner; none when the keys were
// another window's that went (the user's keys are not moved to the owner).
std::shared_ptr<Window> keysAfterPanel(const std::shared_ptr<Window>& hadKeys, const std::shared_ptr<Window>& owner);

}  // namespace platform
