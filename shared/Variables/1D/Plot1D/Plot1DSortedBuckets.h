#pragma once
// The buckets of the thinning of dense plots where x never decreases, found
// without walking every point: each bucket's end is searched for, and the
// lowest and highest values of many buckets are found side by side.
#include <cstddef>
#include <vector>

// Whether x never decreases over the point columns first..last of a plot
// array (a NaN x counts as a decrease).
bool Plot1DXNeverDecreases(const double* v, long first, long last);

// A bucket of point columns first..last and the first columns of its
// lowest and its highest value, as a walk in order that keeps the first of
// equal values finds them (a NaN value never counts, unless it is the first).
struct Plot1DBucket {
    long first, last, lowest, highest;
};

// Splits the point columns from..end, whose x never decreases, into buckets
// that run from their first column while x stays below its first x plus
// `width`, and fills `out` with them: all up to `end`, or the first
// `maxBuckets` of them.
void Plot1DSortedBuckets(const double* v, long from, long end, double width, size_t maxBuckets,
                         std::vector<Plot1DBucket>& out);
