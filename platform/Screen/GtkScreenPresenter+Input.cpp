// The presenter's input: the display's events delivered to the model
// windows, a press on a control worked, the wheel, the tracking loops of a
// held press, and the windows' own requests (close, resize, activation).
#include "platform/Screen/GtkScreenPresenter.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/RunLoop/RunLoop.h"
#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControls.h"
#include "platform/Screen/ScreenFieldEditor.h"
#include "platform/Screen/ScreenWindow.h"
#include "platform/UI/Application.h"
#include "platform/UI/Button.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/Menu.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace platform {

bool GtkScreenPresenter::deliver(ScreenWindow& window, GdkEvent* event, GraphicsPoint inContent, double contentHeight) {
    // The menu bar's mnemonics are GTK's: the bar opens the menu.
    if (opensMenuByMnemonic(window, event)) return false;
    GtkSettings* settings = gtk_settings_get_default();
    int doubleClickMs = 400, distance = 5;
    if (settings)
        g_object_get(settings, "gtk-double-click-time", &doubleClickMs, "gtk-double-click-distance", &distance,
                     nullptr);
    std::optional<Event> translated =
        eventFromDisplay(event, inContent, contentHeight, clicks_, doubleClickMs, distance);
    if (!translated) return false;
    const EventType type = translated->type;
    // Where the pointer is on the models' screen, for those that ask (a hover readout).
    if (type != EventType::KeyDown && type != EventType::FlagsChanged)
        if (std::shared_ptr<Window> model = window.model()) {
            window.followPlaceOnScreen();
            const GraphicsPoint onScreen = model->convertPointToScreen(translated->locationInWindow);
            Application::setMouseLocation(onScreen.x, onScreen.y);
        }
    if (tracking_ > 0) {
        // A view's tracking loop is running the loop for the press: the events are its.
        if (type == EventType::LeftMouseDragged || type == EventType::LeftMouseUp || type == EventType::KeyDown ||
            type == EventType::FlagsChanged)
            tracked_.push_back(*translated);
        else if (wheeling_ && takenByWheelGesture(type)) {
            // A motion to where the pointer already is moved nothing: GTK
            // repeats the pointer's place when the window lays itself out
            // again (a new title), and the gesture goes on through it.
            if (type == EventType::MouseMoved && translated->locationInWindow == lastLocation_) return true;
            // A wheel gesture's loop hears the next scrolls and what ends them.
            tracked_.push_back(*translated);
            lastWheelEvent_ = std::chrono::steady_clock::now();
            if (type != EventType::ScrollWheel) lastLocation_ = translated->locationInWindow;
        }
        // A loop waiting on its own stack answers now, in the frame under way.
        if (!tracked_.empty()) resumePress();
        return true;
    }
    std::shared_ptr<Window> model = window.model();
    if (!model) return false;
    lastLocation_ = translated->locationInWindow;
    switch (type) {
        case EventType::LeftMouseDown:
            // A press beside the field being edited takes what was typed first, unless the
            // view pressed refuses the keys (a button): the field then goes on editing.
            if (!window.fieldEditor().covers(translated->locationInWindow) &&
                !model->pressKeepsFocus(translated->locationInWindow))
                window.fieldEditor().commit();
            // Buttons, pop-up buttons, fields and colour wells are worked here; the press goes no further.
            if (model->contentView() && pressControl(*model->contentView(), translated->locationInWindow,
                                                     translated->clickCount, controlPress(window))) {
                window.invalidateAll();
                break;
            }
            [[fallthrough]];
        case EventType::RightMouseDown:
            buttonDown_ = type == EventType::LeftMouseDown;
            trackPress([model, press = *translated] { model->sendEvent(press); }, model, true);
            return true;
        case EventType::KeyDown:
            if (leaveFullScreenByEscape(*model, *translated)) break;
            if (workFocusedControl(window, *model, *translated)) {
                window.invalidateAll();
                break;
            }
            {
                // The focus ring goes where the keys moved (Tab).
                const View* focusBefore = model->firstResponder();
                model->sendEvent(*translated);
                if (model->firstResponder() != focusBefore) window.invalidateAll();
            }
            break;
        case EventType::MouseMoved:
        case EventType::MouseEntered:
        case EventType::MouseExited:
            // Tracking areas and the views under the pointer hear of it; the menus need no look.
            model->sendEvent(*translated);
            return true;
        case EventType::LeftMouseDragged:
            // The view that took the press and did not track it itself hears
            // the drag; a drag it starts then tracks the events after it.
            trackPress([model, drag = *translated] { model->sendEvent(drag); }, model, false);
            return true;
        case EventType::LeftMouseUp:
            buttonDown_ = false;
            model->sendEvent(*translated);
            break;
        case EventType::ScrollWheel:
            if (!model->contentView()) return false;
            // The gesture a view may follow is tracked as a press is.
            trackPress(
                [this, model, wheel = *translated] {
                    if (ScreenWindow* shown = windowOf(*model); shown && model->contentView())
                        deliverWheel(*shown, *model->contentView(), wheel);
                },
                model, false);
            return true;
        default: return false;
    }
    window.fieldEditor().follow();
    validateMenus();
    return true;
}

ControlPress GtkScreenPresenter::controlPress(ScreenWindow& window) {
    return {[this, &window](PopUpButton& button, const GraphicsRect& rect) { return runPopUpMenu(window, button, rect); },
            [&window](TextField&) { window.fieldEditor().follow(); },
            [this, &window](ColorWell& well) { runColorChooser(window, well); }};
}

bool GtkScreenPresenter::workFocusedControl(ScreenWindow& window, Window& model, const Event& key) {
    // Space works the button, pop-up button or colour well that has the keys, as a click on it does.
    if (key.characters != " " || key.modifierFlags != 0) return false;
    View* focused = model.firstResponder();
    if (!focused || (!dynamic_cast<Button*>(focused) && !dynamic_cast<PopUpButton*>(focused) &&
                     !dynamic_cast<ColorWell*>(focused)))
        return false;
    const ScreenControlBinding* binding = screenControlBinding(*focused);
    if (!binding || focused->isHiddenOrHasHiddenAncestor()) return false;
    const GraphicsRect box = focused->convertRectToView(focused->bounds(), nullptr);
    const ControlPress press = controlPress(window);
    return binding->press(*focused, {{box.x + box.width / 2, box.y + box.height / 2}, 1, press});
}

void GtkScreenPresenter::workControl(ScreenWindow& window, const std::function<void()>& work) {
    std::shared_ptr<Window> model = window.model();
    if (!model || tracking_ > 0) return;
    // What was typed in the field being edited is taken first, as a press beside it takes it.
    window.fieldEditor().commit();
    work();
    // The work may have closed the window and run the loop that lets it go.
    ScreenWindow* still = windowOf(*model);
    if (!still) return;
    still->invalidateAll();
    still->fieldEditor().follow();
    validateMenus();
}

bool GtkScreenPresenter::takenByWheelGesture(EventType type) {
    return type == EventType::ScrollWheel || type == EventType::MouseMoved || type == EventType::MouseEntered ||
           type == EventType::MouseExited || type == EventType::LeftMouseDown || type == EventType::RightMouseDown;
}

void GtkScreenPresenter::deliverWheel(ScreenWindow& window, View& content, const Event& event) {
    // The views under the pointer, the deepest first, until one takes it; a
    // scroll view moves its document (one that cannot move that way leaves
    // the wheel to the views around it). A view that takes it may follow the
    // scrolls after it as one gesture.
    for (View* v = content.hitTest(event.locationInWindow); v; v = v->superview()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(v)) {
            if (!scroll->canScrollByWheel(event)) continue;
            scroll->scrollByWheel(event);
            // A scroll moves bounds, which views do not announce: what the
            // scroll view shows is drawn again (views that follow a scroll
            // outside it ask for their own redraw).
            window.invalidate(scroll->convertRectToView(scroll->bounds(), nullptr));
            return;
        }
        wheeling_ = true;
        lastWheelEvent_ = std::chrono::steady_clock::now();
        lastLocation_ = event.locationInWindow;
        const bool took = v->takeScrollWheel(event);
        wheeling_ = false;
        tracked_.clear();
        if (took) {
            window.invalidateAll();
            return;
        }
    }
}

bool GtkScreenPresenter::nextTrackedEvent(std::chrono::steady_clock::duration timeout, std::optional<Event>& event) {
    if (tracking_ == 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (tracked_.empty()) {
        // No button held (and a wheel that has rested): the gesture ends where the pointer is.
        const bool wheelRests = std::chrono::steady_clock::now() - lastWheelEvent_ > kWheelGestureRest;
        if (!buttonDown_ && (!wheeling_ || wheelRests)) {
            event = Event::mouse(EventType::LeftMouseUp, lastLocation_);
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            event.reset();
            return true;
        }
        waitForTrackedEvent(deadline - now);
    }
    event = tracked_.front();
    tracked_.pop_front();
    if (event->type == EventType::LeftMouseUp) buttonDown_ = false;
    if (event->type != EventType::KeyDown) lastLocation_ = event->locationInWindow;
    return true;
}

void GtkScreenPresenter::trackPress(std::function<void()> work, const std::shared_ptr<Window>& model, bool pressed) {
    ++tracking_;
    // Once the press has ended: the shape a drag showed goes with it,
    // whether the pointer moves or not; the field and the menus follow.
    auto ended = [this, weak = std::weak_ptr<Window>(model), pressed] {
        --tracking_;
        tracked_.clear();
        std::shared_ptr<Window> still = weak.lock();
        if (ScreenWindow* shown = still ? windowOf(*still) : nullptr) {
            if (pressed) shown->followCursor(shown->pointer());
            shown->fieldEditor().follow();
            shown->releaseHeldBackground();
        }
        validateMenus();
    };
    if (!press_.usable() || press_.inside() || press_.running()) {
        // Within a press's own work (or without a stack): the loop runs the run loop nested.
        work();
        ended();
        return;
    }
    pressEnded_ = std::move(ended);
    switchToPress([&] { press_.start(std::move(work)); });
}

void GtkScreenPresenter::resumePress() {
    if (!press_.waiting() || press_.inside()) return;
    RunLoop::main().cancelPrevious(&pressWait_);
    switchToPress([this] { press_.resume(); });
}

void GtkScreenPresenter::switchToPress(const std::function<void()>& go) {
    pressDepth_ = g_main_depth();
    try {
        go();
    } catch (...) {
        if (pressEnded_) std::exchange(pressEnded_, nullptr)();
        throw;
    }
    if (!press_.running() && pressEnded_) std::exchange(pressEnded_, nullptr)();
}

void GtkScreenPresenter::waitForTrackedEvent(std::chrono::steady_clock::duration timeout) {
    // The press's own stack holding no dispatch of GLib's: hand back to the
    // run loop that delivers the events instead of running it nested.
    if (!press_.inside() || g_main_depth() != pressDepth_) {
        RunLoop::main().runOnce(timeout);
        return;
    }
    RunLoop::main().performAfterDelay([this] { resumePress(); }, timeout, &pressWait_);
    press_.suspend();
}

void GtkScreenPresenter::pointerLeft(ScreenWindow& window) {
    std::shared_ptr<Window> model = window.model();
    if (model && tracking_ == 0) model->sendEvent(Event::mouse(EventType::MouseExited, lastLocation_));
}

void GtkScreenPresenter::closeRequested(ScreenWindow& window) {
    std::shared_ptr<Window> model = window.model();
    if (!model) return;
    if (handlers_.windowShouldClose) handlers_.windowShouldClose(*model);
    else model->close();
}

void GtkScreenPresenter::resized(ScreenWindow& window) {
    std::shared_ptr<Window> model = window.model();
    if (model && handlers_.windowDidResize) handlers_.windowDidResize(*model);
}

void GtkScreenPresenter::becameActive(ScreenWindow& window) {
    std::shared_ptr<Window> model = window.model();
    if (model) lastWithKeys_ = model;
    if (model && handlers_.windowBecameKey) handlers_.windowBecameKey(*model);
    validateMenus();
}

}  // namespace platform
