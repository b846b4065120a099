#include "shared/Quartz/Text/VQDrawingExpressionBlockSquareRoot.h"

#include <algorithm>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"

void VQDrawingExpressionBlockSquareRoot::prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {
    platform::GraphicsFont::Ptr f = style ? VQTextLayoutFont(*style) : nullptr;
    lineThickness_ = f ? f->underlineThickness() : 0;
    sqrtColor_ = style ? VQBlockStyleColor(*style) : std::nullopt;
    if (argument_) argument_->prepareForFontStyle(style);
    if (root_) root_->prepareForFontStyle(style ? VQTextScaledStyle(*style, 0.5) : nullptr);

    const VQRect arg = VQBlockFrame(argument_.get());
    const double h = argument_ ? argument_->xHeight() - argument_->baseLine() : 0;
    const double Wr = 1.7 * h, P = 0.1 * h;
    signWidth_ = Wr;
    squareRootRect_ = VQRect{0, 0, arg.width + Wr, arg.height + P};
    double argumentShift = Wr;
    if (root_) {
        const VQRect r = root_->frame();
        const double o = r.width - 0.6 * Wr;
        double dx = -r.x - o;
        if (o > 0) {
            argumentShift = Wr + o;
            squareRootRect_.x += o;
            dx = -r.x;
        }
        root_->shiftBy(dx, arg.height - r.y - root_->ascender());
    }
    if (argument_) argument_->shiftBy(argumentShift, 0);

    const VQRect movedArg = VQBlockFrame(argument_.get());
    const double rootBottom = root_ ? root_->frame().y : 0;
    if (root_ && rootBottom < 0) {
        root_->shiftBy(0, -rootBottom);
        if (argument_) argument_->shiftBy(0, -rootBottom);
        squareRootRect_.y -= rootBottom;
    }
    double top = VQBlockFrame(argument_.get()).y + movedArg.height + P;
    if (root_) top = std::max(top, root_->frame().y + root_->frame().height);
    frame_ = VQRect{0, 0, squareRootRect_.x + squareRootRect_.width, top};
    if (argument_)
        copyMetrics(*argument_, argument_->frame().y);
    else
        baseLine_ = xHeight_ = ascender_ = descender_ = capHeight_ = italicAngle_ = 0;
}

void VQDrawingExpressionBlockSquareRoot::shiftBy(double dx, double dy) {
    VQDrawingExpressionBlock::shiftBy(dx, dy);
    if (argument_) argument_->shiftBy(dx, dy);
    if (root_) root_->shiftBy(dx, dy);
}

void VQDrawingExpressionBlockSquareRoot::stripColorChanges(const std::optional<VQColor>& color) {
    if (argument_) argument_->stripColorChanges(color);
    if (root_) root_->stripColorChanges(color);
    sqrtColor_ = color;
}

std::vector<_Point2D> VQDrawingExpressionBlockSquareRoot::signOutline() const {
    const double X = frame_.x + squareRootRect_.x, B = frame_.y + squareRootRect_.y;
    const double H = squareRootRect_.height, R = squareRootRect_.width, t = lineThickness_;
    const double c = 1.7 * (xHeight_ - baseLine_), m = frame_.y + (xHeight_ + baseLine_) / 2;
    return {{X, m},
            {X + 0.1 * c + 1.5 * t, m},
            {X + 0.4 * c + 0.7 * t, B + 2.5 * t},
            {X + 0.95 * c - t, B + H},
            {X + R, B + H},
            {X + R, B + H - t},
            {X + 0.95 * c, B + H - t},
            {X + 0.4 * c + t, B},
            {X + 0.4 * c, B},
            {X + 0.1 * c, m - t},
            {X, m - t}};
}

bool VQDrawingExpressionBlockSquareRoot::hitCheck(_Point2D p, double scale) const {
    if ((argument_ && argument_->hitCheck(p, scale)) || (root_ && root_->hitCheck(p, scale))) return true;
    const double X = frame_.x + squareRootRect_.x, B = frame_.y + squareRootRect_.y;
    const double H = squareRootRect_.height, R = squareRootRect_.width;
    const VQRect sign{X, B, signWidth_, H};
    const VQRect bar{X + signWidth_, B + H - 2 / scale, R - signWidth_, 4 / scale};
    return VQDrawingRectContainsPoint(sign, p) || VQDrawingRectContainsPoint(bar, p);
}

void VQDrawingExpressionBlockSquareRoot::drawToContext(VQDrawingContext& context, bool outlineOnly) const {
    if (argument_) argument_->drawToContext(context, outlineOnly);
    if (root_) root_->drawToContext(context, outlineOnly);
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    const auto outline = signOutline();
    port->saveGState();
    port->beginPath();
    port->moveTo(outline[0].x, outline[0].y);
    for (size_t i = 1; i < outline.size(); ++i) port->lineTo(outline[i].x, outline[i].y);
    port->closePath();
    if (outlineOnly) {
        port->strokePath();
    } else {
        if (sqrtColor_) port->setFillColor(VQColorGraphics(*sqrtColor_));
        port->fillPath();
    }
    port->restoreGState();
}

void VQDrawingExpressionBlockSquareRoot::addToSVGStream(std::string& stream, const std::string& indent, double H,
                                                        VQSVGInfo& info) const {
    if (argument_) argument_->addToSVGStream(stream, indent, H, info);
    if (root_) root_->addToSVGStream(stream, indent, H, info);
    const auto outline = signOutline();
    std::string d;
    for (size_t i = 0; i < outline.size(); ++i)
        d += (i == 0 ? "M " : "L ") + VQDrawingNumber(outline[i].x) + " " + VQDrawingNumber(H - outline[i].y) + " ";
    stream += indent + "<path d=\"" + d + "z\"";
    if (info.stroke) {
        stream += "/>\n";
        return;
    }
    const VQColor color = sqrtColor_ ? *sqrtColor_ : VQColor::rgb(0, 0, 0);
    stream += "\n" + indent + "  fill=" + VQColorSVGString(color) + " stroke=\"none\"" + VQBlockSVGOpacity(sqrtColor_) +
              "/>\n";
}

std::string VQDrawingExpressionBlockSquareRoot::description() const {
    return "\\sqrt[" + (root_ ? root_->description() : std::string()) + "]{" +
           (argument_ ? argument_->description() : std::string()) + "}";
}
