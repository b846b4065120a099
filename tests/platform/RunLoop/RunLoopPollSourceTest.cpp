#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/RunLoop/RunLoop.h"

using namespace std::chrono_literals;

namespace RunLoopPollSourceTest {

// A source over a pipe: its descriptor waits beside the loop's own, and
// what it reads is its "event".
class PipeSource : public platform::RunLoop::PollSource {
public:
    PipeSource() { EXPECT_EQ(::pipe(fds_), 0); }
    ~PipeSource() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int prepare(std::vector<pollfd>& fds) override {
        ++prepares;
        fds.push_back(pollfd{fds_[0], POLLIN, 0});
        return allowedWaitMs;
    }
    bool dispatch(pollfd* fds, std::size_t count) override {
        ++dispatches;
        EXPECT_EQ(count, 1u);
        if (count != 1 || !(fds[0].revents & POLLIN)) return false;
        char c = 0;
        if (::read(fds_[0], &c, 1) == 1) received += c;
        if (onEvent) onEvent();
        return true;
    }
    void send(char c) { ASSERT_EQ(::write(fds_[1], &c, 1), 1); }

    int allowedWaitMs = -1;
    int prepares = 0, dispatches = 0;
    std::string received;
    std::function<void()> onEvent;

private:
    int fds_[2] = {-1, -1};
};

TEST(RunLoopPollSource, ItsEventsAndTheLoopsOwnCallsAllRun) {
    platform::RunLoop loop;
    PipeSource source;
    loop.setPollSource(&source);
    std::string trace;
    loop.perform([&] { trace += "posted "; });
    loop.performAfterDelay([&] { trace += "deferred "; }, 20ms);
    const platform::RunLoop::Token timer = loop.scheduleTimer(5ms, [&] { trace += "t"; }, true);
    source.send('a');
    // The source's event comes first: the loop waits on it beside the timers.
    source.onEvent = [&] {
        trace += "source ";
        if (source.received == "ab") loop.stop();
    };
    loop.performAfterDelay([&] { source.send('b'); }, 40ms);
    loop.run();
    loop.cancel(timer);
    loop.setPollSource(nullptr);
    EXPECT_EQ(source.received, "ab");
    EXPECT_NE(trace.find("posted "), std::string::npos) << trace;
    EXPECT_NE(trace.find("deferred "), std::string::npos) << trace;
    EXPECT_NE(trace.find("ttt"), std::string::npos) << "the repeating timer kept firing: " << trace;
    EXPECT_EQ(source.prepares, source.dispatches);
}

TEST(RunLoopPollSource, DrainPollsTheSourceWithoutWatchesAndTheSourceShortensAWait) {
    platform::RunLoop loop;
    PipeSource source;
    loop.setPollSource(&source);
    source.send('x');
    loop.drain();
    EXPECT_EQ(source.received, "x") << "a drain with no watches still dispatched the source";
    // A wait of an hour that the source allows only 10 ms of: runOnce comes
    // back with nothing run instead of hanging, the source asked each time.
    source.allowedWaitMs = 10;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(loop.runOnce(60ms));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_GE(source.prepares, 3);
    // An event of the source ends a runOnce as a call run would, at once.
    source.allowedWaitMs = -1;
    loop.performAfterDelay([&] { source.send('y'); }, 0ms);
    loop.runOnce(0ms);
    const auto waited = std::chrono::steady_clock::now();
    EXPECT_TRUE(loop.runOnce(10s));
    EXPECT_LT(std::chrono::steady_clock::now() - waited, 5s);
    EXPECT_EQ(source.received, "xy");
    loop.setPollSource(nullptr);
    const int before = source.prepares;
    loop.drain();
    EXPECT_EQ(source.prepares, before) << "a source taken away is not asked again";
}

TEST(RunLoopPollSource, ANestedRunInsideADispatchDispatchesTheSourceToo) {
    platform::RunLoop loop;
    PipeSource source;
    loop.setPollSource(&source);
    bool nestedDone = false;
    source.onEvent = [&] {
        if (source.received != "1") return;
        // A modal wait inside the source's own event: the next event and a
        // posted call both reach it.
        loop.performAfterDelay([&] { source.send('2'); }, 5ms);
        while (source.received.size() < 2) loop.runOnce(100ms);
        nestedDone = true;
    };
    source.send('1');
    loop.drain(200ms);
    for (int i = 0; i < 50 && !nestedDone; ++i) loop.runOnce(20ms);
    loop.setPollSource(nullptr);
    EXPECT_TRUE(nestedDone);
    EXPECT_EQ(source.received, "12");
}

}  // namespace RunLoopPollSourceTest
