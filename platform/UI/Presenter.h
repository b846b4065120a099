#pragma once
// What shows the models on a screen hears from them. The models stay the
// truth and keep all their state without a presenter (headless, none is
// set); a presenter observes the changes that alter what a person sees and
// shows them: a window brought to the front or closed, its title, a view's
// frame, hidden state and subviews, a view's request to redraw a rectangle,
// and a change of the menus. Main thread only; at most one presenter, not
// owned (it clears itself before it goes).
#include <chrono>
#include <memory>
#include <optional>

#include "platform/UI/Event.h"
#include "platform/UI/Geometry.h"

namespace platform {

class ColorWell;
class FontPanel;
class Menu;
class MenuPreview;
class Popover;
class View;
class Window;

class Presenter {
public:
    virtual ~Presenter() = default;

    virtual void windowOrderedFront(Window& window) {}
    virtual void windowClosed(Window& window) {}
    // Taken off the screen without closing (it may come to the front again).
    virtual void windowOrderedOut(Window& window) {}
    virtual void windowTitleChanged(Window& window) {}
    virtual void windowAlphaChanged(Window& window) {}
    // The window entered or left full screen (Window::isFullScreen says which).
    virtual void windowFullScreenChanged(Window& window) {}
    virtual void viewFrameChanged(View& view) {}
    virtual void viewHiddenChanged(View& view) {}
    // The program gave the keys to another view of the window.
    virtual void windowFocusChanged(Window& window) {}
    // A subview was added to the view or taken out of it.
    virtual void viewSubviewsChanged(View& view) {}
    // The rectangle is in the view's coordinates.
    virtual void viewNeedsDisplay(View& view, const GraphicsRect& rect) {}
    // The same for a redraw that shows work finished off the input (a
    // picture made in the background): a presenter may paint it later than
    // the input's frame. By default it is an ordinary redraw.
    virtual void viewNeedsBackgroundDisplay(View& view, const GraphicsRect& rect) { viewNeedsDisplay(view, rect); }
    virtual void menusChanged() {}
    // A view's tracking loop asks for the next event of a press and none is
    // posted: a presenter showing that press sets the display's next event
    // (none when `timeout` ran out first) and answers true; otherwise it
    // answers false and the headless rule applies (the press has ended).
    virtual bool nextTrackedEvent(std::chrono::steady_clock::duration timeout, std::optional<Event>& event) {
        return false;
    }
    // A context menu of the view (none: of no view) at a point of its
    // window (none: where the pointer is): a presenter that shows it lets the
    // user work it, carries out the item chosen and answers true once the
    // menu is closed; false leaves it to the headless record.
    virtual bool popUpContextMenu(const std::shared_ptr<Menu>& menu, const View* view,
                                  std::optional<GraphicsPoint> locationInWindow) {
        return false;
    }
    // The menu of a control opened beside a rectangle of the view's window
    // (y up): where the presenter places menus at points only, at its lower left corner.
    virtual bool popUpMenuBeside(const std::shared_ptr<Menu>& menu, const View& view, const GraphicsRect& inWindow) {
        return popUpContextMenu(menu, &view, GraphicsPoint{inWindow.x, inWindow.y});
    }

    // A popover shown, or shown again at another place (its positioning
    // view, rectangle and edge say where), and one taken off the screen: by
    // its close(), or as it goes while still shown. A presenter that closes
    // one on the screen (a press outside, Escape) calls its close().
    virtual void popoverShown(Popover& popover) {}
    virtual void popoverClosed(Popover& popover) {}
    // The preview panel beside an open menu shown, given another picture or closed.
    virtual void menuPreviewChanged(MenuPreview& preview) {}

    // The font panel ordered front: a presenter that shows it runs it until
    // the user leaves it (a choice goes to FontPanel::userChoseFont) and
    // answers true; false leaves it up, headless.
    virtual bool runFontPanel(FontPanel& panel) { return false; }
    // The colour panel for a well that is no control on screen (a menu's
    // choice of another colour), over the window: a presenter that shows it
    // runs it until the user leaves it (a colour picked goes to the well as
    // the user's pick) and answers true; false headless.
    virtual bool runColorPanel(ColorWell& well, const Window* over) { return false; }
    // Device pixels per point of the display showing the window (1 headless
    // and for a window not shown).
    virtual double backingScaleFactor(const Window& window) const { return 1; }
    // The presenter the models tell; none headless.
    static Presenter* current();
    static void setCurrent(Presenter* presenter);
};

}  // namespace platform
