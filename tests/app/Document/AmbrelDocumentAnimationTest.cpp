// Animating a slider on the run loop's test clock: the duration expression,
// the values of each step, looping, stopping, and the undo of the settings.
#include <chrono>
#include <cmath>

#include "app/InputControllers/KRButtonInputController.h"
#include "app/Variables/KRVariable.h"
#include "app/Variables/Kinds/KRParameterSlider.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Slider.h"
#include "tests/app/Document/DocumentTestSupport.h"

using document_test::Fixture;

namespace {

constexpr auto kStep = std::chrono::duration_cast<platform::RunLoop::Clock::duration>(
    std::chrono::duration<double>(AmbrelDocument::kAnimationStepSeconds));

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
    doc->undoManager()->removeAllActions();
    doc->startAnimation();
    ASSERT_TRUE(doc->currentlyAnimating());
    EXPECT_STREQ(doc->playButtonImage(), "Stop Button");
    clock.advance(kStep);
    EXPECT_EQ(s.valueContent(), "0.0167");
    clock.advance(kStep);
    EXPECT_EQ(s.valueContent(), "0.0334");
    int steps = 2;
    while (doc->currentlyAnimating() && steps < 100) {
        clock.advance(kStep);
        ++steps;
        // Every value within a fiftieth of a step of its exact place.
        EXPECT_LE(s.valueContent().size(), 6u) << s.valueContent();
    }
    EXPECT_FALSE(doc->currentlyAnimating());
    EXPECT_NEAR(steps, 60, 1);
    EXPECT_EQ(s.valueContent(), "1");
    EXPECT_STREQ(doc->playButtonImage(), "Play Button");
    // At the maximum a new start begins from the minimum.
    doc->togglePlayButton();
    EXPECT_TRUE(doc->currentlyAnimating());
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
    EXPECT_NEAR(s.valueOfVariable(), 0.99 + 1.0 / 60 - 1, 0.02 / 60);
    EXPECT_TRUE(doc->currentlyAnimating());
    doc->stopAnimating();
    // From just below zero one step lands on zero exactly.
    KRParameterSlider& t = slider("t", "-1,1", 0);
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
    doc->undo();
    EXPECT_FALSE(doc->animationLoop());
    doc->undo();
    EXPECT_EQ(doc->animationDurationText(), "1");
    doc->redo();
    EXPECT_EQ(doc->animationDurationText(), "2*3");
    doc->banChanges();
    doc->toggleAnimationLoop(true);
    doc->animationDurationChanged("9");
    EXPECT_FALSE(doc->animationLoop());
    EXPECT_EQ(doc->animationDurationText(), "2*3");
}

TEST_F(Animation, NoAnimationWithoutAValidSliderAndClosingStopsIt) {
    doc->startAnimation();
    EXPECT_FALSE(doc->currentlyAnimating());
    KRParameterSlider& s = slider("s", "0,1", 0.5);
    doc->setAnimationController(&s);
    doc->startAnimation();
    ASSERT_TRUE(doc->currentlyAnimating());
    doc->disconnectBeforeClosing();
    EXPECT_FALSE(doc->currentlyAnimating());
    EXPECT_EQ(clock.advance(kStep * 3), 0u);
}
