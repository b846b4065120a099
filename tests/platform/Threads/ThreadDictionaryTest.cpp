/*
 * Checks that values stored per thread stay apart between threads and are dropped when their
 * thread ends, and that detached work can be waited for until its threads are really gone. The
 * plain threads are joined before the test reads what they wrote. The detached tasks write to
 * counters that outlive them only because each case waits for them before it returns.
 */
#include "platform/Threads/ThreadDictionary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/Threads/Thread.h"


TEST(ThreadDictionary, EachThreadSeesOnlyItsOwnEntries) {
    platform::ThreadDictionary::set("VQMessageCenter", std::make_shared<int>(1));
    // Starts as a non-null pointer, so the null found later proves that get() answered null, not
    // that the thread never wrote here.
    std::shared_ptr<void> seenOnOther = std::make_shared<int>(0);
    std::thread other([&] {
        seenOnOther = platform::ThreadDictionary::get("VQMessageCenter");
        platform::ThreadDictionary::set("VQMessageCenter", std::make_shared<int>(2));
        EXPECT_EQ(*platform::ThreadDictionary::getAs<int>("VQMessageCenter"), 2);
    });
    other.join();
    EXPECT_EQ(seenOnOther, nullptr);
    EXPECT_EQ(*platform::ThreadDictionary::getAs<int>("VQMessageCenter"), 1);
    platform::ThreadDictionary::remove("VQMessageCenter");
    EXPECT_EQ(platform::ThreadDictionary::get("VQMessageCenter"), nullptr);
}

TEST(ThreadDictionary, EntriesAreReleasedWhenTheThreadEnds) {
    auto value = std::make_shared<int>(7);
    std::weak_ptr<int> watch = value;
    // Both moves matter: they leave the dictionary with the only strong reference, so the weak
    // pointer expires only if the thread's end releases the entry.
    std::thread([v = std::move(value)]() mutable { platform::ThreadDictionary::set("k", std::move(v)); }).join();
    EXPECT_TRUE(watch.expired());
}

TEST(Thread, MainThreadIsTheStartingThread) {
    EXPECT_TRUE(platform::Thread::isMainThread());
    bool onOther = true;
    std::thread([&] { onOther = platform::Thread::isMainThread(); }).join();
    EXPECT_FALSE(onOther);
}

TEST(Thread, DetachedWorkCanBeWaitedFor) {
    std::atomic<int> done{0};
    for (int i = 0; i < 5; ++i)
        platform::Thread::detach([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ++done;
        });
    // An exception leaving the function of a plain std::thread would end the whole process. This
    // one must stop inside the detached thread and still let the wait below succeed.
    platform::Thread::detach([] { throw std::runtime_error("swallowed"); });
    EXPECT_TRUE(platform::Thread::waitForDetached());
    EXPECT_EQ(done.load(), 5);
    EXPECT_EQ(platform::Thread::runningDetached(), 0);
}

namespace {
// Stands for a library's per-thread state, freed only as its thread ends.
std::atomic<int> cleanedUp{0};
struct SlowThreadCleanUp {
    // Runs as a thread_local destructor, after the task's function has returned. A wait that
    // counted only returned tasks would come back up to 150 ms too early.
    ~SlowThreadCleanUp() {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ++cleanedUp;
    }
};
}  // namespace

TEST(Thread, WaitingForDetachedWorkWaitsForItsThreadsToEnd) {
    // The counter is shared by the whole process, so a repeated run would otherwise start from the
    // last run's total.
    cleanedUp = 0;
    for (int i = 0; i < 3; ++i)
        platform::Thread::detach([] { thread_local SlowThreadCleanUp state; });
    // Work started from a detached thread, which cannot be joined by itself.
    platform::Thread::detach([] { platform::Thread::detach([] { thread_local SlowThreadCleanUp state; }); });
    EXPECT_TRUE(platform::Thread::waitForDetached());
    // Three direct tasks and one started from within a detached task make 4. The outer task of
    // that pair has no such state of its own.
    EXPECT_EQ(cleanedUp.load(), 4);
    // Waiting again with nothing left answers at once.
    EXPECT_TRUE(platform::Thread::waitForDetached(std::chrono::milliseconds(0)));
}
