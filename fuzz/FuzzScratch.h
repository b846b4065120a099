#pragma once
// A scratch file per fuzz process, for readers that take a path: the input
// is written there before each run.
#include <sys/stat.h>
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

// "/tmp/<target>_<pid>/<name>", in a folder of the process's own, made on
// the first call. Files made and removed there for every input leave /tmp
// alone: runs side by side no longer wait on each other's changes to /tmp,
// and a reader that watches the folder of the file it reads watches this
// small one, not /tmp with its thousands of entries.
inline std::string privateScratchPath(const char* target, const char* name) {
    const std::string folder = scratchPath(target, "");
    ::mkdir(folder.c_str(), 0700);
    return folder + "/" + name;
}

inline void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace ambrel_fuzz
