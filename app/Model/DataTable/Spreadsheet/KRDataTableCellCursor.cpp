/*
 * Works out the cell a navigation key leads to and the text a key would type, without changing the
 * cursor itself. The caller passes the table's current size and places the result with place(), so
 * no table state is kept here that could go stale.
 */
#include "app/Model/DataTable/Spreadsheet/KRDataTableCellCursor.h"

#include <algorithm>

#include "platform/UI/Event.h"

std::optional<KRCellPosition> KRDataTableCellCursor::destination(const platform::Event& key, int64_t columns,
                                                                 int64_t rows, int64_t pageRows) const {
    using platform::KeyCode;
    if (columns <= 0 || rows <= 0) return std::nullopt;
    const bool toCorner = key.has(platform::ModifierFlags::kControl) || key.has(platform::ModifierFlags::kCommand);
    // With no full row in view a page still moves by one row.
    const int64_t page = std::max<int64_t>(1, pageRows);
    // An unplaced cursor counts as cell (0, 0) before the step, so a first Right gives column 1.
    KRCellPosition at = position_.value_or(KRCellPosition{});
    switch (key.keyCode) {
        case KeyCode::kLeftArrow: --at.column; break;
        case KeyCode::kRightArrow: ++at.column; break;
        case KeyCode::kUpArrow: --at.row; break;
        case KeyCode::kDownArrow: ++at.row; break;
        // Steps may overshoot here; the clamp at the end corrects them. In 10 rows, Page Down by 4
        // from row 8 gives 12, then 9.
        case KeyCode::kPageUp: at.row -= page; break;
        case KeyCode::kPageDown: at.row += page; break;
        case KeyCode::kHome:
            at.column = 0;
            if (toCorner) at.row = 0;
            break;
        case KeyCode::kEnd:
            at.column = columns - 1;
            if (toCorner) at.row = rows - 1;
            break;
        default: return std::nullopt;
    }
    // A cursor left outside a table that shrank comes back inside it too.
    return KRCellPosition{std::clamp<int64_t>(at.column, 0, columns - 1), std::clamp<int64_t>(at.row, 0, rows - 1)};
}

std::string KRDataTableCellCursor::typedText(const platform::Event& key) {
    using platform::ModifierFlags;
    if (key.has(ModifierFlags::kControl) || key.has(ModifierFlags::kCommand) || key.has(ModifierFlags::kOption))
        return {};
    const std::string& typed = key.characters;
    if (typed.empty()) return {};
    const auto first = static_cast<unsigned char>(typed[0]);
    // Control characters and the private-use characters of the function keys (U+F700 on) type nothing.
    if (first < 0x20 || first == 0x7f) return {};
    // In UTF-8, U+F700 to U+F7FF begin with the bytes EF 9C to EF 9F, so two bytes settle it.
    if (first == 0xef && typed.size() >= 2 && static_cast<unsigned char>(typed[1]) >= 0x9c &&
        static_cast<unsigned char>(typed[1]) <= 0x9f)
        return {};
    return typed;
}
