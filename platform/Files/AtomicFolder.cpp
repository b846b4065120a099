#include "platform/Files/AtomicFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <system_error>

#include "platform/Files/FolderSync.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Removes the fresh folder however the replacement ends (a fill that throws
// included): after a swap it holds the earlier version, else the new one.
class FreshFolder {
public:
    explicit FreshFolder(fs::path path) : path_(std::move(path)) {}
    ~FreshFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    FreshFolder(const FreshFolder&) = delete;
    FreshFolder& operator=(const FreshFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Both versions stay whole until the one call that swaps them.
bool putInPlace(const fs::path& fresh, const fs::path& target, bool swap) {
    if (swap) return ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
    return ::rename(fresh.c_str(), target.c_str()) == 0;
}

}  // namespace

FolderReplacement replaceFolderAtomically(const std::string& destination, const FolderFill& fill) {
    const fs::path target = fs::absolute(fs::path(destination)).lexically_normal();
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(target, ec));
    if (exists && !fs::is_directory(target, ec)) return FolderReplacement::SomethingElseInTheWay;
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".saving-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return FolderReplacement::FolderNotWritable;
    const FreshFolder fresh{fs::path(pattern)};
    ::chmod(fresh.path().c_str(), 0755);
    if (!fill(fresh.path(), exists ? std::optional<fs::path>(target) : std::nullopt))
        return FolderReplacement::FillFailed;
    if (!putInPlace(fresh.path(), target, exists)) return FolderReplacement::NotPutInPlace;
    syncFolder(target.parent_path().string());
    return FolderReplacement::Replaced;
}

std::string describeFolderReplacement(FolderReplacement result) {
    switch (result) {
        case FolderReplacement::SomethingElseInTheWay: return "a file of another kind is in the way";
        case FolderReplacement::FolderNotWritable: return "the folder cannot be written to";
        case FolderReplacement::NotPutInPlace: return "the new version could not be put in place";
        case FolderReplacement::Replaced:
        case FolderReplacement::FillFailed: break;
    }
    return {};
}

}  // namespace platform
