#pragma once
// The timed reload of a group fetched from outside (a database link group, a
// JSON table group): due an interval after the last reload, ticking on the
// main run loop some 200 times per interval (never more often than every 0.3
// seconds) so that its indicator can show how much of the interval is gone,
// and reloading once the interval has passed. Main thread only.
#include <functional>
#include <memory>

#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/ProgressIndicator.h"

class KRReloadTimer {
public:
    using Reload = std::function<void()>;
    explicit KRReloadTimer(Reload reload) : reload_(std::move(reload)) {}
    ~KRReloadTimer() { stop(); }
    KRReloadTimer(const KRReloadTimer&) = delete;
    KRReloadTimer& operator=(const KRReloadTimer&) = delete;

    // Seconds since 1 January 2001, GMT.
    static double now();
    // The time of the last reload (0: none recorded yet).
    double lastReload() const { return lastReload_; }
    void setLastReload(double seconds) { lastReload_ = seconds; }

    // Off (or while a reload runs): stopped, indicator hidden. Otherwise
    // restarted; a reload that is due runs at once.
    void update(bool enabled, bool busy, double interval, bool startClockWhenUnset);
    void tick();
    void stop();
    bool running() const { return token_ != 0; }
    bool indicatorShown() const { return shown_; }
    double indicatorValue() const { return value_; }
    // The panel's indicator follows the model while it is set (none: no panel).
    void setIndicator(std::shared_ptr<platform::ProgressIndicator> indicator);

private:
    void show(bool shown);

    Reload reload_;
    std::shared_ptr<platform::ProgressIndicator> indicator_;
    double lastReload_ = 0;
    double interval_ = 0;
    platform::RunLoop::Token token_ = 0;
    bool shown_ = false;
    double value_ = 0;
};
