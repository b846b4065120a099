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

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GraphicsContext/GraphicsPlacedGlyphs.h"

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
// Returns once fontconfig's configuration has been read. Pango reads it once
// a process, on a thread of its own started by the first font map (the
// toolkit's, as the display opens, or this thread's); this waits for that
// reading, or starts it, rather than reading it a second time beside it,
// both readings racing to write the same font cache.
void awaitFontConfiguration();
// A context whose layouts do not depend on the surface: no hinting of
// metrics or outlines, unrounded glyph positions.
PangoContext* newUnhintedContext();
PangoFontDescription* descriptionFor(const GraphicsFont& font);

// The text shaped in the font's first face, or null when it needs a full
// layout (not printable ASCII, a line break, a character that face lacks).
const ShapedLine* plainLine(const std::string& text, const GraphicsFont& font);

// Printable ASCII in a face whose characters keep their glyphs next to each
// other (no ligature, no contextual change; pair kerning is kept) need not
// be shaped text by text: each character and each pair of characters is
// shaped once per face and script, and a text is put together from them.
struct PlainGlyph {
    unsigned glyph = 0;
    int width = 0;  // pango units, the pair's kerning included
    int xOffset = 0, yOffset = 0;
};
// The glyphs of the text in the font's first face, appended to `out`, and
// that face; false (out unchanged) for text that is not plain. A text with
// a character or a pair of them that does not keep its glyphs is shaped as
// a whole.
bool plainGlyphs(std::string_view text, const GraphicsFont& font, std::vector<PlainGlyph>& out, PangoFont** face);

// For runs of many labels, without the whole-text shaping: the glyphs put
// together from characters and pairs as `plainGlyphs` puts them, as glyphs
// of label `label` appended to `out` (each at its advance from the start of
// the label's baseline), and their face; false, `out` unchanged, for text
// that must be shaped as a whole or whose advances pass 32 bits.
bool placedGlyphs(std::string_view text, const GraphicsFont& font, uint32_t label, PlacedGlyphList& out,
                  PangoFont** face);
// The same into room for text.size() glyphs at `out`, which the text's
// glyphs fill (one a byte) where it returns true.
bool placedGlyphsAt(std::string_view text, const GraphicsFont& font, uint32_t label, PlacedGlyph* out,
                    PangoFont** face);
// The advance of those glyphs in pango units, without making them; none
// for text that must be shaped as a whole.
std::optional<long> composedAdvance(std::string_view text, const GraphicsFont& font);

// Whether two fonts are shaped alike: the same family, weight, slant,
// width and size, which is what the shaper's faces and tables are kept by.
bool shapedAlike(const GraphicsFont& a, const GraphicsFont& b);

// Counts the graphics contexts alive on this thread; when the last goes, the
// shaped lines kept for drawing are let go.
void contextCreated();
void contextDestroyed();

}  // namespace textshaping
}  // namespace platform
