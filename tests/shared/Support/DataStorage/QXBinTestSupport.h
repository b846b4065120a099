/*
 * Builds binary data files byte by byte in either byte order, moves whole files to and from
 * memory, and looks through the shared message center. FileBuilder writes a header and then
 * chained entries through put(), and bitsOf() turns floating-point values into the raw integers it
 * takes.
 */
#pragma once
// Helpers for the binary data file tests: hand-made files in either byte
// order, whole-file reads and message checks.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace qxbin_test {

using Bytes = std::vector<uint8_t>;

inline Bytes readFile(const std::string& path) {
    // A file that can't be opened yields an empty vector, just as an empty file does.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The value 0x0102 with width 2 gives 01 02 in big-endian order and 02 01 otherwise. Width must be
// at most 8.
inline void put(Bytes& b, uint64_t v, int width, bool bigEndian) {
    for (int i = 0; i < width; ++i) {
        int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
        b.push_back(uint8_t(v >> shift));
    }
}

// A hand-made file: header, then entries appended with entry().
struct FileBuilder {
    bool bigEndian;
    Bytes bytes;
    explicit FileBuilder(bool be) : bigEndian(be) {
        const char* h = be ? "Morvaine Binary File BE" : "Morvaine Binary File LE";
        bytes.assign(h, h + 24);  // the NUL is byte 24
    }
    // Elements given as raw little-endian values of `width` bytes.
    FileBuilder& entry(const std::string& name, int32_t code, int32_t m, int32_t n, int32_t o,
                       const std::vector<uint64_t>& values, int width, std::optional<int64_t> lengthOverride = std::nullopt) {
        int64_t K = int64_t(name.size()) + 1;
        int64_t D = int64_t(values.size()) * width;
        // The fixed part is 28 bytes: the 8-byte length itself and five 4-byte fields. Name "x"
        // with three 4-byte values gives 28 + 2 + 12 = 42. An override changes only this field, so
        // a test can announce a wrong length.
        put(bytes, uint64_t(lengthOverride ? *lengthOverride : 28 + K + D), 8, bigEndian);
        put(bytes, uint32_t(code), 4, bigEndian);
        put(bytes, uint32_t(m), 4, bigEndian);
        put(bytes, uint32_t(n), 4, bigEndian);
        put(bytes, uint32_t(o), 4, bigEndian);
        put(bytes, uint32_t(K), 4, bigEndian);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
        for (uint64_t v : values) put(bytes, v, width, bigEndian);
        return *this;
    }
};

inline uint64_t bitsOf(double d) {
    uint64_t v;
    // Copies the bits, as a cast would convert the value: 1.0 must give 0x3FF0000000000000.
    std::memcpy(&v, &d, 8);
    return v;
}
inline uint64_t bitsOf(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

inline bool hasMessage(const std::string& text) {
    for (auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() == text) return true;
    return false;
}

inline bool hasMessageContaining(const std::string& part) {
    for (auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription().find(part) != std::string::npos) return true;
    return false;
}

}  // namespace qxbin_test
