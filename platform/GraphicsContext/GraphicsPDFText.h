#pragma once
// The text of very long runs of glyphs in a PDF, written here rather than
// by cairo (inside the module only).
//
// cairo records a run of glyphs, walks it once to see what the page holds
// and once more to write it, formatting a move and a string for every
// group of glyphs; for tens of thousands of labels that is most of the
// time of the page. So a long run is handed to cairo as a stand-in: each
// different glyph of the run once at every corner of the box the run's
// glyphs stand in, brought within the clip (so cairo's culling is that of
// the run), in a colour of
// its own that marks it. cairo embeds the glyphs and writes the codes it
// gave them; when the document is finished its plain content streams are
// searched for the marks, the codes are read from each stand-in's strings,
// and the stand-in's text object is replaced by the run's own: a move
// where a new line of glyphs starts, the codes as strings, adjustments
// between glyphs that do not follow at their advance (kerned pairs).
//
// cairo writes the document on one thread, and most often codes a glyph of
// printable ASCII by its character: the runs' text is written meanwhile with
// those codes and kept where the stand-ins turn out to say the same.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/GraphicsContext/GraphicsPlacedGlyphs.h"

namespace platform {

class GraphicsPDFFonts;

class GraphicsPDFText {
public:
    // Runs of fewer glyphs are left to cairo.
    static constexpr size_t kFromGlyphs = 4096;

    // Shows `placed` (in the user space of `cr`, a PDF surface's context
    // outside any group, with its scaled font) through a stand-in when it
    // can be written here, and takes its glyphs: at least kFromGlyphs
    // glyphs, a plain colour painted over, a font and a transformation that
    // neither turn nor skew, positions cairo can place. Returns false,
    // nothing drawn, otherwise (the glyphs cairo would leave out, far
    // outside the clip, may have been taken out).
    // `characters` gives printable characters' glyphs in the run's face.
    using CharacterGlyphs = std::vector<std::pair<char, unsigned>>;
    bool showLater(cairo_t* cr, PlacedGlyphs& placed, const CharacterGlyphs& characters = {});

    bool empty() const { return runs_.empty(); }

    // Whether long runs are written here (on unless a test compares them
    // with cairo's own writing).
    static void setWritesRuns(bool on);

    // Runs `finish` (cairo writing the document) while the runs' text is
    // written on other threads with the codes cairo most likely gives, where
    // there are processors to spare.
    void writeAheadWhile(const std::function<void()>& finish);
    // Whether it writes ahead (on unless a test compares the two ways).
    static void setWritesAhead(bool on);
    // How many runs' text written ahead was kept, in the whole process (tests).
    static uint64_t runsKeptAhead();

    // The plain content stream with every stand-in replaced; `found` tells
    // whether there was one, `cuts` (in increasing order) places in `out`
    // between operators of the runs' text, where the stream may be cut
    // into streams that a reader joins again. False when a mark is not
    // followed by a stand-in this can read, or the stand-in names a font
    // `fonts` does not know (the stream is then not to be used). The places
    // of `inputCuts` (in increasing order, in `data`) that lie in the text
    // kept as it was are among `cuts`, where they moved to.
    bool substitute(const uint8_t* data, size_t length, const GraphicsPDFFonts& fonts, std::vector<uint8_t>& out,
                    bool& found, std::vector<size_t>& cuts, const std::vector<size_t>& inputCuts = {}) const;

    struct WrittenPart;

private:
    struct Run {
        std::string colour;              // the real colour's operands
        std::vector<unsigned> distinct;  // each glyph of the run once, in the stand-in's order
        std::vector<uint32_t> place;     // by glyph number, its place in `distinct`
        std::vector<double> advances;    // by place in `distinct`, in user space
        PlacedGlyphs glyphs;
        double toDevice[4] = {1, 1, 0, 0};     // from user to device space: xx, yy, x0, y0
        double firstX = 0, firstY = 0;          // the stand-in's first glyph in device space
        double scaleX = 0, scaleY = 0;          // the scaled font's, from user to device space
        std::vector<uint32_t> likelyCodes;      // by place in `distinct`; empty where a glyph has no character
        std::shared_ptr<const std::vector<WrittenPart>> ahead;  // written with those codes
    };
    void writeAhead(int threads);
    std::vector<Run> runs_;
};

}  // namespace platform
