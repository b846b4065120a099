/*
 * Encodes and decodes the binary data file: a file header, then entries that each hold a fixed
 * header, a name and raw data. Lists of EntryRecord come from three places: scanEntries() walks
 * from entry to entry, readIndexBlock() uses an index stored as the file's last entry, and
 * parseIndexFile() takes the bytes of a separate index file. The store functions write
 * little-endian bytes, while the scan follows the byte order of the file. In memory a type is a
 * kind, an index from 0 to 7; on disk it is a code, translated by codeForKind() and kindForCode().
 */
#include "shared/Support/DataStorage/VQBinaryFormat.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "shared/Support/Errors/VQMessageCenter.h"

static_assert(std::endian::native == std::endian::little, "the binary data file code assumes a little-endian host");

namespace VQBinaryFormat {

namespace {

// A kind is the position in both tables, so they must keep the same order. Example: code 10 sits
// at position 3, and kSizes[3] gives 2 bytes per element.
const int32_t kCodes[8] = {1, 2, 8, 10, 9, 12, 11, 20};
const int64_t kSizes[8] = {8, 4, 4, 2, 2, 1, 1, 1};

std::string lastComponent(const std::string& path) { return std::filesystem::path(path).filename().string(); }

void reportSerious(const std::string& text) { VQMessageCenter::seriousErrorMessage(text); }

// Reads up to n bytes at offset; the count actually read.
int64_t readAt(std::FILE* f, int64_t offset, void* into, int64_t n) {
    if (!seekTo(f, offset)) return 0;
    return int64_t(std::fread(into, 1, size_t(n), f));
}

double numberFrom(const uint8_t* p, int32_t kind, bool bigEndian, bool& isInteger) {
    uint8_t b[8];
    int64_t w = sizeOfKind(kind);
    std::memcpy(b, p, size_t(w));
    if (bigEndian && w > 1) std::reverse(b, b + w);
    // This relies on the floating-point kinds coming before Int in the enumeration.
    isInteger = kind >= Int;
    switch (kind) {
        case Double: { double v; std::memcpy(&v, b, 8); return v; }
        case Float: { float v; std::memcpy(&v, b, 4); return v; }
        case Int: { int32_t v; std::memcpy(&v, b, 4); return v; }
        case Short: { int16_t v; std::memcpy(&v, b, 2); return v; }
        case UShort: { uint16_t v; std::memcpy(&v, b, 2); return v; }
        case Char: return int8_t(b[0]);
        default: return b[0];
    }
}

}  // namespace

int32_t codeForKind(int32_t kind) { return isValidKind(kind) ? kCodes[kind] : 0; }

int32_t kindForCode(int32_t code) {
    for (int32_t k = 0; k < 8; ++k)
        if (kCodes[k] == code) return k;
    return -1;
}

int64_t sizeOfKind(int32_t kind) { return isValidKind(kind) ? kSizes[kind] : 0; }
bool isValidKind(int32_t kind) { return kind >= 0 && kind < 8; }

bool checkedProduct(int64_t a, int64_t b, int64_t c, int64_t d, int64_t& out) {
    // Negative factors are refused up front, since two of them could multiply to a plausible
    // positive size. out is written only on success.
    if (a < 0 || b < 0 || c < 0 || d < 0) return false;
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r) || __builtin_mul_overflow(r, c, &r) || __builtin_mul_overflow(r, d, &r))
        return false;
    out = r;
    return true;
}

bool checkedSum(int64_t a, int64_t b, int64_t& out) {
    if (a < 0 || b < 0) return false;
    return !__builtin_add_overflow(a, b, &out);
}

int32_t load32(const uint8_t* p, bool bigEndian) {
    uint32_t v = bigEndian ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
                           : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
    return int32_t(v);
}

int64_t load64(const uint8_t* p, bool bigEndian) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | p[bigEndian ? i : 7 - i];
    return int64_t(v);
}

void store32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}

void store64(uint8_t* p, int64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(uint64_t(v) >> (8 * i));
}

bool swapElements(void* data, int64_t count, int64_t width) {
    // Single bytes have no order, so there is nothing to swap. A width other than 1, 2, 4 or 8
    // returns false with the data untouched. The swap works in place, and a second call undoes it.
    if (width == 1) return true;
    auto* p = static_cast<uint8_t*>(data);
    switch (width) {
        case 2:
            for (int64_t i = 0; i < count; ++i) {
                uint16_t v;
                std::memcpy(&v, p + 2 * i, 2);
                v = __builtin_bswap16(v);
                std::memcpy(p + 2 * i, &v, 2);
            }
            return true;
        case 4:
            for (int64_t i = 0; i < count; ++i) {
                uint32_t v;
                std::memcpy(&v, p + 4 * i, 4);
                v = __builtin_bswap32(v);
                std::memcpy(p + 4 * i, &v, 4);
            }
            return true;
        case 8:
            for (int64_t i = 0; i < count; ++i) {
                uint64_t v;
                std::memcpy(&v, p + 8 * i, 8);
                v = __builtin_bswap64(v);
                std::memcpy(p + 8 * i, &v, 8);
            }
            return true;
        default:
            return false;
    }
}

EntryHeader decodeEntryHeader(const uint8_t* b, bool bigEndian) {
    EntryHeader h;
    // The layout is 8 bytes of length followed by five 4-byte fields, 28 bytes in all;
    // encodeEntryHeader() must use the same offsets.
    h.length = load64(b, bigEndian);
    h.code = load32(b + 8, bigEndian);
    h.m = load32(b + 12, bigEndian);
    h.n = load32(b + 16, bigEndian);
    h.o = load32(b + 20, bigEndian);
    h.nameLength = load32(b + 24, bigEndian);
    return h;
}

void encodeEntryHeader(const EntryHeader& h, uint8_t* out) {
    store64(out, h.length);
    store32(out + 8, h.code);
    store32(out + 12, h.m);
    store32(out + 16, h.n);
    store32(out + 20, h.o);
    store32(out + 24, h.nameLength);
}

int headerByteOrder(const uint8_t* first24) {
    if (std::memcmp(first24, kHeaderLE, 24) == 0) return 1;
    if (std::memcmp(first24, kHeaderBE, 24) == 0 || std::memcmp(first24, kHeaderV1, 24) == 0) return 2;
    return 0;
}

bool seekTo(std::FILE* f, int64_t offset) { return f && offset >= 0 && fseeko(f, off_t(offset), SEEK_SET) == 0; }

int64_t streamLength(std::FILE* f) {
    if (!f || fseeko(f, 0, SEEK_END) != 0) return -1;
    return int64_t(ftello(f));
}

bool readExactly(std::FILE* f, void* into, int64_t n) {
    if (n <= 0) return n == 0;
    return int64_t(std::fread(into, 1, size_t(n), f)) == n;
}

// ---- scanning ----

namespace {

// A window over the stream, refilled from an entry's start when what is
// needed is not inside it.
class ScanWindow {
public:
    ScanWindow(std::FILE* f, int64_t fileLength) : file_(f), fileLength_(fileLength), bytes_(kSize) {}
    // Makes [offset, offset+n) available; false on a short read.
    bool ensure(int64_t offset, int64_t n) {
        // A refill starts at the requested offset, so the bytes that follow come along with it. It
        // overwrites the buffer, and pointers from an earlier at() then show other bytes. A
        // request for more than kSize bytes fails.
        if (offset >= start_ && offset + n <= start_ + filled_) return true;
        int64_t want = std::min<int64_t>(kSize, fileLength_ - offset);
        if (want < n) return false;
        filled_ = readAt(file_, offset, bytes_.data(), want);
        start_ = offset;
        return filled_ >= n;
    }
    bool contains(int64_t offset, int64_t n) const { return offset >= start_ && offset + n <= start_ + filled_; }
    const uint8_t* at(int64_t offset) const { return bytes_.data() + (offset - start_); }

private:
    static constexpr int64_t kSize = 4096;
    std::FILE* file_;
    int64_t fileLength_;
    std::vector<uint8_t> bytes_;
    int64_t start_ = -1;
    int64_t filled_ = 0;
};

}  // namespace

ScanResult scanEntries(std::FILE* f, int64_t start, bool bigEndian, const std::string& displayName,
                       VQProgress* progress) {
    ScanResult r;
    r.bigEndian = bigEndian;
    const int64_t L = streamLength(f);
    if (L <= 0) return r;
    int64_t Q = start;
    // A start of 0 or less means a full scan, which checks the file header and takes the first
    // entry behind it. A positive start must be the exact beginning of an entry, and the caller's
    // bigEndian then applies.
    if (start <= 0) {
        uint8_t head[24];
        if (L < 24 || readAt(f, 0, head, 24) != 24) {
            r.validFormat = false;
            return r;
        }
        int order = headerByteOrder(head);
        if (order == 0) {
            VQMessageCenter::addMessage("The file \"" + lastComponent(displayName) + "\" has incorrect format");
            return r;
        }
        if (order == 2) r.bigEndian = true;
        Q = kFileHeaderSize;
    }
    r.fileLength = L;
    ScanWindow window(f, L);
    const int64_t S = Q;
    int64_t lastAdded = -1;
    int64_t entryNumber = 0;
    // Set when the walk stops with Q as the end of the content, everything before it being whole
    // entries; it decides contentLength after the loop.
    bool endedAtQ = false;
    auto lastReport = std::chrono::steady_clock::now();
    for (;;) {
        if (Q >= L) {
            endedAtQ = true;
            break;
        }
        if (progress) {
            auto now = std::chrono::steady_clock::now();
            if (now - lastReport >= std::chrono::milliseconds(500)) {
                lastReport = now;
                progress->updatePercentage(float(double(Q - S) / double(std::max<int64_t>(L - S, 1))));
                if (progress->userHasAborted()) break;
            }
        }
        if (L - Q < kEntryHeaderSize) break;
        if (!window.ensure(Q, kEntryHeaderSize)) break;
        const EntryHeader h = decodeEntryHeader(window.at(Q), r.bigEndian);
        ++entryNumber;
        if (h.nameLength < 1 || h.nameLength > 255) {
            if (entryNumber == 1 && start <= 0)
                reportSerious("The file \"" + lastComponent(displayName) + "\" has incorrect format");
            else
                reportSerious("The file \"" + lastComponent(displayName) + "\" has a format error in entry number " +
                              std::to_string(entryNumber) + ". Name field had length " +
                              std::to_string(h.nameLength) + ".");
            break;
        }
        const int32_t kind = kindForCode(h.code);
        if (kind < 0) {
            VQMessageCenter::addMessage("Ran into problems reading the file (Incorrect type).");
            endedAtQ = true;
            break;
        }
        // The stored length must be exactly what the header describes.
        int64_t D = 0, T = 0, end = 0;
        // Each step needs the one before it. Example: 3 x 2 x 1 elements of 8 bytes give D = 48;
        // with a 5-byte name field, T is the header size + 5 + 48 and must equal the stored
        // length. As T is above 0, Q moves forward with each accepted entry and the loop comes to
        // an end.
        bool consistent = checkedProduct(h.m, h.n, h.o, sizeOfKind(kind), D) &&
                          checkedSum(kEntryHeaderSize + h.nameLength, D, T) && T == h.length &&
                          checkedSum(Q, T, end);
        if (!consistent) {
            reportSerious("The file \"" + lastComponent(displayName) + "\" has a damaged entry (entry number " +
                          std::to_string(entryNumber) + ").");
            endedAtQ = true;
            break;
        }
        if (end > L) {  // still being written, or cut short
            // Q stays at the start of this entry, so a later scan started from contentLength meets
            // it again.
            endedAtQ = true;
            break;
        }
        if (!window.ensure(Q, kEntryHeaderSize + h.nameLength)) break;
        const char* nameBytes = reinterpret_cast<const char*>(window.at(Q + kEntryHeaderSize));
        // The name field includes its NUL: a field of 5 bytes holds "time". If no NUL turns up
        // within the field, the entry is refused. The data offset further down uses the field
        // length, not the string length.
        size_t nameLen = strnlen(nameBytes, size_t(h.nameLength));
        if (nameLen == size_t(h.nameLength)) {
            reportSerious("The file \"" + lastComponent(displayName) + "\" has a damaged entry (entry number " +
                          std::to_string(entryNumber) + ").");
            endedAtQ = true;
            break;
        }
        EntryRecord e;
        e.name.assign(nameBytes, nameLen);
        e.dataOffset = Q + kEntryHeaderSize + h.nameLength;
        e.kind = kind;
        e.isText = kind == Text;
        e.m = h.m;
        e.n = h.n;
        e.o = h.o;
        // A single number is picked up here when its bytes already lie in the window; no extra
        // read is made for it.
        if (h.m == 1 && h.n == 1 && h.o == 1 && !e.isText && window.contains(e.dataOffset, D))
            e.number = numberFrom(window.at(e.dataOffset), kind, r.bigEndian, e.numberIsInteger);
        r.entries.push_back(std::move(e));
        lastAdded = Q;
        Q = end;
    }
    if (progress) progress->updatePercentage(1.0f);
    // Example: entries start at 100 and 160, and the second ends at 220. If the file ends there,
    // the result is 220; if the user aborts at 220 in a longer file, it is 160, the start of the
    // last entry added.
    r.contentLength = endedAtQ ? Q : (lastAdded >= 0 ? lastAdded : 0);
    return r;
}

// ---- index block ----

std::vector<uint8_t> buildIndexBlockData(const std::vector<EntryRecord>& entries, int64_t offsetOfBlock) {
    std::vector<uint8_t> out;
    out.reserve(5 + entries.size() * 32 + kTrailerSize);
    // Byte 0 is the version, then come 4 bytes of entry count. Each record is 21 fixed bytes and
    // the name with its NUL, so "time" takes 26.
    out.push_back(2);
    uint8_t buf[21];
    store32(buf, int32_t(entries.size()));
    out.insert(out.end(), buf, buf + 4);
    for (const auto& e : entries) {
        int32_t code = isValidKind(e.kind) ? codeForKind(e.kind) : 1;
        buf[0] = uint8_t(code);
        store32(buf + 1, int32_t(e.m));
        store32(buf + 5, int32_t(e.n));
        store32(buf + 9, int32_t(e.o));
        store64(buf + 13, e.dataOffset);
        out.insert(out.end(), buf, buf + 21);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(0);
    }
    // The trailer is 14 marker bytes, a zero and the 8-byte offset of the block's entry header.
    // readIndexBlock() looks for the offset at trailer + 15, so the parts must keep these sizes.
    out.insert(out.end(), kIndexEnd, kIndexEnd + 14);
    out.push_back(0);
    store64(buf, offsetOfBlock);
    out.insert(out.end(), buf, buf + 8);
    return out;
}

bool endsWithIndex(std::FILE* f, int64_t L) {
    if (L < kTrailerSize) return false;
    uint8_t trailer[kTrailerSize];
    if (readAt(f, L - kTrailerSize, trailer, kTrailerSize) != kTrailerSize) return false;
    return std::memcmp(trailer, kIndexEnd, 14) == 0;
}

IndexRead readIndexBlock(std::FILE* f, int64_t L) {
    // ok is set at the very end, so after an early return entries may hold part of the list and
    // must be ignored.
    IndexRead r;
    if (L < 25 || !endsWithIndex(f, L)) return r;
    uint8_t trailer[kTrailerSize];
    if (readAt(f, L - kTrailerSize, trailer, kTrailerSize) != kTrailerSize) return r;
    const int64_t X = load64(trailer + 15, false);
    if (!(X > 0 && X < L - 25)) return r;
    uint8_t head[kEntryHeaderSize + 17];
    if (readAt(f, X, head, sizeof head) != int64_t(sizeof head)) return r;
    EntryHeader h = decodeEntryHeader(head, false);
    // The index is stored as an ordinary entry of one-byte elements (code 12), so m is its size in
    // bytes. Of the 17 name bytes the first 16 are compared.
    if (h.code != 12 || h.n != 1 || h.o != 1 || h.nameLength != 17) return r;
    if (std::memcmp(head + kEntryHeaderSize, kIndexBlockName, 16) != 0) return r;
    // This leaves at least one byte for index[0] below and bounds the allocation by the file
    // length.
    if (h.m <= kTrailerSize || int64_t(h.m) >= L) return r;
    // The block must be the file's last entry and end exactly at the trailer.
    if (X + kEntryHeaderSize + 17 + int64_t(h.m) != L || h.length != kEntryHeaderSize + 17 + int64_t(h.m)) return r;
    const int64_t B = int64_t(h.m) - kTrailerSize;
    std::vector<uint8_t> index(static_cast<size_t>(B));
    if (readAt(f, X + kEntryHeaderSize + 17, index.data(), B) != B) return r;
    int64_t pos;
    if (index[0] == 1) {
        pos = 1;
        r.version = 1;
    } else if (index[0] == 2 && B >= 5) {
        pos = 5;
        r.version = 2;
        int32_t count = load32(index.data() + 1, false);
        // The count serves only to reserve memory and is capped by what B bytes could hold; the
        // loop below runs on the bytes.
        if (count > 0) r.entries.reserve(size_t(std::min<int64_t>(count, B / 22 + 1)));
    } else {
        return r;
    }
    while (pos < B) {
        if (B - pos < 21) return r;
        const uint8_t* rec = index.data() + pos;
        EntryRecord e;
        int32_t code = rec[0];
        e.m = load32(rec + 1, false);
        e.n = load32(rec + 5, false);
        e.o = load32(rec + 9, false);
        e.dataOffset = load64(rec + 13, false);
        const char* name = reinterpret_cast<const char*>(rec + 21);
        size_t maxName = size_t(B - pos - 21);
        size_t nameLen = strnlen(name, maxName);
        if (nameLen < 1 || nameLen > 10000) return r;
        if (e.m < 0 || e.n < 0 || e.o < 0 || e.dataOffset < 0 || e.dataOffset >= L) return r;
        e.kind = kindForCode(code);
        if (e.kind < 0) {
            VQMessageCenter::addMessage("Ran into problems reading the file (Incorrect type).");
            return r;
        }
        int64_t D = 0, end = 0;
        // The data of each entry must lie inside the file; one that does not makes the whole index
        // unusable.
        if (!checkedProduct(e.m, e.n, e.o, sizeOfKind(e.kind), D) || !checkedSum(e.dataOffset, D, end) || end > L)
            return r;
        e.isText = e.kind == Text;
        e.name.assign(name, nameLen);
        r.entries.push_back(std::move(e));
        pos += 21 + int64_t(nameLen) + 1;
    }
    if (r.entries.empty()) return r;
    r.ok = true;
    return r;
}

// ---- separate index file ----

std::vector<uint8_t> buildIndexFile(const std::vector<EntryRecord>& entries) {
    std::vector<uint8_t> out(kIndexFileMagic, kIndexFileMagic + kIndexFileMagicSize);
    uint8_t buf[21];
    for (const auto& e : entries) {
        // Here the offset comes first and the code follows at byte 8, unlike in the index block.
        // There is no count and no trailer; the records run to the end of the file.
        store64(buf, e.dataOffset);
        buf[8] = uint8_t(isValidKind(e.kind) ? codeForKind(e.kind) : 1);
        store32(buf + 9, int32_t(e.m));
        store32(buf + 13, int32_t(e.n));
        store32(buf + 17, int32_t(e.o));
        out.insert(out.end(), buf, buf + 21);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.push_back(0);
    }
    return out;
}

std::vector<EntryRecord> parseIndexFile(const uint8_t* bytes, int64_t length, int64_t dataFileLength) {
    std::vector<EntryRecord> out;
    if (length < 20 || length > 400000000 || std::memcmp(bytes, kIndexFileMagic, kIndexFileMagicSize) != 0)
        return out;
    int64_t pos = kIndexFileMagicSize;
    while (length - pos >= 21) {
        const uint8_t* rec = bytes + pos;
        EntryRecord e;
        e.dataOffset = load64(rec, false);
        // Only the last two decimal digits count, so a stored 112 reads as code 12.
        int32_t code = rec[8] % 100;
        e.m = load32(rec + 9, false);
        e.n = load32(rec + 13, false);
        e.o = load32(rec + 17, false);
        const char* name = reinterpret_cast<const char*>(rec + 21);
        size_t nameLen = strnlen(name, size_t(length - pos - 21));
        // Without a terminated name the start of the next record is unknown, so parsing stops and
        // keeps what it has.
        if (nameLen == 0 || nameLen == size_t(length - pos - 21)) break;
        e.kind = kindForCode(code);
        if (e.m < 0 || e.n < 0 || e.o < 0 || e.kind < 0 || e.dataOffset < 0) break;
        // pos moves on before the range test, so continue skips just this record; placed after it,
        // the loop would repeat the same record forever.
        pos += 21 + int64_t(nameLen) + 1;
        int64_t D = 0, end = 0;
        if (!checkedProduct(e.m, e.n, e.o, sizeOfKind(e.kind), D) || !checkedSum(e.dataOffset, D, end) ||
            end > dataFileLength)
            continue;
        e.isText = e.kind == Text;
        e.name.assign(name, nameLen);
        out.push_back(std::move(e));
    }
    return out;
}

LargeBlockShape largeBlockShape(int64_t len) {
    LargeBlockShape s;
    if (len <= 0) return s;
    // Both divisions round up. If kMaxDimension were 10, a length of 25 would give 3 rows, 9
    // columns and a padding of 2. The columns stay within the limit, and the padding is smaller
    // than the number of rows.
    s.rows = (len - 1) / kMaxDimension + 1;
    s.columns = (len - 1) / s.rows + 1;
    s.padding = s.rows * s.columns - len;
    return s;
}

}  // namespace VQBinaryFormat
