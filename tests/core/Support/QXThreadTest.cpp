#include "core/Support/QXThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/Arrays/QXList.h"
#include "tests/core/Arrays/QXErrorsFixture.h"

namespace {

using QXThreadTest = QXErrorsTest;
using Strings = std::vector<std::string>;

// Sums its share of 1..n: the kind of split a kernel density makes.
struct PartialSum {
    int64_t n = 0;
    int32_t parts = 1;
    int64_t sum = 0;
    void Run(int32_t part) {
        for (int64_t v = part + 1; v <= n; v += parts) sum += v;
    }
};

// Counts how many copies are alive and how many times Run was called, and
// holds the worker until released, so a test can act while it runs.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<int> runs{0};
    std::atomic<int> alive{0};
    std::atomic<bool> finishedBeforeDestruction{true};
};

struct Blocking {
    Gate* gate;
    bool finished = false;
    explicit Blocking(Gate* g) : gate(g) { ++gate->alive; }
    Blocking(const Blocking& o) : gate(o.gate) { ++gate->alive; }
    ~Blocking() {
        if (ranOnce && !finished) gate->finishedBeforeDestruction = false;
        --gate->alive;
    }
    bool ranOnce = false;
    void Run(int32_t) {
        ranOnce = true;
        ++gate->runs;
        while (!gate->open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        finished = true;
    }
};

}  // namespace

TEST_F(QXThreadTest, SplitWorkAcrossThreadsAndReadTheResults) {
    const int32_t parts = 4;
    QXMutableList<QXThread<PartialSum>> threads(parts);
    for (int32_t i = 0; i < parts; ++i) threads(i) = QXThread<PartialSum>(PartialSum{100000, parts, 0});
    for (int32_t i = 0; i < parts; ++i) threads(i)->Run(i);
    for (int32_t i = 0; i < parts; ++i) threads(i)->Wait();
    int64_t total = 0;
    for (int32_t i = 0; i < parts; ++i) {
        EXPECT_TRUE(threads(i)->IsJoined());
        EXPECT_EQ(threads(i)->Argument(), i);
        total += threads(i)->work.sum;
    }
    EXPECT_EQ(total, int64_t(100000) * 100001 / 2);
    EXPECT_EQ(TakeErrors(), None());
}

TEST_F(QXThreadTest, RunsOnceAndWaitsHarmlessly) {
    Gate gate;
    {
        QXThread<Blocking> t{Blocking(&gate)};
        t->Wait();  // never started: returns at once
        EXPECT_FALSE(t->IsJoined());
        t->Run(1);
        t->Run(2);
        gate.open = true;
        t->Wait();
        t->Wait();
        EXPECT_TRUE(t->IsJoined());
        t->Run(3);  // also refused after the thread is done
        EXPECT_EQ(t->Argument(), 1);
    }
    EXPECT_EQ(gate.runs, 1);
    EXPECT_EQ(TakeErrors(), (Strings{"QXThread::Run(int): Already running", "QXThread::Run(int): Already running"}));
}

TEST_F(QXThreadTest, ReleasingTheLastHandleWaitsForTheWork) {
    Gate gate;
    std::thread opener;
    {
        QXThread<Blocking> t{Blocking(&gate)};
        QXThread<Blocking> copy = t;
        t->Run(0);
        while (gate.runs == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            gate.open = true;
        });
        // Two handles on one record; leaving the scope releases both.
        EXPECT_EQ(copy.ReferenceCount(), 2);
    }
    opener.join();
    EXPECT_TRUE(gate.finishedBeforeDestruction);
    EXPECT_EQ(gate.alive, 0);
    // A record that was never started goes without joining anything.
    { QXThread<Blocking> idle{Blocking(&gate)}; }
    EXPECT_EQ(gate.alive, 0);
}

TEST_F(QXThreadTest, AThreadThatWasNeverCreatedIsNeverJoined) {
    Gate gate;
    gate.open = true;
    QXThreadCreationFailsForTesting(true);
    {
        QXThread<Blocking> t{Blocking(&gate)};
        t->Run(5);
        QXThreadCreationFailsForTesting(false);
        EXPECT_TRUE(t->IsRunning());
        t->Wait();
        EXPECT_FALSE(t->IsJoined());
        t->Run(6);  // still one start per record
    }
    EXPECT_EQ(gate.runs, 0);
    const Strings errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("QXThread::Run(int): Could not create a thread", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "QXThread::Run(int): Already running");
}

TEST_F(QXThreadTest, PointerSharing) {
    struct Counted {
        int* deletions;
        ~Counted() { ++*deletions; }
    };
    int deletions = 0;
    {
        QXPointer<Counted> a(new Counted{&deletions});
        QXPointer<Counted> b = a;
        QXPointer<Counted> c(a);
        EXPECT_EQ(a.ReferenceCount(), 3);
        a = std::as_const(a);  // self: nothing changes
        b = c;  // same group: nothing changes
        EXPECT_EQ(a.ReferenceCount(), 3);
        QXPointer<Counted> other(new Counted{&deletions});
        other = a;  // the last handle of its group: that object goes
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(a.ReferenceCount(), 4);
        EXPECT_EQ(other.get(), a.get());
    }
    EXPECT_EQ(deletions, 2);
    QXPointer<Counted> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.ReferenceCount(), 1);
}
