#pragma once
// The one place where the display's input becomes the models' events: a
// GDK press, release, motion, scroll or key event, with its position in
// the window's content (GTK's points, y downward), as an Event in window
// coordinates (y upward). GNOME's primary modifier, Ctrl, is the models'
// Command key; Alt is Option and the Super key is Control, so that
// Ctrl-click stays a click with the primary modifier and the models'
// Control-click menu is the right button's (or Super-click). Press counts
// (double and triple clicks) come from the desktop's double-click time and
// distance.
#include <cstdint>
#include <optional>

#include "platform/UI/Event.h"
#include "platform/UI/EventQueue.h"

typedef struct _GdkEvent GdkEvent;

namespace platform {

class ClickCounter {
public:
    // The press count of a press of `button` at the time (ms) and place.
    int press(unsigned button, uint32_t timeMs, double x, double y, int doubleClickMs, int distance);

private:
    unsigned button_ = 0;
    uint32_t time_ = 0;
    double x_ = 0, y_ = 0;
    int count_ = 0;
};

// The models' flags of GDK's modifier state.
unsigned modifierFlagsFromDisplay(unsigned state);
// The modifier keys the display's keyboard holds now, as the models name them.
KeyModifiers heldKeysOnDisplay();

// The steps of a pinch (GTK's zoom gesture, whose scale counts from the
// gesture's start) as magnify events: each step's magnification is the
// logarithm of its change of scale, so that a gesture's steps add up to the
// logarithm of its whole scale.
class PinchSteps {
public:
    void begin() { scale_ = 1; }
    // None for a step that changes nothing (or a scale that is no number above 0).
    std::optional<Event> step(double scale, GraphicsPoint inContent, double contentHeight, unsigned state);

private:
    double scale_ = 1;
};

// None for an event the models have no kind for. A motion with the first
// button held is a drag.
std::optional<Event> eventFromDisplay(GdkEvent* event, GraphicsPoint inContent, double contentHeight,
                                      ClickCounter& clicks, int doubleClickMs, int distance);

}  // namespace platform
