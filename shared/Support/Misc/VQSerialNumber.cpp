/*
 * Hands out increasing numbers under a lock inside each counter; a second, process-wide lock
 * guards only which counter is the shared one.
 */
#include "shared/Support/Misc/VQSerialNumber.h"

namespace {

std::mutex& sharedLock() {
    static std::mutex lock;
    return lock;
}
std::shared_ptr<VQSerialNumber>& sharedCounter() {
    static std::shared_ptr<VQSerialNumber> counter;
    return counter;
}

}  // namespace

std::int64_t VQSerialNumber::uniqueNumber() {
    std::lock_guard<std::mutex> guard(counterLock_);
    return nextNumber_++;
}

void VQSerialNumber::configure() {
    std::lock_guard<std::mutex> guard(sharedLock());
    sharedCounter() = std::make_shared<VQSerialNumber>();
}

std::int64_t VQSerialNumber::createNew() {
    std::shared_ptr<VQSerialNumber> counter;
    {
        std::lock_guard<std::mutex> guard(sharedLock());
        if (!sharedCounter()) sharedCounter() = std::make_shared<VQSerialNumber>();
        // The copy keeps this counter alive after the shared lock is released, even if configure
        // puts a new one in its place meanwhile.
        counter = sharedCounter();
    }
    return counter->uniqueNumber();
}
