/*
 * Measures and draws single lines through the graphics context, and derives the fonts used for
 * layout, scaled text and symbols. Drawing at a line origin only converts the box corner to a
 * baseline; drawing at the baseline sets the colour and shows the text. An empty text or a missing
 * font measures as zero and draws nothing.
 */
#include "shared/Quartz/Text/VQTextRendering.h"

#include <cmath>

#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingGeometry.h"

VQTextSize VQTextLineSize(const std::string& utf8, const VQTextAttributes& attributes) {
    if (utf8.empty() || !attributes.font) return {};
    const platform::GraphicsTextExtent e = platform::GraphicsContext::measureText(utf8, *attributes.font);
    // The height is the line's ascent plus descent, whereas VQTextInkHeight answers that of the
    // ink box.
    return {e.width, e.ascent + e.descent};
}

double VQTextLineWidth(const std::string& utf8, const VQTextAttributes& attributes) {
    return VQTextLineSize(utf8, attributes).width;
}

double VQTextInkHeight(const std::string& utf8, const VQTextAttributes& attributes) {
    if (utf8.empty() || !attributes.font) return 0;
    return platform::GraphicsContext::measureText(utf8, *attributes.font).ink.height;
}

void VQTextDrawLine(platform::GraphicsContext& port, const std::string& utf8, const VQTextAttributes& attributes,
                    platform::GraphicsPoint lineOrigin) {
    if (utf8.empty() || !attributes.font) return;
    // Subtracting the negative descender moves up from the box's bottom: origin y 10 and descender
    // -3 put the baseline at 13.
    VQTextDrawAtBaseline(port, utf8, attributes, {lineOrigin.x, lineOrigin.y - attributes.font->descender()});
}

void VQTextDrawAtBaseline(platform::GraphicsContext& port, const std::string& utf8, const VQTextAttributes& attributes,
                          platform::GraphicsPoint baselineOrigin) {
    if (utf8.empty() || !attributes.font) return;
    port.saveGState();
    // Set inside the saved state, so the caller's fill colour returns afterwards.
    port.setFillColor(attributes.color ? VQColorGraphics(*attributes.color) : platform::GraphicsColor{0, 0, 0, 1});
    port.showText(utf8, *attributes.font, baselineOrigin);
    port.restoreGState();
}

platform::GraphicsFont::Ptr VQTextLayoutFont(const VQDrawingStyleFont& style) {
    if (platform::GraphicsFont::Ptr f = style.font()) return f;
    return style.attributes().font;
}

VQDrawingStyleFont::Ptr VQTextScaledStyle(const VQDrawingStyleFont& style, double factor) {
    platform::GraphicsFont::Ptr font = VQTextLayoutFont(style);
    const double exact = factor * (font ? font->pointSize() : style.fontSize());
    double size = std::round(exact);
    // Size 12 by 0.7 is 8.4 and becomes 8, but 0.5 by 0.7 is 0.35, which would round to a size of
    // 0 and so stays unrounded.
    if (size <= 0) size = exact;
    platform::GraphicsFont::Ptr scaled = font ? font->withSize(size) : nullptr;
    // Falls back to the style's name at the new size, so a style with the same colour is still
    // asked for when no font can be resized.
    if (!scaled) return VQDrawingStyleFont::styleWithFont(style.fontName(), size, style.color());
    return VQDrawingStyleFont::styleWithFont(scaled, style.color());
}

platform::GraphicsFont::Ptr VQTextSymbolFont(double size) {
    // The order is the preference: the first name that yields a font wins.
    for (const char* name : {"STIX-Regular", "STIXGeneral-Regular", "Symbol"})
        if (platform::GraphicsFont::Ptr f = platform::GraphicsFont::named(name, size)) return f;
    return nullptr;
}

std::string VQTextSVGPathData(const platform::GraphicsPath& path, double H) {
    std::string d;
    // SVG's y axis points down, so each y is mirrored at H: with H 100, y 30 is written as 70.
    auto point = [&](const platform::GraphicsPoint& p) { d += VQDrawingNumber(p.x) + " " + VQDrawingNumber(H - p.y) + " "; };
    for (const auto& e : path.elements()) {
        switch (e.type) {
        case platform::GraphicsPath::ElementType::MoveTo: d += "M "; point(e.points[0]); break;
        case platform::GraphicsPath::ElementType::LineTo: d += "L "; point(e.points[0]); break;
        case platform::GraphicsPath::ElementType::QuadCurveTo: d += "Q "; point(e.points[0]); point(e.points[1]); break;
        case platform::GraphicsPath::ElementType::CurveTo:
            d += "C ";
            // Two control points, then the end point, the order SVG expects after "C".
            for (int i = 0; i < 3; ++i) point(e.points[i]);
            break;
        case platform::GraphicsPath::ElementType::Close: d += "z"; break;
        }
    }
    return d;
}
