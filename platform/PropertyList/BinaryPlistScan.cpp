#include "platform/PropertyList/BinaryPlistScan.h"

#include <cstdint>

namespace {

constexpr size_t kHeader = 8;
constexpr size_t kTrailer = 32;

bool readBigEndian(const unsigned char* p, size_t size, uint64_t& out) {
    if (size == 0 || size > 8) return false;
    out = 0;
    for (size_t i = 0; i < size; ++i) out = (out << 8) | p[i];
    return true;
}

// The element count of an object whose marker is at `pos`, and where its
// content starts; false when it runs past the end.
bool objectLength(const unsigned char* bytes, size_t length, size_t pos, uint64_t& count,
                  size_t& start) {
    unsigned info = bytes[pos] & 0x0F;
    start = pos + 1;
    if (info != 0x0F) {
        count = info;
        return true;
    }
    if (start >= length || (bytes[start] & 0xF0) != 0x10) return false;
    size_t size = size_t(1) << (bytes[start] & 0x0F);
    if (size > 8 || start + 1 + size > length) return false;
    if (!readBigEndian(bytes + start + 1, size, count)) return false;
    start += 1 + size;
    return true;
}

} // namespace

bool binaryPlistStringsAreSafe(const unsigned char* bytes, size_t length) {
    if (length < kHeader + kTrailer) return true;
    const unsigned char* trailer = bytes + length - kTrailer;
    size_t offsetSize = trailer[6];
    uint64_t numObjects = 0, tableOffset = 0;
    readBigEndian(trailer + 8, 8, numObjects);
    readBigEndian(trailer + 24, 8, tableOffset);
    if (offsetSize == 0 || offsetSize > 8 || tableOffset >= length) return true;
    if (numObjects > (length - tableOffset) / offsetSize) return true;

    for (uint64_t i = 0; i < numObjects; ++i) {
        uint64_t offset = 0;
        readBigEndian(bytes + tableOffset + i * offsetSize, offsetSize, offset);
        if (offset >= length) continue; // libplist takes offsets inside the header too
        size_t pos = static_cast<size_t>(offset);
        unsigned type = bytes[pos] >> 4;
        if (type != 0x5 && type != 0x6) continue;
        uint64_t count = 0;
        size_t start = 0;
        if (!objectLength(bytes, length, pos, count, start)) continue;
        uint64_t unit = type == 0x5 ? 1 : 2;
        if (count > (length - start) / unit) continue; // libplist refuses it itself
        for (uint64_t k = 0; k < count; ++k) {
            const unsigned char* c = bytes + start + k * unit;
            if (c[0] == 0 && (unit == 1 || c[1] == 0)) return false;
        }
    }
    return true;
}
