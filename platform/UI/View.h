#pragma once
// Headless views and windows: the state a real view would show (hidden or
// not, its size, the window it is in) and the keyboard focus of a window.
// What a control would draw is read from its state; nothing is drawn here.
// Main thread only.
#include <memory>

namespace platform {

class Window;

// A mouse event as a view receives it: where (window coordinates), when,
// with which keys and clicks.
struct MouseEvent {
    enum class Type { LeftMouseDown, LeftMouseUp, LeftMouseDragged, RightMouseDown };
    Type type = Type::LeftMouseDown;
    double x = 0, y = 0;
    unsigned modifierFlags = 0;
    double timestamp = 0;
    int windowNumber = 0;
    int eventNumber = 0;
    int clickCount = 1;
    double pressure = 1;
};

class View {
public:
    View() = default;
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // How often the hidden state actually changed.
    int hiddenChangeCount() const { return hiddenChanges_; }

    double width() const { return width_; }
    double height() const { return height_; }
    void setFrameSize(double width, double height) { width_ = width, height_ = height; }
    // The lower-left corner in its window's content (y upwards).
    double x() const { return x_; }
    double y() const { return y_; }
    void setFrameOrigin(double x, double y) { x_ = x, y_ = y; }

    // The window the view is in (not owned); none when it is in no window.
    std::shared_ptr<Window> window() const { return window_.lock(); }
    void setWindow(const std::shared_ptr<Window>& window) { window_ = window; }

    // A view that takes part in text editing ends it when it loses the focus.
    virtual void resignFocus() {}

    // The view that contains this one (not owned), or none.
    View* superview() const { return superview_; }
    void setSuperview(View* view) { superview_ = view; }
    // The mouse pressed in the view; a plain view does nothing with it.
    virtual void handleMouseDown(const MouseEvent& event) {}

    // Asks the lists (scroll views) that hold the view to scroll until all
    // of it shows; headless, the request is counted.
    void scrollToVisible() { ++scrollRequests_; }
    int scrollToVisibleCount() const { return scrollRequests_; }

private:
    std::weak_ptr<Window> window_;
    View* superview_ = nullptr;
    double width_ = 0, height_ = 0;
    double x_ = 0, y_ = 0;
    bool hidden_ = false;
    int hiddenChanges_ = 0;
    int scrollRequests_ = 0;
};

class Window : public std::enable_shared_from_this<Window> {
public:
    // Posted on the default notification centre, with the window as its
    // object, when a window is about to close.
    static constexpr const char* kWillCloseNotification = "NSWindowWillCloseNotification";

    Window() = default;
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The view with the keyboard focus (not owned), or none.
    View* firstResponder() const { return firstResponder_; }
    // Gives the focus to the view (none: to the window); the view that had it
    // ends its editing first.
    virtual void makeFirstResponder(View* view);
    // Ends the editing of the view when it has the focus.
    void endEditingFor(View* view);
    // A view that goes away while it has the focus calls this.
    void forget(View* view) {
        if (firstResponder_ == view) firstResponder_ = nullptr;
    }

    // Closing, as the close box does it: the will-close notification is
    // posted (the window is kept alive meanwhile), then the window is closed.
    void close();
    bool isClosed() const { return closed_; }

private:
    View* firstResponder_ = nullptr;
    bool closed_ = false;
};

}  // namespace platform
