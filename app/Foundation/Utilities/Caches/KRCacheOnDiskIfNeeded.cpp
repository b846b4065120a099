/*
 * Keeps arrays in memory up to a process-wide limit and moves those unused for longest to
 * temporary files. Each holder enters itself in one registry, and its constructor starts
 * compactMemory when the total is too high; that runs flushMemoryBefore with ever later cut-offs,
 * which calls clearIfBefore on the other holders, and this writes the file through writeOut before
 * it frees the array. object reads the array back and renews its time of use. The registry's lock
 * guards the totals and the set of holders.
 */
#include "app/Foundation/Utilities/Caches/KRCacheOnDiskIfNeeded.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Errors/VQTemporaryArea.h"

namespace {

struct Registry {
    // Recursive because the constructor holds it through the whole chain from compactMemory to
    // clearIfBefore, where each step locks it again.
    std::recursive_mutex lock;
    // Bare pointers: a holder enters itself on construction and erases itself on destruction, both
    // under the lock.
    std::set<KRCacheOnDiskIfNeeded*> holders;
    // Counts size_ of each array held; an array that is in memory and also has a file counts here
    // and in onDisk.
    int64_t inCache = 0;
    int64_t onDisk = 0;
    // The cut-off of the last flush that went through all holders; a flush with an earlier one is
    // skipped.
    double nothingStoredBefore = 0;
    std::function<double()> clock;
};

Registry& registry() {
    static Registry r;
    return r;
}

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count() - 978307200.0;
}

int typeOf(const VQArrayContainer* array) {
    // Type 0 leaves the holder's length and size at 0, so such an array adds nothing to the totals
    // and is not written out.
    if (!array) return 0;
    switch (array->elementType()) {
        case VQArrayElementType::Int: return 1;
        case VQArrayElementType::Double: return 2;
        case VQArrayElementType::Character: return 3;
        default: return 0;
    }
}

size_t bytesOfType(int type) { return type == 1 ? 4 : type == 2 ? 8 : 1; }

std::shared_ptr<VQArrayContainer> newArray(int type, int64_t length, std::FILE* file) {
    std::shared_ptr<VQArrayContainer> array;
    void* bytes = nullptr;
    if (type == 1) {
        auto a = VQIntArrayContainer::createArrayOfLength(length);
        bytes = a->mutableIntPointer();
        array = a;
    } else if (type == 2) {
        auto a = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(length));
        bytes = a->mutableDoublePointer();
        array = a;
    } else {
        auto a = VQCharacterArrayContainer::createArrayOfLength(length);
        bytes = a->mutableCharPointer();
        array = a;
    }
    size_t want = static_cast<size_t>(length);
    // The file holds just the raw elements, without a header, so type and length must come from
    // the holder. A short read gives no array rather than a partly filled one.
    if (std::fread(bytes, bytesOfType(type), want, file) != want) return nullptr;
    return array;
}

}  // namespace

std::shared_ptr<KRCacheOnDiskIfNeeded> KRCacheOnDiskIfNeeded::createWithObject(std::shared_ptr<VQArrayContainer> a) {
    return std::make_shared<KRCacheOnDiskIfNeeded>(std::move(a));
}

KRCacheOnDiskIfNeeded::KRCacheOnDiskIfNeeded(std::shared_ptr<VQArrayContainer> array) : array_(std::move(array)) {
    auto& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    r.holders.insert(this);
    type_ = typeOf(array_.get());
    if (type_ != 0) {
        length_ = array_->length();
        size_ = length_ * static_cast<int64_t>(bytesOfType(type_));
    }
    r.inCache += size_;
    lastTimeUsed_ = now();
    // The flush skips the holder it is called on, so the array just handed in stays in memory.
    if (r.inCache > kClearAbove) compactMemory();
}

KRCacheOnDiskIfNeeded::~KRCacheOnDiskIfNeeded() {
    auto& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    // Both parts are checked separately, since an array read back has a file as well and was
    // counted in both totals.
    if (array_) r.inCache -= size_;
    if (file_) {
        VQTemporaryArea::stoppedUsingTemporaryFile(file_);
        r.onDisk -= size_;
    }
    r.holders.erase(this);
}

std::shared_ptr<VQArrayContainer> KRCacheOnDiskIfNeeded::object() {
    auto& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (!array_ && file_) {
        if (std::FILE* f = std::fopen(file_->c_str(), "rb")) {
            array_ = newArray(type_, length_, f);
            std::fclose(f);
            // The file is kept after reading, so the next clearing only drops the array. Changes
            // made to the array after it was written are therefore lost then.
            if (array_) r.inCache += size_;
        }
    }
    lastTimeUsed_ = now();
    return array_;
}

// The array's own figure, which is 0 while it is only on disk; size_ does not change.
int64_t KRCacheOnDiskIfNeeded::memoryUsed() const { return array_ ? array_->memoryUsed() : 0; }

std::string KRCacheOnDiskIfNeeded::description() const {
    std::string n = std::to_string(size_);
    if (!file_) return n + " bytes in memory";
    return array_ ? n + " bytes on disk and memory" : n + " bytes on disk";
}

void KRCacheOnDiskIfNeeded::compactMemory() {
    auto& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    const int64_t before = r.inCache;
    // Read once, so that time spent writing files does not shift the later cut-offs.
    const double t = now();
    flushMemoryBefore(t - 200);
    for (double d : {100.0, 50.0, 30.0, 20.0, 15.0, 10.0, 5.0, 4.0, 3.0, 2.0}) {
        // The 200 second pass runs in any case, the later ones only while the total is too high:
        // if 12,000,000,000 bytes fall to 11,000,000,000, the 100 second pass follows, and at
        // 9,500,000,000 the loop ends.
        if (r.inCache <= kClearAbove) break;
        flushMemoryBefore(t - d);
    }
    if (r.inCache < before) platform::SystemLog::note("Removed " + std::to_string(before - r.inCache) + " bytes");
}

void KRCacheOnDiskIfNeeded::flushMemoryBefore(double t) {
    auto& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    if (t < r.nothingStoredBefore) return;
    std::vector<KRCacheOnDiskIfNeeded*> holders(r.holders.begin(), r.holders.end());
    for (auto* holder : holders) {
        if (holder == this || holder->length_ < 1000) continue;
        holder->clearIfBefore(t);
        // Stops early without recording t, because the remaining holders were not tried at this
        // cut-off.
        if (r.inCache < kStopClearingBelow) return;
    }
    r.nothingStoredBefore = t;
}

void KRCacheOnDiskIfNeeded::clearIfBefore(double t) {
    auto& r = registry();
    std::lock_guard<std::recursive_mutex> guard(r.lock);
    // An array last used exactly at t is cleared too. The limit here is in bytes: a direct call
    // clears 999 doubles (7992 bytes), which flushMemoryBefore passes over for their element
    // count.
    if (!array_ || lastTimeUsed_ > t || size_ < 1000) return;
    // The file must be complete before the array is dropped; when writing fails, the array and the
    // total stay as they were.
    if (!file_ && !writeOut()) return;
    array_.reset();
    r.inCache -= size_;
}

// Expects array_ to be set and the registry's lock to be held by the caller. Each failure after
// the name was checked out gives the name back and leaves file_ empty, so a later flush tries
// again.
bool KRCacheOnDiskIfNeeded::writeOut() {
    std::string name = VQTemporaryArea::checkOutTemporaryName();
    if (name.empty()) {
        VQMessageCenter::seriousErrorMessage("Could not get temporary file name");
        return false;
    }
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) {
        VQMessageCenter::seriousErrorMessage("Could not open file");
        VQTemporaryArea::stoppedUsingTemporaryFile(name);
        return false;
    }
    const char* wrongKind = type_ == 3 ? "Should be character" : type_ == 2 ? "Should be double precision"
                          : type_ == 1 ? "Should be an integer" : "Unexpected type";
    if (type_ == 0 || length_ <= 0 || !array_->rawBytes()) {
        VQMessageCenter::seriousErrorMessage(wrongKind);
        std::fclose(f);
        VQTemporaryArea::stoppedUsingTemporaryFile(name);
        return false;
    }
    size_t count = static_cast<size_t>(length_);
    // The check below closes the file first, so it is closed after a short write too, and an error
    // that shows only when buffered data is flushed also counts as a failure.
    bool written = std::fwrite(array_->rawBytes(), bytesOfType(type_), count, f) == count;
    // A file that was not written whole (a full disk) would give back
    // other values than were held: keep the array in memory instead.
    if (std::fclose(f) != 0 || !written) {
        VQMessageCenter::seriousErrorMessage("Could not write file");
        VQTemporaryArea::stoppedUsingTemporaryFile(name);
        return false;
    }
    file_ = name;
    registry().onDisk += size_;
    return true;
}

int64_t KRCacheOnDiskIfNeeded::totalInCache() {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    return registry().inCache;
}

int64_t KRCacheOnDiskIfNeeded::totalOnDisk() {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    return registry().onDisk;
}

void KRCacheOnDiskIfNeeded::setClock(std::function<double()> clock) {
    // An empty function brings the system clock back.
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    registry().clock = std::move(clock);
}

double KRCacheOnDiskIfNeeded::now() {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    return registry().clock ? registry().clock() : systemSeconds();
}

void KRCacheOnDiskIfNeeded::resetForTesting() {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    // Holders, totals and clock stay. Without this, a test whose clock starts earlier than the
    // last full flush would have its flushes skipped.
    registry().nothingStoredBefore = 0;
}
