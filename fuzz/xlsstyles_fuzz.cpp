// The BIFF style reader of xls workbooks on arbitrary bytes, both as a
// whole compound document and as the workbook stream itself (so that the
// records are reached without a valid container around them). Whatever the
// bytes hold, the reader gives styles or none, and every style read is
// whole: each sheet's cells, rows and columns can be walked.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Spreadsheet/XlsStyles.h"

namespace {

void walk(const std::optional<platform::Spreadsheet::XlsStyles>& styles) {
    if (!styles) return;
    volatile size_t sink = styles->formats.size() + styles->fonts.size();
    for (const auto& f : styles->fonts) sink = sink + f.name.size();
    for (const auto& [id, text] : styles->custom) sink = sink + text.size() + size_t(id);
    for (const auto& s : styles->sheets) {
        for (const auto& c : s.cells) sink = sink + c.format + size_t(c.row) + size_t(c.column);
        sink = sink + s.rowHeights.size() + s.columnWidths.size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    walk(platform::Spreadsheet::readXlsFileStyles(bytes));
    walk(platform::Spreadsheet::readXlsStyles(bytes));
    return 0;
}
