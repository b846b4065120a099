// The range command's settings view as a model (the mask tabs, the view of
// the scheme fill) and the notices about schemes chosen or made in it.
#include <gtest/gtest.h>

#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorRampVariable.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/View.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {

struct RangePanel : points_test::PointsFixture {
    RangePanel() {
        range = DataDrawingCommand::createNewFor<KRRangeCommand>(graph.get());
        graph->appendCommand(range);
    }
    std::shared_ptr<KRRangeCommand> range;
};

constexpr int kColumnTab = 0, kConstantTab = 1;

}  // namespace

TEST_F(RangePanel, TheSettingsViewFollowsTheKindsAndTheFill) {
    app_test::clearMessages();
    range->containingView();
    ASSERT_TRUE(range->panelExists());
    EXPECT_EQ(app_test::messages(), std::vector<std::string>{});
    EXPECT_TRUE(range->xminmax().hasConnectedUI());
    EXPECT_TRUE(range->xType().hasConnectedUI());
    EXPECT_TRUE(range->xStart().hasConnectedUI());
    EXPECT_TRUE(range->colorFrom().hasConnectedUI());
    EXPECT_TRUE(range->fill().fillStyle().hasConnectedUI());

    // The mask tab: "Constant" until a direction takes its intervals from columns.
    const std::shared_ptr<platform::TabView>& tabs = range->viewForMask();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(tabs->numberOfTabs(), 2);
    EXPECT_EQ(tabs->tabAtIndex(kColumnTab).identifier, "Column");
    EXPECT_EQ(tabs->indexOfSelectedTab(), kConstantTab);
    range->xType().setTagRecordUndo(KRRangeCommand::kColumns, false);
    EXPECT_EQ(tabs->indexOfSelectedTab(), kColumnTab);
    // Already shown: not selected again.
    const int changes = tabs->selectionChangeCount();
    range->yType().setTagRecordUndo(KRRangeCommand::kColumns, false);
    EXPECT_EQ(tabs->selectionChangeCount(), changes);
    range->xType().setTagRecordUndo(KRRangeCommand::kMinMax, false);
    range->yType().setTagRecordUndo(KRRangeCommand::kStartStride, false);
    EXPECT_EQ(tabs->indexOfSelectedTab(), kConstantTab);

    // The scheme's controls show only while the fill is the scheme's.
    const std::shared_ptr<platform::View>& picker = range->viewForColorPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(range->fill().fillStyle().getViewForTag(KRRangeCommand::kSchemeFill), picker);
    range->fill().fillStyle().setTagRecordUndo(KRRangeCommand::kSchemeFill, false);
    EXPECT_FALSE(picker->isHidden());
    range->fill().fillStyle().setTagRecordUndo(KRFillStyleInputController::kSolid, false);
    EXPECT_TRUE(picker->isHidden());

    // Another class's view is refused; letting go takes every control.
    auto region = DataDrawingCommand::createNewFor<KRRegionCommand>(graph.get());
    range->moveUIFrom(region.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRRangeCommand"));
    range->clearView();
    EXPECT_FALSE(range->panelExists());
    EXPECT_FALSE(range->viewForMask());
    EXPECT_FALSE(range->xminmax().hasConnectedUI());
    EXPECT_FALSE(range->colorFrom().hasConnectedUI());
    EXPECT_FALSE(range->fill().fillStyle().hasConnectedUI());
    app_test::clearMessages();
}

TEST_F(RangePanel, ASchemeMadeFromTheMenuTakesTheColumnsValues) {
    app_test::clearMessages();
    range->colorFrom().setSelectionRecordUndo(numbers("c", {"3", "1", "3", "2"}), false);
    KRColorScheme::Ptr scheme = KRColorScheme::createColorSchemeFor(&doc);
    range->variableSelectorCreated(range->colorScheme(), scheme.get());
    EXPECT_EQ(scheme->numberOfLines(), 3);  // one line per distinct value
    EXPECT_TRUE(app_test::messages().empty());

    // A ramp is no scheme of lines: not made here.
    KRColorRampVariable::Ptr ramp = KRColorRampVariable::createColorRampFor(&doc);
    range->variableSelectorCreated(range->colorScheme(), ramp.get());
    EXPECT_TRUE(app_test::received("Not implemented (range command)"));
    app_test::clearMessages();
}

TEST_F(RangePanel, ARampChosenForATextColumnIsReportedOnce) {
    KRFloatingAlert::resetForTesting();
    KRColorRampVariable::Ptr ramp = KRColorRampVariable::createColorRampFor(&doc);
    KRColorScheme::Ptr scheme = KRColorScheme::createColorSchemeFor(&doc);
    // "Color From" takes a text column; "Color Scheme" only schemes and ramps.
    range->colorFrom().setSelectionRecordUndo(doc.appendTexts("t", {"a", "b"}), false);
    ASSERT_TRUE(range->colorFrom().selectedColumn());
    KRMarkerScheme::Ptr markers = KRMarkerScheme::createMarkerSchemeFor(&doc);
    range->colorScheme().setVariableRecordUndo(markers.get(), false);
    EXPECT_EQ(range->colorScheme().variable(), nullptr);

    // A scheme of lines works for texts: nothing to say.
    range->colorScheme().setVariableRecordUndo(scheme.get(), false);
    EXPECT_FALSE(KRFloatingAlert::isShown());
    range->colorScheme().setVariableRecordUndo(ramp.get(), false);
    ASSERT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), KRRangeCommand::kRampIgnoredForText);
    KRFloatingAlert::removeAlert();
    // A change inside the chosen ramp is no new choice.
    ramp->thisControllerChanged();
    EXPECT_FALSE(KRFloatingAlert::isShown());

    // With a number column the ramp is used: no alert.
    range->colorScheme().setVariableRecordUndo(nullptr, false);
    range->colorFrom().setSelectionRecordUndo(numbers("n", {"1", "2"}), false);
    range->colorScheme().setVariableRecordUndo(ramp.get(), false);
    EXPECT_FALSE(KRFloatingAlert::isShown());
    KRFloatingAlert::resetForTesting();
}
