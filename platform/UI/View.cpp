#include "platform/UI/View.h"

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

void Window::endEditingFor(View* view) {
    if (view && view == firstResponder_) makeFirstResponder(nullptr);
}

}  // namespace platform
