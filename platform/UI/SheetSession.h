#pragma once
// The state of a headless sheet shown modal for a window: whether it shows,
// on which window, and the handler its end calls once. A sheet class keeps
// one and forwards its begin and end to it.
#include <functional>
#include <memory>

namespace platform {

class Window;

class SheetSession {
public:
    using Handler = std::function<void()>;

    // Shows on the window (none: on its own); nothing while shown already.
    void begin(std::shared_ptr<Window> parent, Handler ended);
    // Ends and calls the end handler; nothing when not shown. The handler is
    // taken first, as it may show the sheet again.
    void end();
    bool isShown() const { return shown_; }
    // The window it shows on; none when on no window or not shown.
    std::shared_ptr<Window> parent() const { return parent_.lock(); }

private:
    std::weak_ptr<Window> parent_;
    Handler ended_;
    bool shown_ = false;
};

}  // namespace platform
