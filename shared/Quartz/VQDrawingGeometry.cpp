/*
 * Combines and tests rectangles for the drawing tree and turns numbers, points and rectangles into
 * text and back. Numbers take one of two routes: six significant digits for SVG output, through a
 * fast path that hands doubtful cases to the general formatter, and seventeen digits for the brace
 * texts, which numbersIn reads back. The rectangle functions share one emptiness test, so an empty
 * operand is sorted out before any edges are compared. Nothing here keeps state between calls.
 */
#include "shared/Quartz/VQDrawingGeometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "shared/Variables/VQContainerTextForm.h"

// The comparisons are negated so that a NaN width or height counts as empty too; a plain "<= 0"
// would let it through.
bool VQDrawingRectIsEmpty(const VQRect& r) { return !(r.width > 0) || !(r.height > 0); }

VQRect VQDrawingRectUnion(const VQRect& a, const VQRect& b) {
    const bool ea = VQDrawingRectIsEmpty(a), eb = VQDrawingRectIsEmpty(b);
    if (ea && eb) return VQRect{};
    if (ea) return b;
    if (eb) return a;
    double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    double x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

VQRect VQDrawingRectIntersection(const VQRect& a, const VQRect& b) {
    if (VQDrawingRectIsEmpty(a) || VQDrawingRectIsEmpty(b)) return VQRect{};
    double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    double x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // For {0, 0, 10, 10} and {5, 5, 10, 10} the edges are 5 and 10 on both axes, giving {5, 5, 5,
    // 5}. Equal edges, as in rectangles that touch, end here.
    if (!(x1 > x0) || !(y1 > y0)) return VQRect{};
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

bool VQDrawingRectIntersects(const VQRect& a, const VQRect& b) {
    return !VQDrawingRectIsEmpty(VQDrawingRectIntersection(a, b));
}

bool VQDrawingRectContainsPoint(const VQRect& r, _Point2D p) {
    // The far edges are left out, so a point on the border shared by two adjoining rectangles
    // belongs to one of them, not both.
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool VQDrawingRectContainsRect(const VQRect& r, const VQRect& inner) {
    if (VQDrawingRectIsEmpty(inner)) return false;
    return inner.x >= r.x && inner.y >= r.y && inner.x + inner.width <= r.x + r.width &&
           inner.y + inner.height <= r.y + r.height;
}

VQRect VQDrawingRectInset(const VQRect& r, double dx, double dy) {
    // Shrinking by more than half the size leaves a negative width or height, which the other
    // functions treat as empty.
    return VQRect{r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

namespace {

// "%g" of a number of 1e-4 ≤ |value| < 1e5 (six significant digits, the
// point where its decade puts it, no trailing zeros) into at least 16 bytes,
// answering its length; 0 outside that range, where the rounding carries into
// the next decade and where the digit dropped lies within 1e-6 of a half:
// there the general formatter's exact rounding decides. The scaled value is
// within 1e-9 of the number's exact decimal, so every other case rounds as it does.
size_t sixDigitsInto(char* out, double value) {
    // Both tables are indexed by e + 4, so they must keep the same length and order: each decade
    // times its factor is 1e5.
    static constexpr double kDecades[] = {1e-4, 1e-3, 1e-2, 1e-1, 1, 1e1, 1e2, 1e3, 1e4};
    static constexpr double kToSixDigits[] = {1e9, 1e8, 1e7, 1e6, 1e5, 1e4, 1e3, 1e2, 1e1};
    const double a = std::fabs(value);
    // Zero, NaN and infinities fail this test as well and go to the general formatter.
    if (!(a >= 1e-4 && a < 1e5)) return 0;
    int e = 4;  // the decade: 10^e ≤ a < 10^(e+1)
    while (e > -4 && a < kDecades[e + 4]) --e;
    // 123.456 has e = 2 and becomes 123456, written "123.456"; 0.05 has e = -2 and becomes 500000,
    // which is cut to one digit and written "0.05".
    const double scaled = a * kToSixDigits[e + 4];
    // The product is itself rounded and could land just outside the six-digit range next to a
    // power of ten; such values are left to the fallback.
    if (!(scaled >= 1e5 && scaled < 1e6)) return 0;
    const double whole = std::floor(scaled), rest = scaled - whole;
    if (std::fabs(rest - 0.5) < 1e-6) return 0;
    long digits = static_cast<long>(whole) + (rest > 0.5 ? 1 : 0);
    // 9.999997 scales to 999999.7 and rounds up to 1000000, a seventh digit that d has no room
    // for.
    if (digits >= 1000000) return 0;
    char d[6];
    for (int i = 5; i >= 0; --i, digits /= 10) d[i] = static_cast<char>('0' + digits % 10);
    int last = 5;  // the last digit kept: trailing zeros go
    while (last > 0 && d[last] == '0') --last;
    char* p = out;
    if (value < 0) *p++ = '-';
    if (e >= 0) {
        // Zeros before the point are written even when they lie past last: 1200 keeps the digits
        // "12" but still prints four places, and no point follows because last is not beyond e.
        for (int i = 0; i <= e; ++i) *p++ = d[i];
        if (last > e) {
            *p++ = '.';
            for (int i = e + 1; i <= last; ++i) *p++ = d[i];
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = 0; i < -e - 1; ++i) *p++ = '0';
        for (int i = 0; i <= last; ++i) *p++ = d[i];
    }
    return static_cast<size_t>(p - out);
}

}  // namespace

std::string VQDrawingNumber(double value) {
    // The longest text is a minus sign, "0.000" and six digits, twelve characters in all. No
    // terminator is written, so the length must travel with the buffer.
    char buffer[16];
    if (const size_t n = sixDigitsInto(buffer, value)) return std::string(buffer, n);
    return VQTextG(value, 6);
}

void VQAppendDrawingNumber(std::string& out, double value) {
    char buffer[16];
    if (const size_t n = sixDigitsInto(buffer, value)) out.append(buffer, n);
    else out += VQTextG(value, 6);
}

namespace {

// Exact enough that every double reads back unchanged.
std::string exact(double v) { return VQTextG(v, 17); }

// All numbers of a text in order, each parsed in the C locale.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        // The letters admit "inf" and "nan" in either case. A letter that starts no number fails
        // to parse and is stepped over like a brace or comma.
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'n' ||
            *p == 'I' || *p == 'N') {
            double v = 0;
            // std::from_chars does not accept a leading plus, so it is skipped first.
            const char* start = *p == '+' ? p + 1 : p;
            auto r = std::from_chars(start, end, v);
            if (r.ec == std::errc() || r.ec == std::errc::result_out_of_range) {
                // On a range error std::from_chars leaves v as it was, so std::strtod supplies the
                // overflowed or underflowed value for the same characters.
                if (r.ec == std::errc::result_out_of_range) v = std::strtod(std::string(start, r.ptr).c_str(), nullptr);
                out.push_back(v);
                p = r.ptr;
                continue;
            }
        }
        ++p;
    }
    return out;
}

} // namespace

std::string VQDrawingPointText(_Point2D p) { return "{" + exact(p.x) + ", " + exact(p.y) + "}"; }

std::string VQDrawingSizeText(double width, double height) { return "{" + exact(width) + ", " + exact(height) + "}"; }

std::string VQDrawingRectText(const VQRect& r) {
    return "{" + VQDrawingPointText({r.x, r.y}) + ", " + VQDrawingSizeText(r.width, r.height) + "}";
}

std::optional<_Point2D> VQDrawingPointFromText(const std::string& text) {
    if (text.find('{') == std::string::npos) return std::nullopt;
    auto n = numbersIn(text);
    // Padding makes the indexing below valid for short texts: "{5}" reads as (5, 0). Numbers
    // beyond those needed are ignored.
    n.resize(std::max<size_t>(n.size(), 2), 0.0);
    return _Point2D{n[0], n[1]};
}

std::optional<VQRect> VQDrawingRectFromText(const std::string& text) {
    if (text.find('{') == std::string::npos) return std::nullopt;
    auto n = numbersIn(text);
    n.resize(std::max<size_t>(n.size(), 4), 0.0);
    return VQRect{n[0], n[1], n[2], n[3]};
}

std::string xmlEscapeString(const std::string& text) {
    bool plain = text.find_first_of("&<>\"'") == std::string::npos;
    // The byte must be unsigned here: where char is signed, the bytes of UTF-8 letters would be
    // negative and look like control characters.
    for (unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') plain = false;
    if (plain) return text;
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
            // Control characters have no place in XML at all.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
        }
    }
    return out;
}

std::string VQSVGImageElement(const std::string& indent, const VQRect& r, double shiftYBy,
                              const std::string& attributes, const std::string& href) {
    // SVG measures y downwards from the top edge, so the upper edge r.y + r.height is what gets
    // flipped: with shiftYBy 100, y 20 and height 30 the image starts at 50. The attributes and
    // href go in exactly as given, without escaping.
    return indent + "<image x=\"" + VQDrawingNumber(r.x) + "\" y=\"" + VQDrawingNumber(shiftYBy - (r.y + r.height)) +
           "\" width=\"" + VQDrawingNumber(r.width) + "\" height=\"" + VQDrawingNumber(r.height) + "\"" + attributes +
           "  xlink:href=\"" + href + "\"/>\n";
}
