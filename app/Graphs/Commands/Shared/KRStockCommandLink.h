#pragma once
// What the embedding interface asks of a stock chart: the row whose date is
// closest to a date. The command answers it, so the interface reaches it
// without linking the family.
#include <cstdint>

class KRStockCommandLink {
public:
    virtual ~KRStockCommandLink() = default;
    virtual int64_t rowClosestTo(double date) const = 0;
};
