#include "platform/Archive/Archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <variant>
#include <unistd.h>

#include "platform/Archive/ArchiveLibrary.h"
#include "platform/Archive/ArchiveLocale.h"
#include "platform/Settings/Settings.h"

namespace platform {

namespace {

using ReadHandle = std::unique_ptr<struct archive, int (*)(struct archive*)>;

using Archive::detail::UTF8LocaleScope;

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = o.fd_;
            o.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// Reads the archive from `file`, which the caller keeps open while it reads:
// the descriptor also tells which file is being read (see ArchiveItself).
ReadHandle openArchive(const std::filesystem::path& path, Fd& file, std::string& error) {
    if (std::string missing; !Archive::detail::library().available(&missing)) {
        error = "Could not read the archive " + path.string() + ": " + missing;
        return ReadHandle(nullptr, nullptr);
    }
    ReadHandle a(ARCHIVE(archive_read_new)(), ARCHIVE(archive_read_free));
    if (!a) {
        error = "Could not start reading the archive";
        return a;
    }
    ARCHIVE(archive_read_support_filter_all)(a.get());
    ARCHIVE(archive_read_support_format_zip)(a.get());
    ARCHIVE(archive_read_support_format_tar)(a.get());
    file = Fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        error = "Could not open the archive " + path.string() + ": " + std::strerror(errno);
        a.reset();
        return a;
    }
    if (ARCHIVE(archive_read_open_fd)(a.get(), file.get(), 64 * 1024) != ARCHIVE_OK) {
        const char* why = ARCHIVE(archive_error_string)(a.get());
        error = "Could not open the archive " + path.string() + ": " + (why ? why : "unknown error");
        a.reset();
    }
    return a;
}

// Names as UTF-8 where the archive says how they are encoded (the raw bytes
// otherwise), whatever the process locale is.
std::string entryName(struct archive_entry* entry) {
    const char* name = ARCHIVE(archive_entry_pathname_utf8)(entry);
    if (!name) name = ARCHIVE(archive_entry_pathname)(entry);
    return name ? name : "";
}

std::string linkTargetOf(struct archive_entry* entry) {
    const char* target = ARCHIVE(archive_entry_symlink_utf8)(entry);
    if (!target) target = ARCHIVE(archive_entry_symlink)(entry);
    if (!target) target = ARCHIVE(archive_entry_hardlink_utf8)(entry);
    if (!target) target = ARCHIVE(archive_entry_hardlink)(entry);
    return target ? target : "";
}

bool isHardlink(struct archive_entry* entry) {
    return ARCHIVE(archive_entry_hardlink)(entry) != nullptr || ARCHIVE(archive_entry_hardlink_utf8)(entry) != nullptr;
}

std::string libraryError(struct archive* a) {
    const char* why = ARCHIVE(archive_error_string)(a);
    return why ? why : "unknown error";
}

// The name's components with "." and empty ones dropped; nullopt when the
// name is absolute or climbs with "..".
std::optional<std::vector<std::string>> safeComponents(const std::string& name) {
    if (name.empty() || name[0] == '/') return std::nullopt;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    if (parts.empty()) return std::nullopt;
    return parts;
}

// Whether a link at `parts` with this target stays inside the destination.
bool linkStaysInside(const std::vector<std::string>& parts, const std::string& target) {
    if (target.empty() || target[0] == '/') return false;
    int depth = static_cast<int>(parts.size()) - 1; // the folder holding the link
    size_t start = 0;
    while (start <= target.size()) {
        size_t end = target.find('/', start);
        if (end == std::string::npos) end = target.size();
        std::string part = target.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

// The link target with "." and empty components dropped and each ".." taken
// against the name before it, so that only leading ".." remain ("." when
// nothing is left). Written so, a link never climbs through another link
// ("y/../../z" where y is itself a link) and linkStaysInside() judges where
// it leads. The folders it climbs out of are real ones (see openParent).
std::string normalisedLinkTarget(const std::string& target) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= target.size()) {
        size_t end = target.find('/', start);
        if (end == std::string::npos) end = target.size();
        std::string part = target.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out = target.starts_with('/') ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    return out.empty() ? "." : out;
}

using Parts = std::vector<std::string>;

// Opens the folders leading to the last component, never following a link.
// With `made` given, missing folders are made, and each one made is appended
// to it. Answers the folder's descriptor or an error text.
Fd openParent(int root, const Parts& parts, std::string& error, std::vector<Parts>* made, int* failure = nullptr) {
    Fd dir(::dup(root));
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (made) {
            if (::mkdirat(dir.get(), parts[i].c_str(), 0755) == 0) {
                made->emplace_back(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            } else if (errno != EEXIST) {
                error = std::strerror(errno);
                return Fd();
            }
        }
        Fd next(::openat(dir.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            if (failure) *failure = errno;
            error = errno == ELOOP || errno == ENOTDIR ? "a part of the path is not a folder"
                                                       : std::strerror(errno);
            return Fd();
        }
        dir = std::move(next);
    }
    return dir;
}

bool writeAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Shortest text that reads back as the same number, whatever the locale.
std::string decimal(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// A setting's positive number, else the fallback.
double positiveSetting(const char* key, double fallback) {
    auto value = platform::Settings::value(key);
    if (value) {
        const double* d = std::get_if<double>(&*value);
        if (d && std::isfinite(*d) && *d > 0) return *d;
    }
    return fallback;
}

int64_t countSetting(const char* key, int64_t fallback) {
    double d = positiveSetting(key, 0);
    if (d < 1) return fallback;
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(d);
}

// The kind of an entry that is never extracted; none for files, folders and
// symbolic links.
std::optional<Archive::Refusal> refusedKind(struct archive_entry* entry) {
    if (isHardlink(entry)) return Archive::Refusal::HardLink;
    switch (ARCHIVE(archive_entry_filetype)(entry)) {
    case AE_IFREG:
    case AE_IFDIR:
    case AE_IFLNK: return std::nullopt;
    case AE_IFCHR:
    case AE_IFBLK: return Archive::Refusal::Device;
    case AE_IFIFO: return Archive::Refusal::Fifo;
    case AE_IFSOCK: return Archive::Refusal::Socket;
    default: return Archive::Refusal::Unsupported;
    }
}

// The limits of one archive, as its entries are counted and their sizes
// reserved; the first limit passed leaves its reason in `exceeded`.
struct Budget {
    const Archive::Limits& limits;
    int64_t archiveSize;
    int64_t total = 0;  // bytes counted against the limits
    int64_t entries = 0;
    std::string exceeded{};

    bool countEntry() {
        if (++entries <= limits.maxEntries) return true;
        exceeded = "The archive has more than the allowed " + std::to_string(limits.maxEntries) +
                   " entries (setting \"" + Archive::kMaxEntriesSetting + "\")";
        return false;
    }
    // Counts `bytes` more against the size and ratio limits; false when that would pass one.
    bool reserve(int64_t bytes) {
        if (bytes > limits.maxTotalBytes - total) {
            exceeded = "The archive unpacks to more than the allowed size of " +
                       std::to_string(limits.maxTotalBytes) + " bytes (setting \"" +
                       Archive::kMaxUnpackedBytesSetting + "\")";
            return false;
        }
        int64_t after = total + bytes;
        if (after > limits.ratioFloorBytes &&
            static_cast<double>(after) > limits.maxRatio * static_cast<double>(archiveSize)) {
            exceeded = "The archive unpacks to more than " + decimal(limits.maxRatio) +
                       " times its own size (setting \"" + Archive::kMaxRatioSetting + "\")";
            return false;
        }
        total = after;
        return true;
    }
};

// What the extraction made in its staging folder, oldest first: the entry's
// name for what an entry made, empty for a folder made on the way.
struct Made {
    Parts parts;
    std::string name;
};

// Entries are written into a staging folder inside the destination and moved
// into place only once the whole archive was read and accepted: a limit,
// damage or a cancellation part-way leaves the destination as it was, with
// nothing of it replaced.
struct Extractor {
    struct archive* a;
    int root;    // the staging folder
    int target;  // the destination
    const Archive::ExtractOptions& options;
    Archive::ExtractResult& result;
    struct stat archiveFile;  // the archive being read
    Budget budget{options.limits, int64_t(archiveFile.st_size)};
    bool stop = false;        // a fatal condition: stop reading
    std::vector<Made> made{};

    bool isTheArchive(const struct stat& st) const {
        return st.st_dev == archiveFile.st_dev && st.st_ino == archiveFile.st_ino;
    }

    void exceed() {
        result.error = budget.exceeded;
        result.limitExceeded = true;
        stop = true;
    }

    bool reserve(int64_t bytes) {
        if (budget.reserve(bytes)) return true;
        exceed();
        return false;
    }

    // Whether what the destination holds under `parts` lets an entry take
    // that name; with `reason` and `error` set when not.
    bool admitted(const Parts& parts, std::string& error, Archive::Refusal& reason) {
        int why = 0;
        Fd dir = openParent(target, parts, error, nullptr, &why);
        if (!dir.valid()) return why == ENOENT;  // folders the move will make
        struct stat st;
        if (::fstatat(dir.get(), parts.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
        if (isTheArchive(st)) {
            reason = Archive::Refusal::ArchiveItself;
            error = "it would replace the archive being unpacked";
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            error = "a folder of that name exists";
            return false;
        }
        if (!options.overwrite) {
            error = "the file exists";
            return false;
        }
        return true;
    }

    // Removes what is in the way of a new file or link when overwriting.
    bool clearName(int dir, const std::string& name, std::string& error, Archive::Refusal& reason) {
        struct stat st;
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
        if (isTheArchive(st)) {
            reason = Archive::Refusal::ArchiveItself;
            error = "it would replace the archive being unpacked";
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            error = "a folder of that name exists";
            return false;
        }
        if (!options.overwrite) {
            error = "the file exists";
            return false;
        }
        if (::unlinkat(dir, name.c_str(), 0) != 0) {
            error = std::strerror(errno);
            return false;
        }
        return true;
    }

    bool writeFile(int dir, const Parts& parts, struct archive_entry* entry, std::string& error,
                   Archive::Refusal& reason) {
        const std::string& name = parts.back();
        if (!clearName(dir, name, error, reason)) return false;
        const bool sized = ARCHIVE(archive_entry_size_is_set)(entry) != 0;
        const int64_t declared = sized ? std::max<int64_t>(0, ARCHIVE(archive_entry_size)(entry)) : 0;
        // Counted before the file exists: the length an entry declares is
        // what it would take on disk, whatever data follows.
        if (!reserve(declared)) return false;
        mode_t mode = (ARCHIVE(archive_entry_perm)(entry) & 0111) ? 0755 : 0644;
        Fd out(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!out.valid()) {
            error = std::strerror(errno);
            return false;
        }
        made.push_back({parts, entryName(entry)});
        auto fail = [&](std::string why, bool fatal) {
            error = std::move(why);
            if (fatal) stop = true;
            ::unlinkat(dir, name.c_str(), 0);
            made.pop_back();
            return false;
        };
        const std::string declaredText = std::to_string(declared);
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int64_t counted = declared; // this entry's bytes counted against the limits
        int64_t position = 0;       // where the next write goes without a seek
        int64_t reached = 0;        // the end of the data written
        while (true) {
            int rc = ARCHIVE(archive_read_data_block)(a, &block, &size, &offset);
            if (rc == ARCHIVE_EOF) break;
            if (rc < ARCHIVE_WARN) return fail(libraryError(a), true);
            if (offset < 0 || size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max() - offset))
                return fail("its data lies beyond any possible file length", false);
            const int64_t end = offset + static_cast<int64_t>(size);
            if (sized && end > declared)
                return fail("its data runs past its declared size of " + declaredText + " bytes", false);
            if (!sized && end > counted) {
                if (!reserve(end - counted)) return fail(result.error, true);
                counted = end;
            }
            // Sparse entries leave holes: place each block at its offset.
            if (offset != position && ::lseek(out.get(), offset, SEEK_SET) < 0)
                return fail(std::strerror(errno), false);
            if (!writeAll(out.get(), block, size)) return fail(std::strerror(errno), true);
            position = end;
            reached = std::max(reached, end);
        }
        // A sparse entry may end in a hole: its end of data (offset) is its
        // real length. Any other entry must have brought all it declared.
        int64_t length = reached;
        if (sized && ARCHIVE(archive_entry_sparse_count)(entry) > 0) length = std::max<int64_t>(length, offset);
        if (sized && length > declared)
            return fail("its data runs past its declared size of " + declaredText + " bytes", false);
        if (sized && length < declared)
            return fail("its data ends after " + std::to_string(length) + " of its declared " + declaredText +
                            " bytes",
                        false);
        if (length > reached && ::ftruncate(out.get(), length) != 0) return fail(std::strerror(errno), false);
        if (ARCHIVE(archive_entry_mtime_is_set)(entry)) {
            struct timespec times[2];
            times[0].tv_sec = times[1].tv_sec = ARCHIVE(archive_entry_mtime)(entry);
            times[0].tv_nsec = times[1].tv_nsec = ARCHIVE(archive_entry_mtime_nsec)(entry);
            ::futimens(out.get(), times);
        }
        return true;
    }

    bool writeEntry(const Parts& parts, struct archive_entry* entry, std::string& error,
                    Archive::Refusal& reason) {
        const bool folder = ARCHIVE(archive_entry_filetype)(entry) == AE_IFDIR;
        if (!folder && !admitted(parts, error, reason)) return false;
        std::vector<Parts> folders;
        Fd dir = openParent(root, parts, error, &folders);
        for (auto& f : folders) made.push_back({std::move(f), std::string()});
        if (!dir.valid()) return false;
        const std::string& last = parts.back();
        switch (ARCHIVE(archive_entry_filetype)(entry)) {
        case AE_IFDIR:
            if (::mkdirat(dir.get(), last.c_str(), 0755) == 0) {
                made.push_back({parts, entryName(entry)});
            } else if (errno != EEXIST) {
                error = std::strerror(errno);
                return false;
            }
            return true;
        case AE_IFLNK:
            if (!clearName(dir.get(), last, error, reason)) return false;
            if (::symlinkat(normalisedLinkTarget(linkTargetOf(entry)).c_str(), dir.get(),
                            last.c_str()) != 0) {
                error = std::strerror(errno);
                return false;
            }
            made.push_back({parts, entryName(entry)});
            return true;
        default: return writeFile(dir.get(), parts, entry, error, reason);
        }
    }

    void handle(struct archive_entry* entry) {
        std::string name = entryName(entry);
        if (options.shouldContinue && !options.shouldContinue(name)) {
            result.error = "Unpacking was cancelled";
            stop = true;
            return;
        }
        if (!budget.countEntry()) return exceed();
        auto parts = safeComponents(name);
        mode_t type = ARCHIVE(archive_entry_filetype)(entry);
        if (!parts && type == AE_IFDIR && !name.empty() && name[0] != '/' &&
            name.find_first_not_of("./") == std::string::npos && name.find("..") == std::string::npos)
            return; // "./": the destination itself

        if (parts && type == AE_IFLNK &&
            !linkStaysInside(*parts, normalisedLinkTarget(linkTargetOf(entry))))
            parts.reset();
        if (!parts) {
            result.refused.push_back({name, Archive::Refusal::Outside});
            return;
        }
        if (auto kind = refusedKind(entry)) {
            result.refused.push_back({name, *kind});
            return;
        }
        std::string error;
        Archive::Refusal reason = Archive::Refusal::NotWritten;
        if (writeEntry(*parts, entry, error, reason)) {
            result.extracted.push_back(name);
            return;
        }
        if (result.limitExceeded) return;
        result.refused.push_back({name, reason});
        if (reason == Archive::Refusal::NotWritten && result.error.empty())
            result.error = "Could not unpack \"" + name + "\": " + error;
    }

    // An entry written but not moved into place: refused after all.
    void notMoved(const std::string& name, const std::string& why) {
        std::erase(result.extracted, name);
        result.refused.push_back({name, Archive::Refusal::NotWritten});
        if (result.error.empty()) result.error = "Could not unpack \"" + name + "\": " + why;
    }

    // The archive was accepted: everything staged goes to its place, folders
    // made where missing, files and links renamed over what they replace.
    void moveIntoPlace() {
        for (const Made& m : made) {
            std::string error;
            Fd from = openParent(root, m.parts, error, nullptr);
            struct stat st;
            const char* last = m.parts.back().c_str();
            // Gone already: an entry of the same name replaced it in the staging folder.
            if (!from.valid() || ::fstatat(from.get(), last, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            std::vector<Parts> ignored;
            Fd to = openParent(target, m.parts, error, &ignored);
            if (!to.valid()) {
                if (!m.name.empty()) notMoved(m.name, error);
                continue;
            }
            if (S_ISDIR(st.st_mode)) {
                // What is in the way of a folder stops the entries inside it (see admitted).
                if (::mkdirat(to.get(), last, 0755) != 0 && errno != EEXIST && !m.name.empty())
                    notMoved(m.name, std::strerror(errno));
                continue;
            }
            Archive::Refusal reason = Archive::Refusal::NotWritten;
            if (!admitted(m.parts, error, reason)) {
                notMoved(m.name, error);
                continue;
            }
            if (::renameat(from.get(), last, to.get(), last) != 0) notMoved(m.name, std::strerror(errno));
        }
        made.clear();
    }
};

} // namespace

namespace Archive {

platform::LazyLibrary& detail::library() {
    static platform::LazyLibrary archive(AMBREL_SONAME_ARCHIVE);
    return archive;
}

Limits configuredLimits() {
    Limits limits;
    limits.maxTotalBytes = countSetting(kMaxUnpackedBytesSetting, Limits::kDefaultMaxTotalBytes);
    limits.maxEntries = countSetting(kMaxEntriesSetting, Limits::kDefaultMaxEntries);
    limits.maxRatio = positiveSetting(kMaxRatioSetting, Limits::kDefaultMaxRatio);
    return limits;
}

ListResult list(const std::filesystem::path& archive, const Limits& limits) {
    UTF8LocaleScope locale;
    ListResult result;
    Fd file;
    ReadHandle a = openArchive(archive, file, result.error);
    if (!a) return result;
    struct stat archiveFile;
    if (::fstat(file.get(), &archiveFile) != 0) {
        result.error = "Could not read the archive " + archive.string() + ": " + std::strerror(errno);
        return result;
    }
    // Listed as it would be unpacked: the same limits stop it, with no entries kept.
    Budget budget{limits, int64_t(archiveFile.st_size)};
    struct archive_entry* entry = nullptr;
    while (true) {
        int rc = ARCHIVE(archive_read_next_header)(a.get(), &entry);
        if (rc == ARCHIVE_EOF) break;
        if (rc < ARCHIVE_WARN) {
            result.error = "Could not read the archive " + archive.string() + ": " + libraryError(a.get());
            return result;
        }
        Entry e;
        e.name = entryName(entry);
        e.isDirectory = ARCHIVE(archive_entry_filetype)(entry) == AE_IFDIR;
        e.isSymlink = ARCHIVE(archive_entry_filetype)(entry) == AE_IFLNK;
        e.isHardlink = isHardlink(entry);
        if (e.isSymlink || e.isHardlink) e.linkTarget = linkTargetOf(entry);
        e.size = (e.isDirectory || e.isSymlink || e.isHardlink) ? 0 : ARCHIVE(archive_entry_size)(entry);
        if (!budget.countEntry() || !budget.reserve(std::max<int64_t>(0, e.size))) {
            result.error = budget.exceeded;
            result.limitExceeded = true;
            result.entries.clear();
            return result;
        }
        result.entries.push_back(std::move(e));
        ARCHIVE(archive_read_data_skip)(a.get());
    }
    result.ok = true;
    return result;
}

ReadEntryResult readEntryChunks(const std::filesystem::path& archive, const std::string& name, int64_t maxBytes,
                                const std::function<bool(const uint8_t*, size_t)>& sink) {
    UTF8LocaleScope locale;
    ReadEntryResult result;
    Fd file;
    ReadHandle a = openArchive(archive, file, result.error);
    if (!a) return result;
    struct archive_entry* entry = nullptr;
    while (true) {
        int rc = ARCHIVE(archive_read_next_header)(a.get(), &entry);
        if (rc == ARCHIVE_EOF) {
            result.error = "The archive " + archive.string() + " has no file named " + name;
            return result;
        }
        if (rc < ARCHIVE_WARN) {
            result.error = "Could not read the archive " + archive.string() + ": " + libraryError(a.get());
            return result;
        }
        if (entryName(entry) == name && ARCHIVE(archive_entry_filetype)(entry) == AE_IFREG && !isHardlink(entry)) break;
        ARCHIVE(archive_read_data_skip)(a.get());
    }
    // The declared size is checked first, then what the data really holds.
    const int64_t declared = ARCHIVE(archive_entry_size_is_set)(entry) ? ARCHIVE(archive_entry_size)(entry) : 0;
    if (declared < 0 || declared > maxBytes) {
        result.error = "The file " + name + " in " + archive.string() + " is larger than allowed";
        return result;
    }
    std::vector<uint8_t> block(64 * 1024);
    int64_t total = 0;
    while (true) {
        const la_ssize_t got = ARCHIVE(archive_read_data)(a.get(), block.data(), block.size());
        if (got == 0) break;
        if (got < 0) {
            result.error = "Could not read " + name + " from " + archive.string() + ": " + libraryError(a.get());
            return result;
        }
        total += got;
        if (total > maxBytes) {
            result.error = "The file " + name + " in " + archive.string() + " is larger than allowed";
            return result;
        }
        if (!sink(block.data(), size_t(got))) {
            result.error = "Reading " + name + " from " + archive.string() + " was stopped";
            return result;
        }
    }
    if (ARCHIVE(archive_entry_size_is_set)(entry) && total != declared) {
        result.error = "The file " + name + " in " + archive.string() + " does not hold the size it declares";
        return result;
    }
    result.ok = true;
    return result;
}

ReadEntryResult readEntry(const std::filesystem::path& archive, const std::string& name, int64_t maxBytes) {
    std::vector<uint8_t> bytes;
    ReadEntryResult result = readEntryChunks(archive, name, maxBytes, [&](const uint8_t* data, size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    });
    if (result.ok) result.bytes = std::move(bytes);
    return result;
}

ExtractResult extract(const std::filesystem::path& archive, const std::filesystem::path& destination,
                      const ExtractOptions& options) {
    UTF8LocaleScope locale;
    ExtractResult result;
    std::error_code ec;
    std::filesystem::create_directories(destination, ec);
    Fd target(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!target.valid()) {
        result.error = "Could not open the folder " + destination.string() + ": " + std::strerror(errno);
        return result;
    }
    Fd file;
    ReadHandle a = openArchive(archive, file, result.error);
    if (!a) return result;
    struct stat archiveFile;
    if (::fstat(file.get(), &archiveFile) != 0) {
        result.error = "Could not read the archive " + archive.string() + ": " + std::strerror(errno);
        return result;
    }
    // The staging folder: inside the destination, so that the moves are renames.
    std::string staging = (destination / ".unpacking-XXXXXX").string();
    if (!::mkdtemp(staging.data())) {
        result.error = "Could not unpack into the folder " + destination.string() + ": " + std::strerror(errno);
        return result;
    }
    struct RemoveStaging {
        std::string path;
        ~RemoveStaging() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } removeStaging{staging};
    Fd root(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!root.valid()) {
        result.error = "Could not unpack into the folder " + destination.string() + ": " + std::strerror(errno);
        return result;
    }
    Extractor x{a.get(), root.get(), target.get(), options, result, archiveFile};
    struct archive_entry* entry = nullptr;
    while (!x.stop) {
        int rc = ARCHIVE(archive_read_next_header)(a.get(), &entry);
        if (rc == ARCHIVE_EOF) {
            x.moveIntoPlace();
            result.ok = result.error.empty();
            return result;
        }
        if (rc < ARCHIVE_WARN) {
            result.error = "Could not read the archive " + archive.string() + ": " + libraryError(a.get());
            break;
        }
        x.handle(entry);
    }
    // Not accepted: nothing of it reaches the destination.
    result.extracted.clear();
    return result;
}

} // namespace Archive

}  // namespace platform
