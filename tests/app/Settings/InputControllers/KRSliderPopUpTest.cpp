// The pop-up slider beside a number field: where it opens, the values a
// drag gives, one undo step per drag, the delegate's questions, and the
// refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRSliderPopUp.h"
#include "platform/UI/Application.h"
#include "tests/app/AppTestSupport.h"

namespace kr_slider_pop_up_test_file {

using app_test::received;

namespace {

// An owner that gives its number input a slider range.
class RangeOwner : public app_test::TestOwner {
public:
    // Clearing the optional makes the owner stop answering this question, and the input then falls
    // back on its own range. This check also guards rangeOfSliderFor, which dereferences the
    // optional without looking.
    bool answers(KROwnerQuestion q) const override {
        return (q == KROwnerQuestion::RangeOfSlider && range) || app_test::TestOwner::answers(q);
    }
    VQBoundingRange rangeOfSliderFor(KRNumberInputController&) override { return *range; }
    std::optional<VQBoundingRange> range = VQBoundingRangeCreate(0, 10);
};

// The slider is given just the field and reaches the number input through the field's target.
// Shared messages, dependencies and application state are reset before anything is built. The
// destructor body detaches input and owner from the document while all the members still exist.
struct PopUp : ::testing::Test {
    PopUp() {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        platform::Application::resetForTesting();
        owner = std::make_shared<RangeOwner>();
        owner->setDocument(&doc);
        input = std::make_shared<KRNumberInputController>("5");
        owner->connectWithName(input, "Width");
        field = std::make_shared<platform::TextField>();
        input->connectField(field);
        slider.setNumberField(field);
    }
    ~PopUp() override {
        input->setDocument(nullptr);
        owner->setDocument(nullptr);
    }
    app_test::TestDocument doc;
    std::shared_ptr<RangeOwner> owner;
    std::shared_ptr<KRNumberInputController> input;
    std::shared_ptr<platform::TextField> field;
    KRSliderPopUp slider;
};

// A delegate that is not a number input.
class Line : public KRSliderPopUpDelegate {
public:
    // Saying no to the number input question makes the slider work through the calls below alone.
    bool answersSliderQuestion(Question q) const override { return q != Question::NumberInputController; }
    VQBoundingRange rangeForPopUpSlider(KRSliderPopUp&) override { return range; }
    double currentValueForSlider(KRSliderPopUp&) override { return value; }
    double valueForSliderRangeProposedValue(KRSliderPopUp&, const VQBoundingRange&, double proposed) override {
        return std::round(proposed);
    }
    // Storing the value matters: the next currentValueForSlider call returns it, and that is how a
    // repeated position can be recognised as no change.
    void sliderNewValueFirstTime(KRSliderPopUp&, double v, bool first) override {
        value = v;
        calls.emplace_back(v, first);
    }
    bool allowChangeToUI() override { return allow; }
    KRDocumentLink* document() override { return doc; }

    VQBoundingRange range = VQBoundingRangeCreate(0, 80);
    double value = 20;
    bool allow = true;
    KRDocumentLink* doc = nullptr;
    std::vector<std::pair<double, bool>> calls;
};

}  // namespace

TEST_F(PopUp, TheKnobOpensUnderThePointerAndTheEndsGiveTheRange) {
    // The knob travels from 10 to 90 in a window 100 high. The value 5 of 0 to 10 sits at 10 + 0.5
    // * 80 = 50, so the window's bottom is 500 - 50 = 450, and half its width puts its left edge
    // at 300 - 10 = 290.
    ASSERT_TRUE(slider.mouseDown(300, 500));
    const auto& window = *slider.sliderWindow();
    EXPECT_EQ(slider.knobPosition(), 50);
    EXPECT_EQ(window.x, 290);
    EXPECT_EQ(window.y, 450);  // the bottom edge 50 points below the click
    EXPECT_EQ(window.width, 20);
    EXPECT_EQ(window.height, 100);
    ASSERT_EQ(window.picture.size(), 3u);
    EXPECT_EQ(window.picture[2].kind, KRSliderShape::Kind::Circle);
    EXPECT_EQ(window.picture[2].y, 50);
    slider.mouseDraggedTo(90);
    EXPECT_EQ(input->currentString(), "10");
    EXPECT_EQ(field->stringValue(), "10");
    slider.mouseDraggedTo(200);  // past the top: still the top
    EXPECT_EQ(input->currentString(), "10");
    // Below the travel the position is held at 10, the lower end, so the value is 0 and the knob
    // is drawn at 10 rather than at -40.
    slider.mouseDraggedTo(-40);
    EXPECT_EQ(input->currentString(), "0");
    EXPECT_EQ(slider.sliderWindow()->picture[2].y, 10);
    slider.mouseUp();
    EXPECT_FALSE(slider.sliderWindow());
}

TEST_F(PopUp, ADragIsOneUndoStep) {
    slider.mouseDown(0, 0);
    // These positions stand for 6.25, 7.5, 8.75 and 10. Four different values are set, yet they
    // share one undo step, which leads back to the 5 from before the drag.
    for (double y : {60.0, 70.0, 80.0, 90.0}) slider.mouseDraggedTo(y);
    slider.mouseUp();
    EXPECT_EQ(input->currentString(), "10");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.streamsOpened, 1);
    // Later steps ran the document's update sequence themselves.
    EXPECT_NE(std::find(doc.log.begin(), doc.log.end(), "forceViewReset"), doc.log.end());
    doc.undo.undo();
    EXPECT_EQ(input->currentString(), "5");
}

TEST_F(PopUp, AnUnchangedTextSetsNothing) {
    // A range without width cannot be divided by to place the knob, so it needs its own rule. The
    // slider still opens, and every position means 5.
    owner->range = VQBoundingRangeCreate(5, 5);
    ASSERT_TRUE(slider.mouseDown(0, 0));
    EXPECT_EQ(slider.knobPosition(), 10);  // an empty range starts at the bottom
    slider.mouseDraggedTo(70);             // 5 again: the text the input holds
    EXPECT_EQ(input->currentString(), "5");
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    EXPECT_EQ(doc.streamsOpened, 0);
}

TEST_F(PopUp, WithoutARangeEveryPositionGivesZero) {
    owner->range.reset();  // the number input's own range: 0 to 0
    ASSERT_TRUE(slider.mouseDown(0, 0));
    EXPECT_EQ(slider.knobPosition(), 10);
    // The fallback range has no width either, but here its one value differs from the held 5, so
    // the drag does change the text.
    slider.mouseDraggedTo(80);
    EXPECT_EQ(input->currentString(), "0");
}

TEST_F(PopUp, Refusals) {
    doc.readOnly = true;
    EXPECT_FALSE(slider.mouseDown(0, 0));
    doc.readOnly = false;
    owner->locked = true;
    EXPECT_FALSE(slider.mouseDown(0, 0));
    owner->locked = false;
    owner->range = VQBoundingRangeCreateInvalid();
    EXPECT_FALSE(slider.mouseDown(0, 0));
    // Three refusals so far and one beep: a locked owner or a read-only document does not add a
    // beep on top of the one for the range.
    EXPECT_EQ(platform::Application::beepCount(), 1);

    struct NotANumber : platform::ControlTarget {
        void performAction(const std::string&, platform::ActionSender&) override {}
    } stranger;
    field->setTarget(&stranger);
    EXPECT_FALSE(slider.mouseDown(0, 0));
    // Searching backwards from position 0 can match only at the start, so this compares the
    // message's beginning and leaves its ending open.
    EXPECT_EQ(app_test::messages().back().rfind("Slider target doesn't respond the the proper methods - ", 0), 0u);
    // The target is a local of this test while the field lives in the fixture, so the pointer is
    // taken back before the local goes away.
    field->setTarget(nullptr);

    slider.setWithoutUINumberInput(nullptr);
    EXPECT_TRUE(received("Unexpected (in slider)"));
    slider.setNumberInput(input.get());
    EXPECT_TRUE(received("Obsolete"));
}

TEST_F(PopUp, ADelegateIsToldWhichValueIsTheFirstOfADrag) {
    Line line;
    line.doc = &doc;
    slider.setDelegate(&line);
    ASSERT_TRUE(slider.mouseDown(0, 0));
    EXPECT_EQ(slider.knobPosition(), 30);  // 20 of 0 to 80
    // With 80 units over 80 points the value is the position less 10. Here 20.2 rounds to the held
    // 20 and no call is made, and the skipped value does not use up the first flag: the 30 that
    // follows still carries true.
    slider.mouseDraggedTo(30.2);           // the same rounded value: nothing
    slider.mouseDraggedTo(40);
    slider.mouseDraggedTo(50);
    slider.mouseDraggedTo(50);
    slider.mouseUp();
    EXPECT_EQ(line.calls, (std::vector<std::pair<double, bool>>{{30, true}, {40, false}}));
    EXPECT_EQ(doc.streamsOpened, 1);
    EXPECT_EQ(input->currentString(), "5");  // the field's input is not the delegate's business

    line.allow = false;
    EXPECT_FALSE(slider.mouseDown(0, 0));
    // Allowed again, so that the empty range is the sole reason for the next refusal.
    line.allow = true;
    line.range = VQBoundingRangeCreateEmpty();
    EXPECT_FALSE(slider.mouseDown(0, 0));
    EXPECT_EQ(platform::Application::beepCount(), 0);  // no beep for a delegate's range
}

TEST_F(PopUp, TheOrdinarySliderSetsTheNumberWithUndo) {
    platform::Slider plain;
    plain.setMinValue(0);
    plain.setMaxValue(4);
    plain.setDoubleValue(2.5);
    slider.sliderChanged(plain);
    EXPECT_EQ(input->currentString(), "2.5");
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    // Sending the same 2.5 again must not add a step, just as with the pop-up.
    slider.sliderChanged(plain);
    EXPECT_EQ(doc.undo.undoCount(), 1u);
}

TEST_F(PopUp, TheIconFollowsTheAppearance) {
    slider.setFrameSize(15, 20);
    auto light = slider.iconShapes();
    ASSERT_EQ(light.size(), 2u);
    EXPECT_EQ(light[0].x, 8);
    EXPECT_EQ(light[0].lineWidth, 2);
    EXPECT_EQ(light[1].width, 6);
    EXPECT_EQ(light[1].color, KRSliderShape::kBlue);
    // The mode belongs to the whole application, not to the slider, and the shapes are worked out
    // anew on each call. The light shapes above are a separate copy. The fixture resets the
    // application before its next test.
    platform::Application::setUsingDarkMode(true);
    auto dark = slider.iconShapes();
    EXPECT_EQ(dark[0].x, 8.5);
    EXPECT_EQ(dark[0].lineWidth, 1);
    EXPECT_EQ(dark[1].width, 5);
    EXPECT_EQ(dark[1].color, KRSliderShape::kWhite);
}

}  // namespace kr_slider_pop_up_test_file
