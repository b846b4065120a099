// The index side of the document search: gathering the documents, indexing
// their texts through the cache file, and following saves and moves.
#include "app/Document/Search/KRDocument_SearchAllFiles.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/Text/NaturalOrder.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "platform/Workspace/Workspace.h"

namespace {

using platform::PropertyList;
namespace fs = std::filesystem;

// Guards sharedSearch(), which create() sets and shared() reads.
std::mutex& sharedLock() {
    static std::mutex m;
    return m;
}
// Weak, so that this reference does not keep the search alive; shared() gives null once the last
// owner has let go.
std::weak_ptr<KRDocument_SearchAllFiles>& sharedSearch() {
    static std::weak_ptr<KRDocument_SearchAllFiles> search;
    return search;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

KRDocument_SearchAllFiles::KRDocument_SearchAllFiles() {
    const char* home = std::getenv("HOME");
    // Without HOME the home folder is an empty path.
    home_ = home ? home : "";
}

KRDocument_SearchAllFiles::~KRDocument_SearchAllFiles() {
    // Only create() registers an observer; an object made otherwise has none to remove.
    if (observer_) platform::NotificationCenter::defaultCenter().removeObserver(observer_);
}

// The way to make a search that follows saves. The shared ownership is also what weak_from_this
// needs in the background steps. The latest search created is the one shared() returns.
std::shared_ptr<KRDocument_SearchAllFiles> KRDocument_SearchAllFiles::create() {
    auto search = std::make_shared<KRDocument_SearchAllFiles>();
    // The observer holds the search weakly: a strong reference would keep it alive, and the
    // destructor that removes the observer would not run.
    std::weak_ptr<KRDocument_SearchAllFiles> weak = search;
    search->observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        search.get(), "KRDocumentSaved", nullptr, [weak](const platform::Notification& n) {
            auto self = weak.lock();
            // The pointer form gives null for a payload of another type, and the notification is
            // then ignored.
            const auto* info = std::any_cast<std::map<std::string, std::string>>(&n.userInfo);
            if (!self || !info) return;
            // Saves may be announced off the main thread; the search state is the main thread's.
            if (platform::RunLoop::main().isLoopThread())
                self->documentWasSaved(*info);
            else
                platform::RunLoop::main().perform([weak, copy = *info] {
                    // Works on a copy of the payload, since the notification may be gone when the
                    // main loop gets here, and locks again because the search may be gone too.
                    if (auto s = weak.lock()) s->documentWasSaved(copy);
                });
        });
    std::lock_guard<std::mutex> guard(sharedLock());
    sharedSearch() = search;
    return search;
}

std::shared_ptr<KRDocument_SearchAllFiles> KRDocument_SearchAllFiles::shared() {
    std::lock_guard<std::mutex> guard(sharedLock());
    return sharedSearch().lock();
}

// A path set explicitly wins. An empty result, when there is no support folder, means to work
// without a cache: nothing is read and nothing written.
std::string KRDocument_SearchAllFiles::cacheFile() const {
    if (!cacheFile_.empty()) return cacheFile_;
    auto support = platform::Workspace::applicationSupportFolder();
    return support ? (fs::path(*support) / "Ambrel" / kCacheFileName).string() : std::string();
}

bool KRDocument_SearchAllFiles::pathOrder(const Entry& a, const Entry& b) {
    return platform::compareNatural(a.fullFileName(), b.fullFileName()) < 0;
}

// A cache that is missing, is no dictionary or carries another version counts as empty, so records
// of an older layout are not used.
PropertyList KRDocument_SearchAllFiles::knownRecords(const std::optional<PropertyList>& cache) {
    const PropertyList* version = cache && cache->isDictionary() ? cache->get("") : nullptr;
    if (!version || !version->isString() || version->asString() != kCacheVersion) return PropertyList::dictionary();
    return *cache;
}

// The program's own documents (the template, autosaves, recovered copies)
// live in the application-support folder, as the libraries' do: not among
// the user's.
bool KRDocument_SearchAllFiles::insideLibrary(const std::string& path) const {
    // The slash at the end keeps a sibling such as "Library2" from matching.
    if (startsWith(path, (fs::path(home_) / "Library").string() + "/")) return true;
    const std::optional<std::string> support = platform::Workspace::applicationSupportFolder();
    return support && startsWith(path, (fs::path(*support) / "Ambrel").string() + "/");
}

// Every document below the home folder; a package is not looked into, links
// are not followed, unreadable folders are passed over.
std::vector<std::string> KRDocument_SearchAllFiles::gather(const std::string& home) {
    std::vector<std::string> paths;
    std::error_code ec;
    // If the home folder cannot be opened, the iterator equals end and the result is empty. An
    // error while advancing ends the walk with the paths found so far.
    fs::recursive_directory_iterator it(home, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string extension = path.extension().string();
        std::error_code typeError;
        // The two kinds differ on disk: .ambrl must be a folder, .ambrls an ordinary file.
        // Anything else with these extensions is passed over.
        if (extension == ".ambrl" && it->is_directory(typeError)) {
            paths.push_back(path.string());
            // Has to be set before the increment, which would otherwise enter the package.
            it.disable_recursion_pending();
        } else if (extension == ".ambrls" && it->is_regular_file(typeError)) {
            paths.push_back(path.string());
        }
    }
    return paths;
}

// First of two background steps: gather paths, then index them. Each hands its result to the main
// loop, which starts the next, so the members are changed on the main thread only.
void KRDocument_SearchAllFiles::findAllFilesOnDisk() {
    // A request during either step is dropped; two runs would otherwise overwrite each other's
    // flags and list.
    if (updatingListOfFiles_ || updatingIndex_) return;
    listOfFilesIsUpToDate_ = false;
    updatingListOfFiles_ = true;
    std::weak_ptr<KRDocument_SearchAllFiles> weak = weak_from_this();
    // The thread gets a copy of the home path and no strong reference, so the search may be
    // destroyed while the disk is walked.
    std::thread([weak, home = home_] {
        auto paths = gather(home);
        platform::RunLoop::main().perform([weak, paths = std::move(paths)]() mutable {
            if (auto self = weak.lock()) self->queryDidFinishGathering(std::move(paths));
        });
    }).detach();
}

void KRDocument_SearchAllFiles::queryDidFinishGathering(std::vector<std::string> paths) {
    listOfFilesIsUpToDate_ = true;
    updatingListOfFiles_ = false;
    std::vector<Entry> list;
    for (const auto& path : paths)
        if (!insideLibrary(path))
            if (auto entry = Entry::initWithName(path)) list.push_back(std::move(*entry));
    indexIsUpToDate_ = false;
    updatingIndex_ = true;
    std::weak_ptr<KRDocument_SearchAllFiles> weak = weak_from_this();
    // The thread owns the list until it hands it back, and the cache path is worked out beforehand
    // on the calling thread. everyFileAvailable_ stays usable meanwhile.
    std::thread([weak, list = std::move(list), cache = cacheFile()]() mutable {
        const auto start = std::chrono::steady_clock::now();
        const PropertyList known =
            knownRecords(cache.empty() ? std::nullopt : platform::PropertyListCodec::readFile(cache));
        // Starts with the version alone; the entries add their records to it, and it replaces the
        // cache file as a whole.
        auto updated = PropertyList::dictionary({{"", PropertyList::string(kCacheVersion)}});
        int64_t read = 0;
        for (auto& entry : list) {
            bool changed = false;
            entry.updateIndexBasedOnKnownUpdatedInfoChanged(known, &updated, changed);
            // Adds 1 for each changed entry, so read counts documents, not bytes.
            read += changed;
        }
        // When no entry changed, the cache file is left as it is, even if documents have
        // disappeared since.
        if (!list.empty() && read > 0 && !cache.empty()) {
            std::error_code ec;
            fs::create_directories(fs::path(cache).parent_path(), ec);
            platform::PropertyListCodec::writeFile(cache, updated, platform::PropertyListCodec::Format::Binary);
        }
        std::sort(list.begin(), list.end(), pathOrder);
        char seconds[32];
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Writes six significant digits whatever the locale, so 1.234567 becomes 1.23457. No
        // terminating zero is written, hence the string made from two pointers.
        auto end = std::to_chars(seconds, seconds + sizeof seconds, spent, std::chars_format::general, 6).ptr;
        platform::SystemLog::note("Time to index files = " + std::string(seconds, end));
        platform::RunLoop::main().perform([weak, list = std::move(list), read]() mutable {
            if (auto self = weak.lock()) self->doneWithUpdatingIndex(std::move(list), read);
        });
    }).detach();
}

void KRDocument_SearchAllFiles::doneWithUpdatingIndex(std::vector<Entry> list, int64_t read) {
    indexIsUpToDate_ = true;
    updatingIndex_ = false;
    indexedOnce_ = true;
    documentsRead_ = read;
    everyFileAvailable_ = std::move(list);
    // The table starts with all documents, so the search that follows needs only moves and
    // removals: with A B C and the result B C, B moves from 1 to 0, C from 2 to 1, and row 2 is
    // removed.
    entriesInResultTable_.clear();
    for (const auto& entry : everyFileAvailable_) entriesInResultTable_.push_back(entry.fullFileName());
    updateSearch();
}

// Only notes the paths in the three sets; applyPendingChanges does the work later. One
// notification may carry several kinds, as a move does with a new and a removed path.
void KRDocument_SearchAllFiles::documentWasSaved(const std::map<std::string, std::string>& info) {
    if (!indexedOnce_) return;
    bool recorded = false;
    const std::pair<const char*, std::set<std::string>*> kinds[] = {
        {"Changed URL", &filesMightChange_}, {"New URL", &filesMightBeAdded_}, {"Removed URL", &filesMightHaveGone_}};
    for (const auto& [key, set] : kinds) {
        auto found = info.find(key);
        if (found == info.end()) continue;
        std::string path = found->second;
        if (startsWith(path, "file://")) path.erase(0, 7);
        if (path.empty() || startsWith(path, (fs::path(home_) / "Library").string())) continue;
        set->insert(path);
        recorded = true;
    }
    if (recorded) scheduleFileUpdate();
}

void KRDocument_SearchAllFiles::scheduleFileUpdate() {
    // Several saves before the callback share one pass. While the window is hidden the sets just
    // fill up, until bringWindowToFront applies them.
    if (!visible_ || waitingForCallback_) return;
    waitingForCallback_ = true;
    std::weak_ptr<KRDocument_SearchAllFiles> weak = weak_from_this();
    platform::RunLoop::main().perform([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the work, so that a save noted from then on can schedule another pass.
        self->waitingForCallback_ = false;
        self->applyPendingChanges();
    });
}

// Goes through the listed documents first and takes each path it meets out of the sets; what then
// remains in the changed and added sets is not listed yet and is treated as new.
void KRDocument_SearchAllFiles::applyPendingChanges() {
    if (filesMightChange_.empty() && filesMightBeAdded_.empty() && filesMightHaveGone_.empty()) return;
    bool refreshSelection = false;
    std::vector<Entry> kept;
    for (auto& entry : everyFileAvailable_) {
        const std::string& path = entry.fullFileName();
        // A document reported as new but already listed is only read again, which avoids a second
        // entry for it.
        if (filesMightBeAdded_.erase(path)) filesMightChange_.insert(path);
        const bool selected = entrySelected_ && *entrySelected_ == path;
        if (filesMightChange_.erase(path)) {
            entry.readNotes();
            refreshSelection |= selected;
        }
        if (filesMightHaveGone_.erase(path)) {
            std::error_code ec;
            // The report alone is not enough: a document that still exists on disk stays in the
            // list.
            if (!fs::exists(path, ec)) {
                if (selected) {
                    refreshSelection = true;
                    entrySelected_.reset();
                }
                continue;
            }
        }
        // path refers into entry and must not be used after this move.
        kept.push_back(std::move(entry));
    }
    everyFileAvailable_ = std::move(kept);
    // A changed document that is not in the list, such as one created since the last gathering,
    // joins the new ones.
    filesMightBeAdded_.insert(filesMightChange_.begin(), filesMightChange_.end());
    bool added = false;
    for (const auto& path : filesMightBeAdded_) {
        std::error_code ec;
        if (!startsWith(path, home_ + "/") || insideLibrary(path) || !fs::exists(path, ec)) continue;
        if (auto entry = Entry::initWithName(path)) {
            entry->readNotes();
            everyFileAvailable_.push_back(std::move(*entry));
            added = true;
        }
    }
    // Dropping entries keeps the order, so sorting is needed only after additions.
    if (added) std::sort(everyFileAvailable_.begin(), everyFileAvailable_.end(), pathOrder);
    // Paths that matched nothing or were refused go as well; kept, they would be tried again at
    // each pass.
    filesMightChange_.clear();
    filesMightBeAdded_.clear();
    filesMightHaveGone_.clear();
    // The rows must be renewed even when only texts changed, since a document may now match the
    // filter or no longer do so.
    updateSearch();
    if (refreshSelection) updateSelectedFileInformation();
}

// Works by path and does no harm when a pass over pending changes has already dropped the entry;
// the search then runs on the unchanged list.
void KRDocument_SearchAllFiles::fileWasMovedToTrash(const std::string& path) {
    everyFileAvailable_.erase(std::remove_if(everyFileAvailable_.begin(), everyFileAvailable_.end(),
                                             [&](const Entry& e) { return e.fullFileName() == path; }),
                              everyFileAvailable_.end());
    if (entrySelected_ && *entrySelected_ == path) {
        entrySelected_.reset();
        updateSelectedFileInformation();
    }
    updateSearch();
}
