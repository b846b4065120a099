/*
 * Holds the grid, box, offset and axis position controls of a graph's style sheet and turns their
 * menu tags into the yes/no answers and distances that drawing asks for. The controls are made in
 * createForCommandLine and get their menus, names and parameters in finishConnections; most of the
 * derived answers use them without a null check, so they must exist by then. The menu tags tie the
 * code together: the menus at the top define them and the answers compare against them. A change
 * that also affects the extra axes is passed on to those commands before the style sheet handles
 * it itself.
 */
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRCanvasSettingsGraph.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Serves both the major and the minor grid. The tag carries the meaning, not the place in the
// menu: x lines are drawn for 1 and 2, y lines for 1 and 3, and 4 matches neither test.
KRMenuDescription gridMenu() {
    static const KRMenuDescription menu =
        KRMenuOf({{std::string("None"), 4},
                                                                                  KRMenuEntry::separator(),
                                                                                  {std::string("x & y"), 1},
                                                                                  {std::string("x only"), 2},
                                                                                  {std::string("y only"), 3}});
    return menu;
}

// The tags must equal the BoxStyle values, because boxStyle returns the selected tag as it is. The
// order of the entries is free to differ from the tag order.
KRMenuDescription boxMenu() {
    static const KRMenuDescription menu =
        KRMenuOf({{std::string("None"), 5},
                                                                                  KRMenuEntry::separator(),
                                                                                  {std::string("One Box"), 1},
                                                                                  {std::string("Axis Box"), 4},
                                                                                  {std::string("Only Axis"), 2},
                                                                                  {std::string("Offset Axis"), 3}});
    return menu;
}

// How far an offset axis stands from the graph area; 10 takes "Box Style Offset Specified".
KRMenuDescription boxOffsetMenu() {
    // These tags are the cases of the switch in drawBoxPadding, and forwardsToExtraAxes tests for
    // 10 as well. A tag without a case there gives an offset of 0.
    static const KRMenuDescription menu = KRMenuOf({{std::string("Small"), 1},
                                                    {std::string("Medium"), 2},
                                                    {std::string("Large"), 3},
                                                    KRMenuEntry::separator(),
                                                    {std::string("Specify..."), 10}});
    return menu;
}

KRMenuDescription axisPositionMenu() {
    static const KRMenuDescription menu =
        KRMenuOf({{std::string("Above the Commands"), 1}, {std::string("Below the Commands"), 2}});
    return menu;
}

// The tags must equal the TickPlacement values, which tickMarks and tickExtent compare with the
// selected tag.
KRMenuDescription tickPlacementMenu() {
    static const KRMenuDescription menu =
        KRMenuOf({{std::string("None"), 1},
                                                                                  KRMenuEntry::separator(),
                                                                                  {std::string("Outside"), 2},
                                                                                  {std::string("Inside"), 3},
                                                                                  {std::string("Across"), 4}});
    return menu;
}

// The keys whose change also changes the frames and ticks the extra axes draw.
const char* const kForwardedKeys[] = {"Box Style",
                                      "Box Style Offset",
                                      "Grid Style",
                                      "Grid Width",
                                      "Grid Color",
                                      "Axis Line Color",
                                      "Axis Color",
                                      "Line Color",
                                      "Tick Placement",
                                      "Tick Size",
                                      "Draw Minor Tick Marks",
                                      "Draw Mirrored Tick Marks"};
}  // namespace

KRStyleSettingsGraph::KRStyleSettingsGraph() = default;
KRStyleSettingsGraph::~KRStyleSettingsGraph() = default;

// The starting tags mean no major or minor grid (4), a medium offset (2) and axes above the
// commands (1).
void KRStyleSettingsGraph::createForCommandLine() {
    gridXOrY_ = std::make_shared<KRMenuInputController>(4);
    minorGridXOrY_ = std::make_shared<KRMenuInputController>(4);
    drawBoxStyle_ = std::make_shared<KRMenuInputController>(kBoxAxisBox);
    axisOffsetSize_ = std::make_shared<KRMenuInputController>(2);
    axisPosition_ = std::make_shared<KRMenuInputController>(1);
    // The text is an expression: point is the parameter that finishConnections ties to the marker
    // size, so a marker size of 5 gives an offset of 3.
    axisOffsetSpecified_ = std::make_shared<KRNumberInputController>("point*0.6");
    KRStyleSettings::createForCommandLine();
}

void KRStyleSettingsGraph::finishConnections() {
    // The first control stands for all six, which are made together. Without this step the calls
    // below would go through null pointers when createForCommandLine has not run.
    if (!gridXOrY_) createForCommandLine();
    gridXOrY_->setSharedMenuDescription(gridMenu());
    minorGridXOrY_->setSharedMenuDescription(gridMenu());
    drawBoxStyle_->setSharedMenuDescription(boxMenu());
    // The tick placement control belongs to the base class, but its menu is set here because the
    // tags are those of this class.
    tickPlacementSelector()->setSharedMenuDescription(tickPlacementMenu());
    connectWithName(gridXOrY_, "Grid X and/or Y");
    connectWithName(minorGridXOrY_, "Minor Grid X and/or Y");
    // The names double as lookup keys: kForwardedKeys finds this control and the offset menu
    // through objectWithName, so a renamed control would no longer reach the extra axes unless the
    // list changes too.
    connectWithName(drawBoxStyle_, "Box Style");
    axisOffsetSize_->setSharedMenuDescription(boxOffsetMenu());
    axisPosition_->setSharedMenuDescription(axisPositionMenu());
    connectWithName(axisOffsetSize_, "Box Style Offset");
    connectWithName(axisPosition_, "Axis Position");
    axisOffsetSpecified_->setParameters(KRCanvasSettings::knownLengthConstants());
    // In a typed offset, pen stands for the main line width and point for the marker size, next to
    // the known length constants.
    axisOffsetSpecified_->setParameterUsingInput("pen", mainLineWidth());
    axisOffsetSpecified_->setParameterUsingInput("point", markerSize());
    connectWithName(axisOffsetSpecified_, "Box Style Offset Specified");
    KRStyleSettings::finishConnections();
}

platform::PropertyList KRStyleSettingsGraph::propertyList(const platform::PropertyList& saveInformation) {
    platform::PropertyList list = KRStyleSettings::propertyList(saveInformation);
    // Set after the base class has filled the list, so that this value is the one that stands.
    list.set("Graph Type", platform::PropertyList::string("XY"));
    return list;
}

int32_t KRStyleSettingsGraph::boxStyle() const {
    // Answers even before the controls are made, with the same style createForCommandLine starts
    // with.
    return drawBoxStyle_ ? drawBoxStyle_->whichTagSelected() : kBoxAxisBox;
}

// ---- derived answers ----

bool KRStyleSettingsGraph::drawXGridLines() const {
    // Both the general grid switch and the tag must agree. With tag 3 this is false and
    // drawYGridLines is true; with tag 1 both follow the switch.
    const int32_t tag = gridXOrY_->whichTagSelected();
    return shouldDrawGrid() && (tag == 1 || tag == 2);
}

bool KRStyleSettingsGraph::drawYGridLines() const {
    const int32_t tag = gridXOrY_->whichTagSelected();
    return shouldDrawGrid() && (tag == 1 || tag == 3);
}

bool KRStyleSettingsGraph::drawXMinorGridLines() const {
    // The minor grid has its own switch and menu, so it can cover other directions than the major
    // grid.
    const int32_t tag = minorGridXOrY_->whichTagSelected();
    return shouldDrawMinorGrid() && (tag == 1 || tag == 2);
}

bool KRStyleSettingsGraph::drawYMinorGridLines() const {
    const int32_t tag = minorGridXOrY_->whichTagSelected();
    return shouldDrawMinorGrid() && (tag == 1 || tag == 3);
}

bool KRStyleSettingsGraph::drawAxisOnTop() const { return axisPosition_->whichTagSelected() == 1; }

double KRStyleSettingsGraph::drawBoxPadding() const {
    const int32_t box = boxStyle();
    // Only the offset axis and the style without a box keep a gap; for the other styles the offset
    // menu has no effect.
    if (box != kBoxOffsetAxis && box != kBoxNone) return 0;
    // A marker size that is missing or not finite is replaced by 0.5, so that it cannot spoil the
    // sums below.
    double m = markerSize()->number().value_or(NAN);
    if (!std::isfinite(m)) m = 0.5;
    const double f = numberFontSize();
    const double w = boxLineWidth();
    // The offset grows with the font, unless the line and markers need more; capped by the font.
    auto offset = [&](double fontShare, double markerShare, double cap) {
        const double byLine = w + markerShare * m + 1;
        return std::min(byLine >= fontShare * f ? byLine : fontShare * f, cap * f);
    };
    double value = 0;
    switch (axisOffsetSize_->whichTagSelected()) {
        case 1:
            value = offset(0.2, 0.3, 1);
            break;
        case 2:
            value = offset(0.4, 0.6, 2);
            break;
        case 3:
            value = offset(1, 0.9, 3.5);
            break;
        case 10:
            // The typed offset is taken as given, without the font share or the cap; an entry
            // without a number counts as 0.
            value = axisOffsetSpecified_->number().value_or(0);
            break;
        default:
            value = 0;
    }
    // The check comes before rounding, since rounding would pass a NaN or an infinity on to the
    // layout.
    if (!std::isfinite(value)) value = 0;
    return std::round(value);
}

double KRStyleSettingsGraph::spaceForBreak() const {
    auto box = lineStyleForBox();
    // Half a major tick plus half the box line: ticks of 6 and a line of 1 give 3.5. Without a box
    // line style only the tick part is left.
    return 0.5 * majorTickLength() + 0.5 * (box ? box->lineWidth() : 0);
}

double KRStyleSettingsGraph::spaceForYNumbers() const {
    // Either link may be missing, the graph or its main axis command, and each then leads to 0.
    // The width is asked for at this style sheet's number font size.
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    KRAxisSettings* axis = graph ? graph->mainAxisCommand() : nullptr;
    return axis ? axis->spaceForYNumbers(numberFontSize()) : 0;
}

// ---- not a plotting command ----

namespace {
// Stands in for questions about plotted data, which a style sheet does not have. It reports the
// call and returns false, so the caller carries on as for a plain axis.
bool notCalled() {
    VQMessageCenter::seriousErrorMessage("should not get called");
    return false;
}
}  // namespace

bool KRStyleSettingsGraph::xIsCategories() const { return notCalled(); }
bool KRStyleSettingsGraph::yIsCategories() const { return notCalled(); }
bool KRStyleSettingsGraph::xUsesDateAxis() const { return notCalled(); }
bool KRStyleSettingsGraph::yUsesDateAxis() const { return notCalled(); }
bool KRStyleSettingsGraph::xWantsIntegerAxis() const { return notCalled(); }
bool KRStyleSettingsGraph::yWantsIntegerAxis() const { return notCalled(); }
bool KRStyleSettingsGraph::requiresXFloatAxis() const { return notCalled(); }
bool KRStyleSettingsGraph::requiresYFloatAxis() const { return notCalled(); }

// ---- user interface ----

void KRStyleSettingsGraph::moveUIFrom(KRDependencyBase* other) {
    auto* twin = dynamic_cast<KRStyleSettingsGraph*>(other);
    // With a twin of another class nothing is moved. The message names the class of this object,
    // not that of the one passed in.
    if (!twin) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    movePanelSettingsFrom(*twin);
}

void KRStyleSettingsGraph::disconnectUI() {
    // The panel settings of this class are released first, then those of the base class.
    disconnectPanelSettings();
    KRStyleSettings::disconnectUI();
}

// ---- reactions ----

KRCanvasSettingsGraph* KRStyleSettingsGraph::graphCanvas() const {
    // Null when the command is in no drawing or the drawing's canvas command is of another class,
    // so callers have to check.
    DataDocumentDrawing* graph = insideDrawing();
    return graph ? dynamic_cast<KRCanvasSettingsGraph*>(graph->canvasSettingsCommand()) : nullptr;
}


std::string KRStyleSettingsGraph::mirroredTicksWarning() const {
    DataDocumentDrawing* graph = insideDrawing();
    KRCanvasSettingsGraph* canvas = graphCanvas();
    if (!graph || !canvas) return {};
    // Axes count as joined when they are not stacked in that direction and there are at least two
    // of them. A single x axis never gives a warning, whatever the stacking.
    const bool xJoined = !canvas->stackX() && KRCanvasSettingsGraph::splitAxisCount(*graph, "X Axis") >= 2;
    const bool yJoined = !canvas->stackY() && KRCanvasSettingsGraph::splitAxisCount(*graph, "Y Axis") >= 2;
    const std::string x = "Since the x axes are joined, will not display mirror tick marks on y axis.";
    const std::string y = "Since the y axes are joined, will not display mirror tick marks on y axis.";
    if (xJoined && yJoined) return x + "\n" + y;
    return xJoined ? x : yJoined ? y : std::string();
}

void KRStyleSettingsGraph::validateButtonForInput(platform::ActionSender& button, KRInputController& input) {
    // Only the mirror control matters, and only when it is on after the change; switching it off
    // shows nothing.
    if (&input != objectWithName("Draw Mirrored Tick Marks") || !mirrorTickMarks()) return;
    const std::string warning = mirroredTicksWarning();
    if (!warning.empty())
        KRFloatingAlert::createAlertWithStringForView(warning, dynamic_cast<platform::View*>(&button));
}

// Controls are compared by identity, not by value. The null test at the start matters because a
// key with no control could otherwise match a null supplier.
bool KRStyleSettingsGraph::forwardsToExtraAxes(KRDependencyBase* supplier) const {
    if (!supplier) return false;
    // The typed offset has an effect only while "Specify..." is selected, as in drawBoxPadding.
    // With "Medium" selected, editing it leaves the extra axes alone.
    if (supplier == axisOffsetSpecified_.get()) return axisOffsetSize_->whichTagSelected() == 10;
    for (const char* key : kForwardedKeys)
        if (supplier == objectWithName(key)) return true;
    return false;
}

void KRStyleSettingsGraph::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The visited set is tested before the base call, which receives the same set, so a change
    // that has already reached this command is not sent to the extra axes again. Excluded and
    // hidden extra axes are passed over. A new "Grid Color" is forwarded, for example, while a new
    // "Axis Position" is not.
    if (!visited.contains(this) && forwardsToExtraAxes(supplier))
        if (DataDocumentDrawing* graph = insideDrawing())
            for (const auto& command : graph->listOfAllCommands())
                if (command && command->type() == "Extra Axis" && !command->exclude() && !command->hide())
                    command->entryChangedAlreadySentFor(supplier, visited);
    // Runs in every case, whether or not anything was forwarded, so the style sheet's own
    // dependents still hear of the change.
    KRStyleSettings::entryChangedAlreadySentFor(supplier, visited);
}
