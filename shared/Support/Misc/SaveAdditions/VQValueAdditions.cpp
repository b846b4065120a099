/*
 * Writes numbers, texts and bytes to a data storage, a C stream or Base64, reads the stream and
 * Base64 forms back, and estimates the memory of property lists. The stream readers start at the
 * current position and stop after what they used, so repeated calls walk through a file. They
 * treat line ends differently: the number reader leaves the line feed in the stream, while the
 * text reader returns it as part of its result.
 */
#include "shared/Support/Misc/SaveAdditions/VQValueAdditions.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/Digest/Base64.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"

bool VQNumberSaveIntoFileWithName(VQDataStorage& storage, double value, const std::string& name) {
    return storage.writeNumber(value, name);
}

bool VQNumberAppendAsText(double value, std::FILE* stream) {
    if (!stream) return false;
    char buffer[64];
    // Sixteen digits keep 0.1 as "0.1"; a double that needs seventeen, such as 0.1 + 0.2, is
    // written as "0.3" and reads back as its neighbour.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 16);
    std::string text(buffer, r.ptr);
    // Some libraries let to_chars add a suffix, as in "nan(ind)"; setting the text here keeps it
    // the same everywhere.
    if (std::isnan(value)) text = std::signbit(value) ? "-nan" : "nan";
    text += '\n';
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// "%lg": blanks skipped, then the longest run that can be part of a number.
std::optional<double> VQNumberCreateFromTextFile(std::FILE* stream) {
    if (!stream) return std::nullopt;
    int c = std::fgetc(stream);
    while (c != EOF && std::isspace(c)) c = std::fgetc(stream);
    std::string token;
    // Letters are let in for exponents, "inf" and "nan". The cap bounds the memory a long run can
    // take; what lies beyond it stays for the next read.
    while (c != EOF && token.size() < 400 &&
           (std::isalnum(c) || c == '.' || c == '+' || c == '-')) {
        token.push_back(static_cast<char>(c));
        c = std::fgetc(stream);
    }
    if (c != EOF) std::ungetc(c, stream);
    if (token.empty()) return std::nullopt;
    const char* begin = token.data();
    // from_chars accepts a minus sign but no plus sign.
    if (*begin == '+') ++begin;
    double value = 0;
    // Parsing may stop before the token does: "12abc" gives 12, and "abc" is already consumed.
    auto r = std::from_chars(begin, token.data() + token.size(), value, std::chars_format::general);
    // "1e400" is well formed but fits no double, so it counts as no number.
    if (r.ec == std::errc::result_out_of_range) return std::nullopt;
    if (r.ec != std::errc() || r.ptr == begin) return std::nullopt;
    return value;
}

bool VQStringSaveIntoFileWithName(VQDataStorage& storage, const std::string& text, const std::string& name) {
    return storage.writeString(text, name);
}

bool VQStringAppendAsText(const std::string& text, std::FILE* stream) {
    if (!stream) return false;
    const size_t length = text.find('\0') == std::string::npos ? text.size() : text.find('\0');  // "%s" stops at NUL
    return std::fwrite(text.data(), 1, length, stream) == length && std::fputc('\n', stream) != EOF;
}

std::optional<std::string> VQStringCreateFromTextFile(std::FILE* stream) {
    if (!stream) return std::nullopt;
    // The line is measured first and read in a second pass, which needs a stream that can seek; on
    // a pipe ftell fails and the answer is none.
    const long start = std::ftell(stream);
    if (start < 0) return std::nullopt;
    size_t count = 0;
    for (;;) {
        const int c = std::fgetc(stream);
        if (c == EOF) break;
        ++count;
        // The end character is counted too. Untranslated "ab\r\n" therefore takes two calls:
        // "ab\r", then "\n".
        if (c == '\n' || c == '\r' || c == 0xFF) break;
    }
    // Seeking back also clears the end-of-file flag, which a last line without a line feed has
    // set.
    if (std::fseek(stream, start, SEEK_SET) != 0) return std::nullopt;
    std::string text(count, '\0');
    if (count && std::fread(text.data(), 1, count, stream) != count) return std::nullopt;
    // At the end of the stream this is an empty text, not none; a line that was read has at least
    // one character.
    return text;
}

std::string VQDataBase64Encoding(const std::vector<uint8_t>& bytes) { return platform::Base64::encode(bytes); }

std::optional<std::vector<uint8_t>> VQDataFromBase64(std::string_view text) { return platform::Base64::decode(text); }

int64_t VQMemoryUsedOfText(std::string_view text) {
    int64_t units = 0;
    // "a" followed by U+1F600 counts 1 for the "a", 2 for the lead byte 0xF0 and 0 for its three
    // continuation bytes: 3 units, so 11 in all.
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++units;  // one unit per code point start
        if ((c & 0xF8) == 0xF0) ++units;  // and a second for those beyond U+FFFF
    }
    return units + 8;
}

int64_t VQMemoryUsed(const platform::PropertyList& value) {
    switch (value.kind()) {
        case platform::PropertyList::Kind::String: return VQMemoryUsedOfText(value.asString());
        case platform::PropertyList::Kind::Data: return static_cast<int64_t>(value.asData().size()) + 8;
        case platform::PropertyList::Kind::Array: {
            int64_t total = 0;
            for (const platform::PropertyList& item : value.asArray()) total += VQMemoryUsed(item);
            return total;
        }
        case platform::PropertyList::Kind::Dictionary: {
            int64_t total = 0;
            // A container adds nothing of its own: {"ab": 1} counts 10 for the key and 16 for the
            // number, 26 in all, and an empty one counts 0.
            for (const auto& [key, item] : value.entries()) total += VQMemoryUsedOfText(key) + VQMemoryUsed(item);
            return total;
        }
        case platform::PropertyList::Kind::None: return 0;
        default: return 16;
    }
}
