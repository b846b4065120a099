// The line plot's menus beside its settings panel: the gear menu of its
// row, its entries in the graph's context menu (with the clicked points
// offered to the scratch pad), the points and fit commands made on the same
// data, and the mini panel a double click opens.
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRMenuDescriptionPopUp.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColorSelectorView.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "platform/UI/EventQueue.h"
#include "platform/UI/PopUpButton.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQMarkerTypes.h"

namespace {

using PL = platform::PropertyList;
// Both names are command types looked up in the graph, not menu text: the entry reading "Use in
// Points command" makes a "Scatter".
constexpr const char* kFitType = "Fit";
constexpr const char* kPointsType = "Scatter";

}  // namespace

// ---- menus ----

std::shared_ptr<platform::Menu> KRPlotCommand::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>("");
    // With automatic enabling left on, the menu could override the state set on the fit entry
    // below.
    menu->setAutoenablesItems(false);
    if (xColumn_->somethingSelected() && yColumn_->somethingSelected()) {
        // A fit can be made only where the build has the fit command.
        KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
        // The action string is the link to the code that runs: performAction compares it literally
        // and hands unmatched strings to the base class.
        auto fit = platform::MenuItem::createWithAction("Use in Fit command", this, "createFitCommand:");
        fit->setEnabled(graph && graph->knowsCommandType(kFitType));
        menu->addItem(fit);
        menu->addItem(platform::MenuItem::createWithAction("Use in Points command", this, "createPointsCommand:"));
        menu->addItem(platform::MenuItem::separatorItem());
    }
    // These shared entries are added even when no columns are chosen. The separator above belongs
    // to the derived command entries, so the menu does not open with one.
    commonEndToContextMenu(*menu);
    return menu;
}

bool KRPlotCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    // Without info from an earlier drawing there is nothing to test the click against, and the
    // sample below dereferences it. Both early returns leave the menu untouched, and true means
    // the click hit this plot.
    if (!lastInfo()) return false;
    KRDocumentLink* doc = document();
    // A plot without a document counts as changeable. The result guards only the style entries
    // further down, so a locked plot can still be selected from the menu.
    const bool allowed = !doc || doc->allowInteractiveChangeFor(this, PL());
    const std::optional<PL> hit = performHitTestFindPointInfo(point, false);
    if (!hit) return false;
    std::shared_ptr<VQDrawingGroup> sample = drawLegendInto(VQRect{0, 0, 18, 14}, lastInfo().get(), 1, PL());
    // The image stays empty when the sample has no objects, so the heading is not given a blank
    // picture. The same value goes to the scratch pad with the points.
    std::any image;
    if (sample && sample->count() > 0) image = sample;
    if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator())
        menu.addItem(platform::MenuItem::separatorItem());
    std::string title = VQDrawingText::substituteSymbols(legendName());
    // An empty legend name falls back to the columns, Y first: "Force" plotted against "Time"
    // reads "Force vs Time". A missing column contributes an empty name.
    if (title.empty()) {
        const KRColumnLink *x = xColumn_->selectedColumn(), *y = yColumn_->selectedColumn();
        title = (y ? y->displayNameForToken() : std::string()) + " vs " + (x ? x->displayNameForToken() : std::string());
    }
    const bool commandLine = doc && doc->commandLine();
    const PL* pointHit = hit->get("Hits a Point");
    // Only the heading and the point entry are left out for the command line. The scratch pad and
    // the style entries below are still handled.
    if (!commandLine) {
        auto submenu = std::make_shared<platform::Menu>(title);
        submenu->setAutoenablesItems(false);
        if (pointStyle_->whichTagSelected() != 1)
            submenu->addItem(platform::MenuItem::createWithAction("Copy Marker", this, "copyMarker:"));
        addColumnSelectedToContextMenu(*submenu);
        auto head = platform::MenuItem::createWithAction(title, this, "selectThisCommand:");
        if (image.has_value()) head->setRepresentedObject(image);
        head->setSubmenu(submenu);
        menu.addItem(head);
        // A hit can also be reported without a point under the click, so the table entry needs its
        // own flag.
        if (pointHit && pointHit->asBool())
            menu.addItem(platform::MenuItem::createWithAction("Select Point in Table", this, "selectedClickedPoint:"));
    }
    if (const PL* points = hit->get("Points Hit")) KRAmbrelScratch::addListToScratch(*points, image);
    // The style entries depend on the current settings: a fill colour is offered only for marker
    // types that have a fill, and a label font only when a label column is selected.
    if (allowed) {
        if (KRMenuInputController* type = lineStyle_->lineTypeController()) type->addToContextMenuWithTitle(menu, "Line Style");
        if (std::shared_ptr<platform::Menu> markers = pointStyle_->addToContextMenuWithTitle(menu, "Point Style"))
            KRPointsMarkers::substituteItemsInPointMenu(markers.get());
        if (KRPointsMarkers::typeHasFill(pointStyle_->whichTagSelected()))
            pointColor_->addToContextMenuWithTitle(menu, "Point Fill Color");
        if (labels_->somethingSelected())
            if (KRMenuInputController* font = labelFont_->fontStyle()) font->addToContextMenuWithTitle(menu, "Label Font");
    }
    return true;
}

bool KRPlotCommand::validateMenuItem(const std::string& action) const {
    if (action == "selectedClickedPoint:" || action == "copyMarker:" || action == "createPointsCommand:") return true;
    // Asks the same question as gearMenuFor, so the fit entry is judged alike when the menu is
    // built and when it is validated.
    if (action == "createFitCommand:") {
        KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
        return graph && graph->knowsCommandType(kFitType);
    }
    return KRDrawingCommand::validateMenuItem(action);
}

void KRPlotCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    // Shift is read from the event queue when the action runs, since the action string carries no
    // modifier state.
    if (action == "selectedClickedPoint:")
        selectedClickedPoint(platform::EventQueue::currentModifiers().shift);
    else if (action == "copyMarker:")
        copyMarker();
    else if (action == "createPointsCommand:")
        createPointsCommand();
    else if (action == "createFitCommand:")
        createFitCommand();
    else if (action == "selectThisCommand:") {
        if (DataDocumentDrawing* graph = insideDrawing()) graph->selectCommandWithEvent(this);
    } else
        KRDrawingCommand::performAction(action, sender);
}

// ---- derived commands ----

std::shared_ptr<DataDrawingCommand> KRPlotCommand::createDerivedCommand(const std::string& type, bool columnsFirst,
                                                                        const std::string& actionName) {
    // Makes a command of the given type, copies the columns, axes and mask of this plot to it and
    // places it right after this plot. A null result means that it was refused or that the graph
    // made nothing.
    KRDocumentLink* doc = document();
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    // All refusals come before the undo stream is opened. A return placed between
    // startingAnUndoStream and endingAnUndoStream would leave the stream open.
    if ((doc && doc->isReadOnly()) || !graph || !graph->knowsCommandType(type)) return nullptr;
    startingAnUndoStream();
    std::shared_ptr<DataDrawingCommand> made = graph->newCommandOfType(type);
    if (made) {
        // The selectors are found by name and type, so a command that has no column selector
        // called "X" or "Y" is skipped without an error.
        auto setColumns = [&] {
            if (auto* x = dynamic_cast<KRColumnSelectorController*>(made->objectWithName("X")))
                x->setSelectedColumnWithoutUndo(xColumn_->selectedColumn());
            if (auto* y = dynamic_cast<KRColumnSelectorController*>(made->objectWithName("Y")))
                y->setSelectedColumnWithoutUndo(yColumn_->selectedColumn());
        };
        auto setAxes = [&] {
            if (auto* command = dynamic_cast<KRDrawingCommand*>(made.get())) {
                // The axis counts are given first, so that the new command knows how many axes the
                // graph has before it is moved to this plot's pair.
                command->setAxisWithXCountYCount(graph->numberOfXAxisControllers(), graph->numberOfYAxisControllers());
                command->moveToXAxisYAxisRecordUndoSendChanges(whichXAxis(), whichYAxis(), false, false);
            }
        };
        // The caller picks the order: the fit gets its columns before its axes, the points command
        // its axes first. The comma keeps both calls under the one condition.
        if (columnsFirst) setColumns(), setAxes();
        else setAxes(), setColumns();
        // The mask travels as a property list, so the new command fills its own controller instead
        // of sharing this plot's.
        if (KRMaskInputController* mask = made->maskController()) mask->setFromPropertyList(mask_->propertyList(PL()));
        // Columns, axes and mask are all in place before the command is put into the graph, and it
        // is updated only after that.
        insideDrawing()->finishCommandAndPutAfterCommand(made, this);
        made->updateIfNeeded();
        if (platform::UndoManager* undo = undoManager()) undo->setActionName(actionName);
    }
    endingAnUndoStream();
    return made;
}

std::shared_ptr<DataDrawingCommand> KRPlotCommand::createPointsCommand() {
    return createDerivedCommand(kPointsType, false, "Add Points");
}

std::shared_ptr<DataDrawingCommand> KRPlotCommand::createFitCommand() {
    return createDerivedCommand(kFitType, true, "Add Fit");
}

// ---- the mini panel ----

void KRPlotCommand::connectToMiniViewArgument(KRMiniPanel& panel, const platform::PropertyList&) {
    // Drops any earlier connection first, so that the controllers are not left tied to the views
    // of a panel opened before.
    disconnectFromMiniView();
    miniViews_ = MiniViews::connectedTo(*lineStyle_, *pointStyle_, *pointSize_, *pointColor_);
    // Has to follow the assignment above, because it skips the mini views while miniViews_ is
    // empty. Running it before the panel is shown means the right controls are visible from the
    // start.
    updatePointStyleVisibility();
    panel.showViewForController(miniViews_->view, this, "Line and Point style");
}

void KRPlotCommand::disconnectFromMiniView() {
    // Makes repeated calls harmless, including the one at the start of each connection.
    if (!miniViews_) return;
    // The controllers let go of their views while miniViews_ still holds them, and only then are
    // the views released.
    MiniViews::disconnect(*lineStyle_, *pointStyle_, *pointSize_, *pointColor_);
    miniViews_.reset();
}

// ---- which marker controls show ----

void KRPlotCommand::updatePointStyleVisibility() {
    // One marker tag drives the mini views, the line style and the settings panel. The two sets of
    // views are optional, but the line style is adjusted even when neither is open.
    const int64_t t = pointStyle_->whichTagSelected();
    if (miniViews_) miniViews_->followMarker(t);
    KRLineStyleFollowsMarker(*lineStyle_, t);
    // The panel's lines follow the model (the kind's layout reads the same rules).
    if (panel_) panel_->shown = shownPanel().shown;
}
