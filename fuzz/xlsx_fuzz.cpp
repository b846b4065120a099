// The xlsx reader on arbitrary workbook members: the input is records of a
// member name line, a 4-byte little-endian length and that many bytes (as
// fuzz/FuzzMembers.h packs folders, names taken as they are). Whatever the
// members hold, the reader gives a book or a message, and every cell of the
// used area (bounded) reads without fault.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string>

#include "fuzz/FuzzMembers.h"
#include "platform/Spreadsheet/Spreadsheet.h"

namespace {

platform::Spreadsheet::Book::Members membersOf(const uint8_t* data, size_t size) {
    platform::Spreadsheet::Book::Members members;
    ambrel_fuzz::forEachRecord(data, size, [&](const std::string& name, const uint8_t* bytes, size_t n) {
        members.emplace_back(name, std::string(reinterpret_cast<const char*>(bytes), n));
        return members.size() < 32;
    });
    return members;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto book = platform::Spreadsheet::Book::fromXlsxMembers(membersOf(data, size), &error);
    if (!book) return error.empty() ? __builtin_trap(), 0 : 0;
    volatile double sink = 0;
    for (int i = 0; i < book->sheetCount(); ++i) {
        const auto& sheet = *book->sheet(i);
        const int rows = std::min(sheet.lastRow(), sheet.firstRow() + 64);
        const int columns = std::min(sheet.lastColumn(), sheet.firstColumn() + 64);
        for (int r = sheet.firstRow(); r < rows; ++r) {
            sink = sink + sheet.rowHeight(r);
            for (int c = sheet.firstColumn(); c < columns; ++c) {
                sink = sink + sheet.readNumber(r, c) + double(sheet.cellType(r, c)) + sheet.columnWidth(c);
                if (const std::string* t = sheet.readText(r, c)) sink = sink + double(t->size());
                if (book->isDate(sheet, r, c)) sink = sink + 1;
                const auto* format = book->format(sheet.cellFormat(r, c));
                if (!format) __builtin_trap();  // every cell names a format that exists
                if (format->font >= 0 && !book->font(format->font)) __builtin_trap();
                if (const std::string* custom = book->customNumberFormat(format->numFormat))
                    sink = sink + double(custom->size());
            }
        }
    }
    return 0;
}
