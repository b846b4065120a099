// The document's animation under its definitions, played as the user plays
// it: opened by its triangle, the animated slider's row and the play, loop
// and duration controls found by what they are read out as, laid out
// inside the panel without overlapping, each acting on the document (one
// undo step a setting), and Play running the slider to its end on the run
// loop's test clock. A document whose slider has a name opens it at once.
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <string>

#include "app/Document/AmbrelDocument.h"
#include "app/Document/KRAnimationControls.h"
#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Windows/DocumentWindow/KRAnimationPanel.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"

namespace {

struct AnimationPanel : ::testing::Test {
    AnimationPanel() {
        KRVariableKinds::registerBuiltIn();
        doc = AmbrelDocument::makeEmpty(false);
        doc->setHasDrawView(true);
        panel = std::make_shared<KRAnimationPanel>(*doc);
        panel->setRelayout([this] {
            ++relaidOut;
            panel->setFrame({0, 0, 250, panel->neededHeight()});
            panel->layOut();
        });
        // A new document's slider has no name: the panel shows its title alone until opened.
        EXPECT_FALSE(panel->isOpen());
        EXPECT_DOUBLE_EQ(panel->neededHeight(), KRAnimationPanel::kTitleHeight);
        EXPECT_TRUE(doc->animationControls().playButton().isHiddenOrHasHiddenAncestor());
        control<platform::Button>(KRAnimationPanel::kDisclosureLabel)->click();
        EXPECT_TRUE(panel->isOpen());
        EXPECT_EQ(relaidOut, 1);
        EXPECT_FALSE(doc->animationControls().playButton().isHiddenOrHasHiddenAncestor());
    }
    ~AnimationPanel() override {
        doc->stopAnimation();
        panel.reset();
        doc.reset();
        platform::RunLoop::main().drain();
    }
    // The panel's control read out as `label`, searched through its rows.
    template <class Control>
    Control* control(const std::string& label, const platform::View* in = nullptr) {
        for (const auto& view : (in ? in : panel.get())->subviews()) {
            if (view->accessibilityLabel() == label)
                if (auto* found = dynamic_cast<Control*>(view.get())) return found;
            if (Control* deeper = control<Control>(label, view.get())) return deeper;
        }
        return nullptr;
    }
    platform::GraphicsRect inPanel(const platform::View& view) {
        return view.convertRectToView(view.bounds(), panel.get());
    }
    platform::RunLoop::TestClock clock;
    std::unique_ptr<AmbrelDocument> doc;
    std::shared_ptr<KRAnimationPanel> panel;
    int relaidOut = 0;
};

TEST_F(AnimationPanel, ShowsTheSlidersRowAndTheControlsSideBySideInsideIt) {
    const char* labels[] = {KRAnimationPanel::kNameLabel, KRAnimationPanel::kValueLabel,
                            KRAnimationPanel::kDurationLabel};
    std::vector<platform::GraphicsRect> boxes;
    for (const char* label : labels) {
        platform::TextField* field = control<platform::TextField>(label);
        ASSERT_NE(field, nullptr) << label;
        boxes.push_back(inPanel(*field));
    }
    for (const char* label : {KRAnimationPanel::kPlayLabel, KRAnimationPanel::kLoopLabel}) {
        platform::Button* button = control<platform::Button>(label);
        ASSERT_NE(button, nullptr) << label;
        boxes.push_back(inPanel(*button));
    }
    // The row of the document's own slider, above the line of the controls.
    EXPECT_EQ(control<platform::TextField>(KRAnimationPanel::kNameLabel), doc->ownAnimationSlider().nameField().get());
    EXPECT_GT(boxes[1].y, boxes[2].y + boxes[2].height);
    const platform::GraphicsRect whole = panel->bounds();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const platform::GraphicsRect& a = boxes[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= whole.width && a.y + a.height <= whole.height) << i;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const platform::GraphicsRect& b = boxes[j];
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    EXPECT_EQ(control<platform::Button>(KRAnimationPanel::kPlayLabel)->imageName(), "Play Button");
    EXPECT_EQ(control<platform::TextField>(KRAnimationPanel::kDurationLabel)->stringValue(), "5");
}

TEST_F(AnimationPanel, TheLoopBoxAndTheDurationFieldAreUndoableSettings) {
    platform::Button& loop = *control<platform::Button>(KRAnimationPanel::kLoopLabel);
    platform::TextField& duration = *control<platform::TextField>(KRAnimationPanel::kDurationLabel);
    loop.click();
    EXPECT_TRUE(doc->animationLoop());
    EXPECT_EQ(loop.state(), platform::Button::kOn);
    duration.enter("2*3");
    EXPECT_DOUBLE_EQ(doc->animationDurationValue(), 6);
    doc->undo();
    EXPECT_EQ(duration.stringValue(), "5");
    doc->undo();
    EXPECT_FALSE(doc->animationLoop());
    EXPECT_EQ(loop.state(), platform::Button::kOff);
    // Text that is no number counts as one second, and stays as typed.
    duration.enter("soon");
    EXPECT_DOUBLE_EQ(doc->animationDurationValue(), 1);
    EXPECT_EQ(duration.stringValue(), "soon");
}

// Play with the loop off: the slider runs from where it stands to its
// maximum in the duration and stops there, the button back to Play; a
// second Play starts over from the minimum, and Stop stops it midway.
TEST_F(AnimationPanel, PlayRunsTheSliderToItsEndAndStopStopsIt) {
    KRParameterSlider& t = doc->ownAnimationSlider();
    control<platform::TextField>(KRAnimationPanel::kNameLabel)->enter("t");
    EXPECT_EQ(t.nameOfVariable(), "t");
    control<platform::TextField>(KRAnimationPanel::kValueLabel)->enter("0.5");
    control<platform::TextField>(KRAnimationPanel::kDurationLabel)->enter("1");
    platform::Button& play = *control<platform::Button>(KRAnimationPanel::kPlayLabel);
    play.click();
    ASSERT_TRUE(doc->currentlyAnimating());
    EXPECT_EQ(play.imageName(), "Stop Button");
    const auto step = std::chrono::duration_cast<platform::RunLoop::Clock::duration>(
        std::chrono::duration<double>(AmbrelDocument::kAnimationStepSeconds));
    for (int i = 0; i < 15; ++i) clock.advance(step);
    EXPECT_NEAR(t.valueOfVariable(), 0.75, 0.02);
    // The value field shows each value as it is set.
    const std::string shown = control<platform::TextField>(KRAnimationPanel::kValueLabel)->stringValue();
    double read = 0;
    std::from_chars(shown.data(), shown.data() + shown.size(), read);
    EXPECT_DOUBLE_EQ(read, t.valueOfVariable()) << shown;
    for (int i = 0; i < 20 && doc->currentlyAnimating(); ++i) clock.advance(step);
    EXPECT_FALSE(doc->currentlyAnimating());
    EXPECT_DOUBLE_EQ(t.valueOfVariable(), 1);
    EXPECT_EQ(play.imageName(), "Play Button");
    play.click();
    EXPECT_DOUBLE_EQ(t.valueOfVariable(), 0);
    clock.advance(step);
    play.click();
    EXPECT_FALSE(doc->currentlyAnimating());
    const double stopped = t.valueOfVariable();
    EXPECT_GT(stopped, 0);
    clock.advance(step);
    EXPECT_EQ(t.valueOfVariable(), stopped);
}

TEST(AnimationPanelOpening, ANamedSlidersPanelOpensAtOnce) {
    KRVariableKinds::registerBuiltIn();
    auto doc = AmbrelDocument::makeEmpty(false);
    doc->ownAnimationSlider().setNameField(std::string("t"));
    KRAnimationPanel panel(*doc);
    EXPECT_TRUE(panel.isOpen());
    EXPECT_GT(panel.neededHeight(), KRAnimationPanel::kTitleHeight + KRAnimationPanel::kControlsHeight);
}

}  // namespace
