/*
 * Picks a reader for a folder or an archive and carries out its listing, path lookup and reading.
 * Names given by callers pass isSafeRelativePath before disk or archive is touched, and most
 * failures come back as none. The folder reader works on the disk directly. The archive readers
 * hold accessLock_ around their calls to the archive library and use the temporary folder as a
 * cache: what resolvedPath unpacks there, dataFromPath later reads without opening the archive.
 */
#include "app/Foundation/Utilities/Folders/VQFolderContainer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Archive/Archive.h"
#include "platform/Files/AtomicFile.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/VQStringAdditions.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"
#include "shared/Variables/0D/FileName/VQContainerFolder.h"

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const std::string& end) {
    // The length test comes first because the subtraction would wrap around for a name shorter
    // than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// An empty file gives an empty vector; none means that it is not a regular file or could not be
// read.
std::optional<VQFolderContainer::Bytes> readWholeFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    VQFolderContainer::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

VQFolderContainer::~VQFolderContainer() = default;

VQFolderContainer::Ptr VQFolderContainer::createWithPath(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return nullptr;
    if (fs::is_directory(path, ec)) return VQFolderContainerFromFolder::initWithFolder(path);
    // Tar endings are matched on the whole name, since extension() sees only ".gz" in
    // "data.tar.gz".
    const std::string last = platform::asciiLowercase(fs::path(path).filename().string());
    for (const char* ending : {".tar", ".tar.gz", ".tgz", ".tar.bz2", ".tar.z"})
        if (endsWith(last, ending)) return VQFolderContainerFromTar::initWithTar(path);
    if (platform::asciiLowercase(fs::path(path).extension().string()) == ".zip") return VQFolderContainerFromZip::initWithZip(path);
    return nullptr;
}

std::optional<std::vector<std::string>> VQFolderContainer::contentOfFolder() { return std::nullopt; }
std::optional<std::string> VQFolderContainer::resolvedPath(const std::string&) { return std::nullopt; }
std::optional<VQFolderContainer::Bytes> VQFolderContainer::dataFromPath(const std::string&) { return std::nullopt; }

bool VQFolderContainer::listedBefore(const std::string& a, const std::string& b) {
    const VQComparisonResult order = finderCompare(a, b);
    if (order != VQComparisonResult::same) return order == VQComparisonResult::ascending;
    // The byte comparison makes the order total: "A.txt" and "a.txt" tie above, and "A.txt" goes
    // first. Only identical names remain equal, which the duplicate removal in the archive listing
    // depends on.
    return a < b;
}

bool VQFolderContainer::isSafeRelativePath(const std::string& relativePath) {
    bool safe = !relativePath.empty() && relativePath.front() != '/' && relativePath.find('\0') == std::string::npos;
    // Whole components are compared, so "a/../b" is refused while "a..b/c" passes.
    for (const auto& part : fs::path(relativePath))
        if (part == "..") safe = false;
    if (!safe) VQMessageCenter::seriousErrorMessage("Error - " + relativePath);
    return safe;
}

// ---- a folder on disk ----

std::shared_ptr<VQFolderContainerFromFolder> VQFolderContainerFromFolder::initWithFolder(const std::string& folder) {
    return std::make_shared<VQFolderContainerFromFolder>(folder);
}

std::optional<std::vector<std::string>> VQFolderContainerFromFolder::contentOfFolder() {
    return folderContent(pathName_, true);
}

std::optional<std::string> VQFolderContainerFromFolder::resolvedPath(const std::string& relativePath) {
    if (!isSafeRelativePath(relativePath)) return std::nullopt;
    // Existence is not checked here: a missing file still gets a path, and dataFromPath then
    // returns none for it.
    return (fs::path(pathName_) / relativePath).string();
}

std::optional<VQFolderContainer::Bytes> VQFolderContainerFromFolder::dataFromPath(const std::string& relativePath) {
    auto path = resolvedPath(relativePath);
    return path ? readWholeFile(*path) : std::nullopt;
}

std::vector<std::string> VQFolderContainerFromFolder::folderContent(const std::string& folder, bool goIntoSubFolders) {
    std::vector<std::string> list;
    // The depth counts levels of subfolders still allowed: 0 lists only the folder's own files.
    // The walk appends in whatever order the file system gives, hence the sort afterwards.
    folderContentBaseNameDownToDepth(folder, std::nullopt, goIntoSubFolders ? 10 : 0, list);
    std::sort(list.begin(), list.end(), listedBefore);
    return list;
}

void VQFolderContainerFromFolder::folderContentBaseNameDownToDepth(const std::string& folder,
                                                                   const std::optional<std::string>& baseName,
                                                                   int32_t depth, std::vector<std::string>& addToList) {
    std::error_code ec;
    // With the error code a folder that cannot be opened adds nothing instead of throwing, and a
    // failed step ends the walk with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Skipping a hidden folder leaves out everything below it too.
        if (name.empty() || name[0] == '.') continue;
        // A separate code, because an error put into ec would end the loop instead of skipping one
        // entry.
        std::error_code statusError;
        const auto status = fs::status(it->path(), statusError);  // links followed: a dangling one is skipped
        if (statusError || !fs::exists(status)) continue;
        const std::string relative = baseName ? *baseName + "/" + name : name;
        if (fs::is_directory(status)) {
            // Since links are followed, a link to a parent folder could recurse without end; the
            // falling depth stops it.
            if (depth > 0) folderContentBaseNameDownToDepth(it->path().string(), relative, depth - 1, addToList);
        } else {
            addToList.push_back(relative);
        }
    }
}

// ---- zip and tar archives ----

VQFolderContainerFromArchive::VQFolderContainerFromArchive(std::string archive) : archivePath_(std::move(archive)) {
    // The folder is made at once, but files reach it only through resolvedPath.
    tempFolder_ = VQContainerFolder::createWithTemporaryFolder(VQContainerFileName::checkOutTemporaryFolder());
}

std::string VQFolderContainerFromArchive::temporaryFolder() const {
    // An empty string stands for no temporary folder, and the callers test for it.
    return tempFolder_ ? tempFolder_->folderName() : std::string();
}

std::optional<std::vector<std::string>> VQFolderContainerFromArchive::contentOfFolder() {
    platform::Archive::ListResult listed;
    {
        // The lock covers only the library call; the filtering below works on a local result.
        std::lock_guard<std::mutex> guard(accessLock_);
        listed = platform::Archive::list(archivePath_);
    }
    // An archive past the unpacking limits is not listed either: say why.
    if (listed.limitExceeded) VQMessageCenter::addMessage(listed.error);
    std::vector<std::string> names;
    for (const auto& e : listed.entries) {
        // Only plain files are listed, so links inside the archive are never offered by name.
        if (e.isDirectory || e.isSymlink || e.isHardlink || e.name.empty() || e.name.back() == '/') continue;
        // macOS puts its metadata copies of files under this folder when it makes a zip.
        if (e.name.rfind("__MACOSX/", 0) == 0) continue;
        const std::string last = fs::path(e.name).filename().string();
        if (last.empty() || last[0] == '.') continue;
        if (e.name.find("..") != std::string::npos || e.name.front() == '/') {
            VQMessageCenter::seriousErrorMessage("Error - " + e.name);
            continue;
        }
        names.push_back(e.name);
    }
    std::sort(names.begin(), names.end(), listedBefore);
    // An archive can hold the same name more than once. Sorting has made the copies neighbours, as
    // unique needs.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<VQFolderContainer::Bytes> VQFolderContainerFromArchive::dataFromPath(const std::string& relativePath) {
    if (!isSafeRelativePath(relativePath)) return std::nullopt;
    const std::string folder = temporaryFolder();
    // A copy already unpacked is preferred; if there is none, or it cannot be read, the archive is
    // asked.
    if (!folder.empty())
        if (auto extracted = readWholeFile(fs::path(folder) / relativePath)) return extracted;
    std::lock_guard<std::mutex> guard(accessLock_);
    auto read = platform::Archive::readEntry(archivePath_, relativePath, platform::Archive::configuredLimits().maxTotalBytes);
    if (!read.ok) return std::nullopt;
    return std::move(read.bytes);
}

std::optional<std::string> VQFolderContainerFromArchive::resolvedPath(const std::string& relativePath) {
    if (!isSafeRelativePath(relativePath)) return std::nullopt;
    const std::string folder = temporaryFolder();
    if (folder.empty()) return std::nullopt;
    const fs::path result = fs::path(folder) / relativePath;
    std::error_code ec;
    // A file is unpacked once: later calls return the existing copy without reading the archive.
    if (fs::exists(result, ec)) return result.string();
    std::lock_guard<std::mutex> guard(accessLock_);
    auto read = platform::Archive::readEntry(archivePath_, relativePath, platform::Archive::configuredLimits().maxTotalBytes);
    if (!read.ok) return result.string();  // nothing of that name: the path does not exist
    // For "a/b/c.txt" the folders "a/b" must exist before the file can be written.
    fs::create_directories(result.parent_path(), ec);
    std::string why;
    // If the folders could not be made the write is not tried, so the reason comes from ec;
    // otherwise it comes from why.
    if (ec || !platform::AtomicFile::writeWhole(result.string(), read.bytes.data(), read.bytes.size(), &why))
        VQMessageCenter::addMessageLongVersion("Could not unpack \"" + relativePath + "\".",
                                               ec ? ec.message() : why);
    // The path is returned even after a reported failure, so a result does not prove that the file
    // exists.
    return result.string();
}

std::shared_ptr<VQFolderContainerFromZip> VQFolderContainerFromZip::initWithZip(const std::string& archive) {
    return std::make_shared<VQFolderContainerFromZip>(archive);
}

std::shared_ptr<VQFolderContainerFromTar> VQFolderContainerFromTar::initWithTar(const std::string& archive) {
    // Zip and tar readers differ only in type; all their work is done in
    // VQFolderContainerFromArchive.
    return std::make_shared<VQFolderContainerFromTar>(archive);
}
