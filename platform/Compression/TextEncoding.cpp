/*
 * Recognises text encodings from their bytes and converts text to and from UTF-8, with iconv doing
 * the work where a validity check is not enough. The whole-buffer functions settle the encoding
 * first, drop a matching byte order mark, and return nullopt if any part cannot be converted.
 * Converter does the same piece by piece, keeping its iconv descriptor between calls and reporting
 * how far it got. For plain "UTF-16" both ways choose the byte order from the mark and take
 * big-endian without one.
 */
#include "platform/Compression/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// iconv_open reports failure with this value, not with null.
const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

// Lets encoding names be compared regardless of case. The cast to unsigned char is needed because
// toupper is undefined for negative values.
std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Whole-buffer conversion with iconv; nullopt on any error.
std::optional<std::string> convertAll(const char* in, size_t length, const std::string& from,
                                      const std::string& to) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == kInvalid) return std::nullopt;
    std::string out;
    // A first guess only, 16 bytes at least; E2BIG below doubles it as often as needed.
    out.resize(std::max<size_t>(16, length * 2));
    char* inPtr = const_cast<char*>(in);
    size_t inLeft = length;
    size_t produced = 0;
    bool ok = true;
    bool flushing = false;
    while (true) {
        // Taken afresh on each pass, because resize may have moved the string.
        char* outPtr = out.data() + produced;
        size_t outLeft = out.size() - produced;
        size_t rc = flushing ? iconv(cd, nullptr, nullptr, &outPtr, &outLeft)
                             : iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        produced = out.size() - outLeft;
        // iconv returns a count of irreversible conversions, so any value but -1 is success.
        if (rc != static_cast<size_t>(-1)) {
            if (flushing) break;
            flushing = true; // write any closing shift sequence
            continue;
        }
        // iconv has already moved inPtr and inLeft past what it converted, so the next pass
        // resumes there and repeats nothing.
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false; // EILSEQ or EINVAL (cut-off character)
        break;
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(produced);
    return out;
}

} // namespace

namespace TextEncoding {

// FF FE counts as UTF-16LE whatever follows, including the UTF-32LE mark FF FE 00 00;
// detectWideText is the one that tells those two apart.
ByteOrderMark detectByteOrderMark(const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    if (length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) return ByteOrderMark::UTF8;
    if (length >= 2 && p[0] == 0xFF && p[1] == 0xFE) return ByteOrderMark::UTF16LE;
    if (length >= 2 && p[0] == 0xFE && p[1] == 0xFF) return ByteOrderMark::UTF16BE;
    return ByteOrderMark::None;
}

size_t byteOrderMarkLength(ByteOrderMark mark) {
    switch (mark) {
    case ByteOrderMark::UTF8: return 3;
    case ByteOrderMark::UTF16LE:
    case ByteOrderMark::UTF16BE: return 2;
    case ByteOrderMark::None: return 0;
    }
    return 0;
}

// Null for None, so the result must be checked before it is made into a string. The names are in
// upper case to match the upper-cased names they are compared with.
const char* encodingName(ByteOrderMark mark) {
    switch (mark) {
    case ByteOrderMark::UTF8: return "UTF-8";
    case ByteOrderMark::UTF16LE: return "UTF-16LE";
    case ByteOrderMark::UTF16BE: return "UTF-16BE";
    case ByteOrderMark::None: return nullptr;
    }
    return nullptr;
}

namespace {

// Whether the units of `width` bytes look like text in them: no unit is
// zero, and most hold a character below U+0100 (one non-zero byte, at
// `low`, the rest zero). Only whole units are looked at, at least two.
bool looksLikeUnits(const uint8_t* p, size_t length, size_t width, size_t low) {
    // Looks at the first 4096 bytes at most; a cut-off unit at the end is ignored.
    const size_t units = std::min<size_t>(length, 4096) / width;
    if (units < 2) return false;
    size_t narrow = 0;
    for (size_t u = 0; u < units; ++u) {
        const uint8_t* unit = p + u * width;
        bool zero = true, others = true;
        for (size_t b = 0; b < width; ++b) {
            if (unit[b] != 0) zero = false;
            if (b != low && unit[b] != 0) others = false;
        }
        // A single zero unit rules the guess out. This also keeps UTF-32 text from passing as
        // UTF-16: 48 00 00 00 read in pairs has a zero second unit.
        if (zero) return false;
        // A 32-bit unit holds no code point above U+10FFFF.
        if (width == 4 && (unit[low == 0 ? 3 : 0] != 0 || unit[low == 0 ? 2 : 1] > 0x10)) return false;
        if (others) ++narrow;
    }
    // Half is enough. "Hi" in UTF-16LE, 48 00 69 00, gives 2 narrow units of 2 with low 0, but
    // none with low 1.
    return narrow * 2 >= units;
}

}  // namespace

// The number in each result is the length of the mark to skip, 0 where the encoding was inferred
// from the bytes. The four-byte marks are tested first, since the UTF-32LE mark begins with the
// UTF-16LE one.
WideText detectWideText(const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    if (length >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0 && p[3] == 0) return {"UTF-32LE", 4};
    if (length >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0xFE && p[3] == 0xFF) return {"UTF-32BE", 4};
    if (length >= 2 && p[0] == 0xFF && p[1] == 0xFE) return {"UTF-16LE", 2};
    if (length >= 2 && p[0] == 0xFE && p[1] == 0xFF) return {"UTF-16BE", 2};
    // UTF-16 text falls through the 32-bit tests: "Hi!!" as 48 00 69 00 and so on has 0x69 where a
    // 32-bit unit allows at most 0x10.
    if (looksLikeUnits(p, length, 4, 0)) return {"UTF-32LE", 0};
    if (looksLikeUnits(p, length, 4, 3)) return {"UTF-32BE", 0};
    if (looksLikeUnits(p, length, 2, 0)) return {"UTF-16LE", 0};
    if (looksLikeUnits(p, length, 2, 1)) return {"UTF-16BE", 0};
    return {};
}

std::optional<std::string> convertToUTF8(const void* bytes, size_t length,
                                         const std::string& fromEncoding) {
    const char* p = static_cast<const char*>(bytes);
    std::string from = upper(fromEncoding);
    ByteOrderMark mark = detectByteOrderMark(bytes, length);
    if (from == "UTF-16" || from == "UTF16") {
        // Decide the byte order here so that glibc's own default plays no part.
        from = mark == ByteOrderMark::UTF16LE ? "UTF-16LE" : "UTF-16BE";
    }
    const char* markName = encodingName(mark);
    // The mark goes only when it belongs to the encoding in use. For "UTF-16" and the bytes FF FE
    // 41 00, from has become UTF-16LE, two bytes are skipped and 41 00 gives "A".
    if (markName && from == markName) {
        size_t skip = byteOrderMarkLength(mark);
        p += skip;
        length -= skip;
    }
    if (from == "UTF-8" || from == "UTF8") {
        // Nothing to convert, but the result must still be valid UTF-8.
        if (!isValidUTF8(p, length)) return std::nullopt;
        return std::string(p, length);
    }
    return convertAll(p, length, from, "UTF-8");
}

std::optional<std::string> convertFromUTF8(std::string_view utf8, const std::string& toEncoding) {
    std::string to = upper(toEncoding);
    if (to == "UTF-8" || to == "UTF8") {
        if (!isValidUTF8(utf8)) return std::nullopt;
        return std::string(utf8);
    }
    return convertAll(utf8.data(), utf8.size(), "UTF-8", to);
}

std::optional<std::string> decodeWithByteOrderMark(const void* bytes, size_t length) {
    ByteOrderMark mark = detectByteOrderMark(bytes, length);
    if (mark == ByteOrderMark::None) {
        if (!isValidUTF8(bytes, length)) return std::nullopt;
        return std::string(static_cast<const char*>(bytes), length);
    }
    // convertToUTF8 finds the same mark again and, as the names agree, drops it.
    return convertToUTF8(bytes, length, encodingName(mark));
}

bool isValidUTF8(const void* bytes, size_t length) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    size_t i = 0;
    while (i < length) {
        // Plain ASCII eight bytes at a time: whole columns of cells are checked.
        for (uint64_t w; i + 8 <= length; i += 8) {
            // memcpy reads the word at any alignment. A set top bit in any of the eight bytes
            // sends the block to the byte-by-byte check below.
            std::memcpy(&w, p + i, 8);
            if (w & 0x8080808080808080ULL) break;
        }
        if (i >= length) break;
        uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // n counts the continuation bytes and cp gathers the code point. E2 82 AC gives n = 2 and
        // cp = 2, then 0x82, then 0x20AC.
        size_t n;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte without a lead, or a lead of F8 and above.
            return false;
        }
        // length - i includes the lead byte, so it must exceed n for the whole character to be
        // there.
        if (length - i <= n) return false;
        for (size_t k = 1; k <= n; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // minimum is indexed by n: C0 80 decodes to 0, below 0x80, and is refused as overlong; ED
        // A0 80 decodes to the surrogate 0xD800.
        if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

// cd_ starts out invalid so that open() has nothing to close. toEncoding_ is kept because open()
// may run again once the byte order is known.
Converter::Converter(const std::string& fromEncoding, const std::string& toEncoding)
    : cd_(kInvalid), toEncoding_(toEncoding) {
    std::string from = upper(fromEncoding);
    unmarkedUTF16_ = from == "UTF-16" || from == "UTF16";
    orderPending_ = unmarkedUTF16_;
    // glibc would read unmarked UTF-16 as little-endian; the order is decided
    // at the first bytes instead (big-endian until then).
    open(unmarkedUTF16_ ? "UTF-16BE" : fromEncoding.c_str());
}

Converter::~Converter() {
    if (valid()) iconv_close(static_cast<iconv_t>(cd_));
}

// Replaces the descriptor, and with it any conversion state. On failure cd_ holds the invalid
// value, which valid() reports.
void Converter::open(const char* fromEncoding) {
    if (valid()) iconv_close(static_cast<iconv_t>(cd_));
    cd_ = iconv_open(toEncoding_.c_str(), fromEncoding);
}

bool Converter::valid() const { return static_cast<iconv_t>(cd_) != kInvalid; }

// Converts as much as fits and says why it stopped. Input past consumed has not been used, so the
// caller must give it again, after making room for OutputFull or with more bytes behind it for
// IncompleteInput.
Converter::Result Converter::convert(const void* input, size_t inputLength, void* output,
                                     size_t outputCapacity) {
    Result result;
    if (!valid()) {
        result.status = Status::Failed;
        return result;
    }
    size_t mark = 0;
    if (orderPending_) {
        // Both bytes are needed to recognise a mark, so a lone first byte is left until more
        // follow.
        if (inputLength < 2) {
            result.status = inputLength == 0 ? Status::Done : Status::IncompleteInput;
            return result;
        }
        ByteOrderMark found = detectByteOrderMark(input, inputLength);
        // The descriptor is already big-endian, so only a little-endian mark needs a new one.
        if (found == ByteOrderMark::UTF16LE) open("UTF-16LE");
        if (found == ByteOrderMark::UTF16LE || found == ByteOrderMark::UTF16BE) mark = 2;
        orderPending_ = false;
        if (!valid()) {
            result.status = Status::Failed;
            return result;
        }
    }
    char* inPtr = const_cast<char*>(static_cast<const char*>(input)) + mark;
    char* outPtr = static_cast<char*>(output);
    size_t inLeft = inputLength - mark, outLeft = outputCapacity;
    size_t rc = iconv(static_cast<iconv_t>(cd_), &inPtr, &inLeft, &outPtr, &outLeft);
    // Saved at once, before another call can change errno.
    int err = errno;
    // Counts the mark too: FF FE 41 00 converted whole gives inLeft 0 and consumed 4, so the mark
    // is not offered again.
    result.consumed = inputLength - inLeft;
    result.produced = outputCapacity - outLeft;
    if (rc != static_cast<size_t>(-1)) {
        result.status = Status::Done;
    } else if (err == E2BIG) {
        result.status = Status::OutputFull;
    } else if (err == EINVAL) {
        result.status = Status::IncompleteInput;
    } else if (err == EILSEQ) {
        result.status = Status::InvalidInput;
    } else {
        result.status = Status::Failed;
    }
    return result;
}

void Converter::reset() {
    // An earlier little-endian mark may have replaced the descriptor, so it is opened as
    // big-endian again and the next first bytes decide the order.
    if (unmarkedUTF16_) {
        open("UTF-16BE");
        orderPending_ = true;
    } else if (valid()) {
        // With null pointers iconv returns to its initial state and writes nothing.
        iconv(static_cast<iconv_t>(cd_), nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace TextEncoding

}  // namespace platform
