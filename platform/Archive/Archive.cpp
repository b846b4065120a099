#include "platform/Archive/Archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

using ReadHandle = std::unique_ptr<struct archive, int (*)(struct archive*)>;

// libarchive converts entry names to the character set of the current
// locale, which in a program that never called setlocale is ASCII: names in
// UTF-8 would be lost. File names here are UTF-8, so this thread reads
// archives under a UTF-8 locale (never changing the process locale).
class UTF8LocaleScope {
public:
    UTF8LocaleScope() {
        utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (utf8_) old_ = uselocale(utf8_);
    }
    ~UTF8LocaleScope() {
        if (utf8_) {
            uselocale(old_);
            freelocale(utf8_);
        }
    }
    UTF8LocaleScope(const UTF8LocaleScope&) = delete;
    UTF8LocaleScope& operator=(const UTF8LocaleScope&) = delete;

private:
    locale_t utf8_ = static_cast<locale_t>(nullptr);
    locale_t old_ = static_cast<locale_t>(nullptr);
};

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

ReadHandle openArchive(const std::filesystem::path& path, std::string& error) {
    ReadHandle a(archive_read_new(), archive_read_free);
    if (!a) {
        error = "Could not start reading the archive";
        return a;
    }
    archive_read_support_filter_all(a.get());
    archive_read_support_format_zip(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK) {
        const char* why = archive_error_string(a.get());
        error = "Could not open the archive " + path.string() + ": " + (why ? why : "unknown error");
        a.reset();
    }
    return a;
}

// Names as UTF-8 where the archive says how they are encoded (the raw bytes
// otherwise), whatever the process locale is.
std::string entryName(struct archive_entry* entry) {
    const char* name = archive_entry_pathname_utf8(entry);
    if (!name) name = archive_entry_pathname(entry);
    return name ? name : "";
}

std::string linkTargetOf(struct archive_entry* entry) {
    const char* target = archive_entry_symlink_utf8(entry);
    if (!target) target = archive_entry_symlink(entry);
    if (!target) target = archive_entry_hardlink_utf8(entry);
    if (!target) target = archive_entry_hardlink(entry);
    return target ? target : "";
}

bool isHardlink(struct archive_entry* entry) {
    return archive_entry_hardlink(entry) != nullptr || archive_entry_hardlink_utf8(entry) != nullptr;
}

std::string libraryError(struct archive* a) {
    const char* why = archive_error_string(a);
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

// Opens (making them when missing) the folders leading to the last component,
// never following a link. Answers the folder's descriptor or an error text.
Fd openParent(int root, const std::vector<std::string>& parts, std::string& error) {
    Fd dir(::dup(root));
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (::mkdirat(dir.get(), parts[i].c_str(), 0755) != 0 && errno != EEXIST) {
            error = std::strerror(errno);
            return Fd();
        }
        Fd next(::openat(dir.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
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

struct Extractor {
    struct archive* a;
    int root;
    const Archive::ExtractOptions& options;
    Archive::ExtractResult& result;
    int64_t total = 0;
    bool stop = false; // a fatal condition: stop reading

    // Removes what is in the way of a new file or link when overwriting.
    bool clearName(int dir, const std::string& name, std::string& error) {
        struct stat st;
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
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

    bool writeFile(int dir, const std::string& name, struct archive_entry* entry, std::string& error) {
        if (!clearName(dir, name, error)) return false;
        mode_t mode = (archive_entry_perm(entry) & 0111) ? 0755 : 0644;
        Fd out(::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!out.valid()) {
            error = std::strerror(errno);
            return false;
        }
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int64_t written = 0;
        while (true) {
            int rc = archive_read_data_block(a, &block, &size, &offset);
            if (rc == ARCHIVE_EOF) break;
            if (rc < ARCHIVE_WARN) {
                error = libraryError(a);
                stop = true;
                ::unlinkat(dir, name.c_str(), 0);
                return false;
            }
            if (options.maxTotalBytes > 0 &&
                total + static_cast<int64_t>(size) > options.maxTotalBytes) {
                error = "the archive unpacks to more than the allowed size";
                stop = true;
                ::unlinkat(dir, name.c_str(), 0);
                return false;
            }
            // Sparse entries leave holes: place each block at its offset.
            if (offset != written && ::lseek(out.get(), offset, SEEK_SET) < 0) {
                error = std::strerror(errno);
                return false;
            }
            if (!writeAll(out.get(), block, size)) {
                error = std::strerror(errno);
                stop = true;
                return false;
            }
            written = offset + static_cast<int64_t>(size);
            total += static_cast<int64_t>(size);
        }
        if (written < archive_entry_size(entry) && ::ftruncate(out.get(), archive_entry_size(entry)) != 0) {
            error = std::strerror(errno);
            return false;
        }
        if (archive_entry_mtime_is_set(entry)) {
            struct timespec times[2];
            times[0].tv_sec = times[1].tv_sec = archive_entry_mtime(entry);
            times[0].tv_nsec = times[1].tv_nsec = archive_entry_mtime_nsec(entry);
            ::futimens(out.get(), times);
        }
        return true;
    }

    bool writeEntry(const std::vector<std::string>& parts, struct archive_entry* entry,
                    std::string& error) {
        Fd dir = openParent(root, parts, error);
        if (!dir.valid()) return false;
        const std::string& last = parts.back();
        switch (archive_entry_filetype(entry)) {
        case AE_IFDIR:
            if (::mkdirat(dir.get(), last.c_str(), 0755) != 0 && errno != EEXIST) {
                error = std::strerror(errno);
                return false;
            }
            return true;
        case AE_IFLNK:
            if (!clearName(dir.get(), last, error)) return false;
            if (::symlinkat(normalisedLinkTarget(linkTargetOf(entry)).c_str(), dir.get(),
                            last.c_str()) != 0) {
                error = std::strerror(errno);
                return false;
            }
            return true;
        default: return writeFile(dir.get(), last, entry, error);
        }
    }

    void handle(struct archive_entry* entry) {
        std::string name = entryName(entry);
        if (options.shouldContinue && !options.shouldContinue(name)) {
            result.error = "Unpacking was cancelled";
            stop = true;
            return;
        }
        auto parts = safeComponents(name);
        mode_t type = archive_entry_filetype(entry);
        if (!parts && type == AE_IFDIR && !name.empty() && name[0] != '/' &&
            name.find_first_not_of("./") == std::string::npos && name.find("..") == std::string::npos)
            return; // "./": the destination itself

        bool hardlink = isHardlink(entry);
        bool supported = !hardlink && (type == AE_IFREG || type == AE_IFDIR || type == AE_IFLNK);
        if (parts && type == AE_IFLNK &&
            !linkStaysInside(*parts, normalisedLinkTarget(linkTargetOf(entry))))
            parts.reset();
        if (!parts || !supported) {
            result.refused.push_back(name);
            return;
        }
        std::string error;
        if (writeEntry(*parts, entry, error)) {
            result.extracted.push_back(name);
        } else {
            result.refused.push_back(name);
            if (result.error.empty()) result.error = "Could not unpack \"" + name + "\": " + error;
        }
    }
};

} // namespace

namespace Archive {

ListResult list(const std::filesystem::path& archive) {
    UTF8LocaleScope locale;
    ListResult result;
    ReadHandle a = openArchive(archive, result.error);
    if (!a) return result;
    struct archive_entry* entry = nullptr;
    while (true) {
        int rc = archive_read_next_header(a.get(), &entry);
        if (rc == ARCHIVE_EOF) break;
        if (rc < ARCHIVE_WARN) {
            result.error = "Could not read the archive " + archive.string() + ": " + libraryError(a.get());
            return result;
        }
        Entry e;
        e.name = entryName(entry);
        e.isDirectory = archive_entry_filetype(entry) == AE_IFDIR;
        e.isSymlink = archive_entry_filetype(entry) == AE_IFLNK;
        e.isHardlink = isHardlink(entry);
        if (e.isSymlink || e.isHardlink) e.linkTarget = linkTargetOf(entry);
        e.size = (e.isDirectory || e.isSymlink || e.isHardlink) ? 0 : archive_entry_size(entry);
        result.entries.push_back(std::move(e));
        archive_read_data_skip(a.get());
    }
    result.ok = true;
    return result;
}

ExtractResult extract(const std::filesystem::path& archive, const std::filesystem::path& destination,
                      const ExtractOptions& options) {
    UTF8LocaleScope locale;
    ExtractResult result;
    std::error_code ec;
    std::filesystem::create_directories(destination, ec);
    Fd root(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) {
        result.error = "Could not open the folder " + destination.string() + ": " + std::strerror(errno);
        return result;
    }
    ReadHandle a = openArchive(archive, result.error);
    if (!a) return result;
    Extractor x{a.get(), root.get(), options, result};
    struct archive_entry* entry = nullptr;
    while (!x.stop) {
        int rc = archive_read_next_header(a.get(), &entry);
        if (rc == ARCHIVE_EOF) {
            result.ok = result.error.empty();
            return result;
        }
        if (rc < ARCHIVE_WARN) {
            result.error = "Could not read the archive " + archive.string() + ": " + libraryError(a.get());
            return result;
        }
        x.handle(entry);
    }
    return result;
}

} // namespace Archive
