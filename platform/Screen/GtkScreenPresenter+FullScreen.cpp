// Windows covering the screen and taken off it without closing.
#include <gtk/gtk.h>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Screen/GtkScreenPresenter.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Event.h"
#include "platform/UI/View.h"

namespace platform {

void GtkScreenPresenter::windowOrderedOut(Window& window) {
    // Off the display as a closed window is; brought to the front again it is shown anew.
    windowClosed(window);
}

void GtkScreenPresenter::windowFullScreenChanged(Window& window) {
    if (ScreenWindow* shown = windowOf(window)) shown->setFullScreen(window.isFullScreen());
    validateMenus();
}

bool GtkScreenPresenter::leaveFullScreenByEscape(Window& window, const Event& event) {
    if (!window.isFullScreen() || event.keyCode != KeyCode::kEscape || event.modifierFlags != 0) return false;
    if (handlers_.windowShouldExitFullScreen) handlers_.windowShouldExitFullScreen(window);
    else window.toggleFullScreen();
    validateMenus();
    return true;
}

}  // namespace platform
