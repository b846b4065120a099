/*
 * Splits one GLib main-context iteration around the run loop's poll(): prepare() pushes a record
 * of what GLib asked for, and dispatch() pops it and gives poll()'s results back.
 */
#include "platform/Screen/GLibPollSource.h"

#include <glib.h>

#include <utility>

namespace platform {

// GLib wants the context owned by the thread that prepares, queries, checks and dispatches it, so
// ownership lasts as long as this object.
GLibPollSource::GLibPollSource() : context_(g_main_context_default()) { g_main_context_acquire(context_); }

GLibPollSource::~GLibPollSource() { g_main_context_release(context_); }

int GLibPollSource::prepare(std::vector<pollfd>& fds) {
    Wait wait;
    g_main_context_prepare(context_, &wait.priority);
    int timeout = -1;
    wait.fds.resize(8);
    for (;;) {
        // The query answers how many entries it needs: with 11, the first pass grows the array
        // from 8 and the second fills it.
        const int needed = g_main_context_query(context_, wait.priority, &timeout, wait.fds.data(),
                                                static_cast<int>(wait.fds.size()));
        if (needed <= static_cast<int>(wait.fds.size())) {
            wait.fds.resize(static_cast<std::size_t>(needed));
            break;
        }
        wait.fds.resize(static_cast<std::size_t>(needed));
    }
    // GLib's condition bits are poll()'s on this system.
    for (const GPollFD& f : wait.fds) fds.push_back(pollfd{f.fd, static_cast<short>(f.events), 0});
    waits_.push_back(std::move(wait));
    return timeout;
}

bool GLibPollSource::dispatch(pollfd* fds, std::size_t count) {
    if (waits_.empty()) return false;
    // Popped before GLib dispatches, so a nested wait's push and pop leave this record alone.
    Wait wait = std::move(waits_.back());
    waits_.pop_back();
    // Matches by position: `fds` must keep the order prepare() added them in.
    for (std::size_t i = 0; i < wait.fds.size() && i < count; ++i)
        wait.fds[i].revents = static_cast<gushort>(fds[i].revents);
    if (!g_main_context_check(context_, wait.priority, wait.fds.data(), static_cast<int>(wait.fds.size())))
        return false;
    g_main_context_dispatch(context_);
    return true;
}

}  // namespace platform
