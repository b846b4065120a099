/*
 * Supplies zone-shifted time to registered parameters from one worker per offset, plus a separate
 * one for the local zone. Joining a list forces a tick, and timers cause the later ones; both go
 * through timerFired, which tells the lists and then lets adjustTimers start or cancel timers to
 * suit what is listed. Parameters are held as plain pointers, so they must leave before they die,
 * and a dying worker tells those still listed.
 */
#include "app/Graphs/DerivedVariables/KRParameterCurrentTimerWorker.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "app/Graphs/DerivedVariables/KRParameterCurrentTime.h"
#include "platform/Formatters/PlatformTimeZone.h"

namespace {
// Both tables are indexed by the List enum, so their order must follow Seconds, Minutes, Hours,
// Days.
constexpr double kUnit[4] = {1, 60, 3600, 86400};
constexpr std::chrono::milliseconds kInterval[4] = {std::chrono::milliseconds(100), std::chrono::seconds(10),
                                                    std::chrono::seconds(100), std::chrono::seconds(3600)};

std::function<double()>& testClock() {
    static std::function<double()> clock;
    return clock;
}

double systemNow() {
    if (testClock()) return testClock()();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::optional<std::string>& testLocalZone() {
    static std::optional<std::string> zone;
    return zone;
}

// The local zone's offset now: the process's zone, or the one a test names.
int32_t localOffsetNow() {
    const double now = systemNow();
    if (const std::optional<std::string>& zone = testLocalZone())
        return platform::timeZoneOffsetSeconds(*zone, now).value_or(0);
    return platform::localTimeZoneOffsetSeconds(now);
}

// The local worker is kept apart from the map, so a fixed offset equal to the local one still gets
// a worker of its own.
struct Workers {
    std::unique_ptr<KRParameterCurrentTimerWorker> local;
    std::map<int32_t, std::unique_ptr<KRParameterCurrentTimerWorker>> fixed;
};
Workers& workers() {
    static Workers shared;
    return shared;
}
}  // namespace

KRParameterCurrentTimerWorker& KRParameterCurrentTimerWorker::currentTimeZone() {
    std::unique_ptr<KRParameterCurrentTimerWorker>& local = workers().local;
    // Found once: a daylight-saving change while the program runs keeps the first offset.
    if (!local) local = std::make_unique<KRParameterCurrentTimerWorker>(localOffsetNow());
    return *local;
}

KRParameterCurrentTimerWorker& KRParameterCurrentTimerWorker::withTimeZone(int32_t seconds) {
    // Indexing the map inserts an empty pointer for a new offset, which the next line fills.
    std::unique_ptr<KRParameterCurrentTimerWorker>& worker = workers().fixed[seconds];
    if (!worker) worker = std::make_unique<KRParameterCurrentTimerWorker>(seconds);
    return *worker;
}

void KRParameterCurrentTimerWorker::setClockForTesting(std::function<double()> clock) { testClock() = std::move(clock); }

void KRParameterCurrentTimerWorker::setLocalZoneForTesting(std::optional<std::string> zone) {
    testLocalZone() = std::move(zone);
}

void KRParameterCurrentTimerWorker::resetForTesting() {
    workers().local.reset();
    workers().fixed.clear();
}

KRParameterCurrentTimerWorker::~KRParameterCurrentTimerWorker() {
    for (auto& list : lists_)
        for (KRParameterCurrentTime* p : list) p->workerGone(this);
    // The timer callbacks capture this worker, so they must not outlive it.
    for (platform::RunLoop::Token& token : timers_)
        if (token) platform::RunLoop::main().cancel(token);
}

double KRParameterCurrentTimerWorker::theTime() const { return systemNow() + shift_; }

void KRParameterCurrentTimerWorker::addTo(List list, KRParameterCurrentTime* parameter) {
    // A parameter sits in at most one list, and only once. Joining the list it is already in still
    // forces the tick below, so the caller has its value on return.
    if (!contains(list, parameter)) {
        removeFromAllLists(parameter);
        lists_[list].push_back(parameter);
    }
    timerFired(true);
}

void KRParameterCurrentTimerWorker::removeFromAllLists(KRParameterCurrentTime* parameter) {
    // Timers are left alone here; one no longer needed is cancelled when the next tick adjusts
    // them.
    for (auto& l : lists_) std::erase(l, parameter);
}

bool KRParameterCurrentTimerWorker::contains(List list, const KRParameterCurrentTime* parameter) const {
    return std::find(lists_[list].begin(), lists_[list].end(), parameter) != lists_[list].end();
}

void KRParameterCurrentTimerWorker::timerFired(bool forced) {
    const double t = theTime();
    for (int list = Seconds; list <= Days; ++list) {
        if (lists_[list].empty()) continue;
        // For t = 125 the Minutes list gets 120, and an unforced tick skips it until t reaches
        // 180.
        const double rounded = std::floor(t / kUnit[list]) * kUnit[list];
        if (!forced && rounded == lastTold_[list]) continue;
        lastTold_[list] = rounded;
        // A parameter told may leave the list (a change of its settings): tell a copy.
        const std::vector<KRParameterCurrentTime*> told = lists_[list];
        // The unrounded time is passed on; the parameter rounds it to its own resolution.
        for (KRParameterCurrentTime* p : told) p->newTime(t);
    }
    adjustTimers(t);
}

void KRParameterCurrentTimerWorker::adjustTimers(double t) {
    bool needed[4];
    needed[Days] = !lists_[Days].empty();
    needed[Hours] = !lists_[Hours].empty() || (needed[Days] && std::fmod(t / 3600, 24) > 23.9);
    // The last three minutes of the hour are longer than the 100 s interval of the Hours timer, so
    // one of its ticks falls among them.
    needed[Minutes] = !lists_[Minutes].empty() || (needed[Hours] && std::fmod(t / 60, 60) > 57);
    needed[Seconds] = !lists_[Seconds].empty() || (needed[Minutes] && std::fmod(t, 60) > 48);
    platform::RunLoop& loop = platform::RunLoop::main();
    for (int list = Seconds; list <= Days; ++list) {
        // A timer already running is kept and not restarted, since a restart on each tick would
        // keep putting off its firing.
        if (needed[list] && !timers_[list]) {
            timers_[list] = loop.scheduleTimer(kInterval[list], [this] { timerFired(false); }, true);
        } else if (!needed[list] && timers_[list]) {
            loop.cancel(timers_[list]);
            // Zero stands for no timer, both here and in timerRuns.
            timers_[list] = 0;
        }
    }
}
