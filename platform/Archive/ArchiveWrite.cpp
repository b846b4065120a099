// Packing a file or folder into a zip archive through libarchive, saved
// through the atomic-save helper.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/Archive/Archive.h"
#include "platform/Archive/ArchiveLibrary.h"
#include "platform/Archive/ArchiveLocale.h"
#include "platform/Files/AtomicFile.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

using WriteHandle = std::unique_ptr<struct archive, int (*)(struct archive*)>;
using EntryHandle = std::unique_ptr<struct archive_entry, void (*)(struct archive_entry*)>;

// Walks a source tree and writes one zip entry per path into an archive that createZip has opened.
// It borrows both the handle and the result, so both must outlive it; names and the error text go
// straight into the caller's result. A false return from any method ends the whole walk.
struct Packer {
    struct archive* a;
    Archive::WriteResult& result;
    struct stat skipFile;  // the temporary file being written, never packed into itself
    bool skipKnown;

    // Records the error and yields false, so a caller can report and stop in one statement.
    bool fail(const std::string& what) {
        result.error = what;
        return false;
    }

    bool writeData(const fs::path& path, const std::string& name) {
        // O_NOFOLLOW makes the open fail if the path became a symbolic link after add() examined
        // it.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return fail("Could not read " + path.string() + ": " + std::strerror(errno));
        std::vector<char> block(256 * 1024);
        bool ok = true;
        while (ok) {
            const ssize_t got = ::read(fd, block.data(), block.size());
            // A read interrupted by a signal is retried; zero ends the file normally, and a
            // negative count has already set the error when the loop breaks.
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) ok = fail("Could not read " + path.string() + ": " + std::strerror(errno));
            if (got <= 0) break;
            // A short count is treated as a failure just like a negative one, since the entry
            // would otherwise lack part of its data.
            if (ARCHIVE(archive_write_data)(a, block.data(), size_t(got)) != got)
                ok = fail("Could not add " + name + " to the archive: " + ARCHIVE(archive_error_string)(a));
        }
        ::close(fd);
        return ok;
    }

    // One path and, for a folder, everything below it in name order.
    bool add(const fs::path& path, const std::string& name) {
        struct stat st {};
        // lstat describes a link itself rather than its target, which is what lets links be stored
        // as links.
        if (::lstat(path.c_str(), &st) != 0) return fail("Could not read " + path.string() + ": " + std::strerror(errno));
        // Device and inode together identify the file whatever path leads to it. Without this test
        // the walk could read the archive while it is growing.
        if (skipKnown && st.st_dev == skipFile.st_dev && st.st_ino == skipFile.st_ino) return true;
        EntryHandle entry(ARCHIVE(archive_entry_new)(), ARCHIVE(archive_entry_free));
        ARCHIVE(archive_entry_set_pathname_utf8)(entry.get(), name.c_str());
        // The mask drops the file type bits, which are set separately below: mode 0100644 becomes
        // 0644.
        ARCHIVE(archive_entry_set_perm)(entry.get(), st.st_mode & 07777);
        ARCHIVE(archive_entry_set_mtime)(entry.get(), st.st_mtime, 0);
        if (S_ISDIR(st.st_mode)) {
            ARCHIVE(archive_entry_set_filetype)(entry.get(), AE_IFDIR);
        } else if (S_ISLNK(st.st_mode)) {
            std::error_code ec;
            const fs::path target = fs::read_symlink(path, ec);
            if (ec) return fail("Could not read the link " + path.string() + ": " + ec.message());
            ARCHIVE(archive_entry_set_filetype)(entry.get(), AE_IFLNK);
            ARCHIVE(archive_entry_set_symlink_utf8)(entry.get(), target.c_str());
        } else if (S_ISREG(st.st_mode)) {
            ARCHIVE(archive_entry_set_filetype)(entry.get(), AE_IFREG);
            // The size has to be set before the header is written, and the data follows from a
            // second look at the file.
            ARCHIVE(archive_entry_set_size)(entry.get(), st.st_size);
        } else {
            result.skipped.push_back(name);
            // A special file is no failure: it is noted and the walk goes on with its siblings.
            return true;
        }
        if (ARCHIVE(archive_write_header)(a, entry.get()) != ARCHIVE_OK)
            return fail("Could not add " + name + " to the archive: " + ARCHIVE(archive_error_string)(a));
        if (S_ISREG(st.st_mode) && !writeData(path, name)) return false;
        // The order is header, data, finish; a folder's entry is finished here before its children
        // start their own.
        if (ARCHIVE(archive_write_finish_entry)(a) != ARCHIVE_OK)
            return fail("Could not add " + name + " to the archive: " + ARCHIVE(archive_error_string)(a));
        result.added.push_back(name);
        if (!S_ISDIR(st.st_mode)) return true;
        std::vector<std::string> children;
        std::error_code ec;
        // The names are collected first and the iterator is gone before the recursion, so nested
        // folders do not each keep a directory open. An error ends the loop and is reported just
        // after it.
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            children.push_back(it->path().filename().string());
        if (ec) return fail("Could not list the folder " + path.string() + ": " + ec.message());
        // Directory order is unspecified; sorting makes the entry order repeatable.
        std::sort(children.begin(), children.end());
        for (const auto& child : children)
            if (!add(path / child, name + "/" + child)) return false;
        return true;
    }
};

}  // namespace

namespace Archive {

WriteResult createZip(const fs::path& source, const fs::path& destination) {
    // Declared first so that it is destroyed last, keeping the locale in force for every
    // libarchive call below.
    detail::UTF8LocaleScope locale;
    WriteResult result;
    // This must come before the first ARCHIVE call, so that a library that cannot be loaded
    // becomes an error in the result.
    if (std::string missing; !detail::library().available(&missing)) {
        result.error = "Could not write the archive " + destination.string() + ": " + missing;
        return result;
    }
    std::error_code ec;
    const fs::path from = fs::absolute(source, ec).lexically_normal();
    std::string name = from.filename().string();
    // A trailing slash leaves the filename empty: "/tmp/Doc/" takes "Doc" from its parent path.
    // The root folder still has no name and is refused below.
    if (name.empty()) name = from.parent_path().filename().string();
    // symlink_status does not follow links, so a link whose target is gone can still be packed.
    if (ec || name.empty() || !fs::exists(fs::symlink_status(from, ec))) {
        result.error = "There is nothing to pack at " + source.string();
        return result;
    }
    platform::AtomicFile out(destination.string());
    if (!out.isOpen()) {
        result.error = out.error();
        return result;
    }
    // Declared after the output file, so on an early return the handle is freed while the
    // descriptor it writes to still exists.
    WriteHandle a(ARCHIVE(archive_write_new)(), ARCHIVE(archive_write_free));
    if (!a || ARCHIVE(archive_write_set_format_zip)(a.get()) != ARCHIVE_OK ||
        ARCHIVE(archive_write_open_fd)(a.get(), out.descriptor()) != ARCHIVE_OK) {
        result.error = "Could not start the archive " + destination.string();
        return result;
    }
    Packer packer{a.get(), result, {}, false};
    packer.skipKnown = ::fstat(out.descriptor(), &packer.skipFile) == 0;
    const bool packed = packer.add(from, name);
    // Closing writes the zip's central directory, so it must succeed before the commit. It also
    // runs after a failed walk, whose own error message is then kept.
    const bool closed = ARCHIVE(archive_write_close)(a.get()) == ARCHIVE_OK;
    if (packed && !closed) result.error = "Could not finish the archive " + destination.string();
    if (!packed || !closed) {
        out.discard();
        // No names are reported as added when no archive was saved; the skipped list stays as it
        // was.
        result.added.clear();
        return result;
    }
    if (!out.commit()) {
        result.error = out.error();
        result.added.clear();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace Archive

}  // namespace platform
