// Live objects: the newest complete state of a ".dsrealtime" folder, the
// follow-up looks after a change, and another process writing states.
#include <chrono>
#include <thread>

#include "app/Model/DataTable/DataSource/DSObjectRealTime.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "tests/app/Model/DataTable/DataSource/DataStoreTestSupport.h"

namespace {

using namespace datastore_test;
using Numbers = std::vector<double>;

// Gives each test a live folder of its own and the means to write numbered states into it. The
// value in a state equals its number, so a test can tell from the data which state is shown.
class DSObjectRealTimeTest : public StoreTest {
protected:
    // The base class sets up first. The test's name is part of the path, so tests do not see each
    // other's states.
    void SetUp() override {
        StoreTest::SetUp();
        live_ = ambrel_test::freshDir(std::string("live-") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
                "run.dsrealtime";
        fs::create_directories(live_);
    }
    // State n holding the number n; without its "DataObject.sha256" when incomplete.
    void writeState(int n, bool complete = true) {
        // The state is an ordinary saved object with a single element of one column and one row.
        auto element = DSElementTable::createWithColumns({Numbers{double(n)}}, {"x"});
        auto object = DSObject::createWithInstance(DSObjectInstanceSequence::createWith(element, nullptr), "");
        object->setName("state " + std::to_string(n));
        ASSERT_TRUE(object->saveWithName(state(n).string(), false));
        // The object is saved whole and then loses its digest, which is what marks a state as
        // finished.
        if (!complete) fs::remove(state(n) / "DataObject.sha256");
    }
    // The presence of the file is what completes a state in these tests; the text in it is not a
    // real digest.
    void complete(int n) { writeFile(state(n) / "DataObject.sha256", "done"); }
    fs::path state(int n) const { return live_ / ("state." + std::to_string(n) + ".dobject"); }
    // Gives -1 when there is no version, no element or no value. States are numbered from 0, so -1
    // cannot be mistaken for a shown one.
    double shownValue(DSObject& object) {
        auto version = object.latestVersion();
        auto element = version ? version->elementNumber(0) : nullptr;
        auto numbers = element ? element->numbersForColumn("x") : nullptr;
        return numbers && !numbers->empty() ? numbers->front() : -1;
    }
    // Counts the change notifications that this object sends while the action runs. The observer
    // writes to a local variable, so it has to be removed before the function returns.
    int loads(DSObject& object, const std::function<void()>& action) {
        int n = 0;
        auto& center = platform::NotificationCenter::defaultCenter();
        const auto token = center.addObserver(this, DSObject::kChangedNotification, &object, [&](auto&) { ++n; });
        action();
        center.removeObserver(token);
        return n;
    }
    fs::path live_;
};

TEST_F(DSObjectRealTimeTest, ShowsTheNewestCompleteStateAndRemovesThoseItPassed) {
    for (int n = 0; n <= 5; ++n) writeState(n);
    writeFile(live_ / "notes.txt", "ignored");
    // The name has the right ending but no number between the dots, so it must not be taken for a
    // state.
    fs::create_directories(live_ / "state..dobject");
    auto object = DSServer::sharedServer().objectWithURL(live_.string());
    auto* liveObject = dynamic_cast<DSObjectRealTime*>(object.get());
    // The object came from the server by its path alone, so the cast shows that the server chose
    // the live kind for this folder.
    ASSERT_TRUE(liveObject);
    EXPECT_TRUE(liveObject->isWatching());
    EXPECT_EQ(liveObject->whichEntryNumber(), 5);
    EXPECT_EQ(object->name(), "state 5");
    EXPECT_EQ(shownValue(*object), 5);
    EXPECT_FALSE(object->savedInsideDataStore());
    EXPECT_EQ(DSServer::sharedServer().objectForID(object->uuid()), object);
    // Nothing is removed until the next change.
    EXPECT_TRUE(fs::exists(state(0)));

    // Two states complete together: one step, one load.
    writeState(6);
    writeState(7);
    EXPECT_EQ(loads(*object, [&] { liveObject->updateState(); }), 1);
    EXPECT_EQ(liveObject->whichEntryNumber(), 7);
    EXPECT_EQ(shownValue(*object), 7);
    // A step removes the states from the one shown before up to, but not including, the new one.
    // Going from 5 to 7 removes 5 and 6 and keeps 7, which is on show.
    for (int n = 5; n <= 6; ++n) EXPECT_FALSE(fs::exists(state(n))) << n;
    EXPECT_TRUE(fs::exists(state(7)));
}

TEST_F(DSObjectRealTimeTest, AnIncompleteNewestStateWaits) {
    writeState(1);
    writeState(2);
    writeState(3, false);
    auto object = DSObjectRealTime::createWithPath(live_.string());
    EXPECT_EQ(object->whichEntryNumber(), 2);
    EXPECT_EQ(shownValue(*object), 2);
    // State 3 is the newest but has no digest, so looking again stays on 2 and must not remove it.
    object->updateState();
    EXPECT_EQ(object->whichEntryNumber(), 2);
    complete(3);
    EXPECT_EQ(loads(*object, [&] { object->updateState(); }), 1);
    EXPECT_EQ(object->whichEntryNumber(), 3);
    EXPECT_FALSE(fs::exists(state(2)));
    // State 1 was older than the first one shown, so the object never stepped past it and leaves
    // it alone.
    EXPECT_TRUE(fs::exists(state(1)));
}

TEST_F(DSObjectRealTimeTest, AnEmptyFolderShowsNothingUntilAStateCompletes) {
    auto object = DSObjectRealTime::createWithPath(live_.string());
    // -1 stands for no state shown yet. The first step, from -1 to 0, has nothing to remove.
    EXPECT_EQ(object->whichEntryNumber(), -1);
    EXPECT_EQ(object->numberOfVersions(), 0);
    writeState(0);
    object->updateState();
    EXPECT_EQ(object->whichEntryNumber(), 0);
    EXPECT_TRUE(fs::exists(state(0)));
    EXPECT_EQ(shownValue(*object), 0);
}

TEST_F(DSObjectRealTimeTest, FollowUpLooksCatchALateStateForThreeSeconds) {
    // Time moves only when the test advances it, so the follow-up looks can be counted out without
    // real waiting.
    platform::RunLoop::TestClock clock;
    writeState(0);
    auto object = DSObjectRealTime::createWithPath(live_.string());
    writeState(1, false);
    object->checkForChangesFromFSEvent();
    clock.advance(std::chrono::milliseconds(2500));
    complete(1);
    // Thirty looks in three seconds are 100 ms apart, so 150 ms is sure to include one. At 2,650
    // ms in all, the looks have not yet run out.
    clock.advance(std::chrono::milliseconds(150));
    EXPECT_EQ(object->whichEntryNumber(), 1);
    // After the thirtieth look the folder is no longer looked at: a state
    // that completes later (inside its own folder, which the watch of the
    // live folder does not see) waits for the next change.
    writeState(2, false);
    // Its folder's appearance is reported after the watch's latency and
    // looked at for three seconds more.
    for (int i = 0; i < 60; ++i) clock.advance(std::chrono::milliseconds(100));
    complete(2);
    clock.advance(std::chrono::seconds(5));
    EXPECT_EQ(object->whichEntryNumber(), 1);
    object->checkForChangesFromFSEvent();
    // The clock has not moved since the call, so the first look happens within the call itself and
    // not on a timer.
    EXPECT_EQ(object->whichEntryNumber(), 2);
}

TEST_F(DSObjectRealTimeTest, ADamagedStateLeavesTheObjectEmptyAndStillTells) {
    writeState(0);
    auto object = DSObjectRealTime::createWithPath(live_.string());
    // The digest makes this state count as complete and newest, although its description cannot be
    // read.
    fs::create_directories(state(1));
    writeFile(state(1) / "DataObject.plist", "damaged");
    complete(1);
    EXPECT_EQ(loads(*object, [&] { object->updateState(); }), 1);
    // The object does not fall back to state 0. It ends up without versions or structure, and the
    // single notification lets its users drop what they showed.
    EXPECT_EQ(object->numberOfVersions(), 0);
    EXPECT_FALSE(object->structure());
}

TEST_F(DSObjectRealTimeTest, FollowsStatesThatAnotherProcessWrites) {
    writeState(0);
    // The template the other process copies: state 0 with another value is
    // not needed; it writes each state as a copy of state 0, its digest last.
    auto object = DSObjectRealTime::createWithPath(live_.string());
    ASSERT_TRUE(object->isWatching());
    const std::string script = R"(
import os, shutil, sys, time
live = sys.argv[1]
for n in (1, 2, 3):
    d = os.path.join(live, 'state.%d.dobject' % n)
    shutil.copytree(os.path.join(live, 'state.0.dobject'), d, ignore=shutil.ignore_patterns('DataObject.sha256'))
    time.sleep(0.3)
    shutil.copy(os.path.join(live, 'state.0.dobject', 'DataObject.sha256'), d)
)";
    const fs::path dir = ambrel_test::freshDir("writer");
    std::ofstream(dir / "writer.py") << script;
    // The ampersand puts the writer in the background, so the call returns at once and its 0 says
    // only that the shell started it. The quotes keep paths with spaces whole.
    const std::string command = "/usr/bin/python3 '" + (dir / "writer.py").string() + "' '" + live_.string() + "' &";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Reports from the watch arrive through the main run loop, so the test has to run it while it
    // waits; just sleeping would deliver nothing. The deadline keeps a missed report from hanging
    // the test.
    while (object->whichEntryNumber() < 3 && std::chrono::steady_clock::now() < until)
        platform::RunLoop::main().runOnce(std::chrono::milliseconds(50));
    EXPECT_EQ(object->whichEntryNumber(), 3);
    EXPECT_FALSE(fs::exists(state(0)));
    EXPECT_EQ(shownValue(*object), 0);
}

TEST_F(DSObjectRealTimeTest, AFolderMissingAtFirstIsFollowedOnceItAppears) {
    // Missing itself, and missing with the folder above it.
    for (const fs::path& live : {live_.parent_path() / "later.dsrealtime", live_.parent_path() / "a" / "b.dsrealtime"}) {
        SCOPED_TRACE(live.string());
        auto object = DSObjectRealTime::createWithPath(live.string());
        EXPECT_EQ(object->whichEntryNumber(), -1);
        // Waiting for a folder is a state of its own: the object is not yet watching the live
        // folder, but it has not given up either.
        EXPECT_FALSE(object->isWatching());
        EXPECT_TRUE(object->isWaitingForFolder());

        fs::create_directories(live);
        // The helpers write below live_, so it has to point to the new folder before writeState is
        // called. Both paths of the loop were built before its first pass, so this change does not
        // affect the second one.
        live_ = live;
        writeState(0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (object->whichEntryNumber() < 0 && std::chrono::steady_clock::now() < until)
            platform::RunLoop::main().runOnce(std::chrono::milliseconds(50));
        EXPECT_EQ(object->whichEntryNumber(), 0);
        // Once the folder is there the object moves from waiting to watching by itself; no update
        // is called by hand here.
        EXPECT_TRUE(object->isWatching());
        EXPECT_EQ(shownValue(*object), 0);
    }
}

}  // namespace
