#pragma once
// The extent of a run of plane points stored as (x, y) pairs one after the
// other, as point collections and plots keep them.
#include <cstdint>

struct VQPairExtent {
    // +inf, −inf, +inf, −inf when no pair is finite.
    double xmin, xmax, ymin, ymax;
    // Some pair has a coordinate that is not finite.
    bool nonFinite = false;
    // x never goes down from a pair to the next and no x is NaN (true for no pairs).
    bool xInOrder = true;

    static VQPairExtent none();
    // Joins the extent of a later run: on ties this one's value stays. The
    // runs' order across their meeting is the caller's to add.
    void take(const VQPairExtent& later);
};

// Pairs begin … end−1 of p (pair i at p[2i], p[2i + 1]). A pair with a
// coordinate that is not finite is left out and marks the extent; whether x
// is in order is found in the same pass. Of equal
// values (0 and −0) the one met first is kept. Long runs are read in pieces
// on every processor.
VQPairExtent VQExtentOfPairs(const double* p, int64_t begin, int64_t end);
// The same of points i = (x[i], y[i]), begin <= i < end, their coordinates in two arrays.
VQPairExtent VQExtentOfColumns(const double* x, const double* y, int64_t begin, int64_t end);
