// Reads arbitrary bytes as a Plot document: a keyed object archive (binary
// or XML property list) whose references may point anywhere, name any
// class or loop. Each title must have its column and an all-present mask of
// the column's length.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Model/DataTable/OtherDocuments/KRConvertPlotDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto r = KRConvertPlotBytes(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    if (!r) return 0;
    if (r->headers.size() != r->columns.size() || r->masks.size() != r->columns.size()) std::abort();
    for (size_t i = 0; i < r->columns.size(); ++i) {
        const auto& values = std::get<KRImportedColumns::Numbers>(r->columns[i]);
        if (r->masks[i].size() != values.size()) std::abort();
    }
    return 0;
}
