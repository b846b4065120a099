// The two name pools of the temporary area: files ("F%d" in "TF") and
// folders ("D%d" in "TD"). Returned names are reused first in, first out;
// numbers are never reused for a new name.
#include <sys/stat.h>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQTemporaryArea.h"
#include "shared/Support/Errors/VQTemporaryAreaState.h"

using vqtemporary::state;

namespace {

std::string lastComponent(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with its last component cut at the first ".".
std::string keyOf(const std::string& path) {
    // The search for a dot starts after the last slash because folder names may contain dots:
    // "/a.b/TF/F3.tar.gz" gives "/a.b/TF/F3".
    auto slash = path.rfind('/');
    auto start = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.find('.', start);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// The path with its last extension replaced by `extension`.
std::string withExtension(const std::string& path, const std::string& extension) {
    auto slash = path.rfind('/');
    auto start = slash == std::string::npos ? 0 : slash + 1;
    auto dot = path.rfind('.');
    // Only the last extension goes, so "/TF/F3.tar.gz" with "txt" becomes "/TF/F3.tar.txt". A dot
    // in a folder name or at the start of the file name does not count.
    std::string bare = dot != std::string::npos && dot > start ? path.substr(0, dot) : path;
    return extension.empty() ? bare : bare + "." + extension;
}

// The caller must hold conversionLock, which guards the counter. With the counter at 4 this gives
// D4 and leaves 5.
std::string nextFolderNameLocked(vqtemporary::State& s, const std::string& dir) {
    return dir + "/TD/D" + std::to_string(s.nextFolderNumber++);
}

}  // namespace

std::string VQTemporaryArea::checkOutTemporaryName() {
    // Both calls come before the guard: initializeTemporary() takes conversionLock itself, and the
    // mutex is not recursive.
    initializeTemporary();
    std::string dir = nameOfGlobalTemporaryDirectory();
    auto& s = state();
    std::lock_guard<std::mutex> guard(s.conversionLock);
    std::string name;
    if (!s.possibleConversionNames.empty()) {
        name = s.possibleConversionNames.take();
    } else {
        name = dir + "/TF/F" + std::to_string(s.nextFileNumber++);
    }
    // Only the name is reserved; no file is created here.
    s.outstandingConversionNames.insert(name);
    return name;
}

// The set of outstanding names holds the bare name, without the extension. Handing back "F3.txt"
// still works because keyOf() cuts it to "F3".
std::string VQTemporaryArea::checkOutTemporaryNameWithExtension(const std::string& extension) {
    std::string name = checkOutTemporaryName();
    return extension.empty() ? name : name + "." + extension;
}

bool VQTemporaryArea::stoppedUsingTemporaryFile(const std::optional<std::string>& path) {
    return stoppedUsingTemporaryFileAdditionalEndings(path, {});
}

// Returns false only for a name that is not checked out, and then deletes nothing. A missing path
// counts as success, and a failed delete is reported as a message but still returns true.
bool VQTemporaryArea::stoppedUsingTemporaryFileAdditionalEndings(const std::optional<std::string>& path,
                                                                  const std::vector<std::string>& endings) {
    if (!path) return true;
    const std::string key = keyOf(*path);
    auto& s = state();
    {
        std::lock_guard<std::mutex> guard(s.conversionLock);
        if (!s.outstandingConversionNames.count(key)) return false;
        for (const auto& ending : endings) vqtemporary::removeItem(withExtension(*path, ending));
        // The file goes before its name enters the pool, so the next user of the name cannot meet
        // old contents. A file that was never written counts as removed.
        if (!vqtemporary::removeItem(*path) && vqtemporary::exists(*path)) {
            // The name stays checked out: handing it out again would hand out the old file.
        } else {
            s.outstandingConversionNames.erase(key);
            s.possibleConversionNames.push(key);
            return true;
        }
    }
    // Posted after the lock is released, so the message centre does not run while the pools are
    // locked.
    VQMessageCenter::addMessageLongVersion(
        "Internal: Could not delete the file \"" + lastComponent(*path) + "\".",
        "When returning a temporary file, Could not delete the file \"" + *path + "\".");
    return true;
}

std::optional<std::string> VQTemporaryArea::checkOutTemporaryFolder() {
    initializeTemporary();
    std::string dir = nameOfGlobalTemporaryDirectory();
    auto& s = state();
    std::string name;
    {
        std::lock_guard<std::mutex> guard(s.conversionLock);
        if (!s.possibleFolderNames.empty()) {
            name = s.possibleFolderNames.take();
        } else {
            name = nextFolderNameLocked(s, dir);
        }
        s.outstandingFolderNames.insert(name);
    }
    // mkdir needs no lock, since the name is already marked outstanding and no other thread can be
    // given it.
    if (::mkdir(name.c_str(), 0777) == 0) return name;

    VQMessageCenter::addMessage("Internal error: Could not create a temporary folder - " + name);
    {
        std::lock_guard<std::mutex> guard(s.conversionLock);
        // The failed name leaves the outstanding set without joining the pool, so it is not tried
        // again. The retry takes a new number instead of a pooled name, which could also be
        // blocked.
        s.outstandingFolderNames.erase(name);
        name = nextFolderNameLocked(s, dir);
        s.outstandingFolderNames.insert(name);
    }
    if (::mkdir(name.c_str(), 0777) == 0) return name;

    VQMessageCenter::addMessage(
        "Could not create a temporary folder, check to make sure that the /var/tmp/ directory is writeable.");
    std::lock_guard<std::mutex> guard(s.conversionLock);
    s.outstandingFolderNames.erase(name);
    return std::nullopt;
}

void VQTemporaryArea::stoppedUsingTemporaryFolder(const std::optional<std::string>& path) {
    if (!path) return;
    auto& s = state();
    const char* problem = nullptr;
    {
        std::lock_guard<std::mutex> guard(s.conversionLock);
        // The path must match the checked-out name exactly; unlike files, nothing is cut off, so a
        // trailing slash makes it invalid.
        if (!s.outstandingFolderNames.count(*path)) {
            problem = "Internal error for conversion: Trying to hand back an invalid folder.";
        } else {
            s.outstandingFolderNames.erase(*path);
            s.possibleFolderNames.push(*path);
            deleteDirectory(*path);
            if (vqtemporary::exists(*path)) {
                // The lock has been held since the push, so the newest entry is still this folder.
                // A folder that could not be removed ends up in neither set, and its name is not
                // handed out again.
                s.possibleFolderNames.dropNewest();
                problem = "Internal Error: Could not remove a temporary folder";
            }
        }
    }
    if (problem) VQMessageCenter::addMessage(std::string(problem));
}
