#include "platform/Screen/GLibPollSource.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>
#include <string>

#include "platform/RunLoop/RunLoop.h"

namespace GLibPollSourceTest {

using namespace std::chrono_literals;

// GLib's timeouts and idle calls (what GTK's redraws and events ride on)
// and the run loop's posted calls, deferred calls and timers all run while
// the run loop is the one driven.
TEST(GLibPollSource, GLibSourcesAndTheRunLoopsCallsRunInOneLoop) {
    platform::RunLoop loop;
    platform::GLibPollSource source;
    loop.setPollSource(&source);
    struct Trace {
        std::string text;
        int glibTicks = 0;
    } trace;
    const guint tick = g_timeout_add(
        5,
        +[](gpointer data) -> gboolean {
            ++static_cast<Trace*>(data)->glibTicks;
            return G_SOURCE_CONTINUE;
        },
        &trace);
    g_idle_add(
        +[](gpointer data) -> gboolean {
            static_cast<Trace*>(data)->text += "idle ";
            return G_SOURCE_REMOVE;
        },
        &trace);
    int loopTicks = 0;
    const auto timer = loop.scheduleTimer(5ms, [&] { ++loopTicks; }, true);
    loop.perform([&] { trace.text += "posted "; });
    loop.performAfterDelay([&] { loop.stop(); }, 80ms);
    loop.run();
    loop.cancel(timer);
    g_source_remove(tick);
    loop.setPollSource(nullptr);
    EXPECT_NE(trace.text.find("idle "), std::string::npos) << trace.text;
    EXPECT_NE(trace.text.find("posted "), std::string::npos) << trace.text;
    EXPECT_GE(trace.glibTicks, 3);
    EXPECT_GE(loopTicks, 3);
}

// A GLib timeout alone wakes the run loop: nothing else is due, and the
// loop still does not sleep past it.
TEST(GLibPollSource, AGLibTimeoutWakesAnOtherwiseIdleLoop) {
    platform::RunLoop loop;
    platform::GLibPollSource source;
    loop.setPollSource(&source);
    bool fired = false;
    g_timeout_add(
        20,
        +[](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &fired);
    const auto start = std::chrono::steady_clock::now();
    while (!fired && std::chrono::steady_clock::now() - start < 2s) loop.runOnce(10s);
    loop.setPollSource(nullptr);
    EXPECT_TRUE(fired);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace GLibPollSourceTest
