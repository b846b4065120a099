/*
 * Sets a line, brace, accent or arrow over, under or through one argument. prepareForFontStyle
 * prepares the argument first, takes over its frame and metrics and then enlarges the block for
 * some of the shapes. The place of a decoration is not stored: geometry derives it from the
 * argument's current frame at each use, so it follows later shifts. From that, strokedPath gives
 * centre lines, filledPath solid shapes and outlinePath contours, and screen and SVG output choose
 * among them. The arrow of vec goes its own way, as text.
 */
#include "shared/Quartz/Text/VQDrawingExpressionBlockCommandOverUnder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The position here is the type that the switches compare with kOverline, kULine and the rest, so
// the order must match theirs. uline and sout are second names for the shapes of underline and
// strikethrough.
constexpr std::array<const char*, 13> kDecorationNames = {
    "overline", "underline", "uline", "underbrace", "overbrace", "vec", "uuline",
    "sout",     "strikethrough", "hat", "tilde", "dot", "bar"};
const char* const kVecArrow = "\u2192";

} // namespace

// Where the decoration goes, from the argument's frame as it now stands.
struct VQDrawingExpressionBlockCommandOverUnder::Geometry {
    double X = 0, Y = 0, W = 0, H = 0, xl = 0, xr = 0, xm = 0;
    double lt = 0, lw = 0;
    double xh = 0, cap = 0, ia = 0;
    double argBl = 0, argXh = 0, argAh = 0, t = 0;
    double b = 0, c = 0, hb = 0;  // brace
    double top = 0, xc = 0;       // hat and tilde
    double accentSize = 0;        // size of the accent style
};

int VQDrawingExpressionBlockCommandOverUnder::typeOfName(const std::string& name) {
    for (size_t i = 0; i < kDecorationNames.size(); ++i)
        if (name == kDecorationNames[i]) return static_cast<int>(i);
    return -1;
}

VQDrawingExpressionBlockCommandOverUnder::VQDrawingExpressionBlockCommandOverUnder(const std::string& name,
                                                                                   Ptr argument)
    : VQDrawingExpressionBlockCommand(name, std::move(argument)), type_(typeOfName(name)) {}

void VQDrawingExpressionBlockCommandOverUnder::prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {
    platform::GraphicsFont::Ptr F = style ? VQTextLayoutFont(*style) : nullptr;
    if (argument_) {
        argument_->prepareForFontStyle(style);
        frame_ = argument_->frame();
        copyMetrics(*argument_, 0);
    } else {
        frame_ = VQRect{};
        baseLine_ = xHeight_ = ascender_ = descender_ = capHeight_ = italicAngle_ = 0;
    }
    lineThickness_ = F ? F->underlineThickness() : 0;
    // The argument's own height, taken before the frame grows. At 20 an overline makes the block
    // 22 high and stands at 21, in the middle of the added tenth, while an underbrace lifts the
    // argument by 8.
    const double H = frame_.height;
    double raise = 0;
    switch (type_) {
    case kOverline: case kDot: case kBar: frame_.height = 1.1 * H; break;
    case kOverbrace: frame_.height = 1.3 * H; break;
    case kUnderline: case kULine: case kUULine: raise = 0.1 * H; break;
    case kUnderbrace: raise = 0.4 * H; break;
    // Has to come after frame_, the metrics and lineThickness_ are set, since layOutVec reads them
    // directly or through geometry.
    case kVec: layOutVec(F.get(), style); break;
    case kHat: case kTilde: fStyle_ = style; break;
    default: break;
    }
    if (raise != 0) {
        // The frame keeps its bottom edge while the argument moves up, so the heights counted from
        // that edge grow by the same amount: with a raise of 2 a baseline at 4 goes to 6. Without
        // the shift the argument would leave the block's baseline.
        for (double* line : {&baseLine_, &xHeight_, &ascender_, &descender_, &capHeight_}) *line += raise;
        frame_.height += raise;
        if (argument_) argument_->shiftBy(0, raise);
    }
}

void VQDrawingExpressionBlockCommandOverUnder::stripColorChanges(const std::optional<VQColor>& color) {
    VQDrawingExpressionBlockCommand::stripColorChanges(color);
    if (fStyle_) fStyle_ = fStyle_->changeColor(color);
}

void VQDrawingExpressionBlockCommandOverUnder::positionAsSubscript(VQDrawingExpressionBlock* U,
                                                                   VQDrawingExpressionBlock* O) const {
    if (type_ == kUnderbrace || type_ == kOverbrace) return centerAboveBelowFrameSubscript(U, O);
    VQDrawingExpressionBlock::positionAsSubscript(U, O);
}

VQDrawingExpressionBlockCommandOverUnder::Geometry VQDrawingExpressionBlockCommandOverUnder::geometry(double lw) const {
    Geometry g;
    const VQRect a = VQBlockFrame(argument_.get());
    g.X = a.x, g.Y = a.y, g.W = a.width, g.H = a.height;
    g.xl = a.x, g.xr = a.x + a.width, g.xm = (g.xl + g.xr) / 2;
    g.lt = lineThickness_, g.lw = lw;
    g.xh = xHeight_, g.cap = capHeight_, g.ia = italicAngle_;
    if (argument_) {
        g.argBl = argument_->baseLine(), g.argXh = argument_->xHeight(), g.argAh = argument_->actualHeight();
        g.t = std::tan(argument_->italicAngle() * kPi / 180);
    }
    // The bends take 4c: c at either end and c on each side of the tip; 4.5c leaves a short
    // straight run between them. With xh 10, b is 2 and c is 4, so 18 is needed; an argument 9
    // wide brings c to 2, b to 1 and the band to at most 1, which keeps its inner edge off the
    // argument.
    g.b = 0.2 * g.xh, g.c = 2 * g.b, g.hb = 1.5 * g.lt;
    if (4.5 * g.c > g.W) {
        g.c = g.W / 4.5;
        g.b = g.c / 2;
        g.hb = std::min(g.hb, g.b);
    }
    // With argBl 3 and argAh 10, top lies 14 above the argument's bottom edge. xc follows the
    // slant up to there: an italic angle of -12 degrees makes t about -0.21 and moves the accent
    // 2.3 to the right.
    g.top = g.Y + g.argBl + 1.1 * g.argAh;
    g.xc = g.X + g.W / 2 - g.t * 1.1 * g.argAh;
    g.accentSize = fStyle_ ? fStyle_->fontSize() : 0;
    return g;
}

platform::GraphicsPath VQDrawingExpressionBlockCommandOverUnder::bracePath(const Geometry& g, double hb) const {
    const bool under = type_ == kUnderbrace;
    // Heights are measured away from the argument: s turns one and the same outline downwards from
    // the bottom edge or upwards from the top edge.
    const double y0 = under ? g.Y : g.Y + g.H, s = under ? -1 : 1;
    const double b = g.b, c = g.c, xl = g.xl, xr = g.xr, xm = g.xm;
    const double outer = b + hb / 2, inner = b - hb / 2;
    platform::GraphicsPath p;
    auto Y = [&](double v) { return y0 + s * v; };
    // The outer edge runs from left to right and the inner edge back. With b 2 and a band of 1 the
    // arms lie between 1.5 and 2.5, and the tip reaches 4.
    p.moveTo(xl, Y(0));
    p.lineTo(xl, Y(0.15 * b));
    p.curveTo(xl + 0.2 * c, Y(0.6 * b), xl + 0.7 * c, Y(outer), xl + c, Y(outer));
    p.lineTo(xm - c, Y(outer));
    p.curveTo(xm - 0.7 * c, Y(outer), xm - b, Y(1.5 * b), xm - 0.15 * c, Y(2 * b));
    p.lineTo(xm + 0.15 * c, Y(2 * b));
    p.curveTo(xm + b, Y(1.5 * b), xm + 0.7 * c, Y(outer), xm + c, Y(outer));
    p.lineTo(xr - c, Y(outer));
    p.curveTo(xr - 0.7 * c, Y(outer), xr - 0.2 * c, Y(0.6 * b), xr, Y(0.15 * b));
    p.lineTo(xr, Y(0));
    p.lineTo(xr - 0.15 * c, Y(0));
    p.curveTo(xr - b, Y(0.5 * b), xr - 0.7 * c, Y(inner), xr - c, Y(inner));
    p.lineTo(xm + c, Y(inner));
    p.curveTo(xm + 0.7 * c, Y(inner), xm + 0.2 * c, Y(1.4 * b), xm, Y(1.85 * b));
    p.curveTo(xm - 0.2 * c, Y(1.4 * b), xm - 0.7 * c, Y(inner), xm - c, Y(inner));
    p.lineTo(xl + c, Y(inner));
    p.curveTo(xl + 0.7 * c, Y(inner), xl + b, Y(0.5 * b), xl + 0.15 * c, Y(0));
    p.lineTo(xl, Y(0));
    p.closeSubpath();
    return p;
}

platform::GraphicsPath VQDrawingExpressionBlockCommandOverUnder::strokedPath(const Geometry& g) const {
    platform::GraphicsPath p;
    auto line = [&](double y, double dx = 0) {
        p.moveTo(g.xl - dx, y);
        p.lineTo(g.xr - dx, y);
    };
    switch (type_) {
    case kOverline: line(g.Y + 1.05 * g.H); break;
    case kUnderline: case kULine: line(g.Y); break;
    case kUULine: line(g.Y); line(g.Y - 4 * g.lt); break;
    case kSout: case kStrikethrough: line(g.Y + (g.argBl + g.argXh) / 2); break;
    case kHat: {
        // The hat is at least twice as wide as high, so its legs are never steeper than 45
        // degrees. At size 10 it is 2 high, and 4 wide over an argument of 6.
        const double hs = 0.2 * g.accentSize, hw = std::max(g.W / 2, 2 * hs);
        p.moveTo(g.xc - hw / 2, g.top);
        p.lineTo(g.xc, g.top + hs);
        p.lineTo(g.xc + hw / 2, g.top);
        break;
    }
    case kTilde: {
        const double th = 0.15 * g.accentSize, tw = std::max(g.W / 2, 0.4 * g.accentSize);
        // The control points on either side of the middle lie on one line through it, so the two
        // halves of the wave join without a corner.
        p.moveTo(g.xc - tw / 2, g.top + 0.25 * th);
        p.curveTo(g.xc - tw / 4, g.top + th, g.xc - tw / 4, g.top + th, g.xc, g.top + 0.5 * th);
        p.curveTo(g.xc + tw / 4, g.top, g.xc + tw / 4, g.top, g.xc + tw / 2, g.top + 0.75 * th);
        break;
    }
    case kBar: {
        // Moves the bar along the slant: H 20, xh 12 and an angle of -12 degrees give a dx of
        // about -2.4, so the line goes to the right. outlinePath repeats this formula, and the two
        // must stay equal.
        const double dx = g.ia != 0 ? (1.1 * 1.05 * g.H - g.xh) * std::tan(g.ia * kPi / 180) : 0;
        line(g.Y + 1.05 * g.H, dx);
        break;
    }
    default: break;
    }
    return p;
}

platform::GraphicsPath VQDrawingExpressionBlockCommandOverUnder::filledPath(const Geometry& g) const {
    platform::GraphicsPath p;
    // Shapes without a solid form give an empty path, which the callers take as the sign to stroke
    // the centre line instead.
    if (type_ == kUnderbrace || type_ == kOverbrace) return bracePath(g, g.hb);
    if (type_ == kDot) {
        const double r = std::max(g.cap / 12, g.lt);
        p.addArc(g.X + g.W / 2, g.Y + 1.05 * g.H, r, 0, 2 * kPi, false);
        p.closeSubpath();
    }
    return p;
}

platform::GraphicsPath VQDrawingExpressionBlockCommandOverUnder::outlinePath(const Geometry& g) const {
    platform::GraphicsPath p;
    // Turns a line into a thin box around its centre line, so that a contour can be traced: y 21
    // and lt 1 give a box from 20.5 to 21.5.
    auto band = [&](double y, double dx = 0) { p.addRect({g.xl - dx, y - g.lt / 2, g.W, g.lt}); };
    switch (type_) {
    case kOverline: band(g.Y + 1.05 * g.H); break;
    case kUnderline: case kULine: band(g.Y); break;
    case kUULine: band(g.Y); band(g.Y - 4 * g.lt); break;
    case kSout: case kStrikethrough: band(g.Y + (g.argBl + g.argXh) / 2); break;
    case kUnderbrace: case kOverbrace: return bracePath(g, g.hb);
    case kHat: {
        const double hs = 0.2 * g.accentSize, hw = std::max(g.W / 2, 2 * hs);
        const double x1 = g.xc - hw / 2, x2 = g.xc + hw / 2, apex = g.top + hs;
        // The legs' edges lie half a stroke width e to either side, and they meet e / cos above
        // and below the apex. At 45 degrees and lw 1 the ends move by about 0.35 each way and the
        // apex by 0.71.
        const double th = std::atan2(hs, hw / 2), e = g.lw / 2, sn = std::sin(th), cs = std::cos(th);
        p.moveTo(x1 + e * sn, g.top - e * cs);
        p.lineTo(g.xc, apex - e / cs);
        p.lineTo(x2 - e * sn, g.top - e * cs);
        p.lineTo(x2 + e * sn, g.top + e * cs);
        p.lineTo(g.xc, apex + e / cs);
        p.lineTo(x1 - e * sn, g.top + e * cs);
        p.closeSubpath();
        break;
    }
    case kDot: return filledPath(g);
    case kBar: {
        const double dx = g.ia != 0 ? (1.1 * 1.05 * g.H - g.xh) * std::tan(g.ia * kPi / 180) : 0;
        band(g.Y + 1.05 * g.H, dx);
        break;
    }
    // The tilde has no contour here; the callers stroke its centre line instead.
    default: break;
    }
    return p;
}

// The arrow of vec comes from a symbol font: at 1.2 × the ascender, made
// narrower to fit the argument (but not below half the ascender), centred
// over the argument (leaning with an italic one) and standing where a hat
// would, a tenth of the argument's height above its glyphs. The block
// grows to hold it.
void VQDrawingExpressionBlockCommandOverUnder::layOutVec(const platform::GraphicsFont* F, const VQDrawingStyleFont::Ptr& style) {
    if (!F) return;
    const double asc = F->ascender();
    platform::GraphicsFont::Ptr symbol = VQTextSymbolFont(1.2 * asc);
    if (!symbol) return;
    platform::GraphicsRect ink = platform::GraphicsContext::measureText(kVecArrow, *symbol).ink;
    if (ink.width > 0) {
        const double width = std::clamp(0.9 * frame_.width, 0.5 * asc, ink.width);
        const double k = width / ink.width;
        // Scaling the size makes the arrow lower as well as narrower: ink 12 wide fitted to 9
        // takes size 12 down to 9. The ink is measured again because vecOrigin places the arrow by
        // it.
        if (platform::GraphicsFont::Ptr fitted = symbol->withSize(symbol->pointSize() * k)) {
            symbol = fitted;
            ink = platform::GraphicsContext::measureText(kVecArrow, *symbol).ink;
        }
    }
    vecInk_ = VQRect{ink.x, ink.y, ink.width, ink.height};
    fStyle_ = VQDrawingStyleFont::styleWithFont(symbol, VQBlockStyleColor(*style));
    // vecInk_ must be set before this call. The frame then grows upwards only: at y 0 and 16 high
    // it becomes 17 when the origin is at 10, the ink starts 3 above it and is 4 high.
    const _Point2D origin = vecOrigin();
    frame_.height = std::max(frame_.height, origin.y + ink.y + ink.height - frame_.y);
}

_Point2D VQDrawingExpressionBlockCommandOverUnder::vecOrigin() const {
    const Geometry g = geometry(lineThickness_);
    // top already lies 1.1 times the argument's height above its baseline, and the gap adds
    // another tenth. With argBl 3 and argAh 10 the arrow's ink starts 15 above the argument's
    // bottom edge.
    const double gap = 0.1 * g.argAh;
    return {g.xc - vecInk_.x - vecInk_.width / 2, g.top + gap - vecInk_.y};
}

void VQDrawingExpressionBlockCommandOverUnder::drawVec(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port || !fStyle_) return;
    const _Point2D at = vecOrigin();
    VQTextDrawAtBaseline(*port, kVecArrow, fStyle_->attributesForContext(context), {at.x, at.y});
}

std::string VQDrawingExpressionBlockCommandOverUnder::vecSVG(const std::string& indent, double H,
                                                             const VQSVGInfo& info) const {
    if (!fStyle_) return "";
    const _Point2D at = vecOrigin();
    return indent + "<text x=\"" + VQDrawingNumber(at.x) + "\" y=\"" + VQDrawingNumber(H - at.y) + "\"" +
           VQBlockSVGFontAttributes(fStyle_.get(), info) + VQBlockSVGFillAttributes(VQBlockStyleColor(*fStyle_), info) +
           ">" + kVecArrow + "</text>\n";
}

void VQDrawingExpressionBlockCommandOverUnder::drawToContext(VQDrawingContext& context, bool outlineOnly) const {
    if (argument_) argument_->drawToContext(context, outlineOnly);
    if (type_ == kVec) return drawVec(context);
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port || type_ < 0) return;
    // Strokes thinner than 1 are widened to 1 on the screen; elsewhere they keep the thickness of
    // the font.
    const double lw = lineThickness_ < 1 && context.drawingToScreen() ? 1 : lineThickness_;
    const Geometry g = geometry(lw);
    port->saveGState();
    // The tilde is stroked at its line width even for outlines, since outlinePath gives nothing
    // for it. The other contours are traced with the line width the context already has.
    if (outlineOnly && type_ == kTilde) {
        port->setLineWidth(lw);
        port->beginPath();
        port->addPath(strokedPath(g));
        port->strokePath();
    } else if (outlineOnly) {
        port->beginPath();
        port->addPath(outlinePath(g));
        port->strokePath();
    } else if (platform::GraphicsPath fill = filledPath(g); !fill.isEmpty()) {
        port->beginPath();
        port->addPath(fill);
        port->fillPath();
    } else {
        port->setLineWidth(lw);
        port->beginPath();
        port->addPath(strokedPath(g));
        port->strokePath();
    }
    port->restoreGState();
}

void VQDrawingExpressionBlockCommandOverUnder::addToSVGStream(std::string& stream, const std::string& indent, double H,
                                                              VQSVGInfo& info) const {
    if (argument_) argument_->addToSVGStream(stream, indent, H, info);
    // A name outside the table leaves the argument standing alone.
    if (type_ < 0) return;
    if (type_ == kVec) {
        stream += vecSVG(indent, H, info);
        return;
    }
    // The font's own thickness is written; the least width of 1 belongs to drawing on the screen.
    Geometry g = geometry(lineThickness_);
    g.hb = 1.5 * g.lt;  // the written brace keeps its full band
    auto n = VQDrawingNumber;
    if (info.stroke) {
        // Inside an outline copy's group, whose stroke paints the outline.
        if (type_ == kTilde)
            stream += indent + "<path d=\"" + VQTextSVGPathData(strokedPath(g), H) + "\" stroke-width=\"" + n(g.lt) +
                      "\"/>\n";
        else
            stream += indent + "<path d=\"" + VQTextSVGPathData(outlinePath(g), H) + "\"/>\n";
        return;
    }
    // Decorations are painted black, as they are drawn.
    if (platform::GraphicsPath fill = filledPath(g); !fill.isEmpty()) {
        stream += indent + "<path d=\"" + VQTextSVGPathData(fill, H) + "\"\n" + indent + "  fill=\"black\" stroke=\"none\"/>\n";
        return;
    }
    stream += indent + "<path d=\"" + VQTextSVGPathData(strokedPath(g), H) + "\"\n" + indent +
              "  fill=\"none\" stroke-width=\"" + n(g.lt) + "\" stroke=\"black\"/>\n";
}
