/*
 * Drives a date input through a shared picker and checks what reaches the owner, the document, its
 * undo stack and the main run loop. A pick changes the date at once, while the undo step waits for
 * a gesture end queued on the run loop. The tests therefore inspect state before and after
 * draining that loop. They also cover refused picks, property lists, handing the picker from one
 * input to another, and destruction with a gesture end still queued.
 */
#include "app/Settings/InputControllers/KRDateInputController.h"

#include <gtest/gtest.h>

#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/AppTestSupport.h"

using app_test::Fixture;
struct DateInput : Fixture {
    // The main run loop outlives a single test, so calls left over from an earlier one are run
    // here instead of in the middle of the next gesture.
    DateInput() { platform::RunLoop::main().drain(); }
    std::shared_ptr<platform::DatePicker> picker = std::make_shared<platform::DatePicker>();
};

TEST_F(DateInput, ADragIsBroadcastAtEveryStepAndUndoneAsOneStep) {
    auto input = connect(std::make_shared<KRDateInputController>(1000), "Day");
    picker->setDateValue(1000);
    input->setDatePicker(picker);  // the input takes the picker's date
    // The loop is not drained between picks, so all ten count as one gesture; the last one gives
    // 1000 + 60 * 10 = 1600.
    for (int i = 1; i <= 10; ++i) picker->pick(1000 + 60 * i);
    EXPECT_EQ(owner->changes, 10);
    EXPECT_EQ(input->timeInSeconds(), 1600);
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "updateGraphicNowIfNeeded"), 10);
    EXPECT_EQ(doc.undo.undoCount(), 0u) << "nothing recorded while the gesture lasts";
    EXPECT_TRUE(input->gestureEndScheduled());

    platform::RunLoop::main().drain();  // the gesture's events are done
    EXPECT_FALSE(input->gestureEndScheduled());
    ASSERT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Date Change");
    EXPECT_EQ(doc.streamsOpened, 1);
    doc.undo.undo();
    EXPECT_EQ(input->timeInSeconds(), 1000);
    EXPECT_EQ(picker->dateValue(), 1000) << "the picker shows the date from before the drag";
    doc.undo.redo();  // the redo step came from changeDate:
    EXPECT_EQ(input->timeInSeconds(), 1600);
    doc.undo.undo();
    EXPECT_EQ(input->timeInSeconds(), 1000);
}

TEST_F(DateInput, AStepToTheSameDateOnlyDrivesTheAnimationAndRefusedStepsKeepTheDate) {
    auto input = connect(std::make_shared<KRDateInputController>(50), "Day");
    picker->setDateValue(50);
    input->setDatePicker(picker);
    // Picking the 50 already held advances the animation but does not notify the owner.
    picker->pick(50);
    EXPECT_EQ(doc.animationSteps, 1);
    EXPECT_EQ(owner->changes, 0);

    // Two separate refusals are tried, a read-only document and then a locked owner; in the first,
    // the picker must also return from 99 to 50.
    doc.readOnly = true;
    picker->pick(99);
    EXPECT_EQ(input->timeInSeconds(), 50);
    EXPECT_EQ(picker->dateValue(), 50);
    doc.readOnly = false;
    owner->locked = true;
    picker->pick(99);
    EXPECT_EQ(input->timeInSeconds(), 50);
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    EXPECT_EQ(KRFloatingAlert::width(), 70);
    EXPECT_FALSE(input->gestureEndScheduled());
    EXPECT_EQ(owner->changes, 0);
}

TEST_F(DateInput, SavedAsSecondsInUTCAndTheControlsMoveBetweenInputs) {
    auto input = connect(std::make_shared<KRDateInputController>(-86400.25), "Day");
    EXPECT_EQ(*input->propertyList({}).get("Seconds"), platform::PropertyList::real(-86400.25));
    auto templ = std::make_shared<KRDateInputController>();
    templ->setDatePicker(picker);
    EXPECT_EQ(picker->timeZone(), "GMT");
    EXPECT_EQ(picker->calendar(), "gregorian");

    // An integer is accepted here although the input saves its seconds as a real.
    input->setFromPropertyList(platform::PropertyList::dictionary({{"Seconds", platform::PropertyList::integer(0)}}));
    input->moveUIFrom(templ.get());
    EXPECT_FALSE(templ->hasConnectedUI());
    EXPECT_EQ(picker->target(), input.get());
    EXPECT_EQ(picker->dateValue(), 0) << "1970-01-01 00:00:00 in the picker's UTC";
    // A wrong container, a wrong value type and an empty list must each leave the earlier 0 in
    // place.
    for (const auto& bad : {platform::PropertyList::string("not a date"),
                            platform::PropertyList::dictionary({{"Seconds", platform::PropertyList::string("5")}}),
                            platform::PropertyList()})
        input->setFromPropertyList(bad);
    EXPECT_EQ(input->timeInSeconds(), 0);

    auto text = std::make_shared<KRTextInputController>();
    input->moveUIFrom(text.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRDateInputController"));
    EXPECT_EQ(picker->target(), input.get());
    // The earlier calls may already have notified the owner, so the count is compared with this
    // starting value.
    int before = owner->changes;
    input->setTimeInSecondsNoNotification(5);
    EXPECT_EQ(owner->changes, before);
    input->setNumber(6);
    EXPECT_EQ(owner->changes, before + 1);
    EXPECT_EQ(doc.undo.undoCount(), 0u);
}

TEST_F(DateInput, AnInputThatGoesDuringAGestureLeavesNoCallBehind) {
    auto input = connect(std::make_shared<KRDateInputController>(0), "Day");
    input->setDatePicker(picker);
    picker->pick(10);
    const size_t pending = platform::RunLoop::main().pendingCount();
    owner->inputs.clear();
    // This must come before the reset, which empties the pointer used here.
    input->setDocument(nullptr);
    input.reset();
    // The count is read before draining, so the drop by one means the queued call was withdrawn,
    // not run.
    EXPECT_EQ(platform::RunLoop::main().pendingCount(), pending - 1);
    EXPECT_EQ(picker->target(), nullptr);
    platform::RunLoop::main().drain();
    EXPECT_EQ(doc.undo.undoCount(), 0u);
}
