#pragma once
// Text shaping shared by the graphics context's text operations (inside the
// module only).
//
// A label is measured when a drawing is laid out and shaped again when it is
// drawn; through a full pango layout each costs as much as the rest of the
// label's work together. Plain one-line text whose characters the font's
// first face all holds needs none of the layout's itemizing, bidirectional
// or line-breaking passes: it is shaped straight through harfbuzz, and the
// shaped line is kept (per thread) until it is drawn or the thread's last
// graphics context is gone, so a measured label is not shaped twice.
#include <pango/pangocairo.h>

#include <string>

namespace platform {

class GraphicsFont;

namespace textshaping {

struct ShapedLine {
    PangoFont* font = nullptr;  // owned by the thread's font cache
    PangoGlyphString* glyphs = nullptr;
    PangoRectangle ink{}, logical{};  // pango units, baseline at y = 0, y down
};

// The thread's font map (pango's font maps are not shared between threads).
PangoFontMap* threadFontMap();
// A context whose layouts do not depend on the surface: no hinting of
// metrics or outlines, unrounded glyph positions.
PangoContext* newUnhintedContext();
PangoFontDescription* descriptionFor(const GraphicsFont& font);

// The text shaped in the font's first face, or null when it needs a full
// layout (not printable ASCII, a line break, a character that face lacks).
const ShapedLine* plainLine(const std::string& text, const GraphicsFont& font);

// Counts the graphics contexts alive on this thread; when the last goes, the
// shaped lines kept for drawing are let go.
void contextCreated();
void contextDestroyed();

}  // namespace textshaping
}  // namespace platform
