// Text in a named encoding from outside, converted to UTF-8. The first byte
// of the input picks the encoding, the rest is the text. Besides not
// crashing: whatever comes out is valid UTF-8; the streaming Converter, fed in
// uneven pieces, agrees with the whole-buffer conversion; Unicode text goes
// back and forth unchanged; and the UTF-8 check agrees with iconv's.
#include "platform/Compression/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Encoding {
    const char* name;
    bool compareStreaming; // stateless at the end of input, no mark dropped
    bool unicode;          // every UTF-8 text can be written in it
};

const Encoding kEncodings[] = {
    {"UTF-16", true, true},        {"utf-16", true, true},        {"UTF-16LE", false, true},
    {"UTF-16BE", false, true},     {"UTF-8", false, true},        {"UTF-32", true, true},
    {"UTF-32LE", true, true},      {"ISO-8859-1", true, false},   {"MACINTOSH", true, false},
    {"WINDOWS-1252", true, false}, {"SHIFT_JIS", true, false},    {"GB18030", true, true},
    {"BIG5", true, false},         {"EUC-JP", true, false},       {"ISO-2022-JP", true, false},
    {"UTF-7", false, true},        {"UCS-2", true, false},        {"NOT-AN-ENCODING", false, false},
};

[[noreturn]] void fail(const char* what, const char* encoding) {
    std::fprintf(stderr, "%s (%s)\n", what, encoding);
    std::abort();
}

class Pieces {
public:
    Pieces(std::string_view text) {
        state_ = 0x9E3779B97F4A7C15ull ^ text.size();
        for (size_t i = 0; i < text.size() && i < 64; ++i)
            state_ = state_ * 31 + static_cast<unsigned char>(text[i]);
        if (state_ == 0) state_ = 1;
    }
    size_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        static const size_t sizes[] = {1, 2, 3, 5, 16, 100, 4096};
        return sizes[state_ % (sizeof sizes / sizeof sizes[0])];
    }

private:
    uint64_t state_;
};

// The text through a Converter, in uneven pieces, carrying a cut character
// over to the next piece. nullopt on invalid or cut-short text.
std::optional<std::string> convertInPieces(std::string_view text, const char* encoding) {
    platform::TextEncoding::Converter converter(encoding);
    if (!converter.valid()) return std::nullopt;
    Pieces pieces(text);
    std::string pending, out, buffer;
    size_t pos = 0;
    do {
        size_t take = std::min(pieces.next(), text.size() - pos);
        pending.append(text.substr(pos, take));
        pos += take;
        while (!pending.empty()) {
            buffer.resize(std::max<size_t>(16, pieces.next()));
            auto r = converter.convert(pending.data(), pending.size(), buffer.data(), buffer.size());
            if (r.consumed > pending.size() || r.produced > buffer.size())
                fail("the Converter used more than it was given", encoding);
            out.append(buffer, 0, r.produced);
            pending.erase(0, r.consumed);
            using S = platform::TextEncoding::Converter::Status;
            if (r.status == S::Done || r.status == S::IncompleteInput) break;
            if (r.status == S::InvalidInput || r.status == S::Failed) return std::nullopt;
        }
    } while (pos < text.size());
    if (!pending.empty()) return std::nullopt;
    return out;
}

bool startsWithMark(std::string_view utf8) { return utf8.substr(0, 3) == "\xEF\xBB\xBF"; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Encoding& enc = kEncodings[data[0] % (sizeof kEncodings / sizeof kEncodings[0])];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::optional<std::string> utf8 = platform::TextEncoding::convertToUTF8(text, enc.name);
    if (utf8 && !platform::TextEncoding::isValidUTF8(*utf8)) fail("conversion gave text that is not UTF-8", enc.name);

    // The Converter hands "UTF-16" to iconv as it is, and glibc reads text
    // without a mark in the machine's byte order, where convertToUTF8 reads
    // it big-endian: the two are compared on marked text only.
    bool unmarkedUTF16 = std::string_view(enc.name).size() == 6 &&
                         (text.size() < 2 || platform::TextEncoding::detectByteOrderMark(text.data(), text.size()) ==
                                                 platform::TextEncoding::ByteOrderMark::None ||
                          platform::TextEncoding::detectByteOrderMark(text.data(), text.size()) ==
                              platform::TextEncoding::ByteOrderMark::UTF8);
    if (enc.compareStreaming && !unmarkedUTF16) {
        std::optional<std::string> streamed = convertInPieces(text, enc.name);
        if (streamed.has_value() != utf8.has_value())
            fail(utf8 ? "only the whole-buffer conversion succeeded" : "only the streaming conversion succeeded",
                 enc.name);
        if (utf8 && *streamed != *utf8) fail("streaming and whole-buffer conversions differ", enc.name);
    }

    // Unicode text survives a trip out and back (a leading mark would be
    // dropped on the way back in, as documented).
    if (utf8 && enc.unicode && !startsWithMark(*utf8)) {
        std::optional<std::string> encoded = platform::TextEncoding::convertFromUTF8(*utf8, enc.name);
        if (!encoded) fail("valid UTF-8 could not be written back", enc.name);
        std::optional<std::string> back = platform::TextEncoding::convertToUTF8(*encoded, enc.name);
        if (!back || *back != *utf8) fail("text changed on a trip out and back", enc.name);
    }

    std::optional<std::string> decoded = platform::TextEncoding::decodeWithByteOrderMark(text.data(), text.size());
    if (decoded && !platform::TextEncoding::isValidUTF8(*decoded)) fail("decoding by mark gave text that is not UTF-8", "mark");

    // Our UTF-8 check and iconv's agree on the raw bytes.
    bool valid = platform::TextEncoding::isValidUTF8(text);
    bool iconvValid = platform::TextEncoding::convertFromUTF8(text, "UTF-16LE").has_value();
    if (valid != iconvValid) fail(valid ? "iconv refused text judged valid UTF-8" : "iconv took text judged invalid UTF-8", "UTF-8");
    return 0;
}
