/*
 * Watches the folder of a data file and decides, at each batch of events, whether to reload the
 * file whole, read what was appended, or do nothing. monitorFile records the state of the file and
 * its ".sync" companion; checkFileUpdate compares against those records, updates them and calls
 * the actions.
 */
#include "app/Model/Columns/GroupFromFile/KRQXBinFileWatch.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/FileWatcher/FileWatcher.h"
#include "shared/Support/DataStorage/VQDataFileBinary.h"

namespace {
// Bursts of writes within this time make one batch.
constexpr auto kLatency = std::chrono::milliseconds(100);
}  // namespace

KRQXBinFileWatch::KRQXBinFileWatch(Actions actions) : actions_(std::move(actions)) {}
KRQXBinFileWatch::~KRQXBinFileWatch() = default;

bool KRQXBinFileWatch::isWatching() const { return watcher_ && watcher_->isWatching(); }

std::optional<std::string> KRQXBinFileWatch::syncPathFor(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string ending = p.extension().string();
    if (ending != ".qxbin" && ending != ".qxtable") return std::nullopt;
    // "run.qxbin" gives "run.sync" in the same folder.
    return std::filesystem::path(p).replace_extension(".sync").string();
}

std::optional<KRQXBinFileWatch::Attributes> KRQXBinFileWatch::attributesOf(const std::string& path) {
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
    return Attributes{int64_t(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec, int64_t(s.st_size)};
}

void KRQXBinFileWatch::monitorFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        disconnectStream();
        return;
    }
    if (isWatching() && file_ == path) return;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Another file in the same folder keeps the running watch, since the callback looks at file_
    // when it fires; just the records to compare with are taken anew.
    const bool keep = isWatching() && folder_ == folder;
    if (!keep) disconnectStream();
    folder_ = folder;
    file_ = path;
    // Taken before the watch starts, so a write in between still differs from the record at the
    // next event.
    fileInformation_ = attributesOf(path);
    syncFile_ = syncPathFor(path);
    syncInformation_ = syncFile_ ? attributesOf(*syncFile_) : std::nullopt;
    if (keep) return;
    watcher_ = std::make_unique<platform::FileWatcher>();
    // A watch that cannot start leaves the group to reload on request only.
    watcher_->start(folder_.empty() ? "." : folder_, [this](const std::vector<std::string>&) { checkFileUpdate(); },
                    kLatency);
}

void KRQXBinFileWatch::disconnectStream() {
    watcher_.reset();
    folder_.clear();
    file_.clear();
    syncFile_.reset();
    fileInformation_.reset();
    syncInformation_.reset();
}

void KRQXBinFileWatch::checkFileUpdate() {
    if (file_.empty()) return;
    const std::optional<Attributes> now = attributesOf(file_);
    if (!now) return;
    std::optional<Attributes> sync;
    bool syncRead = false;
    // The watch covers the folder, so events for other files arrive here too. With the data file
    // unchanged, the check goes on just when the companion's modification time is new.
    if (fileInformation_ && *now == *fileInformation_) {
        if (!syncFile_) return;
        sync = attributesOf(*syncFile_);
        syncRead = true;
        if (!sync || (syncInformation_ && syncInformation_->modified == sync->modified)) return;
    }
    fileInformation_ = now;
    if (VQDataFileBinary::fileEndsWithAnIndex(file_)) {
        if (actions_.reloadWhole) actions_.reloadWhole();
        return;
    }
    if (!syncFile_) return;
    if (!syncRead) sync = attributesOf(*syncFile_);
    if (!sync) {
        syncInformation_.reset();
        return;
    }
    // The file changed but its companion did not, so nothing is read yet. fileInformation_ is
    // already up to date, and a later rewrite of the companion gets through by the unchanged-file
    // branch above.
    if (syncInformation_ && syncInformation_->modified == sync->modified) {
        syncInformation_ = sync;
        return;
    }
    std::ifstream in(*syncFile_, std::ios::binary);
    unsigned char bytes[8] = {};
    if (!in || !in.read(reinterpret_cast<char*>(bytes), 8)) {
        syncInformation_ = sync;
        return;
    }
    uint64_t declared = 0;
    // The length is stored lowest byte first: bytes 0, 1 and then six zeros give 256.
    for (int i = 7; i >= 0; --i) declared = declared << 8 | bytes[i];
    // Whatever the companion declares, the read stops at the file's end: a
    // length of 0, a negative one or one past the end reads to the end.
    int64_t until = int64_t(declared);
    if (until <= 0 || until > now->size) until = -1;
    const int answer = actions_.readAppended ? actions_.readAppended(until) : 0;
    // A negative answer asks for a whole reload; 0, also used when no readAppended is set, does
    // not.
    if (answer < 0 && actions_.reloadWhole) actions_.reloadWhole();
    syncInformation_ = sync;
}
