// The process-wide list of data files and the cap on open streams.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/Files/AtomicFile.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"

class VQDataFileTracking {
public:
    static VQDataFileTracking& shared() {
        static VQDataFileTracking t;
        return t;
    }
    std::mutex lock;
    bool on = false;
    std::unordered_set<VQDataFile*> files;
    int64_t openCount = 0;
    std::function<double()> clock;

    // Closes open files idle longer than limit; the lock is held by the caller.
    void closeIdle(double limit, double now, VQDataFile* except) {
        for (VQDataFile* f : files) {
            if (f == except || !f->theFile_) continue;
            if (f->closeIfIdleLongerThan(limit, now)) --openCount;
        }
    }
};

namespace {
constexpr int64_t kCapStart = 191;
constexpr int64_t kCapSatisfied = 169;
constexpr int64_t kCapFinal = 181;
constexpr int64_t kCapKeep = 171;
const double kIdleLimits[] = {60, 30, 12, 5, 2};
}  // namespace

void VQDataFile::keepTrackOfDataFiles() {
    auto& t = VQDataFileTracking::shared();
    std::lock_guard<std::mutex> guard(t.lock);
    t.on = true;
}

bool VQDataFile::isTrackingDataFiles() {
    auto& t = VQDataFileTracking::shared();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.on;
}

int64_t VQDataFile::openStreamCount() {
    auto& t = VQDataFileTracking::shared();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.openCount;
}

int64_t VQDataFile::trackedFileCount() {
    auto& t = VQDataFileTracking::shared();
    std::lock_guard<std::mutex> guard(t.lock);
    return int64_t(t.files.size());
}

void VQDataFile::setClockForTesting(std::function<double()> secondsNow) {
    auto& t = VQDataFileTracking::shared();
    std::lock_guard<std::mutex> guard(t.lock);
    t.clock = std::move(secondsNow);
}

double VQDataFile::currentTime() {
    auto& t = VQDataFileTracking::shared();
    if (t.clock) return t.clock();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A file whose access lock is busy is skipped: its owner is using it (and
// may be waiting for the list lock that the cap holds).
bool VQDataFile::closeIfIdleLongerThan(double limit, double now) {
    if (now - lastFileAccess_.load() <= limit) return false;
    std::unique_lock<std::mutex> access(accessLock_, std::try_to_lock);
    if (!access.owns_lock() || !theFile_) return false;
    // Closing flushes what a new file still had buffered: a failure there is a failed write.
    if (std::fclose(theFile_) != 0 && pending_) noteWriteFailure(std::strerror(errno));
    theFile_ = nullptr;
    currentlyAtEnd_ = false;
    return true;
}

void VQDataFile::enforceOpenCap() { runOpenCap(nullptr); }

// `except` is a file whose access lock the calling thread holds.
void VQDataFile::runOpenCap(VQDataFile* except) {
    auto& t = VQDataFileTracking::shared();
    std::lock_guard<std::mutex> guard(t.lock);
    if (!t.on || t.openCount < kCapStart) return;
    const double now = currentTime();
    for (double limit : kIdleLimits) {
        t.closeIdle(limit, now, except);
        if (t.openCount <= kCapSatisfied) return;
    }
    if (t.openCount < kCapFinal || int64_t(t.files.size()) < kCapKeep) return;
    std::vector<double> idle;
    for (VQDataFile* f : t.files)
        if (f->theFile_) idle.push_back(now - f->lastFileAccess_.load());
    if (int64_t(idle.size()) < kCapKeep) return;
    std::nth_element(idle.begin(), idle.begin() + (kCapKeep - 1), idle.end());
    t.closeIdle(idle[kCapKeep - 1], now, except);
}

void VQDataFile::addToList() {
    auto& t = VQDataFileTracking::shared();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        if (!t.on) return;
        t.files.insert(this);
        if (theFile_) ++t.openCount;
    }
    enforceOpenCap();
}

void VQDataFile::noteStreamOpened() {
    auto& t = VQDataFileTracking::shared();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        if (!t.on || !t.files.count(this)) return;
        ++t.openCount;
    }
    runOpenCap(this);
}

// Closes the stream with the access lock held, keeping the open count right.
bool VQDataFile::closeStreamLocked() {
    if (!theFile_) return true;
    const bool closed = std::fclose(theFile_) == 0;
    theFile_ = nullptr;
    currentlyAtEnd_ = false;
    auto& t = VQDataFileTracking::shared();
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.on && t.files.count(this)) --t.openCount;
    return closed;
}

VQDataFile::~VQDataFile() {
    auto& t = VQDataFileTracking::shared();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        if (t.files.erase(this) && theFile_) --t.openCount;
    }
    std::lock_guard<std::mutex> access(accessLock_);
    if (theFile_) {
        std::fclose(theFile_);
        theFile_ = nullptr;
    }
    if (pending_) {
        // Only closeFile puts a new file in place. A writer that went away
        // without it stopped early (a return, an abort, an exception), so what
        // it wrote may be incomplete: the earlier file stays.
        pending_->discard();
        pending_.reset();
        settleIndexBesideLocked(false);
        VQMessageCenter::addMessage("The file \"" + fileName_ +
                                    "\" was not saved: writing it was not finished. An earlier version of it was "
                                    "left as it was.");
    }
}
