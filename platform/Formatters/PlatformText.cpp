#include "platform/Formatters/PlatformText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/Compression/TextEncoding.h"

namespace platform {

bool isValidUTF8(std::string_view bytes) {
    // One validator for the whole platform layer; it indexes with size_t, so
    // texts beyond 2 GB are judged by their bytes, not by an int32 length.
    return TextEncoding::isValidUTF8(bytes);
}

std::optional<std::u32string> foldCaseToCodePoints(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t length = static_cast<int32_t>(utf8.size());
    if (static_cast<size_t>(length) != utf8.size()) return std::nullopt;
    std::u32string out;
    out.reserve(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return std::nullopt;
        out.push_back(static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)));
    }
    return out;
}

}  // namespace platform
