// Delimited text as a user pastes or imports it: lines split into columns,
// with quotes over lines, any separator and any bytes. Checks that every
// column holds at most one value per row and that converting never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    const size_t count = lines.size();
    auto columns = KRTextLinesToColumns::convertLinesToColumns(lines);
    if (columns)
        for (const auto& column : *columns)
            if (column.strings.size() > count) std::abort();
    for (const auto& line : lines) {
        KRTextLinesToColumns::understandThisStringAsNumber(line);
        KRTextLinesToColumns::understandThisStringAsNumberWithoutExpression(line);
    }
    return 0;
}
