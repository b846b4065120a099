#pragma once
// The text of very large strokes in a PDF, written here rather than by
// cairo (inside the module only).
//
// cairo formats every coordinate of a path it writes into a PDF with
// snprintf, after recording the path and replaying it twice; for a page of
// a few hundred thousand points that is most of the time of the page. So a
// large stroke of straight lines is handed to cairo as a stand-in: a line
// across the path's bounding box (so cairo's culling and the clip it writes
// are those of the path, or wider), in a colour of its own that marks it.
// When the document is finished its plain content streams are searched for
// the marks, and each stand-in's colour and line are replaced by the real
// colour and the path's own text: the coordinates cairo would have written
// (its fixed-point values to three decimals), one operator a line.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GraphicsPDFPaths {
public:
    // Strokes below this many segments are left to cairo.
    static constexpr size_t kFromSegments = 4096;

    // Strokes the current path of `cr` (a PDF surface's context, outside any
    // group) through a stand-in when it can be written here: at least
    // kFromSegments segments, moves and straight lines only, no point
    // repeated, a plain colour painted over, and a transformation that
    // moves and may flip but does not scale (cairo then writes the path in
    // page coordinates). Returns false, the path left as it was, otherwise.
    bool strokeLater(cairo_t* cr, size_t segmentsAdded);

    // Copies of what was just painted with a form object (the last "Do"
    // before the stand-in, in its "q … cm … Do … Q"), moved by each of the
    // offsets (x, y pairs in page units, y down as cairo writes the page),
    // through a stand-in across the box from (x0, y0) to (x1, y1) (user
    // space; what the copies cover, so that the clip cairo writes for it
    // holds them) that is replaced by those copies' text. False, nothing
    // drawn, where the transformation scales or turns or the stand-ins of
    // the kind are used up.
    bool copyFormLater(cairo_t* cr, double x0, double y0, double x1, double y1, std::vector<double> offsets);

    bool empty() const { return paths_.empty(); }

    // The plain content stream with every stand-in replaced; `found` tells
    // whether there was one, `cuts` (in increasing order) places in `out`
    // between the copies, where the stream may be cut into streams that a
    // reader joins again. False when a mark is not followed by its stand-in
    // (the stream is then not to be used).
    bool substitute(const uint8_t* data, size_t length, std::vector<uint8_t>& out, bool& found,
                    std::vector<size_t>& cuts) const;

    // The text of a fixed-point coordinate (1/256 units) as cairo writes it:
    // rounded to three decimals, half to even, trailing zeros dropped.
    static void appendFixed(std::string& out, int64_t value);

private:
    struct Path {
        std::string colour;                 // the real colour's operands
        std::vector<std::string> standIn;   // the stand-in's tokens, from its first operand to its "l"
        std::string text;                   // the path's own operators
        std::vector<double> copyOffsets;    // for copies of a form: x, y of each, and no text
    };
    // The text of a stand-in's copies of the form painted before it (which
    // ends at `before`); false when no such painting is found.
    static bool appendCopies(std::string_view text, size_t before, const std::vector<double>& offsets,
                             std::vector<size_t>& cuts,
                             std::vector<uint8_t>& out);
    std::vector<Path> paths_;
};

}  // namespace platform
