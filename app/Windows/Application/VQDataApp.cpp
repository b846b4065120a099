/*
 * Answers process-wide questions from two function-local statics: a processor count in an atomic
 * and the resource folder's path behind a mutex. The constructor fills the count, while
 * libraryFolder() builds on whatever setBundleFolder() last stored, so the folder has to be set
 * first. An open-address event is reduced to a string and handed to the virtual
 * handleURLRequestString().
 */
#include "app/Windows/Application/VQDataApp.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {
std::atomic<int64_t>& cachedProcessors() {
    static std::atomic<int64_t> count{0};
    return count;
}
std::mutex& bundleLock() {
    static std::mutex m;
    return m;
}
std::string& bundle() {
    static std::string folder;
    return folder;
}
}  // namespace

// hardware_concurrency() may answer 0 when the count is unknown; the floor of 1 also keeps 0 free
// to mean "not asked yet" in the cache.
int64_t numcpu() { return std::max<int64_t>(1, int64_t(std::thread::hardware_concurrency())); }

VQDataApp::VQDataApp() { howManyProcessors(); }

int64_t VQDataApp::howManyProcessors() {
    int64_t n = cachedProcessors().load();
    if (n == 0) {
        n = numcpu();
        cachedProcessors().store(n);
    }
    return n;
}

std::string VQDataApp::nameOfTempDirectory() { return VQTemporaryArea::nameOfGlobalTemporaryDirectory(); }

void VQDataApp::setBundleFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(bundleLock());
    bundle() = folder;
}

std::string VQDataApp::bundleFolder() {
    std::lock_guard<std::mutex> guard(bundleLock());
    return bundle();
}

std::string VQDataApp::libraryFolder() {
    const std::string folder = bundleFolder();
    // Otherwise an unset folder would give the relative path "Contents/Library", resolved against
    // the working directory.
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / "Contents" / "Library").string();
}

// ---- requests from other programs ----

void VQDataApp::getUrlWithReplyEvent(const platform::PropertyList& event) {
    const platform::PropertyList* address = event.isDictionary() ? event.get("----") : nullptr;
    handleURLRequestString(address && address->isString() ? address->asString() : std::string());
}

std::optional<std::string> VQDataApp::handleURLRequestString(const std::string&) {
    VQMessageCenter::addMessage("Should have overwritten this");
    return std::nullopt;
}
