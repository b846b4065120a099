// Batch jobs under a process limit: the drawing libraries' own thread starts
// must find room, so a job ends with its output or, with too few threads left,
// with a message before it reads anything; never with a signal.
#include "app/Programs/Batch/KRBatchThreadFloor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/app/Programs/Batch/LimitedRun.h"
#include "tests/support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define THREAD_FLOOR_TEST_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THREAD_FLOOR_TEST_LEAK_CHECKED 1
#endif
#endif

namespace kr_batch_thread_floor_test_file {

namespace fs = std::filesystem;

TEST(BatchThreadFloor, TheRefusalSaysWhatIsLeftAndWhatIsNeeded) {
    EXPECT_FALSE(KRBatchThreadRefusal(-1));
    EXPECT_FALSE(KRBatchThreadRefusal(4));
    EXPECT_FALSE(KRBatchThreadRefusal(1000));
    EXPECT_TRUE(KRBatchThreadRefusal(0));
    EXPECT_EQ(KRBatchThreadRefusal(3).value_or(""),
              "There are not enough threads to run the job: the process limit leaves 3 free and a job needs at "
              "least 4 (raise the limit, as with \"ulimit -u\")");
}

// The example job into a bitmap, a page and a document, as an unprivileged
// user, from a limit that leaves no thread to one that leaves plenty; the
// font library's thread start ended the process at 2 before.
TEST(BatchThreadFloor, JobsUnderAProcessLimitEndWithTheirOutputOrAMessage) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(program && fs::exists(program)) << "AMBREL_PROGRAM names no program";
    ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set";
    ASSERT_TRUE(fs::exists("/usr/bin/prlimit")) << "prlimit is missing: run scripts/install-deps";
    ASSERT_TRUE(fs::exists("/usr/bin/setpriv")) << "setpriv is missing: run scripts/install-deps";
    const fs::path examples = fs::path(source) / "examples";
    const fs::path folder = ambrel_test::freshDir("batch-thread-floor");
#ifdef THREAD_FLOOR_TEST_LEAK_CHECKED
    // The leak checker stops the program's threads at its end through a
    // thread of its own, which the process limit refuses as well.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
#endif
    for (int limit : {1, 2, 3, 4, 5, 6, 8, 12, 64}) {
        for (const char* name : {"graph.png", "graph.pdf", "graph.ambrl"}) {
            const fs::path output = folder / name;
            fs::remove_all(output);
            const auto done = ambrel_test::runLimited(
                {"--nproc=" + std::to_string(limit)}, program,
                {"-cmdline", (examples / "measurements.csv").string(), "-script", (examples / "signal.ambrls").string(),
                 "-output", output.string()},
                folder, true);
            const std::string where = std::to_string(limit) + " processes, " + name + ": " + done.printed;
            ASSERT_FALSE(done.signalled) << "ended by signal " << done.signal << " at " << where;
            if (done.status == 0) {
                EXPECT_TRUE(fs::exists(output)) << where;
                continue;
            }
            EXPECT_EQ(done.status, 1) << where;
            EXPECT_NE(done.printed.find("ambrl: There are not enough threads to run the job: "), std::string::npos)
                << where;
            EXPECT_FALSE(fs::exists(output)) << where;
            if (limit >= 64 && ::getuid() == 0) ADD_FAILURE() << "refused with room to spare: " << where;
        }
    }
}

}  // namespace kr_batch_thread_floor_test_file
