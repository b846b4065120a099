// The cap on the program's own running threads that keeps room for the
// libraries' threads under a process limit.
#include "platform/Threads/Thread.h"
#include "platform/Threads/ThreadRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <system_error>

namespace thread_room_test_file {

TEST(ThreadRoom, AtMostTheCappedNumberOfStartedThreadsRunAtOnce) {
    struct Lift {
        ~Lift() { platform::Thread::limitRunning(-1); }
    } lift;
    // Threads other tests keep running count too.
    const int before = platform::Thread::running();
    platform::Thread::limitRunning(before + 1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread first = platform::Thread::start([released] { released.wait(); });
    EXPECT_THROW(platform::Thread::start([] {}), std::system_error);
    // The refused start gave its place back: still one may run, not zero.
    EXPECT_THROW(platform::Thread::start([] {}), std::system_error);
    release.set_value();
    first.join();
    EXPECT_EQ(platform::Thread::running(), before);
    std::thread second = platform::Thread::start([] {});
    second.join();
    // A detached task that finds no thread runs where it was asked for.
    std::thread holder;
    {
        std::promise<void> again;
        std::shared_future<void> go = again.get_future().share();
        holder = platform::Thread::start([go] { go.wait(); });
        bool ranHere = false;
        const auto caller = std::this_thread::get_id();
        platform::Thread::detach([&] { ranHere = std::this_thread::get_id() == caller; });
        EXPECT_TRUE(ranHere);
        again.set_value();
    }
    holder.join();
    platform::Thread::limitRunning(-1);
    std::thread a = platform::Thread::start([] {}), b = platform::Thread::start([] {});
    a.join();
    b.join();
}

// Under a limit the program's two pools together never take the libraries'
// reserve nor the room of threads still counted after their end; without a
// limit nothing is capped.
TEST(ThreadRoom, TheSharesLeaveTheLibrariesAndEndingThreadsTheirRoom) {
    EXPECT_EQ(platform::workerThreadShares(-1).started, -1);
    EXPECT_EQ(platform::workerThreadShares(-1).chunks, -1);
    const int kept = platform::kLibraryThreadReserve + platform::kEndingThreadMargin;
    for (int left = 0; left <= 64; ++left) {
        const auto shares = platform::workerThreadShares(left);
        EXPECT_GE(shares.started, 0) << left;
        EXPECT_GE(shares.chunks, 0) << left;
        EXPECT_EQ(shares.started + shares.chunks, std::max(0, left - kept)) << left;
    }
}

}  // namespace thread_room_test_file
