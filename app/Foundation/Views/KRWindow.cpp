/*
 * Routes a window's events in a fixed order: the floating alert is dealt with first, then the
 * delegate gets its chance, then the standard dispatch runs. sendEvent() also brackets that
 * dispatch with a flag, which callWhenActionDone() relies on to accept an action. Key-view
 * recalculation is put off through the main run loop and tied to the window's address, so closing
 * or destroying the window must withdraw it.
 */
#include "app/Foundation/Views/KRWindow.h"

#include <chrono>
#include <optional>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "shared/Support/Misc/VQWindowAdditions.h"

namespace {

using platform::EventType;

bool pressOrScroll(const platform::Event& e) {
    return e.type == EventType::LeftMouseDown || e.type == EventType::RightMouseDown ||
           e.type == EventType::ScrollWheel;
}

// After every call already due in this pass of the run loop.
constexpr auto kEndOfPass = std::chrono::nanoseconds(0);

}  // namespace

KRWindow::~KRWindow() { windowWillClose(); }

void KRWindow::removeFloater(const platform::Event& event) {
    if (!KRFloatingAlert::alertDisplayed() || !contentView()) return;
    platform::View* content = contentView().get();
    const platform::View* hit = content->hitTest(event.locationInWindow);
    // A hit on the bare content view does not count here, so a right press or scroll on the
    // background leaves the alert open.
    if (hit && hit != content) KRFloatingAlert::removeAlert();
}

void KRWindow::sendEvent(const platform::Event& event) {
    if (pressOrScroll(event)) removeFloater(event);
    if (event.type == EventType::MouseMoved) {
        mouseMoved(event);
        return;
    }
    if (event.type == EventType::LeftMouseDown) KRFloatingAlert::removeAlert();
    if (event.type == EventType::KeyDown && event.keyCode == platform::KeyCode::kEscape && delegate_ &&
        delegate_->captureEscapeKey(event))
        return;

    // The previous value is kept because dispatch can nest: an inner event must not clear the flag
    // while the outer one is still running.
    const bool outer = insideAnEvent_;
    insideAnEvent_ = true;
    if (event.type == EventType::ScrollWheel)
        scrollWheel(event);
    else
        platform::Window::sendEvent(event);
    if (callAfterEvent_) {
        // Moved out and cleared before the call, so an action that queues another does not
        // overwrite itself while running.
        auto action = std::move(callAfterEvent_);
        callAfterEvent_ = nullptr;
        action();
    }
    insideAnEvent_ = outer;
}

bool KRWindow::callWhenActionDone(std::function<void()> action) {
    if (!insideAnEvent_) return false;
    callAfterEvent_ = std::move(action);
    return true;
}

void KRWindow::scrollWheel(const platform::Event& event) {
    const std::optional<bool> handled = delegate_ ? delegate_->handleScrollWheel(event) : std::nullopt;
    // Only an explicit false counts; with no delegate, or no answer, the event ends here
    // uncounted.
    if (handled && !*handled) ++standardScrolls_;
}

void KRWindow::mouseMoved(const platform::Event& event) {
    if (delegate_) delegate_->mouseMoved(event);
}

void KRWindow::focusSideEffects(platform::View* view) {
    if (!delegate_ || !view) return;
    if (dynamic_cast<platform::TextField*>(view)) delegate_->deselectAll();
    if (dynamic_cast<platform::TokenField*>(view)) delegate_->deactivateAllColorWells();
}

void KRWindow::makeFirstResponder(platform::View* view) {
    focusSideEffects(view);
    platform::Window::makeFirstResponder(view);
}

void KRWindow::recalculateKeyViewLoop() {
    if (pending_) return;
    pending_ = platform::RunLoop::main().performAfterDelay(
        [this] {
            // Cleared before the base call, so a request made during the recalculation can
            // schedule a new one.
            pending_ = 0;
            platform::Window::recalculateKeyViewLoop();
        },
        kEndOfPass, this);
}

void KRWindow::windowWillClose() {
    platform::RunLoop::main().cancelPrevious(this);
    pending_ = 0;
}

void KRWindow::selectKeyViewFollowingView(platform::View* view) {
    if (view) VQWindowAdditions::VQselectKeyViewFollowingView(*this, *view);
}

void KRWindow::selectKeyViewPrecedingView(platform::View* view) {
    if (view) VQWindowAdditions::VQselectKeyViewPrecedingView(*this, *view);
}

// Bypasses KRWindow::sendEvent(), so insideAnEvent_ stays false and callWhenActionDone() refuses
// actions during a panel's own dispatch.
void KRPanel::sendEvent(const platform::Event& event) {
    if (pressOrScroll(event)) removeFloater(event);
    platform::Window::sendEvent(event);
}
