/*
 * Holds a window, its content view, its controls and a repeating timer for a derived class, which
 * calls makeWindow, fills controls_ itself and then shows the window. The timer's step and the
 * controls' target both lead back into the object, so the destructor cuts both.
 */
#include "app/Windows/Panels/KRPanelWindow.h"

#include <chrono>
#include <utility>

#include "app/Windows/Panels/KRPanelContent.h"

KRPanelWindow::~KRPanelWindow() {
    stopFollowing();
    detachControls();
}

bool KRPanelWindow::isShown() const { return window_ && !window_->isClosed() && window_->isVisible(); }

bool KRPanelWindow::closeIfShownAs(const platform::Window* window) {
    if (!window || !isShown() || window_.get() != window) return false;
    close();
    return true;
}

void KRPanelWindow::makeWindow(const std::string& title, double width, double height) {
    // Other owners may keep the old controls alive after the list is cleared, so their target goes
    // first.
    detachControls();
    controls_.clear();
    window_ = std::make_shared<platform::Window>();
    window_->setTitle(title);
    window_->setFrame({0, 0, width, height});
    content_ = std::make_shared<KRPanelContent>([this] { close(); });
    content_->setFrame({0, 0, width, height});
    window_->setContentView(content_);
}

void KRPanelWindow::closeWindow() {
    if (window_ && !window_->isClosed()) window_->close();
}

void KRPanelWindow::startFollowing(std::function<void()> step) {
    // While a timer runs a new step is dropped; stopFollowing() must come first to change it.
    if (!timer_) timer_ = platform::RunLoop::main().scheduleTimer(std::chrono::milliseconds(100), std::move(step), true);
}

void KRPanelWindow::orderFrontFollowing(std::function<void()> step) {
    window_->orderFront();
    window_->makeFirstResponder(content_.get());
    startFollowing(std::move(step));
}

void KRPanelWindow::stopFollowing() {
    if (timer_) platform::RunLoop::main().cancel(timer_);
    // Zero means no timer, which lets startFollowing() schedule again.
    timer_ = 0;
}

void KRPanelWindow::detachControls() {
    for (const auto& control : controls_)
        if (control) control->setTarget(nullptr);
}
