// The room under the process limit that the processes of one user take:
// what others hold, what one process takes, and slots that hold across
// processes for as long as their process lives.
#include "platform/Threads/ThreadReservations.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Threads/ThreadRoom.h"
#include "tests/support/TestSupport.h"

namespace thread_reservations_test_file {

namespace fs = std::filesystem;

TEST(ThreadReservations, OthersHoldTheirThreadsOrTheRoomTheyTookWhicheverIsMore) {
    // Process 10 runs 3 threads and took 20; 11 took nothing; 12 took 5 and
    // runs 9; 13 took 7 and is not seen (another namespace); 1 is this one.
    const std::map<pid_t, long> threads{{1, 50}, {10, 3}, {11, 4}, {12, 9}};
    const std::map<pid_t, long> taken{{1, 99}, {10, 20}, {12, 5}, {13, 7}};
    EXPECT_EQ(platform::threadsHeldByOthers(threads, taken, 1), 20 + 4 + 9 + 7);
    EXPECT_EQ(platform::threadsHeldByOthers(threads, {}, 1), 3 + 4 + 9);
}

TEST(ThreadReservations, AProcessTakesAQuarterOfTheRoomWithinWhatItCanUse) {
    struct Case {
        int room, wanted, taken;
    };
    const int useful = platform::kLibraryThreadReserve + platform::kEndingThreadMargin + 2;
    for (const Case& c : {Case{0, 36, 0}, Case{3, 36, 3}, Case{useful, 36, useful}, Case{useful + 1, 36, useful},
                          Case{63, 36, 15}, Case{255, 36, 36}, Case{100000, 36, 36}}) {
        EXPECT_EQ(platform::threadRoomTaken(c.room, c.wanted), c.taken) << c.room;
    }
    // Jobs started one after the other under 128 each find room for one worker a pool.
    int room = 127;
    for (int job = 0; job < 8; ++job) {
        const int taken = platform::threadRoomTaken(room, 36);
        EXPECT_GE(taken, useful) << "job " << job;
        room -= taken + 1;
    }
}

// A child takes room in a folder and holds it while it waits; the parent sees
// its slot, and once the child has ended the slot is cleared.
TEST(ThreadReservations, ASlotHoldsForAsLongAsItsProcessLives) {
    const fs::path folder = ambrel_test::freshDir("thread-reservations");
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto taken = platform::ThreadReservations::take(folder.string(), 1000000, 20);
        const char answer = taken ? char(*taken) : char(-1);
        (void)!::write(ready[1], &answer, 1);
        char wait = 0;
        (void)!::read(release[0], &wait, 1);
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 20);
    const auto held = platform::ThreadReservations::liveSlots(folder.string());
    ASSERT_EQ(held.count(child), 1u);
    EXPECT_GE(held.at(child), 21) << "the room taken and the child's own thread";
    (void)!::write(release[1], "x", 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(platform::ThreadReservations::liveSlots(folder.string()).empty());
    EXPECT_FALSE(fs::exists(folder / ("slot-" + std::to_string(child))));
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

}  // namespace thread_reservations_test_file
