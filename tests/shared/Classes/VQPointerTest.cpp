/*
 * Checks a reference-counted handle by counting how often the object it shares is destroyed.
 * Copies form a group with one count, and the object must go exactly once, when the last handle of
 * its group leaves. The counter is static and shared by the tests, so each one sets it to 0 first.
 */
#include "shared/Classes/VQPointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// The counter outlives the objects, so it can be read after they are gone, and it is atomic
// because a handle may be released on any thread.
struct Counted {
    static inline std::atomic<int> deletions{0};
    int value = 0;
    explicit Counted(int v) : value(v) {}
    ~Counted() { ++deletions; }
};

}  // namespace

TEST(VQPointer, CopiesShareOneObject) {
    Counted::deletions = 0;
    // Handles on the heap can be destroyed in a chosen order: here the one that took the raw
    // pointer goes first, and its copies must keep the object alive.
    auto* first = new VQPointer<Counted>(new Counted(1));
    auto* second = new VQPointer<Counted>(*first);
    VQPointer<Counted> third = *second;
    EXPECT_EQ(third.ReferenceCount(), 3);
    EXPECT_EQ(third.object(), first->object());
    delete first;
    delete second;
    EXPECT_EQ(Counted::deletions, 0);
    EXPECT_EQ(third->value, 1);
    EXPECT_EQ(third.ReferenceCount(), 1);
    {
        VQPointer<Counted> last = third;
        third = VQPointer<Counted>(new Counted(2));  // leaves the first group, not its last handle
        EXPECT_EQ(Counted::deletions, 0);
    }
    // Object 1 went with the handle named last, while object 2 is still held by third, so the
    // count is 1 and not 2.
    EXPECT_EQ(Counted::deletions, 1);
}

TEST(VQPointer, AssignmentWithinAndBetweenGroups) {
    Counted::deletions = 0;
    VQPointer<Counted> a(new Counted(1));
    VQPointer<Counted> b = a;
    // Neither self-assignment nor assignment within the group may release the object on the way or
    // change the count of 2.
    a = std::as_const(a);
    a = b;
    EXPECT_EQ(a.ReferenceCount(), 2);
    EXPECT_EQ(Counted::deletions, 0);

    VQPointer<Counted> lone(new Counted(2));
    lone = a;  // the last handle of its group: that object goes
    EXPECT_EQ(Counted::deletions, 1);
    EXPECT_EQ(a.ReferenceCount(), 3);
    EXPECT_EQ(lone->value, 1);

    // Handles without an object: each its own group, nothing to delete.
    VQPointer<Counted> none, other;
    none = other;
    EXPECT_EQ(other.ReferenceCount(), 2);
    EXPECT_EQ(none.object(), nullptr);
    EXPECT_EQ(Counted::deletions, 1);
}

TEST(VQPointer, CopiesOnManyThreadsDeleteOnce) {
    Counted::deletions = 0;
    {
        VQPointer<Counted> shared(new Counted(7));
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            // Capturing by reference is valid because the threads are joined before shared leaves
            // its scope. A lost count update would show as a final count other than 1 or as an
            // early deletion.
            threads.emplace_back([&shared] {
                for (int i = 0; i < 2000; ++i) {
                    VQPointer<Counted> copy = shared;
                    VQPointer<Counted> again(copy);
                    again = copy;
                }
            });
        }
        for (auto& t : threads) t.join();
        EXPECT_EQ(shared.ReferenceCount(), 1);
        EXPECT_EQ(Counted::deletions, 0);
    }
    EXPECT_EQ(Counted::deletions, 1);
}
