#pragma once
// The shapes of the pointer a view asks for over a part of itself: the
// arrow, the text I-beam over text that can be edited or selected, the
// resize arrows over the divider of a split view, the crosshair while a
// rectangle is dragged out, the hands over what can be grabbed and moved.
namespace platform {

enum class Cursor {
    Arrow,
    IBeam,
    ResizeLeftRight,
    ResizeUpDown,
    ResizeUp,    // an edge that moves only upward from here
    ResizeDown,  // and only downward
    Crosshair,
    OpenHand,
    ClosedHand,
    PointingHand
};

// The desktop's name of the shape (the CSS cursor names: "default", "text", …).
const char* cursorName(Cursor cursor);

}  // namespace platform
