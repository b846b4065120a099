/*
 * Ties a folder on disk to the lifetime of a shared value and unpacks archives into it on worker
 * threads. Each unpacking is a numbered task in a list; its worker extracts, reports problems and
 * posts the number to the main run loop, where the task is taken off, the listing reread and the
 * delegate told. The mutex guards the task list and the content list. Workers hold only a weak
 * reference, and the destructor cancels and joins those still listed before the folder is removed.
 */
#include "shared/Variables/0D/FileName/VQContainerFolder.h"

#include <algorithm>
#include <filesystem>

#include "platform/Archive/Archive.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Text/AsciiCase.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace fs = std::filesystem;

namespace {

// One message for each kind of refused entry, naming the entries in its long
// text. Entries that could not be written are told by the error message.
void reportRefusals(const std::string& archivePath, const std::vector<platform::Archive::RefusedEntry>& refused) {
    using R = platform::Archive::Refusal;
    static const std::pair<R, const char*> kTexts[] = {
        {R::Outside, "Refused to unpack entries that would land outside the folder."},
        {R::ArchiveItself, "Refused to unpack entries that would replace the archive itself."},
        {R::Device, "Refused to unpack device entries."},
        {R::Fifo, "Refused to unpack FIFO entries."},
        {R::Socket, "Refused to unpack socket entries."},
        {R::HardLink, "Refused to unpack hard links."},
        {R::Unsupported, "Refused to unpack entries of an unsupported kind."},
    };
    // A pass for each kind groups the names under one message: "a" and "b" refused as Outside in
    // x.zip give the long text "Archive x.zip: a, b". Kinds without refused entries add no
    // message.
    for (const auto& [reason, text] : kTexts) {
        std::string names;
        for (const auto& r : refused)
            if (r.reason == reason) names += (names.empty() ? "" : ", ") + r.name;
        if (!names.empty()) VQMessageCenter::addMessageLongVersion(text, "Archive " + archivePath + ": " + names);
    }
}

}  // namespace

// The one flag sets both properties: a temporary folder is also one this value must give up at its
// end.
VQContainerFolder::Ptr VQContainerFolder::initWithNameTemporaryFolder(const std::string& path, bool temporaryFolder) {
    return std::make_shared<VQContainerFolder>(path, temporaryFolder, temporaryFolder);
}

VQContainerFolder::Ptr VQContainerFolder::initWithNameDeleteWhenReleased(const std::string& path,
                                                                         bool deleteWhenReleased) {
    // Not marked temporary, so the destructor deletes the directory itself instead of handing it
    // back to VQTemporaryArea.
    return std::make_shared<VQContainerFolder>(path, false, deleteWhenReleased);
}

VQContainerFolder::Ptr VQContainerFolder::createWithTemporaryFolder(const Text& path) {
    if (!path || path->empty()) return nullptr;
    return initWithNameTemporaryFolder(*path, true);
}

VQContainerFolder::Ptr VQContainerFolder::createWithFolderDeleteWhenReleased(const Text& path,
                                                                             bool deleteWhenReleased) {
    if (!path || path->empty()) return nullptr;
    return initWithNameDeleteWhenReleased(*path, deleteWhenReleased);
}

VQContainerFolder::VQContainerFolder(std::string path, bool temporaryFolder, bool responsible)
    : folderName_(std::move(path)), temporaryFolder_(temporaryFolder), responsibleForRemovingFolder_(responsible) {}

VQContainerFolder::~VQContainerFolder() {
    std::vector<PendingTask> dangling;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The tasks are moved out so that the joins below run without the lock.
        if (pendingTasks_) dangling = std::move(*pendingTasks_);
    }
    if (!dangling.empty()) {
        VQMessageCenter::addMessage("Dangling tasks");
        // Nothing may still write into the folder once it is gone.
        for (auto& t : dangling) t.cancelled->store(true);
        // Joined in a second loop, after the flags are all set, so the workers wind down together
        // and not one after another.
        for (auto& t : dangling)
            if (t.worker.joinable()) t.worker.join();
    }
    if (!responsibleForRemovingFolder_) return;
    // A folder from the temporary area is handed back there; other folders are deleted from disk
    // below.
    if (temporaryFolder_) {
        VQTemporaryArea::stoppedUsingTemporaryFolder(folderName_);
        return;
    }
    std::error_code ec;
    fs::remove_all(folderName_, ec);
    if (ec) VQMessageCenter::addMessage("Internal Error: Could not remove a temporary folder");
}

std::vector<std::string> VQContainerFolder::entries() const {
    std::lock_guard<std::mutex> guard(lock_);
    // Returns a copy, so a caller can walk it while another thread changes the list.
    return contentList_;
}

void VQContainerFolder::addedFileName(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    // Appended as given, with no check for duplicates or for the file on disk; the next
    // refreshContent replaces the whole list.
    contentList_.push_back(name);
}

void VQContainerFolder::refreshContent() {
    std::vector<std::string> names;
    std::error_code ec;
    // Reads without the lock, as disk access may be slow. The error code forms do not throw on a
    // missing folder, which simply gives an empty list. Subfolders are listed by name but not
    // entered.
    for (fs::directory_iterator it(folderName_, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    std::lock_guard<std::mutex> guard(lock_);
    contentList_ = std::move(names);
}

size_t VQContainerFolder::pendingTaskCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    // A task counts until taskEnded has run, even if its worker has already finished.
    return pendingTasks_ ? pendingTasks_->size() : 0;
}

bool VQContainerFolder::canUncompress(const std::string& archivePath) {
    const std::string name = platform::asciiLowercase(fs::path(archivePath).filename().string());
    for (const char* ending : {".zip", ".tar", ".tgz", ".tar.gz", ".tbz2", ".tar.bz2", ".txz", ".tar.xz"}) {
        std::string e(ending);
        // Judges by name alone. "Data.TAR.GZ" is lowercased and matches ".tar.gz" from position 4;
        // a bare ".zip" fails because something must stand before the ending.
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

void VQContainerFolder::uncompressFileDelegate(const std::string& archivePath,
                                               std::shared_ptr<VQUncompressDelegate> delegate) {
    // Held until the task is in the list: a quick worker's taskEnded needs this lock, so it cannot
    // look for the task too early.
    std::lock_guard<std::mutex> guard(lock_);
    if (!pendingTasks_) pendingTasks_.emplace();
    if (!canUncompress(archivePath)) {
        // No task is made on this path, so the delegate is not called.
        VQMessageCenter::seriousErrorMessage("Unsupported ending");
        return;
    }
    // Tasks are found by number because positions in the list shift when others are erased.
    uint64_t task = nextTask_++;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // With a strong reference the worker could be the last owner, and the destructor would then
    // run on the worker and try to join itself.
    std::weak_ptr<VQContainerFolder> weakSelf = weak_from_this();
    std::string destination = folderName_;
    std::thread worker([archivePath, destination, cancelled, weakSelf, task] {
        platform::Archive::ExtractOptions options;  // the limits come from the settings
        options.shouldContinue = [cancelled](const std::string&) { return !cancelled->load(); };
        platform::Archive::ExtractResult result = platform::Archive::extract(archivePath, destination, options);
        reportRefusals(archivePath, result.refused);
        if (result.limitExceeded)
            VQMessageCenter::addMessageLongVersion(
                "Refused to unpack an archive that is larger than the unpacking limits allow.",
                archivePath + ": " + result.error);
        else if (!result.ok && !cancelled->load())
            VQMessageCenter::addMessageLongVersion("Could not unpack the archive.", archivePath + ": " + result.error);
        // The flag is set only by the destructor, so there is no folder left to report to.
        if (cancelled->load()) return;
        platform::RunLoop::main().perform([weakSelf, task] {
            if (auto self = weakSelf.lock()) self->taskEnded(task);
        });
    });
    pendingTasks_->push_back(PendingTask{task, std::move(delegate), std::move(worker), cancelled});
}

void VQContainerFolder::taskEnded(uint64_t task) {
    PendingTask ended;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (!pendingTasks_) return;
        auto it = std::find_if(pendingTasks_->begin(), pendingTasks_->end(),
                               [task](const PendingTask& t) { return t.task == task; });
        if (it == pendingTasks_->end()) return;
        // Moved out under the lock, then handled without it, because refreshContent takes the same
        // non-recursive mutex and the delegate may call back into the folder.
        ended = std::move(*it);
        pendingTasks_->erase(it);
    }
    if (ended.worker.joinable()) ended.worker.join();
    refreshContent();
    // Also reached when unpacking failed; the delegate gets just the folder, whose list has been
    // reread by now.
    if (ended.delegate) ended.delegate->finishedCompressingFileInside(shared_from_this());
}
