/*
 * Gathers what a segment's glyphs need, and maps between a run's glyph order and where the glyphs
 * lie in the shared array. While segments exist there may be gaps between them; join() closes the
 * gaps and drops the segments, after which positions are plain indices.
 */
#include "platform/GraphicsContext/GraphicsPlacedGlyphs.h"

#include <algorithm>
#include <cstring>

namespace platform {

// `seen` must carry over between labels of one segment but start unmarked for the next, or glyphs
// met earlier would be missing from its `distinct`. A label without glyphs does not widen the box.
void GlyphSegment::note(const PlacedGlyph* first, const PlacedGlyph* end, GraphicsPoint origin,
                        std::vector<uint8_t>& seen) {
    if (first == end) return;
    x0 = std::min(x0, origin.x), x1 = std::max(x1, origin.x), y0 = std::min(y0, origin.y), y1 = std::max(y1, origin.y);
    // Kept in locals through the loop: stores to the segment's own would
    // be read back glyph after glyph.
    int32_t a0 = advance0, a1 = advance1, r0 = rise0, r1 = rise1;
    for (const PlacedGlyph* g = first; g != end; ++g) {
        if (g->glyph >= seen.size() || !seen[g->glyph]) {
            if (g->glyph >= seen.size()) seen.resize(size_t(g->glyph) + 1);
            seen[g->glyph] = 1;
            distinct.push_back(g->glyph);
            mostGlyph = std::max(mostGlyph, g->glyph);
        }
        a0 = std::min(a0, g->advance), a1 = std::max(a1, g->advance);
        r0 = std::min(r0, g->rise), r1 = std::max(r1, g->rise);
    }
    advance0 = a0, advance1 = a1, rise0 = r0, rise1 = r1;
}

size_t PlacedGlyphs::count() const {
    if (segments.empty()) return glyphs.size();
    size_t n = 0;
    for (const GlyphSegment& s : segments) n += s.to - s.from;
    return n;
}

std::vector<std::pair<size_t, size_t>> PlacedGlyphs::stretches(size_t from, size_t to) const {
    std::vector<std::pair<size_t, size_t>> out;
    if (segments.empty()) {
        // Here `to` is not cut to the number of glyphs; with segments it is.
        if (from < to) out.emplace_back(from, to);
        return out;
    }
    size_t before = 0;  // glyphs in the segments before
    for (const GlyphSegment& s : segments) {
        const size_t n = s.to - s.from;
        // With segments [0, 3) and [10, 14), asking for 2 to 5 gives [2, 3) and [10, 12).
        const size_t a = std::max(from, before), b = std::min(to, before + n);
        if (a < b) out.emplace_back(s.from + (a - before), s.from + (b - before));
        before += n;
        if (before >= to) break;
    }
    return out;
}

void PlacedGlyphs::join() {
    if (segments.empty()) return;
    size_t end = 0;
    for (const GlyphSegment& s : segments) {
        // Source and target may overlap, hence memmove. Segments must be in ascending order, or a
        // move would overwrite glyphs still to come.
        if (end != s.from) std::memmove(glyphs.data() + end, glyphs.data() + s.from, (s.to - s.from) * sizeof(PlacedGlyph));
        end += s.to - s.from;
    }
    glyphs.resize(end);
    segments.clear();
}

}  // namespace platform
