#include "platform/UI/View.h"

#include "platform/NotificationCenter/NotificationCenter.h"

namespace platform {

View::~View() {
    if (auto w = window_.lock()) w->forget(this);
}

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    ++hiddenChanges_;
}

void Window::makeFirstResponder(View* view) {
    if (view == firstResponder_) return;
    View* old = firstResponder_;
    firstResponder_ = nullptr;
    if (old) old->resignFocus();
    firstResponder_ = view;
}

void Window::close() {
    if (closed_) return;
    std::shared_ptr<Window> keep;
    try {
        keep = shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        // A window not held by a shared pointer is still closed.
    }
    NotificationCenter::defaultCenter().post(kWillCloseNotification, this);
    closed_ = true;
}

void Window::endEditingFor(View* view) {
    if (view && view == firstResponder_) makeFirstResponder(nullptr);
}

}  // namespace platform
