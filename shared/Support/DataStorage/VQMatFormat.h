#pragma once
// The byte layout of MATLAB version 4 files: a plain sequence of matrices,
// each a 20-byte header (type, rows, columns, imaginary flag, name length),
// a NUL-terminated name and the values in column order, in either byte
// order. Here: the header scan that builds a file's table, the header
// writer and the conversion of stored elements to text. Sizes read from a
// file are computed in 64 bits and checked against the file's length.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

namespace VQMatFormat {

// Element kinds: 0 double, 1 float, 2 int32, 3 int16, 4 uint16, 5 uint8,
// 6 uint8 text (written only).
enum Kind : int32_t { Double = 0, Float = 1, Int = 2, Short = 3, UShort = 4, UChar = 5, Text = 6 };
inline constexpr int64_t kHeaderSize = 20;
inline constexpr int64_t kWindowSize = 512;
// The longest name the scan reads: it must fit the read window with the header.
inline constexpr int64_t kMaxNameLength = kWindowSize - kHeaderSize - 1;
// One matrix holds less than 2^31 bytes of data, as version 4 readers expect.
inline constexpr int64_t kMaxDataBytes = 2147483647LL;
inline constexpr char kIndexFileMagic[] = "mat index file";  // 14 bytes + NUL

int64_t sizeOfKind(int32_t kind);  // 0 for an unknown kind
int32_t codeForKind(int32_t kind);  // the two low digits written: 0, 10, ..., 50, 51

// One matrix as the table keeps it.
struct Matrix {
    std::string name;
    uint64_t dataOffset = 0;
    uint32_t m = 0, n = 0;
    int32_t kind = 0;
    bool isText = false;
    VQValue cached;  // a 1×1 number or a short text read during the scan
};

struct ScanResult {
    std::vector<Matrix> entries;  // in file order
    std::set<std::string> threeD;
    uint64_t fileLength = 0;      // where a later scan continues
    bool littleEndian = true;
};

// Scans the headers from `start`; none (with a message) when the file holds
// fewer than 4 bytes. `displayName` is the file's last path component,
// `fullPath` its path.
std::optional<ScanResult> scan(std::FILE* file, uint64_t start, const std::string& displayName,
                               const std::string& fullPath, VQProgress* progress);

// The 20-byte little-endian header of a matrix.
void encodeHeader(uint8_t* out, int32_t type, int32_t m, int32_t n, int32_t imagf, int32_t nameLength);

// m·n elements of the kind, one character each (numbers truncated toward
// zero, then their low byte), up to the first NUL, as UTF-8 or else Mac OS
// Roman. None for an unknown kind or a negative length (reported).
std::optional<std::string> convertBytes(const uint8_t* bytes, bool swapEndian, int32_t kind, int64_t length);

// Bytes of m·n elements of the kind, or -1 when it does not fit 64 bits.
int64_t dataLength(int64_t m, int64_t n, int32_t kind);

// The separate index file: the magic, then per entry its data offset, type
// code, m, n and name (machine order).
std::vector<uint8_t> buildIndexFile(const std::vector<Matrix>& entries);

}  // namespace VQMatFormat
