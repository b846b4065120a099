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
    if (event.keyCode != KeyCode::kEscape || event.modifierFlags != 0) return false;
    // In a floating panel over a window covering the screen (its graph) Escape leaves that window's full screen.
    Window* covering = window.isFullScreen() ? &window : nullptr;
    if (!covering && window.isFloatingPanel())
        for (const auto& [model, shown] : windows_)
            if (std::shared_ptr<Window> other = shown->model(); other && other->isFullScreen()) covering = other.get();
    if (!covering) return false;
    if (handlers_.windowShouldExitFullScreen) handlers_.windowShouldExitFullScreen(*covering);
    else covering->toggleFullScreen();
    validateMenus();
    return true;
}

}  // namespace platform
