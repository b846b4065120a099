// Reads any bytes as a fetched JSON table document: JSON flattened into
// columns (or, when the text does not start like JSON, CSV), checked as
// JSONTableContentCheck.h says.
#include <cstdint>
#include <string>

#include "fuzz/JSONTableContentCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto content = KRJSONTableContent::fromText(text)) jsontable_fuzz::check(*content);
    return 0;
}
