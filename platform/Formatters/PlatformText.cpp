/*
 * Validates, decodes, encodes and classifies Unicode text. The two decoders treat malformed UTF-8
 * differently: case folding gives up on the whole text, while plain decoding puts U+FFFD in its
 * place and goes on. Encoding likewise writes U+FFFD for a value that is no valid code point.
 */
#include "platform/Formatters/PlatformText.h"

#include <algorithm>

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
    // A size beyond int32_t does not survive the cast, so such a text is refused.
    if (static_cast<size_t>(length) != utf8.size()) return std::nullopt;
    std::u32string out;
    out.reserve(utf8.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return std::nullopt;
        // Simple folding maps one code point to one, so the result keeps the text's character
        // positions: 'ß' stays 'ß' and does not become "ss".
        out.push_back(static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT)));
    }
    return out;
}

std::u32string codePointsFromUTF8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    // U8_NEXT takes 32-bit lengths: walk longer texts in pieces that end
    // on a character boundary.
    size_t offset = 0;
    while (offset < utf8.size()) {
        size_t piece = std::min<size_t>(utf8.size() - offset, 1u << 30);
        while (offset + piece < utf8.size() && piece > 0 && (s[offset + piece] & 0xC0) == 0x80) --piece;
        // Stepping back over nothing but continuation bytes ends at zero; taking the full piece
        // then keeps the loop moving.
        if (piece == 0) piece = std::min<size_t>(utf8.size() - offset, 1u << 30);
        int32_t length = static_cast<int32_t>(piece);
        int32_t i = 0;
        while (i < length) {
            UChar32 c;
            U8_NEXT(s + offset, i, length, c);
            out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
        }
        offset += piece;
    }
    return out;
}

void appendUTF8(std::string& out, char32_t codePoint) {
    UChar32 c = static_cast<UChar32>(codePoint);
    // U8_APPEND_UNSAFE checks nothing, so surrogates and values out of range must be replaced
    // first.
    if (c < 0 || c > 0x10FFFF || U_IS_SURROGATE(c)) c = 0xFFFD;
    uint8_t bytes[4];
    int32_t n = 0;
    U8_APPEND_UNSAFE(bytes, n, c);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

std::string utf8FromCodePoints(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) appendUTF8(out, c);
    return out;
}

bool isControlCharacter(char32_t codePoint) {
    const int8_t type = u_charType(UChar32(codePoint));
    // Format characters count too, such as the zero-width joiner U+200D.
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR;
}

bool isBlankCharacter(char32_t codePoint) {
    // Tab is tested by itself because Unicode classes it as a control character; line breaks are
    // not blank here, the no-break space is.
    return codePoint == U'\t' || u_charType(UChar32(codePoint)) == U_SPACE_SEPARATOR;
}

}  // namespace platform
