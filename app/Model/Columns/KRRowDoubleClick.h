#pragma once
// A column whose cells can't be edited but that answers a double click on a
// row itself (a data-store column opens the cell it came from in the
// object's editor). The table asks before it shows the column's settings.
#include <cstdint>

class KRRowDoubleClickHandler {
public:
    virtual ~KRRowDoubleClickHandler() = default;
    // Whether the click was taken.
    virtual bool handleDoubleClickOnRow(int64_t row) = 0;
};
