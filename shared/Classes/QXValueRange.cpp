/*
 * Scans an array once for its finite extremes, in its own element type, and converts the result to
 * a bounding range on request.
 */
#include "shared/Classes/QXValueRange.h"

#include <cmath>
#include <limits>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Arrays/FloatArray/FloatArray.h"

namespace {

template <class T>
QXValueRange rangeOf(const T* data, long length, bool isDouble) {
    if (length <= 0 || !data) return QXValueRange{0, 0, 0, 0, false, true, true};
    // Reversed infinities let the first finite value replace both. If there is none they remain,
    // with isEmpty still false.
    T lo = std::numeric_limits<T>::infinity(), hi = -std::numeric_limits<T>::infinity();
    bool nonFinite = false;
    for (long i = 0; i < length; ++i) {
        T v = data[i];
        if (!std::isfinite(v)) {
            nonFinite = true;
            continue;
        }
        if (v < lo) lo = v;
        if (v > hi) hi = v;
    }
    return QXValueRange{static_cast<double>(lo), static_cast<double>(hi), static_cast<float>(lo),
                        static_cast<float>(hi), nonFinite, isDouble, false};
}

}  // namespace

VQBoundingRange QXValueRange::BoundingRange() const {
    // The reversed test catches arrays holding only NaN or infinities, which isEmpty does not
    // mark.
    if (isEmpty || minimum > maximum) return VQBoundingRangeCreateEmpty();
    return VQBoundingRangeCreate(minimum, maximum);
}

QXValueRange ComputeValueRange(const FloatArray& values) {
    return rangeOf(values.Pointer(), values.Length(), false);
}

QXValueRange ComputeValueRange(const DoubleArray& values) { return rangeOf(values.Pointer(), values.Length(), true); }
