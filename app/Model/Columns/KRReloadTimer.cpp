/*
 * Decides from the last reload's time whether to reload at once or to run a repeating timer until
 * the interval is over. update() restarts it with new settings, and tick() moves the indicator and
 * ends the wait.
 */
#include "app/Model/Columns/KRReloadTimer.h"

#include <algorithm>
#include <chrono>

#include "platform/PropertyList/PropertyList.h"

double KRReloadTimer::now() {
    const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since1970).count() - platform::PropertyList::kReferenceDateOffset;
}

void KRReloadTimer::stop() {
    if (token_) platform::RunLoop::main().cancel(token_);
    token_ = 0;
}

void KRReloadTimer::update(bool enabled, bool busy, double interval, bool startClockWhenUnset) {
    stop();
    if (!enabled || busy) {
        show(false);
        return;
    }
    interval_ = interval;
    if (lastReload_ == 0 && startClockWhenUnset) lastReload_ = now();
    const double due = lastReload_ + interval;
    const double at = now();
    // With no reload recorded and the clock not started above, the group reloads immediately.
    if (lastReload_ == 0 || at > due) {
        show(false);
        reload_();
        return;
    }
    // A fresh interval of 600 seconds ticks every 3 seconds; one of 30 would give 0.15 and is held
    // at 0.3.
    const double step = std::max((due - at) / 200, 0.3);
    token_ = platform::RunLoop::main().scheduleTimer(
        std::chrono::duration_cast<platform::RunLoop::Clock::duration>(std::chrono::duration<double>(step)),
        [this] { tick(); }, true);
    tick();
}

void KRReloadTimer::tick() {
    const double fraction = (now() - lastReload_) / interval_;
    // The negated test also catches NaN from a zero interval; a negative fraction means the clock
    // was set back.
    if (!(fraction < 1) || fraction < 0) {
        show(false);
        // Stopped before the callback, which may call update() and start a new timer that must
        // survive.
        stop();
        reload_();
        return;
    }
    value_ = fraction * 100;
    show(true);
}

void KRReloadTimer::setIndicator(std::shared_ptr<platform::ProgressIndicator> indicator) {
    indicator_ = std::move(indicator);
    show(shown_);
}

void KRReloadTimer::show(bool shown) {
    shown_ = shown;
    if (!indicator_) return;
    indicator_->setHidden(!shown);
    if (shown) indicator_->setDoubleValue(value_);
}
