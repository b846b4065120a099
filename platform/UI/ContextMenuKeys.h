#pragma once
// The keys that ask for a context menu without the pointer: Shift+F10 and
// the Menu key of a PC keyboard. The window hands them to the view with the
// keys as a right press at a point of it (contextMenuKeyPoint), and a menu
// that press pops up with no place of its own opens there (KeyedMenuPlace).
#include <cstdint>
#include <optional>

#include "platform/UI/Geometry.h"

namespace platform {

class View;
struct Event;

struct ContextMenuKeyCode {
    static constexpr uint16_t kF10 = 109;
    static constexpr uint16_t kMenu = 110;
};

// Shift+F10 or the Menu key, without Control, Alt or Command.
bool isContextMenuKey(const Event& event);

// Where the keys press the view (its coordinates): the middle of the part
// it last brought into sight while some of it shows (a table's cell
// cursor), else the middle of what shows of it.
GraphicsPoint contextMenuKeyPoint(const View& view);

// While one lives, a context menu popped up with no place of its own (and
// at no button) opens at the point, in window coordinates.
class KeyedMenuPlace {
public:
    explicit KeyedMenuPlace(GraphicsPoint locationInWindow);
    ~KeyedMenuPlace();
    KeyedMenuPlace(const KeyedMenuPlace&) = delete;
    KeyedMenuPlace& operator=(const KeyedMenuPlace&) = delete;
    // The place of the innermost one living; none outside them.
    static std::optional<GraphicsPoint> current();

private:
    std::optional<GraphicsPoint> outer_;
};

}  // namespace platform
