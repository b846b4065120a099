#pragma once
// The rows a fill of a line plot reads: an independent column, the plot's
// column and, when there is one, the column it is filled against, taken
// through their bulk views. The row count follows the plot's rules (the
// row-number column does not limit it; the other column does; the mask
// does); a text column stands at its row numbers (those of its own
// document's row-number column).
#include <cmath>
#include <cstdint>
#include <limits>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

class VQCharacterArrayContainer;

// One column's numbers and include flags. A value past the view reads as
// not a number; a flag past the view (or without flags) as included.
struct KRFillColumn {
    KRColumnNumbers values;
    KRColumnFlags included;

    double operator[](int64_t i) const {
        return i < values.size() ? values[i] : std::numeric_limits<double>::quiet_NaN();
    }
    bool includes(int64_t i) const { return i >= included.size() || included[i] != 0; }
};

struct KRFillRows {
    int64_t count = 0;
    KRFillColumn t, f, g;  // g is empty without a column to fill against
    bool hasG = false;
    const char* mask = nullptr;  // at least `count` entries when given

    bool maskKeeps(int64_t i) const { return !mask || mask[i] != 0; }
};

// The row-number column of the column's document; none without one.
const KRColumnLink* KRRowNumberColumnOf(const KRColumnLink* column);

// The rows of t (the independent column), f and g (may be none). The count:
// 0 when t and f are both the row-number column and there is no g (or g is
// one too), g's length when only g limits it; otherwise the length of f
// when t is the row-number column, of t when f is, else the smaller, then
// at most g's length unless g is the row-number column; at most the mask's
// length. The row-number column is asked for that many rows.
KRFillRows KRReadFillRows(const KRColumnLink* t, const KRColumnLink* f, const KRColumnLink* g,
                          const VQCharacterArrayContainer* mask);
