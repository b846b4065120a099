/*
 * Holds the extra axis's settings and keeps what depends on them in step: the location menu that
 * fits the axis type and the page of the small panel that fits the location. The controllers are
 * made with their defaults first, then given menus, parameters and the names they are stored
 * under, and only after that do stored lists or another axis's panel fill them. A change to a
 * setting arrives with its supplier, refreshes the dependent state, may be passed on to other
 * extra axes of the same graph, and then goes to the base class. Stored lists are converted on a
 * copy before the base class reads them.
 */
#include "app/Graphs/Commands/ExtraAxis/KRExtraAxisCommand.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisMenus.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisTickSettings.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Base/Axes/KRStyleSettingsGraph.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const KRMenuEntry kSep = KRMenuEntry::separator();
// The key saved documents hold the reciprocal scale under.
constexpr const char* kReciprocalScaleKey = "Reciprocal Sale";

// The number beside each title is the tag that whichTagSelected returns, so a title may be
// reworded but a tag must keep its meaning. Like the other menus here, it is built on the first
// call and the same description is handed to each axis.
KRMenuDescription conversionMenu() {
    static const auto m = KRMenuOf({{"None", 1}, {"Unit Ratio", 2}, {"Temperature", 3}, {"Origin and Unit", 4}});
    return m;
}
KRMenuDescription temperatureMenu() {
    static const auto m = KRMenuOf({{"Celsius", 1}, {"Fahrenheit", 2}, {"Kelvin", 3}});
    return m;
}
KRMenuDescription typeMenu() {
    static const auto m = KRMenuOf({{"X Axis", 1}, {"Y Axis", 2}});
    return m;
}
// Both menus use the same tags and differ only in the titles of 4 and 5, so a chosen location
// stays valid when the axis type changes: tag 5 reads Top on an x axis and Right on a y axis.
KRMenuDescription locationMenu(bool xAxis) {
    static const auto x = KRMenuOf({{"Inside", 1}, {"Beyond Titles", 2}, {"On Title Line", 3}, {"Bottom", 4},
                                    {"Top", 5}, {"Above Plot Title", 6}, {"On Plot Title", 7}});
    static const auto y = KRMenuOf({{"Inside", 1}, {"Beyond Titles", 2}, {"On Title Line", 3}, {"Left", 4},
                                    {"Right", 5}, {"Above Plot Title", 6}, {"On Plot Title", 7}});
    return xAxis ? x : y;
}
KRMenuDescription drawingStyleMenu() {
    static const auto m = KRMenuOf({{"Everything", 1}, {"No Line", 2}, {"No Numbers", 3}, {"Only Numbers", 4},
                                    {"Arrow", 5}, {"Two Arrows", 6}, {"Only Ticks", 7}, {"Nothing", 8}});
    return m;
}
// The order on the menu is not the order of the tags: Angles is 6 and Currency 8, yet both stand
// above Labels, 4. Entries can be moved freely as long as each keeps its number; 7 is not in use.
KRMenuDescription tickChoiceMenu() {
    static const auto m = KRMenuOf({{"Automatic", 1}, {"Uniform", 2}, {"Specified", 3}, kSep, {"Angles", 6},
                                    {"Currency", 8}, kSep, {"Labels", 4}, {"Categories", 5}});
    return m;
}
KRMenuDescription titlePositionMenu() {
    static const auto m = KRMenuOf({{"After", 1}, {"Last Number", 2}, {"Before", 3}});
    return m;
}

// The room for the numbers, as the axis measures it in font sizes, and the
// room beyond the axis ends.
KRMenuDescription numberHeightMenu() {
    // No Room and Exactly have tags outside the run of sizes, 10 and 20, so a tag here is not a
    // measure of height and must not be compared as one.
    static const auto m = KRMenuOf({{"No Room", 10}, {"Narrow", 1}, {"Medium", 2}, {"High", 3}, {"Extra High", 4},
                                {"Double High", 5}, kSep, {"Exactly", 20}});
    return m;
}
KRMenuDescription numberWidthMenu() {
    static const auto m =
        KRMenuOf({{"Narrow", 1}, {"Medium", 2}, {"Wide", 3}, {"Extra Wide", 4}, kSep, {"Exactly", 20}});
    return m;
}
// As with the locations, the tags are shared: 2 is the right end of an x axis and the top end of a
// y axis, 3 the left or the bottom end.
KRMenuDescription endRoomMenu(bool x) {
    static const auto mx = KRMenuOf({{"Both Ends", 1}, {"Right End", 2}, {"Left End", 3}, {"Neither End", 4}});
    static const auto my = KRMenuOf({{"Both Ends", 1}, {"Top End", 2}, {"Bottom End", 3}, {"Neither End", 4}});
    return x ? mx : my;
}

// The slider range around a gap of c/2 points.
VQBoundingRange offsetSliderRange(std::optional<double> value) {
    // A missing or non-finite value counts as 0 and gives -20 to 20. That span is part of each
    // range, and neither end passes 200 points from zero. A value of 30 makes c 60 and the range
    // -20 to 80; -50 makes c -100 and the range -120 to 20; 150 makes c 300 and the upper end
    // stops at 200.
    const double c = value && std::isfinite(*value) ? 2 * *value : 0;
    return VQBoundingRangeCreate(std::max(-200.0, std::min(-20.0, c - 20)), std::min(200.0, std::max(20.0, c + 20)));
}
}  // namespace

KRExtraAxisCommand::KRExtraAxisCommand() = default;
KRExtraAxisCommand::~KRExtraAxisCommand() = default;

// ---- settings ----

void KRExtraAxisCommand::createForCommandLine() {
    // finishConnections and offset use the controllers without checking for null, so they have to
    // be made before either is called.
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    // A new axis starts without a conversion, while a stored list that lacks this setting is read
    // as a unit ratio; see convertOldPropertyList.
    unitConversion_ = std::make_shared<KRMenuInputController>(kNoConversion);
    axisFontStyle_ = std::make_shared<KRFontInputController>(3);
    unitInGraph_ = std::make_shared<KRNumberInputController>("1");
    unitForAxis_ = std::make_shared<KRNumberInputController>("1");
    temperatureInGraph_ = std::make_shared<KRMenuInputController>(kCelsius);
    temperatureInAxis_ = std::make_shared<KRMenuInputController>(kCelsius);
    originUnit_Origin_ = std::make_shared<KRNumberInputController>("0");
    originUnit_Unit_ = std::make_shared<KRNumberInputController>("1");
    reciprocalScale_ = std::make_shared<KRNumberInputController>("1");
    // Tag 2 is Medium in the height menu, while the 1 given to the y width below is Narrow in the
    // width menu; the two defaults count in different menus.
    xLabelHeight_ = std::make_shared<KRMenuInputController>(2);
    xLabelHeightExactly_ = std::make_shared<KRNumberInputController>("50");
    xRoomForTicks_ = std::make_shared<KRMenuInputController>(1);
    yLabelWidth_ = std::make_shared<KRMenuInputController>(1);
    yLabelWidthExactly_ = std::make_shared<KRNumberInputController>("50");
    yRoomForTicks_ = std::make_shared<KRMenuInputController>(1);
    axisType_ = std::make_shared<KRMenuInputController>(kXAxis);
    axisLocation_ = std::make_shared<KRMenuInputController>(kInside);
    axisRange_ = KRRangeInputController::initWithEverything();
    prefixString_ = std::make_shared<KRTextInputController>("");
    suffixString_ = std::make_shared<KRTextInputController>("");
    positionInside_ = std::make_shared<KRNumberInputController>("0");
    titleOffset_ = std::make_shared<KRNumberInputController>("0");
    excludeNumbers_ = std::make_shared<KRNumberListInputController>("");
    axisTitle_ = KRTokenInputController::initWithStringUsedInside("", this);
    labelPosition_ = std::make_shared<KRMenuInputController>(1);
    labelOffset_ = std::make_shared<KRNumberInputController>("0");
    majorGridLines_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kNoLine);
    minorGridLines_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kNoLine);
    drawingStyle_ = std::make_shared<KRMenuInputController>(1);
    drawBackground_ = std::make_shared<KRButtonInputController>(false);
    backgroundColor_ = std::make_shared<KRColorSelectorController>(VQColor::grey(1));
    axisColor_ = std::make_shared<KRColorSelectorController>(VQColor::grey(0));
    // The default is a word, not a number. It gets its value in finishConnections, which ties it
    // to the style's box line width.
    axisLineWidth_ = std::make_shared<KRNumberInputController>("same");
    labelRotation_ = std::make_shared<KRRotationInputController>(0, -90, 90);
    // The other tick and number format controllers are left to this call, which is handed the
    // whole axis; finishConnections then describes and names them.
    KRAxisTickSettings::make(*this);
    tickMarksBetween_ = std::make_shared<KRButtonInputController>(false);
}

// Gives each controller its menu or parameters and connects it under a name. The names are also
// keys of the stored list: convertOldPropertyList writes to "Unit Conversion", "Major Grid Lines"
// and "Label Rotation". Changing one here would part the setting from the value saved documents
// hold for it. The base class finishes last, when all settings are connected and the menus are up
// to date.
void KRExtraAxisCommand::finishConnections() {
    // Null when the axis is in no drawing or the drawing has no style settings. The parameters
    // that lean on the style are then left out, and the rest is connected as usual.
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    unitConversion_->setSharedMenuDescription(conversionMenu());
    connectWithName(unitConversion_, "Unit Conversion");
    axisFontStyle_->setDefaultTagMenuDescription(3, KRCommandMenus::labelFontMenu());
    connectWithName(axisFontStyle_, "Axis Font Style");
    unitInGraph_->setParameters(KRExtraAxisUnits());
    unitForAxis_->setParameters(KRExtraAxisUnits());
    connectWithName(unitInGraph_, "Graph Units");
    connectWithName(unitForAxis_, "Axis Units");
    temperatureInGraph_->setSharedMenuDescription(temperatureMenu());
    temperatureInAxis_->setSharedMenuDescription(temperatureMenu());
    connectWithName(temperatureInGraph_, "Graph Temperature");
    connectWithName(temperatureInAxis_, "Axis Temperature");
    connectWithName(originUnit_Origin_, "OU Origin");
    connectWithName(originUnit_Unit_, "OU Unit");
    connectWithName(reciprocalScale_, kReciprocalScaleKey);
    xLabelHeight_->setSharedMenuDescription(numberHeightMenu());
    xRoomForTicks_->setSharedMenuDescription(endRoomMenu(true));
    yLabelWidth_->setSharedMenuDescription(numberWidthMenu());
    yRoomForTicks_->setSharedMenuDescription(endRoomMenu(false));
    connectWithName(xLabelHeight_, "X Label Height");
    connectWithName(xLabelHeightExactly_, "X Label Height Exactly");
    connectWithName(xRoomForTicks_, "X Room For Ticks");
    connectWithName(yLabelWidth_, "Y Label Width");
    connectWithName(yLabelWidthExactly_, "Y Label Width Exactly");
    connectWithName(yRoomForTicks_, "Y Room For Ticks");
    axisType_->setSharedMenuDescription(typeMenu());
    connectWithName(axisType_, "Axis Type");
    // Chosen by the axis type as it stands now; updateAxisIcon exchanges the menu when the type
    // changes later.
    axisLocation_->setSharedMenuDescription(locationMenu(axisType() == kXAxis));
    connectWithName(axisLocation_, "Axis Location");
    connectWithName(axisRange_, "Axis Range");
    connectWithName(prefixString_, "Prefix");
    connectWithName(suffixString_, "Suffix");
    connectWithName(positionInside_, "Position Inside");
    // Lets an offset be written in terms of the graph's line width or marker size. The words are
    // tied to the style's own inputs rather than to a number copied from them.
    if (style) titleOffset_->setParameterUsingInput("pen", style->mainLineWidth());
    if (style) titleOffset_->setParameterUsingInput("point", style->markerSize());
    titleOffset_->setParameters(KRCanvasSettings::knownLengthConstants());
    connectWithName(titleOffset_, "Title Offset");
    connectWithName(excludeNumbers_, "Exclude Numbers");
    connectWithName(axisTitle_, "Axis Title");
    labelPosition_->setSharedMenuDescription(titlePositionMenu());
    connectWithName(labelPosition_, "Axis Title Position");
    connectWithName(labelOffset_, "Axis Title Offset");
    connectWithName(majorGridLines_, "Major Grid Lines");
    connectWithName(minorGridLines_, "Minor Grid Lines");
    drawingStyle_->setSharedMenuDescription(drawingStyleMenu());
    connectWithName(drawingStyle_, "Drawing Style");
    connectWithName(drawBackground_, "Draw Background");
    backgroundColor_->setInitialColorType(KRColorSelectorController::kPoint);
    connectWithName(backgroundColor_, "Background Color");
    axisColor_->setInitialColorType(KRColorSelectorController::kAxis);
    connectWithName(axisColor_, "Axis Color");
    if (style) axisLineWidth_->setParameterUsingInput("pen", style->mainLineWidth());
    if (style) axisLineWidth_->setAdditionalParameterToValue("same", style->boxLineWidth());
    connectWithName(axisLineWidth_, "Axis Line Width");
    connectWithName(labelRotation_, "Label Rotation");
    // Row numbers are allowed for all three columns, but text only for labels and categories: a
    // tick location has to be a number.
    tickLocations_->shouldAllowRowNumberColumn();
    tickLocations_->setStartingSelection(0);
    tickLabels_->shouldAllowStringColumns();
    tickLabels_->shouldAllowRowNumberColumn();
    categories_->shouldAllowStringColumns();
    categories_->shouldAllowRowNumberColumn();
    categories_->setStartingSelection(0);
    connectWithName(tickLocations_, "Tick Locations");
    connectWithName(tickLabels_, "Tick Labels");
    connectWithName(categories_, "Categories");
    tickChoice_->setSharedMenuDescription(tickChoiceMenu());
    connectWithName(tickChoice_, "Ticks Choice");
    connectWithName(tickStride_, "Ticks Stride");
    connectWithName(tickMarksBetween_, "Ticks Between");
    connectWithName(tickValues_, "Major Ticks Values");
    connectWithName(minorTickMarksValues_, "Minor Ticks Values");
    KRAxisTickSettings::describeFormatMenus(*this);
    connectWithName(radDeg_, "Degree/Radians");
    connectWithName(currencyFormat_, "Currency");
    connectWithName(currencyNegativeParenthesis_, "Currency Negative");
    connectWithName(currencyNegativeRed_, "Currency Negative Red");
    connectWithName(automaticFormat_, "Automatic Format");
    connectWithName(automaticEngineeringUnits_, "Automatic Engineering Units");
    connectWithName(automaticThousandsOptions_, "Automatic Thousands");
    connectWithName(automaticFormatString_, "Automatic Format String");
    updateAxisIcon();
    updateViews();
    KRDrawingCommand::finishConnections();
}

// The removals are pointed at the new document before the base class takes it, so both follow the
// same one.
void KRExtraAxisCommand::setDocument(KRDocumentLink* document) {
    removals_.follow(document);
    KRDrawingCommand::setDocument(document);
}

// This and the next three can be asked before the controllers exist. They then answer with the
// defaults createForCommandLine would set: an x axis, inside, with tag 1 for the drawing style.
int32_t KRExtraAxisCommand::axisType() const { return axisType_ ? axisType_->whichTagSelected() : kXAxis; }
int32_t KRExtraAxisCommand::axisLocation() const {
    return axisLocation_ ? axisLocation_->whichTagSelected() : kInside;
}
int32_t KRExtraAxisCommand::drawingStyle() const { return drawingStyle_ ? drawingStyle_->whichTagSelected() : 1; }
int32_t KRExtraAxisCommand::tickChoice() const { return tickChoice_ ? tickChoice_->whichTagSelected() : 1; }

// Null without a drawing, and also when the drawing's style settings are not those of a graph, so
// callers must check.
KRStyleSettingsGraph* KRExtraAxisCommand::graphStyle() const {
    return insideDrawing() ? dynamic_cast<KRStyleSettingsGraph*>(insideDrawing()->styleSettingsCommand()) : nullptr;
}

// Null when the drawing gives no Cartesian graph link, so callers must check here too.
KRAxisSettings* KRExtraAxisCommand::mainAxis() const {
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    return graph ? graph->mainAxisCommand() : nullptr;
}

// Text that gives no number, or one that is not finite, counts as no offset, so the result can go
// straight into a position.
double KRExtraAxisCommand::offset() const {
    const auto t = titleOffset_->number();
    return t && std::isfinite(*t) ? *t : 0;
}

// Sets the type without an undo step, since it is part of placing a new axis and not a change of
// its own. The icon update brings the location menu along at once.
void KRExtraAxisCommand::switchToYAxis() {
    axisType_->setTagRecordUndo(kYAxis, false);
    updateAxisIcon();
}

void KRExtraAxisCommand::adaptToGraph(const DataDocumentDrawing& graph) {
    // Where a new axis goes: on the side of the plot the main axes leave
    // free (an x axis above it, a y axis right of it), its numbers facing
    // away; drawn inside at 0 it would cross the points.
    auto placedAsNew = [](const KRExtraAxisCommand& axis, AxisType type) {
        return axis.axisType() == type && (axis.axisLocation() == kInside || axis.axisLocation() == kAboveOrRight);
    };
    // Records whether another extra axis of each type still stands where a new one would go. This
    // axis is skipped, as it may already be in the list. An axis moved elsewhere, for example to
    // On Title Line, does not count.
    bool x = false, y = false;
    for (const auto& c : graph.commandList())
        if (auto* other = dynamic_cast<KRExtraAxisCommand*>(c.get()); other && other != this) {
            x = x || placedAsNew(*other, kXAxis);
            y = y || placedAsNew(*other, kYAxis);
        }
    // The same tag serves both types, so it can be set before the type is settled.
    axisLocation_->setTagRecordUndo(kAboveOrRight, false);
    // The first extra axis stays an x axis. With an x axis in place the next becomes a y axis, and
    // with both in place it is an x axis again.
    if (x && !y) switchToYAxis();
}

// Takes over the panel settings of another extra axis. Null or a command of another type is
// reported and changes nothing, and moving from itself stops before any setting is touched.
void KRExtraAxisCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = dynamic_cast<KRExtraAxisCommand*>(other);
    if (!twin) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    if (twin == this) return;
    movePanelSettingsFrom(*twin);
    updateViews();
    // The axis types have tags 1 and 2, so 0 matches neither. Without this reset updateAxisIcon
    // would return early when the type is unchanged, and the location menu would not be set again
    // after the move.
    axisNumberDisplayed_ = 0;
    updateAxisIcon();
}

void KRExtraAxisCommand::disconnectUI() {
    disconnectPanelSettings();
    KRDrawingCommand::disconnectUI();
}

// The stored key has to stay as it is, so the title shown for it is given here; other names get
// their title from the base class.
std::string KRExtraAxisCommand::settingLineTitle(const std::string& name) const {
    return name == kReciprocalScaleKey ? "Reciprocal Scale" : KRDrawingCommand::settingLineTitle(name);
}

// ---- row state ----

std::pair<std::string, std::string> KRExtraAxisCommand::locationTitles() const {
    // The same words as tags 4 and 5 of locationMenu for each type; a change to one belongs in the
    // other as well.
    return axisType() == kXAxis ? std::pair<std::string, std::string>{"Bottom", "Top"}
                                : std::pair<std::string, std::string>{"Left", "Right"};
}

// Remembers the type last shown and does nothing while it stays the same, so calling it after any
// change is cheap.
void KRExtraAxisCommand::updateAxisIcon() {
    const int32_t type = axisType();
    if (type == axisNumberDisplayed_) return;
    axisNumberDisplayed_ = type;
    axisLocation_->setSharedMenuDescription(locationMenu(type == kXAxis));
}

void KRExtraAxisCommand::updateViews() {
    const int32_t location = axisLocation();
    // The numbers are the tab indexes in the order the mini panel adds its pages: Inside, Offset,
    // Other. Tag 1 gives page 0, tags 2 to 7 give page 1, and a tag outside the menu gives the
    // empty page 2. The index is kept even with no panel open, and the panel picks it up when it
    // connects.
    locationTab_ = location == kInside ? 0 : location >= kBeyondTitles && location <= kOnPlotTitle ? 1 : 2;
    showMiniLocationPage();
}

// ---- changes ----

void KRExtraAxisCommand::tellCrossingAxes(KRVisitedSet& visited) {
    DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return;
    for (const auto& command : graph->listOfAllCommands()) {
        auto* other = dynamic_cast<KRExtraAxisCommand*>(command.get());
        // Only standard axes are told. They receive this axis as the supplier, which is none of
        // their own settings, so they do not tell others in turn and the word goes one step.
        if (other && other != this && (other->isStandardXAxis() || other->isStandardYAxis()))
            other->entryChangedAlreadySentFor(this, visited);
    }
}

// Brings the menu and page up to date first, so that whatever the base class goes on to notify
// finds them already matching the new setting.
void KRExtraAxisCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier == axisType_.get()) updateAxisIcon();
    if (supplier == axisLocation_.get() || supplier == tickChoice_.get()) updateViews();
    const bool standard = isStandardXAxis() || isStandardYAxis();
    // Hiding, excluding or relocating an axis counts for any extra axis. Its range and inside
    // position count only if it is standard, which is asked after the change has been made.
    const bool crossingMoves = supplier == objectWithName("Hide") || supplier == objectWithName("Exclude") ||
                               supplier == axisLocation_.get() ||
                               (standard && (supplier == axisRange_.get() || supplier == positionInside_.get()));
    // An axis already in the visited set has had its turn in this round and does not tell the
    // others again.
    if (crossingMoves && supplier != this && !visited.contains(this)) tellCrossingAxes(visited);
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

// Another extra axis leaving counts as a change of this one. Other commands, and the removal of
// this axis itself, are ignored.
void KRExtraAxisCommand::removingDrawingCommand(KRCommandLink& command) {
    auto* other = dynamic_cast<KRExtraAxisCommand*>(&command);
    if (!other || other == this) return;
    entryChanged(this);
    thisControllerChanged();
}

// ---- stored form ----

platform::PropertyList KRExtraAxisCommand::convertOldPropertyList(const platform::PropertyList& list) {
    platform::PropertyList out = list;
    // The absence has to be filled in here: left to the default, the axis would have no conversion
    // and its two stored unit sizes would go unused.
    if (!out.contains("Unit Conversion")) out.set("Unit Conversion", platform::PropertyList::integer(kUnitRatio));
    // A nonzero flag becomes a line style of the kind "same as" and replaces any major grid style
    // in the list. Zero or a missing flag leaves the list alone.
    if (const platform::PropertyList* grid = list.get("Draw Grid Lines"); grid && grid->isNumber() &&
                                                                          grid->asInteger() != 0) {
        platform::PropertyList same = platform::PropertyList::dictionary();
        same.set("Type", platform::PropertyList::integer(KRLineStyleInputController::kSameAs));
        out.set("Major Grid Lines", same);
    }
    if (const platform::PropertyList* o = list.get("Orientation"); o && o->isInteger()) {
        // 0 and 1 add no rotation. 2 becomes -90 and 3 becomes 90, while a larger number is an
        // angle counted the other way round, so 45 becomes -45.
        const auto n = static_cast<uint64_t>(o->asInteger());
        if (n >= 2) {
            const double angle = n == 2 ? -90 : n == 3 ? 90 : -static_cast<double>(n);
            out.set("Label Rotation", platform::PropertyList::real(angle));
        }
    }
    return out;
}

// The base class reads the converted copy, and the caller's list is left as it was. The page and
// the location menu are refreshed afterwards, as the stored type and location may differ from the
// defaults they were set for.
void KRExtraAxisCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (!list.isDictionary()) {
        VQMessageCenter::addMessage(std::string("A stored extra axis is not a dictionary; it keeps its defaults."));
        return;
    }
    KRDrawingCommand::fillFromPropertyListDataFile(convertOldPropertyList(list), file);
    updateViews();
    updateAxisIcon();
}

// ---- sliders ----

VQBoundingRange KRExtraAxisCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == xLabelHeightExactly_.get()) return VQBoundingRangeCreate(10, 150);
    if (&input == yLabelWidthExactly_.get()) return VQBoundingRangeCreate(10, 200);
    // The range is worked out from the current number, so it moves along as the offset grows.
    if (&input == titleOffset_.get() || &input == labelOffset_.get()) return offsetSliderRange(input.number());
    if (&input == axisLineWidth_.get()) {
        const auto w = input.number();
        if (!w || !std::isfinite(*w)) return VQBoundingRangeCreate(0.25, 10);
        // Bounding the width first keeps a huge entry from stretching the slider without end.
        // Width 2 gives an upper end of 10, width 8 gives 20, 4.5 gives 11.25 rounded up to 12,
        // and 500 or more gives 1250.
        const double limited = std::clamp(*w, 0.0, 500.0);
        return VQBoundingRangeCreate(0.25, std::ceil(std::max(10.0, 2.5 * limited)));
    }
    return VQBoundingRangeCreate(-20, 20);
}

double KRExtraAxisCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                               const VQBoundingRange&, double proposed) {
    // Thin lines get two steps of their own, because plain rounding would turn 0.3 into 0. Below
    // 0.35 the width is 0.25, the low end of its range; below 0.75 it is 0.5; from there on it
    // goes in whole steps, so 0.75 becomes 1.
    if (&input == axisLineWidth_.get()) {
        if (proposed < 0.35) return 0.25;
        if (proposed < 0.75) return 0.5;
    }
    // Whole numbers for the remaining cases, with halves going away from zero: 2.5 becomes 3 and
    // -2.5 becomes -3.
    return std::round(proposed);
}
