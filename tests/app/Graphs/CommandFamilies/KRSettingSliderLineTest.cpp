// A slider's setting on its line: the value field and the slider, showing
// the setting's bounds and value; a drag of the knob is one undo step
// however many turns of the run loop its values take.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Graphs/CommandFamilies/PanelLayoutSupport.h"

namespace {

struct SliderLine : document_test::Fixture {
    SliderLine() { doc = AmbrelDocument::makeEmpty(false); }

    // The bin width's slider of a new histogram, its row open.
    KRNumberSliderInputController* widthSlider() {
        auto* graph = dynamic_cast<DataDocumentDrawingGraph*>(doc->currentGraph());
        if (!graph) return nullptr;
        command = graph->addCommandForAction("addHistogram:");
        if (!command) return nullptr;
        command->containingListView();
        command->setOpen(true);
        // The slider is the smooth curve's.
        panel_layout_support::revealLine(*command, "Width Slider");
        return dynamic_cast<KRNumberSliderInputController*>(command->objectWithName("Width Slider"));
    }

    std::unique_ptr<AmbrelDocument> doc;
    std::shared_ptr<DataDrawingCommand> command;
};

}  // namespace

TEST_F(SliderLine, TheLineShowsTheFieldAndTheSliderOfTheSetting) {
    KRNumberSliderInputController* input = widthSlider();
    ASSERT_TRUE(input);
    const std::shared_ptr<platform::Slider> slider = input->slider();
    const std::shared_ptr<platform::TextField> field = input->valueField();
    ASSERT_TRUE(slider && field);
    ASSERT_TRUE(slider->superview());
    EXPECT_EQ(slider->superview(), field->superview());
    EXPECT_GE(slider->frame().x, field->frame().x + field->width());
    EXPECT_DOUBLE_EQ(slider->minValue(), 0.01);
    EXPECT_DOUBLE_EQ(slider->maxValue(), 0.1);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.05);
    // A value typed in the field moves the knob.
    input->setNumberRecordUndo(0.02, true);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.02);
}

// The display sends a drag's values one turn of the run loop apart: the
// gesture ends at the release, not at the first turn without a value.
TEST_F(SliderLine, ADragHeldOverManyTurnsIsOneUndoStep) {
    KRNumberSliderInputController* input = widthSlider();
    ASSERT_TRUE(input);
    const std::shared_ptr<platform::Slider> slider = input->slider();
    ASSERT_TRUE(slider);
    platform::RunLoop::main().drain();
    doc->undoManager()->removeAllActions();
    slider->setTracking(true);
    for (double value : {0.06, 0.07, 0.08}) {
        slider->userSets(value);
        platform::RunLoop::main().drain();
        EXPECT_DOUBLE_EQ(input->number(), value);
        EXPECT_FALSE(doc->undoManager()->canUndo()) << "the gesture ended while the knob was held, at " << value;
    }
    slider->setTracking(false);
    platform::RunLoop::main().drain(std::chrono::milliseconds(500));
    ASSERT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->undo();
    platform::RunLoop::main().drain();
    EXPECT_DOUBLE_EQ(input->number(), 0.05);
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.05);
    EXPECT_FALSE(doc->undoManager()->canUndo()) << "the drag was more than one step";
}
