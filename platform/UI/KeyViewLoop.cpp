#include "platform/UI/KeyViewLoop.h"

#include <functional>
#include <optional>

#include "platform/UI/Button.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"
#include "platform/UI/View.h"

namespace platform {

namespace {

// A control's place in window coordinates (y up): its lower-left corner, width and height.
struct Place {
    View* view;
    double x, y, width, height;
    double top() const { return y + height; }
};

Place placeOf(View& view) {
    const GraphicsRect b = view.bounds();
    const GraphicsPoint origin = view.convertPointToView({b.x, b.y}, nullptr);
    return {&view, origin.x, origin.y, view.width(), view.height()};
}

// Whether v comes before the best so far in reading order (forward) or after it (backward).
bool beatsForward(const Place& v, const std::optional<Place>& best) {
    if (!best) return true;
    if (v.top() <= best->y) return false;  // entirely below
    if (v.y > best->top()) return true;    // entirely above
    return v.x < best->x;
}

bool beatsBackward(const Place& v, const std::optional<Place>& best) {
    if (!best) return true;
    if (v.y >= best->top()) return false;  // entirely above
    if (best->y > v.top()) return true;    // entirely below
    return v.x > best->x;
}

std::vector<Place> candidates(Window& window, View& current) {
    std::vector<Place> out;
    for (View* v : KeyViewLoop::keyViews(window, current))
        if (v != &current) out.push_back(placeOf(*v));
    return out;
}

// The current view's place; the top view's (no control has the focus) lies
// before every control, and after every one going back.
Place currentPlace(Window& window, View& current, bool forward) {
    if (&current != window.contentView().get()) return placeOf(current);
    constexpr double kFar = 1e12;
    return forward ? Place{&current, -kFar, kFar, 0, 0} : Place{&current, kFar, -kFar, 0, 0};
}

void select(Window& window, const std::optional<Place>& winner) {
    if (!winner) return;
    View* view = winner->view;
    window.makeFirstResponder(view);
    if (auto* field = dynamic_cast<TextField*>(view)) field->selectText();
    view->scrollRectToVisible({-3, -3, view->width() + 6, view->height() + 6});
}

}  // namespace

bool KeyViewLoop::isKeyView(const View& view) {
    if (auto* field = dynamic_cast<const TextField*>(&view)) return field->isEditable() && field->isEnabled();
    if (auto* token = dynamic_cast<const TokenField*>(&view)) return token->isEnabled();
    const auto* control = dynamic_cast<const Control*>(&view);
    if (!control || !control->isEnabled() || view.width() <= 0 || view.height() <= 0) return false;
    return dynamic_cast<const Button*>(&view) || dynamic_cast<const PopUpButton*>(&view) ||
           dynamic_cast<const ColorWell*>(&view) || dynamic_cast<const Slider*>(&view) ||
           dynamic_cast<const SegmentedControl*>(&view) || dynamic_cast<const DatePicker*>(&view);
}

View& KeyViewLoop::containerOf(View& current) {
    View* container = &current;
    while (container->superview() && !dynamic_cast<ScrollView*>(container)) container = container->superview();
    return *container;
}

void KeyViewLoop::visitShown(View& container, const std::function<void(View&)>& take) {
    std::vector<View*> stack;
    for (auto it = container.subviews().rbegin(); it != container.subviews().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        View* v = stack.back();
        stack.pop_back();
        if (!v || v->isHidden() || dynamic_cast<ScrollView*>(v)) continue;
        take(*v);
        for (auto it = v->subviews().rbegin(); it != v->subviews().rend(); ++it) stack.push_back(it->get());
    }
}

std::vector<View*> KeyViewLoop::keyViews(Window& window, View& current) {
    std::vector<View*> views;
    if (!window.contentView()) return views;
    visitShown(containerOf(current), [&](View& v) {
        if (isKeyView(v)) views.push_back(&v);
    });
    return views;
}

void KeyViewLoop::selectFollowing(Window& window, View& current) {
    const Place c = currentPlace(window, current, true);
    const std::vector<Place> all = candidates(window, current);
    std::optional<Place> best;
    for (const Place& v : all) {
        if (v.y > c.top() || (v.top() > c.y && v.x < c.x) || v.width == 0) continue;
        if (beatsForward(v, best)) best = v;
    }
    if (!best)  // wrap round: the top-left control
        for (const Place& v : all)
            if (beatsForward(v, best)) best = v;
    select(window, best);
}

void KeyViewLoop::selectPreceding(Window& window, View& current) {
    const Place c = currentPlace(window, current, false);
    const std::vector<Place> all = candidates(window, current);
    std::optional<Place> best;
    for (const Place& v : all) {
        if (v.top() < c.y || (v.x > c.x && v.y < c.top())) continue;
        if (beatsBackward(v, best)) best = v;
    }
    if (!best)  // wrap round: the bottom-right control
        for (const Place& v : all)
            if (beatsBackward(v, best)) best = v;
    select(window, best);
}

}  // namespace platform
