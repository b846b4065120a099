// Reads any bytes as a fetched CSV table document (separator detection,
// quoted fields, title line), checked as JSONTableContentCheck.h says.
#include <cstdint>
#include <string>

#include "fuzz/JSONTableContentCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    jsontable_fuzz::check(KRJSONTableContent::fromCSV(text));
    return 0;
}
