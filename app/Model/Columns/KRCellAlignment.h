#pragma once
// A column that chooses how its cells are drawn, where the sheet's own rule
// (plain for columns that can be edited, bold for the others) does not fit:
// the sheet asks it per row. A data-store text column read as dates puts
// valid dates shown through a display pattern on the right, and draws its
// cells in the table's plain font although they cannot be edited.
#include <cstdint>
#include <memory>

namespace platform {
class GraphicsFont;
}

class KRCellAlignment {
public:
    virtual ~KRCellAlignment() = default;
    virtual bool cellAlignsRight(int64_t row) = 0;
    // The font of a row's cell, given the table's plain font at the sheet's
    // size; none leaves the sheet's own choice.
    virtual std::shared_ptr<const platform::GraphicsFont> cellFont(
        int64_t row, const std::shared_ptr<const platform::GraphicsFont>& tableFont) {
        (void)row;
        (void)tableFont;
        return nullptr;
    }
};
