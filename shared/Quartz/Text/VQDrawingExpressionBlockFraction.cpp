#include "shared/Quartz/Text/VQDrawingExpressionBlockFraction.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"

void VQDrawingExpressionBlockFraction::prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {
    platform::GraphicsFont::Ptr f = style ? VQTextLayoutFont(*style) : nullptr;
    lineThickness_ = f ? f->underlineThickness() : 0;
    fractionColor_ = style ? VQBlockStyleColor(*style) : std::nullopt;
    VQDrawingStyleFont::Ptr operandStyle = style ? VQTextScaledStyle(*style, 0.85) : nullptr;
    if (above_) above_->prepareForFontStyle(operandStyle);
    if (below_) below_->prepareForFontStyle(operandStyle);
    platform::GraphicsFont::Ptr of = operandStyle ? VQTextLayoutFont(*operandStyle) : nullptr;
    const double g = of ? of->descender() : 0;
    const VQRect a = VQBlockFrame(above_.get()), b = VQBlockFrame(below_.get());

    const double W = a.width > b.width ? a.width : b.width;
    double dxAbove, dxBelow;
    if (a.width > b.width) {
        dxAbove = -a.x;
        dxBelow = (a.width - b.width) / 2 - b.x;
    } else {
        dxAbove = (b.width - a.width) / 2 - a.x;
        dxBelow = -b.x;
    }
    lineAt_ = b.height - 0.4 * g + 1;
    const double aboveBottom = lineAt_ - 0.2 * g + 1;
    if (below_) below_->shiftBy(dxBelow, -b.y);
    if (above_) above_->shiftBy(dxAbove, aboveBottom - a.y);
    frame_ = VQRect{0, 0, W, aboveBottom + a.height};
    const double base = lineAt_ - 0.5 * (f ? f->xHeight() : 0);
    setMetricsFromFont(f.get(), base, false);
}

void VQDrawingExpressionBlockFraction::shiftBy(double dx, double dy) {
    VQDrawingExpressionBlock::shiftBy(dx, dy);
    if (above_) above_->shiftBy(dx, dy);
    if (below_) below_->shiftBy(dx, dy);
}

void VQDrawingExpressionBlockFraction::stripColorChanges(const std::optional<VQColor>& color) {
    if (above_) above_->stripColorChanges(color);
    if (below_) below_->stripColorChanges(color);
    fractionColor_ = color;
}

bool VQDrawingExpressionBlockFraction::hitCheck(_Point2D p, double scale) const {
    return (above_ && above_->hitCheck(p, scale)) || (below_ && below_->hitCheck(p, scale));
}

void VQDrawingExpressionBlockFraction::drawToContext(VQDrawingContext& context, bool outlineOnly) const {
    if (platform::GraphicsContext* port = context.graphicsPort()) {
        port->saveGState();
        if (outlineOnly) {
            port->beginPath();
            port->addRect({frame_.x, frame_.y + lineAt_ - 0.5 * lineThickness_, frame_.width, lineThickness_});
        } else {
            if (fractionColor_) port->setStrokeColor(VQColorGraphics(*fractionColor_));
            port->setLineWidth(lineThickness_);
            port->beginPath();
            port->moveTo(frame_.x, frame_.y + lineAt_);
            port->lineTo(frame_.x + frame_.width, frame_.y + lineAt_);
        }
        port->strokePath();
        port->restoreGState();
    }
    if (above_) above_->drawToContext(context, outlineOnly);
    if (below_) below_->drawToContext(context, outlineOnly);
}

void VQDrawingExpressionBlockFraction::addToSVGStream(std::string& stream, const std::string& indent, double H,
                                                      VQSVGInfo& info) const {
    auto n = VQDrawingNumber;
    if (info.stroke) {
        stream += indent + "<rect x=\"" + n(frame_.x) + "\" y=\"" + n(H - (frame_.y + lineAt_ + 0.5 * lineThickness_)) +
                  "\" width=\"" + n(frame_.width) + "\" height=\"" + n(lineThickness_) + "\"/>\n";
    } else {
        const std::string y = n(H - (frame_.y + lineAt_));
        const VQColor color = fractionColor_ ? *fractionColor_ : VQColor::rgb(0, 0, 0);
        stream += indent + "<line x1=\"" + n(frame_.x) + "\" y1=\"" + y + "\" x2=\"" + n(frame_.x + frame_.width) +
                  "\" y2=\"" + y + "\" stroke-width=\"" + n(lineThickness_) + "\" stroke=" + VQColorSVGString(color) +
                  VQBlockSVGOpacity(fractionColor_, "stroke-opacity") + "/>\n";
    }
    if (above_) above_->addToSVGStream(stream, indent, H, info);
    if (below_) below_->addToSVGStream(stream, indent, H, info);
}

std::string VQDrawingExpressionBlockFraction::description() const {
    return "\\frac {" + (above_ ? above_->description() : std::string()) + "}{" +
           (below_ ? below_->description() : std::string()) + "}";
}
