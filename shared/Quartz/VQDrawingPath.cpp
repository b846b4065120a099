/*
 * Shared behaviour of path leaves: the curve style, the mapping from data to drawing coordinates,
 * and their transfer to SVG and property lists. Subclasses supply the outline; to paint it they
 * can call beginStyled, add their path to the context and finish with paintAndEnd. Methods that
 * change the look work on a copy and return the node itself when nothing needs changing, so
 * callers can go on sharing nodes.
 */
#include "shared/Quartz/VQDrawingPath.h"

#include <algorithm>
#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void VQDrawingPath::setMapping(bool xLinear, double xShift, double xScale, bool yLinear, double yShift,
                               double yScale) {
    xLinear_ = xLinear;
    xshift_ = xShift;
    xscale_ = xScale;
    yLinear_ = yLinear;
    yshift_ = yShift;
    yscale_ = yScale;
    mappingDefined_ = true;
}

// If the other path has no mapping, this one keeps whatever it had.
void VQDrawingPath::copyMappingFrom(const VQDrawingPath& other) {
    if (!other.mappingDefined_) return;
    setMapping(other.xLinear_, other.xshift_, other.xscale_, other.yLinear_, other.yshift_, other.yscale_);
}

// Gives the target the mapping that fits this path after scaling by s with p landing on q. On
// linear axes s and the old scale must not be zero, since both are divisors.
void VQDrawingPath::applyScaleTo(VQDrawingPath& target, double s, _Point2D p, _Point2D q) const {
    if (!mappingDefined_) return;
    // Linear: drawing = (data + shift)·scale. Logarithmic: drawing =
    // ln(data)·scale + shift, so the new shift is the old one mapped like
    // a drawing coordinate.
    auto axis = [s](bool linear, double shift, double scale, double pc, double qc, double& newShift,
                    double& newScale) {
        newScale = scale * s;
        // Linear example: shift 1, scale 2, s = 2, pc = 4, qc = 10 give scale 4 and shift 1.5.
        // Data value 3 was drawn at 8, which moves to (8 - 4)·2 + 10 = 18, and (3 + 1.5)·4 is 18
        // too. A logarithmic axis with the same numbers gets shift 4.
        newShift = linear ? shift + (qc / s - pc) / scale : (shift - pc) * s + qc;
    };
    double xs, xc, ys, yc;
    axis(xLinear_, xshift_, xscale_, p.x, q.x, xs, xc);
    axis(yLinear_, yshift_, yscale_, p.y, q.y, ys, yc);
    target.setMapping(xLinear_, xs, xc, yLinear_, ys, yc);
}

void VQDrawingPath::setStyle(VQDrawingStyleCurve::Ptr style) {
    style_ = std::move(style);
    clearCachedEntries();
}

// Sets the style without saving the graphics state, so it stays in force in the context;
// beginStyled is the variant that saves first.
void VQDrawingPath::drawToCurrentContext(VQDrawingContext& context) const {
    if (style_) style_->applyStyle(context);
}

bool VQDrawingPath::pointLiesInside(_Point2D) const {
    VQMessageCenter::addMessage("pointLiesInside, need to be overwritten");
    return false;
}

// Subclasses must override this. With this fallback addToSVGStream would write nothing for them,
// as the answer is true.
bool VQDrawingPath::isEmpty() const {
    VQMessageCenter::addMessage("Should not call isEmpty for VQDrawingPath, forgot to overwrite it for " +
                                className());
    return true;
}

void VQDrawingPath::addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                                   VQSVGInfo&) const {
    if (isEmpty()) return;
    std::optional<std::string> attributes;
    if (style_) attributes = style_->svgString();
    addInsideAnglesInSVGStream(stream, indent, shiftYBy, attributes);
}

// Writes the bare outline: the style is left out even when one is set, and emptiness is not
// tested.
void VQDrawingPath::addPathToSVGStream(std::string& stream, const std::string& indent, double shiftYBy) const {
    addInsideAnglesInSVGStream(stream, indent, shiftYBy, std::nullopt);
}

bool VQDrawingPath::containsTransparency() const { return style_ && style_->containsTransparency(); }

VQDrawingBasic::Ptr VQDrawingPath::nonTransparentVersion() const {
    if (!containsTransparency()) return self();
    auto c = std::dynamic_pointer_cast<VQDrawingPath>(copy());
    if (!c) return self();
    // The style is set on the copy because this node may be in use elsewhere. style_ cannot be
    // null here, as containsTransparency is false without one.
    c->setCurveStyle(style_->nonTransparentVersion());
    return c;
}

VQDrawingBasic::Ptr VQDrawingPath::simplifyForBitmapAfterScale(double scale, double pixelSize) const {
    if (!style_ || !style_->patternIsSet()) return self();
    auto simpler = style_->simplifyForBitmapAfterScale(scale, pixelSize);
    // Compares pointers, not contents: getting the same style object back means there is nothing
    // to simplify and no copy is needed.
    if (simpler == style_) return self();
    auto c = std::dynamic_pointer_cast<VQDrawingPath>(copy());
    if (!c) return self();
    c->setCurveStyle(simpler);
    return c;
}

// Keeps or drops the path as a whole; one that is partly outside is not cut.
VQDrawingBasic::Ptr VQDrawingPath::simplifyDrawingOutside(const VQRect& r) const {
    return VQDrawingRectIntersects(boundingRectangle(), r) ? self() : nullptr;
}

// Never below 1, so a path with no style or a hairline of 0.25 still counts as 1 wide.
double VQDrawingPath::outlineWidth() const { return std::max(1.0, style_ ? style_->lineWidth() : 0.0); }

// The stroke straddles the outline, so half its width goes on each side: {10, 10, 20, 20} with
// width 4 becomes {8, 8, 24, 24}.
VQRect VQDrawingPath::widened(const VQRect& r) const {
    const double w = outlineWidth();
    return VQRect{r.x - w / 2, r.y - w / 2, r.width + w, r.height + w};
}

void VQDrawingPath::beginStyled(VQDrawingContext& context) const {
    if (style_) {
        context.saveGraphicsState();
        style_->applyStyle(context);
    }
}

void VQDrawingPath::paintAndEnd(VQDrawingContext& context, bool fill) const {
    if (platform::GraphicsContext* port = context.graphicsPort()) {
        if (fill)
            port->fillPath();
        else
            port->strokePath();
    }
    // Matches the save in beginStyled, which also depends on style_, so the style must not change
    // between the two calls. It runs even without a port, to keep saves and restores balanced.
    if (style_) context.restoreGraphicsState();
}

void VQDrawingPath::addCommonQXG(platform::PropertyList& entry) const {
    if (descriptionString()) entry.set("Description", platform::PropertyList::string(*descriptionString()));
    if (mappingDefined_) {
        entry.set("X Linear", platform::PropertyList::boolean(xLinear_));
        entry.set("Y Linear", platform::PropertyList::boolean(yLinear_));
        entry.set("X Shift", platform::PropertyList::real(xshift_));
        entry.set("X Scale", platform::PropertyList::real(xscale_));
        entry.set("Y Shift", platform::PropertyList::real(yshift_));
        entry.set("Y Scale", platform::PropertyList::real(yscale_));
    }
    if (style_)
        if (auto s = style_->qxgDescription()) entry.set("Style", std::move(*s));
}

void VQDrawingPath::readCommonQXG(const platform::PropertyList& entry) {
    if (const platform::PropertyList* d = entry.get("Description"); d && d->isString()) setDescriptionString(d->asString());
    const platform::PropertyList* xShift = entry.get("X Shift");
    // A numeric "X Shift" decides whether there is a mapping at all; without it the other mapping
    // keys are ignored. If it is the sole key, with value 3, both axes are linear with scale 1,
    // and the shifts are 3 and 0.
    if (xShift && xShift->isNumber()) {
        auto number = [&entry](const char* key, double fallback) {
            const platform::PropertyList* v = entry.get(key);
            return v && v->isNumber() ? v->asReal() : fallback;
        };
        auto flag = [&entry](const char* key) {
            const platform::PropertyList* v = entry.get(key);
            // A missing or non-boolean entry counts as linear.
            return !v || !v->isBoolean() || v->asBool();
        };
        setMapping(flag("X Linear"), xShift->asReal(), number("X Scale", 1), flag("Y Linear"), number("Y Shift", 0),
                   number("Y Scale", 1));
    }
    if (auto style = VQDrawingStyleCurve::createFromQXG(entry.get("Style"))) setCurveStyle(style);
}
