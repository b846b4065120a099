/*
 * Keeps the text of large strokes and the offsets of form copies while cairo draws one marked line
 * for each, then puts them into the finished content stream. strokeLater and copyFormLater draw
 * the line and append to paths_; the entry's index is held in the line's green, so entries must
 * keep their places. substitute reads that index back, compares the line's six tokens with those
 * stored, and writes the entry's text or, through appendCopies, the copies of the form painted
 * before it. Line ends are rounded to 1/256 units first, so that the tokens can match character by
 * character.
 */
#include "platform/GraphicsContext/GraphicsPDFPaths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/GraphicsContext/GraphicsPDFMarks.h"
#include "platform/GraphicsContext/GraphicsPDFNumbers.h"
#include "platform/GraphicsContext/GraphicsPDFTokens.h"
#include "platform/Threads/ParallelParts.h"

namespace platform {

namespace {

using View = std::string_view;

// cairo's fixed-point coordinates hold 24 bits before the point.
constexpr double kLargestFixed = double(int64_t(1) << 31);

// How far apart the places between copies that the stream may be cut at are.
constexpr size_t kCopiesCutEvery = size_t(64) << 10;
// Copies a thread writes the lines of, at least.
constexpr int64_t kCopiesPerPart = 16384;

using pdftokens::isSpace;

// Reads the token from `at` on (whitespace skipped first); empty at the end.
View tokenAt(View text, size_t& at, size_t& start) {
    while (at < text.size() && isSpace(text[at])) ++at;
    start = at;
    while (at < text.size() && !isSpace(text[at])) ++at;
    return text.substr(start, at - start);
}

}  // namespace

void GraphicsPDFPaths::appendFixed(std::string& out, int64_t value) {
    const bool negative = value < 0;
    // Negating as unsigned is defined for the smallest int64_t too.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    // value / 256 in thousandths is magnitude * 125 / 32.
    const uint64_t scaled = magnitude * 125;
    // Value 1 gives 125 / 32 = 3 with rest 29, which rounds up to 4 thousandths: 0.004.
    uint64_t thousandths = scaled >> 5;
    const uint64_t rest = scaled & 31;
    // A rest of 16 is exactly half. Value 16 gives 62 and a half and stays at the even 62 (0.062);
    // value 48 gives 187 and a half and goes up to 188 (0.188).
    if (rest > 16 || (rest == 16 && (thousandths & 1))) ++thousandths;
    char text[40];
    const auto signedThousandths = negative ? -int64_t(thousandths) : int64_t(thousandths);
    out.append(text, pdfnumbers::decimal(text, signedThousandths, 3));
}

bool GraphicsPDFPaths::strokeLater(cairo_t* cr, size_t segmentsAdded) {
    if (segmentsAdded < kFromSegments || paths_.size() >= pdfmarks::kMostOfAKind) return false;
    if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) return false;
    cairo_pattern_t* source = cairo_get_source(cr);
    double red, green, blue, alpha;
    // This fails for gradients and images, which have no single colour that could be written in
    // place of the mark.
    if (cairo_pattern_get_rgba(source, &red, &green, &blue, &alpha) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (std::fabs(m.xx) != 1 || std::fabs(m.yy) != 1 || m.xy != 0 || m.yx != 0) return false;
    cairo_path_t* path = cairo_copy_path(cr);
    if (!path || path->status != CAIRO_STATUS_SUCCESS) {
        if (path) cairo_path_destroy(path);
        return false;
    }
    Path p;
    // A move or a line takes two elements of the array, a header and a point, so this sets aside
    // 18 characters a point.
    p.text.reserve(size_t(path->num_data) * 9);
    int64_t x = 0, y = 0, minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false, usable = true;
    for (int i = 0; usable && i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_type_t type = path->data[i].header.type;
        const cairo_path_data_t& point = path->data[i + 1];
        // Page coordinates in 1/256 units, rounded before they are formatted: 10.3 becomes 2636.8,
        // then 2637, and is written as 10.301. Formatting 10.3 directly would give other text than
        // the fixed-point value does.
        const double px = std::nearbyint((m.xx * point.point.x + m.x0) * 256);
        const double py = std::nearbyint((m.yy * point.point.y + m.y0) * 256);
        usable = (type == CAIRO_PATH_MOVE_TO || type == CAIRO_PATH_LINE_TO) && std::fabs(px) < kLargestFixed &&
                 std::fabs(py) < kLargestFixed;
        if (!usable) break;
        // A line back to where it stands is one cairo writes in its own way (as a dot for some caps).
        if (type == CAIRO_PATH_LINE_TO && int64_t(px) == x && int64_t(py) == y) usable = false;
        // Points are compared after rounding, so two that differ by less than the grid can show
        // also count as repeated.
        x = int64_t(px), y = int64_t(py);
        if (!p.text.empty()) p.text += '\n';
        appendFixed(p.text, x);
        p.text += ' ';
        appendFixed(p.text, y);
        p.text += type == CAIRO_PATH_MOVE_TO ? " m" : " l";
        minX = any ? std::min(minX, x) : x, maxX = any ? std::max(maxX, x) : x;
        minY = any ? std::min(minY, y) : y, maxY = any ? std::max(maxY, y) : y;
        any = true;
    }
    cairo_path_destroy(path);
    if (!usable || !any || (minX == maxX && minY == maxY)) return false;

    auto fixedText = [](int64_t v) {
        std::string token;
        appendFixed(token, v);
        return token;
    };
    // The same rounded corners are drawn below; substitute looks for exactly these six tokens
    // after the mark.
    p.standIn = {fixedText(minX), fixedText(minY), "m", fixedText(maxX), fixedText(maxY), "l"};
    pdfmarks::appendColour(p.colour, red, green, blue);

    // Setting the marking colour makes the context drop its own reference to the source, so one is
    // held here until the source is set again.
    cairo_pattern_reference(source);
    cairo_new_path(cr);
    // Undoes the transformation: a factor of 1 or -1 is its own inverse. With yy = -1 and y0 =
    // 800, page y 100 becomes (100 - 800) * -1 = 700, which cairo maps back to 100.
    cairo_move_to(cr, (double(minX) / 256 - m.x0) * m.xx, (double(minY) / 256 - m.y0) * m.yy);
    cairo_line_to(cr, (double(maxX) / 256 - m.x0) * m.xx, (double(maxY) / 256 - m.y0) * m.yy);
    cairo_set_source_rgba(cr, pdfmarks::kRed, pdfmarks::kStrokeGreen + double(paths_.size()) * pdfmarks::kStep,
                          pdfmarks::kBlue, alpha);
    cairo_stroke(cr);
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
    paths_.push_back(std::move(p));
    return true;
}

bool GraphicsPDFPaths::copyFormLater(cairo_t* cr, double ux0, double uy0, double ux1, double uy1,
                                     std::vector<double> offsets) {
    if (paths_.size() >= pdfmarks::kMostOfAKind) return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (std::fabs(m.xx) != 1 || std::fabs(m.yy) != 1 || m.xy != 0 || m.yx != 0) return false;
    const double ax = std::nearbyint((m.xx * ux0 + m.x0) * 256), ay = std::nearbyint((m.yy * uy0 + m.y0) * 256);
    const double bx = std::nearbyint((m.xx * ux1 + m.x0) * 256), by = std::nearbyint((m.yy * uy1 + m.y0) * 256);
    // Written as a negated comparison so that a NaN is refused as well, before the conversion to
    // int64_t.
    for (double v : {ax, ay, bx, by})
        if (!(std::fabs(v) < kLargestFixed)) return false;
    if (ax == bx && ay == by) return false;
    auto fixedText = [](int64_t v) {
        std::string token;
        appendFixed(token, v);
        return token;
    };
    Path p;
    p.copyOffsets = std::move(offsets);
    const int64_t x0 = int64_t(ax), y0 = int64_t(ay), x1 = int64_t(bx), y1 = int64_t(by);
    p.standIn = {fixedText(x0), fixedText(y0), "m", fixedText(x1), fixedText(y1), "l"};
    p.colour = "0 0 0";
    cairo_pattern_t* source = cairo_pattern_reference(cairo_get_source(cr));
    // Width and source are restored after the stroke. The current path is not: it is cleared here
    // and again by the stroke.
    const double width = cairo_get_line_width(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, (double(x0) / 256 - m.x0) * m.xx, (double(y0) / 256 - m.y0) * m.yy);
    cairo_line_to(cr, (double(x1) / 256 - m.x0) * m.xx, (double(y1) / 256 - m.y0) * m.yy);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, pdfmarks::kRed, pdfmarks::kStrokeGreen + double(paths_.size()) * pdfmarks::kStep,
                          pdfmarks::kBlue, 1);
    cairo_stroke(cr);
    cairo_set_line_width(cr, width);
    cairo_set_source(cr, source);
    cairo_pattern_destroy(source);
    paths_.push_back(std::move(p));
    return true;
}

bool GraphicsPDFPaths::appendCopies(View text, size_t before, const std::vector<double>& offsets,
                                    std::vector<size_t>& cuts, std::vector<uint8_t>& out) {
    // The painting: "q", its operators up to "e f cm", to "Do", to "Q".
    const size_t doAt = text.rfind(" Do", before);
    if (doAt == View::npos) return false;
    const size_t cmAt = text.rfind(" cm", doAt);
    const size_t qAt = cmAt == View::npos ? View::npos : text.rfind("q\n", cmAt);
    const size_t endAt = text.find("Q", doAt);
    // The painting's Q has to come before the mark, or the Do found belongs to something not yet
    // closed there.
    if (qAt == View::npos || endAt == View::npos || endAt > before) return false;
    // The last two operands of "cm": where the first copy stands.
    size_t fEnd = cmAt;
    // In "1 0 0 1 10 20 cm" the search goes backwards from the operator: first the space before 20
    // (f), then the one before 10 (e).
    size_t fStart = text.rfind(' ', fEnd - 1);
    if (fStart == View::npos || fStart <= qAt) return false;
    size_t eStart = text.rfind(' ', fStart - 1);
    if (eStart == View::npos || eStart <= qAt) return false;
    ++eStart;
    double e = 0, f = 0;
    const View eText = text.substr(eStart, fStart - eStart), fText = text.substr(fStart + 1, fEnd - fStart - 1);
    if (std::from_chars(eText.data(), eText.data() + eText.size(), e).ec != std::errc() ||
        std::from_chars(fText.data(), fText.data() + fText.size(), f).ec != std::errc())
        return false;
    // head runs from the q to just before e, with the space after the fourth operand; tail runs
    // from the space before cm through the Q. With e = 10, f = 20 and an offset of 5, -3 a copy
    // reads head, "15 17", tail.
    const View head = text.substr(qAt, eStart - qAt), tail = text.substr(fEnd, endAt + 1 - fEnd);
    // Each copy's line is at most this long: the painting and two numbers.
    const size_t widest = head.size() + tail.size() + 2 * 24 + 2;
    const int64_t copies = static_cast<int64_t>(offsets.size() / 2);
    // Written in parts at once, each into its own stretch of a buffer wide
    // enough for its widest lines, then closed up.
    const int parts = partsFor(copies, kCopiesPerPart);
    // Left uninitialised on purpose of size: the bytes copied out below are those counted in used,
    // which have been written.
    std::unique_ptr<char[]> lines(new char[size_t(copies) * widest]);
    std::vector<size_t> used(size_t(parts), 0);
    runInParts(parts, [&](int part) {
        // Neighbouring parts share a bound, so no copy is skipped or doubled: 10 copies in 3 parts
        // split at 0, 3, 6 and 10.
        const int64_t from = copies * part / parts, to = copies * (part + 1) / parts;
        char* const start = lines.get() + size_t(from) * widest;
        char* at = start;
        for (int64_t k = from; k < to; ++k) {
            at = std::copy(head.begin(), head.end(), at);
            at = pdfnumbers::decimal(at, std::llround((e + offsets[size_t(2 * k)]) * 1000), 3);
            *at++ = ' ';
            at = pdfnumbers::decimal(at, std::llround((f + offsets[size_t(2 * k + 1)]) * 1000), 3);
            at = std::copy(tail.begin(), tail.end(), at);
            *at++ = '\n';
        }
        // Each part writes its own element and its own stretch of lines, so no lock is needed.
        used[size_t(part)] = size_t(at - start);
    });
    size_t total = 0;
    for (const size_t u : used) total += u;
    out.reserve(out.size() + total);
    for (int part = 0; part < parts; ++part) {
        const int64_t from = copies * part / parts;
        const char* const start = lines.get() + size_t(from) * widest;
        const char* const end = start + used[size_t(part)];
        // Cut places: after a line, about every kCopiesCutEvery bytes.
        for (const char* line = start; line < end;) {
            const size_t span = std::min<size_t>(kCopiesCutEvery, size_t(end - line));
            const char* stop = line + span;
            // A newline is found whenever stop lies before end, because the last byte of a part's
            // stretch is one. Cutting just after it keeps numbers and operators whole.
            if (stop < end) stop = static_cast<const char*>(std::memchr(stop, '\n', size_t(end - stop))) + 1;
            out.insert(out.end(), line, stop);
            // Cuts are positions in out, counted from its beginning, so whatever out already held
            // is included.
            cuts.push_back(out.size());
            line = stop;
        }
    }
    return true;
}

// When no mark is found, out is left untouched and the caller goes on with its own data. After a
// return of false, out may hold part of a stream.
bool GraphicsPDFPaths::substitute(const uint8_t* data, size_t length, std::vector<uint8_t>& out, bool& found,
                                  std::vector<size_t>& cuts) const {
    found = false;
    cuts.clear();
    const View text(reinterpret_cast<const char*>(data), length);
    size_t copied = 0, search = 0;
    auto append = [&](View piece) { out.insert(out.end(), piece.begin(), piece.end()); };
    while (const auto mark = pdfmarks::nextMark(text, search, "RG", pdfmarks::kStrokeGreen, paths_.size())) {
        const Path& p = paths_[mark->index];
        size_t at = mark->after, start = 0;
        // The style operators cairo writes before the stand-in's line, which begins two operands before its "m".
        size_t operands[2] = {0, 0};
        View token;
        int tokens = 0;
        // Keeps the starts of the last two tokens seen. In "RG 1 w 10 20 m" they are those of 10
        // and 20 when m is reached, so "1 w" counts as style and is kept. The limit of 4096 tokens
        // ends the search in a stream that has no such line.
        while (!(token = tokenAt(text, at, start)).empty() && token != "m" && ++tokens < 4096) {
            operands[0] = operands[1];
            operands[1] = start;
        }
        if (token != "m" || tokens < 2) return false;
        size_t check = operands[0], unused = 0;
        for (const std::string& expected : p.standIn)
            if (tokenAt(text, check, unused) != expected) return false;
        // Room for the copies' lines too (reserved, not yet touched), so that
        // the stream is not moved while it grows.
        if (!found) {
            size_t copies = 0;
            for (const Path& each : paths_) copies += each.copyOffsets.size() / 2;
            out.reserve(length + 64 * paths_.size() + 80 * copies);
        }
        found = true;
        append(text.substr(copied, mark->at - copied));
        append(p.colour);
        out.push_back(' ');
        append(text.substr(mark->operatorAt, operands[0] - mark->operatorAt));
        if (!p.copyOffsets.empty()) {
            // The form is looked for in the input before the mark, not in out, so earlier
            // replacements do not affect the search.
            if (!appendCopies(text, mark->at, p.copyOffsets, cuts, out)) return false;
            // What strokes the stand-in then strokes a lone move: nothing.
            append("0 0 m");
        } else {
            append(p.text);
        }
        // The stroke operator after the l is thus copied from the input and paints the path
        // written in the line's place.
        copied = search = check;
    }
    if (found) append(text.substr(copied));
    return true;
}

}  // namespace platform
