// An embedded document edited through the host's own controls: a control
// bound through the wrappers shows its setting or variable and gives the
// user's change back to it, each change one step of the embedded
// document's undo, on the host's undo manager when the host offers one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/Model/Variables/Kinds/KRParameterSlider.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBControllerDelegate.h"
#include "app/Services/MBSources/Variables/MBVariable.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Button.h"
#include "platform/UI/Slider.h"
#include "platform/UI/TextField.h"
#include "platform/Undo/UndoManager.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// A host that keeps the undo of its window, and so of the graph it embeds.
struct Host : MBControllerDelegate {
    platform::UndoManager undo;
    bool answers(const std::string& callback) const override { return callback == "undoManager"; }
    platform::UndoManager* undoManager() override { return &undo; }
};

struct MBEmbeddedEditingTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    std::shared_ptr<MBCommand> axis = controller->axisSettings();
    std::shared_ptr<platform::TextField> prefix = std::make_shared<platform::TextField>();
    std::shared_ptr<platform::Button> labels = std::make_shared<platform::Button>();

    void bind() {
        ASSERT_NE(axis, nullptr);
        ASSERT_TRUE(axis->connectFieldToEntry(prefix, "X Prefix"));
        ASSERT_TRUE(axis->connectButtonToEntry(labels, "Draw X Labels"));
    }
    std::string prefixSetting() { return axis->getStringForEntry("X Prefix").value_or("(none)"); }
    std::shared_ptr<MBParameter> slider(std::shared_ptr<KRParameterSlider>& variable) {
        variable = KRParameterSlider::createSliderFor(&controller->document());
        variable->setNameField("speed");
        controller->document().addVariableAfterSelection(variable);
        return std::dynamic_pointer_cast<MBParameter>(controller->variableFrom(variable.get()));
    }
};

TEST_F(MBEmbeddedEditingTest, TheHostsControlsEditTheSettingsAndEachEditIsOneUndoStep) {
    bind();
    platform::UndoManager* undo = controller->undoManager();
    ASSERT_NE(undo, nullptr);
    axis->setStringForEntry("m ", "X Prefix");
    undo->removeAllActions();

    // Typed in the host's field: the setting takes it.
    prefix->enter("km ");
    EXPECT_EQ(prefixSetting(), "km ");
    // Clicked in the host's check box: the setting flips with it.
    const bool drawn = axis->getButtonStateForEntry("Draw X Labels");
    EXPECT_EQ(labels->state(), drawn ? 1 : 0);
    labels->click();
    EXPECT_EQ(axis->getButtonStateForEntry("Draw X Labels"), !drawn);
    // Undone in the embedded document: the setting and the control both go back, the last edit first.
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(axis->getButtonStateForEntry("Draw X Labels"), drawn);
    EXPECT_EQ(labels->state(), drawn ? 1 : 0);
    EXPECT_EQ(prefixSetting(), "km ");
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(prefixSetting(), "m ");
    EXPECT_EQ(prefix->stringValue(), "m ");
    // And redone.
    undo->redo();
    EXPECT_EQ(prefixSetting(), "km ");
    EXPECT_EQ(prefix->stringValue(), "km ");
}

TEST_F(MBEmbeddedEditingTest, AHostSliderMovesItsVariableAndFollowsIt) {
    std::shared_ptr<KRParameterSlider> variable;
    std::shared_ptr<MBParameter> speed = slider(variable);
    ASSERT_NE(speed, nullptr);
    speed->setRange("0,10");
    speed->setNumberValue(2);
    auto knob = std::make_shared<platform::Slider>();
    ASSERT_TRUE(speed->connectSlider(knob));
    // The control shows the variable as it is bound, and each change the host makes through the wrapper.
    EXPECT_DOUBLE_EQ(knob->doubleValue(), 2);
    speed->setNumberValue(4);
    EXPECT_DOUBLE_EQ(knob->doubleValue(), 4);

    platform::UndoManager* undo = controller->undoManager();
    undo->removeAllActions();
    knob->userSets(7.5);
    // The step is taken as the knob is let go, in the host's next turn of the run loop.
    platform::RunLoop::main().runOnce(std::chrono::milliseconds(0));
    EXPECT_DOUBLE_EQ(speed->getNumberForParameter().value_or(-1), 7.5);
    ASSERT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_DOUBLE_EQ(speed->getNumberForParameter().value_or(-1), 4);
    EXPECT_DOUBLE_EQ(knob->doubleValue(), 4);
}

TEST_F(MBEmbeddedEditingTest, AHostThatKeepsItsOwnUndoGetsTheEmbeddedSteps) {
    auto host = std::make_shared<Host>();
    controller->setDelegate(host);
    ASSERT_EQ(controller->undoManager(), &host->undo);
    bind();
    axis->setStringForEntry("m ", "X Prefix");
    host->undo.removeAllActions();
    prefix->enter("s ");
    EXPECT_EQ(prefixSetting(), "s ");
    ASSERT_TRUE(host->undo.canUndo());
    host->undo.undo();
    EXPECT_EQ(prefixSetting(), "m ");
    EXPECT_EQ(prefix->stringValue(), "m ");

    // The document replaced: its steps leave the host's manager with it (they
    // hold its objects); the host's own step stays.
    int hostSteps = 0;
    host->undo.registerUndo([&] { ++hostSteps; });
    host->undo.redo();
    ASSERT_TRUE(host->undo.canUndo());
    EXPECT_TRUE(controller->replaceWithFile(std::nullopt));
    EXPECT_FALSE(host->undo.canRedo());
    ASSERT_EQ(host->undo.undoCount(), 1u);
    host->undo.undo();
    EXPECT_EQ(hostSteps, 1);
}

}  // namespace
