#pragma once
// A scratch folder per fuzz process, filled from one input: the input is cut
// at every "@@FILE@@" into parts, and each part is written under the names
// the target gives for its position.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzScratch.h"

namespace ambrel_fuzz {

inline std::vector<std::string_view> fileParts(const uint8_t* data, size_t size) {
    std::vector<std::string_view> parts;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kCut = "@@FILE@@";
    for (size_t at; (at = rest.find(kCut)) != std::string_view::npos; rest.remove_prefix(at + kCut.size()))
        parts.push_back(rest.substr(0, at));
    parts.push_back(rest);
    return parts;
}

// A fresh, empty folder "/tmp/<target>_<pid>/<name>".
inline std::filesystem::path freshFolder(const char* target, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(scratchPath(target, "")) / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

inline void writePart(const std::filesystem::path& path, std::string_view part) {
    writeBytes(path.string(), reinterpret_cast<const uint8_t*>(part.data()), part.size());
}

}  // namespace ambrel_fuzz
