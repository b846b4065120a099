#pragma once
// Text encoding conversion through iconv. Encoding names are iconv's
// ("UTF-16LE", "UTF-16BE", "UTF-16", "ISO-8859-1", "MACINTOSH", ...).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::TextEncoding {

enum class ByteOrderMark { None, UTF8, UTF16LE, UTF16BE };

// The mark at the start of the bytes (EF BB BF, FF FE, FE FF).
ByteOrderMark detectByteOrderMark(const void* bytes, size_t length);
size_t byteOrderMarkLength(ByteOrderMark mark);
// "UTF-8", "UTF-16LE", "UTF-16BE"; nullptr for None.
const char* encodingName(ByteOrderMark mark);

// Text in 16- or 32-bit units found from its first bytes: a byte-order mark
// (FF FE 00 00 and 00 00 FE FF before FF FE and FE FF), else the zero bytes
// that characters below U+0100 leave in such units. `encoding` is iconv's
// name ("UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"), nullptr for text
// of single bytes (UTF-8 and the like), which never holds zero bytes.
struct WideText {
    const char* encoding = nullptr;
    size_t markLength = 0;
};
WideText detectWideText(const void* bytes, size_t length);

// Converts the bytes to UTF-8. For "UTF-16" (no byte order given) a byte
// order mark decides, big-endian without one; a mark matching the named
// encoding is dropped. nullopt for an unknown encoding or bytes that are not
// valid in it (including a truncated last character).
std::optional<std::string> convertToUTF8(const void* bytes, size_t length,
                                         const std::string& fromEncoding);
inline std::optional<std::string> convertToUTF8(std::string_view bytes,
                                                const std::string& fromEncoding) {
    return convertToUTF8(bytes.data(), bytes.size(), fromEncoding);
}
std::optional<std::string> convertFromUTF8(std::string_view utf8, const std::string& toEncoding);

// Text with a byte order mark (UTF-8, UTF-16LE/BE) becomes UTF-8 without the
// mark; text without one must be valid UTF-8. nullopt otherwise.
std::optional<std::string> decodeWithByteOrderMark(const void* bytes, size_t length);

bool isValidUTF8(const void* bytes, size_t length);
inline bool isValidUTF8(std::string_view text) { return isValidUTF8(text.data(), text.size()); }

// Incremental conversion for streams: input may stop inside a character,
// which is kept for the next call. A "UTF-16" source (no byte order given) is
// read as convertToUTF8 reads it: a byte order mark at the start of the
// stream decides and is dropped, big-endian without one. (Converting to
// "UTF-16" writes iconv's default: a mark, then little-endian here.)
class Converter {
public:
    Converter(const std::string& fromEncoding, const std::string& toEncoding = "UTF-8");
    ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const; // false when iconv does not know the encodings

    enum class Status { Done, OutputFull, IncompleteInput, InvalidInput, Failed };
    struct Result {
        size_t consumed = 0;
        size_t produced = 0;
        Status status = Status::Done;
    };
    // Converts from input into output. Done: all input used. OutputFull: call
    // again with more room. IncompleteInput: the unconsumed tail is the start
    // of a character; pass it again with more bytes. InvalidInput: the byte at
    // input + consumed cannot be converted (nothing more is consumed).
    Result convert(const void* input, size_t inputLength, void* output, size_t outputCapacity);
    // Back to the start of a stream (a "UTF-16" source looks for its mark again).
    void reset();

private:
    void open(const char* fromEncoding);

    void* cd_; // iconv_t
    std::string toEncoding_;
    bool unmarkedUTF16_ = false; // the source is "UTF-16"
    bool orderPending_ = false;  // its byte order is not decided yet
};

}  // namespace platform::TextEncoding
