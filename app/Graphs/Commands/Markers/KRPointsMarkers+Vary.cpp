// Markers whose colours, sizes and types change from point to point, and
// the mapping of data points into drawing coordinates.
#include <cmath>
#include <cstring>
#include <vector>

#include "app/Graphs/Commands/Markers/KRPlotCommand_HighQuality_VaryPoints.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersShapes.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Quartz/VQDrawingPathQuartz.h"
#include "shared/Quartz/VQDrawingPathShapes.h"
#include "shared/Quartz/VQMarkerTypes.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

using namespace kr_markers;

namespace {

using Style = KRPointsMarkers::Style;

// The style of one point: the colour of its index over the given style;
// none when the colour object answers none or a transparent colour.
Style styleForIndex(const Style& style, const KRColorForIndex& colors, int64_t index) {
    // A null style stays null and a missing colour function leaves the style as it is. A null
    // result further down means that this part of the marker is not drawn for the point.
    if (!style || !colors) return style;
    const auto c = colors(index);
    if (!c || c->alpha() == 0) return nullptr;
    return style->overwriteColor(c);
}

// Sets the style on the leaf itself, so a shape needed in two styles has to come as two leaves.
void add(VQDrawingGroup& g, std::shared_ptr<VQDrawingPath> leaf, const Style& style) {
    if (!leaf) return;
    leaf->setCurveStyle(style);
    g.addObject(std::move(leaf));
}

// Builds up to three leaves around the centre (x, y), with s as the full width: the area behind
// the marker in the fill style, a solid part in the line's colour, and the outline. The shape
// branches only build the leaves; whether and in what order they enter the group is settled at the
// end.
void addOneMarker(VQDrawingGroup& g, int64_t type, double x, double y, double s, const Style& line, Style fill) {
    Style solid = line ? line->overwriteFill(true) : nullptr;
    // An outline of zero width still counts when its style fills the curve, since the filled shape
    // is then what shows.
    const bool outlineDrawn = line && (line->fillCurve() || line->lineWidth() > 0);
    std::shared_ptr<VQDrawingPath> fillPart, solidPart, outline;
    const vqmarkers::Outline kind = vqmarkers::outlineOf(type);
    // No marker, an unknown tag and the circles all draw a circle here.
    if (kind == vqmarkers::Outline::Nothing || kind == vqmarkers::Outline::Circle) {
        outline = VQDrawingPathCircle::createWithCenter({x, y}, s / 2);
        fillPart = VQDrawingPathCircle::createWithCenter({x, y}, s / 2);
    } else if (kind == vqmarkers::Outline::Symbol) {
        VQBezierPath b;
        addSymbolLines(b.path, type, x, y, s);
        outline = VQDrawingPathBezier::withPath(b);
        // The fill behind a symbol is the whole circle of width s, not the area of the symbol's
        // own lines.
        fillPart = VQDrawingPathCircle::createWithCenter({x, y}, s / 2);
    } else if (kind == vqmarkers::Outline::Wedge || kind == vqmarkers::Outline::Disc) {
        platform::GraphicsPath circle;
        addCircle(circle, x, y, s);
        outline = VQDrawingPathFromCGPath::createWithCGPath(circle);
        // A disc is solid all over, so it gets no fill part and the fill style has no effect on
        // it. A wedge has the fill style over the whole circle and the solid sector on top.
        if (kind == vqmarkers::Outline::Disc) {
            solidPart = VQDrawingPathFromCGPath::createWithCGPath(circle);
        } else {
            fillPart = VQDrawingPathFromCGPath::createWithCGPath(circle);
            platform::GraphicsPath wedge;
            addWedge(wedge, type, x, y, s);
            solidPart = VQDrawingPathFromCGPath::createWithCGPath(wedge);
        }
    } else {
        LoopPath path;
        if (type == vqmarkers::kHorizontal) {
            path.segment(x - s / 2, y, x + s / 2, y);
        } else if (type == vqmarkers::kVertical) {
            path.segment(x, y - s / 2, x, y + s / 2);
        } else if (!outlineOffsets(type).empty()) {
            path.closedLoop(x, y, s, outlineOffsets(type));
        } else {
            const auto& seg = segmentOffsets(type);
            // Offsets are fractions of the size, taken in pairs as the two ends of a segment: with
            // x = 100 and s = 10, an offset of -0.5 gives 95. Testing i + 1 keeps a last offset
            // without a partner from being read as a pair.
            for (size_t i = 0; i + 1 < seg.size(); i += 2)
                path.segment(x + seg[i].x * s, y + seg[i].y * s, x + seg[i + 1].x * s, y + seg[i + 1].y * s);
        }
        // Outline and fill share one container but need separate leaves, because their styles
        // differ.
        auto container = path.container();
        outline = std::make_shared<VQDrawingPathFromObj>(container);
        fillPart = std::make_shared<VQDrawingPathFromObj>(container);
        // Empty for types without a solid half, which leaves solidPart null.
        const auto half = halfRectangleOffsets(type);
        if (!half.empty()) {
            LoopPath h;
            h.closedLoop(x, y, s, half);
            solidPart = std::make_shared<VQDrawingPathFromObj>(h.container());
        }
    }
    // Added from back to front: the fill must come before the solid part and the outline, or it
    // would cover them.
    if (fill && fillPart) add(g, fillPart, fill);
    if (solidPart) add(g, solidPart, solid);
    if (outline && outlineDrawn) add(g, outline, line);
}

} // namespace

// Expects points already in drawing coordinates. Returns null for no points, for more than
// kMaxVaryingPoints, or for a marker variable of the wrong length; when the points are merely all
// skipped, the result is an empty group.
KRPointsMarkers::Group KRPointsMarkers::createPointsVarying(
    const Points& points, const Style& style, const KRColorForIndex& colorLines, const Style& fillStyle,
    const KRColorForIndex& fillColor, double markerSize, const Values& markerRadius, double scale, bool sizeIsRadius,
    int64_t markerType, const std::vector<int>& markerList,
    const std::shared_ptr<VQIntArrayContainer>& markerVariableList) {
    if (!points || points->numberOfPoints() > kMaxVaryingPoints) return nullptr;
    const PointCollection2D pc = points->pointCollection();
    const long n = pc.Length();
    IntArray typeIndex;
    if (markerVariableList) {
        typeIndex = markerVariableList->intArray();
        // The lengths must match exactly, since entry j belongs to point j. Sizes are treated more
        // leniently below: a radius list that is too short is dropped and markerSize applies to
        // all points.
        if (typeIndex.Length() != n) {
            VQMessageCenter::seriousErrorMessage("invalid marker list.");
            return nullptr;
        }
    }
    Values radius = markerRadius;
    DoubleArray values;
    if (radius) {
        values = radius->doubleArray();
        if (values.Length() < n) radius = nullptr;
    }
    auto group = VQDrawingGroup::createWithCapacity(static_cast<size_t>(n));
    // The part of the size calculation that is the same for all points, computed once before the
    // loop. A circle of area A is 2·√A/√π wide, hence the 2 and the inverse root.
    const double k = 2 * scale * kInvSqrtPi;
    const _Point2D* pts = pc.Points().Pointer();
    const bool numbered = pc.HasPointNumbers();
    const IntArray numbers = pc.StoredPointNumbers();
    for (long j = 0; j < n; ++j) {
        const double x = pts[j].x, y = pts[j].y;
        // Skipping leaves j counting on, so sizes and marker entries stay aligned with their
        // points.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        double s = markerSize;
        if (radius) {
            s = sizeFromValue(values(j), scale, sizeIsRadius, k);
            // Written as a negated test so that NaN is skipped too, along with zero, negative and
            // infinite sizes.
            if (!(s > 0 && std::isfinite(s))) continue;
        }
        int64_t type = markerType;
        if (markerVariableList) {
            const int entry = typeIndex(j);
            // A negative entry hides the point. With markerList {3, 7}, entry 1 draws type 7,
            // entry 2 a circle and entry -1 nothing.
            if (entry < 0) continue;
            // An entry beyond the list draws the first marker kind there is: a circle.
            type = static_cast<size_t>(entry) < markerList.size() ? markerList[entry] : vqmarkers::kCircle;
        }
        // Colours go by the stored point number, while sizes and marker entries go by the position
        // j. If points were dropped earlier and the third one left carries number 7, its colour is
        // colors(7) but its size is values(2).
        const int64_t index = numbered ? numbers(j) : j;
        Style fill = fillColor ? styleForIndex(fillStyle, fillColor, index) : fillStyle;
        Style line = colorLines ? styleForIndex(style, colorLines, index) : style;
        // A solid type is painted wholly by its line style, so that style is made to fill and the
        // separate fill is removed.
        if (vqmarkers::isSolidType(type)) {
            if (line) line = line->overwriteFill(true);
            fill = nullptr;
        }
        if (fill && (!fill->color() || vqmarkers::dropsFillType(type))) fill = nullptr;
        addOneMarker(*group, type, x, y, s, line, fill);
    }
    // The redraw object receives the same inputs this call worked with, so it can build the
    // markers again. The radius is passed after the length check: a list rejected here is null
    // there as well.
    auto cb = std::make_shared<KRPlotCommand_HighQuality_VaryPoints>();
    cb->mappedPoints = points;
    cb->style = style;
    cb->colorLinesWith = colorLines;
    cb->fillStyle = fillStyle;
    cb->colorFillWith = fillColor;
    cb->ptSize = markerSize;
    cb->radius = radius;
    cb->rScale = scale;
    cb->sizeIsRadius = sizeIsRadius;
    cb->whichPoint = markerType;
    cb->markerList = markerList;
    cb->markerVariableList = markerVariableList;
    group->setHigherQualityCallback(cb);
    return group;
}

KRPointsMarkers::Points KRPointsMarkers::mapPoints(const Points& points, const VQBoundingRange& cropWith,
                                                   const VQ1DAdezDrawingInfo* info) {
    if (!points) return nullptr;
    // An empty collection comes back as the same object, whereas null is the answer when points
    // exist but none is kept.
    if (points->isEmpty()) return points;
    return mapPoints(points, KRPointsMarkersMapping(points->pointCollection(), cropWith, info));
}

namespace {

// The kept points written chunk by chunk from where the counts place each chunk.
KRPointsMarkers::Points mapCounted(const PointCollection2D& pc, const KRPointsMarkersMapping& mapping,
                                   const KRPointsMarkersMapping::Kept& kept) {
    // Chunk bounds count from the start of the mapping's run, so first is added back to reach the
    // index in the collection.
    const int64_t first = mapping.runBegin(), n = mapping.runEnd() - first;
    const int32_t* stored = pc.HasPointNumbers() ? pc.StoredPointNumbers().Pointer() : nullptr;
    // Running sums of the counts: perChunk {3, 0, 2} gives start {0, 3, 3, 5}, so the last chunk
    // writes slots 3 and 4 and the output holds 5 points.
    std::vector<int64_t> start(kept.perChunk.size() + 1, 0);
    for (size_t c = 0; c < kept.perChunk.size(); ++c) start[c + 1] = start[c] + kept.perChunk[c];
    const long k = static_cast<long>(start.back());
    ArrayOf<_Point2D> out(k);
    MutableIntArray numbers(k, 1, 1);
    _Point2D* to = out.Pointer();
    int32_t* number = numbers.Pointer();
    pc.WithPointReader([&](auto pointAt) {
        // The chunks can run at once without locking because their slot ranges do not overlap.
        // This holds only if kept was counted for these points and this mapping, with the same
        // division into chunks.
        QXRunChunks(n, kept.chunks, [&](int64_t begin, int64_t end, int chunk) {
            int64_t slot = start[size_t(chunk)];
            // Mapped into a local first: after a chunk's last kept point, slot already belongs to
            // the next chunk or lies past the end, so a rejected point must not be written there.
            _Point2D p;
            for (int64_t i = first + begin; i < first + end; ++i)
                if (mapping.map(pointAt(i), p)) {
                    to[slot] = p;
                    number[slot++] = stored ? stored[i] : static_cast<int32_t>(i);
                }
        });
    });
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(out, numbers));
}

}  // namespace

// Takes one of two routes: with a usable count the points go straight to their final places,
// otherwise they are mapped into an array as long as the run and the gaps are closed afterwards.
KRPointsMarkers::Points KRPointsMarkers::mapPoints(const Points& points, const KRPointsMarkersMapping& mapping,
                                                   const KRPointsMarkersMapping::Kept* counted) {
    if (!points) return nullptr;
    if (points->isEmpty()) return points;
    const PointCollection2D pc = points->pointCollection();
    const long n = pc.Length();
    const int32_t* stored = pc.HasPointNumbers() ? pc.StoredPointNumbers().Pointer() : nullptr;
    const bool canDrop = mapping.mayDrop(pc);
    // A count that equals n is not used, since the general route below then keeps the points' own
    // numbering. A count whose chunk number disagrees with its list is ignored.
    if (counted && canDrop && counted->total < n && counted->chunks == int(counted->perChunk.size()))
        return counted->total == 0 ? nullptr : mapCounted(pc, mapping, *counted);
    // Millions of points are mapped on every processor: the output is fresh
    // memory, whose first touch costs more than the arithmetic. Only the
    // mapping's run can be kept.
    const int64_t first = canDrop ? mapping.runBegin() : 0, m = canDrop ? mapping.runEnd() - first : n;
    ArrayOf<_Point2D> out(m);
    MutableIntArray nums = canDrop ? MutableIntArray(m, 1, 1) : MutableIntArray();
    _Point2D* to = out.Pointer();
    int32_t* numbers = canDrop ? nums.Pointer() : nullptr;
    const QXKeptRuns runs = pc.WithPointReader([&](auto pointAt) {
        // Writing straight into the slot is fine here: when a point is rejected, the slot is not
        // counted as kept and can be taken by the next one.
        auto keep = [&](int64_t j, int64_t slot) {
            const int64_t i = first + j;
            if (!mapping.map(pointAt(i), to[slot])) return false;
            if (numbers) numbers[slot] = stored ? stored[i] : static_cast<int32_t>(i);
            return true;
        };
        return QXKeepInChunks(m, QXChunkCountFor(m, 1 << 18), keep);
    });
    const long k = static_cast<long>(runs.total);
    if (k == 0) return nullptr;
    // Compared with n and not with m: if a run of 6 out of 10 points is kept whole, 4 were still
    // dropped and the numbers must be stored. Beyond this test numbers must not be null, which
    // relies on a mapping that cannot drop points keeping all n.
    if (k == n) {
        // Nothing dropped: the points keep the numbers they came with.
        return VQContainerPointCollection2D::createWithObject(
            stored ? PointCollection2D(out, pc.StoredPointNumbers()) : PointCollection2D(out));
    }
    QXCloseGaps(runs, [&](int64_t from, int64_t at, int64_t count) {
        // The ranges can overlap when the gap is shorter than the block moved, such as 5 points
        // going from 4 to 3, so memcpy would not do. Points and numbers move by the same amounts
        // to stay paired.
        std::memmove(static_cast<void*>(to + at), to + from, static_cast<size_t>(count) * sizeof(_Point2D));
        std::memmove(numbers + at, numbers + from, static_cast<size_t>(count) * sizeof(int32_t));
    });
    out.ShrinkTo(k);
    // The numbers were sized for the whole run, so the first k are copied into an array that
    // matches the shortened points.
    MutableIntArray kept(k, 1, 1);
    std::copy(numbers, numbers + k, kept.Pointer());
    return VQContainerPointCollection2D::createWithObject(PointCollection2D(out, kept));
}
