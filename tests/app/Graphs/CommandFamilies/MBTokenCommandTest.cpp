/*
 * Checks how a token that shows a command's label points to that command: by a number from 0 among
 * the drawing commands of the current graph, or by -1 for the command that shows the token. The
 * number is worked out from a wrapper when the token is made, so the test makes new tokens after
 * it removes a command. The wrappers and the graph come from one empty controller.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Services/MBSources/Actions/MBToken.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

struct MBTokenCommandTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
};

TEST_F(MBTokenCommandTest, ALabelTokenNumbersItsCommandInTheCurrentGraph) {
    auto first = controller->addDrawingCommandWithType("Points");
    auto second = controller->addDrawingCommandWithType("Points");
    ASSERT_TRUE(first && second);
    const MBToken one = MBToken::tokenWithCommandLabel(second, "Slope");
    EXPECT_EQ(one.drawingCommandNumber(), 1);
    EXPECT_EQ(one.labelName(), "Slope");
    // The same number must also be in the token's property list.
    EXPECT_EQ(one.objectValueEntry()->get("Command Number")->asInteger(), 1);
    EXPECT_EQ(MBToken::tokenWithCommandLabel(first, std::nullopt).drawingCommandNumber(), 0)
        << "command 0 is a command, not the current one";

    // A command that is no drawing command of the graph (an axis), a wrapper
    // without a command, or none: the label of the command that shows the token.
    DataDocumentDrawing* graph = controller->document().currentGraph();
    ASSERT_NE(graph, nullptr);
    // The command list starts with an axis, yet the first points command has number 0: axes aren't
    // counted.
    auto axis = controller->commandFrom(graph->commandList().front().get());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(MBToken::tokenWithCommandLabel(axis, "x").drawingCommandNumber(), -1);
    // The wrapper outlives its command here, which gives the case of a wrapper without one.
    controller->removeDrawingCommand(first);
    EXPECT_EQ(MBToken::tokenWithCommandLabel(first, "x").drawingCommandNumber(), -1);
    EXPECT_EQ(MBToken::tokenWithCommandLabel(second, "x").drawingCommandNumber(), 0) << "it moved up";
    const MBToken current = MBToken::tokenWithCommandLabel(std::shared_ptr<MBCommand>(), "x");
    EXPECT_EQ(current.drawingCommandNumber(), -1);
    EXPECT_EQ(current.description(), "Token command   = \"x\" from current command");
}

}  // namespace
