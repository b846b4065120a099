/*
 * Keeps a running byte total of cached data and has the oldest entries dropped once it passes the
 * budget. addToCache raises the total and, while it is too high, runs passes with ever later
 * cut-offs, each sending one request through the broadcast. A pass does not lower the total
 * itself: listeners must report what they drop to removeFromCache, besides lowering the request's
 * remove.
 */
#include "app/Foundation/Utilities/Caches/KRCacheController.h"

#include <chrono>
#include <cmath>
#include <mutex>

#include "platform/SystemLog/SystemLog.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

struct State {
    // Recursive because addToCache holds it while nowSeconds and clearSpaceBefore lock it again,
    // as does a listener that calls removeFromCache during a broadcast.
    std::recursive_mutex lock;
    KRCacheController::Broadcast broadcast;
    std::function<double()> clock;
};

State& state() {
    static State s;
    return s;
}

double nowSeconds() {
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    if (state().clock) return state().clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

KRCacheController::KRCacheController() : oldestCache_(nowSeconds()) {}

KRCacheController& KRCacheController::shared() {
    static KRCacheController controller;
    return controller;
}

void KRCacheController::setBroadcast(Broadcast b) {
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    state().broadcast = std::move(b);
}

void KRCacheController::setClock(std::function<double()> clock) {
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    state().clock = std::move(clock);
}

double KRCacheController::now() { return nowSeconds(); }

void KRCacheController::resetForTesting() {
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    auto& c = shared();
    c.currentCacheSize_ = 0;
    c.oldestCache_ = nowSeconds();
    c.passes_ = 0;
}

void KRCacheController::addToCache(int64_t bytes) {
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    shared().internalAdd(bytes);
}

void KRCacheController::removeFromCache(int64_t bytes) {
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    if (bytes != 0) shared().currentCacheSize_ -= bytes;
}

void KRCacheController::internalAdd(int64_t bytes) {
    if (bytes == 0) return;
    currentCacheSize_ += bytes;
    // Ages in seconds, oldest entries first. The total is checked before each pass but not after
    // the last, so it can stay above the budget when too little was freed.
    for (double d : {1000.0, 500.0, 200.0, 100.0, 50.0, 25.0, 10.0, 5.0, 2.0}) {
        if (currentCacheSize_ <= kMaxCacheSize) return;
        clearSpaceBefore(nowSeconds() - d);
    }
}

void KRCacheController::clearSpaceBefore(double cutOff) {
    std::lock_guard<std::recursive_mutex> guard(state().lock);
    if (oldestCache_ > cutOff) return;  // no counted entry can be older
    int64_t over = currentCacheSize_ - kMaxCacheSize;
    if (over < 0) return;
    ++passes_;
    // Asks for a tenth of the budget beyond the excess, so that the next small entry does not
    // start another pass: at 230,000,000 bytes, over is 30,000,000 and the target 50,000,000.
    const auto target = static_cast<int64_t>(static_cast<double>(over) + 0.1 * static_cast<double>(kMaxCacheSize));
    KRCacheCleanRequest request{cutOff, target};
    Broadcast broadcast = state().broadcast;
    if (broadcast) broadcast(request);
    // An unchanged remove means that nothing was reported as freed, so later calls with an earlier
    // cut-off return at the top.
    if (request.remove == target) {
        oldestCache_ = cutOff;
    } else {
        platform::SystemLog::note("Removed " + VQNumberFormatter::sizeString(target - request.remove));
    }
}
