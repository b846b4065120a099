#include "shared/Quartz/Text/VQDrawingExpressionBlockScripts.h"

#include <cmath>

#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void VQDrawingExpressionBlockScripted::prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {
    if (main_) main_->prepareForFontStyle(style);
    if (above_ || below_) {
        VQDrawingStyleFont::Ptr scriptStyle = style ? VQTextScaledStyle(*style, 0.75) : nullptr;
        if (above_) above_->prepareForFontStyle(scriptStyle);
        if (below_) below_->prepareForFontStyle(scriptStyle);
    }
    placeScripts();
    VQRect all = main_ ? main_->frame() : VQRect{};
    for (const Ptr* part : {&above_, &below_})
        if (*part) all = VQDrawingRectUnion(all, (*part)->frame());
    for (const Ptr* part : {&main_, &above_, &below_})
        if (*part) (*part)->shiftBy(-all.x, -all.y);
    frame_ = VQRect{0, 0, all.width, all.height};
    if (main_)
        copyMetrics(*main_, main_->frame().y);
    else
        baseLine_ = xHeight_ = ascender_ = descender_ = capHeight_ = italicAngle_ = 0;
}

void VQDrawingExpressionBlockScripted::shiftBy(double dx, double dy) {
    VQDrawingExpressionBlock::shiftBy(dx, dy);
    for (const Ptr* part : {&main_, &above_, &below_})
        if (*part) (*part)->shiftBy(dx, dy);
}

void VQDrawingExpressionBlockScripted::stripColorChanges(const std::optional<VQColor>& color) {
    for (const Ptr* part : {&main_, &above_, &below_})
        if (*part) (*part)->stripColorChanges(color);
}

bool VQDrawingExpressionBlockScripted::hitCheck(_Point2D p, double scale) const {
    for (const Ptr* part : {&main_, &above_, &below_})
        if (*part && (*part)->hitCheck(p, scale)) return true;
    return false;
}

void VQDrawingExpressionBlockScripted::drawToContext(VQDrawingContext& context, bool outlineOnly) const {
    for (const Ptr* part : {&main_, &above_, &below_})
        if (*part) (*part)->drawToContext(context, outlineOnly);
}

void VQDrawingExpressionBlockScripted::addToSVGStream(std::string& stream, const std::string& indent, double H,
                                                      VQSVGInfo& info) const {
    for (const Ptr* part : {&main_, &above_, &below_})
        if (*part) (*part)->addToSVGStream(stream, indent, H, info);
}

std::string VQDrawingExpressionBlockScripted::description() const {
    std::string s = "{" + (main_ ? main_->description() : std::string()) + "}";
    if (above_) s += "^{" + above_->description() + "}";
    if (below_) s += "_{" + below_->description() + "}";
    return s;
}

void VQDrawingExpressionBlockSuperSubscript::placeScripts() {
    if (main_) {
        main_->positionAsSubscript(below_.get(), above_.get());
        return;
    }
    // Without a main block the scripts stand at the origin as for an empty one.
    VQDrawingExpressionBlock empty;
    empty.positionAsSubscript(below_.get(), above_.get());
}

void VQDrawingExpressionBlockIsotope::placeScripts() {
    const VQDrawingExpressionBlock* m = main_.get();
    VQDrawingExpressionBlock empty;
    if (!m) m = &empty;
    const double xh = m->xHeight() - m->baseLine();
    const double angle = m->italicAngle();
    const double t = angle != 0 ? std::tan(angle * kPi / 180) : 0;
    const double mainBase = m->frame().y + m->baseLine();
    if (above_) {
        const double r = 0.85 * xh;
        const VQRect& S = above_->frame();
        double dx = -S.width;
        if (angle != 0) dx -= r * t;
        above_->shiftBy(dx - S.x, mainBase - (S.y + above_->baseLine()) + r);
    }
    if (below_) {
        const double d = (above_ ? 0.6 : 0.4) * xh;
        const VQRect& U = below_->frame();
        double dx = -U.width;
        if (angle != 0) dx += d * t;
        below_->shiftBy(dx - U.x, mainBase - (U.y + below_->baseLine()) - d);
    }
}
