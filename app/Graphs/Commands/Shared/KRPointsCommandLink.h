#pragma once
// What the embedding interface asks of a points command: the rows whose point
// lies in an x and a y range, and those drawn inside a rectangle of the graph.
// The command answers it, so the interface reaches it without linking the
// family.
#include <cstdint>
#include <vector>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/Classes/VQRect.h"

class KRPointsCommandLink {
public:
    virtual ~KRPointsCommandLink() = default;
    virtual std::vector<int64_t> rowsInsideXRangeYRange(const VQBoundingRange& x, const VQBoundingRange& y) const = 0;
    virtual std::vector<int64_t> rowsDisplayedInRect(const VQRect& rect) const = 0;
};
