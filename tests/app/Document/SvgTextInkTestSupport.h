#pragma once
// The ink of the texts in an SVG file the exporter writes, measured with the
// fonts it names: each text's ink box with its four corners placed as the
// transforms of the groups around it place them (a turned label is a turned
// box), so that tests can tell whether labels touch and whether they are
// inside the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"

namespace document_test {

struct SvgPoint {
    double x, y;
};

// x' = a x + c y + e, y' = b x + d y + f.
struct SvgAffine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    SvgAffine then(const SvgAffine& inner) const {  // this applied after inner
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    SvgPoint apply(SvgPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

// A transform attribute of translate, rotate and scale steps; any other step fails the test.
inline SvgAffine svgTransform(const std::string& text) {
    SvgAffine m;
    const std::regex step("(\\w+)\\(([^)]*)\\)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), step); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        std::vector<double> v;
        std::string args = (*it)[2];
        std::replace(args.begin(), args.end(), ',', ' ');
        std::istringstream in(args);
        for (double x; in >> x;) v.push_back(x);
        SvgAffine s;
        if (name == "translate" && !v.empty()) {
            s.e = v[0];
            s.f = v.size() > 1 ? v[1] : 0;
        } else if (name == "rotate" && v.size() == 1) {
            const double t = v[0] * M_PI / 180;
            s = {std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0};
        } else if (name == "scale" && !v.empty()) {
            s.a = v[0];
            s.d = v.size() > 1 ? v[1] : v[0];
        } else {
            ADD_FAILURE() << "a transform the test cannot read: " << text;
        }
        m = m.then(s);
    }
    return m;
}

struct SvgInk {
    std::string text;
    size_t group = 0;  // the innermost group around the text (one per tick label)
    bool clipped = false;  // a group around it clips what it draws
    std::array<SvgPoint, 4> corners{};
    double left() const { return std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x}); }
    double right() const { return std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x}); }
    double top() const { return std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y}); }
    double bottom() const { return std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y}); }
};

inline std::string svgAttribute(const std::string& tag, const std::string& name) {
    std::smatch m;
    if (std::regex_search(tag, m, std::regex("\\s" + name + "=\"([^\"]*)\""))) return m[1];
    return "";
}

inline std::string svgUnescaped(std::string s) {
    for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::string(from).size(), to);
    return s;
}

// Every <text> of the part of a file, one element a line as the exporter
// writes them, in order.
inline std::vector<SvgInk> svgTextInks(const std::string& svg) {
    struct Frame {
        std::string family;
        double size = 0;
        SvgAffine m;
        size_t serial = 0;
        bool clipped = false;
    };
    std::vector<Frame> stack{Frame{}};
    size_t serials = 0;
    std::vector<SvgInk> inks;
    std::istringstream lines(svg);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<g") != std::string::npos && line.find("/>") == std::string::npos &&
            (line.find("<g ") != std::string::npos || line.find("<g>") != std::string::npos)) {
            Frame inner = stack.back();
            if (const std::string family = svgAttribute(line, "font-family"); !family.empty()) inner.family = family;
            if (const std::string size = svgAttribute(line, "font-size"); !size.empty()) inner.size = std::atof(size.c_str());
            inner.m = stack.back().m.then(svgTransform(svgAttribute(line, "transform")));
            inner.serial = ++serials;
            inner.clipped = inner.clipped || !svgAttribute(line, "clip-path").empty();
            stack.push_back(inner);
        }
        if (const size_t at = line.find("<text "); at != std::string::npos) {
            // A long text is written over several lines: its words trimmed and joined by spaces.
            for (std::string more; line.find("</text>") == std::string::npos && std::getline(lines, more);) {
                const size_t first = more.find_first_not_of(" \t");
                if (first == std::string::npos) continue;
                line += (line.back() == '>' ? "" : " ") + more.substr(first);
            }
            const Frame& f = stack.back();
            const std::string own = svgAttribute(line, "font-size");
            auto font = platform::GraphicsFont::named(f.family, own.empty() ? f.size : std::atof(own.c_str()));
            EXPECT_TRUE(font) << f.family;
            const size_t open = line.find('>', at), close = line.rfind("</text>");
            if (font && open != std::string::npos && close != std::string::npos && close > open) {
                SvgInk ink;
                ink.text = svgUnescaped(line.substr(open + 1, close - open - 1));
                ink.group = f.serial;
                ink.clipped = f.clipped;
                const auto e = platform::GraphicsContext::measureText(ink.text, *font).ink;
                const double x = std::atof(svgAttribute(line, "x").c_str()), y = std::atof(svgAttribute(line, "y").c_str());
                const double l = x + e.x, r = x + e.x + e.width, t = y - e.y - e.height, b = y - e.y;
                const SvgAffine m = f.m.then(svgTransform(svgAttribute(line, "transform")));
                ink.corners = {m.apply({l, t}), m.apply({r, t}), m.apply({r, b}), m.apply({l, b})};
                if (e.width > 0 && e.height > 0) inks.push_back(ink);
            }
        }
        for (size_t at = line.find("</g>"); at != std::string::npos; at = line.find("</g>", at + 4))
            if (stack.size() > 1) stack.pop_back();
    }
    return inks;
}

// Whether two convex ink boxes share any point (no axis of their sides separates them).
inline bool svgInksOverlap(const SvgInk& p, const SvgInk& q) {
    for (const SvgInk* shape : {&p, &q})
        for (size_t k = 0; k < 4; ++k) {
            const SvgPoint a = shape->corners[k], b = shape->corners[(k + 1) % 4];
            const double nx = -(b.y - a.y), ny = b.x - a.x;
            if (nx == 0 && ny == 0) continue;
            double lo1 = INFINITY, hi1 = -INFINITY, lo2 = INFINITY, hi2 = -INFINITY;
            for (const SvgPoint& c : p.corners) lo1 = std::min(lo1, c.x * nx + c.y * ny), hi1 = std::max(hi1, c.x * nx + c.y * ny);
            for (const SvgPoint& c : q.corners) lo2 = std::min(lo2, c.x * nx + c.y * ny), hi2 = std::max(hi2, c.x * nx + c.y * ny);
            if (hi1 <= lo2 || hi2 <= lo1) return false;
        }
    return true;
}

// How far the ink of the texts in an SVG (or a group of it) reaches, SVG
// units (y down), each text turned as drawn; how many texts there are.
struct SvgTextReach {
    double top = INFINITY, bottom = -INFINITY, left = INFINITY, right = -INFINITY;
    int texts = 0;
};

inline SvgTextReach svgReachOfTexts(const std::string& svg) {
    SvgTextReach reach;
    for (const SvgInk& ink : svgTextInks(svg)) {
        reach.top = std::min(reach.top, ink.top());
        reach.bottom = std::max(reach.bottom, ink.bottom());
        reach.left = std::min(reach.left, ink.left());
        reach.right = std::max(reach.right, ink.right());
        ++reach.texts;
    }
    return reach;
}

}  // namespace document_test
