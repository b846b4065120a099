// Animating a slider on the run loop's test clock: the duration expression,
// the values of each step, looping, stopping, and the undo of the settings.
#include <chrono>
#include <cmath>

#include "app/Document/KRAnimationControls.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Model/Variables/KRVariable.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Slider.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

// One animation step in the units of the run loop's clock. The cast cuts off any fraction of a
// clock tick.
constexpr auto kStep = std::chrono::duration_cast<platform::RunLoop::Clock::duration>(
    std::chrono::duration<double>(AmbrelDocument::kAnimationStepSeconds));

// Members are destroyed in reverse order, so the clock, declared first, outlives the document
// whose animation runs on it. The destructor stops the animation while both still exist, even when
// a test has returned early from a failed ASSERT.
struct Animation : Fixture {
    Animation() : doc(AmbrelDocument::makeEmpty(false)) {}
    ~Animation() override { doc->stopAnimation(); }
    KRParameterSlider& slider(const std::string& name, const std::string& range, double value) {
        return document_test::slider(*doc, name, range, value);
    }
    platform::RunLoop::TestClock clock;
    std::unique_ptr<AmbrelDocument> doc;
};

}  // namespace

TEST_F(Animation, TheDurationIsAnExpressionOverTheDocumentsVariables) {
    auto* five = dynamic_cast<KRParameterController*>(doc->createNumberVariable("five", nullptr));
    ASSERT_NE(five, nullptr);
    five->setValue(std::string("5"));
    struct Case {
        std::string text;
        double seconds;
    };
    // Text that cannot be evaluated, an empty text, zero and a negative number all give one
    // second, and 1e6 is cut to 10000. With five = 5, "2*five" gives 10.
    for (const Case& c : {Case{"2*five", 10}, Case{"3.5", 3.5}, Case{"((", 1}, Case{"0", 1}, Case{"-4", 1},
                          Case{"1e6", 10000}, Case{"", 1}, Case{"unknownName*2", 1}}) {
        doc->setAnimationDurationString(c.text);
        EXPECT_DOUBLE_EQ(doc->animationDurationValue(), c.seconds) << c.text;
    }
}

TEST_F(Animation, AStepCarriesTheFewestDigitsAndTheLastStopsAtTheMaximum) {
    KRParameterSlider& s = slider("s", "0,1", 0);
    doc->setAnimationController(&s);
    doc->setAnimationDurationString(std::string("1"));
    // The undo stack is emptied here, so that canUndo() at the end tells whether playing recorded
    // anything.
    doc->undoManager()->removeAllActions();
    doc->startAnimation();
    ASSERT_TRUE(doc->currentlyAnimating());
    EXPECT_STREQ(doc->playButtonImage(), "Stop Button");
    clock.advance(kStep);
    // One second over a range of 1 makes a step of 1/60 = 0.016667. The value 0.0167 is 0.00003
    // off, within the 0.00033 that a fiftieth of a step allows.
    EXPECT_EQ(s.valueContent(), "0.0167");
    clock.advance(kStep);
    // The step is added to the rounded value: 0.0167 + 0.016667 = 0.033367, shown as 0.0334.
    // Counting from the start would give 2/60, or 0.0333.
    EXPECT_EQ(s.valueContent(), "0.0334");
    int steps = 2;
    // The limit of 100 ends the loop if the animation does not stop by itself.
    while (doc->currentlyAnimating() && steps < 100) {
        clock.advance(kStep);
        ++steps;
        // Every value within a fiftieth of a step of its exact place.
        EXPECT_LE(s.valueContent().size(), 6u) << s.valueContent();
    }
    EXPECT_FALSE(doc->currentlyAnimating());
    // Sixty steps of 1/60 fill the range. Since rounding is carried from step to step, the end may
    // come one step earlier or later.
    EXPECT_NEAR(steps, 60, 1);
    EXPECT_EQ(s.valueContent(), "1");
    EXPECT_STREQ(doc->playButtonImage(), "Play Button");
    // At the maximum a new start begins from the minimum.
    doc->togglePlayButton();
    EXPECT_TRUE(doc->currentlyAnimating());
    // The clock has not moved since the button was toggled, so the start itself sets the value
    // back to 0.
    EXPECT_DOUBLE_EQ(s.valueOfVariable(), 0);
    EXPECT_FALSE(doc->canUndo());
}

TEST_F(Animation, LoopingWrapsTheOvershootAndZeroIsExact) {
    KRParameterSlider& s = slider("s", "0,1", 0.99);
    doc->setAnimationController(&s);
    doc->setAnimationDurationString(std::string("1"));
    doc->toggleAnimationLoop(true);
    doc->startAnimation();
    clock.advance(kStep);
    // 0.99 + 0.016667 = 1.006667 is past the maximum, and the part beyond it, 0.006667, is counted
    // on from 0. The tolerance is a fiftieth of a step.
    EXPECT_NEAR(s.valueOfVariable(), 0.99 + 1.0 / 60 - 1, 0.02 / 60);
    EXPECT_TRUE(doc->currentlyAnimating());
    doc->stopAnimating();
    // From just below zero one step lands on zero exactly.
    KRParameterSlider& t = slider("t", "-1,1", 0);
    // The range -1 to 1 is 2 wide, so a step in one second's run is 2/60 = 0.0333 and leads from
    // here to zero. The text must then be "0", not a tiny remainder of floating-point addition.
    t.setValueStringRecordUndo("-0.0333333333333333333", false);
    doc->setAnimationController(&t);
    doc->setAnimationDurationString(std::string("1"));
    doc->startAnimation();
    clock.advance(kStep);
    EXPECT_EQ(t.valueContent(), "0");
}

TEST_F(Animation, DraggingAnotherSliderStepsTheAnimation) {
    KRParameterSlider& s = slider("s", "0,1", 0);
    KRParameterSlider& other = slider("o", "0,1", 0);
    doc->setAnimationController(&s);
    doc->setAnimationDurationString(std::string("1"));
    doc->startAnimation();
    clock.advance(kStep);
    const double before = s.valueOfVariable();
    doc->fireAnimationTimerIfNeeded(&s);  // the animated slider itself: nothing
    EXPECT_EQ(s.valueOfVariable(), before);
    // The user drags the other slider half a step later: the animation steps with the drag.
    clock.advance(kStep / 2);
    other.slider()->setDoubleValue(0.5);
    // Only half a step has passed since the last one, so the timer is not due. If the animated
    // value grows now, it is because of this action.
    other.slider()->sendAction();
    EXPECT_GT(s.valueOfVariable(), before);
}

TEST_F(Animation, SettingsAreUndoableStepsThatAReadOnlyDocumentRefuses) {
    doc->setHasDrawView(true);  // a windowed document: redo of the duration too
    doc->setAnimationDurationString(std::string("1"));
    doc->animationDurationChanged("2*3");
    EXPECT_EQ(doc->animationDurationText(), "2*3");
    doc->toggleAnimationLoop(true);
    EXPECT_TRUE(doc->animationLoop());
    EXPECT_EQ(doc->undoManager()->undoActionName(), "Change Looping");
    // The loop and the duration are separate undo steps, the loop being the later one, so two
    // undos lead back to the duration "1".
    doc->undo();
    EXPECT_FALSE(doc->animationLoop());
    doc->undo();
    EXPECT_EQ(doc->animationDurationText(), "1");
    doc->redo();
    EXPECT_EQ(doc->animationDurationText(), "2*3");
    // From here on both setters must leave the values alone: the loop stays off and the duration
    // stays "2*3".
    doc->banChanges();
    doc->toggleAnimationLoop(true);
    doc->animationDurationChanged("9");
    EXPECT_FALSE(doc->animationLoop());
    EXPECT_EQ(doc->animationDurationText(), "2*3");
}

TEST_F(Animation, NoAnimationWithoutAValidSliderAndClosingStopsIt) {
    doc->setAnimationController(nullptr);
    doc->startAnimation();
    EXPECT_FALSE(doc->currentlyAnimating());
    KRParameterSlider& s = slider("s", "0,1", 0.5);
    doc->setAnimationController(&s);
    doc->startAnimation();
    ASSERT_TRUE(doc->currentlyAnimating());
    doc->disconnectBeforeClosing();
    EXPECT_FALSE(doc->currentlyAnimating());
    // Three steps' worth of time must fire nothing, which shows that closing left no timer behind.
    EXPECT_EQ(clock.advance(kStep * 3), 0u);
}

namespace {

// Notes whether each change it hears of was an expected one.
class ExpectationProbe : public KRDependencyBase {
public:
    void entryChangedAlreadySentFor(KRDependencyBase* s, KRVisitedSet& v) override {
        // Counted before the base class is called and only while this object is not in the visited
        // set, so a change that arrives by two paths in one pass counts once.
        if (!v.contains(this)) (KRDependencyBase::expectingChanges() ? expected : unexpected)++;
        KRDependencyBase::entryChangedAlreadySentFor(s, v);
    }
    int expected = 0, unexpected = 0;
};

}  // namespace

// The document's own slider is animated by its play button: the controls
// show the state, each step is an expected change, and the slider, duration
// and loop come back from the saved file into the controls.
TEST_F(Animation, TheOwnSliderPlaysFromItsControlsAndComesBackFromTheFile) {
    // The test creates no slider and sets no controller: a new document already has this one and
    // animates it.
    KRParameterSlider& own = doc->ownAnimationSlider();
    EXPECT_EQ(doc->animationSlider(), &own);
    EXPECT_EQ(own.valueOfRange(), "0,1");
    EXPECT_FALSE(own.restrictedToInteger());
    KRAnimationControls& controls = doc->animationControls();
    EXPECT_EQ(controls.durationField()->stringValue(), "5");
    EXPECT_EQ(controls.playButton().imageName(), "Play Button");

    // Named, it is valid and tells what reads it.
    own.setName("t");
    doc->parameterListChanged();
    EXPECT_EQ(doc->parameterWithNameRelativeTo("t", nullptr), &own);
    own.setRangeStringRecordUndo("0,10", false);
    own.adjustSliderRange();
    // The range is widened and adjusted first, because 4 lies outside the initial range 0 to 1.
    own.setNumberRecordUndo(4, false);
    controls.durationField()->setStringValue("2");
    controls.durationField()->sendAction();
    EXPECT_EQ(doc->animationDurationText(), "2");
    controls.loopBox().click();
    EXPECT_TRUE(doc->animationLoop());
    EXPECT_EQ(controls.loopBox().state(), platform::Button::kOn);

    auto probe = std::make_shared<ExpectationProbe>();
    probe->setDocument(doc.get());
    probe->connectAsSupplier(&own);
    controls.playButton().click();
    ASSERT_TRUE(doc->currentlyAnimating());
    EXPECT_EQ(controls.playButton().imageName(), "Stop Button");
    // Two seconds over a range of 10 make a step of 10/120 = 0.083, so three steps lead from 4 to
    // about 4.25.
    clock.advance(kStep * 3);
    EXPECT_GT(own.valueOfVariable(), 4);
    EXPECT_GT(probe->expected, 0);
    EXPECT_EQ(probe->unexpected, 0);
    // The flag is static and shared by all dependency objects, so it must be off again between
    // steps; otherwise ordinary edits would pass as expected changes.
    EXPECT_FALSE(KRDependencyBase::expectingChanges());
    controls.playButton().click();
    EXPECT_FALSE(doc->currentlyAnimating());
    EXPECT_EQ(controls.playButton().imageName(), "Play Button");
    probe->disconnectAsSupplier(&own);
    // Read after the animation has stopped, so the value cannot move between this line and the
    // saving of the file.
    const std::string value = own.valueContent();

    const std::string path = (folder / "animated.ambrl").string();
    std::string error;
    ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
    std::unique_ptr<AmbrelDocument> back = AmbrelDocument::openDocument(path, &error);
    ASSERT_NE(back, nullptr) << error;
    KRParameterSlider& read = back->ownAnimationSlider();
    EXPECT_EQ(read.valueOfRange(), "0,10");
    EXPECT_EQ(read.valueContent(), value);
    // The new document was not told to adjust its range, so a maximum of 10 shows that reading the
    // file does this too.
    EXPECT_DOUBLE_EQ(read.maxValue(), 10);
    EXPECT_EQ(back->animationDurationText(), "2");
    EXPECT_TRUE(back->animationLoop());
    EXPECT_EQ(back->animationControls().durationField()->stringValue(), "2");
    EXPECT_EQ(back->animationControls().loopBox().state(), platform::Button::kOn);

    // An embedding program brings its own duration field, which shows the
    // duration and sends its changes to the document, and takes it away again.
    KRAnimationControls& embedded = back->animationControls();
    auto field = std::make_shared<platform::TextField>();
    // The new field is filled with the current duration as soon as it is set, before any edit.
    embedded.setDurationField(field);
    EXPECT_EQ(field->stringValue(), "2");
    field->setStringValue("7");
    field->sendAction();
    EXPECT_EQ(back->animationDurationText(), "7");
    // Both sides let go of each other: the controls drop the field and the field loses its target.
    // The later duration "3" therefore leaves the field showing "7".
    embedded.disconnectAsTargetFor(*field);
    EXPECT_EQ(embedded.durationField(), nullptr);
    EXPECT_EQ(field->target(), nullptr);
    back->setAnimationDurationString(std::string("3"));
    EXPECT_EQ(field->stringValue(), "7");
}
