#pragma once
// What a marker type (the tag a points, line or box command stores, 1 to 38)
// is drawn with: the drawing of the markers and the settings and schemes that
// hide the colours a type does not use ask these, so the lists stand once.
#include <cstdint>

namespace vqmarkers {

// Marker types filled with the line's colour.
inline bool isSolidType(int64_t t) {
    return t == 3 || t == 5 || t == 7 || t == 9 || t == 17 || t == 19 || t == 21 || t == 23;
}
// Marker types drawn without the fill style: made of lines (10, 11, 24,
// 25, 37, 38), or a disc in the line's colour (34).
inline bool dropsFillType(int64_t t) {
    return t == 10 || t == 11 || t == 24 || t == 25 || t == 34 || t == 37 || t == 38;
}
// Marker types drawn without a fill colour of their own: the settings hide it.
inline bool takesNoFillColor(int64_t t) { return isSolidType(t) || dropsFillType(t); }

} // namespace vqmarkers
