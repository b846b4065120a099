/*
 * Drives a run loop through posted calls, delayed calls, timers, waits from other threads, a
 * stepped clock and descriptor watches. Tests queue work whose handlers write to local variables,
 * then drain the loop or let a second thread run it, and compare the trace. A drain returns how
 * many calls it ran; given a duration, it also waits for work that falls due later. Tokens
 * returned when work is queued are what cancels it, and a zero token means the request was
 * refused.
 */
#include "platform/RunLoop/RunLoop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(RunLoop, PostedCallsRunInOrderOnlyWhenDrained) {
    platform::RunLoop loop;
    std::vector<int> order;
    // The index is captured by value because the calls run after the for loop has ended.
    for (int i = 0; i < 5; ++i) loop.perform([&, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(loop.drain(), 5u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST(RunLoop, CallsPostedWhileDrainingRunInTheSameDrain) {
    platform::RunLoop loop;
    std::string trace;
    loop.perform([&] {
        trace += "a";
        // Queued while "a" runs, so it lands behind "b", which was already waiting: the trace is
        // "abc".
        loop.perform([&] { trace += "c"; });
    });
    loop.perform([&] { trace += "b"; });
    loop.drain();
    EXPECT_EQ(trace, "abc");
}

TEST(RunLoop, DeferredCallsAreOrderedAndCancellable) {
    platform::RunLoop loop;
    std::string trace;
    int target = 0;
    loop.performAfterDelay([&] { trace += "2"; }, 20ms);
    loop.performAfterDelay([&] { trace += "1"; }, 0ms);
    // Same delay as the call before it, so the order of posting decides: "1", then "1b".
    loop.performAfterDelay([&] { trace += "1b"; }, 0ms);
    auto dropped = loop.performAfterDelay([&] { trace += "x"; }, 5ms);
    // The address of target tags this call and the next, so one cancelPrevious drops both without
    // their tokens.
    loop.performAfterDelay([&] { trace += "t"; }, 5ms, &target);
    loop.performAfterDelay([&] { trace += "t"; }, 6ms, &target);
    EXPECT_TRUE(loop.cancel(dropped));
    EXPECT_FALSE(loop.cancel(dropped));
    EXPECT_EQ(loop.cancelPrevious(&target), 2u);
    loop.drain();  // only what is due now
    EXPECT_EQ(trace, "11b");
    loop.drain(2s);  // waits for the later call
    EXPECT_EQ(trace, "11b2");
}

TEST(RunLoop, OneShotAndRepeatingTimers) {
    platform::RunLoop loop;
    int oneShot = 0, repeating = 0;
    loop.scheduleTimer(1ms, [&] { ++oneShot; });
    auto tick = loop.scheduleTimer(1ms, [&] { ++repeating; }, true);
    loop.drain(60ms);
    EXPECT_EQ(oneShot, 1);
    // A lower bound, since the number of ticks that fit in 60ms depends on the machine's
    // scheduling.
    EXPECT_GE(repeating, 2);
    EXPECT_TRUE(loop.cancel(tick));
    int before = repeating;
    loop.drain(20ms);
    EXPECT_EQ(repeating, before);
}

TEST(RunLoop, PerformAndWaitFromOtherThreads) {
    platform::RunLoop& loop = platform::RunLoop::main();
    // The main loop is shared by the whole process, so calls left from elsewhere are run before
    // the test starts.
    loop.drain();
    // On the main thread it runs at once.
    bool ranInline = false;
    EXPECT_TRUE(loop.performAndWait([&] { ranInline = true; }));
    EXPECT_TRUE(ranInline);

    std::atomic<int> sum{0};
    std::vector<std::thread> workers;
    // The workers add 1 + 2 + 3 + 4 = 10, the sum the driving loop below waits for.
    for (int i = 1; i <= 4; ++i)
        workers.emplace_back([&, i] { EXPECT_TRUE(loop.performAndWait([&, i] { sum += i; })); });
    // Drive the loop until every worker got its answer.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (sum.load() < 10 && std::chrono::steady_clock::now() < deadline) loop.runOnce(10ms);
    // Joining comes after the loop was driven: each worker blocks until this thread runs its call,
    // so an earlier join would never return.
    for (auto& w : workers) w.join();
    EXPECT_EQ(sum.load(), 10);
}

TEST(RunLoop, RunStopsWhenAskedAndAFailingCallDoesNotStopTheLoop) {
    platform::RunLoop loop;
    int after = 0;
    std::thread driver([&] { loop.run(); });
    // Thrown on the driver thread. If it escaped run(), the thread function would end with an
    // uncaught exception and terminate the process.
    loop.perform([] { throw std::runtime_error("bad call"); });
    loop.perform([&] { ++after; });
    // Stopping is itself a posted call, so it takes its turn after the increment and after is 1
    // when run() returns.
    loop.perform([&] { loop.stop(); });
    driver.join();
    EXPECT_EQ(after, 1);
}

TEST(RunLoop, DroppedLoopReleasesWaiters) {
    auto loop = std::make_unique<platform::RunLoop>();
    // The result starts as true so that the false expected at the end must come from
    // performAndWait.
    std::atomic<bool> answered{false}, result{true};
    std::thread waiter([&] {
        result = loop->performAndWait([] {});
        answered = true;
    });
    while (loop->pendingCount() == 0) std::this_thread::sleep_for(1ms);
    // Reached once the waiter's call is queued. Nothing drains this loop, so destroying it is what
    // has to release the waiter.
    loop.reset();
    waiter.join();
    EXPECT_TRUE(answered.load());
    EXPECT_FALSE(result.load());
}

// ---- The test clock --------------------------------------------------------------

TEST(RunLoopTestClock, TimeStandsStillUntilAdvancedAndCallsRunAtTheirOwnTime) {
    platform::RunLoop loop;
    // Declared after the loop, so it is destroyed first and can hand the loop back to real time.
    platform::RunLoop::TestClock clock(loop);
    const auto start = loop.now();
    std::vector<std::pair<std::string, platform::RunLoop::Clock::duration>> ran;
    // Stores the loop's time as seen inside the call, counted from start, so the test checks when
    // each call ran as well as its order.
    auto note = [&](std::string what) { ran.emplace_back(std::move(what), loop.now() - start); };
    loop.performAfterDelay([&] { note("late"); }, 1s);
    loop.performAfterDelay([&] {
        note("early");
        // Made inside the step and due within it: runs in the same advance.
        loop.performAfterDelay([&] { note("nested"); }, 200ms);
    }, 300ms);
    auto tick = loop.scheduleTimer(400ms, [&] { note("tick"); }, true);

    EXPECT_EQ(loop.drain(5s), 0u) << "nothing becomes due by waiting";
    EXPECT_EQ(loop.now(), start);
    // Four calls fit: early at 300ms, tick at 400ms, nested at 300 + 200 = 500ms and tick at
    // 800ms. The late call at 1000ms is 1ms out of reach.
    EXPECT_EQ(clock.advance(999ms), 4u);
    using D = platform::RunLoop::Clock::duration;
    EXPECT_EQ(ran, (std::vector<std::pair<std::string, D>>{
                       {"early", 300ms}, {"tick", 400ms}, {"nested", 500ms}, {"tick", 800ms}}));
    EXPECT_EQ(loop.now() - start, 999ms);
    // Reaches 1000ms exactly, which is enough for the late call; the next tick is not due until
    // 1200ms.
    EXPECT_EQ(clock.advance(1ms), 1u);
    EXPECT_EQ(ran.back(), (std::pair<std::string, D>{"late", 1s}));
    EXPECT_TRUE(loop.cancel(tick));
    EXPECT_EQ(clock.advance(10s), 0u);
}

TEST(RunLoopTestClock, AdvancingNeedsTheTestClockAndTheLoopGoesBackToRealTime) {
    platform::RunLoop loop;
    int runs = 0;
    EXPECT_FALSE(loop.usesTestClock());
    EXPECT_EQ(loop.advanceTestClock(1h), 0u);
    {
        platform::RunLoop::TestClock clock(loop);
        EXPECT_TRUE(loop.usesTestClock());
        loop.performAfterDelay([&] { ++runs; }, 5ms);
        loop.perform([&] { ++runs; });  // posted calls need no time
        // Just the posted call runs. Time stands still, so the 5ms call stays queued past the end
        // of this block.
        EXPECT_EQ(loop.drain(), 1u);
    }
    EXPECT_FALSE(loop.usesTestClock());
    EXPECT_EQ(loop.drain(2s), 1u) << "the deferred call falls due in real time again";
    EXPECT_EQ(runs, 2);
}

// ---- Descriptor watches ------------------------------------------------------------

namespace {
// Owns both ends of a pipe. A closed end is set to -1, so closing it early in a test does not make
// the destructor close the same number again.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        closeRead();
        closeWrite();
    }
    int readEnd() const { return fds[0]; }
    int writeEnd() const { return fds[1]; }
    void write(const std::string& text) { EXPECT_EQ(::write(fds[1], text.data(), text.size()), (ssize_t)text.size()); }
    // Blocks if the pipe is empty and its write end is open, so handlers call it after the loop
    // reports the descriptor. End of input and a failed read both give an empty string.
    std::string readSome() {
        char buffer[256];
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    void closeRead() {
        if (fds[0] >= 0) ::close(fds[0]);
        fds[0] = -1;
    }
    void closeWrite() {
        if (fds[1] >= 0) ::close(fds[1]);
        fds[1] = -1;
    }
};
}  // namespace

TEST(RunLoopDescriptors, AReadableDescriptorIsDueAndItsHangUpIsReported) {
    platform::RunLoop loop;
    Pipe pipe;
    std::string received;
    std::vector<unsigned> events;
    // Declared before the watch is made so that the handler can capture it by reference and end
    // its own watch.
    platform::RunLoop::Token watch = 0;
    watch = loop.watchDescriptor(pipe.readEnd(), platform::RunLoop::Readable, [&](int fd, unsigned happened) {
        EXPECT_EQ(fd, pipe.readEnd());
        events.push_back(happened);
        std::string part = pipe.readSome();
        received += part;
        if (part.empty()) loop.unwatchDescriptor(watch);  // end of input
    });
    ASSERT_NE(watch, 0u);
    EXPECT_EQ(loop.drain(), 0u) << "nothing to read yet";
    pipe.write("one ");
    loop.perform([&] { received += "[posted] "; });
    // Two calls: the posted one and the handler.
    EXPECT_EQ(loop.drain(), 2u);
    EXPECT_EQ(received, "[posted] one ") << "posted calls come first";
    pipe.write("two");
    pipe.closeWrite();
    // The handler must run at least twice here: one read returns "two", and a later one returns
    // nothing and ends the watch.
    loop.drain();
    EXPECT_EQ(received, "[posted] one two");
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events.back() & platform::RunLoop::HangUp);
    EXPECT_EQ(loop.watchedDescriptorCount(), 0u);
    EXPECT_FALSE(loop.unwatchDescriptor(watch));
}

TEST(RunLoopDescriptors, BadWatchesAreRefusedAndAClosedDescriptorEndsItsWatch) {
    platform::RunLoop loop;
    auto handler = [](int, unsigned) {};
    // A negative descriptor, an empty event set and a missing handler are each refused with token
    // 0.
    EXPECT_EQ(loop.watchDescriptor(-1, platform::RunLoop::Readable, handler), 0u);
    EXPECT_EQ(loop.watchDescriptor(0, 0, handler), 0u);
    EXPECT_EQ(loop.watchDescriptor(0, platform::RunLoop::Readable, nullptr), 0u);

    Pipe pipe;
    int calls = 0;
    unsigned last = 0;
    loop.watchDescriptor(pipe.readEnd(), platform::RunLoop::Readable, [&](int, unsigned happened) {
        ++calls;
        last = happened;
    });
    pipe.closeRead();  // closed behind the loop's back
    loop.drain();
    // One call reports the error, though only Readable was asked for, and the loop then drops the
    // watch itself; a closed descriptor left in place would be reported at every poll.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(last & platform::RunLoop::Error);
    EXPECT_EQ(loop.watchedDescriptorCount(), 0u);
}

TEST(RunLoopDescriptors, ALoopWaitingInRunWakesForADescriptorAndForNewWatches) {
    platform::RunLoop loop;
    Pipe first, second;
    std::atomic<int> got{0};
    std::thread driver([&] { loop.run(); });
    // Both are made while the driver waits in poll(): the second watch must
    // wake it so that its descriptor is waited on as well.
    loop.watchDescriptor(first.readEnd(), platform::RunLoop::Readable, [&](int, unsigned) {
        first.readSome();
        ++got;
    });
    std::this_thread::sleep_for(20ms);
    loop.watchDescriptor(second.readEnd(), platform::RunLoop::Readable, [&](int, unsigned) {
        second.readSome();
        if (++got == 2) loop.stop();
    });
    std::this_thread::sleep_for(20ms);
    first.write("a");
    // Gives the first handler time to count before the second write. The second handler alone
    // stops the loop, and only when its own increment makes got 2.
    std::this_thread::sleep_for(20ms);
    second.write("b");
    driver.join();
    EXPECT_EQ(got.load(), 2);
}
