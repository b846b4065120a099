// Zip and tar archives (plain or compressed) from outside: listed, then
// extracted into a scratch folder that holds the archive itself. Besides not
// crashing, extraction must keep to its destination: nothing may appear beside
// it, and no link made inside it may lead out of it. It must never change the
// archive it reads, must keep the files it writes within the size limit, and
// must leave nothing of its own behind when a limit stopped it.
#include "platform/Archive/Archive.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// $TMPDIR when set; otherwise memory-backed /dev/shm where there is one,
// since every input is written to a file and a disk makes the runs slow.
fs::path scratchBase() {
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) return tmp;
    if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return "/tmp";
}

// One scratch folder per process: the destination in it, and the input file
// inside the destination.
struct Scratch {
    fs::path root;
    fs::path input;
    fs::path destination;

    Scratch() {
        fs::path base = scratchBase();
        std::string pattern = (base / "archive_fuzz.XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        root = fs::canonical(pattern);
        destination = root / "out";
        input = destination / "input";
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

bool isInside(const fs::path& path, const fs::path& folder) {
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return f == folder.end();
}

void checkConfined(const Scratch& s) {
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(s.root, ec)) {
        if (item.path() != s.destination)
            fail("extraction wrote beside its destination: " + item.path().string());
    }
    if (!fs::exists(s.destination, ec)) return;
    for (auto it = fs::recursive_directory_iterator(s.destination, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink(ec)) continue;
        // Where the link leads, following links on the way (a link to a
        // missing file is judged by where that file would be).
        std::error_code resolveError;
        fs::path target = fs::read_symlink(it->path(), resolveError);
        if (resolveError) continue;
        fs::path resolved = fs::weakly_canonical(it->path().parent_path() / target, resolveError);
        if (resolveError) continue; // a loop of links leads nowhere
        if (!isInside(resolved, s.destination))
            fail("a link made by extraction leads out of the destination: " + it->path().string() +
                 " -> " + resolved.string());
    }
}

// The apparent length of every file extraction left (the input aside), and
// whether it left anything at all.
int64_t lengthLeft(const Scratch& s, bool& anything) {
    int64_t total = 0;
    anything = false;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(s.destination, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path() == s.input) continue;
        anything = true;
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) total += static_cast<int64_t>(it->file_size(ec));
    }
    return total;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Scratch& s = scratch();
    const std::string original(reinterpret_cast<const char*>(data), size);
    std::error_code made;
    fs::create_directories(s.destination, made);
    {
        std::ofstream out(s.input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) fail("could not write the input file");
    }

    platform::Archive::ListResult listed = platform::Archive::list(s.input);
    if (listed.ok != listed.error.empty()) fail("list: success and error text disagree");

    // Vary the options by the input's length so every path gets exercised;
    // the limits are small so that no input writes much.
    platform::Archive::ExtractOptions options;
    options.overwrite = size % 2 == 0;
    options.limits.maxTotalBytes = size % 3 == 0 ? 1024 : 16 << 20;
    options.limits.maxEntries = size % 5 == 0 ? 4 : 10000;
    options.limits.ratioFloorBytes = 64 << 10;
    platform::Archive::ExtractResult extracted = platform::Archive::extract(s.input, s.destination, options);
    if (extracted.ok != extracted.error.empty()) fail("extract: success and error text disagree");

    checkConfined(s);
    if (readAll(s.input) != original) fail("extraction changed the archive it was reading");
    bool anything = false;
    int64_t left = lengthLeft(s, anything);
    if (left > options.limits.maxTotalBytes) fail("extraction left more than the size limit allows");
    if (extracted.limitExceeded && anything) fail("a limit stopped extraction, but what it wrote is still there");
    std::error_code ec;
    fs::remove_all(s.destination, ec);
    return 0;
}
