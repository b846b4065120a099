// Texts of several lines, boxes behind texts, and the table of glyph
// extents that makes the boxes fit the glyphs.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/VQExpression/VQExpressionText.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// The glyph extents of the fonts installed with the program, measured from
// their glyphs once: ordinary text (letters with ascenders and descenders)
// and digits, as fractions of the point size.
std::map<std::string, VQFontMetricsEntry> measuredTable() {
    std::map<std::string, VQFontMetricsEntry> table;
    for (const char* family : {"LiberationSans", "LiberationSerif", "LiberationMono"}) {
        for (const char* style : {"", "-Bold", "-Italic", "-BoldItalic"}) {
            platform::GraphicsFont::Ptr f = platform::GraphicsFont::named(std::string(family) + style, 100);
            // A font that comes back under another name is passed over, so the measured entries
            // describe the fonts they are filed under.
            if (!f || f->fontName() != std::string(family) + style) continue;
            const platform::GraphicsRect text = platform::GraphicsContext::measureText("AHMbdfhklgjpqy", *f).ink;
            const platform::GraphicsRect digits = platform::GraphicsContext::measureText("0123456789", *f).ink;
            // Ink from -21 with a height of 95 at 100 points gives -0.21 and 0.74; backgroundPath
            // multiplies these by its own point size.
            table[f->fontName()] = {{"Text Min", text.y / 100}, {"Text Max", (text.y + text.height) / 100},
                                    {"Number Min", digits.y / 100}, {"Number Max", (digits.y + digits.height) / 100}};
        }
    }
    return table;
}

// The functions below hold the lock whenever they touch the table. The fonts are measured when the
// object is made, on the first call of metricsTable.
struct MetricsTable {
    std::mutex lock;
    std::map<std::string, VQFontMetricsEntry> table = measuredTable();
};

MetricsTable& metricsTable() {
    static MetricsTable shared;
    return shared;
}

bool isBreakStart(char16_t c) { return c == u'\n' || c == u'\u2028' || c == u'\\'; }

double fontMetric(const VQDrawingStyleFont::Ptr& style, double (platform::GraphicsFont::*metric)() const) {
    platform::GraphicsFont::Ptr f = style ? VQTextLayoutFont(*style) : nullptr;
    return f ? ((*f).*metric)() : 0;
}

} // namespace

// ---- font metrics table ----

std::map<std::string, VQFontMetricsEntry> VQDrawingExpressionText::fontMetrics() {
    std::lock_guard<std::mutex> hold(metricsTable().lock);
    // The copy is made while the lock is held, so later changes to the table do not reach the
    // caller's map.
    return metricsTable().table;
}

void VQDrawingExpressionText::setFontMetrics(const std::map<std::string, VQFontMetricsEntry>& table) {
    std::lock_guard<std::mutex> hold(metricsTable().lock);
    metricsTable().table = table;
}

std::optional<VQFontMetricsEntry> VQDrawingExpressionText::fontMetricsForFontName(const std::string& name) {
    std::lock_guard<std::mutex> hold(metricsTable().lock);
    auto it = metricsTable().table.find(name);
    if (it == metricsTable().table.end()) return std::nullopt;
    return it->second;
}

void VQDrawingExpressionText::setFontMetricsForFontName(const VQFontMetricsEntry& entry, const std::string& name) {
    std::lock_guard<std::mutex> hold(metricsTable().lock);
    // Replaces the font's whole entry; a key left out makes backgroundPath fall back to its
    // default margin.
    metricsTable().table[name] = entry;
}

// ---- lines ----

std::optional<std::vector<std::string>> VQDrawingExpressionText::breakIntoLines(const std::string& utf8) {
    const std::u16string s = VQExpressionUTF16(utf8);
    // A typed break is "\n" followed by a blank or another backslash, so names such as "\nu" and
    // "\nabla" are not cut.
    const bool hasBreak = s.find(u'\n') != std::u16string::npos || s.find(u'\u2028') != std::u16string::npos ||
                          s.find(u"\\n ") != std::u16string::npos || s.find(u"\\n\\") != std::u16string::npos;
    if (!hasBreak) return std::nullopt;
    std::vector<std::string> lines;
    const size_t n = s.size();
    size_t a = 0, p = 0;
    while (true) {
        size_t f = p;
        while (f < n && !isBreakStart(s[f])) ++f;
        if (f >= n) {
            lines.push_back(VQExpressionUTF8(s.substr(a)));
            break;
        }
        size_t next;
        if (s[f] == u'\\') {
            if (f + 2 >= n || s[f + 1] != u'n' || (s[f + 2] != u' ' && s[f + 2] != u'\\')) {
                // Only the search position moves; a stays, so the backslash remains part of the
                // line.
                p = f + 1;  // no break
                continue;
            }
            lines.push_back(VQExpressionUTF8(s.substr(a, f - a)));
            // The blank belongs to the break, but a backslash starts the next line's first
            // command: "a\n\beta" gives "a" and "\beta".
            next = s[f + 2] == u' ' ? f + 3 : f + 2;
        } else {
            lines.push_back(VQExpressionUTF8(s.substr(a, f - a)));
            next = f + 1;
        }
        a = p = next;
        // A break at the very end adds no empty line, so "a" plus a line feed counts as one line;
        // two line feeds between letters do keep the empty line between them.
        if (p >= n) break;
    }
    return lines;
}

int64_t VQDrawingExpressionText::howManyLines(const std::string& text) {
    if (text.empty()) return 0;
    auto lines = breakIntoLines(text);
    return lines ? static_cast<int64_t>(lines->size()) : 1;
}

// A text without breaks becomes one node. Otherwise the lines are made unrotated at the origin,
// measured and placed by the widest one, and only then does the finished group get its background,
// rotation and crop. An empty text gives null.
VQDrawingBasic::Ptr VQDrawingExpressionText::multiLineString(const std::string& text, _Point2D P,
                                                             const VQDrawingStyleFont::Ptr& style,
                                                             const VQMultiLineTextOptions& o) {
    if (text.empty()) return nullptr;
    auto make = [&](const std::string& line, _Point2D at, int64_t alignment, double rotation) {
        return o.useFormat ? stringAtPoint(line, at, style, alignment, o.vAlignment, rotation)
                           : rawStringAtPoint(line, at, style, alignment, o.vAlignment, rotation);
    };
    const bool outline = o.outlineColor && o.outlineWidth > 0;
    auto lines = breakIntoLines(text);
    if (!lines) {
        Ptr node = make(text, P, o.alignment, o.rotation);
        if (!node) return nullptr;
        if (o.background) {
            // Scale 0 leaves the box unrounded. It goes into the group first, so that the text is
            // drawn over it.
            auto box = node->backgroundPathForScale(0);
            if (!box) return node;
            box->setStyle(o.background);
            auto group = VQDrawingGroup::createWithCapacity(2);
            group->addObject(box);
            group->addObject(node);
            return group;
        }
        if (outline) return node->withStrokeColor(o.outlineColor, o.outlineWidth);
        return node;
    }

    const size_t n = lines->size();
    const double h = style ? style->lineHeight() : 0;
    std::vector<Ptr> nodes(n);
    double W = 0;
    for (size_t k = 0; k < n; ++k) {
        // An empty line keeps its null slot, so it still takes up one line height below.
        if ((*lines)[k].empty()) continue;
        nodes[k] = make((*lines)[k], {0, 0}, o.blockAlignment, 0);
        if (nodes[k]) W = std::max(W, nodes[k]->unrotatedSize().x);
    }
    auto group = VQDrawingGroup::createWithCapacity(n);
    const int64_t L = o.blockAlignment, A = o.alignment;
    // x is where the lines are anchored: their left edge, right edge or centre for L 0, 1 and 2,
    // while A says which part of the block sits at P. With P.x 100 and W 80, L 0 and A 1 give 20,
    // and L 2 and A 0 give 140.
    double x = P.x;
    if (L == 0) x = A == 1 ? P.x - W : A == 2 ? P.x - W / 2 : P.x;
    else if (L == 2) x = A == 0 ? P.x + W / 2 : A == 1 ? P.x - W / 2 : P.x;
    else x = A == 0 ? P.x + W : A == 2 ? P.x + W / 2 : P.x;
    const double span = static_cast<double>(n - 1) * h;
    // y0 belongs to the last line, and earlier lines lie above it. For three lines, h 12 and P.y
    // 50, span is 24: vAlignment 0 puts them at 50, 38 and 26, 1 at 62, 50 and 38, and other
    // values at 74, 62 and 50.
    const double y0 = o.vAlignment == 0 ? P.y - span : o.vAlignment == 1 ? P.y - span / 2 : P.y;
    for (size_t k = 0; k < n; ++k) {
        if (!nodes[k]) continue;
        nodes[k]->setWhereToDraw({x, y0 + static_cast<double>(n - 1 - k) * h});
        VQDrawingBasic::Ptr line = nodes[k];
        if (outline) line = nodes[k]->withStrokeColor(o.outlineColor, o.outlineWidth);
        if (line) group->addObject(line);
    }
    // The box is measured before the rotation, while the lines are still level, so it fits them
    // and turns with them.
    if (o.background) {
        const double fs = style ? style->fontSize() : 0;
        const double e = fontMetric(style, &platform::GraphicsFont::capHeight) - fontMetric(style, &platform::GraphicsFont::xHeight);
        const VQRect B = group->boundingRectangle();
        if (auto box = VQDrawingPathRectangle::createWithRect({B.x - 0.2 * fs, B.y - e, B.width + 0.4 * fs, B.height + 2 * e})) {
            box->setStyle(o.background);
            group->insertObjectAtIndex(box, 0);
        }
    }
    if (o.rotation != 0) group->rotateAroundWithAngle(P, o.rotation);
    // Cropping follows the rotation, so cropBy applies to the turned lines.
    if (n >= 2 && o.cropBy.width != 0 && o.cropBy.height != 0) return group->cropOutside(o.cropBy);
    return group;
}

VQDrawingBasic::Ptr VQDrawingExpressionText::multiLineString(const std::string& text, _Point2D point,
                                                             const VQDrawingStyleFont::Ptr& style, int64_t alignment,
                                                             int64_t blockAlignment, int32_t vAlignment,
                                                             double rotation) {
    VQMultiLineTextOptions o;
    o.alignment = alignment;
    o.blockAlignment = blockAlignment;
    o.vAlignment = vAlignment;
    o.rotation = rotation;
    return multiLineString(text, point, style, o);
}

VQDrawingBasic::Ptr VQDrawingExpressionText::multiLineString(const std::string& text, _Point2D point,
                                                             const VQDrawingStyleFont::Ptr& style,
                                                             const VQDrawingStyleCurve::Ptr& background,
                                                             int64_t alignment, int32_t vAlignment, double rotation) {
    VQMultiLineTextOptions o;
    o.background = background;
    // With both alignments equal, the lines are anchored at the point's own x, whatever the width
    // of the block.
    o.alignment = o.blockAlignment = alignment;
    o.vAlignment = vAlignment;
    o.rotation = rotation;
    return multiLineString(text, point, style, o);
}

// ---- backgrounds ----

std::shared_ptr<VQDrawingPath> VQDrawingExpressionText::backgroundPathForScale(double scale) const {
    return backgroundPath(scale, "Text Min", "Text Max");
}

std::shared_ptr<VQDrawingPath> VQDrawingExpressionText::numberBackgroundPathForScale(double scale) const {
    return backgroundPath(scale, "Number Min", "Number Max");
}

std::shared_ptr<VQDrawingPath> VQDrawingExpressionText::backgroundPath(double scale, const char* minKey,
                                                                       const char* maxKey) const {
    platform::GraphicsFont::Ptr font = style_ ? VQTextLayoutFont(*style_) : nullptr;
    const double fs = style_ ? style_->fontSize() : 0;
    const double e = font ? font->capHeight() - font->xHeight() : 0;
    if (rotation_ == 0) {
        const double asc = font ? font->ascender() : 0, desc = font ? font->descender() : 0;
        // q widens the box downwards and u upwards. The starting value, cap height minus x-height,
        // stays in use when the table lacks the font or the key.
        double q = e, u = e;
        if (font)
            if (auto entry = fontMetricsForFontName(font->fontName())) {
                // The edge then follows the glyphs: at 10 points, a descender of -2.5 and a
                // minimum of -0.21 give q = -0.4, which raises the bottom edge by 0.4.
                if (auto m = entry->find(minKey); m != entry->end()) q = desc - m->second * fs;
                if (auto M = entry->find(maxKey); M != entry->end()) u = M->second * fs - asc;
            }
        const VQRect B = boundingRectangle();
        VQRect r{B.x - 0.2 * fs, B.y - q, B.width + 0.4 * fs, B.height + u + q};
        // Rounds to steps of 1/scale: at scale 2, 10.3 becomes 10.5. The test keeps zero out of
        // the division.
        if (scale != 0)
            for (double* v : {&r.x, &r.y, &r.width, &r.height}) *v = std::round(*v * scale) / scale;
        return VQDrawingPathRectangle::createWithRect(r);
    }
    // Turned text needs a turned box, so the margins go onto the level frame and its corners are
    // rotated one by one.
    const VQRect F = boundingRectangleBeforeTransformation();
    const _Point2D corners[4] = {{F.x - 0.2 * fs, F.y - e},
                                 {F.x + F.width + 0.2 * fs, F.y - e},
                                 {F.x + F.width + 0.2 * fs, F.y + F.height + e},
                                 {F.x - 0.2 * fs, F.y + F.height + e}};
    // A leading pair and five points make twelve values: point k goes to 2 + 2k and 3 + 2k, so the
    // last fills 10 and 11.
    auto loop = VQDoubleArrayContainer::createArrayOfSizeMN(2, 6);
    loop->setValueAtIndex(0, 0);
    loop->setValueAtIndex(5, 1);
    const double c = std::cos(rotation_), s = std::sin(rotation_);
    for (int k = 0; k < 5; ++k) {
        // k = 4 comes back to corner 0 and closes the loop.
        const _Point2D p = corners[k % 4];
        const double dx = p.x - whereToDraw_.x, dy = p.y - whereToDraw_.y;
        // Rotates about whereToDraw_: at a quarter turn c is 0 and s is 1, so a corner 10 to the
        // right moves to 10 above.
        loop->setValueAtIndex(whereToDraw_.x + c * dx - s * dy, 2 + 2 * k);
        loop->setValueAtIndex(whereToDraw_.y + s * dx + c * dy, 3 + 2 * k);
    }
    return VQDrawingPathFromObj::createFromPath(VQContainerPath2D::createPathFromArray(loop));
}
