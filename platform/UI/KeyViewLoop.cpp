/*
 * Finds the control that gets the keyboard next by comparing places in window coordinates, not by
 * the order of the subviews. A move gathers the key views of the current view's container, drops
 * those on the wrong side of the current place and keeps the best of the rest by beatsForward or
 * beatsBackward. Inside a pane only that pane's controls compete, and when none is left selectPane
 * goes on to another pane; elsewhere the search wraps round. No state is kept between calls:
 * places are measured anew each time.
 */
#include "platform/UI/KeyViewLoop.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/UI/Button.h"
#include "platform/UI/ColorWell.h"
#include "platform/UI/DatePicker.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/RotationDial.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/SegmentedControl.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TabView.h"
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
    // Places whose heights overlap count as one line, where the smaller x wins. With v at y 100
    // and the best at y 110, both 20 high, v's top 120 is above 110 and v's y 100 is not above
    // 130, so x decides. On equal x the earlier find stays.
    if (v.top() <= best->y) return false;  // entirely below
    if (v.y > best->top()) return true;    // entirely above
    return v.x < best->x;
}

// The mirror of beatsForward: the lowest line wins, and on one line the larger x.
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
    // Far beyond window coordinates in use. Going forward the place is far up and to the left,
    // going back far down and to the right, so the side tests in following rule out no control.
    constexpr double kFar = 1e12;
    return forward ? Place{&current, -kFar, kFar, 0, 0} : Place{&current, kFar, -kFar, 0, 0};
}

void select(Window& window, const std::optional<Place>& winner) {
    if (!winner) return;
    View* view = winner->view;
    window.makeFirstResponder(view);
    if (auto* field = dynamic_cast<TextField*>(view)) field->selectText();
    // The rectangle is the view's size with 3 added on each side, so a small margin round the
    // control comes into sight too.
    view->scrollRectToVisible({-3, -3, view->width() + 6, view->height() + 6});
}

}  // namespace

bool KeyViewLoop::isKeyView(const View& view) {
    // A tab view whose strip offers a choice: the arrows go through its groups.
    if (auto* tabs = dynamic_cast<const TabView*>(&view))
        return tabs->showsTabs() && tabs->numberOfTabs() > 1 && view.width() > 0 && view.height() > 0;
    // Text fields are settled here, before the general control test below, so a field that can't
    // be edited is never a stop.
    if (auto* field = dynamic_cast<const TextField*>(&view)) return field->isEditable() && field->isEnabled();
    if (auto* token = dynamic_cast<const TokenField*>(&view)) return token->isEnabled();
    const auto* control = dynamic_cast<const Control*>(&view);
    if (!control || !control->isEnabled() || view.width() <= 0 || view.height() <= 0) return false;
    return dynamic_cast<const Button*>(&view) || dynamic_cast<const PopUpButton*>(&view) ||
           dynamic_cast<const ColorWell*>(&view) || dynamic_cast<const Slider*>(&view) ||
           dynamic_cast<const SegmentedControl*>(&view) || dynamic_cast<const DatePicker*>(&view) ||
           dynamic_cast<const RotationDial*>(&view);
}

// A scroll view is its own container: the walk stops at once when the current view is one.
View& KeyViewLoop::containerOf(View& current) {
    View* container = &current;
    while (container->superview() && !dynamic_cast<ScrollView*>(container)) container = container->superview();
    return *container;
}

void KeyViewLoop::visitShown(View& container, const std::function<void(View&)>& take) {
    std::vector<View*> stack;
    // Pushed last to first, so that the first subview is popped first and the visit keeps the
    // order of the subviews.
    for (auto it = container.subviews().rbegin(); it != container.subviews().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        View* v = stack.back();
        stack.pop_back();
        // Leaving out a hidden view leaves out all that is inside it, as its subviews are never
        // pushed. The container itself is not tested, so a scroll view can be the starting point.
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

namespace {

bool isInside(const View& view, const View& area) {
    for (const View* v = &view; v; v = v->superview())
        if (v == &area) return true;
    return false;
}

// The control Tab (forward) or Shift-Tab goes to from the current view,
// among those inside `within` when it is given; round to the first (last)
// only when `wrap`.
std::optional<Place> following(Window& window, View& current, bool forward, bool wrap, const View* within) {
    const Place c = currentPlace(window, current, forward);
    std::vector<Place> all = candidates(window, current);
    if (within) std::erase_if(all, [&](const Place& v) { return !isInside(*v.view, *within); });
    std::optional<Place> best;
    for (const Place& v : all) {
        // Going forward this drops what lies wholly above, and what is further left unless it is
        // on a lower line. From a control at x 50, y 100, 20 high, one at x 10, y 100 is dropped,
        // while one at x 10, y 60 with the same height stays, its top 80 being below 100. Going
        // back the test is mirrored.
        if (forward ? (v.y > c.top() || (v.top() > c.y && v.x < c.x) || v.width == 0)
                    : (v.top() < c.y || (v.x > c.x && v.y < c.top())))
            continue;
        if (forward ? beatsForward(v, best) : beatsBackward(v, best)) best = v;
    }
    // Nothing lies further on, so the second pass leaves out the side test and finds the first
    // control of all, or the last going back. The current view is not among the candidates and
    // can't win.
    if (!best && wrap)
        for (const Place& v : all)
            if (forward ? beatsForward(v, best) : beatsBackward(v, best)) best = v;
    return best;
}

void moveFrom(Window& window, View& current, bool forward) {
    // In a pane the loop stays among the pane's controls, then goes on to the next pane.
    const std::optional<size_t> pane = KeyViewLoop::paneOf(window, current);
    const View* area = pane ? window.keyPanes()[*pane].area() : nullptr;
    const bool inPane = area != nullptr;
    const std::optional<Place> best = following(window, current, forward, !inPane, area);
    // Outside a pane an empty result also ends here: select does nothing with it and the focus
    // stays.
    if (best || !inPane) return select(window, best);
    KeyViewLoop::selectPane(window, &current, forward ? 1 : -1);
}

}  // namespace

void KeyViewLoop::selectFollowing(Window& window, View& current) { moveFrom(window, current, true); }

void KeyViewLoop::selectPreceding(Window& window, View& current) { moveFrom(window, current, false); }

// Panes are tried in their order, so where areas lie inside one another the lower index wins.
std::optional<size_t> KeyViewLoop::paneOf(const Window& window, const View& view) {
    const std::vector<Window::KeyPane>& panes = window.keyPanes();
    for (size_t i = 0; i < panes.size(); ++i) {
        const View* area = panes[i].area ? panes[i].area() : nullptr;
        if (!area) continue;
        for (const View* v = &view; v; v = v->superview())
            if (v == area) return i;
    }
    return std::nullopt;
}

View* KeyViewLoop::firstKeyViewIn(View& area) {
    std::optional<Place> best;
    std::vector<View*> stack{&area};
    while (!stack.empty()) {
        View* v = stack.back();
        stack.pop_back();
        if (!v || v->isHidden()) continue;
        // Places decide, so the order in which the stack is emptied matters only for ties. The
        // area itself is never the answer; selectPane falls back on it.
        if (v != &area && isKeyView(*v) && beatsForward(placeOf(*v), best)) best = placeOf(*v);
        for (const auto& sub : v->subviews()) stack.push_back(sub.get());
    }
    return best ? best->view : nullptr;
}

bool KeyViewLoop::selectPane(Window& window, View* current, int step) {
    const std::vector<Window::KeyPane>& panes = window.keyPanes();
    const auto count = static_cast<long>(panes.size());
    if (count == 0 || step == 0) return false;
    const std::optional<size_t> from = current ? paneOf(window, *current) : std::nullopt;
    // From no pane the count starts just outside the ring: the first step lands on pane 0, or on
    // count - 1 going back.
    const long start = from ? static_cast<long>(*from) : (step > 0 ? -1 : count);
    const long direction = step > 0 ? 1 : -1;
    for (long n = 1; n <= count; ++n) {
        // Adding count keeps the index from going negative: back from pane 0 of 3, -1 % 3 is -1,
        // and (-1 + 3) % 3 is 2.
        const long i = ((start + direction * n) % count + count) % count;
        // Come round to the starting pane: no other one is shown.
        if (from && i == static_cast<long>(*from)) break;
        View* area = panes[i].area ? panes[i].area() : nullptr;
        if (!area || area->isHidden()) continue;
        // The pane's own choice of entry comes first, then its first control, then the area
        // itself, so a shown pane always has a view to offer.
        View* entry = panes[i].entry ? panes[i].entry() : nullptr;
        if (!entry) entry = firstKeyViewIn(*area);
        if (!entry) entry = area;
        // A pane's own view (the cells, a drawing) takes the keys where it was scrolled to.
        if (isKeyView(*entry)) select(window, placeOf(*entry));
        else window.makeFirstResponder(entry);
        return true;
    }
    return false;
}

}  // namespace platform
