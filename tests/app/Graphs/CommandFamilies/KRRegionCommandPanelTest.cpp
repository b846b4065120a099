// The region's settings view and its mask rows' views as models, and the
// "add column" button that opens the definitions and points at the column.
#include <gtest/gtest.h>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Graphs/Commands/Range/KRRangeCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand.h"
#include "app/Graphs/Commands/Region/KRRegionCommand_SingleMask.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "app/Foundation/Views/KRFloatingArrow.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDragImage.h"
#include "shared/Support/ViewList/VQViewList.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

namespace {

struct RegionPanel : points_test::PointsFixture {
    RegionPanel() {
        region = DataDrawingCommand::createNewFor<KRRegionCommand>(graph.get());
        graph->appendCommand(region);
    }
    std::shared_ptr<KRRegionCommand> region;
};

// A table whose new columns are shown at once in a window, as the
// definitions panel shows them, and a document that counts the panel's openings.
class ShownTable : public DataDocumentTable {
public:
    using DataDocumentTable::DataDocumentTable;
    AmbrelColumn* appendColumnFromCommand(KRCommandLink& command, const std::string& name) override {
        AmbrelColumn* column = DataDocumentTable::appendColumnFromCommand(command, name);
        if (column && content) content->addSubview(column->containingListView());
        return column;
    }
    std::shared_ptr<platform::View> content;
};

class DefinitionsDocument : public points_test::PointsDocument {
public:
    DefinitionsDocument() : shown(this) {}
    ~DefinitionsDocument() override {
        graphs.clear();
        shown.setDocument(nullptr);
    }
    KRDataTableLink* table() override { return &shown; }
    void openParameterDrawer() override { ++drawerOpened; }
    ShownTable shown;
    int drawerOpened = 0;
};

}  // namespace

TEST_F(RegionPanel, TheSettingsViewTakesOverTheControlsAndShowsTheRows) {
    app_test::clearMessages();
    region->containingView();
    ASSERT_TRUE(region->panelExists());
    // Inputs without controls of their own (fill, font) are left alone, not reported.
    EXPECT_EQ(app_test::messages(), std::vector<std::string>{});
    EXPECT_TRUE(region->xRange().hasConnectedUI());
    EXPECT_TRUE(region->yRange().hasConnectedUI());
    EXPECT_TRUE(region->regionType().hasConnectedUI());
    EXPECT_TRUE(region->fill().fillStyle().hasConnectedUI());

    // The rows show in the list; one row alone cannot be removed.
    ASSERT_TRUE(region->controllerForMask().viewListDefined());
    const auto first = region->masks()[0];
    ASSERT_TRUE(first->viewExists());
    ASSERT_TRUE(first->minusButton());
    EXPECT_FALSE(first->minusButton()->isEnabled());
    EXPECT_EQ(first->plusButton()->action(), "addLine:");
    EXPECT_EQ(first->addMaskColumnButton()->action(), "addMaskColumn:");
    EXPECT_TRUE(first->maskName().hasConnectedUI());
    EXPECT_TRUE(first->maskPointsCommand().hasConnectedUI());
    const double oneRow = region->currentSizeOfView();
    const double panelHeight = region->panelView()->frame().height;
    EXPECT_GE(oneRow, KRRegionCommand_SingleMask::kRowHeight);

    // A second row: both minus buttons on, the list and the settings view taller by a row.
    const auto second = region->addLineAfter(first.get());
    ASSERT_TRUE(second->viewExists());
    EXPECT_TRUE(first->minusButton()->isEnabled());
    EXPECT_TRUE(second->minusButton()->isEnabled());
    EXPECT_GE(region->currentSizeOfView(), oneRow + KRRegionCommand_SingleMask::kRowHeight);
    EXPECT_DOUBLE_EQ(region->panelView()->frame().height, panelHeight + region->currentSizeOfView() - oneRow);

    // A name typed into a row's field follows the same rule as a set one.
    KRFloatingAlert::resetForTesting();
    const std::shared_ptr<platform::TextField>& field = second->maskName().field();
    ASSERT_TRUE(field);
    field->enter("Mask");
    EXPECT_EQ(second->columnName(), "Mask 2");
    ASSERT_TRUE(KRFloatingAlert::isShown());
    EXPECT_EQ(KRFloatingAlert::text(), KRRegionCommand_SingleMask::kNameTaken);
    field->enter("Inside");
    EXPECT_EQ(second->columnName(), "Inside");
    KRFloatingAlert::resetForTesting();

    // Back to one row: its minus button goes off again, the view shrinks back.
    EXPECT_TRUE(region->removeLine(second.get()));
    EXPECT_FALSE(first->minusButton()->isEnabled());
    EXPECT_DOUBLE_EQ(region->currentSizeOfView(), oneRow);
    EXPECT_DOUBLE_EQ(region->panelView()->frame().height, panelHeight);

    // Another class's view is refused; letting go takes the list and the rows' views.
    auto range = DataDrawingCommand::createNewFor<KRRangeCommand>(graph.get());
    region->moveUIFrom(range.get());
    EXPECT_TRUE(app_test::received("Wrong type - KRRegionCommand"));
    region->clearView();
    EXPECT_FALSE(region->panelExists());
    EXPECT_FALSE(region->controllerForMask().viewListDefined());
    EXPECT_FALSE(region->xRange().hasConnectedUI());
    EXPECT_FALSE(region->fill().fillStyle().hasConnectedUI());
    app_test::clearMessages();
}

TEST(RegionMaskColumn, AddColumnOpensTheDefinitionsAndPointsAtTheNewColumn) {
    KRFloatingArrow::resetForTesting();
    DefinitionsDocument doc;
    auto window = std::make_shared<platform::Window>();
    window->setFrame({100, 200, 600, 400});
    doc.shown.content = std::make_shared<platform::View>();
    window->setContentView(doc.shown.content);
    auto graph = doc.addGraph();
    auto region = DataDrawingCommand::createNewFor<KRRegionCommand>(graph.get());
    graph->appendCommand(region);

    const int64_t before = doc.shown.numberOfColumns();
    region->masks()[0]->addMaskColumn();
    EXPECT_EQ(doc.drawerOpened, 1);
    ASSERT_EQ(doc.shown.numberOfColumns(), before + 1);
    AmbrelColumn* column = doc.shown.columnNumber(before);
    ASSERT_TRUE(column && column->imageView());
    EXPECT_EQ(column->name(), "Mask");
    EXPECT_TRUE(column->isOpen()) << "prepared for editing";
    ASSERT_TRUE(KRFloatingArrow::arrowDisplayed());
    EXPECT_EQ(KRFloatingArrow::pointsAt(), column->imageView().get());
    EXPECT_TRUE(KRFloatingArrow::arrowWindow()->hasAClosingTimer());
    KRFloatingArrow::resetForTesting();

    // One undo step takes the column away again.
    doc.undo.undo();
    EXPECT_EQ(doc.shown.numberOfColumns(), before);

    // A read-only document makes no column and opens nothing.
    doc.readOnly = true;
    region->masks()[0]->addMaskColumn();
    EXPECT_EQ(doc.shown.numberOfColumns(), before);
    EXPECT_EQ(doc.drawerOpened, 1);
    EXPECT_FALSE(KRFloatingArrow::arrowDisplayed());
}
