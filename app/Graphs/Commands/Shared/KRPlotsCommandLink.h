#pragma once
// What the embedding interface asks of plots: the columns they draw, given
// by their positions in the table (the location column first). The command
// answers it, so the interface reaches it without linking the family.
#include <cstdint>
#include <vector>

class KRPlotsCommandLink {
public:
    virtual ~KRPlotsCommandLink() = default;
    virtual void setColumnSelection(const std::vector<int64_t>& columns) = 0;
};
