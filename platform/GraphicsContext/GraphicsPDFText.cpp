#include "platform/GraphicsContext/GraphicsPDFText.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/GraphicsContext/GraphicsPDFFonts.h"
#include "platform/GraphicsContext/GraphicsPDFMarks.h"
#include "platform/GraphicsContext/GraphicsPDFTextWriter.h"
#include "platform/GraphicsContext/GraphicsPDFTokens.h"
#include "platform/Threads/KeptThreads.h"
#include "platform/Threads/ParallelParts.h"

namespace platform {

namespace {

using pdftokens::Kind;
using pdftokens::Token;
using View = std::string_view;
using pdftext::kUnit;
using pdftext::TextBuffer;
using pdftext::TextTail;
using pdftext::TextWriter;

// Farther from the page's origin than this, in points, a glyph is left to cairo.
constexpr double kFarthest = 1e8;
// Glyph numbers up to this are looked up in a table.
constexpr unsigned kMostGlyphNumber = 1u << 20;
// Positions in millionths of the text space unit, placed as cairo places
// them: the pen moves by each glyph's advance in the scaled font; a glyph
// less than three thousandths of the unit from where the pen stands is
// drawn there; a glyph more than ten units from where the glyphs since the
// last move would have put it at their advances, or on another line
// (beyond a thousandth), starts a line of its own.
constexpr int64_t kTolerance = 1000, kNewLineFrom = 10 * kUnit;
constexpr int64_t kLeastAdjustment = 3;  // thousandths
// Glyphs a part of the writing takes at least.
constexpr int64_t kGlyphsPerPart = 65536;
// About how many bytes of text come between two places where the page's
// contents may be cut into streams of their own.
constexpr size_t kCutEvery = size_t(64) << 10;
// How many operators may come between a stand-in's colour and its text object.
constexpr int kMostBetween = 16;

// What a stand-in says of its run: the text matrix's scale, and each
// different glyph's font and code.
struct Coded {
    double a = 0, d = 0;
    std::string matrix;  // "a b c d" as the stand-in wrote them
    std::vector<std::string> fontNames;
    std::vector<int> codeBytes;  // by font
    std::vector<uint32_t> font, code;  // by place in the run's `distinct`
};


}  // namespace

namespace {

// cairo leaves out the glyphs of a run that stand more than ten times the
// font's scale outside the clip's extents in device space (it never writes
// them): so does the run, so that a page holds the same text either way.
struct KeptBox {
    double left, right, top, bottom;
    bool holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

KeptBox keptBox(cairo_t* cr, const cairo_matrix_t& m) {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    x0 = m.xx * x0 + m.x0, x1 = m.xx * x1 + m.x0, y0 = m.yy * y0 + m.y0, y1 = m.yy * y1 + m.y0;
    cairo_matrix_t scale;
    cairo_scaled_font_get_scale_matrix(cairo_get_scaled_font(cr), &scale);
    const double margin = 10 * std::max(std::fabs(scale.xx), std::fabs(scale.yy));
    return {std::min(x0, x1) - margin, std::max(x0, x1) + margin, std::min(y0, y1) - margin, std::max(y0, y1) + margin};
}

// How far the kept glyphs stand from their labels' origins.
struct Reach {
    int32_t advance0 = INT32_MAX, advance1 = INT32_MIN, rise0 = INT32_MAX, rise1 = INT32_MIN;
    bool glyphNumbersFit = true;
};

// The glyphs of `glyphs` from `from` to `to` inside the box, moved down
// to start at `from`, each different one once in order of first use
// (`seen` marks them, by glyph number), and how far they reach. Returns
// where the kept glyphs end.
size_t keepPart(const KeptBox& box, const cairo_matrix_t& m, PlacedGlyph* glyphs, const GraphicsPoint* origins,
                size_t from, size_t to, std::vector<unsigned>& distinct, std::vector<bool>& seen, Reach& r) {
    const double sx = m.xx / PlacedGlyphs::kUnitsPerPoint, sy = m.yy / PlacedGlyphs::kUnitsPerPoint;
    size_t kept = from;
    for (size_t k = from; k < to; ++k) {
        const PlacedGlyph g = glyphs[k];
        const GraphicsPoint& o = origins[g.label];
        if (!box.holds(m.xx * o.x + m.x0 + sx * g.advance, m.yy * o.y + m.y0 + sy * g.rise)) continue;
        glyphs[kept++] = g;
        if (g.glyph >= kMostGlyphNumber) {
            r.glyphNumbersFit = false;
            continue;
        }
        if (g.glyph >= seen.size()) seen.resize(size_t(g.glyph) + 1);
        if (!seen[g.glyph]) {
            seen[g.glyph] = true;
            distinct.push_back(g.glyph);
        }
        r.advance0 = std::min(r.advance0, g.advance), r.advance1 = std::max(r.advance1, g.advance);
        r.rise0 = std::min(r.rise0, g.rise), r.rise1 = std::max(r.rise1, g.rise);
    }
    return kept;
}

// Whether every glyph of the segment lies inside the box: it does when the
// corners of its origins' box moved by its reach do (each coordinate is a
// rounded sum that grows with the origin and with the glyph's advance or
// rise, so the glyphs' own lie between the corners').
bool segmentWithin(const KeptBox& box, const cairo_matrix_t& m, const GlyphSegment& s) {
    if (s.from == s.to || s.mostGlyph >= kMostGlyphNumber) return false;
    const double sx = m.xx / PlacedGlyphs::kUnitsPerPoint, sy = m.yy / PlacedGlyphs::kUnitsPerPoint;
    for (const double ox : {s.x0, s.x1})
        for (const int32_t advance : {s.advance0, s.advance1})
            for (const double oy : {s.y0, s.y1})
                for (const int32_t rise : {s.rise0, s.rise1})
                    if (!box.holds(m.xx * ox + m.x0 + sx * advance, m.yy * oy + m.y0 + sy * rise)) return false;
    return true;
}

// Leaves out the glyphs outside the box, in parts at once: finds each kept
// glyph once (`distinct` in order of first use, `place` its place there by
// glyph number) and how far they reach. A segment wholly inside the box is
// taken as it was noted.
Reach keepWithin(const KeptBox& box, const cairo_matrix_t& m, PlacedGlyphs& placed, std::vector<unsigned>& distinct,
                 std::vector<uint32_t>& place) {
    PlacedGlyphList& glyphs = placed.glyphs;
    const size_t count = glyphs.size();
    struct Part {
        size_t from = 0, to = 0, kept = 0;
        std::vector<unsigned> distinct;
        Reach reach;
    };
    // Glyphs put together in parts are kept in their segments, and joined
    // here; only the segments that reach past the box are read.
    std::vector<Part> results;
    std::vector<size_t> toRead;
    size_t glyphsToRead = 0;
    if (placed.segments.empty()) {
        const int parts = partsFor(int64_t(count), kGlyphsPerPart);
        for (int part = 0; part < parts; ++part) {
            Part& p = results.emplace_back();
            p.from = count * size_t(part) / size_t(parts), p.to = count * size_t(part + 1) / size_t(parts);
            toRead.push_back(size_t(part));
        }
        glyphsToRead = count;
    }
    for (GlyphSegment& s : placed.segments) {
        Part& p = results.emplace_back();
        p.from = s.from, p.to = s.to;
        if (segmentWithin(box, m, s)) {
            p.kept = s.to;
            p.distinct = std::move(s.distinct);
            p.reach = Reach{s.advance0, s.advance1, s.rise0, s.rise1, true};
        } else {
            toRead.push_back(results.size() - 1);
            glyphsToRead += s.to - s.from;
        }
    }
    const int parts = std::min(partsFor(int64_t(glyphsToRead), kGlyphsPerPart), int(toRead.size()));
    if (parts > 0)
        KeptThreads::run(parts, [&](int part) {
            for (size_t k = size_t(part); k < toRead.size(); k += size_t(parts)) {
                Part& p = results[toRead[k]];
                std::vector<bool> seen;
                p.kept = keepPart(box, m, glyphs.data(), placed.origins.data(), p.from, p.to, p.distinct, seen, p.reach);
            }
        });
    Reach r;
    // The kept glyphs of each part, one part after another.
    placed.segments.resize(results.size());
    for (size_t k = 0; k < results.size(); ++k) {
        const Part& p = results[k];
        placed.segments[k].from = p.from, placed.segments[k].to = p.kept;
        for (const unsigned glyph : p.distinct) {
            if (glyph >= place.size()) place.resize(size_t(glyph) + 1, UINT32_MAX);
            if (uint32_t& at = place[glyph]; at == UINT32_MAX) {
                at = uint32_t(distinct.size());
                distinct.push_back(glyph);
            }
        }
        r.advance0 = std::min(r.advance0, p.reach.advance0), r.advance1 = std::max(r.advance1, p.reach.advance1);
        r.rise0 = std::min(r.rise0, p.reach.rise0), r.rise1 = std::max(r.rise1, p.reach.rise1);
        r.glyphNumbersFit = r.glyphNumbersFit && p.reach.glyphNumbersFit;
    }
    // Left in their segments: the writer reads them there, and a run that
    // goes to cairo after all is joined then.
    return r;
}

std::atomic<bool> writesRuns{true};
std::atomic<bool> writesAhead{true};
std::atomic<uint64_t> keptAhead{0};

// The code of each different glyph where cairo codes it by its character:
// none where a glyph has no printable character, or two characters share it.
std::vector<uint32_t> likelyCodes(const std::vector<unsigned>& distinct,
                                  const GraphicsPDFText::CharacterGlyphs& characters) {
    std::vector<uint32_t> codes;
    for (const unsigned glyph : distinct) {
        uint32_t code = 0;
        for (const auto& [c, itsGlyph] : characters)
            if (itsGlyph == glyph) {
                if (code != 0 || c < 32 || c > 126) return {};
                code = uint32_t(c);
            }
        if (code == 0) return {};
        codes.push_back(code);
    }
    return codes;
}

}  // namespace

void GraphicsPDFText::setWritesRuns(bool on) { writesRuns = on; }
void GraphicsPDFText::setWritesAhead(bool on) { writesAhead = on; }
uint64_t GraphicsPDFText::runsKeptAhead() { return keptAhead; }

bool GraphicsPDFText::showLater(cairo_t* cr, PlacedGlyphs& placed, const CharacterGlyphs& characters) {
    if (!writesRuns || placed.count() < kFromGlyphs || runs_.size() >= pdfmarks::kMostOfAKind) return false;
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
    cairo_pattern_t* source = cairo_get_source(cr);
    double red, green, blue, alpha;
    if (cairo_pattern_get_rgba(source, &red, &green, &blue, &alpha) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t m, f;
    cairo_get_matrix(cr, &m);
    cairo_get_font_matrix(cr, &f);
    if (m.xy != 0 || m.yx != 0 || f.xy != 0 || f.yx != 0 || m.xx == 0 || m.yy == 0 || f.xx == 0 || f.yy == 0)
        return false;
    // The box of the glyphs' origins: the labels' origins, widened by how
    // far the glyphs cairo keeps stand from them.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const GraphicsPoint& o : placed.origins) {
        if (!(std::fabs(m.xx * o.x + m.x0) < kFarthest && std::fabs(m.yy * o.y + m.y0) < kFarthest)) return false;
        x0 = std::min(x0, o.x), x1 = std::max(x1, o.x), y0 = std::min(y0, o.y), y1 = std::max(y1, o.y);
    }
    Run run;
    const Reach reach = keepWithin(keptBox(cr, m), m, placed, run.distinct, run.place);
    if (!reach.glyphNumbersFit || placed.count() < kFromGlyphs) return false;
    x0 += PlacedGlyphs::units(reach.advance0), x1 += PlacedGlyphs::units(reach.advance1);
    y0 += PlacedGlyphs::units(reach.rise0), y1 += PlacedGlyphs::units(reach.rise1);
    // Every glyph at every corner of the run's box brought within the clip:
    // cairo drops glyphs that stand far from the page and culls a run whose
    // box misses the clip, and wherever a glyph of the run reaches into the
    // clip, the same glyph of the stand-in does at least as far.
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    if (cx0 <= cx1 && cy0 <= cy1) {
        x0 = std::clamp(x0, cx0, cx1), x1 = std::clamp(x1, cx0, cx1);
        y0 = std::clamp(y0, cy0, cy1), y1 = std::clamp(y1, cy0, cy1);
    }
    // The pen's moves: each glyph's advance in the scaled font, as cairo
    // takes it; text that does not run along the baseline is left to cairo.
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    for (const unsigned glyph : run.distinct) {
        cairo_glyph_t g{glyph, 0, 0};
        cairo_text_extents_t e;
        cairo_scaled_font_glyph_extents(font, &g, 1, &e);
        if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS || e.y_advance != 0 || !std::isfinite(e.x_advance))
            return false;
        run.advances.push_back(e.x_advance);
    }
    cairo_matrix_t scale;
    cairo_scaled_font_get_scale_matrix(font, &scale);
    run.scaleX = scale.xx, run.scaleY = scale.yy;
    run.likelyCodes = likelyCodes(run.distinct, characters);
    std::vector<cairo_glyph_t> standIn;
    standIn.reserve(4 * run.distinct.size());
    for (const auto& [cx, cy] : {std::pair{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
        for (const unsigned glyph : run.distinct) standIn.push_back(cairo_glyph_t{glyph, cx, cy});
    run.firstX = m.xx * x0 + m.x0;
    run.firstY = m.yy * y0 + m.y0;
    pdfmarks::appendColour(run.colour, red, green, blue);

    cairo_pattern_reference(source);
    cairo_set_source_rgba(cr, pdfmarks::kRed, pdfmarks::kTextGreen + double(runs_.size()) * pdfmarks::kStep,
                          pdfmarks::kBlue, alpha);
    cairo_show_glyphs(cr, standIn.data(), int(standIn.size()));
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
    run.toDevice[0] = m.xx, run.toDevice[1] = m.yy, run.toDevice[2] = m.x0, run.toDevice[3] = m.y0;
    run.glyphs = std::move(placed);
    runs_.push_back(std::move(run));
    return true;
}

namespace {

// Adds the codes of a string shown in the font named `fontName`.
bool addCodes(const std::string& bytes, View fontName, const GraphicsPDFFonts& fonts, Coded& coded,
              std::vector<std::pair<uint32_t, uint32_t>>& codes) {
    const int width = fonts.codeBytes(fontName);
    if (width == 0 || bytes.size() % size_t(width) != 0) return false;
    const auto named = std::find(coded.fontNames.begin(), coded.fontNames.end(), fontName);
    const auto index = uint32_t(named - coded.fontNames.begin());
    if (named == coded.fontNames.end()) {
        coded.fontNames.emplace_back(fontName);
        coded.codeBytes.push_back(width);
    }
    for (size_t k = 0; k < bytes.size(); k += size_t(width)) {
        uint32_t code = uint8_t(bytes[k]);
        if (width == 2) code = code << 8 | uint8_t(bytes[k + 1]);
        codes.emplace_back(index, code);
    }
    return true;
}

// Reads a stand-in's text object from just after its "BT" to just after its
// "ET": the operators cairo writes for glyphs and nothing else, the glyphs
// four times over, in fonts of size 1 that `fonts` knows, the first placed
// where the stand-in's first glyph is.
bool readStandIn(View text, size_t& at, size_t distinct, const GraphicsPDFFonts& fonts, double firstX, double firstY,
                 Coded& coded) {
    std::vector<Token> operands;
    std::vector<std::pair<uint32_t, uint32_t>> codes;  // font, code
    View font;
    bool placed = false;
    for (;;) {
        Token t = pdftokens::next(text, at);
        switch (t.kind) {
            case Kind::Number:
            case Kind::Name:
            case Kind::String: operands.push_back(std::move(t)); continue;
            case Kind::Open:
                // The strings of a TJ; its adjustments only move the pen.
                for (t = pdftokens::next(text, at); t.kind == Kind::String || t.kind == Kind::Number;
                     t = pdftokens::next(text, at))
                    if (t.kind == Kind::String && !addCodes(t.bytes, font, fonts, coded, codes)) return false;
                if (t.kind != Kind::Close) return false;
                t = pdftokens::next(text, at);
                if (t.text != "TJ" || !operands.empty()) return false;
                continue;
            case Kind::Word: break;
            default: return false;
        }
        const View op = t.text;
        const size_t n = operands.size();
        auto numbers = [&](size_t count) {
            if (n != count) return false;
            for (const Token& o : operands)
                if (o.kind != Kind::Number) return false;
            return true;
        };
        if (op == "ET") {
            if (n != 0 || !placed || codes.size() != 4 * distinct) return false;
            break;
        } else if (op == "Tm") {
            if (!numbers(6)) return false;
            if (!placed) {
                const double a = operands[0].number, d = operands[3].number;
                if (operands[1].number != 0 || operands[2].number != 0 || a == 0 || d == 0 || !codes.empty() ||
                    std::fabs(operands[4].number - firstX) > 0.01 || std::fabs(operands[5].number - firstY) > 0.01)
                    return false;
                coded.a = a, coded.d = d;
                for (size_t k = 0; k < 4; ++k) (coded.matrix += operands[k].text) += ' ';
                placed = true;
            }
        } else if (op == "Tf") {
            if (n != 2 || operands[0].kind != Kind::Name || operands[1].kind != Kind::Number || operands[1].number != 1)
                return false;
            font = operands[0].text;
        } else if (op == "Td") {
            if (!numbers(2)) return false;
        } else if (op == "Tj") {
            if (n != 1 || operands[0].kind != Kind::String || !placed) return false;
            if (!addCodes(operands[0].bytes, font, fonts, coded, codes)) return false;
        } else {
            return false;
        }
        operands.clear();
    }
    // The four corners show the same glyphs: they must have the same codes.
    for (size_t k = distinct; k < codes.size(); ++k)
        if (codes[k] != codes[k - distinct]) return false;
    coded.font.resize(distinct);
    coded.code.resize(distinct);
    for (size_t k = 0; k < distinct; ++k) coded.font[k] = codes[k].first, coded.code[k] = codes[k].second;
    return true;
}

// Where a run's glyphs go in text space, in millionths of the unit.
struct Placement {
    const std::vector<uint32_t>* place = nullptr;  // by glyph number, its place among the stand-in's glyphs
    std::vector<int64_t> advances;                 // by that place
    double xx = 1, yy = 1, x0 = 0, y0 = 0;         // from the run's user space to text space
};

// What the writing needs of each different glyph of a run, in one place.
struct Coding {
    int64_t advance = 0;  // the pen's move, in millionths of the unit
    uint32_t font = 0;
    uint32_t length = 0;
    char code[8] = {};  // as its strings hold it
};

// Rounded to the ten-thousandth of the unit: finer than anything a page shows.
int64_t toMillionths(double v) { return int64_t(v * 1e-2 + (v >= 0 ? 0.5 : -0.5)) * 100; }

// The font of the first of the glyphs from `from` to `to`; none without a glyph.
uint32_t firstFont(const PlacedGlyphs& part, const std::vector<uint32_t>& place, const std::vector<Coding>& coding,
                   size_t from, size_t to) {
    for (const auto& [first, end] : part.stretches(from, to))
        if (first < end) return coding[place[part.glyphs[first].glyph]].font;
    return UINT32_MAX;
}

// What comes before a part's glyphs: a text matrix of the stand-in's scale
// at the page's origin (each part of a run stands alone), and the font of
// its first glyph.
void appendPrefix(const std::string& matrix, const std::string* fontName, std::vector<uint8_t>& out) {
    const auto append = [&](View piece) { out.insert(out.end(), piece.begin(), piece.end()); };
    append(matrix);
    append("0 0 Tm\n");
    if (!fontName) return;
    append("/");
    append(*fontName);
    append(" 1 Tf\n");
}

// The glyphs from `from` to `to` (counted along the segments) after the
// part's prefix, which set the font `font`; `cuts` gets the places between
// operators about every kCutEvery bytes.
void writeGlyphs(const Placement& p, const PlacedGlyphs& part, const Coded& coded, const std::vector<Coding>& coding,
                 size_t from, size_t to, uint32_t font, TextBuffer& out, std::vector<size_t>& cuts) {
    TextWriter writer(out);
    int64_t lineX = 0, lineY = 0, penX = 0, unadjustedX = 0;
    bool started = false;
    size_t lastCut = out.size();
    const PlacedGlyphList& glyphs = part.glyphs;
    const std::vector<GraphicsPoint>& origins = part.origins;
    const double perUnitX = p.xx / PlacedGlyphs::kUnitsPerPoint, perUnitY = p.yy / PlacedGlyphs::kUnitsPerPoint;
    uint32_t label = UINT32_MAX;
    double labelX = 0, labelY = 0;
    int64_t baseline = 0;
    // Read through pointers of the loop's own: its stores of text bytes
    // would otherwise make it read the containers' pointers again each time.
    const PlacedGlyph* const placed = glyphs.data();
    const GraphicsPoint* const labelOrigins = origins.data();
    const uint32_t* const placeOf = p.place->data();
    const Coding* const codings = coding.data();
    // A glyph that neither moves, adjusts nor changes the font follows the
    // open string's last code.
    TextTail tail(out);
    for (const auto& [first, end] : part.stretches(from, to)) {
        for (size_t k = first; k < end; ++k) {
            const PlacedGlyph& g = placed[k];
            const Coding& c = codings[placeOf[g.glyph]];
            if (g.label != label) {
                label = g.label;
                labelX = labelOrigins[label].x * p.xx + p.x0, labelY = labelOrigins[label].y * p.yy + p.y0;
                baseline = toMillionths(labelY);
            }
            const int64_t x = toMillionths(labelX + g.advance * perUnitX);
            const int64_t y = g.rise == 0 ? baseline : toMillionths(labelY + g.rise * perUnitY);
            const bool moves =
                !started || std::llabs(y - lineY) > kTolerance || std::llabs(x - unadjustedX) > kNewLineFrom;
            const bool adjusts = !moves && std::llabs(penX - x) >= kLeastAdjustment * 1000 - 500;
            if (!moves && !adjusts && c.font == font) {
                tail.putShort(c.code, c.length);
            } else {
                tail.keep();
                if (c.font != font) {
                    font = c.font;
                    writer.setFont(coded.fontNames[font]);
                }
                if (moves) {
                    // Between a label's strings and the next move the text stands between operators.
                    if (out.size() - lastCut >= kCutEvery) {
                        writer.endStrings();
                        cuts.push_back(lastCut = out.size());
                    }
                    writer.move(x - lineX, y - lineY);
                    lineX = penX = unadjustedX = x, lineY = y;
                    started = true;
                } else if (adjusts) {
                    const int64_t thousandths = (penX - x + (penX >= x ? 500 : -500)) / 1000;
                    writer.adjust(thousandths);
                    penX -= thousandths * 1000;
                }
                writer.code(c.code, c.length, coded.codeBytes[font]);
            }
            penX += c.advance;
            unadjustedX += c.advance;
        }
    }
    tail.keep();
    writer.endStrings();
}

// From the run's user space (`xx`, `yy`, `x0`, `y0` to device space) to the
// text space of a matrix that scales by `a` and `d`.
Placement placementOf(const std::vector<uint32_t>& place, const std::vector<double>& advances,
                      const double (&toDevice)[4], double a, double d) {
    Placement p{&place, {}, toDevice[0] / a * double(kUnit), toDevice[1] / d * double(kUnit),
                toDevice[2] / a * double(kUnit), toDevice[3] / d * double(kUnit)};
    for (const double advance : advances) p.advances.push_back(std::llround(advance * p.xx));
    return p;
}

// Each different glyph's advance, font and code as the writing reads them.
std::vector<Coding> codingOf(const Placement& p, const Coded& coded) {
    std::vector<Coding> coding(coded.code.size());
    for (size_t k = 0; k < coding.size(); ++k) {
        TextBuffer text;
        pdftext::appendCode(text, coded.code[k], coded.codeBytes[coded.font[k]]);
        coding[k].advance = p.advances[k];
        coding[k].font = coded.font[k];
        coding[k].length = uint32_t(text.size());
        std::memcpy(coding[k].code, text.view().data(), text.size());
    }
    return coding;
}

}  // namespace

// A part of a run's text without its prefix, and places in it between operators.
struct GraphicsPDFText::WrittenPart {
    TextBuffer text;
    std::vector<size_t> cuts;
    uint32_t font = UINT32_MAX;  // its first glyph's
};

namespace {

using WrittenParts = std::vector<GraphicsPDFText::WrittenPart>;

// The run's `parts` parts, `threads` of them written at once.
WrittenParts writeParts(const Placement& p, const PlacedGlyphs& glyphs, const Coded& coded, int parts, int threads) {
    const size_t count = glyphs.count();
    const std::vector<Coding> coding = codingOf(p, coded);
    WrittenParts written(static_cast<size_t>(parts));
    threads = std::clamp(threads, 1, parts);
    KeptThreads::run(threads, [&](int thread) {
        for (int part = thread; part < parts; part += threads) {
            // Each part fills a buffer of its own: their counts, side by side, would share a cache line.
            GraphicsPDFText::WrittenPart w;
            const size_t from = count * size_t(part) / size_t(parts), to = count * size_t(part + 1) / size_t(parts);
            w.text.room((to - from) * 3 + 64);
            w.font = firstFont(glyphs, *p.place, coding, from, to);
            writeGlyphs(p, glyphs, coded, coding, from, to, w.font, w.text, w.cuts);
            written[size_t(part)] = std::move(w);
        }
    });
    return written;
}

// The parts one after another, each after its prefix; where each part
// starts, and the places within the parts, are added to `cuts`.
void joinParts(const Coded& coded, const WrittenParts& written, std::vector<uint8_t>& out, std::vector<size_t>& cuts) {
    size_t total = out.size();
    for (const GraphicsPDFText::WrittenPart& part : written) total += part.text.size() + 64;
    out.reserve(std::max(total, out.capacity()));
    for (const GraphicsPDFText::WrittenPart& part : written) {
        cuts.push_back(out.size());
        appendPrefix(coded.matrix, part.font == UINT32_MAX ? nullptr : &coded.fontNames[part.font], out);
        const size_t at = out.size();
        for (const size_t cut : part.cuts) cuts.push_back(at + cut);
        out.insert(out.end(), part.text.view().begin(), part.text.view().end());
    }
}

// What a stand-in most likely says of its run: one font of one-byte codes,
// each glyph coded by its character, the text matrix the scaled font's with
// the page's y going up.
Coded likelyCoded(const std::vector<uint32_t>& codes, double scaleX, double scaleY) {
    Coded coded;
    coded.a = scaleX, coded.d = -scaleY;
    coded.fontNames = {std::string()};
    coded.codeBytes = {1};
    coded.font.assign(codes.size(), 0);
    coded.code = codes;
    return coded;
}

// Whether text written with `likely` is the text of the run `coded` reads:
// the same codes and the same scale (the matrix and the font's name stand
// in the parts' prefixes).
bool writesAlike(const Coded& coded, const Coded& likely) {
    return coded.a == likely.a && coded.d == likely.d && coded.fontNames.size() == 1 &&
           coded.codeBytes == likely.codeBytes && coded.font == likely.font && coded.code == likely.code;
}

}  // namespace

void GraphicsPDFText::writeAheadWhile(const std::function<void()>& finish) {
    bool any = false;
    for (const Run& run : runs_) any = any || !run.likelyCodes.empty();
    // Processors beside the one that finishes; none where this thread's
    // work takes one part (work already spread over the processors).
    const int spare = partsFor(processorsAvailable(), 1) - 1;
    if (!writesAhead || !any || spare < 1) {
        finish();
        return;
    }
    runInParts(2, [&](int part) {
        if (part == 0) finish();
        else writeAhead(spare);
    });
}

void GraphicsPDFText::writeAhead(int threads) {
    for (Run& run : runs_) {
        if (run.likelyCodes.empty()) continue;
        try {
            const Coded likely = likelyCoded(run.likelyCodes, run.scaleX, run.scaleY);
            const Placement p = placementOf(run.place, run.advances, run.toDevice, likely.a, likely.d);
            const int parts = partsFor(int64_t(run.glyphs.count()), kGlyphsPerPart);
            run.ahead = std::make_shared<const WrittenParts>(writeParts(p, run.glyphs, likely, parts, threads));
        } catch (...) {
            // Written when the document's codes are read, as without a guess.
            run.ahead.reset();
        }
    }
}

bool GraphicsPDFText::substitute(const uint8_t* data, size_t length, const GraphicsPDFFonts& fonts,
                                 std::vector<uint8_t>& out, bool& found, std::vector<size_t>& cuts,
                                 const std::vector<size_t>& inputCuts) const {
    found = false;
    cuts.clear();
    const View text(reinterpret_cast<const char*>(data), length);
    size_t copied = 0, search = 0;
    auto append = [&](View piece) { out.insert(out.end(), piece.begin(), piece.end()); };
    // The text from `copied` to `to` as it was, with the cuts inside it.
    auto nextCut = inputCuts.begin();
    auto keepAsItWas = [&](size_t to) {
        const size_t base = out.size();
        append(text.substr(copied, to - copied));
        for (; nextCut != inputCuts.end() && *nextCut < to; ++nextCut)
            if (*nextCut > copied) cuts.push_back(base + (*nextCut - copied));
    };
    while (const auto mark = pdfmarks::nextMark(text, search, "rg", pdfmarks::kTextGreen, runs_.size())) {
        const Run& run = runs_[mark->index];
        // The state cairo sets with the colour (its opacity) comes before the text object.
        size_t textAt = mark->after;
        int between = 0;
        for (Token t = pdftokens::next(text, textAt); t.text != "BT"; t = pdftokens::next(text, textAt))
            if (t.kind == Kind::End || t.kind == Kind::Bad || t.kind == Kind::String || ++between > kMostBetween)
                return false;
        const size_t beginAt = textAt - 2;
        Coded coded;
        if (!readStandIn(text, textAt, run.distinct.size(), fonts, run.firstX, run.firstY, coded)) return false;
        if (!found) out.reserve(length + 3 * run.glyphs.count());
        found = true;
        keepAsItWas(mark->at);
        append(run.colour);
        out.push_back(' ');
        append(text.substr(mark->operatorAt, beginAt - mark->operatorAt));
        append("BT\n");
        if (run.ahead && writesAlike(coded, likelyCoded(run.likelyCodes, run.scaleX, run.scaleY))) {
            joinParts(coded, *run.ahead, out, cuts);
            ++keptAhead;
        } else {
            const int parts = partsFor(int64_t(run.glyphs.count()), kGlyphsPerPart);
            const Placement p = placementOf(run.place, run.advances, run.toDevice, coded.a, coded.d);
            joinParts(coded, writeParts(p, run.glyphs, coded, parts, parts), out, cuts);
        }
        append("ET");
        copied = search = textAt;
    }
    if (found) keepAsItWas(length);
    return true;
}

}  // namespace platform
