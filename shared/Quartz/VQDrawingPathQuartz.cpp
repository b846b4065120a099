/*
 * Draws, clips, hit-tests, stores and exports curves held as a list of path elements: one node
 * keeps a path with its own winding rule, cap, join and width, the other a bare graphics path.
 * Both hold their geometry through a shared pointer to const, so copies share it, and magnifying
 * or scaling builds a new path for a new node. Two free functions test a point against one line or
 * one cubic, and both nodes use them while walking their elements. Storing turns the elements into
 * numbers, and reading them back checks the codes before a path is built.
 */
#include "shared/Quartz/VQDrawingPathQuartz.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/PropertyList/SequentialArchive.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
using Type = platform::GraphicsPath::ElementType;

std::string n(double v) { return VQDrawingNumber(v); }
_Point2D pt(platform::GraphicsPoint p) { return {p.x, p.y}; }

// Real roots of c3·u³ + c2·u² + c1·u + c0 = target, as the hit test solves them.
std::vector<double> roots(double c3, double c2, double c1, double c0, double target) {
    // Solves by degree. With coefficients 1, 0, 0, 0 and target 8, the cubic branch gets a = b =
    // 0, c = -8, Q = 0, R = 4 and D = 16, so the single root is cbrt(4 + 4) + cbrt(4 - 4) = 2. The
    // roots are not limited to 0..1; the caller filters them.
    std::vector<double> out;
    // A leading coefficient this small beside c0 counts as zero, since dividing by it would blow
    // up the others: with c0 = 200 the limit is 0.002, and a c3 of 0.001 falls through to the
    // lower degrees. With c0 = 0 the limit is 0 and no magnitude is below it, hence the separate
    // test of c2 against 0 further down.
    const double k = std::fabs(0.00001 * c0);
    if (std::fabs(c3) > k && c3 != 0) {
        const double a = c2 / c3, b = c1 / c3, c = (c0 - target) / c3;
        const double Q = (3 * b - a * a) / 9, R = (9 * a * b - 27 * c - 2 * a * a * a) / 54;
        const double D = Q * Q * Q + R * R;
        if (D > 0) {
            out.push_back(std::cbrt(R + std::sqrt(D)) + std::cbrt(R - std::sqrt(D)) - a / 3);
        } else if (D < 0) {
            // D < 0 means Q³ < -R², so Q is negative and |R| is below sqrt(-Q³): the square roots
            // are real and the argument of acos lies between -1 and 1. The three angles, a third
            // of a turn apart, give three distinct real roots.
            const double theta = std::acos(R / std::sqrt(-Q * Q * Q));
            for (int j = 0; j < 3; ++j) out.push_back(2 * std::sqrt(-Q) * std::cos((theta + 2 * kPi * j) / 3) - a / 3);
        } else {
            out.push_back(2 * std::cbrt(R) - a / 3);
            out.push_back(-std::cbrt(R) - a / 3);
        }
    } else if (std::fabs(c2) < k || c2 == 0) {
        // With all three coefficients zero the polynomial is constant and no root is returned,
        // even when the constant equals the target. VQCubicHit copes with that by solving along
        // the other axis too.
        if (c1 != 0) out.push_back((target - c0) / c1);
    } else {
        const double disc = c1 * c1 - 4 * c2 * (c0 - target);
        if (disc > 0) {
            out.push_back((-c1 + std::sqrt(disc)) / (2 * c2));
            out.push_back((-c1 - std::sqrt(disc)) / (2 * c2));
        }
    }
    return out;
}

double cubicAt(double c3, double c2, double c1, double c0, double u) { return ((c3 * u + c2) * u + c1) * u + c0; }

} // namespace

// Tests the ends first, then the distance to the line through a and b. With a = (0, 0), b = (10,
// 0), t = 3, the point (5, 2) passes the box test and has distance |2 · (0 - 10)| / 10 = 2, a hit
// with byDistance set. The point (1, 1) is already caught at the end a, and byDistance stays
// false, so the caller knows that no position along the segment was established.
bool VQSegmentHit(_Point2D a, _Point2D b, _Point2D p, double t, bool* byDistance) {
    if (byDistance) *byDistance = false;
    // Each end is surrounded by a square reaching t to every side. This is also the only way to
    // hit a segment of zero length, as the distance test below needs a length to divide by.
    if ((std::fabs(p.x - a.x) < t && std::fabs(p.y - a.y) < t) || (std::fabs(p.x - b.x) < t && std::fabs(p.y - b.y) < t))
        return true;
    // The distance below is to the endless line, so this box, the segment's extent widened by t,
    // keeps out points that lie near the line but well beyond its ends.
    if (p.x > std::min(a.x, b.x) - t && p.x < std::max(a.x, b.x) + t && p.y > std::min(a.y, b.y) - t &&
        p.y < std::max(a.y, b.y) + t) {
        const double length = std::hypot(a.x - b.x, a.y - b.y);
        if (length > 0 && std::fabs((p.x - a.x) * (b.y - a.y) + (p.y - a.y) * (a.x - b.x)) / length < t) {
            if (byDistance) *byDistance = true;
            return true;
        }
    }
    return false;
}

// Hits when the curve passes within t of p, measured straight along x or along y rather than as
// the shortest distance. The parameter of the first fitting root goes to u, which may be null and
// is not written on a miss.
bool VQCubicHit(_Point2D p0, _Point2D p1, _Point2D p2, _Point2D p3, _Point2D p, double t, double* u) {
    // A Bézier curve stays within the hull of its four control points, so a point outside their
    // box widened by t can't be near it, and the root solving is spared.
    const double xs[4] = {p0.x, p1.x, p2.x, p3.x}, ys[4] = {p0.y, p1.y, p2.y, p3.y};
    if (!(p.x > *std::min_element(xs, xs + 4) - t && p.x < *std::max_element(xs, xs + 4) + t &&
          p.y > *std::min_element(ys, ys + 4) - t && p.y < *std::max_element(ys, ys + 4) + t))
        return false;
    auto coefficients = [](const double* v, double c[4]) {
        // Power-basis form of the Bernstein polynomial, lowest degree in c[0]. The values 0, 0, 1,
        // 1 give c[3] = -2, c[2] = 3, c[1] = 0, c[0] = 0, that is 3u² - 2u³, which is 0.5 at u =
        // 0.5.
        c[3] = v[3] - 3 * v[2] + 3 * v[1] - v[0];
        c[2] = 3 * (v[0] - 2 * v[1] + v[2]);
        c[1] = 3 * (v[1] - v[0]);
        c[0] = v[0];
    };
    double cx[4], cy[4];
    coefficients(xs, cx);
    coefficients(ys, cy);
    // First finds where the curve is at the height of p and compares x there. Roots outside 0..1
    // belong to the polynomial's extension beyond the curve's ends.
    for (double r : roots(cy[3], cy[2], cy[1], cy[0], p.y))
        if (r >= 0 && r <= 1 && std::fabs(cubicAt(cx[3], cx[2], cx[1], cx[0], r) - p.x) < t) {
            if (u) *u = r;
            return true;
        }
    // The second pass, along x, catches flat stretches that the first can't. For control points
    // (0, 0), (1, 0), (2, 0), (3, 0) and p = (1.5, 0.1), the y coefficients are all 0 and yield no
    // root; here 3u = 1.5 gives u = 0.5, and y differs by only 0.1.
    for (double r : roots(cx[3], cx[2], cx[1], cx[0], p.x))
        if (r >= 0 && r <= 1 && std::fabs(cubicAt(cy[3], cy[2], cy[1], cy[0], r) - p.y) < t) {
            if (u) *u = r;
            return true;
        }
    return false;
}

// ---- Bézier path ----

VQBezierPath VQBezierPath::withRoundedRect(const VQRect& rect, double radius) {
    VQBezierPath b;
    b.path.addRoundedRect({rect.x, rect.y, rect.width, rect.height}, radius, radius);
    return b;
}

platform::PropertyList VQBezierPath::archivedForm() const {
    platform::PropertyList elements = platform::PropertyList::array();
    for (const auto& e : path.elements()) {
        // These codes must match the switch in fromArchivedForm: a line to (3, 4) becomes [1, 3,
        // 4]. They differ from the codes in the \"CGPath\" array further down, where 3 is a cubic
        // and 4 a close.
        int kind = e.type == Type::MoveTo ? 0 : e.type == Type::LineTo ? 1 : e.type == Type::Close ? 3 : 2;
        platform::PropertyList element = platform::PropertyList::array({platform::PropertyList::integer(kind)});
        auto add = [&element](platform::GraphicsPoint p) {
            element.push(platform::PropertyList::real(p.x));
            element.push(platform::PropertyList::real(p.y));
        };
        if (e.type == Type::MoveTo || e.type == Type::LineTo) add(e.points[0]);
        if (e.type == Type::CurveTo)
            for (int i = 0; i < 3; ++i) add(e.points[i]);
        if (e.type == Type::QuadCurveTo) {
            // The toolkit's paths have no quadratic curves: as the equal cubic.
            add(e.points[0]);
            add(e.points[0]);
            add(e.points[1]);
        }
        elements.push(std::move(element));
    }
    platform::PropertyList form = platform::PropertyList::dictionary();
    form.set("$class", platform::PropertyList::string("NSBezierPath"));
    form.set("Elements", std::move(elements));
    form.set("WindingRule", platform::PropertyList::integer(evenOdd ? 1 : 0));
    form.set("LineCap", platform::PropertyList::integer(lineCap));
    form.set("LineJoin", platform::PropertyList::integer(lineJoin));
    form.set("LineWidth", platform::PropertyList::real(lineWidth));
    form.set("MiterLimit", platform::PropertyList::real(miterLimit));
    form.set("Flatness", platform::PropertyList::real(flatness));
    return form;
}

// Accepts only a dictionary of the expected class with an element array. One element with an
// unknown or absent code rejects the whole path, while missing coordinates read as 0. An empty
// element array passes here and is turned away by withPath.
std::optional<VQBezierPath> VQBezierPath::fromArchivedForm(const platform::PropertyList& form) {
    const platform::PropertyList* cls = form.get("$class");
    const platform::PropertyList* elements = form.get("Elements");
    if (!cls || cls->asString() != "NSBezierPath" || !elements || !elements->isArray()) return std::nullopt;
    VQBezierPath b;
    for (const auto& e : elements->asArray()) {
        auto v = [&e](size_t i) { return e.at(i) ? e.at(i)->asReal() : 0.0; };
        switch (e.at(0) ? e.at(0)->asInteger() : -1) {
        case 0: b.path.moveTo(v(1), v(2)); break;
        case 1: b.path.lineTo(v(1), v(2)); break;
        case 2: b.path.curveTo(v(1), v(2), v(3), v(4), v(5), v(6)); break;
        case 3: b.path.closeSubpath(); break;
        default: return std::nullopt;
        }
    }
    // Absent or non-numeric attributes take the fallback, so a form holding just the class and the
    // elements still yields a complete path.
    auto number = [&form](const char* key, double fallback) {
        const platform::PropertyList* v = form.get(key);
        return v && v->isNumber() ? v->asReal() : fallback;
    };
    b.evenOdd = number("WindingRule", 0) == 1;
    b.lineCap = static_cast<int>(number("LineCap", 0));
    b.lineJoin = static_cast<int>(number("LineJoin", 0));
    b.lineWidth = number("LineWidth", 1);
    b.miterLimit = number("MiterLimit", 10);
    b.flatness = number("Flatness", 0.6);
    return b;
}

// An empty path gives null instead of a node, which is why the callers here test the result before
// they set a style or a description on it.
VQDrawingPathBezier::Ptr VQDrawingPathBezier::withPath(const VQBezierPath& path) {
    if (path.path.isEmpty()) return nullptr;
    return std::make_shared<VQDrawingPathBezier>(std::make_shared<const VQBezierPath>(path));
}

std::string VQDrawingPathBezier::textDescription() const {
    return labelled(std::to_string(path_->path.elementCount()) + " elements");
}

std::optional<platform::PropertyList> VQDrawingPathBezier::qxgDescription() const {
    auto archived = platform::SequentialArchive::encode(path_->archivedForm());
    if (archived.empty()) return std::nullopt;
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Bezier Path")}});
    addCommonQXG(d);
    d.set("Path", platform::PropertyList::data(std::move(archived)));
    return d;
}

VQDrawingBasic::Ptr VQDrawingPathBezier::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    const platform::PropertyList* data = entry.get("Path");
    if (!data || !data->isData()) return nullptr;
    auto decoded = platform::SequentialArchive::decode(data->asData());
    if (!decoded) return nullptr;
    auto path = VQBezierPath::fromArchivedForm(*decoded);
    if (!path) return nullptr;
    auto node = withPath(*path);
    if (node) node->readCommonQXG(entry);
    return node;
}

// Beginning a new path first keeps whatever path the port still held out of the clip. The path's
// own winding rule decides what is inside, as in pointLiesInside.
void VQDrawingPathBezier::clipWithPath(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    port->beginPath();
    port->addPath(path_->path);
    port->clip(path_->evenOdd);
}

VQRect VQDrawingPathBezier::computeBoundingRectangle() const {
    const platform::GraphicsRect b = path_->path.bounds();
    VQRect r{b.x, b.y, b.width, b.height};
    return curveStyle() ? widened(r) : r;
}

void VQDrawingPathBezier::drawToCurrentContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    const auto& style = curveStyle();
    // The path's own width and cap are the defaults. A style replaces the width in any case, but
    // the cap only if it has one set.
    double width = path_->lineWidth;
    int cap = path_->lineCap;
    if (style) {
        context.saveGraphicsState();
        style->applyStyle(context);
        width = style->lineWidth();
        // Thin lines are raised to the context's minimum on screen only: a style width of 0.2 with
        // a minimum of 0.5 is stroked at 0.5 there and at 0.2 elsewhere.
        if (context.minimumLineWidth() > width && context.drawingToScreen()) width = context.minimumLineWidth();
        if (style->lineCapSet()) cap = style->lineCap() == 1 ? 1 : style->lineCap() == 2 ? 2 : 0;
    }
    const bool fill = style && style->fillCurve();
    port->beginPath();
    port->addPath(path_->path);
    if (context.createdForLayer()) {
        // Painted with the state the style set.
        if (fill)
            port->fillPath();
        else
            port->strokePath();
    } else if (fill) {
        port->fillPath(path_->evenOdd);
    } else {
        // The path strokes itself: its own width and cap, no dash, its own join.
        port->setLineWidth(width);
        port->setLineCap(cap);
        port->setLineJoin(path_->lineJoin);
        port->setLineDash(0, nullptr, 0);
        port->strokePath();
    }
    // Balances the save made above under the same condition; without a style nothing was saved,
    // and a restore would pop a state belonging to the caller.
    if (style) context.restoreGraphicsState();
}

VQDrawingBasic::Ptr VQDrawingPathBezier::copy() const {
    // The geometry is shared, as it is const, but the style is duplicated so that the copy has its
    // own.
    auto node = std::make_shared<VQDrawingPathBezier>(path_);
    if (curveStyle()) node->setCurveStyle(curveStyle()->copy());
    node->copyMappingFrom(*this);
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathBezier::magnify(double f) const {
    // A factor of 1 returns this very node, not a copy, so the caller must not assume that the
    // result is a separate object.
    if (f == 1) return self();
    VQBezierPath scaled = *path_;
    scaled.path = path_->path.transformed(platform::GraphicsAffine::scaling(f, f));
    auto node = withPath(scaled);
    if (!node) return nullptr;
    if (curveStyle()) node->setCurveStyle(curveStyle()->magnify(f));
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathBezier::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    VQBezierPath scaled = *path_;
    // Maps p onto q and scales around it: x becomes s·x + (q.x - s·p.x). With s = 2, p = (1, 1)
    // and q = (10, 10) the offsets are 8, so (3, 1) goes to (14, 10) and p itself to (10, 10).
    scaled.path = path_->path.transformed({s, 0, 0, s, q.x - s * p.x, q.y - s * p.y});
    auto node = withPath(scaled);
    if (!node) return nullptr;
    node->setCurveStyle(curveStyle());
    applyScaleTo(*node, s, p, q);
    return node;
}

bool VQDrawingPathBezier::pointLiesInside(_Point2D p) const {
    return VQDrawingRectContainsPoint(boundingRectangle(), p) && path_->path.containsPoint({p.x, p.y}, path_->evenOdd);
}

bool VQDrawingPathBezier::hitTestForPointScale(_Point2D p, double scale) const {
    if (styleFills()) return pointLiesInside(p);
    // Both margins are divided by the scale, so they shrink in path units as the drawing is
    // enlarged: t is 3 at scale 1 and 0.75 at scale 4.
    const double grow = 2 / scale;
    if (!VQDrawingRectContainsPoint(VQDrawingRectInset(boundingRectangle(), grow, grow), p)) return false;
    const double t = 3 / scale;
    // `current` is where the next element begins, `start` where the subpath began. A close is
    // tested as a line back to `start` and leaves `current` there, so elements that follow without
    // a move begin at the right point.
    _Point2D current{0, 0}, start{0, 0};
    for (const auto& e : path_->path.elements()) {
        switch (e.type) {
        case Type::MoveTo: current = start = pt(e.points[0]); break;
        case Type::LineTo:
            if (VQSegmentHit(current, pt(e.points[0]), p, t)) return true;
            current = pt(e.points[0]);
            break;
        case Type::CurveTo:
            if (VQCubicHit(current, pt(e.points[0]), pt(e.points[1]), pt(e.points[2]), p, t)) return true;
            current = pt(e.points[2]);
            break;
        case Type::Close:
            if (VQSegmentHit(current, start, p, t)) return true;
            current = start;
            break;
        default: break;
        }
    }
    return false;
}

void VQDrawingPathBezier::addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double h,
                                                     const std::optional<std::string>& style) const {
    const std::string continuation = indent + "         ";
    // The buffer includes the continuation indent, so the limit has to stay above it or each
    // element would be flushed on its own. An indent of 2 gives max(70, 11 + 40) = 70, an indent
    // of 30 gives 39 + 40 = 79.
    const size_t limit = std::max<size_t>(70, continuation.size() + 40);
    std::string buffer = indent + "<path d=\"";
    const auto& elements = path_->path.elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        const auto* p = e.points;
        switch (e.type) {
        // SVG's y axis points down, so y is written as h - y: with h = 100 a y of 30 becomes 70.
        case Type::MoveTo: buffer += "M " + n(p[0].x) + " " + n(h - p[0].y) + " "; break;
        case Type::LineTo: buffer += "L " + n(p[0].x) + " " + n(h - p[0].y) + " "; break;
        case Type::CurveTo:
            buffer += "C " + n(p[0].x) + " " + n(h - p[0].y) + " " + n(p[1].x) + " " + n(h - p[1].y) + " " +
                      n(p[2].x) + " " + n(h - p[2].y) + " ";
            break;
        case Type::Close: buffer += "z "; break;
        default: break;
        }
        // No break after the last element, so that the closing quote stays on its line.
        if (i + 1 < elements.size() && buffer.size() > limit) {
            buffer += "\n";
            stream += buffer;
            buffer = continuation;
        }
    }
    buffer += "\"";
    stream += buffer;
    stream += style ? "\n" + indent + "  " + *style + "/>\n" : "/>\n";
}

VQDrawingBasic::Ptr VQDrawingPathBezier::simplifyForBitmapAfterScale(double scale, double pixelSize) const {
    // Only a style with a pattern can be simplified here; the path itself is kept. Getting the
    // same style pointer back means that nothing changed, and this node serves as it is.
    if (!curveStyle() || !curveStyle()->patternIsSet()) return self();
    auto simpler = curveStyle()->simplifyForBitmapAfterScale(scale, pixelSize);
    if (simpler == curveStyle()) return self();
    auto node = std::make_shared<VQDrawingPathBezier>(path_);
    node->setCurveStyle(simpler);
    return node;
}

// ---- graphics path ----

VQDrawingPathFromCGPath::Ptr VQDrawingPathFromCGPath::createWithCGPath(const platform::GraphicsPath& path) {
    return std::make_shared<VQDrawingPathFromCGPath>(std::make_shared<const platform::GraphicsPath>(path));
}

std::optional<platform::PropertyList> VQDrawingPathFromCGPath::qxgDescription() const {
    std::vector<double> columns;
    columns.reserve(200);
    // Each element takes one column (code, 0) followed by one column per point. A move to (1, 2)
    // and a line to (3, 4) give the columns (0, 0), (1, 2), (1, 0), (3, 4); a close takes a single
    // column. The code is the enumerator's number, so renumbering ElementType would change the
    // meaning of stored paths.
    for (const auto& e : path_->elements()) {
        columns.push_back(static_cast<double>(static_cast<int>(e.type)));
        columns.push_back(0);
        for (int i = 0; i < platform::GraphicsPath::pointCount(e.type); ++i) {
            columns.push_back(e.points[i].x);
            columns.push_back(e.points[i].y);
        }
    }
    auto array = VQDoubleArrayContainer::createArrayOfSizeMNO(2, columns.size() / 2, 1);
    std::copy(columns.begin(), columns.end(), array->mutableDoublePointer());
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("CGPath")}});
    addCommonQXG(d);
    d.set("CGPath", array->convertToRawFormat());
    return d;
}

VQDrawingBasic::Ptr VQDrawingPathFromCGPath::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    const platform::PropertyList* raw = entry.get("CGPath");
    auto array = raw && raw->isDictionary() ? VQDoubleArrayContainer::convertFromRawFormat(*raw) : nullptr;
    // Two rows, any number of columns and one layer are required; an array without values is
    // refused like one of the wrong shape.
    if (!array || array->length() == 0 || array->m() != 2 || array->o() != 1) {
        VQMessageCenter::addMessage("Incorrect array size for CGPath");
        return nullptr;
    }
    const double* v = array->constDoublePointer();
    const int64_t columns = array->n();
    platform::GraphicsPath path;
    for (int64_t c = 0; c < columns;) {
        // The two values of a column lie side by side, so column c begins at 2·c with the code or
        // x, and y follows.
        const double code = v[2 * c];
        int points = -1;
        if (code == 0 || code == 1) points = 1;
        if (code == 2) points = 2;
        if (code == 3) points = 3;
        if (code == 4) points = 0;
        // The element's last point column, c + points, must exist. With 4 columns and c = 2, a
        // line needs column 3 and passes, while a cubic would need column 5 and ends the reading.
        // The elements read so far are kept and still make a node, unlike in fromArchivedForm. P
        // below relies on this check for its reads.
        if (points < 0 || c + points >= columns + (points == 0 ? 1 : 0)) {
            VQMessageCenter::addMessage("Unexpected type in CGPath");
            break;
        }
        auto P = [&](int i) { return platform::GraphicsPoint{v[2 * (c + 1 + i)], v[2 * (c + 1 + i) + 1]}; };
        if (code == 0) path.moveTo(P(0).x, P(0).y);
        if (code == 1) path.lineTo(P(0).x, P(0).y);
        if (code == 2) path.quadCurveTo(P(0).x, P(0).y, P(1).x, P(1).y);
        if (code == 3) path.curveTo(P(0).x, P(0).y, P(1).x, P(1).y, P(2).x, P(2).y);
        if (code == 4) path.closeSubpath();
        c += 1 + points;
    }
    auto node = createWithCGPath(path);
    node->readCommonQXG(entry);
    return node;
}

// Only makes the path current in the port; painting or clipping is left to the caller.
void VQDrawingPathFromCGPath::drawPathToContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    port->beginPath();
    port->addPath(*path_);
}

void VQDrawingPathFromCGPath::clipWithPath(VQDrawingContext& context) const {
    drawPathToContext(context);
    if (platform::GraphicsContext* port = context.graphicsPort()) port->clip();
}

VQRect VQDrawingPathFromCGPath::computeBoundingRectangle() const {
    const platform::GraphicsRect b = path_->controlPointBounds();
    VQRect r{b.x, b.y, b.width, b.height};
    return curveStyle() ? widened(r) : r;
}

void VQDrawingPathFromCGPath::drawToCurrentContext(VQDrawingContext& context) const {
    beginStyled(context);
    drawPathToContext(context);
    paintAndEnd(context, styleFills());
}

VQDrawingBasic::Ptr VQDrawingPathFromCGPath::copy() const {
    auto node = std::make_shared<VQDrawingPathFromCGPath>(path_);
    if (curveStyle()) node->setCurveStyle(curveStyle()->copy());
    node->copyMappingFrom(*this);
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathFromCGPath::magnify(double f) const {
    if (f == 1) return self();
    // No null test is needed after this, since createWithCGPath makes a node even for an empty
    // path.
    auto node = createWithCGPath(path_->transformed(platform::GraphicsAffine::scaling(f, f)));
    if (curveStyle()) node->setCurveStyle(curveStyle()->magnify(f));
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathFromCGPath::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    auto node = createWithCGPath(path_->transformed({s, 0, 0, s, q.x - s * p.x, q.y - s * p.y}));
    node->setCurveStyle(curveStyle());
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

bool VQDrawingPathFromCGPath::pointLiesInside(_Point2D p) const {
    return VQDrawingRectContainsPoint(boundingRectangle(), p) && path_->containsPoint({p.x, p.y}, false);
}

// Returns the segment's number, or -1 on a miss. Numbers run on across loops and leave out moves,
// while loops count the moves from 0. For (0, 0), (10, 0), (10, 10), close, with p = (4, 1) and
// scale 1.5, t is 2 and the first line is at distance 1, giving segment 0, loop 0, fraction 40 /
// 100 = 0.4. whichFraction is written only on a hit, so test the result before using it.
int VQDrawingPathFromCGPath::findSegmentForPoint(_Point2D p, double scale, int* whichLoop, double* whichFraction) const {
    const double grow = 2 / scale;
    if (!VQDrawingRectContainsPoint(VQDrawingRectInset(boundingRectangle(), grow, grow), p)) return -1;
    const double t = 3 / scale;
    int loop = -1, segment = 0, foundLoop = -1, foundSegment = -1;
    double fraction = 0;
    _Point2D current{0, 0}, start{0, 0};
    auto line = [&](_Point2D to) {
        bool byDistance = false;
        if (VQSegmentHit(current, to, p, t, &byDistance)) {
            foundLoop = loop;
            foundSegment = segment;
            if (byDistance) {
                const double dx = to.x - current.x, dy = to.y - current.y, len2 = dx * dx + dy * dy;
                // The fraction is the projection of p onto the segment. It needs clamping because
                // the hit box reaches t beyond both ends.
                fraction = len2 > 0 ? std::clamp(((p.x - current.x) * dx + (p.y - current.y) * dy) / len2, 0.0, 1.0) : 0;
            }
        }
        current = to;
    };
    // The walk doesn't stop at a hit, so a later segment that is also within reach replaces an
    // earlier one.
    for (const auto& e : path_->elements()) {
        switch (e.type) {
        case Type::MoveTo:
            ++loop;
            current = start = pt(e.points[0]);
            // Skips the increment at the end of the loop, as a move draws nothing and gets no
            // segment number.
            continue;
        case Type::LineTo: line(pt(e.points[0])); break;
        case Type::QuadCurveTo: VQMessageCenter::seriousErrorMessage("quad not finished"); break;
        case Type::CurveTo: {
            double u = 0;
            if (VQCubicHit(current, pt(e.points[0]), pt(e.points[1]), pt(e.points[2]), p, t, &u)) {
                foundLoop = loop;
                foundSegment = segment;
                fraction = u;
            }
            current = pt(e.points[2]);
            break;
        }
        case Type::Close: line(start); break;
        }
        ++segment;
    }
    if (whichLoop) *whichLoop = foundSegment >= 0 ? foundLoop : -1;
    if (foundSegment < 0) return -1;
    if (whichFraction) *whichFraction = fraction;
    return foundSegment;
}

bool VQDrawingPathFromCGPath::hitTestForPointScale(_Point2D p, double scale) const {
    // A filled shape is hit anywhere inside it, a stroked one only near its outline.
    if (styleFills()) return pointLiesInside(p);
    return findSegmentForPoint(p, scale, nullptr, nullptr) >= 0;
}

void VQDrawingPathFromCGPath::addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double h,
                                                         const std::optional<std::string>& style) const {
    const size_t limit = indent.size() + 40;
    std::string buffer = indent + "<path d=\"";
    for (const auto& e : path_->elements()) {
        const auto* p = e.points;
        auto xy = [h](platform::GraphicsPoint q) { return n(q.x) + ", " + n(h - q.y); };
        switch (e.type) {
        case Type::MoveTo: buffer += "M " + xy(p[0]) + " "; break;
        case Type::LineTo: buffer += "L " + xy(p[0]) + " "; break;
        case Type::QuadCurveTo: buffer += "Q " + xy(p[0]) + ", " + xy(p[1]) + " "; break;
        case Type::CurveTo: buffer += "C " + xy(p[0]) + ", " + xy(p[1]) + ", " + xy(p[2]) + " "; break;
        case Type::Close: buffer += "z "; break;
        }
        // Unlike in the other node's SVG output, the break may also follow the last element; the
        // closing quote then stands on a line of its own, which is still valid as whitespace is
        // allowed in path data.
        if (buffer.size() > limit) {
            buffer += "\n";
            stream += buffer;
            buffer = indent;
        }
    }
    buffer += "\"";
    stream += buffer;
    stream += style ? "\n" + indent + "  " + *style + "/>\n" : "/>\n";
}
