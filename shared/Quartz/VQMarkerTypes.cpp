/*
 * Holds the one table of marker types and answers lookups and menu requests from it. The order of
 * the rows is the order of the menus, while tags follow an order of their own, so an index from
 * tag to row is built at compile time. markerType goes through that index; menuItems walks the
 * rows and filters them by menu bit. Both read constant data, so they need no locking or set-up
 * call.
 */
#include "shared/Quartz/VQMarkerTypes.h"

#include <array>

namespace vqmarkers {

namespace {

constexpr uint8_t kAll = kPointsMenu | kPlotMenu | kLegendMenu;
// For types the line plots' menu leaves out, such as the wedges and the pentagon.
constexpr uint8_t kNotPlot = kPointsMenu | kLegendMenu;

using O = Outline;
using I = Inside;
using F = Family;

// In menu order. Columns: tag, title, outline, inside, family, has line, borderless, menus.
constexpr MarkerType kTable[] = {
    {kNoPoint, "No Point", O::Nothing, I::Nothing, F::NoMarker, false, false, kPointsMenu | kPlotMenu},

    {kCircle, "Circle", O::Circle, I::FillStyle, F::Circles, true, false, kAll},
    {kSolidCircle, "Solid Circle", O::Circle, I::Solid, F::Circles, false, true, kAll},
    {kWedgeRight, "Right", O::Wedge, I::FillStyle, F::Circles, true, false, kNotPlot},
    {kWedgeBottom, "Bottom", O::Wedge, I::FillStyle, F::Circles, true, false, kNotPlot},
    {kWedgeLeft, "Left", O::Wedge, I::FillStyle, F::Circles, true, false, kNotPlot},
    {kWedgeTop, "Top", O::Wedge, I::FillStyle, F::Circles, true, false, kNotPlot},
    {kWedge15, "15", O::Wedge, I::FillStyle, F::Circles, true, false, kNotPlot},
    {kWedge45, "45", O::Wedge, I::FillStyle, F::Circles, true, false, kNotPlot},
    {kDisc60, "60", O::Disc, I::Bare, F::Circles, false, false, kNotPlot},

    {kTriangle, "Triangle", O::Polygon, I::FillStyle, F::Triangles, true, false, kAll},
    {kSolidTriangle, "Solid Triangle", O::Polygon, I::Solid, F::Triangles, false, true, kAll},
    {kTriangleDown, "Triangle Down", O::Polygon, I::FillStyle, F::Triangles, true, false, kAll},
    {kSolidTriangleDown, "Solid Triangle Down", O::Polygon, I::Solid, F::Triangles, false, false, kAll},
    {kTriangleLeft, "Triangle Left", O::Polygon, I::FillStyle, F::Triangles, true, false, kAll},
    {kSolidTriangleLeft, "Solid Triangle Left", O::Polygon, I::Solid, F::Triangles, false, false, kAll},
    {kTriangleRight, "Triangle Right", O::Polygon, I::FillStyle, F::Triangles, true, false, kAll},
    {kSolidTriangleRight, "Solid Triangle Right", O::Polygon, I::Solid, F::Triangles, false, false, kAll},

    {kBox, "Box", O::Polygon, I::FillStyle, F::Boxes, true, false, kAll},
    {kSolidBox, "Solid Box", O::Polygon, I::Solid, F::Boxes, false, true, kAll},
    {kLeftBox, "Left Box", O::HalfBox, I::FillStyle, F::Boxes, true, false, kAll},
    {kRightBox, "Right Box", O::HalfBox, I::FillStyle, F::Boxes, true, false, kAll},
    {kUpBox, "Up Box", O::HalfBox, I::FillStyle, F::Boxes, true, false, kAll},
    {kDownBox, "Down Box", O::HalfBox, I::FillStyle, F::Boxes, true, false, kAll},

    {kDiamond, "Diamond", O::Polygon, I::FillStyle, F::Others, true, false, kAll},
    {kSolidDiamond, "Solid Diamond", O::Polygon, I::Solid, F::Others, false, true, kAll},
    {kPentagon, "Pentagon", O::Polygon, I::FillStyle, F::Others, true, false, kNotPlot},
    {kHexagon, "Hexagon", O::Polygon, I::FillStyle, F::Others, true, false, kNotPlot},
    {kStar, "Star", O::Polygon, I::FillStyle, F::Others, true, false, kAll},
    {kFilledStar, "Filled Star", O::Polygon, I::Solid, F::Others, false, true, kAll},
    {kPlus, "Plus", O::Segments, I::Bare, F::Others, true, false, kAll},
    {kCross, "Cross", O::Segments, I::Bare, F::Others, true, false, kAll},
    {kAsterisk, "Asterisk", O::Segments, I::Bare, F::Others, false, false, kNotPlot},
    {kAsteriskHeavy, "Asterisk heavy", O::Segments, I::Bare, F::Others, true, false, kNotPlot},
    {kHorizontal, "Horizontal", O::Bar, I::Bare, F::Others, true, false, kAll},
    {kVertical, "Vertical", O::Bar, I::Bare, F::Others, true, false, kAll},
    {kMale, "Male", O::Symbol, I::FillStyle, F::Others, true, false, kAll},
    {kFemale, "Female", O::Symbol, I::FillStyle, F::Others, true, false, kAll},
};

// The row of each tag, -1 where no row has it.
constexpr std::array<int8_t, kLastTag + 1> kRowOfTag = [] {
    std::array<int8_t, kLastTag + 1> rows{};
    // Tags start at 1, so slot 0 keeps the -1, as would a tag without a row.
    rows.fill(-1);
    // Triangle has tag 4 and sits in row 10, so slot 4 holds 10. A tag beyond kLastTag would index
    // past the array and stop the compilation. If two rows shared a tag, the later one would win.
    // Row numbers must fit in int8_t, which allows 128 rows.
    for (size_t i = 0; i < std::size(kTable); ++i) rows[static_cast<size_t>(kTable[i].tag)] = static_cast<int8_t>(i);
    return rows;
}();

// Whether a menu sets a family apart from the types above it: the line
// plots' menu only sets "No Point" apart from the markers.
bool setsApart(Menu menu, Family family) { return menu != kPlotMenu || family == Family::Circles; }

} // namespace

std::span<const MarkerType> markerTypes() { return kTable; }

const MarkerType* markerType(int64_t tag) {
    // Checked at full 64-bit width before the tag is used as an index, so a huge stored value
    // can't wrap into a real tag.
    if (tag < 0 || tag > kLastTag) return nullptr;
    const int row = kRowOfTag[static_cast<size_t>(tag)];
    // The pointer leads into the static table: it stays valid for the whole run and the caller
    // must not free it.
    return row < 0 ? nullptr : &kTable[row];
}

// For the line plots this gives "No Point", one separator, then all the markers in a single run.
// The legend's menu starts directly with "Circle" and has three separators, between its four
// families.
std::vector<MenuItem> menuItems(Menu menu) {
    std::vector<MenuItem> items;
    // The last type listed, not the last row seen. Rows the menu skips therefore can't cause a
    // separator.
    const MarkerType* previous = nullptr;
    for (const MarkerType& type : kTable) {
        if (!(type.menus & menu)) continue;
        // A separator is added only after an earlier item and directly before the next one, so it
        // can't come first, last or twice in a row.
        if (previous && previous->family != type.family && setsApart(menu, type.family))
            items.push_back({0, nullptr});
        // The title is the table's own string, not a copy.
        items.push_back({type.tag, type.title});
        previous = &type;
    }
    return items;
}

} // namespace vqmarkers
