#pragma once
// A scratch file per fuzz process, for readers that take a path: the input
// is written there before each run.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace ambrel_fuzz {

// "/tmp/<target>_<pid><ending>"; the process id keeps runs side by side apart.
inline std::string scratchPath(const char* target, const char* ending) {
    return "/tmp/" + std::string(target) + "_" + std::to_string(::getpid()) + ending;
}

// "<scratch>/<target>_<pid>/<name>", in a folder of the process's own, made
// on the first call; <scratch> is /dev/shm when it can be written, else /tmp.
// Files made and removed there for every input leave /tmp alone: runs side
// by side no longer wait on each other's changes to /tmp, and a reader that
// watches the folder of the file it reads watches this small one, not /tmp
// with its thousands of entries. In memory, the files of every input cost
// no disk journal (a file made on ext4 for each input, and removed again,
// was a tenth of qxbin_fuzz's time).
// The folder goes when the process ends normally (a run that crashed keeps
// it, and a child process that calls exit leaves it to its parent); in
// memory, the folders of thousands of runs would otherwise stay.
inline std::string privateScratchPath(const char* target, const char* name) {
    static const std::string base = ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm/" : "/tmp/";
    const std::string folder = base + target + "_" + std::to_string(::getpid());
    if (::mkdir(folder.c_str(), 0700) == 0) {
        static const std::string* made = nullptr;
        static pid_t owner = 0;
        if (!made) {
            made = new std::string(folder);
            owner = ::getpid();
            std::atexit([] {
                if (::getpid() != owner) return;
                std::error_code ignored;
                std::filesystem::remove_all(*made, ignored);
            });
        }
    }
    return folder + "/" + name;
}

// The program's data folder (XDG_DATA_HOME: its temporary area, where a
// document's open and save make and remove the columns' and graphs' files,
// and its application support folder) in the process's scratch folder.
// In the user's data folder on the disk those files cost the file
// system's journal on every input, and a graph's kept copy, on another
// file system than the package, is copied where a link would do. The
// temporary area is made by the first use of the message centre, which
// comes in a static initializer (fuzz/FuzzMessages.h) before
// LLVMFuzzerInitialize: use AMBREL_FUZZ_DATA_FOLDER_IN_SCRATCH.
inline void dataFolderInScratch(const char* target) {
    const std::string folder = privateScratchPath(target, "data");
    ::mkdir(folder.c_str(), 0700);
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
}

inline void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

}  // namespace ambrel_fuzz

// Sets the data folder in a constructor of the highest priority, which runs
// before every ordinary static initializer of the program and its libraries.
#define AMBREL_FUZZ_DATA_FOLDER_IN_SCRATCH(target) \
    __attribute__((constructor(101))) static void ambrelFuzzDataFolderFirst() { \
        ambrel_fuzz::dataFolderInScratch(target); \
    }
