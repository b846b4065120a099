#include "shared/Quartz/VQDrawingGeometry.h"

#include <algorithm>
#include <charconv>
#include <vector>
#include <cstdlib>

#include "shared/Variables/VQContainerTextForm.h"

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
    if (!(x1 > x0) || !(y1 > y0)) return VQRect{};
    return VQRect{x0, y0, x1 - x0, y1 - y0};
}

bool VQDrawingRectIntersects(const VQRect& a, const VQRect& b) {
    return !VQDrawingRectIsEmpty(VQDrawingRectIntersection(a, b));
}

bool VQDrawingRectContainsPoint(const VQRect& r, _Point2D p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool VQDrawingRectContainsRect(const VQRect& r, const VQRect& inner) {
    if (VQDrawingRectIsEmpty(inner)) return false;
    return inner.x >= r.x && inner.y >= r.y && inner.x + inner.width <= r.x + r.width &&
           inner.y + inner.height <= r.y + r.height;
}

VQRect VQDrawingRectInset(const VQRect& r, double dx, double dy) {
    return VQRect{r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

std::string VQDrawingNumber(double value) { return VQTextG(value, 6); }

namespace {

// Exact enough that every double reads back unchanged.
std::string exact(double v) { return VQTextG(v, 17); }

// All numbers of a text in order, each parsed in the C locale.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'n' ||
            *p == 'I' || *p == 'N') {
            double v = 0;
            const char* start = *p == '+' ? p + 1 : p;
            auto r = std::from_chars(start, end, v);
            if (r.ec == std::errc() || r.ec == std::errc::result_out_of_range) {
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
    return indent + "<image x=\"" + VQDrawingNumber(r.x) + "\" y=\"" + VQDrawingNumber(shiftYBy - (r.y + r.height)) +
           "\" width=\"" + VQDrawingNumber(r.width) + "\" height=\"" + VQDrawingNumber(r.height) + "\"" + attributes +
           "  xlink:href=\"" + href + "\"/>\n";
}
