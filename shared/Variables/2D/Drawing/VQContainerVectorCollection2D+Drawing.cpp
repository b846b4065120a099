#include "shared/Variables/2D/Drawing/VQContainerVectorCollection2D+Drawing.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Quartz/VQDrawingPathFromObj.h"
#include "shared/Variables/2D/Path2D/Path2D.h"
#include "shared/Variables/2D/Drawing/VQContainerPath2D+Drawing.h"
#include "shared/Variables/2D/Containers/VQContainerPath2D.h"

namespace {

// Loops of one batch in loop form: a header column (0, count), then the points.
class LoopBuffer {
public:
    void add(std::initializer_list<_Point2D> points) {
        values_.push_back(0);
        values_.push_back(static_cast<double>(points.size()));
        for (const _Point2D& p : points) {
            values_.push_back(p.x);
            values_.push_back(p.y);
        }
    }
    // The loops as one path leaf (none when there are none); the buffer starts over.
    VQDrawingPathFromObj::Ptr take() {
        if (values_.empty()) return nullptr;
        MutableDoubleArray form(2, static_cast<long>(values_.size() / 2), 1);
        std::copy(values_.begin(), values_.end(), form.Pointer());
        values_.clear();
        return drawingObject(VQContainerPath2D::createPathFromObject(Path2D(form)));
    }

private:
    std::vector<double> values_;
};

struct ArrowMap {
    double scaleX, scaleY, shiftX, shiftY, withScaling;

    // Length of the direction in drawing units, before the scaling factor.
    double unitLength(_Vector2D v) const {
        return std::sqrt(v.x * v.x * scaleX * scaleX + v.y * v.y * scaleY * scaleY);
    }
    // The drawn length. Taken without the factor's sign, so that arrows drawn
    // backwards are held to the same total as arrows drawn forwards.
    double drawnLength(_Vector2D v) const { return unitLength(v) * std::fabs(withScaling); }
    _Point2D map(double x, double y) const { return {x * scaleX + shiftX, y * scaleY + shiftY}; }
};

bool finite(_Point2D p, _Vector2D v) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y);
}

// The longest an arrow is drawn: 1.1 times the longest arrow, halved until
// the arrows, each cut to it, add up to no more than the cap.
double lengthLimit(const ArrowMap& m, const _Vector2D* v, long n) {
    std::vector<double> lengths;
    double longest = 0, total = 0;
    for (long i = 0; i < n; ++i) {
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) continue;
        const double len = m.drawnLength(v[i]);
        if (!std::isfinite(len)) continue;  // left out of the drawing as well
        lengths.push_back(len);
        longest = std::max(longest, len);
        total += len;
    }
    double limit = 1.1 * longest;
    if (total <= kVQVectorCollectionDrawnLengthCap) return limit;
    do {
        limit /= 2;
        total = 0;
        for (double len : lengths) total += std::min(limit, len);
    } while (total > kVQVectorCollectionDrawnLengthCap);
    return limit;
}

// A shaft from `from` that stops inside the head, and the head: 2a long and
// 1.6a wide, its tip at `tip`, pointing along the unit drawing direction d,
// with a notch 1.2a behind the tip.
void addArrowWithHead(LoopBuffer& shafts, LoopBuffer& heads, _Point2D from, _Point2D tip, _Vector2D d, double a) {
    const _Vector2D side{d.y, -d.x};
    auto back = [&](double along, double aside) {
        return _Point2D{tip.x - along * a * d.x + aside * a * side.x, tip.y - along * a * d.y + aside * a * side.y};
    };
    shafts.add({from, back(1, 0)});
    heads.add({back(1.2, 0), back(2, 0.8), tip, back(2, -0.8), back(1.2, 0)});
}

} // namespace

VQDrawingGroup::Ptr VQContainerVectorCollection2DDrawingObjectForScale(
    const VQContainerVectorCollection2D& vectors, double scaleX, double scaleY, double shiftX, double shiftY,
    double withScaling, const VQDrawingStyleCurve::Ptr& lineStyle, const VQDrawingStyleCurve::Ptr& arrowHeadStyle,
    double arrowSize, bool) {
    const long n = vectors.numberOfPoints();
    const bool heads = arrowHeadStyle && arrowSize >= 0.5;
    double a = arrowSize;
    const float lineWidth = static_cast<float>(lineStyle ? lineStyle->lineWidth() : 0);
    if (lineWidth > 1.5f) a = a * lineWidth / 1.5;

    // Room for the batches, not for N children: a group keeps what it reserves.
    const auto batches =
        static_cast<size_t>((n + kVQVectorCollectionDrawingBatch - 1) / kVQVectorCollectionDrawingBatch);
    auto shaftGroup = VQDrawingGroup::createWithCapacity(batches);
    shaftGroup->setStyle(lineStyle);
    VQDrawingGroup::Ptr headGroup;
    VQDrawingGroup::Ptr result = shaftGroup;
    if (heads) {
        headGroup = VQDrawingGroup::createWithCapacity(batches);
        headGroup->setStyle(arrowHeadStyle);
        result = VQDrawingGroup::createWithCapacity(2);
        result->addObject(shaftGroup);
        result->addObject(headGroup);
    }
    if (n == 0) return result;

    const ArrowMap m{scaleX, scaleY, shiftX, shiftY, withScaling};
    const _Point2D* base = vectors.pointPointer();
    const _Vector2D* direction = vectors.vectorPointer();
    const double limit = lengthLimit(m, direction, n);
    const double sign = withScaling < 0 ? -1 : 1;

    LoopBuffer shafts, tips;
    int pending = 0;
    auto flush = [&] {
        if (auto node = shafts.take()) shaftGroup->addObject(node);
        if (auto node = tips.take()) {
            node->shouldFillCurve();
            headGroup->addObject(node);
        }
        pending = 0;
    };
    for (long i = 0; i < n; ++i) {
        const _Point2D p = base[i];
        const _Vector2D v = direction[i];
        if (!finite(p, v)) continue;
        const double len = m.drawnLength(v);
        if (!std::isfinite(len)) continue;
        const bool shortened = len > limit;
        const double f = shortened ? limit * withScaling / len : withScaling;
        const _Point2D from = m.map(p.x, p.y);
        const _Point2D tip = m.map(p.x + f * v.x, p.y + f * v.y);
        const double unit = m.unitLength(v);
        // A direction that vanishes in drawing units has no way to point.
        if (heads && !shortened && (v.x != 0 || v.y != 0) && unit > 0 && std::isfinite(unit))
            addArrowWithHead(shafts, tips, from, tip, {sign * v.x * scaleX / unit, sign * v.y * scaleY / unit}, a);
        else
            shafts.add({from, tip});
        if (++pending == kVQVectorCollectionDrawingBatch) flush();
    }
    if (pending > 0) flush();
    return result;
}
