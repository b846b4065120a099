// Batch jobs under an address-space limit: below what the program and its
// libraries need, the job is refused with a message and a non-zero status
// (by the system's loader when even the libraries cannot be mapped, else by
// the program before it reads anything); no limit ends it with a signal.
#include "app/Programs/Batch/KRBatchMemoryFloor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/app/Programs/Batch/LimitedRun.h"
#include "tests/support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FLOOR_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FLOOR_TEST_SANITIZED 1
#endif
#endif

namespace fs = std::filesystem;

TEST(BatchMemoryFloor, TheRefusalSaysWhatIsLeftAndWhatIsNeeded) {
    EXPECT_FALSE(KRBatchMemoryRefusal(-1));
    EXPECT_FALSE(KRBatchMemoryRefusal(kKRBatchRoomToStart));
    EXPECT_FALSE(KRBatchMemoryRefusal(int64_t(1) << 40));
    const auto refusal = KRBatchMemoryRefusal(int64_t(37) << 20);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal,
              "There is not enough memory to run the job: the address-space limit leaves 37 MB free and a job needs "
              "at least 64 MB (raise the limit, as with \"ulimit -v\")");
    EXPECT_TRUE(KRBatchMemoryRefusal(0));
    EXPECT_TRUE(KRBatchMemoryRefusal(kKRBatchRoomToStart - 1));
}

#ifndef FLOOR_TEST_SANITIZED
namespace {

using ambrel_test::Finished;

// The program under an address-space limit of `megabytes`.
Finished runLimited(const std::string& program, int64_t megabytes, const std::vector<std::string>& args,
                    const fs::path& folder, const std::string& stack = "") {
    std::vector<std::string> limits{"--as=" + std::to_string(megabytes << 20)};
    if (!stack.empty()) limits.push_back("--stack=" + stack);
    return ambrel_test::runLimited(limits, program, args, folder);
}

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }


struct Job {
    std::string program;
    fs::path examples, folder;
    Finished into(const std::string& name, int64_t megabytes, const std::string& stack = "") const {
        const fs::path output = folder / name;
        fs::remove_all(output);
        return runLimited(program, megabytes,
                          {"-cmdline", (examples / "measurements.csv").string(), "-script",
                           (examples / "signal.ambrls").string(), "-output", output.string()},
                          folder, stack);
    }
};

Job exampleJob(const std::string& folderName) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    EXPECT_TRUE(program && fs::exists(program)) << "AMBREL_PROGRAM names no program";
    EXPECT_TRUE(source) << "AMBREL_SOURCE_DIR is not set";
    EXPECT_TRUE(fs::exists("/usr/bin/prlimit")) << "prlimit is missing: run scripts/install-deps";
    return {program ? program : "", fs::path(source ? source : ".") / "examples", ambrel_test::freshDir(folderName)};
}

}  // namespace

// The example job into a bitmap, a page and a document at limits from far
// too small to ample, and through the band where the libraries' own thread
// starts ended the process (about 155 to 190 MB here).
TEST(BatchMemoryFloor, JobsUnderAnAddressSpaceLimitEndWithAStatusAndAMessage) {
    const Job job = exampleJob("batch-memory-floor");
    if (HasFailure()) return;
    std::vector<int64_t> limits{64, 100, 140, 150, 300, 600, 1024};
    for (int64_t mb = 152; mb <= 232; mb += 8) limits.push_back(mb);
    for (int64_t mb : limits) {
        for (const char* name : {"graph.png", "graph.pdf", "graph.ambrl"}) {
            const fs::path output = job.folder / name;
            const Finished done = job.into(name, mb);
            const std::string where = std::to_string(mb) + " MB, " + name + ": " + done.printed;
            // Just above what the libraries take, their own start-up code
            // (run by the loader, before the program's first line) may fail
            // to allocate and end the process: the loader's case, whatever
            // the program does. Where that line lies moves with the size of
            // the program and its libraries.
            const bool beforeMain = done.signalled && mb < 300 && !holds(done.printed, "ambrl") &&
                                    (holds(done.printed, "***MEMORY-ERROR***") ||
                                     holds(done.printed, "Error in GnuTLS initialization"));
            if (beforeMain) continue;
            ASSERT_FALSE(done.signalled) << "ended by signal " << done.signal << " at " << where;
            ASSERT_GE(done.status, 0) << where;
            if (mb >= 300) {
                EXPECT_EQ(done.status, 0) << where;
                EXPECT_TRUE(fs::exists(output)) << where;
                continue;
            }
            // Far too little for any job: refused before anything is drawn.
            // (At 150 MB the libraries, 54 shared objects, now leave about 65
            // MB, just above the room a job starts with.)
            if (mb < 150) {
                EXPECT_NE(done.status, 0) << where;
            }
            if (done.status == 0) {
                EXPECT_TRUE(fs::exists(output)) << where;
                continue;
            }
            EXPECT_FALSE(fs::exists(output)) << where;
            // The loader's refusal when the libraries cannot be mapped, else
            // the program's own: at its start, or a bitmap without the room.
            const bool loader = done.status == 127 && holds(done.printed, "error while loading shared libraries");
            const bool refused = done.status == 1 && holds(done.printed, "ambrl: There is not enough memory to run the job: ");
            const bool noImage = done.status == 1 && holds(done.printed, "there is not enough memory for an image of");
            EXPECT_TRUE(loader || refused || noImage) << where;
            if (mb < 150) {
                EXPECT_TRUE(loader || refused) << where;
            }
        }
    }
}

// A raised or lifted stack limit makes every thread's stack as large: the
// same job still runs where it runs with the usual 8 MB. (The program maps
// the display's libraries too, for its windows: about 8 MB of address space
// more than the batch mode alone needs, so the smallest limit tried is 248.)
TEST(BatchMemoryFloor, ARaisedStackLimitLeavesRoomForTheLibrariesThreads) {
    const Job job = exampleJob("batch-memory-floor-stack");
    if (HasFailure()) return;
    for (const char* stack : {"67108864", "unlimited"}) {
        for (int64_t mb : {248, 264, 300}) {
            for (const char* name : {"graph.pdf", "graph.png"}) {
                const Finished done = job.into(name, mb, stack);
                const std::string where = std::string(stack) + " stack, " + std::to_string(mb) + " MB, " + name +
                                          ": " + done.printed;
                ASSERT_FALSE(done.signalled) << "ended by signal " << done.signal << " at " << where;
                EXPECT_EQ(done.status, 0) << where;
                EXPECT_TRUE(fs::exists(job.folder / name)) << where;
            }
        }
    }
}
#endif
