/*
 * Gives layout blocks their shared behaviour: moving, hit testing, placing scripts and taking line
 * metrics from a font or another block. Scripts are moved only through their own shiftBy, so a
 * block that overrides it can carry its children along. The free functions at the end write SVG
 * attributes, most of them by comparing a style or colour with what VQSVGInfo says is already in
 * force.
 */
#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"

#include <cmath>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void VQDrawingExpressionBlock::shiftBy(double dx, double dy) {
    // Both amounts are checked before either is added, since a NaN in the origin would survive
    // each later shift.
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        VQMessageCenter::seriousErrorMessage("Invalid shift");
        return;
    }
    frame_.x += dx;
    frame_.y += dy;
}

bool VQDrawingExpressionBlock::hitCheck(_Point2D p, double) const {
    // The right and top edges are left out, so two blocks that touch do not both claim a point on
    // the shared edge.
    return p.x >= frame_.x && p.x < frame_.x + frame_.width && p.y >= frame_.y && p.y < frame_.y + frame_.height;
}

void VQDrawingExpressionBlock::positionAsSubscript(VQDrawingExpressionBlock* sub, VQDrawingExpressionBlock* sup) const {
    const VQRect& B = frame_;
    // The x-height above the baseline is the unit for the script offsets, so they scale with the
    // font.
    const double xh = xHeight_ - baseLine_;
    const bool slanted = italicAngle_ != 0;
    const double t = slanted ? std::tan(italicAngle_ * kPi / 180) : 0;
    if (sup) {
        const double r = 0.85 * xh;
        const VQRect& S = sup->frame();
        double dx = B.x + B.width - S.x;
        // The shift follows the slant of the letter: at −12 degrees the tangent is about −0.21, so
        // a superscript moves right by 0.21 r and a subscript moves left by 0.21 d.
        if (slanted) dx -= r * t;
        // This puts the script's baseline r above this block's: with xh = 10 and baselines at 5
        // and 2 the shift is 5 − 2 + 8.5 = 11.5, and the script's baseline ends at 13.5.
        sup->shiftBy(dx, (B.y + baseLine_) - (S.y + sup->baseLine()) + r);
    }
    if (sub) {
        // A subscript sits lower when a superscript is present too, which keeps the two apart.
        const double d = (sup ? 0.6 : 0.4) * xh;
        const VQRect& U = sub->frame();
        double dx = B.x + B.width - U.x;
        if (slanted) dx += d * t;
        sub->shiftBy(dx, (B.y + baseLine_) - (U.y + sub->baseLine()) - d);
    }
}

void VQDrawingExpressionBlock::addToSVGStream(std::string&, const std::string&, double, VQSVGInfo&) const {
    VQMessageCenter::addMessage("Missing addToSVGStream for " + className());
}

void VQDrawingExpressionBlock::setMetricsFromFont(const platform::GraphicsFont* font, double base, bool zeroDescender) {
    baseLine_ = base;
    if (!font) {
        // With no font the lines collapse onto the baseline, so script offsets taken from the
        // x-height become 0.
        xHeight_ = ascender_ = capHeight_ = base;
        descender_ = zeroDescender ? 0 : base;
        italicAngle_ = 0;
        return;
    }
    xHeight_ = base + font->xHeight();
    ascender_ = base + font->ascender();
    descender_ = zeroDescender ? 0 : base + font->descender();
    capHeight_ = base + font->capHeight();
    italicAngle_ = font->italicAngle();
}

void VQDrawingExpressionBlock::copyMetrics(const VQDrawingExpressionBlock& o, double dy) {
    // The lines are heights within the block's own frame, so content that sits dy higher in a new
    // frame needs each of them raised; the angle is no height and stays.
    baseLine_ = o.baseLine_ + dy;
    xHeight_ = o.xHeight_ + dy;
    ascender_ = o.ascender_ + dy;
    descender_ = o.descender_ + dy;
    capHeight_ = o.capHeight_ + dy;
    italicAngle_ = o.italicAngle_;
}

VQRect VQBlockFrame(const VQDrawingExpressionBlock* block) { return block ? block->frame() : VQRect{}; }

std::optional<VQColor> VQBlockStyleColor(const VQDrawingStyleFont& style) {
    // color() passes an internal checkpoint for a style without colour, which shows nothing.
    return style.color();
}

std::string VQBlockSVGFontAttributes(const VQDrawingStyleFont* style, const VQSVGInfo& info) {
    if (!style) return "";
    std::string s;
    platform::GraphicsFont::Ptr font = VQTextLayoutFont(*style);
    // Without a layout font the style's own font name is used, and the italic and bold attributes
    // are left out.
    const std::string family = font ? font->familyName() : style->fontName();
    if (info.fontFamilyName != family) s += " font-family=\"" + xmlEscapeString(family) + "\"";
    if (font && font->isItalic() != info.fontItalic)
        s += font->isItalic() ? " font-style=\"italic\"" : " font-style=\"normal\"";
    if (font && font->isBold() != info.fontBold)
        s += font->isBold() ? " font-weight=\"bold\"" : " font-weight=\"normal\"";
    if (info.fontSize != style->fontSize()) s += " font-size=\"" + VQDrawingNumber(style->fontSize()) + "\"";
    return s;
}

std::string VQBlockSVGFillAttributes(const std::optional<VQColor>& color, const VQSVGInfo& info) {
    if (!color || info.fontColor == color) return "";
    std::string s = " fill=" + VQColorSVGString(*color);
    // The fill opacity is inherited: write it whenever it differs from the text's.
    const double inherited = info.fontColor ? info.fontColor->alpha() : 1;
    // A colour with alpha 1 inside text of alpha 0.5 must write its opacity, or it would inherit
    // 0.5.
    if (color->alpha() != inherited) s += " fill-opacity=\"" + VQDrawingNumber(color->alpha()) + "\"";
    return s;
}

std::string VQBlockSVGOpacity(const std::optional<VQColor>& color, const char* attribute) {
    if (!color || color->alpha() == 1) return "";
    return std::string(" ") + attribute + "=\"" + VQDrawingNumber(color->alpha()) + "\"";
}
