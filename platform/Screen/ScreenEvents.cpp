/*
 * Turns GDK input into the models' events, one at a time. eventFromDisplay maps the modifier
 * state, turns the position to y upward, then builds a mouse, scroll or key event by GDK's type.
 * What spans several events stays with the caller: a ClickCounter remembers the last press and a
 * PinchSteps the last scale, so each has to last as long as the presses or the gesture it follows.
 */
#include "platform/Screen/ScreenEvents.h"

#include <gtk/gtk.h>

#include <cmath>
#include <string>

#include "platform/UI/ContextMenuKeys.h"

namespace platform {

namespace {

// The models' key codes of the keys they look at by code.
struct KeyMapping {
    guint keyval;
    uint16_t code;
    const char* characters;
};
// A step of the wheel (or a unit of a touchpad's scroll) in points.
constexpr double kPointsPerScrollStep = 40;
constexpr uint16_t kEnterCode = 76;
// Searched from the top for the keyval. The keypad's Home, End and Page keys share the main keys'
// codes and characters, while its Enter differs from Return in both.
constexpr KeyMapping kKeys[] = {
    {GDK_KEY_Tab, KeyCode::kTab, "\t"},
    {GDK_KEY_ISO_Left_Tab, KeyCode::kTab, "\x19"},
    {GDK_KEY_Escape, KeyCode::kEscape, "\x1b"},
    {GDK_KEY_space, KeyCode::kSpace, " "},
    {GDK_KEY_BackSpace, KeyCode::kDelete, "\x7f"},
    {GDK_KEY_Delete, KeyCode::kForwardDelete, "\xef\x9c\xa8"},  // the toolkit's forward-delete character
    {GDK_KEY_Left, KeyCode::kLeftArrow, "\xef\x9c\x82"},
    {GDK_KEY_Right, KeyCode::kRightArrow, "\xef\x9c\x83"},
    {GDK_KEY_Down, KeyCode::kDownArrow, "\xef\x9c\x81"},
    {GDK_KEY_Up, KeyCode::kUpArrow, "\xef\x9c\x80"},
    {GDK_KEY_Home, KeyCode::kHome, "\xef\x9c\xa9"},
    {GDK_KEY_KP_Home, KeyCode::kHome, "\xef\x9c\xa9"},
    {GDK_KEY_End, KeyCode::kEnd, "\xef\x9c\xab"},
    {GDK_KEY_KP_End, KeyCode::kEnd, "\xef\x9c\xab"},
    {GDK_KEY_Page_Up, KeyCode::kPageUp, "\xef\x9c\xac"},
    {GDK_KEY_KP_Page_Up, KeyCode::kPageUp, "\xef\x9c\xac"},
    {GDK_KEY_Page_Down, KeyCode::kPageDown, "\xef\x9c\xad"},
    {GDK_KEY_KP_Page_Down, KeyCode::kPageDown, "\xef\x9c\xad"},
    {GDK_KEY_Return, KeyCode::kReturn, "\r"},
    {GDK_KEY_F6, KeyCode::kF6, "\xef\x9c\x89"},  // the toolkit's F6 character
    {GDK_KEY_F10, ContextMenuKeyCode::kF10, "\xef\x9c\x8d"},
    {GDK_KEY_Menu, ContextMenuKeyCode::kMenu, "\xef\x9c\xb5"},  // the toolkit's menu character
    {GDK_KEY_KP_Enter, kEnterCode, "\x03"},
};

std::string utf8Of(gunichar c) {
    char buffer[8] = {};
    const int n = g_unichar_to_utf8(c, buffer);
    // g_unichar_to_utf8 writes no terminating zero, so the string is built from the length it
    // returns.
    return std::string(buffer, static_cast<size_t>(n));
}

Event keyEvent(GdkEvent* event, unsigned flags) {
    const guint keyval = gdk_key_event_get_keyval(event);
    for (const KeyMapping& k : kKeys)
        if (k.keyval == keyval) return Event::key(k.code, flags, k.characters);
    // Any other key's code is the display's own, moved past the named keys' (X's code of
    // Page Down is the named Forward Delete's, of "x" Escape's).
    Event e = Event::key(static_cast<uint16_t>(KeyCode::kFirstUnnamed + gdk_key_event_get_keycode(event)), flags);
    // What the key types, with the primary modifier too (key equivalents
    // read their letter from the characters).
    const guint typed = gdk_key_event_get_keyval(event);
    // Keys that type nothing, such as Shift alone, give 0 here and keep the characters Event::key
    // left.
    if (const gunichar c = gdk_keyval_to_unicode(typed); c != 0) e.characters = utf8Of(c);
    return e;
}

}  // namespace

// Each press is measured against the one just before it, not the first of the row. With 400 ms
// allowed, presses on one spot at 1000, 1300 and 1650 count 1, 2 and 3; one at 2100 comes 450 ms
// after the last and counts 1 again.
int ClickCounter::press(unsigned button, uint32_t timeMs, double x, double y, int doubleClickMs, int distance) {
    // The unsigned difference holds across the wrap of the 32-bit time: from 4294967290 to 10 is
    // 16 ms. A stamp earlier than the last becomes a huge difference and starts a new count.
    const bool again = count_ > 0 && button == button_ && timeMs - time_ <= static_cast<uint32_t>(doubleClickMs) &&
                       std::fabs(x - x_) <= distance && std::fabs(y - y_) <= distance;
    count_ = again ? count_ + 1 : 1;
    button_ = button;
    time_ = timeMs;
    x_ = x;
    y_ = y;
    return count_;
}

namespace {
// On X, GDK passes the Super key as the core protocol's fourth modifier,
// which GDK's own mask does not name.
constexpr unsigned kXMod4Mask = 1u << 6;
}  // namespace

// Scales 2 and then 1.5 after begin() give 0.693 and -0.288, together 0.405, the logarithm of 1.5.
// Without begin() a new gesture's first step would be measured from the last gesture's scale.
std::optional<Event> PinchSteps::step(double scale, GraphicsPoint inContent, double contentHeight, unsigned state) {
    // The form !(scale > 0) turns a NaN away too. A refused step leaves scale_ as it was, so the
    // next good one covers the whole change.
    if (!(scale > 0) || !std::isfinite(scale) || scale == scale_) return std::nullopt;
    const double magnification = std::log(scale / scale_);
    scale_ = scale;
    return Event::magnify({inContent.x, contentHeight - inContent.y}, magnification, modifierFlagsFromDisplay(state));
}

// Bits with no counterpart here, such as Caps Lock or a held mouse button, are dropped.
unsigned modifierFlagsFromDisplay(unsigned state) {
    unsigned flags = 0;
    if (state & GDK_SHIFT_MASK) flags |= ModifierFlags::kShift;
    if (state & GDK_CONTROL_MASK) flags |= ModifierFlags::kCommand;
    if (state & GDK_ALT_MASK) flags |= ModifierFlags::kOption;
    if (state & (GDK_SUPER_MASK | GDK_META_MASK | kXMod4Mask)) flags |= ModifierFlags::kControl;
    return flags;
}

// Asks the seat's keyboard rather than an event; with no display, seat or keyboard the state is 0
// and no key counts as held.
KeyModifiers heldKeysOnDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* keyboard = seat ? gdk_seat_get_keyboard(seat) : nullptr;
    const unsigned flags = modifierFlagsFromDisplay(keyboard ? gdk_device_get_modifier_state(keyboard) : 0);
    KeyModifiers held;
    held.shift = flags & ModifierFlags::kShift;
    held.command = flags & ModifierFlags::kCommand;
    held.option = flags & ModifierFlags::kOption;
    held.control = flags & ModifierFlags::kControl;
    return held;
}

std::optional<Event> eventFromDisplay(GdkEvent* event, GraphicsPoint inContent, double contentHeight,
                                      ClickCounter& clicks, int doubleClickMs, int distance) {
    const GdkModifierType state = gdk_event_get_modifier_state(event);
    const unsigned flags = modifierFlagsFromDisplay(state);
    const GraphicsPoint location{inContent.x, contentHeight - inContent.y};
    switch (gdk_event_get_event_type(event)) {
        case GDK_BUTTON_PRESS: {
            const guint button = gdk_button_event_get_button(event);
            // Other buttons leave before clicks.press, so a middle press does not break a double
            // click in progress.
            if (button != GDK_BUTTON_PRIMARY && button != GDK_BUTTON_SECONDARY) return std::nullopt;
            Event e = Event::mouse(button == GDK_BUTTON_PRIMARY ? EventType::LeftMouseDown : EventType::RightMouseDown,
                                   location, flags);
            e.clickCount = clicks.press(button, gdk_event_get_time(event), inContent.x, inContent.y, doubleClickMs,
                                        distance);
            return e;
        }
        case GDK_BUTTON_RELEASE:
            if (gdk_button_event_get_button(event) != GDK_BUTTON_PRIMARY) return std::nullopt;
            return Event::mouse(EventType::LeftMouseUp, location, flags);
        case GDK_MOTION_NOTIFY:
            return Event::mouse((state & GDK_BUTTON1_MASK) ? EventType::LeftMouseDragged : EventType::MouseMoved,
                                location, flags);
        case GDK_ENTER_NOTIFY:
            return Event::mouse(EventType::MouseEntered, location, flags);
        case GDK_LEAVE_NOTIFY:
            return Event::mouse(EventType::MouseExited, location, flags);
        // A wheel step down gives dy -1 and so -40 points; a smooth delta of 0.5 downward gives
        // -20.
        case GDK_SCROLL: {
            double dx = 0, dy = 0;
            switch (gdk_scroll_event_get_direction(event)) {
                case GDK_SCROLL_UP: dy = 1; break;
                case GDK_SCROLL_DOWN: dy = -1; break;
                case GDK_SCROLL_LEFT: dx = 1; break;
                case GDK_SCROLL_RIGHT: dx = -1; break;
                case GDK_SCROLL_SMOOTH:
                    gdk_scroll_event_get_deltas(event, &dx, &dy);
                    // The models' deltas grow upward and leftward, the display's downward.
                    dx = -dx;
                    dy = -dy;
                    break;
            }
            Event e = Event::scrollWheel(location, dx * kPointsPerScrollStep, dy * kPointsPerScrollStep);
            e.modifierFlags = flags;
            return e;
        }
        case GDK_KEY_PRESS:
            return keyEvent(event, flags);
        // Key releases end here too: only presses become key events.
        default:
            return std::nullopt;
    }
}

}  // namespace platform
