#pragma once
// The ticking behind the current-time parameters: one worker per time-zone
// offset, shared by every parameter with that offset, living for the
// process. A worker keeps four lists (seconds, minutes, hours, days), tells
// a list the time only when its rounded time moved on, and runs only the
// timers its lists need: the coarse timer of a resolution all the time
// (every 0.1 s, 10 s, 100 s or 3600 s), and the next finer one only shortly
// before a boundary of the coarse unit. Timers run on the main run loop.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/RunLoop/RunLoop.h"

class KRParameterCurrentTime;

class KRParameterCurrentTimerWorker {
public:
    enum List { Seconds, Minutes, Hours, Days };

    // The worker of the local zone (its offset as found when first made) and
    // the worker of a fixed offset in seconds.
    static KRParameterCurrentTimerWorker& currentTimeZone();
    static KRParameterCurrentTimerWorker& withTimeZone(int32_t seconds);
    // Tests only: the time source (seconds since 1970, UTC), none for the
    // system clock; and every worker and timer gone.
    static void setClockForTesting(std::function<double()> clock);
    // Tests only: the zone (an ICU name) taken as the local one; none for the process's.
    static void setLocalZoneForTesting(std::optional<std::string> zone);
    static void resetForTesting();

    explicit KRParameterCurrentTimerWorker(int32_t shift) : shift_(shift) {}
    ~KRParameterCurrentTimerWorker();
    KRParameterCurrentTimerWorker(const KRParameterCurrentTimerWorker&) = delete;
    KRParameterCurrentTimerWorker& operator=(const KRParameterCurrentTimerWorker&) = delete;

    int32_t shift() const { return shift_; }
    // Now, shifted to the worker's zone.
    double theTime() const;
    // Into that list (out of the other three), then a forced tick.
    void addTo(List list, KRParameterCurrentTime* parameter);
    void removeFromAllLists(KRParameterCurrentTime* parameter);
    bool contains(List list, const KRParameterCurrentTime* parameter) const;
    // A timer's tick tells the lists whose rounded time changed; a forced
    // tick tells every list. Then the timers are adjusted.
    void timerFired(bool forced);
    bool timerRuns(List list) const { return timers_[list] != 0; }

private:
    void adjustTimers(double t);

    int32_t shift_;
    std::vector<KRParameterCurrentTime*> lists_[4];
    double lastTold_[4] = {0, 0, 0, 0};
    platform::RunLoop::Token timers_[4] = {0, 0, 0, 0};
};
