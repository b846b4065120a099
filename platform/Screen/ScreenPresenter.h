#pragma once
// The models of the user interface shown on a display through GTK 4: this
// module is the only code that knows GTK. Each model window brought to the
// front becomes a GTK window whose content view hierarchy is drawn through
// the project's graphics context at the display's scale, into a kept image
// of the window where only the rectangles the views asked for are drawn
// again. The display's input reaches the models as their own events through
// Window::sendEvent (see ScreenEvents.h), and the application's menu bar is
// built from the menu models, enabled as the program's validation says.
//
// GLib's main context is waited on in the main run loop's poll (see
// GLibPollSource.h), so posted calls, timers and descriptor watches keep
// running while windows are up, and a modal alert or file chooser runs the
// run loop nested. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Menu;
class MenuItem;
class Window;

class ScreenPresenter {
public:
    // What the program decides for the presenter.
    struct Handlers {
        // A menu item was chosen (by the menu bar or its key equivalent).
        std::function<void(MenuItem& item)> performMenuItem;
        // Whether the item can be chosen now (it may retitle or check it).
        std::function<bool(MenuItem& item)> validateMenuItem;
        // The user became active in the window.
        std::function<void(Window& window)> windowBecameKey;
        // The user asked to close the window (its close box); by default it closes.
        std::function<void(Window& window)> windowShouldClose;
        // The window's content took a new size (the content view has it already).
        std::function<void(Window& window)> windowDidResize;
    };

    // Opens the display the environment names; false, with the reason in
    // *reason, when there is none or it cannot be opened.
    static bool openDisplay(std::string* reason);
    // The presenter of the process once started (after openDisplay), none before.
    static ScreenPresenter* shared();
    // Starts presenting the models on the display opened: the models'
    // presenter, the main run loop's poll source. Once.
    static ScreenPresenter& start(Handlers handlers);
    // Stops presenting: every window taken off the display.
    static void stop();

    ScreenPresenter(const ScreenPresenter&) = delete;
    ScreenPresenter& operator=(const ScreenPresenter&) = delete;
    virtual ~ScreenPresenter() = default;

    // The menu bar every window shows, built from the menu's items (each a
    // submenu of the bar); built again after setMainMenu or menusChanged().
    virtual void setMainMenu(std::shared_ptr<Menu> menu) = 0;
    // The menu items' enabling and titles asked again.
    virtual void validateMenus() = 0;
    // The windows on the display.
    virtual std::size_t windowCount() const = 0;
    // Device pixels per point of the window's display (1 for a window not shown).
    virtual double backingScaleFactor(const Window& window) const = 0;

    // A modal alert over the window (none: alone): the message, the
    // informative text and the buttons (the first the default). Answers the
    // index of the button chosen, -1 when the alert was closed otherwise.
    virtual int runAlert(Window* parent, const std::string& message, const std::string& information,
                         const std::vector<std::string>& buttons) = 0;
    // Modal file choosers over the window: the file chosen, none when cancelled.
    // `types` are endings without the dot, empty for every file.
    virtual std::optional<std::string> runOpenPanel(Window* parent, const std::string& title,
                                                    const std::vector<std::string>& types) = 0;
    virtual std::optional<std::string> runSavePanel(Window* parent, const std::string& title,
                                                    const std::string& proposedName) = 0;

protected:
    ScreenPresenter() = default;
};

}  // namespace platform
