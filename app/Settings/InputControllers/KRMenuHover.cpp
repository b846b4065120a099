/*
 * Runs the wait before a menu's arrow appears. highlight() starts or restarts the timer,
 * enableArrow() ends the wait and switches to arrow mode, and stop() returns to the starting
 * state; timer_ is 0 while no wait is running.
 */
#include "app/Settings/InputControllers/KRMenuHover.h"

#include <chrono>

#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/RunLoop/RunLoop.h"

void KRMenuHover::highlight(platform::MenuItem* item) {
    if (arrowMode_) {
        if (item)
            show_(item);
        else
            KRFloatingArrow::removeArrow();
        return;
    }
    // A repeated report of the same item must not restart the wait, or the arrow would be
    // postponed.
    if (item && item == waitingFor_ && timer_) return;
    if (timer_) platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
    waitingFor_ = item;
    if (!item) return;
    // Cancelled by stop(), which the destructor calls, so `this` outlives the timer.
    timer_ = platform::RunLoop::main().scheduleTimer(
        std::chrono::duration_cast<platform::RunLoop::Clock::duration>(std::chrono::duration<double>(kDelay)),
        [this] { enableArrow(); });
}

void KRMenuHover::enableArrow() {
    timer_ = 0;
    arrowMode_ = true;
    platform::MenuItem* item = waitingFor_;
    waitingFor_ = nullptr;
    if (item) show_(item);
}

void KRMenuHover::stop() {
    if (timer_) platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
    waitingFor_ = nullptr;
    arrowMode_ = false;
}
