#include "platform/Files/AtomicFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

#include "platform/Files/FolderSync.h"
#include "platform/Files/StaleSaves.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Removes the fresh folder however the replacement ends (a fill that throws
// included): after a swap it holds the earlier version, else the new one.
// The folder is held locked (platform::StaleSaves) while it is filled, so
// that another save does not take it for a leftover.
class FreshFolder {
public:
    FreshFolder(fs::path path, int descriptor) : path_(std::move(path)), descriptor_(descriptor) {}
    ~FreshFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
        ::close(descriptor_);
    }
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    int descriptor_;
};

// A fresh, locked folder beside the target; none (errno set) when none can be made.
std::unique_ptr<FreshFolder> makeFreshFolder(const fs::path& target) {
    const std::string name = target.filename().string();
    StaleSaves::removeLeftovers(target.parent_path().string(), name);
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = (target.parent_path() / (StaleSaves::temporaryPrefix(name) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) return nullptr;
        const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int why = errno;
            ::rmdir(pattern.c_str());
            errno = why;
            return nullptr;
        }
        // Taken for a leftover before the lock was held: it is gone, try again.
        if (StaleSaves::markInProgress(fd, pattern)) return std::make_unique<FreshFolder>(fs::path(pattern), fd);
        ::close(fd);
    }
    errno = EEXIST;
    return nullptr;
}

// Both versions stay whole until the one call that swaps them.
bool putInPlace(const fs::path& fresh, const fs::path& target, bool swap) {
    if (swap) return ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
    return ::rename(fresh.c_str(), target.c_str()) == 0;
}

}  // namespace

FolderReplacement replaceFolderAtomically(const std::string& destination, const FolderFill& fill,
                                          const FolderRecognition& recognises, int* systemError) {
    int ignored = 0;
    int& why = systemError ? *systemError : ignored;
    why = 0;
    const fs::path target = fs::absolute(fs::path(destination)).lexically_normal();
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(target, ec));
    if (exists && !fs::is_directory(target, ec)) return FolderReplacement::SomethingElseInTheWay;
    if (exists && recognises && !recognises(target)) return FolderReplacement::UnrecognisedFolderInTheWay;
    const std::unique_ptr<FreshFolder> fresh = makeFreshFolder(target);
    if (!fresh) {
        why = errno;
        return FolderReplacement::FolderNotWritable;
    }
    ::chmod(fresh->path().c_str(), 0755);
    if (!fill(fresh->path(), exists ? std::optional<fs::path>(target) : std::nullopt))
        return FolderReplacement::FillFailed;
    if (!putInPlace(fresh->path(), target, exists)) {
        why = errno;
        return FolderReplacement::NotPutInPlace;
    }
    syncFolder(target.parent_path().string());
    return FolderReplacement::Replaced;
}

std::string describeFolderReplacement(FolderReplacement result, int systemError) {
    std::string text;
    switch (result) {
        case FolderReplacement::SomethingElseInTheWay: text = "a file of another kind is in the way"; break;
        case FolderReplacement::UnrecognisedFolderInTheWay:
            text = "a folder of another kind is in the way (it was left as it is)";
            break;
        case FolderReplacement::FolderNotWritable: text = "the folder cannot be written to"; break;
        case FolderReplacement::NotPutInPlace: text = "the new version could not be put in place"; break;
        case FolderReplacement::Replaced:
        case FolderReplacement::FillFailed: return {};
    }
    if (systemError != 0) text += std::string(" (") + std::strerror(systemError) + ")";
    return text;
}

}  // namespace platform
