#pragma once
// The byte layout of the binary data file (".qxbin"): a 24-byte header, then
// self-describing entries (28-byte header, NUL-terminated name, data), and
// optionally an index block whose 23-byte trailer ends the file; plus the
// separate "qxbin index file". Everything here works on bytes and plain file
// streams, so it can be tested (and fuzzed) without the data-file classes.
//
// Sizes read from a file are never trusted: every product is computed with an
// overflow check in 64 bits and every entry length is compared with its header.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace VQBinaryFormat {

inline constexpr char kHeaderLE[24] = "Morvaine Binary File LE";
inline constexpr char kHeaderBE[24] = "Morvaine Binary File BE";
inline constexpr char kHeaderV1[24] = "Morvaine Binary File v1";
inline constexpr int64_t kFileHeaderSize = 24;
inline constexpr int64_t kEntryHeaderSize = 28;
inline constexpr char kIndexBlockName[] = " QX Index block ";  // 16 bytes, K = 17
inline constexpr char kIndexEnd[] = " QX Index end ";         // 14 bytes
inline constexpr int64_t kTrailerSize = 23;
inline constexpr char kIndexFileMagic[] = "qxbin index file";  // 16 bytes + NUL
inline constexpr int64_t kIndexFileMagicSize = 17;
inline constexpr int64_t kLargeBlockLimit = 2147483648LL;       // 2^31
inline constexpr int64_t kMaxDimension = 2147483647LL;

// Element kinds in memory and their file type codes.
enum Kind : int32_t { Double = 0, Float = 1, Int = 2, Short = 3, UShort = 4, Char = 5, UChar = 6, Text = 7 };
int32_t codeForKind(int32_t kind);   // 0 for an unknown kind
int32_t kindForCode(int32_t code);   // -1 for an invalid code
int64_t sizeOfKind(int32_t kind);    // 0 for an unknown kind
bool isValidKind(int32_t kind);

// a*b*c*d in 64 bits; false when a factor is negative or the product overflows.
bool checkedProduct(int64_t a, int64_t b, int64_t c, int64_t d, int64_t& out);
// a+b in 64 bits; false on overflow or a negative operand.
bool checkedSum(int64_t a, int64_t b, int64_t& out);

// Little-/big-endian loads and stores.
int32_t load32(const uint8_t* p, bool bigEndian);
int64_t load64(const uint8_t* p, bool bigEndian);
void store32(uint8_t* p, int32_t v);  // little-endian
void store64(uint8_t* p, int64_t v);  // little-endian
// Reverses the bytes of count elements of the given width in place (2, 4 or 8).
bool swapElements(void* data, int64_t count, int64_t width);

struct EntryHeader {
    int64_t length = 0;  // T
    int32_t code = 0;
    int32_t m = 0, n = 0, o = 0;
    int32_t nameLength = 0;  // K, NUL included
};
EntryHeader decodeEntryHeader(const uint8_t* bytes, bool bigEndian);
void encodeEntryHeader(const EntryHeader& h, uint8_t* out);  // little-endian, 28 bytes

// One entry as the table keeps it.
struct EntryRecord {
    std::string name;
    int64_t dataOffset = 0;
    int32_t kind = 0;
    bool isText = false;
    int64_t m = 0, n = 0, o = 0;
    // A single number read during the scan (its stored kind decides the type).
    std::optional<double> number;
    bool numberIsInteger = false;
};

// The header test of a file's first 24 bytes: 0 unknown, 1 little-endian, 2 big-endian.
int headerByteOrder(const uint8_t* first24);

// Walks the entries of a stream from `start` (0: read the header first).
struct ScanResult {
    std::vector<EntryRecord> entries;  // in file order
    int64_t fileLength = 0;
    int64_t contentLength = 0;
    bool validFormat = true;
    bool bigEndian = false;
};
ScanResult scanEntries(std::FILE* file, int64_t start, bool bigEndianIfNoHeader, const std::string& displayName,
                       VQProgress* progress);

// The index block. `offsetOfBlock` is where the block's entry header will start.
std::vector<uint8_t> buildIndexBlockData(const std::vector<EntryRecord>& sortedEntries, int64_t offsetOfBlock);
struct IndexRead {
    bool ok = false;
    int version = 0;
    std::vector<EntryRecord> entries;  // in index order
};
// Reads the index at the end of a little-endian stream of the given length;
// ok=false means "scan instead".
IndexRead readIndexBlock(std::FILE* file, int64_t fileLength);
// Whether the last 23 bytes begin with " QX Index end ".
bool endsWithIndex(std::FILE* file, int64_t fileLength);

// The separate index file.
std::vector<uint8_t> buildIndexFile(const std::vector<EntryRecord>& entries);
// Records of an index file's bytes, skipping those that reach past dataFileLength.
std::vector<EntryRecord> parseIndexFile(const uint8_t* bytes, int64_t length, int64_t dataFileLength);

// Large byte blocks: rows, columns and padding of a block of len bytes.
struct LargeBlockShape {
    int64_t rows = 0, columns = 0, padding = 0;
};
LargeBlockShape largeBlockShape(int64_t len);

// 64-bit seek and tell.
bool seekTo(std::FILE* f, int64_t offset);
int64_t streamLength(std::FILE* f);  // -1 on failure; leaves the position at the end
// Reads exactly n bytes at the current position; false when fewer arrive.
bool readExactly(std::FILE* f, void* into, int64_t n);

}  // namespace VQBinaryFormat
