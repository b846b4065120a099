/*
 * Tests an input that keeps a number within bounds and shows it on a slider, in a value field and
 * with an optional range field. The fixture connects the input first and then moves the controls
 * to it from a template, after which a test drives the controls and compares input, controls,
 * owner and document. Steps of a drag are broadcast at once, but their single undo step is
 * recorded when the main run loop runs, so a test has to drain the loop before looking for it.
 */
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Settings/InputControllers/KRDateInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/AppTestSupport.h"

namespace {
using P = platform::PropertyList;

struct SliderInput : app_test::Fixture {
    // Runs whatever is still queued on the shared main loop, so that the end of an earlier drag
    // cannot fall into this test.
    SliderInput() { platform::RunLoop::main().drain(); }
    // Connects the input under a name and gives it the panel's controls, as
    // a panel's template input holds them after loading.
    std::shared_ptr<KRNumberSliderInputController> shown(std::shared_ptr<KRNumberSliderInputController> input,
                                                         bool withRange = true) {
        connect(input, "Radius");
        auto templ = std::make_shared<KRNumberSliderInputController>();
        templ->setSlider(slider);
        templ->setValueField(value);
        if (withRange) templ->setRangeField(range);
        // The template goes away when this method returns. The controls live on because the
        // fixture holds them, and from here on they report to the input.
        input->moveUIFrom(templ.get());
        return input;
    }
    std::shared_ptr<platform::Slider> slider = std::make_shared<platform::Slider>();
    std::shared_ptr<platform::TextField> value = std::make_shared<platform::TextField>();
    std::shared_ptr<platform::TextField> range = std::make_shared<platform::TextField>();
};
}  // namespace

TEST_F(SliderInput, ADragBroadcastsEveryStepAndIsOneUndoStepRestoringValueAndText) {
    // The arguments are the lower and upper bound, the value and its text.
    auto input = shown(std::make_shared<KRNumberSliderInputController>(0, 1, 0.1, "0.1"));
    EXPECT_EQ(slider->doubleValue(), 0.1);
    EXPECT_EQ(value->stringValue(), "0.1");
    for (double v : {0.15, 0.2, 0.25, 0.3}) slider->userSets(v);
    EXPECT_EQ(owner->changes, 4);
    EXPECT_EQ(input->number(), 0.3);
    EXPECT_EQ(value->stringValue(), "0.3");
    EXPECT_EQ(std::count(doc.log.begin(), doc.log.end(), "updateGraphicNowIfNeeded"), 4);
    // Nothing is recorded while the drag may still go on. The end of the gesture is queued on the
    // run loop, and draining it turns the four steps into one that leads from 0.3 straight back to
    // 0.1.
    EXPECT_EQ(doc.undo.undoCount(), 0u);

    platform::RunLoop::main().drain();
    ASSERT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Slider Change");
    doc.undo.undo();
    EXPECT_EQ(input->number(), 0.1);
    EXPECT_EQ(slider->doubleValue(), 0.1);
    EXPECT_EQ(value->stringValue(), "0.1");
    doc.undo.redo();
    EXPECT_EQ(input->number(), 0.3);

    // A step to the value already shown only drives the animation.
    const int changes = owner->changes;
    // An unchanged value must not queue the end of a gesture either, or it would record an undo
    // step without a change.
    slider->userSets(0.3);
    EXPECT_EQ(doc.animationSteps, 1);
    EXPECT_EQ(owner->changes, changes);
    EXPECT_FALSE(input->gestureEndScheduled());
}

TEST_F(SliderInput, RangeTextsAreValidOnlyAsTwoFiniteIncreasingNumbers) {
    auto input = shown(std::make_shared<KRNumberSliderInputController>(0, 20, 12, "12"));
    auto mini = std::make_shared<platform::Slider>();
    // The second slider is connected to follow the first, both in being enabled and in its value.
    input->connectToMiniSlider(mini);
    EXPECT_TRUE(input->sliderIsValid()) << "bounds fixed at creation";
    EXPECT_TRUE(mini->isEnabled());
    // The texts fail in turn for falling bounds, equal bounds, an infinite bound, too few and too
    // many entries, and undefined names.
    for (const char* bad : {"5,1", "1,1", "1,inf", "1", "1,2,3", "a,b"}) {
        range->enter(bad);
        EXPECT_FALSE(input->sliderIsValid()) << bad;
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_FALSE(mini->isEnabled());
        EXPECT_FALSE(value->isEnabled());
        EXPECT_EQ(input->number(), 12) << "bounds and value stay";
        EXPECT_EQ(input->maxValue(), 20);
    }
    EXPECT_EQ(owner->changes, 0) << "an invalid range is not broadcast";
    EXPECT_EQ(input->rangeString(), "a,b") << "the text stays stored";

    // The new upper bound lies below the value, so 12 is pulled down to 10. That change of value
    // is what gets broadcast.
    range->enter("0,10");
    EXPECT_TRUE(input->sliderIsValid());
    EXPECT_TRUE(slider->isEnabled() && mini->isEnabled() && value->isEnabled());
    EXPECT_EQ(input->number(), 10);
    EXPECT_EQ(mini->doubleValue(), 10);
    EXPECT_EQ(value->stringValue(), "10");
    EXPECT_EQ(owner->changes, 1);
    // 10 still fits the wider range, so only the bound moves.
    range->enter("0,15");
    EXPECT_EQ(input->number(), 10);
    EXPECT_EQ(input->maxValue(), 15);
    EXPECT_EQ(owner->changes, 1) << "the value stayed: not broadcast";
    // Expressions are allowed, and each user change is an undo step.
    range->enter("2*1, 2^4");
    // The entries are evaluated as 2 * 1 = 2 and 2^4 = 16. The value 10 lies between them and
    // stays.
    EXPECT_EQ(input->minValue(), 2);
    EXPECT_EQ(input->maxValue(), 16);
    doc.undo.undo();
    EXPECT_EQ(input->maxValue(), 15);
    EXPECT_EQ(range->stringValue(), "0,15");
    EXPECT_EQ(doc.undo.undoActionName(), "Slider Change");
}

TEST_F(SliderInput, TypedValuesAreEvaluatedAndKeptWithinTheBounds) {
    auto input = shown(std::make_shared<KRNumberSliderInputController>(0, 1, 0, "0"));
    struct Case {
        const char* typed;
        double number;
        const char* shown;
    } cases[] = {{"2*0.25", 0.5, "0.5"}, {"7", 1, "1"}, {"0.123456", 0.123456, "0.123"}, {"-3", 0, "0"}};
    // "7" and "-3" are pulled to the nearest bound, 1 and 0, and the field then shows the bound.
    // For "0.123456" only the display is shortened; the number keeps its digits.
    for (const Case& c : cases) {
        value->enter(c.typed);
        EXPECT_EQ(input->number(), c.number) << c.typed;
        EXPECT_EQ(value->stringValue(), c.shown) << c.typed;
        EXPECT_EQ(slider->doubleValue(), c.number) << c.typed;
    }
    int changes = owner->changes;
    value->enter("nonsense(");
    EXPECT_EQ(input->number(), 0);
    EXPECT_EQ(value->stringValue(), "nonsense(") << "the typed text stays";
    EXPECT_EQ(owner->changes, changes + 1) << "and it is still broadcast";

    changes = owner->changes;
    // Neither value can be kept within bounds, NaN because it compares false with any number, so
    // both are refused before a broadcast.
    input->setNumberRecordUndo(std::numeric_limits<double>::quiet_NaN(), true);
    input->setNumberRecordUndo(std::numeric_limits<double>::infinity(), true);
    EXPECT_EQ(owner->changes, changes);
    // A finite number outside the bounds is accepted and limited, 5 to 1, unlike the two above.
    input->setNumberRecordUndo(5, false);
    EXPECT_EQ(input->number(), 1);
    input->setMinValue(-4);
    EXPECT_EQ(input->minValue(), 0) << "the range field gives the bounds";
}

TEST_F(SliderInput, RefusedChangesShowTheValueAgain) {
    auto input = shown(std::make_shared<KRNumberSliderInputController>(0, 10, 4, "4"));
    doc.readOnly = true;
    // The control has already moved when the input refuses, so the input must set it back to 4
    // itself.
    slider->userSets(6);
    value->enter("7");
    EXPECT_EQ(input->number(), 4);
    EXPECT_EQ(slider->doubleValue(), 4);
    EXPECT_EQ(value->stringValue(), "4");
    doc.readOnly = false;
    owner->locked = true;
    slider->userSets(6);
    EXPECT_EQ(input->number(), 4);
    EXPECT_EQ(KRFloatingAlert::text(), "Locked");
    // A refused step must leave no gesture to end, or an undo step would follow for a change that
    // did not happen.
    EXPECT_FALSE(input->gestureEndScheduled());
    EXPECT_EQ(owner->changes, 0);
}

TEST_F(SliderInput, SavedFormsAndTheirRestoringWhateverControlsAreConnected) {
    auto bare = connect(std::make_shared<KRNumberSliderInputController>(0, 5, 2.5, "2.5"), "Bare");
    EXPECT_EQ(bare->propertyList({}), P::real(2.5)) << "without a range the value alone";

    auto input = shown(std::make_shared<KRNumberSliderInputController>(0, 20, 12, "12"));
    // Entering the range makes it part of the saved form, which turns from a single number into a
    // dictionary, and limits 12 to 10. This is also the one broadcast counted at the end.
    range->enter("0,10");
    const P saved = input->propertyList({});
    EXPECT_EQ(saved, P::dictionary({{"Range", P::string("0,10")},
                                    {"Min", P::real(0)},
                                    {"Max", P::real(10)},
                                    {"Slider Value", P::real(10)},
                                    {"Enabled", P::boolean(true)},
                                    {"Value", P::string("10")}}));

    // A document saved with the panel open, read where no panel is shown
    // (as the batch mode does): the value and range are kept, and saved again.
    auto headless = connect(std::make_shared<KRNumberSliderInputController>(0, 100, 50, "50"), "Headless");
    headless->setFromPropertyList(saved);
    EXPECT_EQ(headless->number(), 10);
    EXPECT_EQ(headless->maxValue(), 10);
    // Saving again must give the same form although no range field is connected, so the range text
    // has to be stored in the input and not read from a control.
    EXPECT_EQ(headless->propertyList({}), saved);

    // Missing or non-finite numbers keep the input's bounds and value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A list is taken as a whole or not at all: one missing, non-finite or textual number leaves
    // the bounds and the value untouched, so a Max of 3 next to a bad Min is dropped as well.
    for (const P& bad : {P::dictionary({{"Min", P::real(0)}}),
                         P::dictionary({{"Min", P::real(nan)}, {"Max", P::real(3)}, {"Slider Value", P::real(1)}}),
                         P::dictionary({{"Min", P::string("0")}, {"Max", P::real(3)}}), P::real(nan),
                         P::string("7"), P()}) {
        headless->setFromPropertyList(bad);
        EXPECT_EQ(headless->number(), 10);
        EXPECT_EQ(headless->minValue(), 0);
        EXPECT_EQ(headless->maxValue(), 10);
    }
    headless->setFromPropertyList(P::integer(3));
    EXPECT_EQ(headless->number(), 3);
    EXPECT_EQ(owner->changes, 1) << "only the range change broadcast; restoring never does";
}

TEST_F(SliderInput, TakingTheControlsNeedsASliderInputAndGivesAValueText) {
    // Created without a value text, so the input has to make one from the number when it takes the
    // controls.
    auto input = std::make_shared<KRNumberSliderInputController>(0, 1, 0.25);
    connect(input, "Radius");
    auto templ = std::make_shared<KRNumberSliderInputController>();
    // Set lower than the 17 points that taking over the slider gives it, so that the change can be
    // seen.
    slider->setFrameSize(120, 12);
    templ->setSlider(slider);
    templ->setValueField(value);
    input->moveUIFrom(templ.get());
    EXPECT_EQ(input->valueString(), "0.25") << "%g of the value";
    EXPECT_EQ(value->stringValue(), "") << "the field is not changed";
    EXPECT_EQ(slider->height(), 17);
    EXPECT_FALSE(templ->hasConnectedUI());
    EXPECT_TRUE(input->hasConnectedUI());

    auto other = std::make_shared<KRDateInputController>();
    // A different kind of input has no matching controls to give. The attempt is reported, and the
    // input keeps the controls it has, as the edit below shows.
    input->moveUIFrom(other.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRNumberSliderInputController"));

    // An edit that was begun and ended must leave no entry behind in the document's list, so the
    // one found after typing belongs to the new edit.
    value->beginEditing();
    value->endEditing();
    value->typeText("0.5");
    EXPECT_EQ(doc.editing.size(), 1u);
    // A second begin for a field already being edited is reported, and the edit stays usable for
    // the commit below.
    input->controlTextDidBeginEditing(*value);
    EXPECT_TRUE(app_test::received("Slider - Why"));
    platform::TextField stranger;
    input->controlTextDidBeginEditing(stranger);
    EXPECT_TRUE(app_test::received("Slider - Coming from an unexpected source"));
    // Committing takes the typed text as the value and removes the entry from the document's list
    // of open edits.
    EXPECT_TRUE(input->commitEditing());
    EXPECT_EQ(input->number(), 0.5);
    EXPECT_TRUE(doc.editing.empty());
}
