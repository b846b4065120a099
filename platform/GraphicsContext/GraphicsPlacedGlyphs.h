#pragma once
// The glyphs of a run of labels in one face, as the run puts them together
// (inside the module only).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/GraphicsContext/GraphicsGeometry.h"

namespace platform {

// A glyph of a label: its advance and rise from the start of the label's
// baseline, in the shaper's units. Kept small: a run holds hundreds of
// thousands of them.
struct PlacedGlyph {
    unsigned glyph;
    uint32_t label;
    int32_t advance, rise;
};

// Room for glyphs that is not cleared when it is made: a long run's room is
// made at once and filled in parts, each on its own processor (which also
// takes the room's first touches).
template <class T>
struct UnclearedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnclearedAllocator<U>;
    };
    UnclearedAllocator() = default;
    template <class U>
    UnclearedAllocator(const UnclearedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};
using PlacedGlyphList = std::vector<PlacedGlyph, UnclearedAllocator<PlacedGlyph>>;

// A stretch [from, to) of a run's glyphs put together in one part, and what
// it holds, noted label by label as it was put together: a document's run
// need not be read again to find its different glyphs and how far they
// reach.
struct GlyphSegment {
    size_t from = 0, to = 0;
    std::vector<unsigned> distinct;  // its different glyphs, in order of first use
    unsigned mostGlyph = 0;  // the highest glyph number
    // How far its glyphs stand from their labels' origins, and the box of those origins.
    int32_t advance0 = INT32_MAX, advance1 = INT32_MIN, rise0 = INT32_MAX, rise1 = INT32_MIN;
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;

    // A label's glyphs [first, end), its baseline starting at `origin`;
    // `seen` marks the glyphs met, by number.
    void note(const PlacedGlyph* first, const PlacedGlyph* end, GraphicsPoint origin, std::vector<uint8_t>& seen);
};

// The glyphs of a run, and the start of each label's baseline in the text's
// user space (y down).
struct PlacedGlyphs {
    // The shaper's units in a point (the text library's scale).
    static constexpr double kUnitsPerPoint = 1024;
    std::vector<GraphicsPoint> origins;
    PlacedGlyphList glyphs;
    // Where glyphs put together in parts lie, in order, when the parts left
    // room between them; empty when they follow one another.
    std::vector<GlyphSegment> segments;
    double x(const PlacedGlyph& g) const { return origins[g.label].x + units(g.advance); }
    double y(const PlacedGlyph& g) const { return origins[g.label].y + units(g.rise); }
    static double units(int32_t v) { return v / kUnitsPerPoint; }
    // How many glyphs the run holds.
    size_t count() const;
    // The `from`th to the `to`th glyph, counted along the segments, as
    // stretches [first, end) of `glyphs`.
    std::vector<std::pair<size_t, size_t>> stretches(size_t from, size_t to) const;
    // The segments' glyphs one after another.
    void join();
};

}  // namespace platform
