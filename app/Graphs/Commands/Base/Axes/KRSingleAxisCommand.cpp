/*
 * Sets up one additional x or y axis of a graph and answers questions about its kind, titles and
 * labels. The direction is fixed first, because it decides which label controls exist and under
 * which names the settings are connected. createForCommandLine() makes the controls, and
 * finishConnections() then gives them menus and names, so the two must run in that order. Whether
 * the axis shows dates, categories or whole numbers is not kept here but asked of the graph's
 * commands that share its axis number. The graph, its style and its main axis are looked up on
 * each call and may be absent.
 */
#include "app/Graphs/Commands/Base/Axes/KRSingleAxisCommand.h"

#include "app/Graphs/Commands/KRAxisDisplay.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisMenus.h"
#include "app/Graphs/Commands/Base/Axes/KRAxisTickSettings.h"

#include <algorithm>
#include <cstdio>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRMiniPanel.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Drawing/Support/VQ1DAdezDrawingInfo.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
const KRMenuEntry kSep = KRMenuEntry::separator();

// The menus whose entries the command sets itself.
KRMenuDescription spaceBeforeMenu() {
    // spaceBeforeForTag() and spaceBeforeAxis() go by the tag, not by the position, so an entry
    // may move but must keep its number. The description is built on the first call and reused
    // afterwards.
    static const auto m = KRMenuOf({{"None", 1}, kSep, {"Small", 2}, {"Medium", 3}, {"Wide", 4}, {"Very Wide", 5}, kSep,
                                    {"Exactly...", 10}, kSep, {"Exact Break", 20}, {"Break", 21}});
    return m;
}
KRMenuDescription sideMenu() {
    // The menu offers no entry for the left side, although yAxisOnRightForStacked() tests for that
    // choice too.
    static const auto m = KRMenuOf({{"Automatic", 1}, kSep, {"Right", 3}});
    return m;
}
}  // namespace

// Leaves the controls unset. Most queries use them without a null test, so createForCommandLine()
// has to run before they are called.
KRSingleAxisCommand::KRSingleAxisCommand() = default;

KRSingleAxisCommand::~KRSingleAxisCommand() {
    // Undoes the registration made in setDocument(); otherwise the document would go on notifying
    // a command that no longer exists.
    if (KRDocumentLink* doc = document()) doc->removeListenerForSelector(this, KRDocumentNotice::UpdateViewIfNeeded);
}

std::shared_ptr<KRSingleAxisCommand> KRSingleAxisCommand::createNewXFor(DataDocumentDrawing* graph) {
    // Needs no step for the direction, unlike createNewYFor().
    return DataDrawingCommand::createNewFor<KRSingleAxisCommand>(graph);
}

std::shared_ptr<KRSingleAxisCommand> KRSingleAxisCommand::createNewYFor(DataDocumentDrawing* graph) {
    // The direction is set before the settings exist, so that the y-only
    // label settings are the ones made.
    auto command = std::make_shared<KRSingleAxisCommand>();
    // 1 stands for y. Set any later, it would leave the axis with the label height control of an x
    // axis and with x names for its settings.
    command->whichType_ = 1;
    command->setDrawing(graph);
    command->createForCommandLine();
    command->finishConnections();
    return command;
}

// ---- identity ----

int64_t KRSingleAxisCommand::axisNumber() const {
    // Counts from 0, and is also 0 outside a Cartesian graph, so 0 does not prove that the axis is
    // the first one. The titles shown to the user add 1.
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    if (!graph) return 0;
    return isXAxis() ? graph->numberOfXAxis(this) : graph->numberOfYAxis(this);
}

std::optional<std::pair<int, int64_t>> KRSingleAxisCommand::axisDisplayed() const {
    return std::pair<int, int64_t>{isXAxis() ? KRAxisDisplay::kXAxis : KRAxisDisplay::kYAxis, axisNumber()};
}

std::string KRSingleAxisCommand::rowTitle() const {
    return (isXAxis() ? "X axis " : "Y axis ") + std::to_string(axisNumber() + 1);
}

std::optional<std::string> KRSingleAxisCommand::stringForSpotLight() const { return title(); }

std::string KRSingleAxisCommand::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    // Some platforms print %p with a leading "0x" and others without. The prefix is cut off if
    // present and then added, so the text carries it exactly once.
    std::string text = std::string("0x") + (address[0] == '0' && address[1] == 'x' ? address + 2 : address) +
                       " - Single Axis" + (isXAxis() ? " - X axis" : " - Y axis");
    const std::string name = title();
    if (!name.empty()) text += ", name = \"" + name + "\"";
    return text;
}

// ---- settings ----

void KRSingleAxisCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    linOrLog_ = std::make_shared<KRMenuInputController>(1);
    nameField_ = KRTokenInputController::initWithStringUsedInside("", this);
    relativeSize_ = std::make_shared<KRNumberInputController>("1");
    drawLabels_ = std::make_shared<KRButtonInputController>(true);
    include_ = std::make_shared<KRNumberListInputController>("");
    // Starts with everything in range, so a new axis is not cropped.
    crop_ = KRRangeInputController::initWithEverything();
    padRange_ = std::make_shared<KRMenuInputController>(3);
    spaceBefore_ = std::make_shared<KRMenuInputController>(3);
    spaceBeforeInPixels_ = std::make_shared<KRNumberInputController>("10");
    sideSelector_ = std::make_shared<KRMenuInputController>(1);
    prefix_ = std::make_shared<KRTextInputController>("");
    suffix_ = std::make_shared<KRTextInputController>("");
    // Only one pair of label controls is made. The other stays null, and the rest of the class
    // uses this to tell whether a width or a height applies.
    if (isXAxis()) {
        labelHeight_ = std::make_shared<KRMenuInputController>(2);
        labelHeightExactly_ = std::make_shared<KRNumberInputController>("30");
    } else {
        labelWidth_ = std::make_shared<KRMenuInputController>(2);
        labelWidthExactly_ = std::make_shared<KRNumberInputController>("100");
    }
    // Starts level and may turn a quarter either way, the same limits that labelRotation() applies
    // when it reads the angle.
    labelRotation_ = std::make_shared<KRRotationInputController>(0, -90, 90);
    // tickChoice_, categories_ and the other tick controls are not made by the lines around this
    // call, so it has to supply them before finishConnections() uses them.
    KRAxisTickSettings::make(*this);
    categoryTicks_ = std::make_shared<KRButtonInputController>(true);
    datesTwoLines_ = std::make_shared<KRButtonInputController>(true);
    automaticCategoryTicks_ = std::make_shared<KRButtonInputController>(true);
}

void KRSingleAxisCommand::finishConnections() {
    // Menus and allowed columns are set before the controls are connected by name. The controls
    // are used without a null test, apart from the label pairs.
    linOrLog_->setSharedMenuDescription(KRAxisMenus::type());
    padRange_->setSharedMenuDescription(KRAxisMenus::pad());
    spaceBefore_->setSharedMenuDescription(spaceBeforeMenu());
    sideSelector_->setSharedMenuDescription(sideMenu());
    tickChoice_->setSharedMenuDescription(KRAxisMenus::ticks(false));
    KRAxisTickSettings::describeFormatMenus(*this);
    if (labelWidth_) labelWidth_->setSharedMenuDescription(KRAxisMenus::labelWidth());
    if (labelHeight_) labelHeight_->setSharedMenuDescription(KRAxisMenus::labelHeight());
    categories_->shouldAllowStringColumns();
    categories_->shouldAllowRowNumberColumn();
    tickLabels_->shouldAllowStringColumns();
    tickLabels_->shouldAllowRowNumberColumn();
    tickLocations_->shouldAllowRowNumberColumn();
    categories_->setStartingSelection(0);
    tickLocations_->setStartingSelection(0);
    // Lets the pixel field accept the canvas's named lengths as well as plain numbers.
    spaceBeforeInPixels_->setParameters(KRCanvasSettings::knownLengthConstants());

    // The letter becomes part of most setting names, so a crop is "Crop X" or "Crop Y".
    // convertOldPropertyList() builds the same names from older keys, so a name changed here must
    // change there too.
    const std::string L = isXAxis() ? "X" : "Y";
    connectWithName(linOrLog_, L + " Type");
    connectWithName(nameField_, L + " Title");
    // This name, like those for the space before and the side, has no letter and is the same in
    // both directions.
    connectWithName(relativeSize_, "Relative Size");
    connectWithName(drawLabels_, "Draw " + L + " Labels");
    connectWithName(include_, "Include " + L);
    connectWithName(crop_, "Crop " + L);
    connectWithName(padRange_, "Pad " + L + " Range");
    connectWithName(spaceBefore_, "Space Before");
    connectWithName(spaceBeforeInPixels_, "Space Before Pixels");
    connectWithName(sideSelector_, "Side");
    connectWithName(prefix_, L + " Prefix");
    connectWithName(suffix_, L + " Suffix");
    // The letter can be written out, since this pair exists on x axes only, and the width pair
    // below on y axes only.
    if (labelHeight_) {
        connectWithName(labelHeight_, "X Label Height");
        connectWithName(labelHeightExactly_, "X Label Height Exactly");
    }
    if (labelWidth_) {
        connectWithName(labelWidth_, "Y Label Width");
        connectWithName(labelWidthExactly_, "Y Label Width Exactly");
    }
    connectWithName(labelRotation_, L + " Label Rotation");
    connectWithName(categories_, L + " Categories");
    connectWithName(categoryTicks_, L + " Category Ticks");
    connectWithName(tickLocations_, L + " Tick Locations");
    connectWithName(tickLabels_, L + " Tick Labels");
    connectWithName(tickChoice_, L + " Ticks Choice");
    connectWithName(tickStride_, L + " Ticks Stride");
    connectWithName(tickValues_, L + " Ticks Values");
    connectWithName(minorTickMarksValues_, L + " Minor Ticks Values");
    connectWithName(radDeg_, L + " Degree/Radians");
    connectWithName(currencyFormat_, L + " Currency");
    // Both directions store the negative-currency switches under the x
    // keys; documents rely on them, and one direction never collides.
    connectWithName(currencyNegativeParenthesis_, "X Currency Negative");
    connectWithName(currencyNegativeRed_, "X Currency Negative Red");
    connectWithName(datesTwoLines_, L + " Dates With Two Lines");
    connectWithName(automaticCategoryTicks_, L + " Automatic Category Ticks");
    connectWithName(automaticFormat_, L + " Automatic Format");
    connectWithName(automaticEngineeringUnits_, L + " Automatic Engineering Units");
    connectWithName(automaticThousandsOptions_, L + " Automatic Thousands");
    connectWithName(automaticFormatString_, L + " Automatic Format String");
    // The base class comes last, when all of this axis's controls are connected.
    KRDrawingCommand::finishConnections();
}

void KRSingleAxisCommand::setDocument(KRDocumentLink* document) {
    // The old document must be left before the base class stores the new one, as document() still
    // returns the old one here. Setting the same document again removes the listener and adds it
    // back, so it is not registered twice. The parameter hides the method of the same name, hence
    // this->.
    if (KRDocumentLink* old = this->document()) old->removeListenerForSelector(this, KRDocumentNotice::UpdateViewIfNeeded);
    if (document) document->addListenerForSelector(this, KRDocumentNotice::UpdateViewIfNeeded);
    KRDrawingCommand::setDocument(document);
}

void KRSingleAxisCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = dynamic_cast<KRSingleAxisCommand*>(other);
    // The panel can move only between two commands of this class. Anything else, null included, is
    // reported and nothing is moved.
    if (!twin) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + (other ? other->className() : std::string("nil")));
        return;
    }
    movePanelSettingsFrom(*twin);
    // The control exists on x axes only, so a y axis skips this step.
    if (labelHeightExactly_) labelHeightExactly_->setParameters(KRCanvasSettings::knownLengthConstants());
    updateIfNeeded();
}

void KRSingleAxisCommand::disconnectUI() {
    disconnectPanelSettings();
}

void KRSingleAxisCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A command already visited in this round of notices stops here, which keeps a loop of
    // dependencies from running forever.
    if (visited.contains(this)) return;
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    // Only a change of the axis type sends the extra notice to the document's listeners; changes
    // of other controls end with the base class.
    if (supplier != linOrLog_.get()) return;
    if (KRDocumentLink* doc = document())
        doc->performSelectorOnAllListenersWithObject(KRDocumentNotice::LinearOrLogarithmicChanged,
                                                     &KRDocumentListener::linearOrLogarithmicChanged, *this);
}

// The names are the action texts that the context menu gives its entries. A name unknown here goes
// on to the base class.
void KRSingleAxisCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "doNotCrop:") {
        doNotCrop();
    } else if (action == "selectCategoryColumn:") {
        KRDataTableLink* table = document() ? document()->table() : nullptr;
        // The tag is the column's index in the table, as addCategoryColumnMenu() stored it. If the
        // table or the column has gone since the menu was built, nothing happens.
        if (KRColumnLink* column = table ? table->columnNumber(sender.tag()) : nullptr) selectXCategoryColumn(column);
    } else if (action == "addDoubleClickTitle:") {
        KRMiniPanel::connectToInput(nameField_.get(), platform::PropertyList());
    } else {
        DataDrawingCommand::performAction(action, sender);
    }
}

bool KRSingleAxisCommand::validateMenuItem(const std::string& action) const {
    // Every action that performAction() handles itself is listed here and nothing else; a new
    // action has to be added in both places.
    return action == "addDoubleClickTitle:" || action == "doNotCrop:" || action == "selectCategoryColumn:";
}

// ---- kind of axis ----

bool KRSingleAxisCommand::directionIs(bool x) const {
    // Reports a question put to an axis of the other direction. Callers using && then answer
    // false, while callers using the comma drop this result and answer anyway.
    if (isXAxis() == x) return true;
    VQMessageCenter::addMessage(std::nullopt);
    return false;
}

int32_t KRSingleAxisCommand::typeTag() const { return linOrLog_->whichTagSelected(); }
// The type tags are 1 linear, 2 logarithmic, 3 linear reversed and 4 logarithmic reversed.
// Reversal is thus part of the type, and both tests must accept two tags.
bool KRSingleAxisCommand::linear() const { return typeTag() == 1 || typeTag() == 3; }
bool KRSingleAxisCommand::logarithmic() const { return typeTag() == 2 || typeTag() == 4; }
// The comma runs the direction check only for its report. On a y axis xLinear() still gives that
// axis's own type, and the five methods below work alike.
bool KRSingleAxisCommand::xLinear() const { return directionIs(true), linear(); }
bool KRSingleAxisCommand::yLinear() const { return directionIs(false), linear(); }
bool KRSingleAxisCommand::xLogarithmic() const { return directionIs(true), logarithmic(); }
bool KRSingleAxisCommand::yLogarithmic() const { return directionIs(false), logarithmic(); }
bool KRSingleAxisCommand::xReversed() const { return directionIs(true), typeTag() == 3 || typeTag() == 4; }
bool KRSingleAxisCommand::yReversed() const { return directionIs(false), typeTag() == 3 || typeTag() == 4; }
int32_t KRSingleAxisCommand::tickChoice() const { return tickChoice_->whichTagSelected(); }

// Asks one yes-or-no question of the commands drawn on this axis and stops at the first yes.
// Without a graph the answer is no.
bool KRSingleAxisCommand::anyCommandOnAxis(bool (DataDrawingCommand::*test)() const) const {
    DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return false;
    const int64_t n = axisNumber();
    for (const auto& command : graph->commandsThatAreNotExcluded()) {
        const int64_t on = isXAxis() ? command->whichXAxis() : command->whichYAxis();
        // The axis number is compared first, so commands on other axes cannot affect the result.
        // Excluded commands are not in the list to begin with.
        if (on == n && ((*command).*test)()) return true;
    }
    return false;
}

bool KRSingleAxisCommand::isDateAxis() const {
    // A reversed logarithmic axis (4) still asks the commands.
    if (typeTag() == 2) return false;
    // One command using dates is enough to make this a date axis.
    return anyCommandOnAxis(isXAxis() ? &DataDrawingCommand::xUsesDateAxis : &DataDrawingCommand::yUsesDateAxis);
}

bool KRSingleAxisCommand::isCategoryAxis() const {
    // Only automatic ticks can turn an axis into a category axis. Once the user picks another tick
    // choice the answer is no, even if the commands draw categories.
    if (tickChoice() != 1) return false;
    return anyCommandOnAxis(isXAxis() ? &DataDrawingCommand::xIsCategories : &DataDrawingCommand::yIsCategories);
}

bool KRSingleAxisCommand::isIntegerAxis() const {
    if (tickChoice() != 1) return false;
    if (!anyCommandOnAxis(isXAxis() ? &DataDrawingCommand::xWantsIntegerAxis : &DataDrawingCommand::yWantsIntegerAxis))
        return false;
    // A command that needs fractions outweighs all that want whole numbers: with one of each on
    // the axis, the ticks are not limited to integers.
    return !anyCommandOnAxis(isXAxis() ? &DataDrawingCommand::requiresXFloatAxis
                                       : &DataDrawingCommand::requiresYFloatAxis);
}

// For the wrong direction the answer is false as well as reported, unlike in xLinear() and its
// neighbours.
bool KRSingleAxisCommand::xIsDateAxis() const { return directionIs(true) && isDateAxis(); }
bool KRSingleAxisCommand::yIsDateAxis() const { return directionIs(false) && isDateAxis(); }
bool KRSingleAxisCommand::xIsCategoryAxis() const { return directionIs(true) && isCategoryAxis(); }
bool KRSingleAxisCommand::yIsCategoryAxis() const { return directionIs(false) && isCategoryAxis(); }
bool KRSingleAxisCommand::xIsIntegerAxis() const { return directionIs(true) && isIntegerAxis(); }
bool KRSingleAxisCommand::yIsIntegerAxis() const { return directionIs(false) && isIntegerAxis(); }

KRColumnLink* KRSingleAxisCommand::xCategoryColumn() const { return categories_->selectedColumn(); }

void KRSingleAxisCommand::selectXCategoryColumn(KRColumnLink* column) {
    // Choice 5 makes the ticks use the category column; without it the column set next would be
    // selected but not shown. The switch is recorded for undo.
    tickChoice_->setTagRecordUndo(5, true);
    categories_->setSelectedColumn(column);
}

// Goes back to automatic ticks but leaves the selected category column alone, so choosing
// categories again finds it still there.
void KRSingleAxisCommand::selectAutomaticXAxis() { tickChoice_->setTagRecordUndo(1, true); }

// ---- titles and labels ----

std::string KRSingleAxisCommand::title() const { return nameField_ ? nameField_->stringValue() : std::string(); }

int64_t KRSingleAxisCommand::numberOfLinesInXTitle() const { return VQDrawingExpressionText::howManyLines(title()); }

// Clamped again on reading: an angle of 120 is used as 90.
double KRSingleAxisCommand::labelRotation() const { return std::clamp(labelRotation_->currentAngle(), -90.0, 90.0); }
std::string KRSingleAxisCommand::prefixString() const { return prefix_->stringValue(); }
std::string KRSingleAxisCommand::suffixString() const { return suffix_->stringValue(); }
bool KRSingleAxisCommand::shouldDrawLabels() const { return drawLabels_->selected(); }

// ---- the graph's head commands ----

KRAxisSettings* KRSingleAxisCommand::mainAxis() const {
    DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return nullptr;
    // The first main axis in the command list is taken. The graph's list owns it, so the pointer
    // is looked up on each use and not kept.
    for (const auto& command : graph->commandList())
        if (auto* axis = dynamic_cast<KRAxisSettings*>(command.get())) return axis;
    return nullptr;
}

KRStyleSettings* KRSingleAxisCommand::style() const {
    DataDocumentDrawing* graph = insideDrawing();
    // Null outside a drawing; callers must test it and supply a value of their own, as
    // mainFontSize() does with 12.
    return graph ? graph->styleSettingsCommand() : nullptr;
}

double KRSingleAxisCommand::mainFontSize() const {
    KRStyleSettings* s = style();
    return s ? s->numberFontSize() : 12;
}

std::string KRSingleAxisCommand::titleWithoutListPosition() const {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(insideDrawing());
    // Numbered among the axes of its own direction and shown counting from 1, so the first one
    // reads "Extra X axis number 1", as does an axis outside a graph.
    const int64_t number = !graph ? 0 : isXAxis() ? graph->numberOfXAxis(this) : graph->numberOfYAxis(this);
    return std::string(isXAxis() ? "Extra X axis number " : "Extra Y axis number ") + std::to_string(number + 1);
}
