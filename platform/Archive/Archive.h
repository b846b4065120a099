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
// it cannot climb out through another link of the archive. An entry that
// would replace the archive being read (the same file, whatever its name) is
// refused too.
//
// Extraction is bounded: the sizes the entries declare (the real size of a
// sparse entry, holes included) count against a limit before anything is
// written, as do the number of entries and the ratio of the unpacked total to
// the archive's own size. Listing is bounded the same way. An entry whose
// data ends before its declared size, or runs past it, is refused rather than
// padded or trusted.
//
// Entries are unpacked into a hidden staging folder inside the destination
// and moved into place only once the archive was read to its end: past a
// limit, on damage part-way or when cancelled nothing reaches the destination
// and no file there is replaced.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::Archive {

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
    bool limitExceeded = false; // stopped by a limit; no entries are kept
    std::vector<Entry> entries;
};

// The settings (numbers) that replace the default limits of every
// extraction. A value that is not a positive number is ignored.
inline constexpr const char* kMaxUnpackedBytesSetting = "ArchiveMaxUnpackedBytes";
inline constexpr const char* kMaxEntriesSetting = "ArchiveMaxEntries";
inline constexpr const char* kMaxRatioSetting = "ArchiveMaxUnpackRatio";

struct Limits {
    static constexpr int64_t kDefaultMaxTotalBytes = int64_t{4} << 30;  // 4 GiB
    static constexpr int64_t kDefaultMaxEntries = 100000;
    static constexpr double kDefaultMaxRatio = 200;
    static constexpr int64_t kDefaultRatioFloorBytes = int64_t{64} << 20;  // 64 MiB

    // The declared sizes of all entries together.
    int64_t maxTotalBytes = kDefaultMaxTotalBytes;
    // Every entry counts, folders, links and refused ones included.
    int64_t maxEntries = kDefaultMaxEntries;
    // The unpacked total over the archive file's size. Not applied while the
    // total stays at or below ratioFloorBytes: small archives of very
    // repetitive data are common and harmless.
    double maxRatio = kDefaultMaxRatio;
    int64_t ratioFloorBytes = kDefaultRatioFloorBytes;
};

// The default limits, each replaced by its setting where one is set.
Limits configuredLimits();

struct ExtractOptions {
    bool overwrite = true;   // replace files that already exist (never folders)
    Limits limits = configuredLimits();
    // Called before each entry; answer false to stop.
    std::function<bool(const std::string& entryName)> shouldContinue;
};

// Why an entry was not extracted.
enum class Refusal {
    Outside,        // absolute, climbs with "..", or a link leading out of the folder
    Device,         // character or block device
    Fifo,
    Socket,
    HardLink,
    Unsupported,    // any other kind of entry
    ArchiveItself,  // would replace the archive being read
    NotWritten,     // could not be written; ExtractResult::error says why
};

struct RefusedEntry {
    std::string name;        // as stored in the archive
    Refusal reason = Refusal::NotWritten;
    bool operator==(const RefusedEntry&) const = default;
};

struct ExtractResult {
    bool ok = false;         // read to the end, every accepted entry written
    std::string error;       // empty when ok; otherwise what stopped it
    bool limitExceeded = false; // stopped by a limit
    // Entry names written, once the archive was read to its end (empty when
    // it was not: then nothing of it was put in the destination).
    std::vector<std::string> extracted;
    std::vector<RefusedEntry> refused;  // entries refused as unsafe or unsupported
};

// The entries, under the limits extraction applies (the sizes the entries
// declare, their number and the ratio to the archive's size).
ListResult list(const std::filesystem::path& archive, const Limits& limits = configuredLimits());

struct ReadEntryResult {
    bool ok = false;
    std::string error;            // empty when ok
    std::vector<uint8_t> bytes;   // the entry's contents when ok
};
// The contents of the first regular file stored under exactly `name` (links
// and folders are never read). Refused, with nothing kept, when its declared
// size or its data passes maxBytes, or when the data does not hold the size
// the entry declares.
ReadEntryResult readEntry(const std::filesystem::path& archive, const std::string& name,
                          int64_t maxBytes = Limits::kDefaultMaxTotalBytes);

// The same entry handed to `sink` in blocks as it is unpacked, so that a
// large entry is never held whole; `bytes` of the result stays empty. A sink
// answering false stops the read. The limits are those of readEntry: when
// the result is not ok, what the sink was given must be dropped.
ReadEntryResult readEntryChunks(const std::filesystem::path& archive, const std::string& name, int64_t maxBytes,
                                const std::function<bool(const uint8_t*, size_t)>& sink);

struct WriteResult {
    bool ok = false;
    std::string error;                 // empty when ok
    std::vector<std::string> added;    // entry names written
    std::vector<std::string> skipped;  // special files (devices, fifos, sockets) left out
};
// Packs a file or a folder (recursively) into a new zip archive at
// `destination`, its entries named from the source's own name on ("Doc",
// "Doc/a.txt", "Doc/sub/b.txt"). Symbolic links are stored as links, never
// followed. The archive is saved atomically: on any failure the destination
// keeps what it held before. A destination inside the folder being packed
// is left out of the archive.
WriteResult createZip(const std::filesystem::path& source, const std::filesystem::path& destination);
// The destination folder is created when missing.
ExtractResult extract(const std::filesystem::path& archive,
                      const std::filesystem::path& destination,
                      const ExtractOptions& options = {});

}  // namespace platform::Archive
