#pragma once
// A column whose cells are not all drawn from the left: the sheet asks it
// per row (a data-store text column read as dates puts valid dates shown
// through a display pattern on the right).
#include <cstdint>

class KRCellAlignment {
public:
    virtual ~KRCellAlignment() = default;
    virtual bool cellAlignsRight(int64_t row) = 0;
};
