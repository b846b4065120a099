#pragma once
// The files of a folder (a document package, a folder stack) as one fuzz
// input: records of a name line, a 4-byte little-endian length and that
// many bytes (fewer when the input ends first). Names are one or two plain
// components of letters, digits, spaces and "._+-"; a record with any other
// name is passed over. fuzz/make_members_seeds.py packs folders this way.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace ambrel_fuzz {

inline bool plainMemberName(const std::string& name) {
    if (name.empty() || name.size() > 96 || name.front() == '/' || name.back() == '/') return false;
    int slashes = 0;
    size_t start = 0;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/') {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (!(std::isalnum(c) || c == ' ' || c == '.' || c == '_' || c == '+' || c == '-')) return false;
            continue;
        }
        const std::string part = name.substr(start, i - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (i < name.size() && ++slashes > 1) return false;
        start = i + 1;
    }
    return true;
}

// Calls take(name, bytes, count) for each record, in order, until it
// answers false or the input ends (a last record's bytes may be cut short).
template <class Take>
inline void forEachRecord(const uint8_t* data, size_t size, Take&& take) {
    size_t at = 0;
    while (at < size) {
        size_t end = at;
        while (end < size && data[end] != '\n') ++end;
        const std::string name(reinterpret_cast<const char*>(data) + at, end - at);
        at = end + 1;
        if (at + 4 > size) break;
        const uint32_t length = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
                                uint32_t(data[at + 3]) << 24;
        at += 4;
        const size_t n = length < size - at ? length : size - at;
        if (!take(name, data + at, n)) break;
        at += n;
    }
}

// Writes the records into `folder` (made empty first); answers how many files it wrote.
inline int writeMembers(const uint8_t* data, size_t size, const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    int written = 0;
    forEachRecord(data, size, [&](const std::string& name, const uint8_t* bytes, size_t n) {
        if (plainMemberName(name)) {
            const std::filesystem::path path = folder / name;
            std::filesystem::create_directories(path.parent_path(), ec);
            if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
                if (n) std::fwrite(bytes, 1, n, f);
                std::fclose(f);
                ++written;
            }
        }
        return written < 64;
    });
    return written;
}

}  // namespace ambrel_fuzz
