/*
 * Derives new structured grids by computing coordinate arrays and a mask and constructing a fresh
 * grid from them. Rebuilt carries the source mask over, and WithWindowOf then copies the index
 * window (minima, strides, offset stride), which the array constructors do not receive. Sparsify
 * works out a new window instead, since its points sit at other indices. Where a function finds
 * nothing to change it returns its argument before building any array.
 */
#include "shared/Variables/2D/StructuredGrid2D/StructuredGrid2DOperations.h"

#include <cmath>

#include "shared/Arrays/CharacterArray/CharacterArrayFunctions.h"
#include "shared/Arrays/FloatArray/FloatArrayFunctions.h"

namespace {

// Built from arrays, with the mask when the source has a domain.
StructuredGrid2D Rebuilt(const StructuredGrid2D& source, const FloatArray& X, const FloatArray& Y) {
    return source.HasDomain() ? StructuredGrid2D(X, Y, source.mask()) : StructuredGrid2D(X, Y);
}

StructuredGrid2D WithWindowOf(StructuredGrid2D grid, const StructuredGrid2D& source) {
    grid.SetStrides(source.iMin(), source.jMin(), source.iStride(), source.jStride(), source.offsetStride());
    return grid;
}

// a x scale + shift of every entry, in double, stored as float.
FloatArray Affine(const FloatArray& a, double scale, double shift) {
    // The result has the shape of the input, so a coordinate vector stays a vector and is not
    // expanded to m x n.
    MutableFloatArray out(a.m(), a.n(), a.o());
    for (long k = 0; k < a.Length(); ++k) out(k) = static_cast<float>(a(k) * scale + shift);
    return out;
}

}  // namespace

StructuredGrid2D FillXYGridArrays(const StructuredGrid2D& grid) {
    if (!grid.XIsColumn() && !grid.YIsRow()) return grid;
    return WithWindowOf(Rebuilt(grid, grid.FullXArray(), grid.FullYArray()), grid);
}

StructuredGrid2D Sparsify(const StructuredGrid2D& grid, long i0, long si, long j0, long sj) {
    // An X column has no second index, so it is thinned along i alone; a full X array is thinned
    // in both directions.
    const FloatArray X = grid.XIsColumn() ? Sparsify(grid.X(), i0, si) : Sparsify(grid.X(), i0, si, j0, sj);
    // The flat form keeps a row a row.
    const FloatArray Y = grid.YIsRow() ? Sparsify(grid.Y(), j0, sj) : Sparsify(grid.Y(), i0, si, j0, sj);
    StructuredGrid2D result = grid.HasDomain() ? StructuredGrid2D(X, Y, Sparsify(grid.mask(), i0, si, j0, sj))
                                               : StructuredGrid2D(X, Y);
    // The window is expressed in the source's own index terms. With iMin 10, iStride 2, i0 = 3 and
    // si = 4, the first kept point is 10 + 3 * 2 = 16 and the new stride is 8.
    result.SetStrides(grid.iMin() + i0 * grid.iStride(), grid.jMin() + j0 * grid.jStride(), grid.iStride() * si,
                      grid.jStride() * sj, grid.offsetStride());
    return result;
}

StructuredGrid2D ScaleAndShift(const StructuredGrid2D& grid, _Point2D shift, double scaleX, double scaleY) {
    if (scaleX == 1 && scaleY == 1 && shift.x == 0 && shift.y == 0) return grid;
    // Each axis is tested alone: x' depends on x only, so an axis with scale 1 and shift 0 hands
    // its stored array on unchanged.
    const FloatArray X = (scaleX != 1 || shift.x != 0) ? Affine(grid.X(), scaleX, shift.x) : grid.X();
    const FloatArray Y = (scaleY != 1 || shift.y != 0) ? Affine(grid.Y(), scaleY, shift.y) : grid.Y();
    return WithWindowOf(Rebuilt(grid, X, Y), grid);
}

StructuredGrid2D Transform(const StructuredGrid2D& grid, const _Transform2D& T) {
    if (Transform2DIsIdentity(T)) return grid;
    // A rotation or shear makes x' depend on y as well, so a column X and a row Y no longer
    // suffice and every point needs its own pair.
    const FloatArray fx = grid.FullXArray(), fy = grid.FullYArray();
    MutableFloatArray X(fx.m(), fx.n(), 1), Y(fy.m(), fy.n(), 1);
    const bool affine = T.Px == 0 && T.Py == 0;
    for (long k = 0; k < fx.Length() && k < fy.Length(); ++k) {
        const double x = fx(k), y = fy(k);
        // The perspective divisor. With Px = 0.5, Py = 0 and x = 2 it is 2, so w = 0.5. A divisor
        // of 0 gives an infinite w and hence a non-finite coordinate.
        const double w = affine ? 1 : 1 / (T.Px * x + T.Py * y + 1);
        X(k) = static_cast<float>((T.T11 * x + T.T12 * y + T.S1) * w);
        Y(k) = static_cast<float>((T.T21 * x + T.T22 * y + T.S2) * w);
    }
    return WithWindowOf(Rebuilt(grid, X, Y), grid);
}

StructuredGrid2D MaskOut(const StructuredGrid2D& grid, const CharacterArray& mask) {
    CharacterArray combined = mask;
    if (grid.HasDomain()) {
        const CharacterArray& own = grid.mask();
        // Masks of different shape cannot be multiplied entry by entry; an empty mask is passed on
        // in that case.
        if (own.m() != mask.m() || own.n() != mask.n() || own.o() != mask.o()) {
            combined = CharacterArray();
        } else {
            MutableCharacterArray product(mask.m(), mask.n(), mask.o());
            for (long k = 0; k < mask.Length(); ++k) product(k) = static_cast<char>(mask(k) * own(k));
            combined = product;
        }
    }
    return WithWindowOf(StructuredGrid2D(grid.X(), grid.Y(), combined), grid);
}

StructuredGrid2D Transpose(const StructuredGrid2D& grid) {
    // The coordinates swap roles along with the indices: a Y row becomes an X column, and an X
    // column becomes a Y row.
    const FloatArray X = Transpose(grid.Y()), Y = Transpose(grid.X());
    return grid.HasDomain() ? StructuredGrid2D(X, Y, Transpose(grid.mask())) : StructuredGrid2D(X, Y);
}

StructuredGrid2D MaskOutNanAndInfPoints(const StructuredGrid2D& grid) {
    if (!grid.nonFinite()) return grid;
    const long m = grid.m(), n = grid.n();
    if (m * n == 0) return StructuredGrid2D();
    MutableCharacterArray mask(m, n, 1);
    // The loops below write m * n entries, so a mask that did not get that length ends here with
    // the empty grid.
    if (mask.Length() != m * n) return StructuredGrid2D();
    if (grid.HasDomain())
        for (long k = 0; k < m * n; ++k) mask(k) = grid.mask()(k);
    else
        mask.Fill(1);
    // The full arrays give each point its own pair. One NaN in entry i of an X column therefore
    // removes the points (i, j) for every j.
    const FloatArray fx = grid.FullXArray(), fy = grid.FullYArray();
    for (long k = 0; k < m * n; ++k)
        if (!std::isfinite(fx(k)) || !std::isfinite(fy(k))) mask(k) = 0;
    return StructuredGrid2D(grid.X(), grid.Y(), mask);
}
