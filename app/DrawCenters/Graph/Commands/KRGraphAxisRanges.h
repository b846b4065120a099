#pragma once
// What an axis command asks its Cartesian graph about the data of one of
// its axes: the range of the commands drawn against x (y) axis n, with the
// include values, before padding and cropping. A graph that cannot say is
// simply not one of these, and the asker treats the range as not found.
#include <cstdint>

#include "shared/Classes/VQBoundingRange.h"

class KRGraphAxisRanges {
public:
    virtual ~KRGraphAxisRanges() = default;
    virtual VQBoundingRange xRangeForAxis(int64_t axis) const = 0;
    virtual VQBoundingRange yRangeForAxis(int64_t axis) const = 0;
};
