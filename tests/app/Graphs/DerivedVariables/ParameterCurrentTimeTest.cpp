/*
 * Checks when a current-time parameter changes its value and tells its document, without waiting
 * for real time. The fixture gives the workers a time computed from the run loop's test clock, so
 * advancing that clock moves the whole test forward. A test sets the time of day with startAt,
 * then makes its parameters, then advances. Workers, their clock and the local zone are set on the
 * class and outlive a test, so the fixture resets them on both sides.
 */
#include <chrono>
#include <cmath>

#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Graphs/DerivedVariables/KRParameterCurrentTime.h"
#include "app/Graphs/DerivedVariables/KRParameterCurrentTimerWorker.h"
#include "platform/Formatters/PlatformTimeZone.h"
#include "tests/app/Graphs/DerivedVariables/DerivedTestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace parameter_current_time_test_file {

using namespace derived_test;
using Worker = KRParameterCurrentTimerWorker;
using std::chrono::milliseconds;

namespace {
// 2026-03-10 00:00:00 UTC.
constexpr double kDay = 1773100800;
}  // namespace

struct CurrentTimeTest : DerivedFixture {
    // Must be declared before start, whose initial value is read from it.
    platform::RunLoop::TestClock clock;
    platform::RunLoop::Clock::time_point start = clock.now();
    double epoch = kDay;

    CurrentTimeTest() {
        Worker::resetForTesting();
        // The function holds a pointer to the fixture, so the destructor has to take it out again.
        Worker::setClockForTesting(
            [this] { return epoch + std::chrono::duration<double>(clock.now() - start).count(); });
    }
    ~CurrentTimeTest() override {
        // The parameters are detached and released before the workers are reset. The base
        // destructor detaches once more, by then on an empty list.
        doc.detachAll();
        doc.list.clear();
        Worker::resetForTesting();
        Worker::setClockForTesting(nullptr);
        Worker::setLocalZoneForTesting(std::nullopt);
    }
    void startAt(double seconds) {
        // Both are set together, so the time reads kDay + seconds however far the clock has
        // already been advanced by an earlier case.
        epoch = kDay + seconds;
        start = clock.now();
    }
    // A GMT parameter of the resolution, registered.
    std::shared_ptr<KRParameterCurrentTime> parameter(int32_t resolution, const std::string& name = "now") {
        auto p = doc.add(KRParameterCurrentTime::createValueFor(&doc), name);
        // The tags are chosen before setTimer, so the parameter is registered with its final zone
        // and resolution.
        p->timeZone().setTagRecordUndo(0, false);
        p->resolution().setTagRecordUndo(resolution, false);
        p->setTimer();
        return p;
    }
    // Rounded to whole milliseconds; a plain cast could lose one when a product such as 0.15 *
    // 1000 falls just below the whole number.
    void advance(double seconds) { clock.advance(milliseconds(static_cast<int64_t>(std::llround(seconds * 1000)))); }
    size_t noticesOf(const KRParameterCurrentTime& p) const {
        return static_cast<size_t>(std::count(doc.valueNotices.begin(), doc.valueNotices.end(), &p));
    }
};

// The minute case starts at 12:00:10. After 49.95 s the value is still 12:00:00; another 0.15 s
// leads to 0.1 s past 12:01:00, where the value has moved and exactly one notice has come.
TEST_F(CurrentTimeTest, ValueMovesOnWithinATenthOfASecondAfterEachBoundary) {
    struct Case {
        int32_t resolution;
        double startAt, boundary, unit;
    };
    // Minute, hour and day boundaries; the day one started so that an hourly
    // tick falls in the last 6 minutes of the day (3 min before it).
    const std::vector<Case> cases{{3, 12 * 3600 + 10, 12 * 3600 + 60, 60},
                                  {2, 11 * 3600 + 50 * 60, 12 * 3600, 3600},
                                  {1, 86400 - 3600 - 180, 86400, 86400}};
    for (const Case& c : cases) {
        startAt(c.startAt);
        auto p = parameter(c.resolution, "t" + std::to_string(c.resolution));
        // The start rounded down to the unit: 12:00:10 gives 12:00:00. kDay is a whole number of
        // days, so this works for all three units.
        const double before = std::floor((kDay + c.startAt) / c.unit) * c.unit;
        EXPECT_EQ(p->valueOfVariable(), before);
        const size_t notices = noticesOf(*p);
        advance(c.boundary - c.startAt - 0.05);
        EXPECT_EQ(p->valueOfVariable(), before) << c.resolution;
        EXPECT_EQ(noticesOf(*p), notices);
        advance(0.15);
        EXPECT_EQ(p->valueOfVariable(), kDay + c.boundary) << c.resolution;
        EXPECT_EQ(noticesOf(*p), notices + 1);
        // Nothing more until the next boundary.
        advance(c.unit == 86400 ? 3600 : c.unit - 1);
        EXPECT_EQ(noticesOf(*p), notices + 1);
        // Removed so that the next case, which sets the time anew, does not carry this parameter
        // along.
        doc.remove(p.get());
    }
}

// Started at 23:50, the hourly ticks fall at ten minutes to the hour. At 00:01 the parameter still
// shows the old day; at 00:50:01, one second after the tick, it shows the new one.
TEST_F(CurrentTimeTest, DayResolutionSeesTheNewDayAtTheNextHourlyTickWhenStartedLate) {
    startAt(86400 - 600);
    auto p = parameter(1);
    advance(600 + 60);
    EXPECT_EQ(p->valueOfVariable(), kDay);
    advance(3600 - 600 - 60 + 1);
    EXPECT_EQ(p->valueOfVariable(), kDay + 86400);
}

TEST_F(CurrentTimeTest, ParametersShareTheWorkerOfTheirZoneAndMoveBetweenLists) {
    startAt(12 * 3600 + 5);
    auto minute = parameter(3, "m");
    auto hour = parameter(2, "h");
    Worker* worker = minute->worker();
    EXPECT_EQ(worker, hour->worker());
    EXPECT_TRUE(worker->contains(Worker::Minutes, minute.get()));
    EXPECT_TRUE(worker->timerRuns(Worker::Minutes));
    minute->resolution().setTagRecordUndo(2, false);
    // The value is read after each menu change and before the worker is checked, so the test does
    // not claim that the move happens at the change itself.
    minute->valueOfVariable();
    EXPECT_TRUE(worker->contains(Worker::Hours, minute.get()));
    EXPECT_FALSE(worker->contains(Worker::Minutes, minute.get()));
    // The minute timer stops with its last parameter, while the hour timer goes on for both.
    EXPECT_FALSE(worker->timerRuns(Worker::Minutes));
    EXPECT_TRUE(worker->timerRuns(Worker::Hours));
    // Another zone, another worker; the old one forgets the parameter.
    minute->timeZone().setTagRecordUndo(2, false);
    minute->valueOfVariable();
    EXPECT_NE(minute->worker(), worker);
    EXPECT_EQ(minute->worker()->shift(), -5 * 3600);
    EXPECT_FALSE(worker->contains(Worker::Hours, minute.get()));
    minute.reset();
    // The minute parameter was added first, so it is the one erased; with the local pointer
    // already reset, only the hour parameter stays listed.
    doc.list.erase(doc.list.begin());
    EXPECT_EQ(doc.list.size(), 1u);
}

TEST_F(CurrentTimeTest, OffsetFromTheTimeZoneValue) {
    auto p = parameter(3);
    p->timeZone().setTagRecordUndo(100, false);
    // A zone name and a number of hours are both accepted: 5.5 * 3600 = 19800. Text that is
    // neither, and a number far out of range, give no shift.
    const std::vector<std::pair<std::string, int32_t>> cases{{"EST", -18000}, {"5.5", 19800}, {"nonsense", 0},
                                                             {"1e9", 0}};
    for (const auto& [text, shift] : cases) {
        p->timeZoneValue().setNumberStringRecordUndo(text, false);
        p->valueOfVariable();
        EXPECT_EQ(p->worker()->shift(), shift) << text;
    }
}

TEST_F(CurrentTimeTest, TheLocalWorkerKeepsTheOffsetItFoundAcrossADaylightSavingChange) {
    // Berlin moves from +1 h to +2 h at 01:00 UTC on 2026-03-29; the worker is made 90 s before.
    Worker::setLocalZoneForTesting("Europe/Berlin");
    // 19 days after 10 March is 29 March, plus one hour for 01:00 UTC.
    const double switchAt = kDay + 19 * 86400 + 3600;
    startAt(switchAt - kDay - 90);
    // Made by hand, because the fixture's helper would switch the parameter to GMT.
    auto p = doc.add(KRParameterCurrentTime::createValueFor(&doc), "local");
    p->resolution().setTagRecordUndo(3, false);
    p->setTimer();
    EXPECT_EQ(p->worker(), &Worker::currentTimeZone());
    EXPECT_EQ(p->worker()->shift(), 3600);
    // 90 s before the change is 00:58:30 UTC, or 01:58:30 at +1 h, which rounds down to 01:58:00.
    EXPECT_EQ(p->valueOfVariable(), std::floor((switchAt - 90 + 3600) / 60) * 60);
    advance(180);
    // Makes sure the time zone data knows this change; otherwise an unchanged shift below would
    // prove nothing.
    ASSERT_EQ(platform::timeZoneOffsetSeconds("Europe/Berlin", switchAt + 90), 7200) << "the zone did change";
    EXPECT_EQ(Worker::currentTimeZone().shift(), 3600);
    EXPECT_EQ(p->valueOfVariable(), switchAt + 60 + 3600) << "the minute after the change, still at +1 h";
    Worker::setLocalZoneForTesting(std::nullopt);
}

TEST_F(CurrentTimeTest, ReadParameterAnswersTheCurrentTimeAtOnce) {
    startAt(8 * 3600 + 30);
    auto p = parameter(4);
    p->timeZone().setTagRecordUndo(3, false);
    platform::PropertyList saved = p->propertyList(platform::PropertyList());
    auto back = std::dynamic_pointer_cast<KRParameterCurrentTime>(KRVariableRegistry::controllerForPropertyList(&doc, saved));
    ASSERT_TRUE(back);
    // 08:00:30 GMT less six hours is 02:00:30. The parameter read back answers without a call to
    // setTimer or a tick of the clock.
    EXPECT_EQ(back->valueOfVariable(), kDay + 8 * 3600 + 30 - 6 * 3600);
    EXPECT_EQ(back->resolution().whichTagSelected(), 4);
    // It was never added to the document's list, so it is detached by hand.
    back->setDocument(nullptr);
}

}  // namespace parameter_current_time_test_file
