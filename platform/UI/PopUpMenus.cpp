/*
 * Records each menu popped up, opens it, then hands it to the installed handler or, without one,
 * to the current presenter.
 */
#include "platform/UI/PopUpMenus.h"

#include "platform/UI/Presenter.h"

namespace platform {

namespace {
struct State {
    std::optional<MenuPopUp> last;
    std::function<void(Menu&)> user;
    int count = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void PopUpMenus::popUp(const std::shared_ptr<Menu>& menu, double x, double y, const View* view, double fontSize) {
    if (!menu) return;
    State& s = state();
    // Recorded before the menu opens, so code run from open() already finds this pop-up in last()
    // and count(). The record shares ownership of the menu until the next pop-up or a reset.
    s.last = MenuPopUp{menu, x, y, view, fontSize};
    ++s.count;
    menu->open();
    // A test's user works it headless; otherwise the display shows it, when there is one.
    if (auto user = s.user) user(*menu);
    else if (Presenter* presenter = Presenter::current()) presenter->popUpContextMenu(menu, view, GraphicsPoint{x, y});
}

const std::optional<MenuPopUp>& PopUpMenus::last() { return state().last; }
int PopUpMenus::count() { return state().count; }
void PopUpMenus::setUser(std::function<void(Menu&)> user) { state().user = std::move(user); }
void PopUpMenus::resetForTesting() { state() = State{}; }

}  // namespace platform
