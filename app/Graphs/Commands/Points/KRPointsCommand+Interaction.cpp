// What the user does with a points command besides its settings: its gear
// and context menus, selecting its rows in the table, copying its marker,
// making a fit of its columns, and the images it gives a custom legend.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Graphs/Commands/Points/KRPointsCommand.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLabelFormatterInstance.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"
#include "app/Foundation/Utilities/KRAmbrelScratch.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "platform/UI/EventQueue.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "platform/Undo/UndoManager.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Quartz/VQDrawingGroup.h"
#include "shared/Quartz/VQDrawingStyleCurve.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// gearMenuFor and createFitCommand both ask the graph about this type name, so the menu item is
// enabled by the same test that lets the action run.
constexpr const char* kFitType = "Fit";

}  // namespace

// ---- menus ----

std::shared_ptr<platform::Menu> KRPointsCommand::gearMenuFor() {
    // The fit entry appears once both X and Y have a selection, and it is greyed out if there is
    // no graph or the graph does not know the type. The common entries follow in either case.
    auto menu = std::make_shared<platform::Menu>();
    // Automatic enabling is switched off so that the state given to setEnabled below is the one
    // that shows.
    menu->setAutoenablesItems(false);
    if (x_->somethingSelected() && y_->somethingSelected()) {
        // A fit can be made only where the build has the fit command.
        KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
        auto fit = platform::MenuItem::createWithAction("Use in Fit command", this, "createFitCommand:");
        fit->setEnabled(graph && graph->knowsCommandType(kFitType));
        menu->addItem(fit);
        menu->addItem(platform::MenuItem::separatorItem());
    }
    commonEndToContextMenu(*menu);
    return menu;
}

void KRPointsCommand::addToContextMenu(platform::Menu& menu) {
    KRDocumentLink* doc = document();
    // A document can refuse interactive changes to this command, and the menu then stays as it
    // came. Without a document there is nobody to refuse.
    if (doc && !doc->allowInteractiveChangeFor(this, platform::PropertyList())) return;
    addColumnSelectedToContextMenu(menu);
}

// The names, colon included, have to match both the strings given to the menu items and the ones
// performAction compares.
bool KRPointsCommand::validateMenuItem(const std::string& action) const {
    return action == "selectedClickedPoint:" || action == "copyMarker:" || action == "selectUsedRows:" ||
           action == "selectRowsInRange:" || action == "createFitCommand:";
}

// Collects text lines for the drawn points within 4 units of a screen point on each axis. matches
// counts every such point, even beyond the limit on the lines, so the caller can tell "nothing
// here" from a full list.
platform::PropertyList KRPointsCommand::scratchLinesNearScreenPoint(_Point2D point, int64_t& matches) const {
    using PL = platform::PropertyList;
    // Set before the early return, so a command that has not been drawn reports 0 instead of
    // leaving the caller's number untouched.
    matches = 0;
    PL lines = PL::array();
    if (!lastDrawnInfo_ || !cachedPoints_) return lines;
    const Box2D box = screenBox(*lastDrawnInfo_, {point.x - 4, point.y - 4}, {point.x + 4, point.y + 4});
    const PointCollection2D& pc = *cachedPoints_->pointCollectionPointer();
    const _Point2D* p = pc.Points().Pointer();
    const KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_), *labels = columnOf(*labels_);
    const auto number = VQNumberFormatter::createWithSignificantDigits(8);
    const std::shared_ptr<KRLabelFormatterInstance> formatter = labels ? labelFormatter_->formatter() : nullptr;
    auto text = [&](double v, const KRColumnLink* column) {
        // Dates are kept as numbers in the cached points, so the column has to be asked whether a
        // value should be written as a date.
        return column && column->isDateColumn() ? VQNumberFormatter::convertFromDate(v) : number->convertNumber(v);
    };
    for (long i = 0; i < pc.Length(); ++i) {
        if (!(p[i].x > box.xmin && p[i].x < box.xmax && p[i].y > box.ymin && p[i].y < box.ymax)) continue;
        ++matches;
        // The loop goes on without adding lines, because the remaining points must still be
        // counted.
        if (lines.size() >= kMostScratchLines) continue;
        const std::string x = text(p[i].x, xc), y = text(p[i].y, yc);
        // Line separates x and y with a tab, Description with a comma: "1.5" and "2" give "1.5", a
        // tab and "2" in one and "1.5,2" in the other.
        lines.push(PL::dictionary({{"Line", PL::string(x + "\t" + y)}, {"Description", PL::string(x + "," + y)}}));
        // The cache keeps no row numbers: a point's index is its row.
        const std::string label = labels && formatter ? formatter->stringForColumnRow(*labels, i) : std::string();
        if (!label.empty()) lines.push(PL::dictionary({{"Line", PL::string(label)}, {"Description", PL::string(label)}}));
    }
    return lines;
}

// Extends the context menu if a drawn point lies near the click. It returns false with the menu
// unchanged when the document refuses changes or nothing matches, so both tests have to come
// before the first addItem.
bool KRPointsCommand::addToContextMenuIfPointMatches(platform::Menu& menu, _Point2D point) {
    KRDocumentLink* doc = document();
    if (doc && !doc->allowInteractiveChangeFor(this, platform::PropertyList())) return false;
    int64_t matches = 0;
    const platform::PropertyList lines = scratchLinesNearScreenPoint(point, matches);
    if (matches == 0) return false;
    // The legend sample, 18 × 14, is the scratch lines' icon.
    std::shared_ptr<VQDrawingGroup> icon =
        drawLegendInto(VQRect{0, 0, 18, 14}, lastDrawnInfo_.get(), 1, platform::PropertyList::dictionary());
    // An empty sample is dropped here; the later tests of icon then skip it both for the scratch
    // lines and for the menu item.
    if (icon && icon->isEmpty()) icon.reset();
    // Adds a separator only between entries, so the menu neither starts with one nor gets two in a
    // row.
    if (menu.numberOfItems() > 0 && !menu.items().back()->isSeparator()) menu.addItem(platform::MenuItem::separatorItem());
    std::string title = VQDrawingText::substituteSymbols(legendName());
    // Without a legend name the title is made from the columns, y first, as in "Height vs Age". An
    // axis without a column leaves its side blank.
    if (title.empty()) {
        KRColumnLink *xc = columnOf(*x_), *yc = columnOf(*y_);
        title = (yc ? yc->displayNameForToken() : std::string()) + " vs " + (xc ? xc->displayNameForToken() : std::string());
    }
    const bool commandLine = doc && doc->commandLine();
    auto submenu = std::make_shared<platform::Menu>(title);
    submenu->setAutoenablesItems(false);
    if (pointStyle_->whichTagSelected() != 1) submenu->addItem(platform::MenuItem::createWithAction("Copy Marker", this, "copyMarker:"));
    // The entries that select rows in the table are left out for a command line document, here and
    // again further down.
    if (!commandLine) {
        submenu->addItem(platform::MenuItem::createWithAction("Select Used Rows", this, "selectUsedRows:"));
        submenu->addItem(platform::MenuItem::createWithAction("Select Displayed Rows", this, "selectRowsInRange:"));
    }
    addColumnSelectedToContextMenu(*submenu);
    KRAmbrelScratch::addListToScratch(lines, icon ? std::any(icon) : std::any());
    // The title entry does two jobs: choosing it selects this command in the graph, and it carries
    // the submenu with the marker and row actions.
    auto head = platform::MenuItem::createWithAction(title, this, "selectThisCommand");
    if (icon) head->setRepresentedObject(std::any(icon));
    head->setSubmenu(submenu);
    menu.addItem(head);
    if (!commandLine) menu.addItem(platform::MenuItem::createWithAction("Select Point in Table", this, "selectedClickedPoint:"));
    pointStyle_->addToContextMenuWithTitle(menu, "Point Style");
    pointColor_->addToContextMenuWithTitle(menu, "Point Color");
    // The fill color is offered only for marker types that have a fill to color.
    if (KRPointsMarkers::typeHasFill(pointStyle_->whichTagSelected()))
        pointFillColor_->addToContextMenuWithTitle(menu, "Point Fill Color");
    return true;
}

// Carries out the menu actions by name and passes unknown names to the base class. Shift is read
// here, at the moment of the action, and makes the row selections add to the present one.
void KRPointsCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    const bool extend = platform::EventQueue::currentModifiers().shift;
    if (action == "selectUsedRows:")
        selectUsedRows(extend);
    else if (action == "selectRowsInRange:")
        selectRowsInRange(extend);
    else if (action == "selectedClickedPoint:")
        selectedClickedPoint(extend);
    else if (action == "copyMarker:")
        copyMarker();
    else if (action == "createFitCommand:")
        createFitCommand();
    else if (action == "selectThisCommand") {
        if (DataDocumentDrawing* graph = insideDrawing()) graph->selectCommandWithEvent(this);
    } else
        KRDrawingCommand::performAction(action, sender);
}

// ---- rows in the table ----

void KRPointsCommand::selectRowsInTable(const std::vector<int64_t>& rows, bool extend) {
    // With no rows the table keeps its present selection, even if the user did not ask to extend
    // it.
    if (rows.empty()) return;
    KRDocumentLink* doc = document();
    if (KRDataTableLink* table = doc ? doc->table() : nullptr) table->selectRowNumbersExtendSelection(rows, extend);
}

void KRPointsCommand::selectUsedRows(bool extend) { selectRowsInTable(rowsIncluded(), extend); }

// Selects the rows whose points fall in the range last drawn. Before the first drawing no such
// range exists and nothing happens.
void KRPointsCommand::selectRowsInRange(bool extend) {
    if (!lastDrawnInfo_) return;
    const Box2D b = lastDrawnInfo_->boundingBox();
    selectRowsInTable(rowsInsideXRangeYRange(VQBoundingRange{b.xmin, b.xmax, false, true},
                                             VQBoundingRange{b.ymin, b.ymax, false, true}),
                      extend);
}

void KRPointsCommand::selectedClickedPoint(bool extend) {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    if (!graph || !lastDrawnInfo_) return;
    const auto [cx, cy] = graph->lastMouseClick();
    // A click position that is not finite names no place in the graph, so the selection is left
    // alone.
    if (!std::isfinite(cx) || !std::isfinite(cy)) return;
    // The same 4 unit reach as in scratchLinesNearScreenPoint. If one changes, change the other,
    // or the selected rows no longer agree with the points that brought up the menu.
    const Box2D box = screenBox(*lastDrawnInfo_, {cx - 4, cy - 4}, {cx + 4, cy + 4});
    selectRowsInTable(rowsWithin(box, false), extend);
}

// ---- the marker on the pasteboard ----

KRPointsCommand::Group KRPointsCommand::markerForCopy() {
    // Builds one marker from the command's own style, size and colors. Columns that vary these
    // from point to point are not consulted, since the copy belongs to no particular row.
    const double w = theLineWidth();
    auto line = VQDrawingStyleCurve::color(pointColor_->color(), false);
    line->setLineWidth(w);
    line = line->changeLineJoin(0);
    auto fill = VQDrawingStyleCurve::color(pointFillColor_->color(), true);
    return KRPointsMarkers::createOneMarker(pointStyle_->whichTagSelected(), pointSizeValue(), w, line, fill, this);
}

bool KRPointsCommand::copyMarker() {
    Group group = markerForCopy();
    // Half the frame's width serves as both hotspot coordinates: a marker 10 wide gets {5, 5}.
    const double h = group->groupFrame().width / 2;
    return KRDrawingView::copyDrawingGroupWithHotspot(group, {h, h});
}

// ---- a fit of the columns ----

std::shared_ptr<DataDrawingCommand> KRPointsCommand::createFitCommand() {
    // Adds a fit command behind this one with the same columns, mask and axes, all as one undo
    // step. It returns null if the document is read-only, if there is no graph, or if the type is
    // unknown or could not be made.
    KRDocumentLink* doc = document();
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    if ((doc && doc->isReadOnly()) || !graph || !graph->knowsCommandType(kFitType)) return nullptr;
    // Must be matched by endingAnUndoStream below. For that reason a failed creation does not
    // return early but skips the block and still reaches the end.
    startingAnUndoStream();
    std::shared_ptr<DataDrawingCommand> fit = graph->newCommandOfType(kFitType);
    if (fit) {
        if (auto* command = dynamic_cast<KRDrawingCommand*>(fit.get())) {
            // The new command learns how many axes the graph has before it is moved to the pair
            // this command uses.
            command->setAxisWithXCountYCount(graph->numberOfXAxisControllers(), graph->numberOfYAxisControllers());
            command->moveToXAxisYAxisRecordUndoSendChanges(whichXAxis(), whichYAxis(), false, false);
        }
        // The inputs of the fit are looked up by name and type; one that is absent is skipped and
        // the fit keeps its default there.
        if (auto* x = dynamic_cast<KRColumnSelectorController*>(fit->objectWithName("X")))
            x->setSelectedColumn(x_->selectedColumn());
        if (auto* y = dynamic_cast<KRColumnSelectorController*>(fit->objectWithName("Y")))
            y->setSelectedColumn(y_->selectedColumn());
        // The mask travels as a property list, so the fit starts with the same settings in a
        // controller of its own.
        if (KRMaskInputController* mask = fit->maskController()) mask->setFromPropertyList(mask_->propertyList({}));
        // Columns and mask are set by now, so the update that follows already works on the right
        // data.
        insideDrawing()->finishCommandAndPutAfterCommand(fit, this);
        fit->updateIfNeeded();
        if (platform::UndoManager* undo = undoManager()) undo->setActionName("Add Fit");
    }
    endingAnUndoStream();
    return fit;
}

// ---- the images of a custom legend ----

std::shared_ptr<VQDrawingBasic> KRPointsCommand::imageForLegendTypeLocation(const std::string& option, int64_t i,
                                                                            const VQRect& r, double scale,
                                                                            platform::PropertyList* information) {
    // Each option draws another part of the legend: the whole sample, the marker alone, or a tile
    // of one color. i picks a line of the scheme and matters only where a variable controls that
    // property; otherwise the command's own setting is drawn.
    if (option == "Default") {
        addLegendDoubleClickTarget(information, r, serialNumber());
        return drawLegendInto(r, nullptr, scale, platform::PropertyList());
    }
    if (option == "Marker") {
        int64_t type = pointStyle_->whichTagSelected();
        if (pointStyleVariable_->somethingSelected()) {
            // The line's own marker; its double click goes to the scheme, not here.
            KRMarkerScheme* scheme = markerScheme();
            // The decltype operand is not evaluated, so a null scheme is not touched; it yields an
            // empty list and the range check below then returns null.
            const auto lines = scheme ? scheme->allLines() : decltype(scheme->allLines()){};
            // Valid indexes run from 0 to one less than the number of lines: with 3 lines, 2 gives
            // a tile and 3 gives null.
            if (i < 0 || size_t(i) >= lines.size()) return nullptr;
            type = lines[size_t(i)]->pointStyle().whichTagSelected();
        } else {
            addLegendDoubleClickTarget(information, r, serialNumber());
        }
        // Only the marker type can come from the scheme; color, line width, fill and size are the
        // command's own.
        return KRLegendTiles::singleMarkerWithType(type, r, pointColor_->color(), theLineWidth(),
                                                                pointFillColor_->color(), pointSizeValue(), scale);
    }
    if (option == "Fill Color" || option == "Line Color") {
        // Fill and line follow the same path and differ only in which color input and which
        // variable they read.
        const bool fill = option == "Fill Color";
        KRColorSelectorController& own = fill ? *pointFillColor_ : *pointColor_;
        if (!(fill ? fillColorVariable_ : pointColorVariable_)->somethingSelected()) {
            addLegendDoubleClickTarget(information, r, serialNumber());
            return KRLegendTiles::solidColorTile(r, own.color());
        }
        auto* scheme = dynamic_cast<KRColorScheme*>(colorMethodVariable(fill));
        // The selected variable may be something other than a color scheme. It then has no lines
        // to draw from, and no image is given.
        if (!scheme) return nullptr;
        const auto lines = scheme->allLines();
        if (i < 0 || size_t(i) >= lines.size()) return nullptr;
        // Unlike the targets above, this one also carries i, so that a double click can name the
        // line within the scheme.
        addLegendDoubleClickTarget(information, r, serialNumber(), i);
        return KRLegendTiles::solidColorTile(r, lines[size_t(i)]->colorValue());
    }
    VQMessageCenter::addMessage(std::string());
    return nullptr;
}

// Same as the shorter method; the legend entry is accepted but has no influence on the image.
std::shared_ptr<VQDrawingBasic> KRPointsCommand::imageForLegendTypeLocationRectScaleInformationEntry(
    const std::string& option, int64_t i, const VQRect& rect, double scale, platform::PropertyList* information,
    KRCustomLegendCommandEntry*) {
    return imageForLegendTypeLocation(option, i, rect, scale, information);
}
