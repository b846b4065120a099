#pragma once
// What the mesh-domain operations share: a growing list of intervals that
// becomes the 2 x N interval array, and the size checks of a grid.
#include <cstdint>
#include <vector>

#include "shared/Arrays/IntArray/IntArray.h"

class MeshDomainIntervalList {
public:
    void Add(int64_t first, int64_t last) {
        values_.push_back(static_cast<int32_t>(first));
        values_.push_back(static_cast<int32_t>(last));
    }
    bool IsEmpty() const { return values_.empty(); }
    IntArray Array() const;

private:
    std::vector<int32_t> values_;
};

// m n o without overflow: the product, or INT64_MAX when it does not fit; 0
// when a size is not positive.
int64_t MeshDomainCellCount(int64_t m, int64_t n, int64_t o);
// Whether flat indices of the grid fit 32 bits; reported when they do not.
bool MeshDomainGridFits(int64_t m, int64_t n, int64_t o);

// Division rounding down and up, for any sign of the numerator (d > 0).
inline int64_t MeshDomainFloorDiv(int64_t a, int64_t d) {
    return a >= 0 ? a / d : -((-a + d - 1) / d);
}
inline int64_t MeshDomainCeilDiv(int64_t a, int64_t d) {
    return a >= 0 ? (a + d - 1) / d : -((-a) / d);
}
