/*
 * Changes real files in fresh folders and checks which names a watcher reports, and when. Events
 * travel from inotify through the run loop: drain reads them, and the report follows once the
 * latency has passed. Most timing here is driven by a test clock, so a test has to drain before it
 * advances the time, or the change is not yet known. The tests also count the loop's descriptors
 * to see that watchers share one and when it is given up.
 */
#include "platform/FileWatcher/FileWatcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {
// The temporary stream is closed at the end of the statement, so the change is complete on disk
// before the test drains the loop.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Keeps one list of names for each report. The handler holds a pointer to the recorder, so the
// recorder must stay in place and outlive the watcher; the tests declare it first for that reason.
struct Recorder {
    std::vector<std::vector<std::string>> reports;
    platform::FileWatcher::Handler handler() {
        return [this](const std::vector<std::string>& names) { reports.push_back(names); };
    }
};
}  // namespace

TEST(FileWatcher, ChangesWithinTheLatencyAreReportedOnceAfterIt) {
    platform::RunLoop loop;
    platform::RunLoop::TestClock clock(loop);
    fs::path dir = ambrel_test::freshDir("FileWatcherCoalesces");
    writeFile(dir / "a.txt", "1");
    Recorder r;
    platform::FileWatcher watcher(loop);
    ASSERT_TRUE(watcher.start(dir.string(), r.handler())) << watcher.error();
    EXPECT_TRUE(watcher.isWatching());

    writeFile(dir / "a.txt", "12");
    loop.drain();  // the events are read; the report waits for the latency
    clock.advance(400ms);
    writeFile(dir / "b.txt", "x");
    loop.drain();
    // 400 ms and 599 ms make 999 ms since a.txt changed. The later change to b.txt must not
    // restart the wait, so one more millisecond brings the report.
    clock.advance(599ms);
    EXPECT_TRUE(r.reports.empty()) << "999 ms after the first change";
    clock.advance(1ms);
    ASSERT_EQ(r.reports.size(), 1u);
    // A file is named once, however many events its rewriting caused.
    EXPECT_EQ(r.reports[0], (std::vector<std::string>{"a.txt", "b.txt"}));

    // Nothing more happened: no further report.
    clock.advance(5s);
    EXPECT_EQ(r.reports.size(), 1u);
    // A change after the report starts a new latency.
    fs::remove(dir / "b.txt");
    loop.drain();
    clock.advance(1s);
    ASSERT_EQ(r.reports.size(), 2u);
    EXPECT_EQ(r.reports[1], (std::vector<std::string>{"b.txt"}));
}

TEST(FileWatcher, FoldersThatCannotBeWatchedSayWhy) {
    platform::RunLoop loop;
    fs::path dir = ambrel_test::freshDir("FileWatcherRefuses");
    writeFile(dir / "plain", "x");
    struct Case {
        std::string folder;
        std::string reason;
    } cases[] = {
        {"", "no folder was given"},
        {(dir / "missing").string(), "the folder does not exist"},
        {(dir / "plain").string(), "it is not a folder"},
        // Text that a shell would expand is only ever a name here.
        {(dir / "$(touch pwned)").string(), "the folder does not exist"},
    };
    // A refused start returns false, leaves its reason in error() and keeps no descriptor in the
    // loop.
    for (const Case& c : cases) {
        platform::FileWatcher watcher(loop);
        EXPECT_FALSE(watcher.start(c.folder, [](const std::vector<std::string>&) {})) << c.folder;
        EXPECT_EQ(watcher.error(), c.reason) << c.folder;
        EXPECT_FALSE(watcher.isWatching());
    }
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    // A shell would have run touch in the working directory, so that place is checked as well as
    // the test folder.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(loop.watchedDescriptorCount(), 0u) << "no inotify descriptor is left behind";
}

TEST(FileWatcher, WatchersOfOneFolderShareItAndAreStoppedAlone) {
    platform::RunLoop loop;
    platform::RunLoop::TestClock clock(loop);
    fs::path dir = ambrel_test::freshDir("FileWatcherShared");
    Recorder first, second;
    auto one = std::make_unique<platform::FileWatcher>(loop);
    platform::FileWatcher two(loop);
    ASSERT_TRUE(one->start(dir.string(), first.handler()));
    ASSERT_TRUE(two.start(dir.string(), second.handler(), 2s));
    EXPECT_EQ(loop.watchedDescriptorCount(), 1u) << "one inotify descriptor for the loop";

    writeFile(dir / "c", "1");
    loop.drain();
    clock.advance(1s);
    EXPECT_EQ(first.reports.size(), 1u);
    EXPECT_TRUE(second.reports.empty()) << "its own latency";
    one.reset();  // the shared system watch stays for the other
    writeFile(dir / "c", "22");
    loop.drain();
    // Two seconds have now passed since the first change to c, which is the latency given to the
    // second watcher. Both changes fall within it, so they make one report with one name.
    clock.advance(1s);
    ASSERT_EQ(second.reports.size(), 1u);
    EXPECT_EQ(second.reports[0], (std::vector<std::string>{"c"}));
    // The last watcher of this loop is gone, so the descriptor goes too, and the change made
    // afterwards is reported to nobody.
    two.stop();
    EXPECT_EQ(loop.watchedDescriptorCount(), 0u);
    writeFile(dir / "c", "333");
    loop.drain();
    clock.advance(5s);
    EXPECT_EQ(second.reports.size(), 1u);
}

TEST(FileWatcher, AFolderThatGoesEndsTheWatchWithAReportAndAHandlerMayStopItsWatcher) {
    platform::RunLoop loop;
    platform::RunLoop::TestClock clock(loop);
    fs::path dir = ambrel_test::freshDir("FileWatcherGone");
    auto watcher = std::make_unique<platform::FileWatcher>(loop);
    int reports = 0;
    ASSERT_TRUE(watcher->start(dir.string(), [&](const std::vector<std::string>&) {
        // The count comes before the reset, because destroying the watcher may destroy this lambda
        // and its captures while it is still running.
        ++reports;
        watcher.reset();  // destroyed from inside its own report
    }));
    fs::remove_all(dir);
    loop.drain();
    clock.advance(1s);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(watcher, nullptr);
    EXPECT_EQ(loop.watchedDescriptorCount(), 0u);
}

TEST(FileWatcher, ReportsArriveInRealTimeWithoutATestClock) {
    platform::RunLoop loop;
    fs::path dir = ambrel_test::freshDir("FileWatcherRealTime");
    Recorder r;
    platform::FileWatcher watcher(loop);
    ASSERT_TRUE(watcher.start(dir.string(), r.handler(), 50ms));
    writeFile(dir / "d", "1");
    // Here the latency runs in real time; five seconds leave ample room for the 50 ms.
    loop.drain(5s);
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(r.reports[0], (std::vector<std::string>{"d"}));
}

TEST(FileWatcher, TheMainLoopKeepsItsDescriptorForTheNextWatcherWhichStillHearsChanges) {
    // Closing the descriptor made every file group that closed wait for the
    // system to retire its watches.
    platform::RunLoop& loop = platform::RunLoop::main();
    fs::path dir = ambrel_test::freshDir("FileWatcherMainLoop");
    Recorder first, second;
    {
        // The inner scope destroys the first watcher before the descriptors are counted.
        platform::FileWatcher watcher(loop);
        ASSERT_TRUE(watcher.start(dir.string(), first.handler(), 10ms));
    }
    // The main loop is shared by the whole process and may hold other descriptors, so later counts
    // are compared with this one and not with a fixed number.
    const size_t kept = loop.watchedDescriptorCount();
    EXPECT_GE(kept, 1u) << "the descriptor went with the last watcher";
    platform::FileWatcher watcher(loop);
    ASSERT_TRUE(watcher.start(dir.string(), second.handler(), 10ms));
    EXPECT_EQ(loop.watchedDescriptorCount(), kept) << "the kept descriptor serves the next watcher";
    writeFile(dir / "e", "1");
    loop.drain(5s);
    EXPECT_TRUE(first.reports.empty()) << "a stopped watcher hears nothing";
    ASSERT_EQ(second.reports.size(), 1u);
    EXPECT_EQ(second.reports[0], (std::vector<std::string>{"e"}));
}
