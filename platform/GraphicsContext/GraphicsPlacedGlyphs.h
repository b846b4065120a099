#pragma once
// The glyphs of a run of labels in one face, as the run puts them together
// (inside the module only).
#include <cstdint>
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

// The glyphs of a run, and the start of each label's baseline in the text's
// user space (y down).
struct PlacedGlyphs {
    // The shaper's units in a point (the text library's scale).
    static constexpr double kUnitsPerPoint = 1024;
    std::vector<GraphicsPoint> origins;
    std::vector<PlacedGlyph> glyphs;
    double x(const PlacedGlyph& g) const { return origins[g.label].x + units(g.advance); }
    double y(const PlacedGlyph& g) const { return origins[g.label].y + units(g.rise); }
    static double units(int32_t v) { return v / kUnitsPerPoint; }
};

}  // namespace platform
