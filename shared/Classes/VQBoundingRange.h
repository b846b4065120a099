#pragma once
// A range that also says whether it could be found. Three states:
// valid (couldBeFound 1, isEmpty 0), empty (1, 1, ends 0) and
// not found (0, 1, ends 0).
struct VQBoundingRange {
    double minR, maxR;
    bool isEmpty;
    bool couldBeFound;
};

// The smaller and larger of a and b; NaN is reported and gives "not found".
VQBoundingRange VQBoundingRangeCreate(double a, double b);
VQBoundingRange VQBoundingRangeCreateEmpty();
VQBoundingRange VQBoundingRangeCreateInvalid();
// Widened by pad (0 when negative) on both ends; the empty mark is not consulted.
VQBoundingRange VQBoundingRangePad(const VQBoundingRange& range, double pad);
VQBoundingRange VQBoundingRangeIntersection(const VQBoundingRange& A, const VQBoundingRange& B);
VQBoundingRange VQBoundingRangeUnion(const VQBoundingRange& A, const VQBoundingRange& B);
bool VQBoundingRangeEqual(const VQBoundingRange& A, const VQBoundingRange& B);
