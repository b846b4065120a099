// Reads arbitrary bytes as a QIF file (any encoding the text detection
// finds) and checks that the three columns stay in step: one row per record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Model/DataTable/OtherDocuments/KRConvertQIFDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto r = KRConvertQIFBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!r) return 0;
    if (r->columns.size() != 3 || r->masks.size() != 3) std::abort();
    const auto& dates = std::get<KRImportedColumns::Texts>(r->columns[0]);
    for (const auto& column : r->columns)
        if (std::get<KRImportedColumns::Texts>(column).size() != dates.size()) std::abort();
    return 0;
}
