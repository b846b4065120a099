#pragma once
// Listing and extracting zip and tar archives (plain or compressed with gzip,
// bzip2 or xz) in-process through libarchive.
//
// Extraction is confined to the destination folder: an entry whose name is
// absolute or has a ".." component, a link whose target would point outside
// the destination, a hard link, and any special file (device, fifo, socket) is
// refused and named in the result; the other entries are still extracted.
// Nothing outside the destination is ever written, and a path is never
// followed through a symbolic link made by the archive itself. A symbolic
// link is written with its target simplified ("a/./b/../c" as "a/c"), so that
// it cannot climb out through another link of the archive.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Archive {

struct Entry {
    std::string name;        // as stored in the archive
    int64_t size = 0;        // bytes (0 for folders and links)
    bool isDirectory = false;
    bool isSymlink = false;
    bool isHardlink = false;
    std::string linkTarget;  // for links
};

struct ListResult {
    bool ok = false;
    std::string error;       // empty when ok
    std::vector<Entry> entries;
};

struct ExtractOptions {
    bool overwrite = true;   // replace files that already exist (never folders)
    // Stop when the total of extracted bytes would pass this (0 = no limit).
    int64_t maxTotalBytes = 0;
    // Called before each entry; answer false to stop.
    std::function<bool(const std::string& entryName)> shouldContinue;
};

struct ExtractResult {
    bool ok = false;         // read to the end, every accepted entry written
    std::string error;       // empty when ok; otherwise what stopped it
    std::vector<std::string> extracted; // entry names written
    std::vector<std::string> refused;   // entry names refused as unsafe or unsupported
};

ListResult list(const std::filesystem::path& archive);
// The destination folder is created when missing.
ExtractResult extract(const std::filesystem::path& archive,
                      const std::filesystem::path& destination,
                      const ExtractOptions& options = {});

} // namespace Archive
