/*
 * Implements three closed shapes, circle, ellipse and rectangle, as drawing leaves that can be
 * painted, clipped with, hit-tested, scaled, stored and written as SVG. Painting runs in a fixed
 * order: beginStyled, then the shape's drawPathToContext, which replaces the port's current path,
 * then paintAndEnd; clipping lays down the same path and calls clip instead. The geometry is set
 * at construction, so the scaling and simplifying methods return another node or the node itself.
 * A null result means that the input was unusable or that nothing needs drawing, so callers have
 * to check for it.
 */
#include "shared/Quartz/VQDrawingPathShapes.h"

#include <cmath>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string n(double v) { return VQDrawingNumber(v); }

// Finds a numeric entry, and gives null when it is missing, not a number, NaN or infinite. The
// readers can then reject a damaged entry with a single null check per key.
const platform::PropertyList* numberEntry(const platform::PropertyList& entry, const char* key) {
    const platform::PropertyList* v = entry.get(key);
    return v && v->isNumber() && std::isfinite(v->asReal()) ? v : nullptr;
}

// Reads a point stored as text. A missing key, another type, unreadable text and a non-finite
// coordinate all give the same empty result.
std::optional<_Point2D> finitePoint(const platform::PropertyList& entry, const char* key) {
    const platform::PropertyList* v = entry.get(key);
    if (!v || !v->isString()) return std::nullopt;
    auto p = VQDrawingPointFromText(v->asString());
    if (!p || !std::isfinite(p->x) || !std::isfinite(p->y)) return std::nullopt;
    return p;
}

// Scales by s about p and then moves p to q, so p itself lands exactly on q. With s = 2, p = (1,1)
// and q = (10,10), the point (3,4) becomes (14,16).
_Point2D mapped(_Point2D x, double s, _Point2D p, _Point2D q) { return {(x.x - p.x) * s + q.x, (x.y - p.y) * s + q.y}; }

} // namespace

// ---- circle ----

VQDrawingPathCircle::Ptr VQDrawingPathCircle::createWithCenter(_Point2D center, double radius) {
    return std::make_shared<VQDrawingPathCircle>(center, radius);
}

std::string VQDrawingPathCircle::textDescription() const {
    return labelled("At (" + n(center_.x) + "," + n(center_.y) + "), radius = " + n(radius_));
}

// The keys set here are the ones createFromQXG reads back, so both methods must change together.
std::optional<platform::PropertyList> VQDrawingPathCircle::qxgDescription() const {
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Circle")}});
    addCommonQXG(d);
    d.set("Radius", platform::PropertyList::real(radius_));
    d.set("Center", platform::PropertyList::string(VQDrawingPointText(center_)));
    return d;
}

VQDrawingBasic::Ptr VQDrawingPathCircle::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    const platform::PropertyList* radius = numberEntry(entry, "Radius");
    auto center = finitePoint(entry, "Center");
    // The shape's own entries are checked before a node is built, so a bad entry never leaves a
    // half-read circle. The common entries are read afterwards, because they go into the finished
    // node.
    if (!radius || !center) return nullptr;
    auto c = createWithCenter(*center, radius->asReal());
    c->readCommonQXG(entry);
    return c;
}

// SVG measures y downwards from the top, so y is subtracted from h: with h = 100, a centre at y =
// 30 is written as cy = 70. The style text goes in unchanged and must already be valid attributes.
void VQDrawingPathCircle::addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double h,
                                                     const std::optional<std::string>& style) const {
    stream += indent + "<circle cx=\"" + n(center_.x) + "\" cy=\"" + n(h - center_.y) + "\" r=\"" + n(radius_) + "\"";
    stream += style ? " " + *style + "/>\n" : "/>\n";
}

VQRect VQDrawingPathCircle::computeBoundingRectangle() const {
    VQRect r{center_.x - radius_, center_.y - radius_, 2 * radius_, 2 * radius_};
    return curveStyle() ? widened(r) : r;
}

// Only lays down the path and paints nothing, so that drawing and clipping can share it. Without a
// port it does nothing.
void VQDrawingPathCircle::drawPathToContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    port->beginPath();
    // Starts at angle 0, exactly where the arc begins, so no visible line joins the two.
    port->moveTo(center_.x + radius_, center_.y);
    port->addArc(center_.x, center_.y, radius_, 0, 2 * kPi, false);
}

void VQDrawingPathCircle::drawToCurrentContext(VQDrawingContext& context) const {
    beginStyled(context);
    drawPathToContext(context);
    paintAndEnd(context, styleFills());
}

void VQDrawingPathCircle::clipWithPath(VQDrawingContext& context) const {
    drawPathToContext(context);
    if (platform::GraphicsContext* port = context.graphicsPort()) port->clip();
}

// The comparison is strict: a point on the circle itself is not inside, and a circle of radius 0
// contains nothing.
bool VQDrawingPathCircle::pointLiesInside(_Point2D p) const {
    return radius_ > std::hypot(p.x - center_.x, p.y - center_.y);
}

// A filled circle is hit anywhere inside. Otherwise the point must lie near the outline, and
// dividing by scale keeps the tolerance the same size on screen: at scale 4 it is 0.5, so with
// radius 10 a distance of 10.4 hits and 10.6 misses.
bool VQDrawingPathCircle::hitTestForPointScale(_Point2D p, double scale) const {
    if (styleFills()) return pointLiesInside(p);
    return std::fabs(std::hypot(p.x - center_.x, p.y - center_.y) - radius_) <= 2 / scale;
}

VQDrawingBasic::Ptr VQDrawingPathCircle::copy() const {
    auto c = createWithCenter(center_, radius_);
    if (curveStyle()) c->setCurveStyle(curveStyle()->copy());
    c->copyMappingFrom(*this);
    return c;
}

// A factor of 1 returns this very node, so callers must not expect a fresh one. Any other factor
// scales position, radius and style together.
VQDrawingBasic::Ptr VQDrawingPathCircle::magnify(double f) const {
    if (f == 1) return self();
    auto c = createWithCenter({center_.x * f, center_.y * f}, radius_ * f);
    if (curveStyle()) c->setCurveStyle(curveStyle()->magnify(f));
    if (descriptionString()) c->setDescriptionString(*descriptionString());
    return c;
}

// Unequal factors turn a circle into an ellipse, so the result is an ellipse even when fx and fy
// are equal. The style takes one factor only, the geometric mean: 4 and 1 give 2.
VQDrawingBasic::Ptr VQDrawingPathCircle::magnifyXY(double fx, double fy) const {
    auto e = VQDrawingPathEllipse::createWithCenter({center_.x * fx, center_.y * fy}, radius_ * fx, radius_ * fy, 0);
    if (curveStyle()) e->setCurveStyle(curveStyle()->magnify(std::sqrt(fx * fy)));
    if (descriptionString()) e->setDescriptionString(*descriptionString());
    return e;
}

// Unlike magnify, this passes the style on unscaled and hands the mapping to applyScaleTo. The
// visible rectangle is ignored, so a circle outside it still gives a node.
VQDrawingBasic::Ptr VQDrawingPathCircle::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    auto c = createWithCenter(mapped(center_, s, p, q), radius_ * s);
    c->setCurveStyle(curveStyle());
    applyScaleTo(*c, s, p, q);
    return c;
}

// ---- ellipse ----

VQDrawingPathEllipse::Ptr VQDrawingPathEllipse::createWithCenter(_Point2D center, double a, double b, double angle) {
    return std::make_shared<VQDrawingPathEllipse>(center, a, b, angle);
}

std::string VQDrawingPathEllipse::textDescription() const {
    return labelled("At (" + n(center_.x) + "," + n(center_.y) + "), first = " + n(a_) + ", second = " + n(b_) +
                    ", angle = " + n(angle_));
}

std::optional<platform::PropertyList> VQDrawingPathEllipse::qxgDescription() const {
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Ellipse")}});
    addCommonQXG(d);
    d.set("First", platform::PropertyList::real(a_));
    d.set("Second", platform::PropertyList::real(b_));
    d.set("Angle", platform::PropertyList::real(angle_));
    d.set("Center", platform::PropertyList::string(VQDrawingPointText(center_)));
    return d;
}

// All four entries are required, even an angle of 0. The angle is in radians, as the later sine
// and cosine calls need.
VQDrawingBasic::Ptr VQDrawingPathEllipse::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    const platform::PropertyList* a = numberEntry(entry, "First");
    const platform::PropertyList* b = numberEntry(entry, "Second");
    const platform::PropertyList* angle = numberEntry(entry, "Angle");
    auto center = finitePoint(entry, "Center");
    if (!a || !b || !angle || !center) return nullptr;
    auto e = createWithCenter(*center, a->asReal(), b->asReal(), angle->asReal());
    e->readCommonQXG(entry);
    return e;
}

void VQDrawingPathEllipse::addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double h,
                                                      const std::optional<std::string>& style) const {
    stream += indent + "<ellipse cx=\"" + n(center_.x) + "\" cy=\"" + n(h - center_.y) + "\" rx=\"" + n(a_) +
              "\" ry=\"" + n(b_) + "\"";
    // SVG wants degrees, and flipping y reverses the sense of rotation, hence the minus sign: an
    // angle of π/6 is written as -30. The flipped centre is the pivot, so the ellipse turns in
    // place.
    if (angle_ != 0)
        stream += " transform=\"rotate(" + n(-angle_ * 180 / kPi) + "," + n(center_.x) + "," + n(h - center_.y) + ")\"";
    stream += style ? " " + *style + "/>\n" : "/>\n";
}

// Half the width and height of the upright box around the turned ellipse. The axes are parameters
// so that scaleBy can pass scaled ones. With a = 3, b = 1 and a quarter turn, hx is 1 and hy is 3;
// at angle 0 the axes are returned without rounding.
void VQDrawingPathEllipse::halfExtents(double a, double b, double& hx, double& hy) const {
    if (angle_ == 0) {
        hx = a;
        hy = b;
        return;
    }
    const double c = std::cos(angle_), s = std::sin(angle_);
    hx = std::sqrt(a * a * c * c + b * b * s * s);
    hy = std::sqrt(a * a * s * s + b * b * c * c);
}

VQRect VQDrawingPathEllipse::computeBoundingRectangle() const {
    double hx, hy;
    halfExtents(a_, b_, hx, hy);
    VQRect r{center_.x - hx, center_.y - hy, 2 * hx, 2 * hy};
    return curveStyle() ? widened(r) : r;
}

void VQDrawingPathEllipse::drawPathToContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    port->beginPath();
    platform::GraphicsPath path;
    path.addEllipseInRect({center_.x - a_, center_.y - b_, 2 * a_, 2 * b_});
    // Moves the centre to the origin, rotates, and moves it back. Rotating without the two moves
    // would swing the ellipse around the origin of the drawing.
    if (angle_ != 0) {
        platform::GraphicsAffine t = platform::GraphicsAffine::translation(-center_.x, -center_.y)
                               .then(platform::GraphicsAffine::rotation(angle_))
                               .then(platform::GraphicsAffine::translation(center_.x, center_.y));
        path = path.transformed(t);
    }
    port->addPath(path);
}

void VQDrawingPathEllipse::drawToCurrentContext(VQDrawingContext& context) const {
    beginStyled(context);
    drawPathToContext(context);
    paintAndEnd(context, styleFills());
}

void VQDrawingPathEllipse::clipWithPath(VQDrawingContext& context) const {
    drawPathToContext(context);
    if (platform::GraphicsContext* port = context.graphicsPort()) port->clip();
}

// Turns a point into the ellipse's own frame, with the centre at the origin and the first axis
// along x, by rotating through minus the angle. At a quarter turn, a point one unit above the
// centre becomes (1,0). Both hit tests rely on this frame.
_Point2D VQDrawingPathEllipse::local(_Point2D p) const {
    const double dx = p.x - center_.x, dy = p.y - center_.y;
    const double c = std::cos(angle_), s = std::sin(angle_);
    return {c * dx + s * dy, -s * dx + c * dy};
}

bool VQDrawingPathEllipse::pointLiesInside(_Point2D p) const {
    _Point2D l = local(p);
    // Dividing by the axes turns the ellipse into a unit circle. If an axis is 0 the result is
    // infinite or NaN, the comparison fails, and nothing counts as inside.
    return std::sqrt((l.x / a_) * (l.x / a_) + (l.y / b_) * (l.y / b_)) < 1;
}

bool VQDrawingPathEllipse::hitTestForPointScale(_Point2D p, double scale) const {
    if (styleFills()) return pointLiesInside(p);
    _Point2D l = local(p);
    const double norm = std::sqrt((l.x / a_) * (l.x / a_) + (l.y / b_) * (l.y / b_));
    // The centre gives norm 0 and has no direction to project along. The negated test also catches
    // NaN.
    if (!(norm > 0)) return false;
    // Dividing by norm moves the point along its ray from the centre onto the ellipse, and the
    // length of that move is compared with the tolerance. For a = 4, b = 2 and the point (6,0),
    // norm is 1.5, the outline point is (4,0) and the distance is 2. This is never less than the
    // distance to the nearest outline point.
    return std::hypot(l.x - l.x / norm, l.y - l.y / norm) < 2 / scale;
}

VQDrawingBasic::Ptr VQDrawingPathEllipse::copy() const {
    auto e = createWithCenter(center_, a_, b_, angle_);
    if (curveStyle()) e->setCurveStyle(curveStyle()->copy());
    e->copyMappingFrom(*this);
    return e;
}

VQDrawingBasic::Ptr VQDrawingPathEllipse::magnify(double f) const {
    if (f == 1) return self();
    auto e = createWithCenter({center_.x * f, center_.y * f}, a_ * f, b_ * f, angle_);
    if (curveStyle()) e->setCurveStyle(curveStyle()->magnify(f));
    if (descriptionString()) e->setDescriptionString(*descriptionString());
    return e;
}

VQDrawingBasic::Ptr VQDrawingPathEllipse::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    const _Point2D c = mapped(center_, s, p, q);
    double hx, hy;
    halfExtents(a_ * s, b_ * s, hx, hy);
    // An ellipse whose scaled box lies wholly beyond one side of R is dropped as null. The
    // comparisons are strict, so a box that just touches R is kept.
    if (R.x > c.x + hx || R.y > c.y + hy || R.x + R.width < c.x - hx || R.y + R.height < c.y - hy) return nullptr;
    auto e = createWithCenter(c, a_ * s, b_ * s, angle_);
    e->setCurveStyle(curveStyle());
    applyScaleTo(*e, s, p, q);
    return e;
}

// ---- rectangle ----

VQDrawingPathRectangle::Ptr VQDrawingPathRectangle::createWithRect(const VQRect& r) {
    // Written as a negated range test so that a NaN origin, for which every comparison is false,
    // is refused as well. The limits apply to the origin; the far edges need only be finite.
    if (!(r.x >= -1e6 && r.x <= 1e6 && r.y >= -1e6 && r.y <= 1e6)) return nullptr;
    if (!std::isfinite(r.x + r.width) || !std::isfinite(r.y + r.height)) return nullptr;
    return std::make_shared<VQDrawingPathRectangle>(r);
}

// Shows the edges rather than the size: origin (1,2) with width 3 and height 4 reads [1,4]x[2,6].
std::string VQDrawingPathRectangle::textDescription() const {
    return labelled("[" + n(rect_.x) + "," + n(rect_.x + rect_.width) + "]x[" + n(rect_.y) + "," +
                    n(rect_.y + rect_.height) + "]");
}

std::optional<platform::PropertyList> VQDrawingPathRectangle::qxgDescription() const {
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Rectangle")}});
    addCommonQXG(d);
    d.set("Rectangle", platform::PropertyList::string(VQDrawingRectText(rect_)));
    return d;
}

VQDrawingBasic::Ptr VQDrawingPathRectangle::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    const platform::PropertyList* text = entry.get("Rectangle");
    if (!text || !text->isString()) return nullptr;
    auto r = VQDrawingRectFromText(text->asString());
    if (!r) return nullptr;
    // The text may parse and still be refused by the limits in createWithRect, so the node needs
    // its own check.
    auto node = createWithRect(*r);
    if (!node) return nullptr;
    node->readCommonQXG(entry);
    return node;
}

void VQDrawingPathRectangle::addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double h,
                                                        const std::optional<std::string>& style) const {
    // SVG places a rectangle by its top edge, so the height is subtracted too: with h = 100, y =
    // 10 and height 20, the written y is 70.
    stream += indent + "<rect x=\"" + n(rect_.x) + "\" y=\"" + n(h - rect_.y - rect_.height) + "\" width=\"" +
              n(rect_.width) + "\" height=\"" + n(rect_.height) + "\"";
    stream += style ? " " + *style + "/>\n" : "/>\n";
}

VQRect VQDrawingPathRectangle::computeBoundingRectangle() const {
    // Only a rectangle that is not filled is widened for its style; the circle and ellipse widen
    // for any style.
    return curveStyle() && !styleFills() ? widened(rect_) : rect_;
}

void VQDrawingPathRectangle::drawPathToContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    port->beginPath();
    port->addRect({rect_.x, rect_.y, rect_.width, rect_.height});
}

void VQDrawingPathRectangle::drawToCurrentContext(VQDrawingContext& context) const {
    beginStyled(context);
    drawPathToContext(context);
    paintAndEnd(context, styleFills());
}

void VQDrawingPathRectangle::clipWithPath(VQDrawingContext& context) const {
    drawPathToContext(context);
    if (platform::GraphicsContext* port = context.graphicsPort()) port->clip();
}

bool VQDrawingPathRectangle::pointLiesInside(_Point2D p) const { return VQDrawingRectContainsPoint(rect_, p); }

bool VQDrawingPathRectangle::hitTestForPointScale(_Point2D p, double scale) const {
    if (styleFills()) return pointLiesInside(p);
    // Two units on screen, as for the other shapes. A hit lies in the rectangle made with t but
    // not in the one made with -t, which leaves a band around the outline.
    const double t = 2 / scale;
    return VQDrawingRectContainsPoint(VQDrawingRectInset(rect_, t, t), p) &&
           !VQDrawingRectContainsPoint(VQDrawingRectInset(rect_, -t, -t), p);
}

VQDrawingBasic::Ptr VQDrawingPathRectangle::copy() const {
    auto r = std::make_shared<VQDrawingPathRectangle>(rect_);
    if (curveStyle()) r->setCurveStyle(curveStyle()->copy());
    r->copyMappingFrom(*this);
    return r;
}

VQDrawingBasic::Ptr VQDrawingPathRectangle::magnify(double f) const {
    if (f == 1) return self();
    // Builds the node directly, so the origin limits of createWithRect do not apply and the result
    // is never null.
    auto r = std::make_shared<VQDrawingPathRectangle>(VQRect{rect_.x * f, rect_.y * f, rect_.width * f, rect_.height * f});
    if (curveStyle()) r->setCurveStyle(curveStyle()->magnify(f));
    if (descriptionString()) r->setDescriptionString(*descriptionString());
    return r;
}

VQDrawingBasic::Ptr VQDrawingPathRectangle::magnifyXY(double fx, double fy) const {
    auto r = std::make_shared<VQDrawingPathRectangle>(
        VQRect{rect_.x * fx, rect_.y * fy, rect_.width * fx, rect_.height * fy});
    if (curveStyle()) r->setCurveStyle(curveStyle()->magnify(std::sqrt(fx * fy)));
    if (descriptionString()) r->setDescriptionString(*descriptionString());
    return r;
}

VQDrawingBasic::Ptr VQDrawingPathRectangle::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    _Point2D o = mapped({rect_.x, rect_.y}, s, p, q);
    // Scaling can push the origin past the limits: x = 2000 with s = 1000 and p and q at zero
    // gives 2e6, and the result is null.
    auto r = createWithRect({o.x, o.y, rect_.width * s, rect_.height * s});
    if (!r) return nullptr;
    r->setCurveStyle(curveStyle());
    applyScaleTo(*r, s, p, q);
    return r;
}

VQDrawingBasic::Ptr VQDrawingPathRectangle::simplifyForBitmapAfterScale(double scale, double pixelSize) const {
    const auto& style = curveStyle();
    // Only a pattern can be simplified here; any other rectangle is returned as it is.
    if (!style || !style->patternIsSet()) return self();
    auto simpler = style->simplifyForBitmapAfterScale(scale, pixelSize);
    // Compares pointers, not contents: getting the same style object back means nothing changed,
    // and no new node is needed.
    if (simpler == style) return self();
    auto r = std::make_shared<VQDrawingPathRectangle>(rect_);
    r->setCurveStyle(simpler);
    return r;
}

VQDrawingBasic::Ptr VQDrawingPathRectangle::simplifyDrawingOutside(const VQRect& R) const {
    const VQRect inter = VQDrawingRectIntersection(R, boundingRectangle());
    if (VQDrawingRectIsEmpty(inter)) {
        // Nothing of the rectangle meets R. A styled one vanishes as null, while an unstyled one
        // becomes a zero rectangle, so callers can still tell an empty shape from no shape.
        if (curveStyle()) return nullptr;
        return std::make_shared<VQDrawingPathRectangle>(VQRect{});
    }
    // A patterned rectangle that meets R is never cut.
    if (curveStyle() && curveStyle()->patternIsSet()) return self();
    VQRect G = VQDrawingRectInset(R, 1, 1);
    // The edges made by cutting are stroked like the original ones, so the line width is added to
    // the margin of 1 when the rectangle is not filled.
    if (curveStyle() && !styleFills()) G = VQDrawingRectInset(G, curveStyle()->lineWidth(), curveStyle()->lineWidth());
    const VQRect cut = VQDrawingRectIntersection(G, rect_);
    if (cut == rect_) return self();  // nothing outside to leave out
    auto r = createWithRect(cut);
    if (!r) return nullptr;
    r->setStyle(curveStyle());
    return r;
}
