/*
 * Cuts a marker drawing's points down to those inside a padded rectangle and remembers in kept_
 * where each one stood, so that parallel lists can be cut alike. The constructor does all the
 * mapping and filtering; both pick methods then only read through kept_. largestSize is static
 * because its result, times the magnification, is the pad the constructor is given, so it has to
 * be worked out first.
 */
#include "app/Graphs/Commands/Markers/KRMarkersRedrawCut.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Markers/KRPointsMarkersMapping.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkersShapes.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

KRMarkersRedrawCut::KRMarkersRedrawCut(const KRPointsMarkers::Points& points, const KRPointsMarkersMapping* mapping,
                                       double s, _Point2D p, _Point2D q, const VQRect& R, double pad) {
    if (!points) return;
    const PointCollection2D c = points->pointCollection();
    const _Point2D* pts = c.Points().Pointer();
    const long n = c.Length();
    const IntArray numbers = c.PointNumbers();
    ArrayOf<_Point2D> mapped(n);
    MutableIntArray numbersKept(n, 1, 1);
    long k = 0;
    for (long i = 0; i < n; ++i) {
        _Point2D d = pts[i];
        // Without a mapping d stays the raw point. A point the mapping refuses gets no slot in
        // mapped, numbersKept or kept_, which keeps the three in step.
        if (mapping && !mapping->map(pts[i], d)) continue;
        const double x = (d.x - p.x) * s + q.x, y = (d.y - p.y) * s + q.y;
        // Written as a negated test so that a NaN coordinate fails it and is dropped. With R.x =
        // 0, width 100 and pad 5, x from -5 to 105 stays.
        if (!(x >= R.x - pad && x <= R.x + R.width + pad && y >= R.y - pad && y <= R.y + R.height + pad)) continue;
        mapped.Pointer()[k] = {x, y};
        numbersKept(k) = numbers(i);
        kept_.push_back(i);
        ++k;
    }
    if (k < n) mapped.ShrinkTo(k);
    MutableIntArray nums(k, 1, 1);
    for (long i = 0; i < k; ++i) nums(i) = numbersKept(i);
    points_ = VQContainerPointCollection2D::createWithObject(PointCollection2D(mapped, nums));
}

KRPointsMarkers::Values KRMarkersRedrawCut::pick(const KRPointsMarkers::Values& values) const {
    if (!values) return nullptr;
    const DoubleArray v = values->doubleArray();
    auto out = VQDoubleArrayContainer::createArrayOfLength(kept_.size());
    double* d = out->mutableDoublePointer();
    // kept_ holds indices into the uncut list, so values needs an entry for every original point:
    // kept_ {2, 5} yields v(2), v(5).
    for (size_t i = 0; i < kept_.size(); ++i) d[i] = v(kept_[i]);
    return out;
}

std::shared_ptr<VQIntArrayContainer> KRMarkersRedrawCut::pick(
    const std::shared_ptr<VQIntArrayContainer>& values) const {
    if (!values) return nullptr;
    const IntArray all = values->intArray();
    MutableIntArray some(static_cast<long>(kept_.size()), 1, 1);
    for (size_t i = 0; i < kept_.size(); ++i) some(static_cast<long>(i)) = all(kept_[i]);
    return VQIntArrayContainer::createArrayWithConstObject(some);
}

double KRMarkersRedrawCut::largestSize(const KRPointsMarkers::Values& values, double size, double scale,
                                       bool sizeIsRadius) {
    if (!values) return size;
    const DoubleArray v = values->doubleArray();
    double big = 0;
    const double k = 2 * scale * kr_markers::kInvSqrtPi;
    for (long i = 0; i < v.Length(); ++i) {
        const double s = kr_markers::sizeFromValue(v(i), scale, sizeIsRadius, k);
        // One infinite size would make the pad infinite and keep every finite point; a list with
        // no finite size gives 0.
        if (std::isfinite(s)) big = std::max(big, s);
    }
    return big;
}
