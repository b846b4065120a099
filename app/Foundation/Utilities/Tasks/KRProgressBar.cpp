#include "app/Foundation/Utilities/Tasks/KRProgressBar.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/UI/EventQueue.h"

namespace {

// Shared by all progress windows of the process: when a bar was last drawn,
// whether a changed value still waits to be drawn, and when the key presses
// were last looked at (0: not yet).
struct Shared {
    std::mutex lock;
    double lastRedraw = 0;
    bool pendingRedraw = false;
    double lastScan = 0;
};

Shared& shared() {
    static Shared s;
    return s;
}

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

KRProgressBar::KRProgressBar() : clock_(steadySeconds) {}
KRProgressBar::KRProgressBar(Clock clock) : clock_(std::move(clock)) {}

void KRProgressBar::setTitle(const std::string& title) { title_ = title; }

void KRProgressBar::setPercent(double p) {
    if (std::isnan(p)) p = 0;
    p = std::round(std::clamp(p, 0.0, 1.0) * 300.0) / 300.0;
    auto& s = shared();
    std::lock_guard<std::mutex> guard(s.lock);
    if (p != fraction_) {
        fraction_ = p;
        s.pendingRedraw = true;
    } else if (!s.pendingRedraw) {
        return;
    }
    double now = clock_();
    if (s.lastRedraw != 0 && now - s.lastRedraw <= 0.1) return;
    s.lastRedraw = now;
    drawnFraction_ = fraction_;
    ++redraws_;
    s.pendingRedraw = false;
}

void KRProgressBar::resetForTesting() {
    auto& s = shared();
    std::lock_guard<std::mutex> guard(s.lock);
    s.lastRedraw = 0;
    s.pendingRedraw = false;
    s.lastScan = 0;
}

void KRProgressBar::showProgressBar() {
    userAborted_ = false;
    shown_ = true;
}

void KRProgressBar::hideProgressBar() { shown_ = false; }

bool KRProgressBar::userHasAborted() {
    if (userAborted_) return true;
    auto& s = shared();
    double now = clock_();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.lastScan == 0) s.lastScan = now;
        if (now - s.lastScan <= 1.0) return false;
        s.lastScan = now;
    }
    // Other key presses made while the job runs are taken out and dropped:
    // they reach no window.
    while (auto key = platform::EventQueue::takeKeyDown()) {
        if (key->command && key->characters == ".") {
            userAborted_ = true;
            break;
        }
    }
    return userAborted_;
}
