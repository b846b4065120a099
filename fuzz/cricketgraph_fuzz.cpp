// Reads arbitrary bytes as a Cricket Graph document (every form, chosen by
// the first bytes, and the version III reader on its own) and checks what
// the reader hands on: each title has its column and each non-empty mask is
// as long as its column, so the table's import can index them together.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "app/Model/DataTable/OtherDocuments/KRConvertCricketGraphDocument.h"

namespace {

void check(const KRImportedColumns& r) {
    if (r.masks.size() != r.columns.size()) std::abort();
    if (!r.lines && r.headers.size() != r.columns.size()) std::abort();
    for (size_t i = 0; i < r.columns.size(); ++i) {
        const size_t rows = std::visit([](const auto& c) { return c.size(); }, r.columns[i]);
        if (!r.masks[i].empty() && r.masks[i].size() != rows) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto r = KRConvertCricketGraphBytes(bytes)) check(*r);
    if (auto r = KRConvertCricketGraphIII(bytes)) check(*r);
    KRIsCricketGraphBytes(bytes.substr(0, 32), size);
    return 0;
}
