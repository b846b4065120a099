/*
 * Turns the bytes of a matrix file into a table and back into headers and an index. The scan finds
 * the byte order from the first word, then steps from header to header, working out each matrix's
 * end from its sizes and reading through one small window. Names, short texts and single numbers
 * are decoded on the way, while larger data is only located by offset. A scan that stops early
 * still returns the entries it has.
 */
#include "shared/Support/DataStorage/VQMatFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/Compression/TextEncoding.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace VQMatFormat {

namespace {

// Builds the word by shifts, so neither the machine's byte order nor the alignment of p matters:
// 00 00 03 E8 read as big-endian is 1000.
int32_t load32(const uint8_t* p, bool bigEndian) {
    uint32_t v = bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                           : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    return int32_t(v);
}

void swapInPlace(uint8_t* p, int64_t width) { std::reverse(p, p + width); }

// The element kind of a stored type code (two low decimal digits); -1 when
// the scan cannot read it (sparse matrices and every other code).
int32_t kindForCode(int32_t code, bool& text) {
    // The last digit marks text: 50 is bytes as numbers, 51 bytes as characters. Codes ending in 2
    // pass the header check in scan but end in the default case here.
    text = code % 10 == 1;
    switch (code) {
        case 0: case 1: return Double;
        case 10: case 11: return Float;
        case 20: case 21: return Int;
        case 30: case 31: return Short;
        case 40: case 41: return UShort;
        case 50: case 51: return UChar;
        default: return -1;
    }
}

// A 512-byte window over the file: headers, names and short values are read
// through it, so a file of large matrices costs a few reads per matrix.
class Window {
public:
    explicit Window(std::FILE* f) : f_(f) {}
    // The bytes [offset, offset + length) inside the window, reading when needed.
    const uint8_t* at(uint64_t offset, int64_t length) {
        // The returned pointer is good only until a call that has to read, because that refills
        // the same 512 bytes.
        if (const uint8_t* p = inside(offset, length)) return p;
        if (fseeko(f_, off_t(offset), SEEK_SET) != 0) return nullptr;
        // Near the end of the file fewer bytes arrive, which is fine as long as the requested
        // range is among them. A request longer than the window gives null.
        filled_ = int64_t(std::fread(bytes_, 1, kWindowSize, f_));
        start_ = offset;
        return inside(offset, length);
    }
    // The bytes when already read, without reading.
    const uint8_t* inside(uint64_t offset, int64_t length) const {
        // The offset is compared before the subtraction, since the unsigned difference would wrap
        // for an offset before the window.
        if (length < 0 || offset < start_ || offset - start_ + uint64_t(length) > uint64_t(filled_)) return nullptr;
        return bytes_ + (offset - start_);
    }

private:
    std::FILE* f_;
    uint8_t bytes_[kWindowSize];
    uint64_t start_ = 0;
    int64_t filled_ = 0;
};

// Works on a local copy because p may be unaligned, and so that swapping leaves the window's bytes
// as they were.
VQValue numberFromBytes(const uint8_t* p, int32_t kind, bool swap) {
    uint8_t b[8];
    const int64_t w = sizeOfKind(kind);
    std::memcpy(b, p, size_t(w));
    if (swap) swapInPlace(b, w);
    switch (kind) {
        case Double: { double v; std::memcpy(&v, b, 8); return VQNumber::real(v); }
        case Float: { float v; std::memcpy(&v, b, 4); return VQNumber::real(v); }
        case Int: { int32_t v; std::memcpy(&v, b, 4); return VQNumber::integer(v); }
        case Short: { int16_t v; std::memcpy(&v, b, 2); return VQNumber::integer(v); }
        case UShort: { uint16_t v; std::memcpy(&v, b, 2); return VQNumber::integer(v); }
        case UChar: return VQNumber::integer(b[0]);
        default: return VQValue();
    }
}

std::string headerInfo(const int32_t* w) {
    return " The Headerinfo was (" + std::to_string(w[0]) + "," + std::to_string(w[1]) + "," + std::to_string(w[2]) +
           "," + std::to_string(w[3]) + "," + std::to_string(w[4]) + ").";
}

}  // namespace

int64_t sizeOfKind(int32_t kind) {
    switch (kind) {
        case Double: return 8;
        case Float: case Int: return 4;
        case Short: case UShort: return 2;
        case UChar: case Text: return 1;
        default: return 0;
    }
}

// For the numeric kinds this reverses kindForCode. Text becomes 51, which the scan reads back as
// UChar with the text flag set.
int32_t codeForKind(int32_t kind) {
    switch (kind) {
        case Double: return 0;
        case Float: return 10;
        case Int: return 20;
        case Short: return 30;
        case UShort: return 40;
        case UChar: return 50;
        case Text: return 51;
        default: return 0;
    }
}

int64_t dataLength(int64_t m, int64_t n, int32_t kind) {
    // Multiplied in 128 bits because two header sizes can overflow 64: 2147483647 by 2147483647
    // doubles need nearly 2^65 bytes.
    const __int128 bytes = __int128(m) * n * sizeOfKind(kind);
    if (m < 0 || n < 0 || bytes > INT64_MAX) return -1;
    return int64_t(bytes);
}

std::optional<ScanResult> scan(std::FILE* file, uint64_t start, const std::string& displayName,
                               const std::string& fullPath, VQProgress* progress) {
    if (fseeko(file, 0, SEEK_END) != 0) return std::nullopt;
    const uint64_t L = uint64_t(std::max<off_t>(ftello(file), 0));
    uint8_t first[4];
    // The byte order is taken from the start of the file even when the scan begins later, so a
    // continued scan decodes headers the same way.
    if (fseeko(file, 0, SEEK_SET) != 0 || std::fread(first, 1, 4, file) != 4) {
        std::clearerr(file);
        VQMessageCenter::addMessage("The file \"" + fullPath + "\" doesn't contain any data.");
        return std::nullopt;
    }
    ScanResult r;
    const int32_t firstWord = load32(first, false);
    // Little-endian files have 0 as the thousands digit of the type, so the word stays small. A
    // big-endian 1000 read this way is -402456576, far outside the range.
    r.littleEndian = firstWord >= -999 && firstWord <= 999;
    const bool big = !r.littleEndian;
    const int32_t expectedM = big ? 1 : 0;
    uint64_t F = start;
    r.fileLength = F;
    if (F >= L) return r;

    Window window(file);
    using Clock = std::chrono::steady_clock;
    auto lastReport = Clock::now();
    int entryNumber = 0;
    bool skippedName = false;
    while (F < L) {
        // Each early exit below leaves fileLength at the start of the matrix that was not taken,
        // so a later scan can resume there.
        r.fileLength = F;
        if (progress && Clock::now() - lastReport >= std::chrono::milliseconds(500)) {
            lastReport = Clock::now();
            progress->updatePercentage(float(double(F - start) / double(L - start)));
            if (progress->userHasAborted()) break;
        }
        ++entryNumber;
        // Asks for one byte beyond the header because a name has at least its NUL; a shorter rest
        // ends the scan without a message.
        const uint8_t* h = L - F >= uint64_t(kHeaderSize + 1) ? window.at(F, kHeaderSize) : nullptr;
        if (!h) break;
        int32_t w[5];
        for (int i = 0; i < 5; ++i) w[i] = load32(h + 4 * i, big);
        const int32_t type = w[0], rows = w[1], cols = w[2], namlen = w[4];
        const uint32_t imagf = uint32_t(w[3]);
        // The thousands digit must agree with the byte order found above: in a big-endian file
        // 1050 passes and 50 is refused. As an unsigned value, a negative imaginary flag also
        // fails the test.
        const bool badHeaderInfo = type / 1000 != expectedM || imagf > 1 || type % 10 > 2 || rows < 0 || cols < 0;
        if (namlen == 0 || badHeaderInfo) {
            std::string text = entryNumber == 1
                                   ? "The file \"" + displayName + "\" has incorrect format"
                                   : "The file \"" + displayName + "\" has a format error in entry number " +
                                         std::to_string(entryNumber) + ".";
            if (entryNumber > 1 && namlen == 0) text += " Name field had length 0.";
            if (entryNumber > 1 && badHeaderInfo) text += headerInfo(w);
            VQMessageCenter::addMessage(text);
            break;
        }
        bool isText = false;
        const int32_t kind = kindForCode(type % 100, isText);
        if (kind < 0) {
            VQMessageCenter::addMessage("Ran into problems reading the file (Incorrect type).");
            break;
        }
        int64_t D = dataLength(rows, cols, kind);
        // A complex matrix stores its imaginary part after the real one, so it takes twice the
        // bytes; the limit is tested before doubling to avoid overflow.
        if (imagf == 1 && D >= 0) D = D > INT64_MAX / 2 ? -1 : 2 * D;
        // A size that did not fit is replaced by L + 1, which forces the end-of-file exit below.
        // For a matrix at 0 with a 2-byte name and 3 doubles, next is 20 + 2 + 24 = 46.
        const __int128 next = __int128(F) + kHeaderSize + uint32_t(namlen) + (D < 0 ? __int128(L) + 1 : D);
        if (namlen < 0 || next > __int128(L)) break;  // runs past the end: a matrix still being written
        const uint64_t dataOffset = F + uint64_t(kHeaderSize) + uint64_t(namlen);
        // The name: NUL-terminated UTF-8 inside the read window.
        std::string name;
        // Up to 492 bytes including the NUL are read; a longer name stays empty and is handled as
        // unreadable.
        if (namlen <= kMaxNameLength + 1) {
            if (const uint8_t* p = window.at(F + kHeaderSize, namlen)) {
                const void* nul = std::memchr(p, 0, size_t(namlen));
                name.assign(reinterpret_cast<const char*>(p),
                            nul ? static_cast<const uint8_t*>(nul) - p : std::ptrdiff_t(namlen));
            }
        }
        // The matrix's extent is already known, so a bad name costs this entry but not the rest of
        // the scan. The message appears once per scan, for the first such entry.
        if (name.empty() || !platform::TextEncoding::isValidUTF8(name)) {
            if (!skippedName)
                VQMessageCenter::addMessage("The file \"" + displayName + "\" has a matrix (entry number " +
                                            std::to_string(entryNumber) +
                                            ") whose name could not be read; it was left out.");
            skippedName = true;
        } else if (imagf != 1) {  // a complex matrix is left out
            Matrix e;
            e.name = name;
            e.dataOffset = dataOffset;
            e.m = uint32_t(rows);
            e.n = uint32_t(cols);
            e.kind = kind;
            e.isText = isText;
            const int64_t count = int64_t(rows) * cols;
            // 49 elements of at most 8 bytes are 392 bytes, which fits the window.
            if (isText && count <= 49) {
                const uint8_t* p = window.at(dataOffset, D);
                auto text = p ? convertBytes(p, big, kind, count) : std::nullopt;
                if (!text) break;
                e.cached = *text;
            } else if (!isText && count == 1) {
                // Takes the number only if its bytes are already in the window; otherwise cached
                // stays empty and no extra read is made.
                if (const uint8_t* p = window.inside(dataOffset, sizeOfKind(kind)))
                    e.cached = numberFromBytes(p, kind, big);
            }
            // "mesh_3D" adds "mesh" to the set and still gets its own entry; a matrix named just
            // "_3D" adds nothing.
            if (name.size() > 3 && name.compare(name.size() - 3, 3, "_3D") == 0)
                r.threeD.insert(name.substr(0, name.size() - 3));
            r.entries.push_back(std::move(e));
        }
        // next was checked against the file length, so the cast is exact, and it is at least 21
        // bytes further on, so the loop ends.
        F = uint64_t(next);
        r.fileLength = F;
    }
    std::clearerr(file);
    if (progress) progress->updatePercentage(1.0f);
    return r;
}

// out needs room for 20 bytes. For the scan to read the file back, nameLength has to count the
// NUL: "abc" is 4, stored as 04 00 00 00.
void encodeHeader(uint8_t* out, int32_t type, int32_t m, int32_t n, int32_t imagf, int32_t nameLength) {
    const int32_t w[5] = {type, m, n, imagf, nameLength};
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b) out[4 * i + b] = uint8_t(uint32_t(w[i]) >> (8 * b));
}

std::optional<std::string> convertBytes(const uint8_t* bytes, bool swapEndian, int32_t kind, int64_t length) {
    const int64_t w = sizeOfKind(kind);
    if (w == 0) {
        VQMessageCenter::addMessage("DEBUG: Unknown variable type inside a datafile.");
        return std::nullopt;
    }
    if (length < 0) return std::nullopt;
    std::string out;
    out.reserve(size_t(length));
    for (int64_t i = 0; i < length; ++i) {
        uint8_t b[8];
        std::memcpy(b, bytes + i * w, size_t(w));
        if (swapEndian) swapInPlace(b, w);
        int64_t v = 0;
        switch (kind) {
            // Converting a non-finite or too large value to an integer is undefined, so it becomes
            // 0, which ends the text below. 65.9 becomes 65, the letter A.
            case Double: { double d; std::memcpy(&d, b, 8); v = std::isfinite(d) && std::fabs(d) < 9e18 ? int64_t(d) : 0; break; }
            case Float: { float f; std::memcpy(&f, b, 4); v = std::isfinite(f) && std::fabs(f) < 9e18f ? int64_t(f) : 0; break; }
            case Int: { int32_t x; std::memcpy(&x, b, 4); v = x; break; }
            case Short: { int16_t x; std::memcpy(&x, b, 2); v = x; break; }
            case UShort: { uint16_t x; std::memcpy(&x, b, 2); v = x; break; }
            default: v = b[0]; break;
        }
        // Only the low byte counts: 321 gives 65, again A, while 256 gives 0 and stops the text.
        const char c = char(uint8_t(v));
        if (c == '\0') break;
        out.push_back(c);
    }
    if (platform::TextEncoding::isValidUTF8(out)) return out;
    if (auto roman = platform::TextEncoding::convertToUTF8(out, "MACINTOSH")) return roman;
    // Text that cannot be converted is an empty string rather than none, so the scan keeps the
    // matrix instead of stopping at it.
    return std::string();
}

std::vector<uint8_t> buildIndexFile(const std::vector<Matrix>& entries) {
    std::vector<uint8_t> out(kIndexFileMagic, kIndexFileMagic + sizeof kIndexFileMagic);
    auto put = [&out](const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    // The fields follow each other without padding: 17 bytes, then the name with its NUL, so an
    // entry named "abc" takes 21.
    for (const Matrix& e : entries) {
        const int64_t offset = int64_t(e.dataOffset);
        const uint8_t code = uint8_t(e.kind >= 0 && e.kind <= 6 ? codeForKind(e.kind) : 0);
        const int32_t m = int32_t(e.m), n = int32_t(e.n);
        put(&offset, 8);
        put(&code, 1);
        put(&m, 4);
        put(&n, 4);
        put(e.name.c_str(), e.name.size() + 1);
    }
    return out;
}

}  // namespace VQMatFormat
