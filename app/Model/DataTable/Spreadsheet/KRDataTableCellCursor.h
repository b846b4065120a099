#pragma once
// The spreadsheet's cell cursor: the one cell the keys are at (display
// column and row). The arrows, Home, End, Page Up and Page Down move it
// inside the table, typing starts an edit of its cell. It only knows where
// it is and where a key takes it; the cell view draws it and acts.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
struct Event;
}  // namespace platform

struct KRCellPosition {
    int64_t column = 0, row = 0;
    bool operator==(const KRCellPosition&) const = default;
};

class KRDataTableCellCursor {
public:
    // None until a click or a key puts it somewhere.
    const std::optional<KRCellPosition>& position() const { return position_; }
    void place(KRCellPosition at) { position_ = at; }
    void clear() { position_.reset(); }

    // Where a navigation key takes the cursor in a table of `columns` by
    // `rows` with `pageRows` rows in view: Left, Right, Up and Down a cell,
    // Home and End the first and last column (with Control or Command the
    // first and last row too), Page Up and Page Down the rows in view. A
    // cursor placed nowhere starts at the first cell. None for another key
    // or an empty table.
    std::optional<KRCellPosition> destination(const platform::Event& key, int64_t columns, int64_t rows,
                                              int64_t pageRows) const;
    // The text a key types into a cell (a printable character without
    // Control or Command); empty for a key that types nothing.
    static std::string typedText(const platform::Event& key);

private:
    std::optional<KRCellPosition> position_;
};
