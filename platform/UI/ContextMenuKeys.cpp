/*
 * Recognises the menu keys, picks the point they press and holds a place for the menu while a
 * KeyedMenuPlace lives. Each holder saves the place it replaces and puts it back, so nested
 * holders must end in reverse order.
 */
#include "platform/UI/ContextMenuKeys.h"

#include "platform/UI/Event.h"
#include "platform/UI/View.h"

namespace platform {

namespace {
std::optional<GraphicsPoint>& keyedPlace() {
    static std::optional<GraphicsPoint> place;
    return place;
}
}  // namespace

bool isContextMenuKey(const Event& event) {
    if (event.type != EventType::KeyDown ||
        (event.modifierFlags & (ModifierFlags::kControl | ModifierFlags::kOption | ModifierFlags::kCommand)))
        return false;
    return (event.keyCode == ContextMenuKeyCode::kF10 && event.has(ModifierFlags::kShift)) ||
           (event.keyCode == ContextMenuKeyCode::kMenu && !event.has(ModifierFlags::kShift));
}

GraphicsPoint contextMenuKeyPoint(const View& view) {
    const GraphicsRect shown = view.visibleRect();
    GraphicsRect at = shown;
    // A request scrolled out of sight leaves an empty intersection and is passed over, keeping the
    // whole visible part.
    if (const std::optional<GraphicsRect>& asked = view.lastScrollRequest())
        if (const GraphicsRect cut = intersectionRect(*asked, shown); !isEmptyRect(cut)) at = cut;
    return {at.x + at.width / 2, at.y + at.height / 2};
}

KeyedMenuPlace::KeyedMenuPlace(GraphicsPoint locationInWindow) : outer_(keyedPlace()) {
    keyedPlace() = locationInWindow;
}

KeyedMenuPlace::~KeyedMenuPlace() { keyedPlace() = outer_; }

std::optional<GraphicsPoint> KeyedMenuPlace::current() { return keyedPlace(); }

}  // namespace platform
