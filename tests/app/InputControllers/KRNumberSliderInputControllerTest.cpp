// The number slider: a drag as one undo step, slider events that change
// nothing, range texts that are valid or not, typed values inside and
// outside the range, values that are no numbers, and both stored forms.
#include <gtest/gtest.h>

#include <cmath>

#include "app/InputControllers/KRNumberSliderInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "tests/app/AppTestSupport.h"

namespace {

struct NumberSlider : ::testing::Test {
    NumberSlider() {
        app_test::clearMessages();
        owner->setDocument(&doc);
        owner->connectWithName(input, "Radius");
        // A slider handed to an input that has an owner gives the input its value.
        slider->setDoubleValue(0.1);
        input->setSlider(slider);
        input->setValueField(field);
    }
    ~NumberSlider() override {
        input->setDocument(nullptr);
        owner->setDocument(nullptr);
    }
    void drag(double position) {
        slider->setDoubleValue(position);
        slider->sendAction();
    }
    app_test::TestDocument doc;
    std::shared_ptr<app_test::TestOwner> owner = std::make_shared<app_test::TestOwner>();
    std::shared_ptr<KRNumberSliderInputController> input =
        std::make_shared<KRNumberSliderInputController>(0, 1, 0.1, "0.1");
    std::shared_ptr<platform::Slider> slider = std::make_shared<platform::Slider>();
    std::shared_ptr<platform::TextField> field = std::make_shared<platform::TextField>();
};

TEST_F(NumberSlider, ADragIsOneUndoStepThatRestoresTheValueAndItsText) {
    const int before = owner->changes;
    for (double v : {0.15, 0.22, 0.3}) drag(v);
    EXPECT_EQ(owner->changes, before + 3) << "every position is broadcast at once";
    EXPECT_EQ(input->number(), 0.3);
    EXPECT_EQ(field->stringValue(), "0.3");
    EXPECT_TRUE(input->haveAddedCallback());
    platform::RunLoop::main().drain();
    EXPECT_FALSE(input->haveAddedCallback());
    EXPECT_EQ(doc.undo.undoCount(), 1u);
    EXPECT_EQ(doc.undo.undoActionName(), "Slider Change");
    doc.undo.undo();
    EXPECT_EQ(input->number(), 0.1);
    EXPECT_EQ(field->stringValue(), "0.1");
    EXPECT_EQ(slider->doubleValue(), 0.1);

    const int now = owner->changes;
    drag(0.1);
    EXPECT_EQ(owner->changes, now) << "a slider event at the current value changes nothing";
    EXPECT_FALSE(input->haveAddedCallback());
}

TEST_F(NumberSlider, RangeTextsMoveTheValueOnlyWhenItLeavesTheRange) {
    input->setDocument(nullptr);
    auto wide = std::make_shared<KRNumberSliderInputController>(0, 20, 12, "12");
    owner->connectWithName(wide, "Wide");
    auto range = std::make_shared<platform::TextField>();
    auto control = std::make_shared<platform::Slider>();
    control->setMaxValue(20);
    control->setDoubleValue(12);
    wide->setSlider(control);
    wide->setRangeField(range);
    for (const char* invalid : {"5,1", "1,1", "1,inf", "nothing"}) {
        wide->setRangeStringRecordUndo(invalid, false);
        EXPECT_FALSE(wide->sliderIsValid()) << invalid;
        EXPECT_EQ(wide->number(), 12) << invalid;
    }
    const int before = owner->changes;
    wide->setRangeStringRecordUndo("0,10", false);
    EXPECT_TRUE(wide->sliderIsValid());
    EXPECT_EQ(wide->number(), 10);
    EXPECT_EQ(wide->valueText(), "10");
    EXPECT_EQ(owner->changes, before + 1);
    wide->setRangeStringRecordUndo("0,15", false);
    EXPECT_EQ(wide->number(), 10);
    EXPECT_EQ(wide->maxValue(), 15);
    EXPECT_EQ(owner->changes, before + 1) << "a range that keeps the value is not broadcast";

    const platform::PropertyList stored = wide->propertyList(platform::PropertyList());
    EXPECT_EQ(stored.get("Range")->asString(), "0,15");
    EXPECT_EQ(stored.get("Slider Value")->asReal(), 10);
    EXPECT_EQ(stored.get("Max")->asReal(), 15);
    EXPECT_EQ(stored.get("Value")->asString(), "10");
    wide->setDocument(nullptr);
}

TEST_F(NumberSlider, TypedValuesAreEvaluatedAndHeldInTheRange) {
    field->enter("2*0.25");
    EXPECT_EQ(input->number(), 0.5);
    EXPECT_EQ(field->stringValue(), "0.5");
    EXPECT_EQ(slider->doubleValue(), 0.5);
    field->enter("7");
    EXPECT_EQ(input->number(), 1);
    field->enter("two");
    EXPECT_EQ(input->number(), 1) << "a text that is no number leaves the value";
    EXPECT_EQ(field->stringValue(), "two");
    doc.undo.undo();
    EXPECT_EQ(input->number(), 1);
    EXPECT_EQ(input->valueText(), "1");
}

TEST_F(NumberSlider, ValuesThatAreNoNumbersAreIgnored) {
    const int before = owner->changes;
    input->setNumberRecordUndo(NAN, true);
    input->setNumberRecordUndo(HUGE_VAL, true);
    EXPECT_EQ(input->number(), 0.1);
    EXPECT_EQ(owner->changes, before);
    EXPECT_EQ(doc.undo.undoCount(), 0u);
    input->setNumberRecordUndo(0.4, true);
    EXPECT_EQ(field->stringValue(), "0.4");
    EXPECT_EQ(owner->changes, before + 1);

    // Without a range field the stored form is the value alone.
    EXPECT_EQ(input->propertyList(platform::PropertyList()), platform::PropertyList::real(0.4));
    for (const platform::PropertyList& bad : {platform::PropertyList::string("0.2"), platform::PropertyList::real(NAN),
                                              platform::PropertyList::dictionary()}) {
        input->setFromPropertyList(bad);
        EXPECT_EQ(input->number(), 0.4);
    }
    input->setFromPropertyList(platform::PropertyList::real(0.7));
    EXPECT_EQ(input->number(), 0.7);
}

TEST_F(NumberSlider, TheMiniSliderFollowsAndATemplateHandsOverItsControls) {
    auto mini = std::make_shared<platform::Slider>();
    input->connectToMiniSlider(mini);
    drag(0.6);
    EXPECT_EQ(mini->doubleValue(), 0.6);
    auto twin = std::make_shared<KRNumberSliderInputController>(0, 1, 0.1);
    auto other = std::make_shared<platform::Slider>();
    twin->setSlider(other);
    input->moveUIFrom(twin.get());
    EXPECT_EQ(input->slider(), other);
    EXPECT_FALSE(twin->slider());
    EXPECT_EQ(other->doubleValue(), 0.6);
    input->moveUIFrom(owner.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRNumberSliderInputController"));
    platform::RunLoop::main().drain();
}

}  // namespace
