// Batch jobs under a process limit: the drawing libraries' own thread starts
// must find room, so a job ends with its output or, with too few threads left,
// with a message before it reads anything; never with a signal.
#include "app/Programs/Batch/KRBatchThreadFloor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The program, the source folder and the tools a limited run needs; the
// leak checker left out (it stops the program's threads at its end through
// a thread of its own, which the process limit refuses as well).
struct LimitedJobs {
    const char* program = std::getenv("AMBREL_PROGRAM");
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    LimitedJobs() {
#ifdef THREAD_FLOOR_TEST_LEAK_CHECKED
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
#endif
    }
    void check() const {
        ASSERT_TRUE(program && fs::exists(program)) << "AMBREL_PROGRAM names no program";
        ASSERT_TRUE(source) << "AMBREL_SOURCE_DIR is not set";
        ASSERT_TRUE(fs::exists("/usr/bin/prlimit")) << "prlimit is missing: run scripts/install-deps";
        ASSERT_TRUE(fs::exists("/usr/bin/setpriv")) << "setpriv is missing: run scripts/install-deps";
    }
};

// A job's end under a process limit: its output, or (exit 1) the refusal
// with nothing written; never a signal.
void expectOutputOrRefusal(const ambrel_test::Finished& done, const fs::path& output, const std::string& where) {
    ASSERT_FALSE(done.signalled) << "ended by signal " << done.signal << " at " << where;
    if (done.status == 0) {
        EXPECT_TRUE(fs::exists(output)) << where;
        return;
    }
    EXPECT_EQ(done.status, 1) << where;
    EXPECT_NE(done.printed.find("ambrl: There are not enough threads to run the job: "), std::string::npos) << where;
    EXPECT_FALSE(fs::exists(output)) << where;
}

// A table of `rows` rows of time and signal that every user may read.
void writeRows(const fs::path& data, int rows) {
    std::FILE* f = std::fopen(data.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("time,signal\n", f);
    for (int i = 0; i < rows; ++i) std::fprintf(f, "%d.%02d,%d\n", i / 4, (i % 4) * 25, i % 997);
    ASSERT_EQ(std::fclose(f), 0);
    fs::permissions(data, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// The example job into a bitmap, a page and a document, as an unprivileged
// user, from a limit that leaves no thread to one that leaves plenty; the
// font library's thread start ended the process at 2 before.
TEST(BatchThreadFloor, JobsUnderAProcessLimitEndWithTheirOutputOrAMessage) {
    const LimitedJobs jobs;
    ASSERT_NO_FATAL_FAILURE(jobs.check());
    const char* program = jobs.program;
    const char* source = jobs.source;
    const fs::path examples = fs::path(source) / "examples";
    const fs::path folder = ambrel_test::freshDir("batch-thread-floor");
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
            expectOutputOrRefusal(done, output, where);
            if (limit >= 64 && ::getuid() == 0 && done.status != 0) ADD_FAILURE() << "refused with room to spare: " << where;
        }
    }
}

// Ten million rows keep every processor's worker busy while the graph's text
// is laid out: the program's own pools leave the font library its threads.
// A few limits over the range (scripts/thread-limit-sweep runs all of 2 … 64).
TEST(BatchThreadFloor, LongJobsUnderAProcessLimitEndWithTheirOutputOrAMessage) {
#ifdef THREAD_FLOOR_TEST_LEAK_CHECKED
    // The instrumented program takes minutes over ten million rows and its
    // runtime's threads count against the limit too: the plain build runs this.
    GTEST_SKIP() << "run by the uninstrumented build";
#endif
    const LimitedJobs jobs;
    ASSERT_NO_FATAL_FAILURE(jobs.check());
    const char* program = jobs.program;
    const char* source = jobs.source;
    const fs::path folder = ambrel_test::freshDir("batch-thread-floor-long");
    const fs::path data = folder / "rows.csv";
    ASSERT_NO_FATAL_FAILURE(writeRows(data, 10'000'000));
    const fs::path script = fs::path(source) / "examples" / "signal.ambrls";
    bool ranOne = false;
    for (int limit : {2, 5, 6, 7, 9, 13, 20, 32, 64}) {
        const fs::path output = folder / "graph.png";
        fs::remove_all(output);
        const auto done = ambrel_test::runLimited({"--nproc=" + std::to_string(limit)}, program,
                                                  {"-cmdline", data.string(), "-script", script.string(), "-output",
                                                   output.string()},
                                                  folder, true);
        expectOutputOrRefusal(done, output, std::to_string(limit) + " processes: " + done.printed);
        ranOne = ranOne || done.status == 0;
    }
    EXPECT_TRUE(ranOne) << "every limit was refused";
}

// Jobs of one user started together under one limit, as a batch of them run
// in parallel: each measured the same room at its start and took it all, and
// the font library's thread start ended two to four of eight by a signal.
// Each must end with its picture or the refusal; with room for all, all run.
TEST(BatchThreadFloor, JobsOfOneUserStartedTogetherEndWithTheirOutputOrAMessage) {
#ifdef THREAD_FLOOR_TEST_LEAK_CHECKED
    GTEST_SKIP() << "run by the uninstrumented build";
#endif
    const LimitedJobs jobs;
    ASSERT_NO_FATAL_FAILURE(jobs.check());
    const fs::path folder = ambrel_test::freshDir("batch-thread-floor-together");
    const fs::path data = folder / "rows.csv", script = fs::path(jobs.source) / "examples" / "signal.ambrls";
    ASSERT_NO_FATAL_FAILURE(writeRows(data, 1'000'000));
    for (int limit : {16, 24, 48, 64, 128, 256}) {
        for (int count : {4, 8}) {
            std::vector<ambrel_test::Started> started;
            std::vector<fs::path> outputs;
            for (int job = 0; job < count; ++job) {
                const fs::path own = folder / ("job" + std::to_string(job));
                fs::create_directories(own);
                outputs.push_back(own / "graph.png");
                fs::remove_all(outputs.back());
                started.push_back(ambrel_test::startLimited(
                    {"--nproc=" + std::to_string(limit)}, jobs.program,
                    {"-cmdline", data.string(), "-script", script.string(), "-output", outputs.back().string()}, own,
                    true));
            }
            int ran = 0;
            for (int job = 0; job < count; ++job) {
                const auto done = ambrel_test::finishLimited(started[size_t(job)]);
                const std::string where = std::to_string(count) + " jobs under " + std::to_string(limit) +
                                          " processes, job " + std::to_string(job) + ": " + done.printed;
                expectOutputOrRefusal(done, outputs[size_t(job)], where);
                ran += done.status == 0;
            }
            if (limit >= 256 && ::getuid() == 0) {
                EXPECT_EQ(ran, count) << "jobs refused with room for all under " << limit << " processes";
            }
        }
    }
    // The user of these runs is the test's own: its folder of taken room goes with it.
    if (::getuid() == 0) fs::remove_all("/tmp/ambrel-threads-" + ambrel_test::unprivilegedUser());
}


// What one job of a batch started through shells ended with: the status its
// shell saw (128 + the signal for a job ended by one; none when the shell
// could not start the job, or xargs the shell) and what the job printed.
struct ShellJob {
    int status = -1;
    std::string printed;
};

ShellJob shellJob(const fs::path& folder, int job) {
    ShellJob ended;
    std::ifstream status(folder / ("status" + std::to_string(job)));
    if (!(status >> ended.status)) ended.status = -1;
    std::ifstream said(folder / ("said" + std::to_string(job)));
    std::ostringstream text;
    text << said.rdbuf();
    ended.printed = text.str();
    return ended;
}

// Jobs of one user as a shell runs them: xargs starting several at once,
// each through a shell of its own, all under one process limit that the
// shells and xargs count against too. The libraries' thread starts ended
// jobs by a signal when a shell took the threads a job had counted on, and
// jobs found short of room were refused at once. Now a job waits for room
// (AMBREL_THREAD_WAIT seconds here, to keep the refusals short) and ends
// with its picture or the refusal, never a signal; with room for a job at a
// time beside the others, every job runs.
TEST(BatchThreadFloor, JobsStartedThroughShellsAndXargsWaitForRoomOrAreRefused) {
#ifdef THREAD_FLOOR_TEST_LEAK_CHECKED
    GTEST_SKIP() << "run by the uninstrumented build";
#endif
    const LimitedJobs jobs;
    ASSERT_NO_FATAL_FAILURE(jobs.check());
    const fs::path examples = fs::path(jobs.source) / "examples";
    const bool otherUser = ::getuid() == 0;
    const std::string program = otherUser ? ambrel_test::readableByOthers(jobs.program) : jobs.program;
    const std::string libraries = otherUser ? ambrel_test::readableLibrariesOf(jobs.program) : std::string();
    const std::string data = otherUser ? ambrel_test::readableByOthers(examples / "measurements.csv")
                                       : (examples / "measurements.csv").string();
    const std::string script = otherUser ? ambrel_test::readableByOthers(examples / "signal.ambrls")
                                         : (examples / "signal.ambrls").string();
    struct Case {
        int limit, parallel, count, repeats;
        bool allRun;  // room for every job, if after a wait
    };
    const Case cases[] = {{8, 1, 4, 2, true},    {8, 3, 6, 1, false},  {12, 2, 6, 2, false},
                          {16, 4, 12, 2, false}, {16, 8, 16, 1, false}, {24, 8, 16, 2, false},
                          {32, 8, 24, 2, true},  {48, 8, 24, 1, true},  {64, 8, 32, 1, true}};
    const fs::path base = ambrel_test::freshDir("batch-thread-floor-xargs");
    int ran = 0, refused = 0, unstarted = 0;
    for (const Case& c : cases) {
        for (int repeat = 0; repeat < c.repeats; ++repeat) {
            const fs::path folder =
                base / (std::to_string(c.limit) + "-" + std::to_string(c.parallel) + "-" + std::to_string(repeat));
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::all);
            // Each job's shell keeps the status it saw; xargs runs them.
            {
                std::ofstream job(folder / "job.sh");
                job << (libraries.empty() ? "" : "export LD_LIBRARY_PATH='" + libraries + "'\n")
                    << "AMBREL_THREAD_WAIT=" << (c.allRun ? 20 : 3) << " '" << program << "' -cmdline '" << data
                    << "' -script '" << script << "' -output graph$1.png >said$1 2>&1\necho $? >status$1\n";
            }
            fs::permissions(folder / "job.sh", fs::perms::all);
            const std::string line = "seq 0 " + std::to_string(c.count - 1) + " | xargs -P " +
                                     std::to_string(c.parallel) + " -n 1 sh ./job.sh";
            const auto done = ambrel_test::runLimited({"--nproc=" + std::to_string(c.limit)}, "/bin/sh",
                                                      {"-c", line}, folder, true);
            const std::string where = std::to_string(c.count) + " jobs, " + std::to_string(c.parallel) +
                                      " at once under " + std::to_string(c.limit) + " processes";
            ASSERT_FALSE(done.signalled) << where << ": " << done.printed;
            for (int j = 0; j < c.count; ++j) {
                const ShellJob ended = shellJob(folder, j);
                const fs::path picture = folder / ("graph" + std::to_string(j) + ".png");
                const std::string at = where + ", job " + std::to_string(j) + " (status " +
                                       std::to_string(ended.status) + "): " + ended.printed + done.printed;
                EXPECT_LT(ended.status, 128) << "ended by signal " << ended.status - 128 << ": " << at;
                if (ended.status == 0) {
                    EXPECT_TRUE(fs::exists(picture)) << at;
                    ++ran;
                } else if (ended.status == 1) {
                    EXPECT_NE(ended.printed.find("ambrl: There are not enough threads to run the job: "),
                              std::string::npos)
                        << at;
                    EXPECT_FALSE(fs::exists(picture)) << at;
                    ++refused;
                } else {
                    // The shell could not start the job (it says so and ends
                    // with 2, or before its status line); nothing of ours ran.
                    EXPECT_EQ(ended.printed.find("ambrl"), std::string::npos) << at;
                    EXPECT_TRUE(ended.printed.empty() || ended.printed.find("fork") != std::string::npos) << at;
                    EXPECT_TRUE(ended.status == -1 || ended.status == 2) << at;
                    EXPECT_FALSE(fs::exists(picture)) << at;
                    ++unstarted;
                }
                if (c.allRun) {
                    EXPECT_EQ(ended.status, 0) << "refused with room after a wait: " << at;
                }
            }
        }
    }
    EXPECT_GT(ran, 0);
    std::cout << "jobs run " << ran << ", refused " << refused << ", not started by their shells " << unstarted << "\n";
    if (otherUser) fs::remove_all("/tmp/ambrel-threads-" + ambrel_test::unprivilegedUser());
}

}  // namespace kr_batch_thread_floor_test_file
