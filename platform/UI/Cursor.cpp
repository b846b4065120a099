/*
 * Maps each pointer shape to its CSS cursor name; the switch has no default case, so compilers can
 * warn of an unhandled shape, and a value outside the enumeration gives "default".
 */
#include "platform/UI/Cursor.h"

namespace platform {

const char* cursorName(Cursor cursor) {
    switch (cursor) {
        case Cursor::Arrow: return "default";
        case Cursor::IBeam: return "text";
        case Cursor::ResizeLeftRight: return "col-resize";
        case Cursor::ResizeUpDown: return "row-resize";
        case Cursor::ResizeUp: return "n-resize";
        case Cursor::ResizeDown: return "s-resize";
        case Cursor::Crosshair: return "crosshair";
        case Cursor::OpenHand: return "grab";
        case Cursor::ClosedHand: return "grabbing";
        case Cursor::PointingHand: return "pointer";
    }
    return "default";
}

}  // namespace platform
