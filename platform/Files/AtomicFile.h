#pragma once
// Saving a file so that it is either wholly the new version or wholly the
// earlier one, never a mix and never missing.
//
// The new contents go to a unique temporary file in the destination's own
// folder (so that the final rename stays on one file system and is atomic).
// commit() syncs the file, renames it over the destination and syncs the
// folder. Until commit() succeeds the destination keeps its earlier contents;
// an AtomicFile that goes away uncommitted, or whose commit fails, removes its
// temporary file; one left by a save that was killed is removed by the next
// save to the same name (platform::StaleSaves). A new version takes the permissions of the file it
// replaces (a brand-new file gets 0666 less the umask), and a destination
// that is a symbolic link has its target replaced, not the link. Only a
// regular file is ever replaced: a device, pipe or socket at the destination
// (or at the end of its link) is refused.
//
// Standard library and POSIX only: the numeric base library saves through it.
#include <cstddef>
#include <cstdio>
#include <string>

namespace platform {

class AtomicFile {
public:
    AtomicFile() = default;
    // Starts a new version of `destination`; isOpen() tells whether that
    // worked and error() why not (an earlier file that may not be written, a
    // folder or something else than a regular file in its place, a folder
    // that cannot take the temporary file).
    explicit AtomicFile(const std::string& destination);
    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&& other) noexcept;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();  // discards an uncommitted version

    // Open from a successful start until commit() or discard().
    bool isOpen() const { return fd_ >= 0; }
    // The path that commit() replaces (a symbolic link's target).
    const std::string& destination() const { return destination_; }
    const std::string& temporaryPath() const { return temporary_; }
    // What went wrong last, as a text for a message; empty while all is well.
    const std::string& error() const { return error_; }
    // The temporary file's descriptor; it stays owned by this object.
    int descriptor() const { return fd_; }

    // Writes all n bytes at the file's current offset, retrying short and
    // interrupted writes; a failure marks the version as failed.
    bool write(const void* bytes, size_t n);
    // A buffered stream of the caller's own over the temporary file, for
    // reading and writing (nothing is truncated), sharing the file offset.
    // The caller closes it with fclose before commit() and checks that close:
    // a stream that could not be flushed means the version failed. none when
    // it cannot be made.
    std::FILE* openStream();
    // Records that the contents are not whole: commit() will refuse.
    void markFailed(const std::string& why);
    bool hasFailed() const { return failed_; }

    // Syncs the file, renames it over the destination and syncs the folder.
    // false (the temporary file removed, the destination untouched) when the
    // version failed or any of these steps did.
    bool commit();
    // Removes the temporary file; the destination is untouched.
    void discard();

    // The whole contents in one call: start, write, commit.
    static bool writeWhole(const std::string& destination, const void* bytes, size_t n,
                           std::string* error = nullptr);

private:
    void fail(const std::string& what, int errorNumber);
    void release();

    std::string destination_;
    std::string temporary_;
    std::string error_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace platform
