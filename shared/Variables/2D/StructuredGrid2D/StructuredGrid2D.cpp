/*
 * Builds a structured 2D grid from an origin and steps or from coordinate arrays, then reduces,
 * measures, spreads and compares its coordinates. The array constructors go through CreateFrom,
 * which resets the grid, takes a new serial, lets TakeCoordinates check and reduce the arrays, and
 * settles the box and the non-finite flag. A mask has to be stored before ComputeBoundingBox runs,
 * because that scan asks HasDomain whether points can be left out. FullXArray and FullYArray
 * expand the reduced forms again on request.
 */
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2D.h"

#include <cmath>
#include <limits>

#include "shared/Support/Errors/VQErrorEntry.h"
#include "shared/VariableClasses/VQVariableCachingInformation.h"

namespace {

bool NonFinite(float v) { return !std::isfinite(v); }

bool AnyNonFinite(const FloatArray& a) {
    const float* p = a.Pointer();
    for (long k = 0; k < a.Length(); ++k)
        if (NonFinite(p[k])) return true;
    return false;
}

}  // namespace

// Each later column is compared with the first, and a single mismatch returns the array as it
// came. The test is a negated equality, so a NaN, which never equals itself, also prevents the
// reduction. With m = 2 the values 1, 2, 1, 2 become the column 1, 2.
FloatArray ShrinkStructured2DXIfPossible(const FloatArray& X) {
    const long m = X.m(), n = X.n();
    if (n == 1 || X.IsEmpty()) return X;
    const float* p = X.Pointer();
    for (long j = 1; j < n; ++j)
        for (long i = 0; i < m; ++i)
            if (!(p[i + j * m] == p[i])) return X;
    MutableFloatArray column(m, 1, 1);
    for (long i = 0; i < m; ++i) column(i) = p[i];
    return column;
}

FloatArray ShrinkStructured2DYIfPossible(const FloatArray& Y) {
    const long m = Y.m(), n = Y.n();
    if (m == 1 || Y.IsEmpty()) return Y;
    const float* p = Y.Pointer();
    // The entry at i = 0 of column j sits at j * m because i runs fastest. With m = 2 the values
    // 5, 5, 7, 7 become the row 5, 7.
    for (long j = 0; j < n; ++j)
        for (long i = 1; i < m; ++i)
            if (!(p[i + j * m] == p[j * m])) return Y;
    MutableFloatArray row(1, n, 1);
    for (long j = 0; j < n; ++j) row(j) = p[j * m];
    return row;
}

StructuredGrid2D::StructuredGrid2D(_Point2D origin, float dx, float dy, long m, long n)
    : serial_(VariableCachingSerialNumber()), offsetStride_(m) {
    if (m <= 0 || n <= 0) {
        offsetStride_ = m < 0 ? 0 : m;
        return;
    }
    MutableFloatArray X(m, 1, 1), Y(1, n, 1);
    // An array that did not get its requested length ends the construction here, with X_ and Y_
    // still empty and nothing written by index.
    if (X.Length() != m || Y.Length() != n) return;
    for (long i = 0; i < m; ++i) X(i) = static_cast<float>(origin.x + static_cast<float>(i) * dx);
    for (long j = 0; j < n; ++j) Y(j) = static_cast<float>(origin.y + static_cast<float>(j) * dy);
    X_ = X;
    Y_ = Y;
    // The last point is m - 1 steps from the origin: origin.x = 2, dx = 0.5 and m = 4 give the
    // column 2, 2.5, 3, 3.5 and an x limit of 3.5.
    bbox_ = CreateBox2D(origin.x, origin.x + static_cast<float>(m - 1) * dx, origin.y,
                        origin.y + static_cast<float>(n - 1) * dy);
}

StructuredGrid2D::StructuredGrid2D(_Point2D origin, float dx, float dy, long m, long n, const CharacterArray& mask)
    : serial_(VariableCachingSerialNumber()), offsetStride_(m < 0 ? 0 : m) {
    if (m <= 0 || n <= 0 || mask.m() != m || mask.n() != n || mask.o() != 1) return;
    *this = StructuredGrid2D(origin, dx, dy, m, n);
    // The assignment above replaced the whole object, serial included, so the mask can only go in
    // after it. The box of the full lattice is then recomputed for the masked points.
    mask_ = mask;
    bbox_ = CreateEmptyBox2D();
    ComputeBoundingBox();
}

StructuredGrid2D::StructuredGrid2D(const FloatArray& X, const FloatArray& Y) {
    CreateFrom(X, Y, CreateEmptyBox2D(), -1);
}

StructuredGrid2D::StructuredGrid2D(const FloatArray& X, const FloatArray& Y, Box2D box, int nonFinite) {
    CreateFrom(X, Y, box, nonFinite);
}

StructuredGrid2D::StructuredGrid2D(const FloatArray& X, const FloatArray& Y, const CharacterArray& mask) {
    CreateFrom(X, Y, mask, CreateEmptyBox2D(), -1);
}

StructuredGrid2D::StructuredGrid2D(const FloatArray& X, const FloatArray& Y, const CharacterArray& mask, Box2D box,
                                   int nonFinite) {
    CreateFrom(X, Y, mask, box, nonFinite != 0 ? 1 : 0);
}

void StructuredGrid2D::MakeEmpty() {
    X_ = FloatArray();
    Y_ = FloatArray();
    mask_ = CharacterArray();
    offsetStride_ = 0;
    bbox_ = CreateEmptyBox2D();
}

bool StructuredGrid2D::TakeCoordinates(const FloatArray& X, const FloatArray& Y, const char* message) {
    const long m = X.m(), n = Y.n();
    // m is read from X and n from Y, so a 5 x 1 X and a 1 x 4 Y describe 5 x 4 points, while a 5 x
    // 3 X with that Y is refused.
    if ((X.n() != 1 && X.n() != n) || (Y.m() != 1 && Y.m() != m)) {
        VQPutErrorMessage(message);
        return false;
    }
    X_ = ShrinkStructured2DXIfPossible(X);
    Y_ = ShrinkStructured2DYIfPossible(Y);
    offsetStride_ = m;
    return true;
}

void StructuredGrid2D::CreateFrom(const FloatArray& X, const FloatArray& Y, const CharacterArray& mask, Box2D box,
                                  int nonFinite) {
    *this = StructuredGrid2D();
    serial_ = VariableCachingSerialNumber();
    // Empty input gives an empty grid without a message, unlike sizes that do not fit.
    if (X.IsEmpty() || Y.IsEmpty() || mask.IsEmpty()) return;
    if (!TakeCoordinates(X, Y, "StructuredGrid2D(X,Y,Mask): Incompatible dimensions.")) return MakeEmpty();
    // m() and n() read the arrays just stored, so this check has to follow TakeCoordinates. On
    // refusal MakeEmpty drops them again, but the new serial stays.
    if (mask.m() != m() || mask.n() != n() || mask.o() > 1) {
        VQPutErrorMessage("StructuredGrid2D(X,Y,Mask): Incompatible mask.");
        return MakeEmpty();
    }
    mask_ = mask;
    // An unknown flag forces the scan even when a box was supplied, and the computed box then
    // replaces the supplied one.
    if (nonFinite == -1 || box.isEmpty) {
        ComputeBoundingBox();
    } else {
        bbox_ = box;
        nonFinite_ = nonFinite != 0;
    }
}

void StructuredGrid2D::CreateFrom(const FloatArray& X, const FloatArray& Y, Box2D box, int nonFinite) {
    *this = StructuredGrid2D();
    serial_ = VariableCachingSerialNumber();
    if (X.IsEmpty() || Y.IsEmpty()) return;
    if (!TakeCoordinates(X, Y, "StructuredGrid2D(X,Y): Incompatible dimensions.")) return MakeEmpty();
    // The box is read from the stored forms point by point: no full
    // coordinate array is built for it.
    if (box.isEmpty) return ComputeBoundingBox();
    bbox_ = box;
    // The supplied box is kept here, and an unknown flag costs only a scan of the stored values, m
    // + n of them for a rectilinear grid.
    nonFinite_ = nonFinite == -1 ? (AnyNonFinite(X_) || AnyNonFinite(Y_)) : nonFinite != 0;
}

void StructuredGrid2D::ComputeBoundingBox() {
    const long M = m(), N = n();
    // The range starts inverted, so the first finite point sets all four limits. If there is none,
    // xmin is still infinite at the end and the box becomes the empty one.
    float xmin = std::numeric_limits<float>::infinity(), ymin = xmin;
    float xmax = -xmin, ymax = -xmin;
    auto widen = [&](float xv, float yv) {
        if (xv < xmin) xmin = xv;
        if (xv > xmax) xmax = xv;
        if (yv < ymin) ymin = yv;
        if (yv > ymax) ymax = yv;
    };
    const bool domain = HasDomain();
    const char* mk = domain ? mask_.Pointer() : nullptr;
    if (YIsRow()) {
        for (long j = 0; j < N; ++j) {
            const float yv = Y_(j);
            // One test skips the whole row, since all its points share this y.
            if (NonFinite(yv)) {
                nonFinite_ = true;
                continue;
            }
            for (long i = 0; i < M; ++i) {
                if (mk && !mk[i + j * M]) continue;
                const float xv = x(i, j);
                if (NonFinite(xv)) {
                    nonFinite_ = true;
                    continue;
                }
                widen(xv, yv);
            }
        }
    } else {
        for (long j = 0; j < N; ++j)
            for (long i = 0; i < M; ++i) {
                if (mk && !mk[i + j * M]) continue;
                const float xv = x(i, j), yv = y(i, j);
                if (NonFinite(xv) || NonFinite(yv)) {
                    nonFinite_ = true;
                    continue;
                }
                widen(xv, yv);
            }
    }
    bbox_ = std::isinf(xmin) || std::isinf(ymin) ? CreateEmptyBox2D() : CreateBox2D(xmin, xmax, ymin, ymax);
}

namespace {

// A column (along i) or row (along j) of coordinates spread over M x N points.
FloatArray Spread(const FloatArray& v, long M, long N, bool alongI) {
    MutableFloatArray full(M, N, 1);
    if (full.Length() != M * N) return FloatArray();
    for (long j = 0; j < N; ++j)
        for (long i = 0; i < M; ++i) full(i + j * M) = v(alongI ? i : j);
    return full;
}

}  // namespace

FloatArray StructuredGrid2D::FullXArray() const { return X_.n() == Y_.n() ? X_ : Spread(X_, m(), n(), true); }
FloatArray StructuredGrid2D::FullYArray() const { return Y_.m() == X_.m() ? Y_ : Spread(Y_, m(), n(), false); }

namespace {

// The first difference is the reference, and a later one that is off by more than 0.00001 of it
// gives 0: the values 0, 0.5, 1 yield 0.5, while 0, 1, 2.5 yield 0.
float UniformStep(const FloatArray& v) {
    const long L = v.Length();
    if (L < 2 || !(v(0) < v(1))) return 0;
    const float step = v(1) - v(0);
    for (long k = 1; k + 1 < L; ++k)
        if (std::fabs((v(k + 1) - v(k)) - step) > 0.00001f * step) return 0;
    return step;
}

}  // namespace

float StructuredGrid2D::XVectorUniform() const { return XIsColumn() ? UniformStep(X_) : 0; }
float StructuredGrid2D::YVectorUniform() const { return YIsRow() ? UniformStep(Y_) : 0; }

// The coordinates and the serial stay as they are. CreateFrom resets the window, so this has to be
// called after the grid is built.
void StructuredGrid2D::SetStrides(long iMin, long jMin, long iStride, long jStride, long offsetStride) {
    iMin_ = iMin;
    jMin_ = jMin;
    iStride_ = iStride;
    jStride_ = jStride;
    offsetStride_ = offsetStride;
}

long StructuredGrid2D::MemoryUsed() const { return mask_.Length() + 4 * (X_.Length() + Y_.Length()) + 72; }

// Equal serials settle the answer without reading the arrays, so two default grids, both with
// serial 0, are equal. The index window, the box and the non-finite flag take no part.
bool operator==(const StructuredGrid2D& a, const StructuredGrid2D& b) {
    if (a.serial() == b.serial()) return true;
    if (a.HasDomain() != b.HasDomain()) return false;
    if (a.HasDomain() && !(a.mask() == b.mask())) return false;
    return a.X() == b.X() && a.Y() == b.Y();
}
