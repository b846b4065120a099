// The marker builder: one marker type, one size or a size per point, one
// line style and one fill style, for points in drawing coordinates (or, for
// the bitmap of very many points, data points with their mapping).
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Markers/KRMarkerStamps.h"
#include "app/Graphs/Commands/Markers/KRPlotCommand_HighQuality_Points.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersShapes.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathCollections.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingRepeated.h"
#include "shared/Quartz/VQMarkerTypes.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

using namespace kr_markers;
using vqmarkers::Outline;

namespace {

using Style = KRPointsMarkers::Style;

// The line and fill styles a marker type is drawn with; false when it draws nothing.
bool stylesOfType(int64_t type, const Style& style, const Style& fillStyle, Style& line, Style& fill) {
    if (!style && !fillStyle) return false;
    line = style ? style->changeLineJoin(0) : nullptr;
    fill = fillStyle;
    // A solid type is filled through its line style, so the separate fill is dropped; given only a
    // fill style it ends with neither and draws nothing.
    if (vqmarkers::isSolidType(type)) {
        if (line) line = line->overwriteFill(true);
        fill = nullptr;
    }
    if (fill && (!fill->color() || vqmarkers::dropsFillType(type))) fill = nullptr;
    return line || fill;
}

// The styles resolved once per drawing and shared by all its markers. line and fill may be null;
// solid is the line style with its fill turned on, for the parts inked in the line's colour.
struct MarkerStyles {
    Style line, fill, solid;
    bool drawOutline = false;
};

void addLeaf(VQDrawingGroup& group, std::shared_ptr<VQDrawingPath> leaf, const Style& style) {
    if (!leaf) return;
    // The style is set on the leaf itself, so parts with different styles need separate leaves
    // even when their path is the same.
    leaf->setCurveStyle(style);
    group.addObject(std::move(leaf));
}

// The parts of one marker in their order: fill part, solid part, outline.
void addParts(VQDrawingGroup& group, const MarkerStyles& st, std::shared_ptr<VQDrawingPath> fillPart,
              std::shared_ptr<VQDrawingPath> solidPart, std::shared_ptr<VQDrawingPath> outline) {
    if (st.fill && fillPart) addLeaf(group, fillPart, st.fill);
    if (solidPart) addLeaf(group, solidPart, st.solid);
    if (outline && st.drawOutline) addLeaf(group, outline, st.line);
}

// One admitted point of a tag drawn as vector leaves one marker at a time.
void addVectorMarker(VQDrawingGroup& group, int64_t type, double x, double y, double s, const MarkerStyles& st) {
    const Outline outlineKind = vqmarkers::outlineOf(type);
    if (outlineKind == Outline::Symbol) {
        platform::GraphicsPath outline;
        // A symbol's lines enclose no area of their own, so its fill, if there is one, is a circle
        // of the marker's size put in before the lines.
        addSymbolLines(outline, type, x, y, s);
        std::shared_ptr<VQDrawingPath> fill;
        if (st.fill) {
            platform::GraphicsPath circle;
            addCircle(circle, x, y, s);
            fill = VQDrawingPathFromCGPath::createWithCGPath(circle);
        }
        addParts(group, st, fill, nullptr, VQDrawingPathFromCGPath::createWithCGPath(outline));
        return;
    }
    if (outlineKind == Outline::Wedge || outlineKind == Outline::Disc) {
        platform::GraphicsPath circle;
        addCircle(circle, x, y, s);
        auto circleLeaf = VQDrawingPathFromCGPath::createWithCGPath(circle);
        // A disc is its circle twice, once solid and once as outline; the fill style is not used
        // for it.
        if (outlineKind == Outline::Disc) {
            addParts(group, st, nullptr, circleLeaf, VQDrawingPathFromCGPath::createWithCGPath(circle));
            return;
        }
        platform::GraphicsPath wedge;
        addWedge(wedge, type, x, y, s);
        // The whole circle takes the fill, the wedge the solid style, and the circle again the
        // outline, added last.
        addParts(group, st, VQDrawingPathFromCGPath::createWithCGPath(circle),
                 VQDrawingPathFromCGPath::createWithCGPath(wedge), circleLeaf);
        return;
    }
    LoopPath path;
    // Offsets are in units of the marker size about its centre: a segment end at offset 0.5 with s
    // = 10 and x = 100 lands at 105. Types without a closed outline are drawn from pairs of
    // segment ends instead.
    const auto& outline = outlineOffsets(type);
    if (!outline.empty()) {
        path.closedLoop(x, y, s, outline);
    } else {
        const auto& seg = segmentOffsets(type);
        for (size_t i = 0; i + 1 < seg.size(); i += 2)
            path.segment(x + seg[i].x * s, y + seg[i].y * s, x + seg[i + 1].x * s, y + seg[i + 1].y * s);
    }
    if (path.empty()) return;
    auto container = path.container();
    std::shared_ptr<VQDrawingPath> solid;
    // Only types with a half rectangle have a solid part here; for the others solid stays null and
    // addParts skips it.
    const auto half = halfRectangleOffsets(type);
    if (!half.empty()) {
        LoopPath h;
        h.closedLoop(x, y, s, half);
        solid = VQDrawingPathFromObj::createFromPath(h.container());
    }
    addParts(group, st, st.fill ? VQDrawingPathFromObj::createFromPath(container) : nullptr, solid,
             VQDrawingPathFromObj::createFromPath(container));
}

// The bars (horizontal and vertical): one leaf per chunk holding every admitted segment.
void addChunkLeaf(VQDrawingGroup& group, int64_t type, const std::vector<double>& xs, const std::vector<double>& ys,
                  const std::vector<double>& sizes, const MarkerStyles& st) {
    // Bars consist of outline alone, so a fill style by itself draws none.
    if (xs.empty() || !st.drawOutline) return;
    if (type == vqmarkers::kHorizontal) {
        auto a = VQDoubleArrayContainer::createArrayOfSizeMN(4, xs.size());
        double* d = a->mutableDoublePointer();
        for (size_t i = 0; i < xs.size(); ++i) {
            // Each column holds one segment as x, y, x, y: a bar at (10, 5) of size 4 becomes 8,
            // 5, 12, 5.
            d[4 * i] = xs[i] - sizes[i] / 2;
            d[4 * i + 1] = ys[i];
            d[4 * i + 2] = xs[i] + sizes[i] / 2;
            d[4 * i + 3] = ys[i];
        }
        addLeaf(group, VQDrawingPathLineCollection::createLines(a, nullptr), st.line);
        return;
    }
    LoopPath path;
    path.reserve(xs.size() * 3);
    // Whatever bar is not horizontal is drawn upright: at (10, 5) with size 4 it runs from y = 3
    // to y = 7.
    for (size_t i = 0; i < xs.size(); ++i) path.segment(xs[i], ys[i] - sizes[i] / 2, xs[i], ys[i] + sizes[i] / 2);
    addLeaf(group, VQDrawingPathFromObj::createFromPath(path.container()), st.line);
}

// Markers of one size: the marker built once and stamped at every admitted point.
KRPointsMarkers::Group stampedMarkers(const _Point2D* pts, long n, int64_t type, double size, const MarkerStyles& st,
                                      double x0, double x1, double y0, double y1) {
    auto group = VQDrawingGroup::createWithCapacity(1);
    // The test is phrased so that a NaN size fails as well; the group then stays empty but not
    // null, and createPoints still attaches its redraw object.
    if (!(size > 0 && size < 300)) return group;
    // The callback may run on several threads, so it reads only the points and bounds and writes
    // only its own cx and cy.
    const MutableFloatArray centres = KRMarkerStamps::centresOf(n, [&](int64_t i, float& cx, float& cy) {
        const double x = pts[i].x, y = pts[i].y;
        // NaN needs the explicit isfinite test, since it would pass all four comparisons. The
        // bounds are checked in double, before the centre is narrowed to float.
        if (!std::isfinite(x) || !std::isfinite(y) || x < x0 || x > x1 || y < y0 || y > y1) return false;
        cx = static_cast<float>(x), cy = static_cast<float>(y);
        return true;
    });
    if (centres.IsEmpty()) return group;
    // A single marker gains nothing from stamping and is added directly.
    if (centres.n() == 1) {
        addVectorMarker(*group, type, centres(0, 0), centres(1, 0), size, st);
        return group;
    }
    // The square holds the marker's outline where it reaches past its size (the symbols' arms).
    const double lineWidth = st.line ? st.line->lineWidth() : 0;
    // The probe is built about the origin only to be measured: its box shows how far the marker
    // really reaches from its centre.
    auto probe = VQDrawingGroup::createWithCapacity(3);
    addVectorMarker(*probe, type, 0, 0, size, st);
    if (probe->isEmpty()) return group;
    const VQRect box = probe->boundingRectangle();
    // The farthest edge on any side, never below 0. A box from -7 to 5 across and -5 to 5 down
    // gives 7, so the square is sized for a marker 14 wide even if size is 10.
    const double reach = std::max({-box.x, -box.y, box.x + box.width, box.y + box.height, 0.0});
    const double side = std::max(KRMarkerStamps::sideFor(size, lineWidth), KRMarkerStamps::sideFor(2 * reach, lineWidth));
    auto marker = VQDrawingGroup::createWithCapacity(3);
    // Built anew rather than reusing the probe, because place expects the marker about the middle
    // of the square, not about the origin.
    addVectorMarker(*marker, type, side / 2, side / 2, size, st);
    if (auto stamps = KRMarkerStamps::place(marker, side, centres)) group->addObject(stamps);
    return group;
}

KRPointsMarkers::Group vectorMarkers(const KRPointsMarkers::Points& points, int64_t type, double size,
                                     const KRPointsMarkers::Values& radius, double scale, bool sizeIsRadius,
                                     const MarkerStyles& st, const VQRect& r) {
    const PointCollection2D c = points->pointCollection();
    const long n = c.Length();
    auto group = VQDrawingGroup::createWithCapacity(static_cast<size_t>(n));
    const Outline outlineKind = vqmarkers::outlineOf(type);
    // Circles are built by createCircles, and a type without an outline has nothing to add.
    if (outlineKind == Outline::Nothing || outlineKind == Outline::Circle) return group;
    const _Point2D* pts = c.Points().Pointer();
    DoubleArray values;
    if (radius) values = radius->doubleArray();
    // The constant part of the diameter of a circle with a given area, worked out once for the
    // whole loop.
    const double k = 2 * scale * kInvSqrtPi;
    // The thousandth lets in points that rounding puts just outside the edge: x = 0 and width 100
    // admit -0.001 to 100.001. Only the centre is tested, so a marker centred farther out is
    // dropped even if it would reach in; createCircles tests the circle's reach instead.
    const double x0 = r.x - 0.001, x1 = r.x + r.width + 0.001, y0 = r.y - 0.001, y1 = r.y + r.height + 0.001;
    const bool chunked = outlineKind == Outline::Bar;
    // Stamping needs one common size. Bars go on to be gathered into leaves by chunk, and markers
    // with their own sizes are added one by one.
    if (!radius && !chunked) return stampedMarkers(pts, n, type, size, st, x0, x1, y0, y1);
    std::vector<double> xs, ys, sizes;
    for (long start = 0; start < n; start += KRPointsMarkers::kChunk) {
        const long end = std::min(n, start + static_cast<long>(KRPointsMarkers::kChunk));
        // The lists are emptied for each chunk but keep their storage, so later chunks seldom
        // allocate.
        xs.clear();
        ys.clear();
        sizes.clear();
        for (long i = start; i < end; ++i) {
            const double s = radius ? sizeFromValue(values(i), scale, sizeIsRadius, k) : size;
            const double x = pts[i].x, y = pts[i].y;
            // Drops this point alone when its size is zero, negative, NaN or 300 and up; the
            // markers around it are still drawn.
            if (!(s > 0 && s < 300) || !std::isfinite(x) || !std::isfinite(y)) continue;
            if (x < x0 || x > x1 || y < y0 || y > y1) continue;
            if (chunked) {
                xs.push_back(x);
                ys.push_back(y);
                sizes.push_back(s);
            } else {
                addVectorMarker(*group, type, x, y, s, st);
            }
        }
        if (chunked) addChunkLeaf(*group, type, xs, ys, sizes, st);
    }
    return group;
}

} // namespace

// Resolves the styles once, then takes the first way that fits: an empty group for loupe-only
// drawing, a bitmap from maximumPointNumber() points on, circles, or vector markers. Null means
// there is nothing to draw with or the chosen way gave no group; otherwise the group carries the
// object that redraws it magnified.
KRPointsMarkers::Group KRPointsMarkers::createPoints(const Points& points, int64_t type, double size,
                                                     const Values& radius, double scale, bool sizeIsRadius,
                                                     bool allowLayers, const Style& style, const Style& fillStyle,
                                                     const VQRect& drawRect, double bitmapScale,
                                                     const KRMarkerCaller* caller) {
    Style line, fill;
    if (!points || !stylesOfType(type, style, fillStyle, line, fill)) return nullptr;
    Group group;
    if (caller && caller->onlyDrawInLoupeTool()) {
        // Left empty on purpose: the markers appear only when the redraw object attached below is
        // asked for a magnified drawing.
        group = VQDrawingGroup::createWithCapacity(2);
    } else if (points->numberOfPoints() >= maximumPointNumber()) {
        // A magnified redraw comes back through this test with only its visible points, so a cloud
        // that is a bitmap here can turn into vector markers once few enough remain.
        group = rasterizedPoints(points, line, drawRect, caller, bitmapScale);
    } else if (vqmarkers::outlineOf(type) == Outline::Circle) {
        group = createCircles(points, type, size, radius, scale, sizeIsRadius, line, fill, drawRect, allowLayers);
    } else {
        MarkerStyles st;
        st.line = line;
        st.fill = fill;
        st.solid = line ? line->overwriteFill(true) : nullptr;
        // A line style that fills still has ink to lay at width 0, so solid types keep their
        // outline leaf.
        st.drawOutline = line && (line->fillCurve() || line->lineWidth() > 0);
        group = vectorMarkers(points, type, size, radius, scale, sizeIsRadius, st, drawRect);
    }
    if (!group) return nullptr;
    // The redraw object gets the resolved styles, which pass through stylesOfType again on redraw,
    // and the unscaled sizes and rectangle, which scaleBy multiplies itself.
    group->setHigherQualityCallback(KRPlotCommand_HighQuality_Points::createWithPoints(
        points, type, size, radius, scale, sizeIsRadius, line, fill, drawRect));
    return group;
}

KRPointsMarkers::Group KRPointsMarkers::createBitmapFromData(const Points& dataPoints,
                                                             const KRPointsMarkersMapping& mapping, int64_t type,
                                                             double size, double scale, bool sizeIsRadius,
                                                             const Style& style, const Style& fillStyle,
                                                             const VQRect& drawRect, const KRMarkerCaller* caller,
                                                             double bitmapScale) {
    Style line, fill;
    if (!dataPoints || !stylesOfType(type, style, fillStyle, line, fill)) return nullptr;
    // The bitmap is made without the marker's size; size, scale and sizeIsRadius serve only the
    // redraw object, which maps the data points when a magnified drawing is asked for.
    Group group = rasterizedPoints(dataPoints, mapping, line, drawRect, caller, bitmapScale);
    if (!group) return nullptr;
    group->setHigherQualityCallback(KRPlotCommand_HighQuality_Points::createWithDataPoints(
        dataPoints, mapping, type, size, scale, sizeIsRadius, line, fill, drawRect));
    return group;
}

KRPointsMarkers::Group KRPointsMarkers::createOneMarker(int64_t type, double size, double lineWidth,
                                                        const Style& style, const Style& fillStyle,
                                                        const KRMarkerCaller* caller) {
    // Half the marker plus room for its line, rounded up so that centre and frame fall on whole
    // units: size 7 and line width 1 give 5.5, so c = 6 and a 12 × 12 frame. lineWidth only sizes
    // the frame; the line drawn takes its width from style.
    const double c = std::ceil(0.5 * size + 1 + lineWidth);
    const VQRect frame{0, 0, 2 * c, 2 * c};
    auto group = VQDrawingGroup::createWithCapacity(1);
    group->setGroupFrame(frame);
    // When createPoints returns null the group is still returned, empty but with its frame set, so
    // the caller can rely on its extent.
    if (auto marker = createPoints(VQContainerPointCollection2D::createWithOnePoint({c, c}), type, size, nullptr, 1,
                                   true, true, style, fillStyle, frame, 1, caller))
        group->addObject(marker);
    return group;
}
