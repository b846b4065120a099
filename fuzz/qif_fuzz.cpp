// Reads arbitrary bytes as a QIF file (any encoding the text detection
// finds) and checks that the three columns stay in step: one row per record;
// a file without transactions whose lists were left out gives no column and
// says so.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Model/DataTable/OtherDocuments/KRConvertQIFDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = KRConvertQIFBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r) return 0;
    // A file whose only records are lists (a category list exported alone)
    // holds no transaction: no column at all, and a note names the lists.
    if (r->columns.empty()) {
        if (!r->headers.empty() || !r->masks.empty()) std::abort();
        if (std::none_of(r->notes.begin(), r->notes.end(), [](const std::string& note) {
                return note.find("hold no transactions") != std::string::npos;
            }))
            std::abort();
        return 0;
    }
    if (r->columns.size() != 3 || r->masks.size() != 3) std::abort();
    const auto& dates = std::get<KRImportedColumns::Texts>(r->columns[0]);
    for (const auto& column : r->columns)
        if (std::get<KRImportedColumns::Texts>(column).size() != dates.size()) std::abort();
    return 0;
}
