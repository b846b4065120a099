/*
 * Turns an icon name into a type number and lets that number choose the box, the glyph or path and
 * the output. The constructor fixes the number and the text; prepareForFontStyle then lays the
 * icon out at the origin and has to run before the icon is moved or drawn. Symbols and words keep
 * a location_ that moves with the frame, while an arrow's path is built afresh from the frame
 * whenever it is needed. Screen and SVG output share textBaseline and arrowPath, so the two agree
 * on the place.
 */
#include "shared/Quartz/Text/VQDrawingExpressionBlockCommandIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {

// The position in this table is the icon's type. The ranges in isArrow and prepareForFontStyle,
// the cases of ArrowBuilder::build and the entries of kSymbols count on the order, so a name put
// in the middle would move the ones after it onto the wrong shapes.
constexpr std::array<const char*, 42> kIconNames = {
    "sum", "prod", "int", "bigcap", "bigcup", "lim", "liminf", "limsup",
    // arrows 8 to 24, one box wide
    "to", "rightarrow", "gets", "leftarrow", "leftrightarrow", "Leftarrow", "Rightarrow", "Leftrightarrow", "mapsto",
    "hookleftarrow", "leftharpoonup", "leftharpoondown", "rightleftharpoons", "hookrightarrow", "rightharpoonup",
    "rightharpoondown", "leadsto",
    // 25 to 31, twice as wide
    "longleftarrow", "Longleftarrow", "longrightarrow", "Longrightarrow", "longleftrightarrow", "Longleftrightarrow",
    "longmapsto",
    // 32 to 37 vertical, 38 to 41 diagonal
    "uparrow", "Uparrow", "downarrow", "Downarrow", "updownarrow", "Updownarrow", "nearrow", "searrow", "swarrow",
    "nwarrow"};

const char* const kSymbols[] = {"\u2211", "\u220F", "\u222B", "\u22C2", "\u22C3", "lim", "lim inf", "lim sup"};

bool isArrow(int type) { return type >= 8 && type <= 41; }

// Builds the arrows from the box: X(t) and Y(t) run across it, a is the
// axis half an x-height above the baseline, c the head size, d the half gap
// of double lines, e the half rise of the diagonals.
class ArrowBuilder {
public:
    // bl and xh are heights above the bottom of the box, so their difference b_ is the x-height
    // itself. With f.y 0, bl 5 and xh 15, b_ is 10, the axis a_ lies at 10, c_ is 3 and d_ is 1.
    ArrowBuilder(const VQRect& f, double bl, double xh) : f_(f) {
        b_ = xh - bl;
        a_ = f.y + bl + b_ / 2;
        c_ = 0.3 * b_;
        d_ = 0.1 * b_;
        e_ = 0.45 * f.width;
    }

    // Pieces are added to p_ and it is never cleared, so one builder serves one arrow. Long arrows
    // share the cases of the short ones, because X scales with the width of the box. y grows
    // upwards.
    platform::GraphicsPath build(int type) {
        const double a = a_, c = c_, d = d_, e = e_, b = b_;
        switch (type) {
        case 8: case 9: case 27: line(X(0.1), a, X(0.9), a); right(); break;
        case 10: case 11: case 25: line(X(0.9), a, X(0.1), a); left(); break;
        case 12: case 29: line(X(0.9), a, X(0.1), a); left(); right(); break;
        case 13: case 26:
            // The head slopes at 45 degrees, so at d above or below the axis it lies d behind the
            // tip. The double shaft stops there and meets the head instead of poking through it.
            line(X(0.9), a + d, X(0.1) + d, a + d);
            line(X(0.9), a - d, X(0.1) + d, a - d);
            left();
            break;
        case 14: case 28:
            line(X(0.9) - d, a + d, X(0.1), a + d);
            line(X(0.9) - d, a - d, X(0.1), a - d);
            right();
            break;
        case 15: case 30:
            line(X(0.9) - d, a + d, X(0.1) + d, a + d);
            line(X(0.9) - d, a - d, X(0.1) + d, a - d);
            left();
            right();
            break;
        case 16: case 31: line(X(0.1), a - c, X(0.1), a + c); line(X(0.1), a, X(0.9), a); right(); break;
        case 17:
            p_.moveTo(X(0.9) - 2 * d, a + 2 * d);
            p_.curveTo(X(0.9), a + 2 * d, X(0.9), a, X(0.9) - 2 * d, a);
            p_.lineTo(X(0.1), a);
            left();
            break;
        case 21:
            p_.moveTo(X(0.1) + 2 * d, a + 2 * d);
            p_.curveTo(X(0.1), a + 2 * d, X(0.1), a, X(0.1) + 2 * d, a);
            p_.lineTo(X(0.9), a);
            right();
            break;
        case 18: poly({{X(0.1) + c, a + c}, {X(0.1), a}, {X(0.9), a}}); break;
        case 19: poly({{X(0.1) + c, a - c}, {X(0.1), a}, {X(0.9), a}}); break;
        case 22: poly({{X(0.9) - c, a + c}, {X(0.9), a}, {X(0.1), a}}); break;
        case 23: poly({{X(0.9) - c, a - c}, {X(0.9), a}, {X(0.1), a}}); break;
        case 20:
            // The upper harpoon points right and the lower one left, each d off the axis. A barb
            // covers 0.2 b both across and in height, which keeps the 45 degrees of the other
            // heads.
            poly({{X(0.9) - 0.27 * b, a + c}, {X(0.9) - 0.07 * b, a + d}, {X(0.1), a + d}});
            poly({{X(0.1) + 0.27 * b, a - c}, {X(0.1) + 0.07 * b, a - d}, {X(0.9), a - d}});
            break;
        case 24:
            p_.moveTo(X(0.1), a);
            p_.lineTo(X(0.2), a);
            p_.curveTo(X(0.23333), a, X(0.26667), a + d, X(0.3), a + d);
            p_.curveTo(X(0.4), a + d, X(0.4), a - d, X(0.5), a - d);
            p_.curveTo(X(0.6), a - d, X(0.6), a + d, X(0.7), a + d);
            p_.curveTo(X(0.73333), a + d, X(0.76667), a, X(0.8), a);
            p_.lineTo(X(0.9), a);
            right();
            break;
        case 32: line(X(0.5), Y(0.1), X(0.5), Y(0.9)); up(); break;
        case 33:
            line(X(0.5) - d, Y(0.1), X(0.5) - d, Y(0.9) - d);
            line(X(0.5) + d, Y(0.1), X(0.5) + d, Y(0.9) - d);
            up();
            break;
        case 34: line(X(0.5), Y(0.9), X(0.5), Y(0.1)); down(); break;
        case 35:
            line(X(0.5) - d, Y(0.9), X(0.5) - d, Y(0.1) + d);
            line(X(0.5) + d, Y(0.9), X(0.5) + d, Y(0.1) + d);
            down();
            break;
        case 36: up(); line(X(0.5), Y(0.9), X(0.5), Y(0.1)); down(); break;
        case 37:
            up();
            line(X(0.5) - d, Y(0.9) - d, X(0.5) - d, Y(0.1) + d);
            line(X(0.5) + d, Y(0.9) - d, X(0.5) + d, Y(0.1) + d);
            down();
            break;
        case 38:
            // For a box 10 wide the line rises 9 over a run of 8, a little steeper than 45
            // degrees. The two sides of the head run level and upright, not at an angle to the
            // shaft as in right() and left().
            line(X(0.1), a - e, X(0.9), a + e);
            poly({{X(0.9) - c, a + e}, {X(0.9), a + e}, {X(0.9), a + e - c}});
            break;
        case 39:
            line(X(0.1), a + e, X(0.9), a - e);
            poly({{X(0.9) - c, a - e}, {X(0.9), a - e}, {X(0.9), a - e + c}});
            break;
        case 40:
            line(X(0.1), a - e, X(0.9), a + e);
            poly({{X(0.1) + c, a - e}, {X(0.1), a - e}, {X(0.1), a - e + c}});
            break;
        case 41:
            line(X(0.9), a - e, X(0.1), a + e);
            poly({{X(0.1) + c, a + e}, {X(0.1), a + e}, {X(0.1), a + e - c}});
            break;
        default: break;
        }
        return p_;
    }

private:
    double X(double t) const { return f_.x + t * f_.width; }
    double Y(double t) const { return f_.y + t * f_.height; }
    void line(double x0, double y0, double x1, double y1) {
        p_.moveTo(x0, y0);
        p_.lineTo(x1, y1);
    }
    void poly(std::initializer_list<platform::GraphicsPoint> points) {
        bool first = true;
        for (const auto& q : points) {
            if (first) p_.moveTo(q.x, q.y); else p_.lineTo(q.x, q.y);
            first = false;
        }
    }
    void right() { poly({{X(0.9) - c_, a_ - c_}, {X(0.9), a_}, {X(0.9) - c_, a_ + c_}}); }
    void left() { poly({{X(0.1) + c_, a_ - c_}, {X(0.1), a_}, {X(0.1) + c_, a_ + c_}}); }
    void up() { poly({{X(0.5) - c_, Y(0.9) - c_}, {X(0.5), Y(0.9)}, {X(0.5) + c_, Y(0.9) - c_}}); }
    void down() { poly({{X(0.5) - c_, Y(0.1) + c_}, {X(0.5), Y(0.1)}, {X(0.5) + c_, Y(0.1) + c_}}); }

    VQRect f_;
    double a_, b_, c_, d_, e_;
    platform::GraphicsPath p_;
};

} // namespace

int VQDrawingExpressionBlockCommandIcon::typeOfName(const std::string& name) {
    for (size_t i = 0; i < kIconNames.size(); ++i)
        if (name == kIconNames[i]) return static_cast<int>(i);
    return -1;
}

VQDrawingExpressionBlockCommandIcon::VQDrawingExpressionBlockCommandIcon(const std::string& name)
    : VQDrawingExpressionBlockCommand(name, nullptr), type_(typeOfName(name)) {
    // The text stays empty for the other types, and the output methods take an empty text as the
    // sign to look for an arrow.
    if (type_ >= 0 && type_ <= 7) stringToDraw_ = kSymbols[type_];
}

void VQDrawingExpressionBlockCommandIcon::prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {
    platform::GraphicsFont::Ptr F = style ? VQTextLayoutFont(*style) : nullptr;
    // With an ascender of 10, H is 16 and the baseline lies 4.8 above the bottom; with no font
    // these are all 0.
    const double asc = F ? F->ascender() : 0;
    const double H = 1.6 * asc;
    frame_ = VQRect{0, 0, 0, H};
    baseLine_ = 0.3 * H;
    lineColor_ = style ? VQBlockStyleColor(*style) : std::nullopt;
    location_ = {0, 0};
    platform::GraphicsFont::Ptr font;
    // The big operators come from a symbol font whose glyphs differ in
    // size and place from one font to the next: each glyph is fitted into
    // its box, centred across it, its ink between the given heights (and
    // no wider than the box), around the axis of the text.
    auto symbol = [&](double width, double boxHeight, double inkBottom, double inkTop) {
        // The box is set before the fonts are looked up, so the icon keeps its room when no glyph
        // can be had.
        frame_.width = width;
        frame_.height = boxHeight;
        platform::GraphicsFont::Ptr probe = VQTextSymbolFont(100);
        if (!probe) return;
        const platform::GraphicsRect ink = platform::GraphicsContext::measureText(stringToDraw_, *probe).ink;
        if (ink.width <= 0 || ink.height <= 0) return;
        // The ink measured at size 100 is scaled to the wanted height, then held to 96 percent of
        // the width. For the sum with an ascender of 10 the box is 14.08 by 16 and the ink should
        // be 13.76 high; ink of 80 by 100 gives size 13.76, below the width limit of about 16.9.
        double size = 100 * (inkTop - inkBottom) * boxHeight / ink.height;
        size = std::min(size, 100 * 0.96 * width / ink.width);
        font = VQTextSymbolFont(size);
        if (!font) return;
        const double k = size / 100, w = ink.width * k, h = ink.height * k;
        const double centre = (inkBottom + inkTop) / 2 * boxHeight;
        const double baseline = centre - h / 2 - ink.y * k;
        // location_.y is the baseline lowered by the font's descender, which textBaseline takes
        // off again. Subtracting the scaled ink.x and ink.y centres the visible ink, not the
        // glyph's origin.
        location_ = {(width - w) / 2 - ink.x * k, baseline + font->descender()};
    };
    switch (type_) {
    case 0: case 1: symbol(0.88 * H, H, 0.06, 0.92); break;
    case 2: symbol(0.62 * H, 1.8 * asc, 0.02, 0.98); break;
    case 3: case 4: symbol(0.8 * H, H, 0.1, 0.86); break;
    case 5: case 6: case 7:
        // The words stand upright within italic text but keep its boldness. If the conversion
        // gives no font, the text's own font is used.
        if (F) font = F->isItalic() ? F->convertTraits(F->isBold(), false) : F;
        if (!font) font = F;
        frame_.width = font ? platform::GraphicsContext::measureText(stringToDraw_, *font).width : 0;
        // The words take the font's own line height instead of the box of 1.6 ascenders: an
        // ascender of 10 and a descender of -3 give a baseline of 3 and a height of 13.
        baseLine_ = F ? -F->descender() : 0;
        frame_.height = asc + baseLine_;
        break;
    default:
        if (type_ >= 8 && type_ <= 24) frame_.width = 0.6 * H;
        else if (type_ >= 25 && type_ <= 31) frame_.width = 1.2 * H;
        else if (type_ >= 32 && type_ <= 37) frame_.width = 0.5 * H;
        else if (type_ >= 38 && type_ <= 41) frame_.width = 0.7 * H;
        if (isArrow(type_)) linewidth_ = F ? F->underlineThickness() : 0;
        break;
    }
    if (type_ >= 0 && type_ <= 7 && font) fStyle_ = VQDrawingStyleFont::styleWithFont(font, lineColor_);
    // Comes last because the limit words have replaced baseLine_ by then. The metrics come from
    // the font of the text, not from the fitted symbol font.
    setMetricsFromFont(F.get(), baseLine_, false);
}

void VQDrawingExpressionBlockCommandIcon::shiftBy(double dx, double dy) {
    // A shift that is not finite goes to the base block alone and is kept out of location_, where
    // no later shift could undo a NaN.
    if (!std::isfinite(dx) || !std::isfinite(dy)) return VQDrawingExpressionBlock::shiftBy(dx, dy);
    VQDrawingExpressionBlockCommand::shiftBy(dx, dy);
    location_.x += dx;
    location_.y += dy;
}

void VQDrawingExpressionBlockCommandIcon::stripColorChanges(const std::optional<VQColor>& color) {
    VQDrawingExpressionBlockCommand::stripColorChanges(color);
    if (fStyle_) fStyle_ = fStyle_->changeColor(color);
}

void VQDrawingExpressionBlockCommandIcon::positionAsSubscript(VQDrawingExpressionBlock* U,
                                                              VQDrawingExpressionBlock* O) const {
    if (type_ != 2) return VQDrawingExpressionBlock::positionAsSubscript(U, O);
    const VQRect& F = frame_;
    if (O) {
        const VQRect& o = O->frame();
        O->shiftBy(F.x - o.x + 1.1 * F.width,
                   F.y + F.height - o.y - O->baseLine() - 0.7 * (O->xHeight() - O->baseLine()));
    }
    if (U) {
        const VQRect& u = U->frame();
        U->shiftBy(F.x - u.x + 0.6 * F.width, F.y - u.y - U->baseLine() - 0.5 * (U->xHeight() - U->baseLine()));
    }
}

platform::GraphicsPath VQDrawingExpressionBlockCommandIcon::arrowPath() const {
    if (!isArrow(type_)) return {};
    return ArrowBuilder(frame_, baseLine_, xHeight_).build(type_);
}

double VQDrawingExpressionBlockCommandIcon::textBaseline() const {
    platform::GraphicsFont::Ptr f = fStyle_ ? fStyle_->attributes().font : nullptr;
    return location_.y - (f ? f->descender() : 0);
}

void VQDrawingExpressionBlockCommandIcon::drawToContext(VQDrawingContext& context, bool) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    if (!stringToDraw_.empty()) {
        if (fStyle_)
            VQTextDrawAtBaseline(*port, stringToDraw_, fStyle_->attributesForContext(context),
                                 {location_.x, textBaseline()});
        return;
    }
    if (!isArrow(type_)) return;
    // The colour and width set for the arrow must not reach the blocks drawn next. Without a
    // colour of its own the arrow takes the context's current stroke colour.
    port->saveGState();
    if (lineColor_) port->setStrokeColor(VQColorGraphics(*lineColor_));
    port->setLineWidth(linewidth_);
    port->beginPath();
    port->addPath(arrowPath());
    port->strokePath();
    port->restoreGState();
}

void VQDrawingExpressionBlockCommandIcon::addToSVGStream(std::string& stream, const std::string& indent, double H,
                                                         VQSVGInfo& info) const {
    if (!stringToDraw_.empty()) {
        std::string attributes;
        if (fStyle_)
            attributes = VQBlockSVGFontAttributes(fStyle_.get(), info) +
                         VQBlockSVGFillAttributes(VQBlockStyleColor(*fStyle_), info);
        // SVG counts y downwards, so a baseline at 12 with H 100 is written as 88. The text goes
        // in unescaped, which works as long as kSymbols holds no markup characters.
        stream += indent + "<text x=\"" + VQDrawingNumber(location_.x) + "\" y=\"" +
                  VQDrawingNumber(H - textBaseline()) + "\"" + attributes + ">" + stringToDraw_ + "</text>\n";
        return;
    }
    if (!isArrow(type_)) return;
    // Arrows are strokes in their own colour, in outline copies as well.
    const VQColor color = lineColor_ ? *lineColor_ : VQColor::rgb(0, 0, 0);
    stream += indent + "<path d=\"" + VQTextSVGPathData(arrowPath(), H) + "\" fill=\"none\" stroke=" +
              VQColorSVGString(color) + VQBlockSVGOpacity(lineColor_, "stroke-opacity") + " stroke-width=\"" +
              VQDrawingNumber(linewidth_) + "\"/>\n";
}
