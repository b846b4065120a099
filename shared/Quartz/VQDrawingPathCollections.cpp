/*
 * Holds many circles or many line segments in one flat array of doubles and draws, measures,
 * hit-tests, stores and exports them as a single node. The factories check the shape of the array
 * and turn floats into doubles; the methods then read the numbers by position, three per circle or
 * four per segment, without checking the layout again. Copies share the array, while operations
 * that move, scale or thin out the primitives write a fresh one. Style and data mapping live in
 * the base class, so a derived node has to be given them after it is made. An operation that finds
 * nothing to change may return the node itself, and one that leaves no primitives returns null.
 */
#include "shared/Quartz/VQDrawingPathCollections.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string n(double v) { return VQDrawingNumber(v); }

// The array as doubles: a double array itself, a float array converted.
std::shared_ptr<VQDoubleArrayContainer> asDoubles(const std::shared_ptr<VQArrayContainer>& a) {
    // Null is the answer both for no input and for an array that cannot be converted, so the
    // factories test their input before calling this and can then report the second case.
    if (!a) return nullptr;
    // A double array comes back as the same object, so the node shares its numbers with the caller
    // that passed it in.
    if (auto d = std::dynamic_pointer_cast<VQDoubleArrayContainer>(a)) return d;
    // Element types other than float are refused, and so is a float array without data, because
    // the bytes are read as floats below.
    if (a->elementType() != VQArrayElementType::Float || !a->hasArray()) return nullptr;
    auto d = VQDoubleArrayContainer::createArrayOfSizeMNO(static_cast<uint64_t>(a->m()), static_cast<uint64_t>(a->n()),
                                                          static_cast<uint64_t>(a->o()));
    const auto* in = static_cast<const float*>(a->rawBytes());
    double* out = d->mutableDoublePointer();
    // Source and target have the same dimensions, so one running index puts each element in its
    // own place.
    for (int64_t i = 0; i < a->length(); ++i) out[i] = in[i];
    return d;
}

// The numbers of one primitive lie next to each other: a 3 x N array is filled at 3*i, 3*i + 1 and
// 3*i + 2, a 4 x N array at 4*i to 4*i + 3.
std::shared_ptr<VQDoubleArrayContainer> newArray(int64_t rows, int64_t columns) {
    return VQDoubleArrayContainer::createArrayOfSizeMNO(static_cast<uint64_t>(rows), static_cast<uint64_t>(columns), 1);
}

// A null entry, a value that is not a dictionary and an array without elements all give null, so
// the factories treat them like an array that was not supplied.
std::shared_ptr<VQDoubleArrayContainer> readArray(const platform::PropertyList* v) {
    if (!v || !v->isDictionary()) return nullptr;
    auto a = VQDoubleArrayContainer::convertFromRawFormat(*v);
    return a && a->length() > 0 ? a : nullptr;
}

} // namespace

// ---- circles ----

VQDrawingPathCircleCollection::Ptr VQDrawingPathCircleCollection::createFromArray(
    const std::shared_ptr<VQArrayContainer>& array) {
    // No data is an ordinary case and gives null silently; the message below is kept for arrays
    // that hold something of the wrong type or shape.
    if (!array || array->length() == 0) return nullptr;
    auto d = asDoubles(array);
    if (!d || d->m() != 3 || d->o() != 1) {
        VQMessageCenter::addMessage("Internal error: VQDrawingPathCircleCollection passed an invalid array.");
        return nullptr;
    }
    return std::make_shared<VQDrawingPathCircleCollection>(d);
}

// A null array counts as zero circles, so loops up to count() need no null check of their own.
long VQDrawingPathCircleCollection::count() const { return array_ ? static_cast<long>(array_->length() / 3) : 0; }
// Does no range check: array_ must be set and i must lie in 0 to count() - 1. Circle 2 starts at
// element 6.
const double* VQDrawingPathCircleCollection::column(long i) const { return array_->constDoublePointer() + 3 * i; }
bool VQDrawingPathCircleCollection::isEmpty() const { return !array_ || array_->length() == 0; }
int64_t VQDrawingPathCircleCollection::memoryUsed() const { return array_ ? array_->length() * 4 : 0; }

std::string VQDrawingPathCircleCollection::textDescription() const {
    const long c = count();
    return labelled(c == 0 ? "Empty" : c == 1 ? "1 point" : std::to_string(c) + " points");
}

// Returns the lowest index whose circle contains the point, so where circles overlap the earlier
// one in the array wins, although it is painted first.
size_t VQDrawingPathCircleCollection::whichCenterWasHit(_Point2D p) const {
    for (long i = 0; i < count(); ++i) {
        const double* c = column(i);
        const double dx = p.x - c[0], dy = p.y - c[1];
        // Comparing squares avoids a root and ignores the sign of the radius. The test is strict:
        // with radius 5, an offset of (3, 4) gives 25 > 25 and misses, so a circle of radius 0
        // cannot be hit.
        if (c[2] * c[2] > dx * dx + dy * dy) return static_cast<size_t>(i);
    }
    return kNotFound;
}

std::optional<platform::PropertyList> VQDrawingPathCircleCollection::qxgDescription() const {
    if (!array_) return std::nullopt;
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Circles")}});
    addCommonQXG(d);
    d.set("Points", array_->convertToRawFormat());
    // Written for filled nodes alone; createFromQXG takes a missing entry as not filled.
    if (fillCurve_) d.set("Fill", platform::PropertyList::boolean(true));
    return d;
}

VQDrawingBasic::Ptr VQDrawingPathCircleCollection::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    // createFromArray repeats the shape check on stored data, so a damaged description gives no
    // node rather than one whose columns are misread.
    auto node = createFromArray(readArray(entry.get("Points")));
    if (!node) return nullptr;
    node->readCommonQXG(entry);
    const platform::PropertyList* fill = entry.get("Fill");
    if (fill && fill->isBoolean() && fill->asBool()) node->fillCurve_ = true;
    return node;
}

void VQDrawingPathCircleCollection::addInsideAnglesInSVGStream(std::string& stream, const std::string& indent,
                                                               double h, const std::optional<std::string>& style) const {
    stream += style ? indent + "<g " + *style + ">\n" : indent + "<g>\n";
    for (long i = 0; i < count(); ++i) {
        const double* c = column(i);
        // SVG counts y downwards, so y is subtracted from h: with h = 100 a centre at y = 30 is
        // written as 70. The radius is written as stored, without the limit used when drawing.
        stream += indent + "  <circle cx=\"" + n(c[0]) + "\" cy=\"" + n(h - c[1]) + "\" r=\"" + n(c[2]) + "\"/>\n";
    }
    stream += indent + "</g>\n";
}

// Builds the path without painting it, so that drawing and clipping can share it. beginPath
// discards the path the context held before.
void VQDrawingPathCircleCollection::drawPathToContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port) return;
    port->beginPath();
    for (long i = 0; i < count(); ++i) {
        const double* c = column(i);
        // The sign of the radius is dropped, and a size above 3000 is replaced by 40: -5 is drawn
        // as 5, 3000 stays 3000 and 5000 becomes 40. Bounds, hit tests and SVG use the stored
        // value.
        double r = std::fabs(c[2]) > 3000 ? 40 : std::fabs(c[2]);
        // The arc starts at angle 0, which is the point (x + r, y). Moving there first starts a
        // new subpath; without it a line would join this circle to the previous one.
        port->moveTo(c[0] + r, c[1]);
        port->addArc(c[0], c[1], r, 0, 2 * kPi, false);
    }
}

void VQDrawingPathCircleCollection::drawToCurrentContext(VQDrawingContext& context) const {
    // beginStyled and paintAndEnd belong together: the first saves the graphics state when there
    // is a style, the second paints and restores it, so nothing may return between them.
    beginStyled(context);
    drawPathToContext(context);
    paintAndEnd(context, fillCurve_ || styleFills());
}

void VQDrawingPathCircleCollection::clipWithPath(VQDrawingContext& context) const {
    drawPathToContext(context);
    if (platform::GraphicsContext* port = context.graphicsPort()) port->clip();
}

VQRect VQDrawingPathCircleCollection::computeBoundingRectangle() const {
    if (count() == 0) return VQRect{};
    // Starting from infinities lets the first circle set all four limits, and std::min and
    // std::max as called here keep the old limit when a coordinate is NaN.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (long i = 0; i < count(); ++i) {
        const double* c = column(i);
        // The radius as stored: a negative one turns the circle's box inside out.
        x0 = std::min(x0, c[0] - c[2]);
        y0 = std::min(y0, c[1] - c[2]);
        x1 = std::max(x1, c[0] + c[2]);
        y1 = std::max(y1, c[1] + c[2]);
    }
    VQRect r{x0, y0, x1 - x0, y1 - y0};
    return curveStyle() ? widened(r) : r;
}

bool VQDrawingPathCircleCollection::hitTestForPointScale(_Point2D p, double scale) const {
    // The tolerance is 2 units on screen turned into drawing units: at scale 4 it is 0.5. It
    // enters the rectangle test, which spares the scan over the circles for distant points; the
    // circles themselves are tested without it.
    const double t = 2 / scale;
    if (!VQDrawingRectContainsPoint(VQDrawingRectInset(boundingRectangle(), t, t), p)) return false;
    return whichCenterWasHit(p) != kNotFound;
}

VQDrawingBasic::Ptr VQDrawingPathCircleCollection::copy() const {
    // The new node points at the same array, so writing through it would change both nodes. The
    // style is duplicated and can be altered separately.
    auto node = std::make_shared<VQDrawingPathCircleCollection>(array_);
    if (curveStyle()) node->setCurveStyle(curveStyle()->copy());
    node->copyMappingFrom(*this);
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathCircleCollection::magnify(double f) const {
    if (f == 1) return self();
    auto a = newArray(3, count());
    double* out = a->mutableDoublePointer();
    // Centre and radius are all multiplied, unlike in scaleBy: with f = 2 the circle (3, 4, 1)
    // becomes (6, 8, 2), and the style is magnified to match.
    for (long i = 0; i < 3 * count(); ++i) out[i] = array_->constDoublePointer()[i] * f;
    auto node = createFromArray(a);
    if (!node) return nullptr;
    if (curveStyle()) node->setCurveStyle(curveStyle()->magnify(f));
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathCircleCollection::scaleBy(double s, _Point2D p, _Point2D q, const VQRect&) const {
    auto a = newArray(3, count());
    double* out = a->mutableDoublePointer();
    for (long i = 0; i < count(); ++i) {
        const double* c = column(i);
        // Moves p to q and stretches by s around it: with s = 2, p = (1, 1) and q = (0, 0), a
        // centre at (4, 5) goes to (6, 8).
        out[3 * i] = (c[0] - p.x) * s + q.x;
        out[3 * i + 1] = (c[1] - p.y) * s + q.y;
        out[3 * i + 2] = c[2];  // markers keep their drawn size
    }
    auto node = createFromArray(a);
    if (!node) return nullptr;
    node->setCurveStyle(curveStyle());
    // The data mapping must follow the centres, or it would give data values for their old
    // positions.
    applyScaleTo(*node, s, p, q);
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathCircleCollection::simplifyDrawingOutside(const VQRect& R) const {
    if (isEmpty()) return self();
    VQRect W = R;
    // An outline reaches beyond the stored radius, so the window is adjusted by the line width
    // when the style strokes; a style that fills uses R unchanged.
    if (curveStyle() && !styleFills()) {
        const double g = 2 * (curveStyle()->lineWidth() + 1);
        W = VQDrawingRectInset(R, g, g);
    }
    std::vector<long> kept;
    for (long i = 0; i < count(); ++i) {
        const double* c = column(i);
        // Tests the square around the circle, so a circle near a corner may be kept although it
        // misses the window. With W from x = 0 to 10, a centre at x = -3 is dropped for radius 2
        // (0 < -1 fails) and passes the x test for radius 4 (0 < 1).
        if (W.x < c[0] + c[2] && c[0] - c[2] < W.x + W.width && W.y < c[1] + c[2] && c[1] - c[2] < W.y + W.height)
            kept.push_back(i);
    }
    if (static_cast<long>(kept.size()) == count()) return self();
    if (kept.empty()) return nullptr;
    auto a = newArray(3, static_cast<int64_t>(kept.size()));
    double* out = a->mutableDoublePointer();
    // Copying in index order keeps the painting order and the order in which whichCenterWasHit
    // searches.
    for (size_t k = 0; k < kept.size(); ++k) std::memcpy(out + 3 * k, column(kept[k]), 3 * sizeof(double));
    auto node = createFromArray(a);
    if (node) node->setStyle(curveStyle());
    return node;
}

// ---- lines ----

VQDrawingPathLineCollection::VQDrawingPathLineCollection(Array segments, Array colors)
    : segments_(std::move(segments)), colors_(std::move(colors)) {
    // A wrong shape is reported here but the array is still kept; createLines is the place that
    // refuses it, so outside data should come in that way.
    if (segments_ && segments_->m() != 4) VQMessageCenter::addMessage("Invalid size for line collection");
    // Keeps the first kMaxSegments segments: of 500,000 the last 100,000 are dropped. The
    // comparison also guarantees that the source holds as many doubles as memcpy reads. The copy
    // goes to a new array, so the caller's stays whole.
    if (segments_ && segments_->length() / 4 > kMaxSegments) {
        VQMessageCenter::seriousErrorMessage("Too many lines");
        auto kept = newArray(4, kMaxSegments);
        std::memcpy(kept->mutableDoublePointer(), segments_->constDoublePointer(), 4 * kMaxSegments * sizeof(double));
        segments_ = kept;
    }
}

VQDrawingPathLineCollection::Ptr VQDrawingPathLineCollection::createLines(
    const std::shared_ptr<VQArrayContainer>& segments, const std::shared_ptr<VQArrayContainer>& colors) {
    if (!segments || segments->length() == 0) return nullptr;
    auto s = asDoubles(segments);
    if (!s || s->m() != 4 || s->o() != 1) {
        VQMessageCenter::addMessage("Invalid line array object");
        return nullptr;
    }
    Array c;
    if (colors) {
        c = asDoubles(colors);
        // Colours are matched to segments by column index, so there must be as many columns as
        // segments; otherwise the loops that read colours would run past the end.
        if (!c || (c->m() != 3 && c->m() != 4) || c->o() != 1 || c->n() != s->n()) {
            VQMessageCenter::addMessage("Invalid line color object");
            return nullptr;
        }
    }
    return std::make_shared<VQDrawingPathLineCollection>(s, c);
}

long VQDrawingPathLineCollection::count() const {
    return segments_ ? static_cast<long>(segments_->length() / 4) : 0;
}

int64_t VQDrawingPathLineCollection::memoryUsed() const {
    return ((segments_ ? segments_->length() : 0) + (colors_ ? colors_->length() : 0)) * 4;
}

std::string VQDrawingPathLineCollection::textDescription() const {
    const long c = count();
    return labelled(c == 0 ? "Empty" : c == 1 ? "1 line" : std::to_string(c) + " lines");
}

std::optional<platform::PropertyList> VQDrawingPathLineCollection::qxgDescription() const {
    if (!segments_) return std::nullopt;
    platform::PropertyList d = platform::PropertyList::dictionary({{"Type", platform::PropertyList::string("Lines")}});
    addCommonQXG(d);
    d.set("Lines", segments_->convertToRawFormat());
    if (colors_) d.set("Colors", colors_->convertToRawFormat());
    return d;
}

VQDrawingBasic::Ptr VQDrawingPathLineCollection::createFromQXG(const platform::PropertyList& entry, VQDataStorage*) {
    // A missing or empty Colors entry reads as null and gives a node without segment colours,
    // while colours of the wrong shape make createLines refuse the whole node.
    auto node = createLines(readArray(entry.get("Lines")), readArray(entry.get("Colors")));
    if (!node) return nullptr;
    node->readCommonQXG(entry);
    return node;
}

void VQDrawingPathLineCollection::addInsideAnglesInSVGStream(std::string& stream, const std::string& indent, double h,
                                                             const std::optional<std::string>& style) const {
    if (count() == 0) return;
    const double* s = segments_->constDoublePointer();
    // With one style for all segments a single path element is enough, each segment adding its own
    // M and L pair. Separate colours need an element per segment, because stroke is an attribute
    // of the whole element.
    if (!colors_) {
        const std::string continuation = indent + "         ";
        stream += indent + "<path d=\"\n";
        for (long i = 0; i < count(); ++i) {
            const double* c = s + 4 * i;
            stream += continuation + "M " + n(c[0]) + " " + n(h - c[1]) + " L " + n(c[2]) + " " + n(h - c[3]) + "\n";
        }
        stream += "\"";
        stream += style ? "\n" + indent + "  " + *style + "/>\n" : "/>\n";
        return;
    }
    const double w = curveStyle() ? curveStyle()->lineWidth() : 0;
    const long rows = static_cast<long>(colors_->m());
    const double* colors = colors_->constDoublePointer();
    for (long i = 0; i < count(); ++i) {
        const double* c = s + 4 * i;
        const double* rgb = colors + rows * i;
        // Maps 0 to 1 onto 0 to 255 with rounding: 0.5 gives 127.5 and so 128. A fourth colour row
        // is not written to the SVG.
        auto byte = [](double v) { return std::to_string(std::lround(v * 255)); };
        stream += indent + "<path d=\"M " + n(c[0]) + " " + n(h - c[1]) + " L " + n(c[2]) + " " + n(h - c[3]) + "\n";
        stream += "\" stroke=\"rgb(" + byte(rgb[0]) + "," + byte(rgb[1]) + "," + byte(rgb[2]) +
                  ")\" fill=\"none\" stroke-width=\"" + n(w) + "\"/>\n";
    }
}

void VQDrawingPathLineCollection::drawToCurrentContext(VQDrawingContext& context) const {
    platform::GraphicsContext* port = context.graphicsPort();
    if (!port || count() == 0) return;
    // Setting stroke colours changes the context as a style does, so the state is saved for
    // either; with neither, the lines are drawn in the state the context already has.
    const bool save = curveStyle() || colors_;
    if (save) context.saveGraphicsState();
    if (curveStyle()) curveStyle()->applyStyle(context);
    const double* s = segments_->constDoublePointer();
    if (!colors_) {
        // Two points per segment, start then end, so that one call strokes the whole set.
        std::vector<platform::GraphicsPoint> pairs(static_cast<size_t>(2 * count()));
        for (long i = 0; i < count(); ++i) {
            pairs[static_cast<size_t>(2 * i)] = {s[4 * i], s[4 * i + 1]};
            pairs[static_cast<size_t>(2 * i + 1)] = {s[4 * i + 2], s[4 * i + 3]};
        }
        port->strokeLineSegments(pairs.data(), pairs.size());
    } else {
        const long rows = static_cast<long>(colors_->m());
        const double* colors = colors_->constDoublePointer();
        for (long i = 0; i < count(); ++i) {
            const double* rgb = colors + rows * i;
            // The colour has to be set before each stroke, and this replaces the stroke colour the
            // style applied. Three rows mean fully opaque.
            port->setStrokeColor({rgb[0], rgb[1], rgb[2], rows == 4 ? rgb[3] : 1.0});
            port->beginPath();
            port->moveTo(s[4 * i], s[4 * i + 1]);
            port->lineTo(s[4 * i + 2], s[4 * i + 3]);
            port->strokePath();
        }
    }
    if (save) context.restoreGraphicsState();
}

VQRect VQDrawingPathLineCollection::computeBoundingRectangle() const {
    // The negative size marks an empty collection, as distinct from a single point, whose size is
    // 0 without a style.
    if (count() == 0) return VQRect{0, 0, -1, -1};
    const double* s = segments_->constDoublePointer();
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // Walks over end points rather than segments, two for each segment, so both ends enter the
    // limits.
    for (long i = 0; i < 2 * count(); ++i) {
        x0 = std::min(x0, s[2 * i]);
        x1 = std::max(x1, s[2 * i]);
        y0 = std::min(y0, s[2 * i + 1]);
        y1 = std::max(y1, s[2 * i + 1]);
    }
    VQRect r{x0, y0, x1 - x0, y1 - y0};
    return curveStyle() ? widened(r) : r;
}

bool VQDrawingPathLineCollection::hitTestForPointScale(_Point2D p, double scale) const {
    const double t = 2 / scale;
    if (count() == 0) return false;
    if (!VQDrawingRectContainsPoint(VQDrawingRectInset(boundingRectangle(), t, t), p)) return false;
    const double* s = segments_->constDoublePointer();
    for (long i = 0; i < count(); ++i) {
        const double x1 = s[4 * i], y1 = s[4 * i + 1], x2 = s[4 * i + 2], y2 = s[4 * i + 3];
        // Catches points near the start of a segment, and is the one test that a segment of length
        // 0 can pass, as the distance below divides by the length.
        if (std::fabs(x1 - p.x) < t && std::fabs(y1 - p.y) < t) return true;
        if (std::max(x1, x2) > p.x - t && std::min(x1, x2) < p.x + t && std::max(y1, y2) > p.y - t &&
            std::min(y1, y2) < p.y + t) {
            const double length = std::hypot(x1 - x2, y1 - y2);
            // Distance from the point to the endless line through both ends; the box test above
            // limits it to the stretch near the segment. For (0, 0) to (10, 0) and the point (5,
            // 1) it is |1 * -10 + 0| / 10 = 1, a hit at scale 1, where t is 2.
            if (length > 0 && std::fabs((p.y - y1) * (x1 - x2) + (y2 - y1) * (p.x - x1)) / length < t) return true;
        }
    }
    return false;
}

VQDrawingBasic::Ptr VQDrawingPathLineCollection::copy() const {
    auto node = std::make_shared<VQDrawingPathLineCollection>(segments_, colors_);
    if (curveStyle()) node->setCurveStyle(curveStyle()->copy());
    node->copyMappingFrom(*this);
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathLineCollection::magnify(double f) const {
    if (f == 1) return self();
    auto a = newArray(4, count());
    double* out = a->mutableDoublePointer();
    for (long i = 0; i < 4 * count(); ++i) out[i] = segments_->constDoublePointer()[i] * f;
    // Colours do not depend on size, so the new node shares the colour array with this one.
    auto node = createLines(a, colors_);
    if (!node) return nullptr;
    if (curveStyle()) node->setCurveStyle(curveStyle()->magnify(f));
    if (descriptionString()) node->setDescriptionString(*descriptionString());
    return node;
}

VQDrawingPathLineCollection::Ptr VQDrawingPathLineCollection::keepWithin(double xmin, double ymin, double xmax,
                                                                         double ymax, double s, _Point2D p,
                                                                         _Point2D q, bool map) const {
    const double* in = segments_->constDoublePointer();
    std::vector<long> kept;
    for (long i = 0; i < count(); ++i) {
        const double x1 = in[4 * i], y1 = in[4 * i + 1], x2 = in[4 * i + 2], y2 = in[4 * i + 3];
        // Skips a segment when both ends lie beyond the same side. One passing a corner outside
        // can still be kept: for a window of 0 to 10, (-5, 8) to (5, 20) misses it but fails all
        // four tests.
        if ((x1 < xmin && x2 < xmin) || (x1 > xmax && x2 > xmax) || (y1 < ymin && y2 < ymin) ||
            (y1 > ymax && y2 > ymax))
            continue;
        kept.push_back(i);
    }
    if (kept.empty()) return nullptr;
    // Without mapping and with nothing dropped the result would equal this node, so the node
    // itself is returned; callers must not treat it as newly made.
    if (!map && static_cast<long>(kept.size()) == count())
        return std::static_pointer_cast<VQDrawingPathLineCollection>(self());
    auto a = newArray(4, static_cast<int64_t>(kept.size()));
    Array c = colors_ ? newArray(colors_->m(), static_cast<int64_t>(kept.size())) : nullptr;
    for (size_t k = 0; k < kept.size(); ++k) {
        const double* seg = in + 4 * kept[k];
        double* out = a->mutableDoublePointer() + 4 * k;
        // Even positions hold x and odd ones y, which selects the matching part of p and q.
        for (int j = 0; j < 4; ++j) out[j] = map ? (seg[j] - (j % 2 ? p.y : p.x)) * s + (j % 2 ? q.y : q.x) : seg[j];
        if (c) {
            // Colours are gathered by the same kept indices, or the remaining segments would take
            // on their neighbours' colours.
            const long rows = static_cast<long>(colors_->m());
            std::memcpy(c->mutableDoublePointer() + rows * static_cast<long>(k),
                        colors_->constDoublePointer() + rows * kept[k], static_cast<size_t>(rows) * sizeof(double));
        }
    }
    return createLines(a, c);
}

VQDrawingBasic::Ptr VQDrawingPathLineCollection::scaleBy(double s, _Point2D p, _Point2D q, const VQRect& R) const {
    if (count() == 0) return nullptr;
    const double w = curveStyle() ? curveStyle()->lineWidth() : 0;
    // R is given after scaling, so its edges are mapped back to the stored coordinates, with the
    // unscaled line width as margin. With s = 2, p.x = 0, q.x = 10, R.x = 0 and w = 1 the left
    // limit is -5.5, which maps to -1, just R.x - w. The limits keep their order for positive s.
    auto node = keepWithin((R.x - w - q.x) / s + p.x, (R.y - w - q.y) / s + p.y, (R.x + R.width + w - q.x) / s + p.x,
                           (R.y + R.height + w - q.y) / s + p.y, s, p, q, true);
    if (node) node->setCurveStyle(curveStyle());
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathLineCollection::simplifyDrawingOutside(const VQRect& R) const {
    if (!VQDrawingRectIntersects(boundingRectangle(), R)) return nullptr;
    const double w = curveStyle() ? curveStyle()->lineWidth() : 0;
    auto node = keepWithin(R.x - w, R.y - w, R.x + R.width + w, R.y + R.height + w, 1, {0, 0}, {0, 0}, false);
    // keepWithin may have returned this very node; setting its style would drop its cached
    // rectangle for nothing.
    if (node && node.get() != this) node->setStyle(curveStyle());
    return node;
}

VQDrawingBasic::Ptr VQDrawingPathLineCollection::simplifyForBitmapAfterScale(double scale, double pixelSize) const {
    // Simplifying concerns the line pattern alone, so the segments are shared with the new node,
    // and a style without a pattern leaves the node as it is.
    if (!curveStyle() || !curveStyle()->patternIsSet()) return self();
    auto simpler = curveStyle()->simplifyForBitmapAfterScale(scale, pixelSize);
    if (simpler == curveStyle()) return self();
    auto node = std::make_shared<VQDrawingPathLineCollection>(segments_, colors_);
    node->setCurveStyle(simpler);
    node->copyMappingFrom(*this);
    return node;
}
