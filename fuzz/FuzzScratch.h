#pragma once
// A scratch file per fuzz process, for readers that take a path: the input
// is written there before each run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace ambrel_fuzz {

// "/tmp/<target>_<pid><ending>"; the process id keeps runs side by side apart.
inline std::string scratchPath(const char* target, const char* ending) {
    return "/tmp/" + std::string(target) + "_" + std::to_string(::getpid()) + ending;
}

inline void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace ambrel_fuzz
