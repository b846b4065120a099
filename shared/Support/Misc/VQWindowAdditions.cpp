#include "shared/Support/Misc/VQWindowAdditions.h"

#include <optional>

#include "platform/UI/Application.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/VisualEffectView.h"

namespace {

// A field's place in window coordinates (y up): its lower-left corner, width and height.
struct Place {
    platform::TextField* field;
    double x, y, width, height;
    double top() const { return y + height; }
};

Place placeOf(platform::TextField* field) {
    const platform::GraphicsRect b = field->bounds();
    const platform::GraphicsPoint origin = field->convertPointToView({b.x, b.y}, nullptr);
    return {field, origin.x, origin.y, field->width(), field->height()};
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

std::vector<Place> candidates(platform::Window& window, platform::View& current) {
    std::vector<Place> out;
    for (platform::TextField* f : VQWindowAdditions::VQallEditableViews(window, current))
        if (f != &current) out.push_back(placeOf(f));
    return out;
}

void select(platform::Window& window, const std::optional<Place>& winner) {
    if (!winner) return;
    platform::TextField* field = winner->field;
    window.makeFirstResponder(field);
    field->selectText();
    field->scrollRectToVisible({-3, -3, field->width() + 6, field->height() + 6});
}

}  // namespace

std::vector<platform::TextField*> VQWindowAdditions::VQallEditableViews(platform::Window& window,
                                                                       platform::View& current) {
    std::vector<platform::TextField*> fields;
    if (!window.contentView()) return fields;
    platform::View* container = &current;
    while (container->superview() && !dynamic_cast<platform::ScrollView*>(container)) container = container->superview();
    // Depth first, the last pushed first; hidden views and scroll views are not entered.
    std::vector<platform::View*> stack;
    for (const auto& s : container->subviews()) stack.push_back(s.get());
    while (!stack.empty()) {
        platform::View* v = stack.back();
        stack.pop_back();
        if (v->isHidden() || dynamic_cast<platform::ScrollView*>(v)) continue;
        if (!v->subviews().empty()) {
            for (const auto& s : v->subviews()) stack.push_back(s.get());
            continue;
        }
        if (auto* field = dynamic_cast<platform::TextField*>(v); field && field->isEditable()) fields.push_back(field);
    }
    return fields;
}

void VQWindowAdditions::VQselectKeyViewFollowingView(platform::Window& window, platform::View& current) {
    auto* field = dynamic_cast<platform::TextField*>(&current);
    const Place c = field ? placeOf(field) : Place{nullptr, 0, 0, current.width(), current.height()};
    const std::vector<Place> all = candidates(window, current);
    std::optional<Place> best;
    for (const Place& v : all) {
        if (v.y > c.top() || (v.top() > c.y && v.x < c.x) || v.width == 0) continue;
        if (beatsForward(v, best)) best = v;
    }
    if (!best)  // wrap round: the top-left field
        for (const Place& v : all)
            if (beatsForward(v, best)) best = v;
    select(window, best);
}

void VQWindowAdditions::VQselectKeyViewPrecedingView(platform::Window& window, platform::View& current) {
    auto* field = dynamic_cast<platform::TextField*>(&current);
    const Place c = field ? placeOf(field) : Place{nullptr, 0, 0, current.width(), current.height()};
    const std::vector<Place> all = candidates(window, current);
    std::optional<Place> best;
    for (const Place& v : all) {
        if (v.top() < c.y || (v.x > c.x && v.y < c.top())) continue;
        if (beatsBackward(v, best)) best = v;
    }
    if (!best)  // wrap round: the bottom-right field
        for (const Place& v : all)
            if (beatsBackward(v, best)) best = v;
    select(window, best);
}

void VQWindowAdditions::setVisualEffectForPopup(platform::View& view) {
    for (platform::View* v = &view; v; v = v->superview())
        if (auto* effect = dynamic_cast<platform::VisualEffectView*>(v)) {
            effect->setMaterial(platform::VisualEffectView::Material::WindowBackground);
            effect->setAppearance(platform::Application::usingDarkMode() ? platform::VisualEffectView::Appearance::DarkAqua
                                                                         : platform::VisualEffectView::Appearance::Aqua);
            return;
        }
}
