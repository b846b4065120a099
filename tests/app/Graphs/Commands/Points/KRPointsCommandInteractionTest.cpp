// The points command's menus and actions: "Use in Fit command" (disabled
// while no fit command is registered, then making a fit of its columns),
// selecting its rows in the table, the graph's context menu at a point,
// copying its marker, the images it gives a custom legend, and a colour
// picked in its settings through undo and redo.
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Graphs/Graph/KRCommandRegistry.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/EventQueue.h"
#include "shared/Quartz/VQDrawingPath.h"
#include "tests/app/Graphs/Commands/Points/KRPointsCommandTestSupport.h"

using namespace points_test;

namespace {

// A stand-in of the fit command with the settings a fit made from points fills.
class FitStandIn : public KRDrawingCommand {
public:
    std::string className() const override { return "FitStandIn"; }
    std::string type() const override { return "Fit"; }
    void createForCommandLine() override {
        KRDrawingCommand::createForCommandLine();
        x_ = std::make_shared<KRColumnSelectorController>();
        y_ = std::make_shared<KRColumnSelectorController>();
        mask_ = std::make_shared<KRMaskInputController>();
    }
    void finishConnections() override {
        connectWithName(x_, "X");
        connectWithName(y_, "Y");
        connectWithName(mask_, "Mask");
        KRDrawingCommand::finishConnections();
    }
    std::shared_ptr<KRColumnSelectorController> x_, y_;
    std::shared_ptr<KRMaskInputController> mask_;
};

struct Interaction : PointsFixture {
    Interaction() {
        // The build's own fit command is put aside so that the menu can be
        // seen without it, then with the stand-in; it is put back after.
        realFit_ = KRCommandRegistry::shared().replaceKind("Fit", nullptr);
        platform::Pasteboard::resetForTesting();
        platform::EventQueue::resetForTesting();
        graph->appendCommand(command);
        x = numbers("x", {"3", "5", "7", "nan", "3.4"});
        y = numbers("y", {"4", "5", "7", "2", "4"});
        choose("X", x);
        choose("Y", y);
        command->drawingForInformation(*tenByTen());  // data [0, 10] onto view points [0, 100]
    }
    ~Interaction() override {
        platform::Pasteboard::resetForTesting();
        platform::EventQueue::resetForTesting();
        KRCommandRegistry::shared().replaceKind("Fit", realFit_);
    }
    std::vector<int64_t> selected() { return doc.dataTable.selectedRows(); }
    int64_t x = 0, y = 0;
    KRCommandRegistry::Factory realFit_;
};

}  // namespace

TEST_F(Interaction, AFitIsOfferedOnceTheBuildHasTheFitCommand) {
    auto menu = command->gearMenuFor();
    ASSERT_EQ(menu->itemAtIndex(0)->title(), "Use in Fit command");
    EXPECT_TRUE(menu->itemAtIndex(1)->isSeparator());
    EXPECT_FALSE(menu->itemAtIndex(0)->isEnabled());
    EXPECT_FALSE(command->createFitCommand());
    // Without both columns there is no entry.
    choose("Y", -2);
    EXPECT_EQ(command->gearMenuFor()->indexOfItemWithTitle("Use in Fit command"), -1);
    choose("Y", y);

    KRCommandRegistry::shared().replaceKind("Fit", [](DataDocumentDrawing* g) {
        return DataDrawingCommand::createNewFor<FitStandIn>(g);
    });
    const int64_t m = numbers("m", {"1", "1", "0", "1", "1"});
    command->mask()->maskColumn().setSelectionRecordUndo(m, false);
    command->mask()->firstMaskType().setTagRecordUndo(9, false);  // rows whose flag is not 0
    menu = command->gearMenuFor();
    ASSERT_TRUE(menu->itemAtIndex(0)->isEnabled());
    const size_t before = graph->commandList().size();
    menu->itemAtIndex(0)->choose();
    ASSERT_EQ(graph->commandList().size(), before + 1);
    auto* fit = dynamic_cast<FitStandIn*>(graph->commandList()[size_t(*graph->numberOfCommand(command.get())) + 1].get());
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->x_->selectedColumn(), command->xSelector().selectedColumn());
    EXPECT_EQ(fit->y_->selectedColumn(), command->ySelector().selectedColumn());
    EXPECT_EQ(fit->mask_->maskColumnName(), "m");
    EXPECT_EQ(doc.undo.undoActionName(), "Add Fit");
    doc.undo.undo();
    EXPECT_EQ(graph->commandList().size(), before);
    doc.readOnly = true;
    EXPECT_FALSE(command->createFitCommand());
}

TEST_F(Interaction, RowsAreSelectedInTheTable) {
    command->selectUsedRows(false);
    EXPECT_EQ(selected(), (std::vector<int64_t>{0, 1, 2, 4}));  // the row without a finite x is never used
    doc.dataTable.selectRowNumbersExtendSelection({}, false);
    // The drawn ranges, bounds included.
    command->drawingForInformation(*[] {
        auto info = tenByTen();
        info->setBoundingBox(Box2D{3, 5, 4, 5, 0});
        return info;
    }());
    command->selectRowsInRange(false);
    EXPECT_EQ(selected(), (std::vector<int64_t>{0, 1, 4}));
    // The point under the last click: strictly within 4 view points (0.4 here).
    command->drawingForInformation(*tenByTen());
    graph->setLastMouseClickInCoordinates({30, 40});
    command->selectedClickedPoint(false);
    EXPECT_EQ(selected(), (std::vector<int64_t>{0}));  // (3.4, 4) lies on the box's edge
    graph->setLastMouseClickInCoordinates({50, 50});
    // Shift held adds to the selection, from the menu as from the call.
    platform::EventQueue::setCurrentModifiers({true, false, false});
    auto menu = std::make_shared<platform::Menu>();
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(*menu, {50, 50}));
    menu->itemAtIndex(menu->indexOfItemWithTitle("Select Point in Table"))->choose();
    EXPECT_EQ(selected(), (std::vector<int64_t>{0, 1}));
    platform::EventQueue::setCurrentModifiers({});
    command->selectedClickedPoint(false);
    EXPECT_EQ(selected(), (std::vector<int64_t>{1}));
}

TEST_F(Interaction, TheGraphsContextMenuAtAPoint) {
    auto menu = std::make_shared<platform::Menu>();
    EXPECT_FALSE(command->addToContextMenuIfPointMatches(*menu, {90, 10}));  // no point there
    EXPECT_EQ(menu->numberOfItems(), 0);
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(*menu, {70, 70}));
    const std::vector<std::string> items = app_test::menuTitles(*menu);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[0], "y");  // the legend text: the y column's name
    EXPECT_EQ(items[1], "Select Point in Table");
    EXPECT_NE(menu->indexOfItemWithTitle("Point Style"), -1);
    EXPECT_NE(menu->indexOfItemWithTitle("Point Color"), -1);
    auto submenu = menu->itemAtIndex(0)->submenu();
    ASSERT_TRUE(submenu);
    EXPECT_EQ(app_test::menuTitles(*submenu), (std::vector<std::string>{"Copy Marker", "Select Used Rows", "Select Displayed Rows",
                                                          "-", "Select Columns in Table", "-", "X = x", "Y = y"}));
    // The column entries carry the columns' places.
    EXPECT_EQ(submenu->itemAtIndex(submenu->indexOfItemWithTitle("Y = y"))->tag(), y);
    submenu->itemAtIndex(submenu->indexOfItemWithTitle("Y = y"))->choose();
    EXPECT_EQ(doc.dataTable.selectedColumns(),
              (std::vector<AmbrelColumn*>{dynamic_cast<AmbrelColumn*>(doc.dataTable.columnNumber(y))}));
    // An embedded document or one without window: no table entries.
    doc.onCommandLine = true;
    auto quiet = std::make_shared<platform::Menu>();
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(*quiet, {70, 70}));
    EXPECT_EQ(quiet->indexOfItemWithTitle("Select Point in Table"), -1);
    EXPECT_EQ(app_test::menuTitles(*quiet->itemAtIndex(0)->submenu()), (std::vector<std::string>{"Copy Marker"}));
}

TEST_F(Interaction, TheMarkerGoesToThePasteboardAroundItsHotSpot) {
    setNumber("Point Size", "10");
    setNumber("Point Line Width", "2");
    auto group = command->markerForCopy();
    // h = ceil(10 / 2 + 1 + 2) = 8: the frame is 16 points square.
    EXPECT_EQ(group->groupFrame(), (VQRect{0, 0, 16, 16}));
    ASSERT_EQ(group->count(), 1u);
    const VQRect marker = group->boundingRectangle();
    EXPECT_NEAR(marker.x + marker.width / 2, 8, 1e-9);
    EXPECT_NEAR(marker.y + marker.height / 2, 8, 1e-9);
    ASSERT_TRUE(command->copyMarker());
    auto pasteboard = platform::Pasteboard::generalPasteboard();
    EXPECT_TRUE(pasteboard->hasPayloadForType(KRDrawingView::kGraphicType));
    EXPECT_TRUE(pasteboard->hasPayloadForType(KRDrawingView::kHotspotType));
}

TEST_F(Interaction, CustomLegendImages) {
    dynamic_cast<KRColorSelectorController&>(setting("Point Fill Color")).setColorRecordUndo(VQColor::rgb(0, 0, 1), false);
    setTag("Point Style", 2);
    const VQRect r{0, 0, 30, 10};
    platform::PropertyList information = platform::PropertyList::dictionary();
    // The colour square: as high as the rectangle, centred in it.
    auto tile = std::dynamic_pointer_cast<VQDrawingPath>(
        command->imageForLegendTypeLocation("Fill Color", 0, r, 1, &information));
    ASSERT_TRUE(tile);
    // (10, 0, 10, 10), with the half point the style's line would take around it.
    const VQRect square = tile->boundingRectangle();
    EXPECT_NEAR(square.x + square.width / 2, 15, 1e-9);
    EXPECT_NEAR(square.y + square.height / 2, 5, 1e-9);
    EXPECT_NEAR(square.width, 10, 1.0 + 1e-9);
    EXPECT_NEAR(square.height, 10, 1.0 + 1e-9);
    EXPECT_EQ(tile->curveStyle()->color(), VQColor::rgb(0, 0, 1));
    // The marker, no larger than 1.2 times the rectangle's height.
    setNumber("Point Size", "40");
    auto marker = command->imageForLegendTypeLocation("Marker", 0, r, 1, &information);
    ASSERT_TRUE(marker);
    EXPECT_LE(marker->boundingRectangle().height, 12 + 2 * 0.5 + 1e-9);
    EXPECT_TRUE(command->imageForLegendTypeLocation("Default", 0, r, 2, &information));
    EXPECT_EQ(information.get("Double Click")->size(), 3u);
    EXPECT_FALSE(command->imageForLegendTypeLocation("Other", 0, r, 1, &information));
    // No marker for "No Point": an empty image, never none.
    setTag("Point Style", 1);
    auto none = KRLegendTiles::singleMarkerWithType(1, r, VQColor::rgb(0, 0, 0), 1, std::nullopt, 5, 1);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->count(), 0u);
    // A transparent colour gives no square.
    EXPECT_FALSE(KRLegendTiles::solidColorTile(r, VQColor::rgb(1, 0, 0, 0)));
    EXPECT_FALSE(KRLegendTiles::solidColorTile(r, std::nullopt));
}

// The points under the pointer go to the scratch pad as "x<tab>y" lines
// (with their labels when "Labels" has a column), never more than 50 points'
// worth, with the legend sample as their icon.
TEST_F(Interaction, PointsUnderThePointerAreOfferedToTheScratchPad) {
    KRAmbrelScratch::resetForTesting();
    int64_t matches = 0;
    platform::PropertyList lines = command->scratchLinesNearScreenPoint({70, 70}, matches);
    EXPECT_EQ(matches, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.at(0)->get("Line")->asString(), "7\t7");
    EXPECT_EQ(lines.at(0)->get("Description")->asString(), "7,7");

    auto menu = std::make_shared<platform::Menu>();
    ASSERT_TRUE(command->addToContextMenuIfPointMatches(*menu, {70, 70}));
    EXPECT_TRUE(menu->itemAtIndex(0)->representedObject().has_value()) << "the legend sample beside the title";
    auto scratchMenu = std::make_shared<platform::Menu>();
    KRAmbrelScratch::addSubMenuIfNeeded(*scratchMenu);
    ASSERT_EQ(scratchMenu->numberOfItems(), 1);
    ASSERT_TRUE(scratchMenu->itemAtIndex(0)->submenu());
    EXPECT_EQ(app_test::menuTitles(*scratchMenu->itemAtIndex(0)->submenu()), std::vector<std::string>{"7,7"});

    // Sixty points on one spot: fifty lines; with labels, a label after each
    // coordinate line until fifty lines are held.
    std::vector<std::string> many(60, "2.5");
    const int64_t xs = numbers("xs", many), ys = numbers("ys", many), names = numbers("names", many);
    choose("X", xs);
    choose("Y", ys);
    command->drawingForInformation(*tenByTen());
    lines = command->scratchLinesNearScreenPoint({25, 25}, matches);
    EXPECT_EQ(matches, 60);
    EXPECT_EQ(lines.size(), 50u);
    choose("Labels", names);
    lines = command->scratchLinesNearScreenPoint({25, 25}, matches);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines.at(0)->get("Description")->asString(), "2.5,2.5");
    EXPECT_EQ(lines.at(1)->get("Line")->asString(), "2.5") << "the label line";
    KRAmbrelScratch::resetForTesting();
}

TEST_F(Interaction, AColourPickedInTheSettingsWellComesBackTheSameAfterUndoAndRedo) {
    auto& pointColor = dynamic_cast<KRColorSelectorController&>(setting("Point Color"));
    auto& fillColor = dynamic_cast<KRColorSelectorController&>(setting("Point Fill Color"));
    auto well = std::make_shared<KRColorWell>();
    pointColor.connectColorWell(well);
    const int32_t typeBefore = pointColor.colorType();
    const VQColor specifiedBefore = pointColor.specifiedColor();
    const std::optional<VQColor> fillBefore = fillColor.color();
    // The red of the colour chooser's palette, as its single-precision components come.
    const platform::GraphicsColor red{float(224 / 255.0), float(27 / 255.0), float(36 / 255.0), 1.0f};
    well->pressed(1);
    well->userPicksColor(red);
    platform::RunLoop::main().drain();  // the mouse released: the step is recorded
    const std::optional<VQColor> picked = pointColor.color();
    const std::optional<VQColor> fillPicked = fillColor.color();
    ASSERT_EQ(picked, VQColor::rgb(red.red, red.green, red.blue, 1));
    ASSERT_TRUE(doc.undo.canUndo());
    doc.undo.undo();
    EXPECT_NE(pointColor.color(), picked);
    doc.undo.redo();
    EXPECT_EQ(pointColor.color(), picked);
    EXPECT_EQ(pointColor.colorType(), KRColorSelectorController::kSpecified);
    EXPECT_EQ(fillColor.color(), fillPicked);
    // Every step undone: the setting is what it was before the pick.
    while (doc.undo.canUndo()) doc.undo.undo();
    EXPECT_EQ(pointColor.colorType(), typeBefore);
    EXPECT_EQ(pointColor.specifiedColor(), specifiedBefore);
    EXPECT_EQ(fillColor.color(), fillBefore);
    while (doc.undo.canRedo()) doc.undo.redo();
    EXPECT_EQ(pointColor.color(), picked);
    EXPECT_EQ(fillColor.color(), fillPicked);
}
