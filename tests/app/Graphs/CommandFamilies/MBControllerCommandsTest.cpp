// The drawing commands, axes and graph wrappers of the controller's current graph.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/DataDocumentDrawingGraph.h"
#include "app/Services/MBSources/Commands/MBAxisCommand.h"
#include "app/Services/MBSources/Commands/MBBarsCommand.h"
#include "app/Services/MBSources/Commands/MBCanvasCommand.h"
#include "app/Services/MBSources/Commands/MBPointsCommand.h"
#include "app/Services/MBSources/Commands/MBStylesCommand.h"
#include "app/Services/MBSources/Commands/MBXAxisCommand.h"
#include "app/Services/MBSources/Commands/MBYAxisCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Services/MBSources/MBGraph.h"
#include "app/Services/MBSources/MBGraphDelegate.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// The controller member is built before the constructor body runs, so the body clears away
// whatever its creation logged. Each test gets its own fixture object, and its reports() start out
// empty.
struct MBControllerCommandsTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    MBControllerCommandsTest() { platform::SystemLog::clearForTesting(); }
    std::vector<std::string> reports() { return platform::SystemLog::recentLines(); }
    // Reads the list afresh on each call and in list order, so a single comparison checks count,
    // order and type names together. The strings come from the commands themselves, not from the
    // names they were created by.
    std::vector<std::string> types() {
        std::vector<std::string> out;
        for (const auto& c : controller->drawingCommands()) out.push_back(c->type());
        return out;
    }
    // The cast is to a reference, so a current graph of another class throws std::bad_cast here
    // instead of handing a null pointer to the test.
    DataDocumentDrawingGraph& graph() {
        return dynamic_cast<DataDocumentDrawingGraph&>(*controller->document().currentGraph());
    }
};

TEST_F(MBControllerCommandsTest, CreationNamesAndTheTypesTheyMake) {
    // The creation name and the resulting type are two different things: "Scatter" and "Points"
    // both make a command whose type is "Scatter".
    auto scatter = controller->addDrawingCommandWithType("Scatter");
    auto points = controller->addDrawingCommandWithType("Points");
    ASSERT_NE(scatter, nullptr);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->type(), "Scatter");
    EXPECT_NE(std::dynamic_pointer_cast<MBPointsCommand>(points), nullptr);
    EXPECT_EQ(controller->createBarCommand()->type(), "Bars");  // "Bar" makes grouped bars
    EXPECT_EQ(types(), (std::vector<std::string>{"Scatter", "Scatter", "Bars"}));
    EXPECT_TRUE(reports().empty());

    // An empty name gives null without a report, unlike an unknown name. The log has to be checked
    // before the loop below adds its own lines.
    EXPECT_EQ(controller->addDrawingCommandWithType(""), nullptr);
    EXPECT_TRUE(reports().empty());
    // Names are matched with their case, so "points" is refused although "Points" worked above.
    // Each refusal adds one report, in call order.
    for (const char* refused : {"Pie", "Bracket", "Scalar Field", "points"})
        EXPECT_EQ(controller->addDrawingCommandWithType(refused), nullptr) << refused;
    EXPECT_EQ(reports(), (std::vector<std::string>{"addDrawingCommandWithType:\"Pie\" : Type is not recognized",
                                                   "addDrawingCommandWithType:\"Bracket\" : Type is not recognized",
                                                   "addDrawingCommandWithType:\"Scalar Field\" : Type is not recognized",
                                                   "addDrawingCommandWithType:\"points\" : Type is not recognized"}));
}

TEST_F(MBControllerCommandsTest, IndexesCountFromTheFirstDrawingCommand) {
    auto plot = controller->createPlotCommand();
    auto fit = controller->createFitCommand();
    // The plot takes index 0 and the fit index 1, in order of creation.
    EXPECT_EQ(controller->howManyDrawingCommands(), 2);
    EXPECT_EQ(controller->drawingCommand(0), plot);
    EXPECT_EQ(controller->indexOfCommand(fit), 1);
    // The style settings are a command of the controller but not a drawing command, so they have
    // no index. A command of another controller has none either, even where the type would fit.
    EXPECT_EQ(controller->indexOfCommand(controller->styleSettings()), MBController::kNotFound);
    auto other = MBController::createEmpty();
    EXPECT_EQ(other->indexOfCommand(plot), MBController::kNotFound);

    // With two commands the valid indexes are 0 and 1, so 2 and -1 are the nearest misses on
    // either side. Each logs one line, and the count of two also shows that the failed index
    // lookups above logged nothing.
    EXPECT_EQ(controller->drawingCommand(2), nullptr);
    EXPECT_EQ(controller->drawingCommand(-1), nullptr);
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_NE(reports()[0].find(") - drawingCommand: Out of range"), std::string::npos) << reports()[0];

    // These indexes count only commands of the one type: the fit is drawing command 1 but fit
    // command 0, and there is no second plot to be plot command 1.
    EXPECT_EQ(controller->fitCommand(0), fit);
    EXPECT_EQ(controller->plotCommand(1), nullptr);
    // The second argument is the number of matches to skip, so 0 asks for the first one, which
    // must be the same wrapper that graphicCommand(0) gives.
    auto image = controller->findCommandWithTypeSkipOver("Graphic", 0);
    EXPECT_EQ(image, controller->graphicCommand(0));
}

TEST_F(MBControllerCommandsTest, MovingAndRemovingWithUndo) {
    auto plot = controller->createPlotCommand();
    auto fit = controller->createFitCommand();
    auto label = controller->createLabelCommand();
    // The index is the position the command has after the move. Plot, Fit, Label with Plot moved
    // to 2 becomes Fit, Label, Plot; inserting before the old position 2 would have left Plot in
    // the middle.
    controller->moveDrawingCommandToIndex(plot, 2);
    EXPECT_EQ(types(), (std::vector<std::string>{"Fit", "Label", "Plot"}));
    controller->moveDrawingCommandToIndex(plot, 0);
    EXPECT_EQ(types(), (std::vector<std::string>{"Plot", "Fit", "Label"}));

    // Each call fails for a different reason: 3 is one past the last of three commands, -1 has its
    // own message, and the last call has a valid index but a command that belongs to another
    // controller.
    controller->moveDrawingCommandToIndex(plot, 3);
    controller->moveDrawingCommandToIndex(plot, -1);
    controller->moveDrawingCommandToIndex(MBController::createEmpty()->axisSettings(), 0);
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "moveDrawingCommand:toIndex: Index out of bounds",
                             "moveDrawingCommand:toIndex: Index needs to be >=0",
                             "moveDrawingCommand:toIndex: The drawing command was not found in this controller"}));
    // The list comparisons are exact, so the move reports must go before the removal reports are
    // collected.
    platform::SystemLog::clearForTesting();

    // Style and canvas settings are refused with the same message, which names the canvas in both
    // cases.
    controller->removeDrawingCommand(controller->styleSettings());
    controller->removeDrawingCommand(controller->canvasSettings());
    controller->removeDrawingCommandAtIndex(3);
    // One bad index rejects the whole set: 3 is out of range, so the command at 0 is kept as well,
    // and the count below is still three.
    controller->removeDrawingCommandsAtIndexes({0, 3});
    EXPECT_EQ(reports(), (std::vector<std::string>{"removeDrawingCommand: Can not remove the canvas",
                                                   "removeDrawingCommand: Can not remove the canvas",
                                                   "removeDrawingCommandAtIndex: Index out of bounds",
                                                   "removeDrawingCommandAtIndexes: Index range out of bounds"}));
    EXPECT_EQ(types().size(), 3u);

    // The indexes refer to the list as it was before the call. From Plot, Fit, Label the set takes
    // Plot and Label; if 0 were removed first and 2 looked up afterwards, only two commands would
    // be left and 2 would be out of range.
    controller->removeDrawingCommandsAtIndexes({0, 2});
    EXPECT_EQ(types(), (std::vector<std::string>{"Fit"}));
    // The test's own pointers keep the wrappers alive after the removal, but they no longer stand
    // for a command in the graph.
    EXPECT_TRUE(plot->isDisconnected() && label->isDisconnected());
    controller->removeDrawingCommand(fit);
    EXPECT_EQ(controller->howManyDrawingCommands(), 0);
}

TEST_F(MBControllerCommandsTest, MovingAndRemovingOffTheMainThreadWaitForTheReplay) {
    auto plot = controller->createPlotCommand();
    controller->createFitCommand();
    // Joining at once means the worker has made all its calls before the test reads the list, so
    // what is seen below does not depend on timing.
    std::thread([&] {
        controller->moveDrawingCommandToIndex(plot, 1);
        controller->removeDrawingCommandAtIndex(0);
        controller->sync();
    }).join();
    // The calls returned on the worker without changing anything, and sync() there did not apply
    // them either.
    EXPECT_EQ(types(), (std::vector<std::string>{"Plot", "Fit"}));
    // Draining the main run loop replays the calls in the order they were made: the move gives
    // Fit, Plot, and removing index 0 then takes Fit. In the reverse order Plot would have been
    // removed and Fit left.
    platform::RunLoop::main().drain();
    EXPECT_EQ(types(), (std::vector<std::string>{"Plot"}));
}

TEST_F(MBControllerCommandsTest, CopiesKeepTheirOwnKindAndSettings) {
    auto bars = controller->createBarCommand();
    // A setting is changed before copying so that the copy can be told from a newly made command
    // with the same type.
    ASSERT_TRUE(bars->setStringForEntry("grouped", "Legend"));
    auto copy = controller->addDrawingCommandByCopying(bars);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, bars);
    // By creation name the type "Bars" would have made simple bars.
    EXPECT_EQ(copy->type(), "Bars");
    EXPECT_EQ(copy->getStringForEntry("Legend"), "grouped");
    EXPECT_EQ(types(), (std::vector<std::string>{"Bars", "Bars"}));
    // Simple bars, made by the creation name "Bars", stay simple bars with their own wrapper.
    auto simple = controller->createBarsCommand();
    // The value is written as text and read back from the copy as the number 0.4, so the setting
    // is checked through both kinds of access.
    ASSERT_TRUE(simple->setStringForEntry("0.4", "Combined Width"));
    auto simpleCopy = controller->addDrawingCommandByCopying(simple);
    ASSERT_NE(simpleCopy, nullptr);
    EXPECT_EQ(simpleCopy->type(), "Simple Bars");
    EXPECT_NE(std::dynamic_pointer_cast<MBBarsCommand>(simpleCopy), nullptr);
    EXPECT_EQ(simpleCopy->getNumberForEntry("Combined Width"), 0.4);
    EXPECT_EQ(types(), (std::vector<std::string>{"Bars", "Bars", "Simple Bars", "Simple Bars"}));
    // Takes the simple bars out again so that the last check deals only with the grouped bars and
    // their copy.
    controller->removeDrawingCommand(simple);
    controller->removeDrawingCommand(simpleCopy);

    // A null source and a source that has been removed both give null, and the two calls together
    // leave a single report.
    EXPECT_EQ(controller->addDrawingCommandByCopying(nullptr), nullptr);
    controller->removeDrawingCommand(bars);
    EXPECT_EQ(controller->addDrawingCommandByCopying(bars), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"addDrawingCommandByCopying: Command is empty"}));
    // The remaining entry is the copy: removing the original does not take the copy along.
    EXPECT_EQ(types(), (std::vector<std::string>{"Bars"}));
}

TEST_F(MBControllerCommandsTest, SettingsWrappersAndAxes) {
    EXPECT_NE(std::dynamic_pointer_cast<MBStylesCommand>(controller->styleSettings()), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<MBCanvasCommand>(controller->canvasSettings()), nullptr);
    auto axis = std::dynamic_pointer_cast<MBAxisCommand>(controller->axisSettings());
    ASSERT_NE(axis, nullptr);
    // Written through the settings of the main axis and read back below as the title of x axis 0,
    // since both wrappers work on the same axis.
    ASSERT_TRUE(axis->setStringForEntry("Time", "X Title"));
    EXPECT_EQ(axis->axisTitle(), "");  // the plain axis wrapper answers fixed values
    EXPECT_EQ(axis->axisType(), 1);

    // A new graph already has its main x axis as number 0, so added axes start at 1.
    EXPECT_EQ(controller->howManyXAxes(), 1);
    auto x0 = controller->xAxisNumber(0);
    ASSERT_NE(x0, nullptr);
    // Asking twice gives the same wrapper object, so callers can compare wrappers by pointer.
    EXPECT_EQ(x0, controller->xAxisNumber(0));
    EXPECT_EQ(x0->axisTitle(), "Time");
    // Asking for a number past the end does not create an axis; it gives null and logs a report.
    EXPECT_EQ(controller->xAxisNumber(1), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"xAxisNumber: index out of range"}));

    auto x1 = controller->addXAxis();
    ASSERT_NE(x1, nullptr);
    EXPECT_EQ(controller->howManyXAxes(), 2);
    EXPECT_EQ(x1, controller->xAxisNumber(1));
    EXPECT_EQ(x1->numberOfThisAxis(), 1);
    // Each axis keeps its own title: setting it on axis 1 leaves "Time" on axis 0.
    x1->setAxisTitle("Second");
    EXPECT_EQ(x1->axisTitle(), "Second");
    EXPECT_EQ(x0->axisTitle(), "Time");

    // The main axis stays: the graph refuses it.
    controller->removeDrawingCommand(controller->axisSettings());
    EXPECT_EQ(controller->howManyXAxes(), 2);
    EXPECT_NE(controller->axisSettings(), nullptr);
    // Number 1 is the added axis, which may be removed. Its wrapper x1 is disconnected, while the
    // main axis remains.
    controller->removeXAxisAtIndex(1);
    EXPECT_EQ(controller->howManyXAxes(), 1);
    EXPECT_TRUE(x1->isDisconnected());
}

TEST_F(MBControllerCommandsTest, MovingExtraAxesKeepsTheOtherDirection) {
    auto x1 = controller->addXAxis();
    auto y1 = controller->addYAxis();
    auto y2 = controller->addYAxis();
    y1->setAxisTitle("first");
    y2->setAxisTitle("second");
    // Axis numbers count within one direction. The y axes are main, first, second, and moving the
    // second to 1 gives main, second, first. The extra x axis is still x axis 1 afterwards.
    controller->moveAxisToIndex(y2, 1);
    EXPECT_EQ(controller->yAxisNumber(1)->axisTitle(), "second");
    EXPECT_EQ(controller->yAxisNumber(2)->axisTitle(), "first");
    EXPECT_EQ(controller->xAxisNumber(1), x1);

    platform::SystemLog::clearForTesting();
    // Each of the four calls meets a different refusal: 0 is the place of the main axis, the main
    // axis itself can not move, 3 is past the last of three y axes, and a plot is not an axis at
    // all.
    controller->moveAxisToIndex(y2, 0);
    controller->moveAxisToIndex(controller->yAxisNumber(0), 1);
    controller->moveAxisToIndex(y2, 3);
    controller->moveAxisToIndex(controller->createPlotCommand(), 1);
    EXPECT_EQ(reports(), (std::vector<std::string>{"moveAxis:toIndex: Index<=0",
                                                   "moveAxis:toIndex: Can not move the main axis setting",
                                                   "moveAxis:toIndex: Index out of bounds.  Need 0<index<2",
                                                   "moveAxis:toIndex: First argument has to be an axis command"}));
}

TEST_F(MBControllerCommandsTest, CoordinatesNeedADrawingAndTheMainThread) {
    // Before anything is drawn there is no layout to convert with, and the answer is NaN. The 400
    // by 300 graphic made next supplies one.
    EXPECT_TRUE(std::isnan(controller->convertXPointForAxis(10, 0)));
    graph().createGraphic({400, 300}, 1, true, nullptr, nullptr, nullptr);
    // A negative axis number still gives NaN after drawing, while 200, the middle of the width,
    // converts on axis 0. For axis 3, which does not exist, the hit question is simply answered
    // with false.
    EXPECT_TRUE(std::isnan(controller->convertXPointForAxis(10, -1)));
    EXPECT_FALSE(std::isnan(controller->convertXPointForAxis(200, 0)));
    EXPECT_FALSE(controller->pointLiesInsideXAxis({200, 150}, 3));

    // Starts at 1 so that the 0 checked below must come from the call. Off the main thread the
    // answer is 0 and not NaN, so a caller testing for NaN would not notice the refusal; only the
    // report tells.
    double value = 1;
    std::thread([&] { value = controller->convertXPointForAxis(200, 0); }).join();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "convertXPoint:forAxis: Not thread safe, please call this in the main thread."}));
}

// Answers a single callback, with blue, so that its color can not be confused with the red set
// directly on the graph.
struct BackgroundDelegate : MBGraphDelegate {
    bool answers(const std::string& callback) const override { return callback == "backgroundForMagnification:"; }
    std::optional<VQColor> backgroundForMagnification(MBGraph&) override { return VQColor::rgb(0, 0, 1); }
};

TEST_F(MBControllerCommandsTest, GraphWrapperAddsCommandsAndKeepsItsOwnCache) {
    auto graph = controller->currentGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph, controller->graphNumber(0));
    EXPECT_EQ(graph, controller->graphNumber(7));  // past the end: the last graph
    // Only numbers past the end fall back to the last graph; a negative one gives null.
    EXPECT_EQ(controller->graphNumber(-1), nullptr);
    EXPECT_EQ(controller->graphFrom(graph->graph().get()), graph);
    // Another document's graph is not wrapped here.
    auto other = MBController::createEmpty();
    EXPECT_EQ(controller->graphFrom(other->currentGraph()->graph().get()), nullptr);
    // Repeated calls on one owner give the same wrapper. The graph and the controller each hold a
    // different one, yet both lead to the same underlying command, so a change made through either
    // reaches the same settings.
    EXPECT_EQ(graph->styleSettings(), graph->styleSettings());
    EXPECT_NE(graph->styleSettings(), controller->styleSettings());  // one wrapper in each cache
    EXPECT_EQ(graph->styleSettings()->command(), controller->styleSettings()->command());

    EXPECT_EQ(graph->addDrawingCommandWithType(""), nullptr);
    EXPECT_TRUE(reports().empty());
    // A command added through the graph wrapper shows up in the controller's list, with the same
    // names, refusals and messages as the controller's own method.
    EXPECT_NE(graph->addDrawingCommandWithType("Points"), nullptr);
    EXPECT_EQ(graph->addDrawingCommandWithType("Pie"), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"addDrawingCommandWithType:\"Pie\" : Type is not recognized"}));
    EXPECT_EQ(types(), (std::vector<std::string>{"Scatter"}));

    EXPECT_EQ(graph->colorForBackground(), std::nullopt);
    auto delegate = std::make_shared<BackgroundDelegate>();
    graph->setDelegate(delegate);
    // A color set on the graph wins over the delegate. Clearing it with nullopt lets the
    // delegate's blue through again.
    graph->setBackgroundColor(VQColor::rgb(1, 0, 0));
    EXPECT_EQ(graph->colorForBackground(), VQColor::rgb(1, 0, 0));
    graph->setBackgroundColor(std::nullopt);
    EXPECT_EQ(graph->colorForBackground(), VQColor::rgb(0, 0, 1));

    // Fetched beforehand so the test still holds a wrapper from the old graph's cache when the
    // document's content is replaced.
    auto styles = graph->styleSettings();
    controller->replaceWithFile(std::nullopt);
    EXPECT_TRUE(graph->isDisconnected());
    EXPECT_TRUE(styles->isDisconnected());
    // A disconnected wrapper can still be called and answers null, even for a valid name.
    EXPECT_EQ(graph->addDrawingCommandWithType("Plot"), nullptr);
    // The old wrapper is still held here, so the new one can not reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(controller->currentGraph(), graph);
}

}  // namespace
