#pragma once
// What the program's one-of-a-kind windows of settings have in common: the
// window with its panel face (Escape closes it the way close() does), the
// controls that send their actions to it, and a follow step run every
// 100 ms while the window shows (to follow an upload, the front document or
// a running installation). The controls lose their target and the follow
// step stops when the object goes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Control.h"
#include "platform/UI/View.h"

class KRPanelContent;

class KRPanelWindow : public platform::ControlTarget {
public:
    ~KRPanelWindow() override;

    // Whether the window is on the display (made, not closed, visible).
    bool isShown() const;
    const std::shared_ptr<platform::Window>& window() const { return window_; }
    virtual void close() = 0;
    // Closes the window when it is shown and is `window` (the window a
    // Close from the menus or a key is meant for); true when it was.
    bool closeIfShownAs(const platform::Window* window);

    // The window of a kind that lives as long as the program: its window
    // may still be on the display when static objects go.
    template <class Window, class... Arguments>
    static Window& neverDestroyed(Arguments&&... arguments) {
        static auto* window = new Window(std::forward<Arguments>(arguments)...);
        return *window;
    }

protected:
    // A new window and its content, titled and sized; what a closed one
    // held is let go.
    void makeWindow(const std::string& title, double width, double height);
    // Closes the window when it is open.
    void closeWindow();
    // Runs `step` every 100 ms from now on, unless it runs already.
    void startFollowing(std::function<void()> step);
    // Brings the window to the front, its content taking the keys (so that
    // Escape closes it), and follows with `step` from then on.
    void orderFrontFollowing(std::function<void()> step);
    void stopFollowing();
    // The controls kept in `controls_` lose their target.
    void detachControls();

    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<KRPanelContent> content_;
    std::vector<std::shared_ptr<platform::Control>> controls_;

private:
    platform::RunLoop::Token timer_ = 0;
};
