#pragma once
// Filling a path's point list and loop table when only upper bounds of
// their sizes are known beforehand: both are allocated once at the bound,
// written through plain pointers, and cut to the sizes used at the end.
#include <cstring>

#include "shared/Variables/2D/Path2D/Path2D.h"

// The first `length` records of the list: the list itself when that is all
// of it, or at least half of it (its tail then stays allocated, unused).
template <class T>
ArrayOf<T> Path2DShortenedList(const ArrayOf<T>& list, long length) {
    if (length == list.Length()) return list;
    if (length > 0 && length >= list.Length() / 2) {
        ArrayOf<T> view = list;
        view.ShrinkTo(length);
        return view;
    }
    ArrayOf<T> shorter(length);
    if (length > 0) std::memcpy(static_cast<void*>(shorter.Pointer()), list.Pointer(), sizeof(T) * length);
    return shorter;
}

struct Path2DListWriter {
    Path2DListWriter(long maxPoints, long maxEntries)
        : points(maxPoints), table(maxEntries), p(points.Pointer()), t(table.Pointer()) {}

    // Appends a point and its entry.
    void Add(const _Point2D& q) {
        t[nt++] = static_cast<int>(np);
        p[np++] = q;
    }
    // The path of what was written, built with or without the format check.
    Path2D Finish(int check) const {
        return Path2D(Path2DShortenedList(points, np), Path2DShortenedList(table, nt), check);
    }

    ArrayOf<_Point2D> points;
    ArrayOf<int> table;
    _Point2D* p;
    int* t;
    long np = 0, nt = 0;
};
