/*
 * Keeps the paint settings of a path and hands them to the graphics port. A style is filled in
 * through its setters and afterwards changed by copying: the change methods work on copy(), and
 * several answer self() when nothing differs, which needs the style to be owned by a shared_ptr.
 * isBlack_ follows color_ through the constructor and setColor, and pattern_ and patSize_ count
 * only while patternSet_ is true. applyStyle turns the settings into port calls, adjusting the
 * colour for PostScript and the width for the screen.
 */
#include "shared/Quartz/VQDrawingStyleCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

void checkpoint() { VQMessageCenter::addMessage(std::nullopt); }

double clampWidth(double w) {
    // std::clamp would hand a NaN through, since its comparisons with NaN are false.
    if (std::isnan(w)) return 0;
    return std::clamp(w, 0.0, 3000.0);
}

} // namespace

VQDrawingStyleCurve::VQDrawingStyleCurve(const std::optional<VQColor>& color, bool fill)
    : color_(color), fillCurve_(fill) {
    if (!color) checkpoint();
    isBlack_ = color && VQColorIsBlack(*color);
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::color(const std::optional<VQColor>& color, bool fill) {
    return std::make_shared<VQDrawingStyleCurve>(color, fill);
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::createWithColor(const std::optional<VQColor>& color, double width) {
    if (width == 0) {
        checkpoint();
        return nullptr;
    }
    // Tested before setLineWidth, whose clamp would turn -2 into 0 and infinity into 3000 instead
    // of 0.5.
    if (!std::isfinite(width) || width < 0) {
        checkpoint();
        width = 0.5;
    }
    auto s = VQDrawingStyleCurve::color(color, false);
    s->setLineWidth(width);
    return s;
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::fillWithColor(const std::optional<VQColor>& color) {
    if (!color) {
        checkpoint();
        return nullptr;
    }
    return VQDrawingStyleCurve::color(color, true);
}

// Alpha 0 is reported but still stored. isBlack_ must be renewed with the colour, because
// applyStyle picks the PostScript black by it.
void VQDrawingStyleCurve::setColor(const std::optional<VQColor>& color) {
    if (color && color->alpha() == 0) checkpoint();
    if (color == color_) return;
    color_ = color;
    isBlack_ = color && VQColorIsBlack(*color);
}

void VQDrawingStyleCurve::setLineWidth(double width) { lineWidth_ = clampWidth(width); }

void VQDrawingStyleCurve::setLineCap(int cap) {
    lineCapSet_ = true;
    lineCap_ = cap;
}

void VQDrawingStyleCurve::setLineJoin(int join) {
    lineJoinSet_ = true;
    lineJoin_ = join;
}

// The array must hold at least min(count, 20) values; further ones are cut off. A rejected call
// keeps the earlier pattern.
void VQDrawingStyleCurve::setDashPattern(const double* lengths, int count, double offset) {
    if (count < 1 || !lengths) {
        checkpoint();
        return;
    }
    patSize_ = std::min(count, kMaxPattern);
    std::copy(lengths, lengths + patSize_, pattern_.begin());
    patOffset_ = offset;
    patternSet_ = true;
}

void VQDrawingStyleCurve::setSingleDashSolid(double dash, double space) {
    const double lengths[2] = {dash, space};
    setDashPattern(lengths, 2, 0);
}

double VQDrawingStyleCurve::patternEntry(int i) const {
    if (i < 0 || i >= lengthOfPattern()) {
        VQMessageCenter::addMessage("patternEntry: entry out of bounds.");
        return 0;
    }
    return pattern_[static_cast<size_t>(i)];
}

// The caller's array needs room for lengthOfPattern() values, at most kMaxPattern; without a
// pattern it is left untouched.
int VQDrawingStyleCurve::getDashPattern(double* lengths, double& offset) const {
    if (!patternSet_) {
        VQMessageCenter::addMessage("No pattern set for the style.");
        offset = 0;
        return 0;
    }
    std::copy(pattern_.begin(), pattern_.begin() + patSize_, lengths);
    offset = patOffset_;
    return patSize_;
}

std::vector<double> VQDrawingStyleCurve::dashPattern() const {
    if (!patternSet_) return {};
    return std::vector<double>(pattern_.begin(), pattern_.begin() + patSize_);
}

// One full repeat, dashes and gaps together: lengths 4 and 2 give 6. It is 0 without a pattern, so
// callers that divide by it test patternSet_ first.
double VQDrawingStyleCurve::patternTotal() const {
    double t = 0;
    for (int i = 0; i < lengthOfPattern(); ++i) t += pattern_[static_cast<size_t>(i)];
    return t;
}

std::string VQDrawingStyleCurve::description() const {
    std::string c = "(none)";
    if (color_) c = VQColorQXGDescription(*color_).asString();
    return "C = " + c + ", lw = " + VQDrawingNumber(lineWidth_);
}

// ---- copies with a change ----

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::overwriteColor(const std::optional<VQColor>& color) const {
    // No colour means no change here, whereas setColor would clear the colour.
    if (!color || color == color_) return self();
    auto s = copy();
    s->setColor(color);
    return s;
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::overwriteFill(bool fill) const {
    auto s = copy();
    s->fillCurve_ = fill;
    return s;
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::changeLineWidth(double width) const {
    auto s = copy();
    s->setLineWidth(width);
    return s;
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::changeLineCap(int cap) const {
    // An unset cap also holds 0, so the flag is tested too: asking for 0 on a fresh style must
    // still give a copy that sets it.
    if (lineCapSet_ && lineCap_ == cap) return self();
    auto s = copy();
    s->setLineCap(cap);
    return s;
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::changeLineJoin(int join) const {
    if (lineJoinSet_ && lineJoin_ == join) return self();
    auto s = copy();
    s->setLineJoin(join);
    return s;
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::changePattern(const double* lengths, int count, double offset) const {
    if (count < 1) {
        checkpoint();
        return self();
    }
    auto s = copy();
    s->setDashPattern(lengths, count, offset);
    return s;
}

// Builds a fresh stroke from colour and width alone, so cap and join go together with the pattern.
// A style without a pattern is answered as it is and keeps them.
VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::solidLine() const {
    if (!patternSet_) return self();
    auto s = VQDrawingStyleCurve::color(color_, false);
    s->setLineWidth(lineWidth_);
    return s;
}

// Lengths and offset take the same factor, so the dashes keep their phase. Only the width is
// clamped: factor 2 turns width 2000 into 3000, but length 4 into 8.
VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::magnify(double f) const {
    if (f == 1) return self();
    auto s = copy();
    s->setLineWidth(lineWidth_ * f);
    if (patternSet_) {
        for (int i = 0; i < patSize_; ++i) s->pattern_[static_cast<size_t>(i)] *= f;
        s->patOffset_ *= f;
    }
    return s;
}

VQDrawingStyleCurve::Ptr VQDrawingStyleCurve::nonTransparentVersion() const {
    if (!color_ || color_->alpha() == 1) return self();
    auto s = copy();
    s->setColor(VQColorNonTransparent(*color_));
    return s;
}

bool VQDrawingStyleCurve::containsTransparency() const {
    if (!color_) {
        VQMessageCenter::addMessage("Color not specified");
        return false;
    }
    return color_->alpha() != 1;
}

// ---- drawing ----

bool VQDrawingStyleCurve::paintsAs(const VQDrawingStyleCurve& o) const {
    // patSize_ is compared before the lengths, so std::equal looks at the same count in both;
    // leftover entries past it do not matter.
    return color_ == o.color_ && isBlack_ == o.isBlack_ && fillCurve_ == o.fillCurve_ && lineCapSet_ == o.lineCapSet_ &&
           lineCap_ == o.lineCap_ && lineJoinSet_ == o.lineJoinSet_ && lineJoin_ == o.lineJoin_ &&
           lineWidth_ == o.lineWidth_ && patternSet_ == o.patternSet_ && patSize_ == o.patSize_ &&
           patOffset_ == o.patOffset_ && std::equal(pattern_.begin(), pattern_.begin() + patSize_, o.pattern_.begin());
}

void VQDrawingStyleCurve::applyStyle(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    platform::GraphicsColor paint;
    // isBlack_ is true only when there is a colour, so color_ has a value to dereference here.
    if (context.printingToPS() && isBlack_) {
        // PostScript's true black; the graphics layer paints it as RGB black.
        paint = VQColorGraphics(VQDrawingContext::trueBlack().withAlpha(color_->alpha()));
    } else if (color_) {
        paint = VQColorGraphics(*color_);
    } else {
        checkpoint();
        paint = fillCurve_ ? port->fillColor() : port->strokeColor();
    }
    // A fill leaves the port's line settings alone. For a stroke, a cap, join or pattern that is
    // not set likewise stays as the port has it.
    if (fillCurve_) {
        port->setFillColor(paint);
        return;
    }
    port->setStrokeColor(paint);
    double w = lineWidth_;
    const double m = context.minimumLineWidth();
    if (m > w && context.drawingToScreen()) w = m;
    // A dashed line at exactly the minimum is made a hair wider on screen: width 0.2 with minimum
    // 0.5 is raised to 0.5, then to 0.5000005.
    if (w == m && patternSet_ && context.drawingToScreen()) w *= 1.000001;
    port->setLineWidth(std::min(w, 10000.0));
    if (lineCapSet_) port->setLineCap(lineCap_);
    if (lineJoinSet_) port->setLineJoin(lineJoin_);
    if (patternSet_) port->setLineDash(patOffset_, pattern_.data(), static_cast<size_t>(patSize_));
}
