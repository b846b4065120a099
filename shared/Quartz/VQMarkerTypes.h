#pragma once
// The marker types (the tag a points, line or box command stores, 1 to 38):
// one table gives each its title, what its shape is built from, how its
// inside is painted, its family and the menus that list it. The drawing of
// the markers, the settings and schemes that hide the colours a type does
// not use, and every menu that lists marker types read it, so a type is
// added in one row.
#include <cstdint>
#include <span>
#include <vector>

namespace vqmarkers {

// The tags by name.
enum Tag : int32_t {
    kNoPoint = 1, kCircle, kSolidCircle, kTriangle, kSolidTriangle, kBox, kSolidBox, kDiamond, kSolidDiamond,
    kPlus, kCross, kLeftBox, kRightBox, kUpBox, kDownBox, kTriangleDown, kSolidTriangleDown, kTriangleLeft,
    kSolidTriangleLeft, kTriangleRight, kSolidTriangleRight, kStar, kFilledStar, kHorizontal, kVertical, kMale,
    kFemale, kWedgeRight, kWedgeBottom, kWedgeLeft, kWedgeTop, kWedge15, kWedge45, kDisc60, kPentagon, kHexagon,
    kAsteriskHeavy, kAsterisk,
    kLastTag = kAsterisk
};

// What a marker's shape is built from.
enum class Outline : uint8_t {
    Nothing,   // draws nothing
    Circle,    // a circle, by the circle builder
    Polygon,   // one closed outline
    HalfBox,   // the box, one half of it solid
    Segments,  // open segments
    Bar,       // one segment, a chunk of points to a path
    Symbol,    // a circle with open lines reaching past it
    Wedge,     // a circle with a solid sector
    Disc,      // a solid disc under its circle
};

// How a marker's inside is painted.
enum class Inside : uint8_t {
    Nothing,    // no marker
    FillStyle,  // with the fill style (the marker's fill colour)
    Solid,      // with the line colour, no fill style
    Bare,       // never with the fill style: lines, or a disc of the line colour
};

// The groups a menu may set apart, in menu order.
enum class Family : uint8_t { NoMarker, Circles, Triangles, Boxes, Others };

// The menus that list marker types.
enum Menu : uint8_t {
    kPointsMenu = 1 << 0,  // the points command's, shared by the commands that draw markers and the schemes
    kPlotMenu = 1 << 1,    // the line plots' own, up to "Female"
    kLegendMenu = 1 << 2,  // the custom legend's marker entry: no "No Point"
};

struct MarkerType {
    int32_t tag;
    const char* title;
    Outline outline;
    Inside inside;
    Family family;
    bool hasLine;     // the settings offer its line style
    bool borderless;  // a solid shape drawn without a border: no line width to set
    uint8_t menus;    // the Menu bits of the menus that list it
};

// Every marker type, in menu order: family by family.
std::span<const MarkerType> markerTypes();
// The row of a tag; none for a tag no marker has (0, negatives, past the last).
const MarkerType* markerType(int64_t tag);

// One item of a marker menu: a tag, or 0 for a separator.
struct MenuItem {
    int32_t tag;
    const char* title;  // none for a separator
};
// The items of a menu, in order: the types it lists, a separator where it
// sets a new family apart (none first or last).
std::vector<MenuItem> menuItems(Menu menu);

inline Outline outlineOf(int64_t t) {
    const MarkerType* m = markerType(t);
    return m ? m->outline : Outline::Nothing;
}
inline Inside insideOf(int64_t t) {
    const MarkerType* m = markerType(t);
    return m ? m->inside : Inside::Nothing;
}
// Marker types filled with the line's colour.
inline bool isSolidType(int64_t t) { return insideOf(t) == Inside::Solid; }
// Marker types drawn without the fill style: made of lines, or a disc in the line's colour.
inline bool dropsFillType(int64_t t) { return insideOf(t) == Inside::Bare; }
// Marker types drawn without a fill colour of their own: the settings hide it.
inline bool takesNoFillColor(int64_t t) { return isSolidType(t) || dropsFillType(t); }
// Marker types that take the fill style.
inline bool hasFillType(int64_t t) { return insideOf(t) == Inside::FillStyle; }
// Marker types whose line style the settings offer.
inline bool hasLineType(int64_t t) {
    const MarkerType* m = markerType(t);
    return m && m->hasLine;
}
// Solid marker types drawn without a border: their settings hide the line width.
inline bool borderlessType(int64_t t) {
    const MarkerType* m = markerType(t);
    return m && m->borderless;
}

} // namespace vqmarkers
