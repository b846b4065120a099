/*
 * Changes settings of a plot command through its wrapper and checks the outcome in the command's
 * own input controllers. A change made on the test's thread takes effect at once, while one made
 * on a worker is recorded and waits for the controller's sync. Getters called from a worker answer
 * with a neutral value and log a line instead. Once the command is removed from its controller,
 * changes have no effect, whether they were recorded before or come later. Every worker is joined
 * before the next check, so the tests themselves never race with it.
 */
#include "app/Services/MBSources/Commands/MBCommandSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/MBController.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/SystemLog/SystemLog.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// The plot and the wrapper stand for the same command: tests write through the wrapper and read
// back through the plot's controllers. The controller is a member initializer, so its document and
// current graph exist before the constructor body creates the plot, finishes it and asks for its
// wrapper.
struct MBCommandSettingsTest : document_test::Fixture {
    std::shared_ptr<MBController> controller = MBController::createEmpty();
    std::shared_ptr<DataDrawingCommand> plot;
    std::shared_ptr<MBCommand> wrapper;
    MBCommandSettingsTest() {
        // The log is shared by the whole process. Emptying it here lets a test compare the
        // complete list of reports, which also proves that nothing else was logged.
        platform::SystemLog::clearForTesting();
        plot = KRCommandRegistry::shared().create("Plot", controller->document().currentGraph());
        controller->document().currentGraph()->finishCommand(plot);
        wrapper = controller->commandFrom(plot.get());
    }
    // The cast is to a reference, so an entry of another kind throws std::bad_cast and fails the
    // test instead of handing back a null pointer.
    template <class T>
    T& input(const char* name) {
        return dynamic_cast<T&>(*plot->objectWithName(name));
    }
    // The join comes before the drain, so whatever the sync leaves for the main run loop has been
    // run when this returns.
    void syncFromAnotherThread() {
        std::thread([&] { controller->sync(); }).join();
        platform::RunLoop::main().drain();
    }
    std::vector<std::string> reports() { return platform::SystemLog::recentLines(); }
};

TEST_F(MBCommandSettingsTest, LineStyleParts) {
    ASSERT_NE(wrapper, nullptr);
    auto line = wrapper->lineSettingsForEntry("Line Style");
    ASSERT_NE(line, nullptr);
    // The plot does have a "Fill" entry, but it is not a line style, so the answer is null.
    EXPECT_EQ(wrapper->lineSettingsForEntry("Fill"), nullptr);
    line->setColor(VQColor::rgb(0, 0, 1));
    line->setWidth(3);
    EXPECT_EQ(line->color(), VQColor::rgb(0, 0, 1));
    EXPECT_EQ(line->width(), 3);
    line->setPattern(3);
    EXPECT_EQ(line->pattern(), 3);
}

TEST_F(MBCommandSettingsTest, FillFromAnotherThreadWaitsForSync) {
    auto fill = wrapper->fillSettingsForEntry("Fill");
    ASSERT_NE(fill, nullptr);
    auto& input = this->input<KRFillStyleInputController>("Fill");
    std::thread([&] {
        fill->setSolidColor(VQColor::rgb(1, 0, 0));
        fill->setTextureBackgroundForegroundWeightGrain(VQColor::grey(1), VQColor::grey(0), 0.5, 2);
    }).join();
    // Draining without a sync must change nothing: the recorded calls wait for the sync, not
    // merely for the main loop's next turn.
    platform::RunLoop::main().drain();
    EXPECT_NE(input.fillStyle().whichTagSelected(), 6);
    syncFromAnotherThread();
    EXPECT_EQ(input.fillColor().color(), VQColor::rgb(1, 0, 0));
    // The solid colour above and the texture's tag 6 both hold, since the later call replaces only
    // the fill's style. Replayed the other way round, the solid call would come last and the tag
    // would not stay 6.
    EXPECT_EQ(input.fillStyle().whichTagSelected(), 6);  // replayed in recorded order
    EXPECT_EQ(input.textureGrain().number(), 2);
    fill->setSolidColorType(2);
    EXPECT_EQ(input.fillStyle().whichTagSelected(), 2);
    EXPECT_FALSE(controller->document().hasStartedAnUndoStream());
}

TEST_F(MBCommandSettingsTest, MaskColumnSelection) {
    auto mask = wrapper->maskSettingsForEntry("Mask");
    ASSERT_NE(mask, nullptr);
    auto column = KRDataColumnBinary::createEmptyFor(&controller->document());
    controller->document().dataTable().appendColumnRecordUndo(column, false);
    auto columnWrapper = controller->columnFrom(column.get());
    mask->setMaskColumn(columnWrapper);
    // Shared pointers are compared, so the getter has to return the very same wrapper object, not
    // another one for the same column.
    EXPECT_EQ(mask->maskColumn(), columnWrapper);
    mask->setMaskColumn(nullptr);
    EXPECT_EQ(mask->maskColumn(), nullptr);
    // The selector reports -2 when no column is selected.
    EXPECT_EQ(input<KRMaskInputController>("Mask").maskColumn().locationOfSelectedColumn(), -2);

    // A column of another document is refused, and no change event stays open.
    auto other = MBController::createEmpty();
    // The foreign column sits properly in its own document's table, so only the table it belongs
    // to can be the reason for the refusal.
    auto foreign = KRDataColumnBinary::createEmptyFor(&other->document());
    other->document().dataTable().appendColumnRecordUndo(foreign, false);
    mask->setMaskColumn(other->columnFrom(foreign.get()));
    EXPECT_EQ(reports(), (std::vector<std::string>{"setMaskColumn:  Could not find the column in the data table"}));
    EXPECT_FALSE(controller->document().hasStartedAnUndoStream());

    // It starts as a real column, so the null found afterwards must come from the refused getter.
    std::shared_ptr<MBDataColumn> seen = columnWrapper;
    std::thread([&] { seen = mask->maskColumn(); }).join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(reports().back(), "maskColumn: can not call this from a secondary thread.");
}

TEST_F(MBCommandSettingsTest, ColumnSelectorsTakeColumnsOfTheTable) {
    auto numbers = KRDataColumnBinary::createEmptyFor(&controller->document());
    numbers->setName("n");
    controller->document().dataTable().appendColumnRecordUndo(numbers, false);
    auto column = controller->columnFrom(numbers.get());
    std::thread([&] { wrapper->selectColumnForEntry(column, "X"); }).join();
    // This read is on the test's thread and therefore allowed; it shows the selection from before
    // the worker's call.
    EXPECT_EQ(wrapper->columnSelectedForEntry("X"), nullptr);  // recorded, not yet replayed
    syncFromAnotherThread();
    EXPECT_EQ(wrapper->columnSelectedForEntry("X"), column);
    EXPECT_FALSE(controller->document().hasStartedAnUndoStream());
    wrapper->selectColumnForEntry(nullptr, "X");
    EXPECT_EQ(wrapper->columnSelectedForEntry("X"), nullptr);
    EXPECT_EQ(input<KRColumnSelectorController>("X").locationOfSelectedColumn(), -2);

    // The two failures differ: "Fill" exists but selects no column, while "Nope" is no entry at
    // all. Each has its own report.
    platform::SystemLog::clearForTesting();
    wrapper->selectColumnForEntry(column, "Fill");
    EXPECT_EQ(wrapper->columnSelectedForEntry("Nope"), nullptr);
    EXPECT_EQ(reports(), (std::vector<std::string>{"selectColumn:forEntry:  \"Fill\" needs to be a column selector",
                                                   "columnSelectedForEntry:  Could not find the entry \"Nope\""}));
}

TEST_F(MBCommandSettingsTest, DetachedCommandTakesNothingAndAccessorsRefuseOtherThreads) {
    // The settings and the controller are fetched while the command is still attached. The
    // fixture's plot pointer keeps the command alive after the removal, so its fill can still be
    // read.
    auto fill = wrapper->fillSettingsForEntry("Fill");
    auto& input = this->input<KRFillStyleInputController>("Fill");
    const auto before = input.fillColor().color();
    controller->removeDrawingCommand(wrapper);
    ASSERT_TRUE(wrapper->isDisconnected());
    std::thread([&] { fill->setSolidColor(VQColor::rgb(0, 1, 0)); }).join();
    // After the removal a worker's change is turned away at the call itself, so no later sync has
    // anything to replay.
    EXPECT_EQ(wrapper->waitingForSync().count(), 0u);  // nothing recorded
    fill->setSolidColor(VQColor::rgb(0, 1, 0));
    EXPECT_EQ(input.fillColor().color(), before);

    std::shared_ptr<MBLineStyleSettings> line = nullptr;
    std::thread([&] { line = wrapper->lineSettingsForEntry("Line Style"); }).join();
    // The list holds this one line only, so the two dropped colour changes above were silent.
    EXPECT_EQ(reports(), (std::vector<std::string>{"Can not call line from a second thread."}));
}

}  // namespace

namespace {

TEST_F(MBCommandSettingsTest, PatternAndGradientFills) {
    auto fill = wrapper->fillSettingsForEntry("Fill");
    ASSERT_NE(fill, nullptr);
    auto& input = this->input<KRFillStyleInputController>("Fill");
    std::thread([&] {
        fill->setPatternBackgroundLineColorLineWidthPatternType(VQColor::grey(1), VQColor::rgb(0, 0, 1), 1.5, 3);
    }).join();
    EXPECT_NE(input.fillStyle().whichTagSelected(), 3) << "recorded until the host's sync";
    syncFromAnotherThread();
    EXPECT_EQ(input.fillStyle().whichTagSelected(), 3);
    EXPECT_EQ(input.pattern().background().color(), VQColor::grey(1));
    EXPECT_EQ(input.pattern().foreground().color(), VQColor::rgb(0, 0, 1));
    EXPECT_EQ(input.pattern().lineWidth().number(), 1.5);
    EXPECT_EQ(input.pattern().patternType().whichTagSelected(), 3);

    KRColorGradientSelectorController& gradient = input.fillGradient();
    // The number is where the middle colour sits: 0.25 goes to the location, and the colours
    // before and after it become the second and third of three. Style 5 is the gradient fill; its
    // type is 1001 with three colours and 1000 with two.
    fill->setGradientFirstColorSecondColorColorPositionThirdColor(VQColor::rgb(1, 0, 0), VQColor::rgb(0, 1, 0), 0.25,
                                                                  VQColor::rgb(0, 0, 1));
    EXPECT_EQ(input.fillStyle().whichTagSelected(), 5);
    EXPECT_EQ(gradient.gradientType().whichTagSelected(), 1001);
    EXPECT_EQ(gradient.firstOfThreeColor().color(), VQColor::rgb(1, 0, 0));
    EXPECT_EQ(gradient.secondOfThreeColor().color(), VQColor::rgb(0, 1, 0));
    EXPECT_EQ(gradient.thirdOfThreeColor().color(), VQColor::rgb(0, 0, 1));
    EXPECT_EQ(gradient.locationOfMiddleColor().number(), 0.25);
    // Already a gradient: the two-colour form still sets its type, undoing the three colours.
    fill->setGradientFirstColorSecondColor(VQColor::grey(0), VQColor::grey(1));
    EXPECT_EQ(gradient.gradientType().whichTagSelected(), 1000);
    EXPECT_EQ(gradient.firstColor().color(), VQColor::grey(0));
    EXPECT_EQ(gradient.secondColor().color(), VQColor::grey(1));
    EXPECT_FALSE(controller->document().hasStartedAnUndoStream());

    // A command wrapper that lost its command: the replay finds nothing to change.
    std::thread([&] { fill->setGradientFirstColorSecondColor(VQColor::rgb(1, 1, 0), VQColor::grey(1)); }).join();
    // The removal falls between recording and sync, so the yellow is already waiting when its
    // command goes. The first colour must stay the grey of the earlier two-colour call.
    controller->removeDrawingCommand(wrapper);
    syncFromAnotherThread();
    EXPECT_EQ(gradient.firstColor().color(), VQColor::grey(0));
}

TEST_F(MBCommandSettingsTest, MaskTestValueAndRange) {
    auto mask = wrapper->maskSettingsForEntry("Mask");
    ASSERT_NE(mask, nullptr);
    auto& input = this->input<KRMaskInputController>("Mask");
    auto column = KRDataColumnBinary::createEmptyFor(&controller->document());
    controller->document().dataTable().appendColumnRecordUndo(column, false);
    auto columnWrapper = controller->columnFrom(column.get());

    // One call sets three things: the column, the exact-match type 3 and the value text.
    mask->setMaskColumnExactMatchValueString(columnWrapper, "4");
    EXPECT_EQ(mask->maskColumn(), columnWrapper);
    EXPECT_EQ(mask->maskType(), 3);
    EXPECT_EQ(mask->maskValueString(), "4");
    // Moving the type away from 3 matters further down, where 3 is also the neutral answer of a
    // refused or detached getter.
    mask->setMaskType(2);
    EXPECT_EQ(input.firstMaskType().whichTagSelected(), 2);

    // From a worker the range text (not the value text) changes at the sync.
    std::thread([&] { mask->setMaskRangeString("1,5"); }).join();
    EXPECT_NE(mask->maskRangeString(), "1,5");
    syncFromAnotherThread();
    EXPECT_EQ(mask->maskRangeString(), "1,5");
    EXPECT_EQ(mask->maskValueString(), "4");

    struct OffMain {
        std::function<bool()> read;
        const char* report;
    };
    // The neutral answers are 3 for the type and no text for the strings. The type was last set to
    // 2 and the texts are "4" and "1,5", so a getter that really read the mask would fail here.
    const OffMain reads[] = {
        {[&] { return mask->maskType() == 3; }, "maskType: can not call this from a secondary thread."},
        {[&] { return !mask->maskValueString(); }, "maskValueString: can not call this from a secondary thread."},
        {[&] { return !mask->maskRangeString(); }, "maskRangeString: can not call this from a secondary thread."},
    };
    for (const OffMain& r : reads) {
        // Starting from false makes a read that never ran count as a failure.
        bool neutral = false;
        std::thread([&] { neutral = r.read(); }).join();
        EXPECT_TRUE(neutral) << r.report;
        EXPECT_EQ(reports().back(), r.report);
    }
    controller->removeDrawingCommand(wrapper);
    // A detached mask gives the same neutral answers on the test's own thread.
    EXPECT_EQ(mask->maskType(), 3) << "no command";
    EXPECT_EQ(mask->maskValueString(), std::nullopt);
}

}  // namespace
