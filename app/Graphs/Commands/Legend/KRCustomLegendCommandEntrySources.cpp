/*
 * Supplies legend rows that belong to something else in the document: a drawing command, or a
 * variable holding a colour or marker scheme. The command entry passes row count, text and icon on
 * to the chosen command together with the option picked in its menu. The variable entry makes one
 * row for each line of the scheme and finds out by casting which scheme it has. The chosen object
 * is looked up again on every call and no rows are kept, so a changed selection shows at the next
 * request. Selection changes also refresh the option menu or the remembered settings tab.
 */
#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntrySources.h"

#include <cmath>
#include <set>

#include "app/Graphs/Commands/Legend/KRCustomLegendCommandEntryKinds.h"
#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Graphs/Commands/Shared/KRLegendTiles.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRDrawingCommandSelector.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRColorSchemeSingleLine.h"
#include "app/Model/Schemes/KRMarkerScheme.h"
#include "shared/Quartz/VQDrawingGroup.h"

using PL = platform::PropertyList;

// ---- command ----

KRCustomLegendCommandEntryCommand::KRCustomLegendCommandEntryCommand()
    : command_(std::make_shared<KRDrawingCommandSelector>()),
      represent_(std::make_shared<KRDynamicMenuInputController>()) {}
KRCustomLegendCommandEntryCommand::~KRCustomLegendCommandEntryCommand() = default;

// The choices of "Represent" depend on the command picked in "Command", through
// namesForDynamicMenu.
void KRCustomLegendCommandEntryCommand::finishConnections() {
    connectWithName(command_, std::string("Command"));
    connectWithName(represent_, std::string("Represent"));
}

// The match is exact, including case and the space in "Simple Bars". A new type of command cannot
// be picked for a legend until it is listed here.
bool KRCustomLegendCommandEntryCommand::allowsType(const std::string& type) {
    static const std::set<std::string> types = {"Scatter",     "Plot", "Pie",       "Function", "Fit",
                                                "Simple Bars", "Bars", "Histogram", "Analysis"};
    return types.contains(type);
}

// Null covers both no selection and a selected object that is not a drawing command, so callers
// need just one test.
KRDrawingCommand* KRCustomLegendCommandEntryCommand::chosenCommand() const {
    return dynamic_cast<KRDrawingCommand*>(command_->selectedCommand());
}

// The command is tested first because the option means nothing without it. A stored option that
// the menu no longer finds valid makes the entry give no rows and no icons.
bool KRCustomLegendCommandEntryCommand::optionUsable() const {
    return chosenCommand() && !represent_->selectedEntry().empty() && represent_->isValid();
}

int64_t KRCustomLegendCommandEntryCommand::numberOfLegendEntries() {
    // A negative count from the command is raised to 0, so -1 gives no rows and callers can loop
    // up to the result.
    return optionUsable() ? std::max<int64_t>(0, chosenCommand()->howManyLegendEntriesFor(represent_->selectedEntry())) : 0;
}

// The command itself fills in `responsible`, as the row's text is its own. With no command chosen,
// the text is empty and `responsible` stays as the caller set it.
std::string KRCustomLegendCommandEntryCommand::nameForLegend(int64_t i, KRInputController** responsible) {
    KRDrawingCommand* chosen = chosenCommand();
    if (!chosen) return {};
    return chosen->nameForLegendTypeLocation(represent_->selectedEntry(), i, responsible);
}

std::shared_ptr<VQDrawingBasic> KRCustomLegendCommandEntryCommand::imageForLegend(int64_t i, const VQRect& r,
                                                                                  double scale,
                                                                                  std::vector<KRClickRegion>* clicks) {
    if (!optionUsable()) return nullptr;
    KRDrawingCommand* chosen = chosenCommand();
    // The command gets this dictionary only if the caller wants click regions. It can then leave
    // its records under "Double Click", which are turned into regions below.
    PL information = PL::dictionary();
    auto image = chosen->imageForLegendTypeLocationRectScaleInformationEntry(represent_->selectedEntry(), i, r, scale,
                                                                            clicks ? &information : nullptr, this);
    // The commands name themselves in their records by serial number.
    if (const PL* records = clicks ? information.get("Double Click") : nullptr; records && records->isArray())
        for (const PL& record : records->asArray()) {
            // A record counts only if its "Controller" is a number equal to the chosen command's
            // serial number. With serial number 12, a record naming 15 or holding no number is
            // passed over.
            const PL* controller = record.get("Controller");
            if (controller && controller->isNumber() && controller->asInteger() == chosen->serialNumber())
                clicks->push_back({r, "", chosen});
        }
    return image;
}

// Claims the questions answered by the three methods below; the rest go to the base class so that
// its own answers are kept.
bool KRCustomLegendCommandEntryCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::CommandSelectorShouldAllow || question == KROwnerQuestion::NewCommandSelected ||
           question == KROwnerQuestion::NamesForDynamicMenu || KRCustomLegendCommandEntry::answers(question);
}

bool KRCustomLegendCommandEntryCommand::commandSelectorShouldAllow(KRDrawingCommandSelector&, KRCommandLink& command) {
    return allowsType(command.type());
}

// The new command may not offer the option picked for the old one, so the menu checks its
// selection against the new names.
void KRCustomLegendCommandEntryCommand::newCommandSelectedPreviousSelection(KRDrawingCommandSelector&, KRCommandLink*) {
    represent_->checkSelection();
}

std::optional<std::vector<std::string>> KRCustomLegendCommandEntryCommand::namesForDynamicMenu(
    KRDynamicMenuInputController&) {
    // Without a command the answer is an empty list rather than a missing value.
    KRDrawingCommand* chosen = chosenCommand();
    // Custom legends are never offered; kept here too for a stored reference to one.
    if (!chosen || chosen->type() == "Custom Legend") return std::vector<std::string>{};
    return chosen->customLegendOptions();
}

KRCustomLegendCommandEntry::Ptr KRCustomLegendCommandEntryCommand::makeScratchEntry() const {
    return scratchOf<KRCustomLegendCommandEntryCommand>();
}

// ---- variable ----

KRCustomLegendCommandEntryVariable::KRCustomLegendCommandEntryVariable()
    : variable_(std::make_shared<KRVariableSelectorController>()),
      pointSize_(std::make_shared<KRNumberInputController>("point")),
      lineWidth_(std::make_shared<KRNumberInputController>("pen")),
      pointColor_(std::make_shared<KRColorSelectorController>(VQColor::grey(0))),
      fillColor_(std::make_shared<KRColorSelectorController>(VQColor::grey(1))),
      border_(std::make_shared<KRButtonInputController>(true)) {
    // The row methods cast to the classes of these schemes, and updateViews and shownSettings
    // compare these strings. A type added here alone would give no rows and show just the
    // "Variable" setting.
    variable_->setAcceptableTypes({"Marker Scheme", "Color Scheme"});
    pointColor_->setInitialColorType(KRColorSelectorController::kPen);
    fillColor_->setInitialColorType(KRColorSelectorController::kPoint);
    fillColor_->shouldAllowNoColor();
}
KRCustomLegendCommandEntryVariable::~KRCustomLegendCommandEntryVariable() = default;

// The inputs for both kinds of scheme are connected whatever the variable holds, so the settings
// of one kind survive a switch to the other. shownSettings picks the ones that apply.
void KRCustomLegendCommandEntryVariable::finishConnections() {
    bindLengthNames(*pointSize_);
    bindLengthNames(*lineWidth_);
    connectWithName(variable_, std::string("Variable"));
    connectWithName(pointSize_, std::string("Point Size"));
    connectWithName(pointColor_, std::string("Point Color"));
    connectWithName(lineWidth_, std::string("Line Width"));
    connectWithName(fillColor_, std::string("Fill Color"));
    connectWithName(border_, std::string("Border"));
}

void KRCustomLegendCommandEntryVariable::setFromPropertyList(const PL& value) {
    KRCustomLegendCommandEntry::setFromPropertyList(withoutBorderWhenMissing(value));
}

// A scheme with five lines gives five rows. No variable, or one of another class, gives none.
int64_t KRCustomLegendCommandEntryVariable::numberOfLegendEntries() {
    KRVariableLink* chosen = variable_->variable();
    if (auto* colors = dynamic_cast<KRColorScheme*>(chosen)) return static_cast<int64_t>(colors->allLines().size());
    if (auto* markers = dynamic_cast<KRMarkerScheme*>(chosen)) return static_cast<int64_t>(markers->allLines().size());
    return 0;
}

// The row's text is the title of a scheme line, so an edit through `responsible` changes the
// scheme itself and not this entry. For three lines the valid rows are 0 to 2; outside them the
// text is empty and `responsible` is left alone.
std::string KRCustomLegendCommandEntryVariable::nameForLegend(int64_t i, KRInputController** responsible) {
    KRVariableLink* chosen = variable_->variable();
    if (i < 0) return {};
    if (auto* colors = dynamic_cast<KRColorScheme*>(chosen)) {
        const auto lines = colors->allLines();
        if (i >= static_cast<int64_t>(lines.size())) return {};
        if (responsible) *responsible = &lines[size_t(i)]->title();
        return lines[size_t(i)]->titleValue();
    }
    if (auto* markers = dynamic_cast<KRMarkerScheme*>(chosen)) {
        const auto lines = markers->allLines();
        if (i >= static_cast<int64_t>(lines.size())) return {};
        if (responsible) *responsible = &lines[size_t(i)]->title();
        return lines[size_t(i)]->titleValue();
    }
    return {};
}

std::shared_ptr<VQDrawingBasic> KRCustomLegendCommandEntryVariable::imageForLegend(int64_t i, const VQRect& r,
                                                                                   double scale,
                                                                                   std::vector<KRClickRegion>* clicks) {
    KRVariableLink* chosen = variable_->variable();
    if (i < 0) return nullptr;
    if (auto* colors = dynamic_cast<KRColorScheme*>(chosen)) {
        const auto lines = colors->allLines();
        if (i >= static_cast<int64_t>(lines.size())) return nullptr;
        const auto& line = lines[size_t(i)];
        // A double click on the tile leads to the scheme's line, where the colour is set, not to
        // this entry.
        if (clicks) clicks->push_back({r, "", line.get()});
        VQColor color = line->colorValue();
        // The scheme's overall alpha multiplies the line's own: 0.8 with an overall 0.5 gives 0.4.
        // At exactly 1 the colour is used unchanged.
        if (const double a = colors->globalAlpha(); a != 1) color = color.withAlpha(color.alpha() * a);
        return KRLegendTiles::solidColorTile(r, color, border_->selected() ? styleOutline() : nullptr);
    }
    if (auto* markers = dynamic_cast<KRMarkerScheme*>(chosen)) {
        // Only the shape comes from the scheme; the marker offers no double click.
        const auto lines = markers->allLines();
        if (i >= static_cast<int64_t>(lines.size())) return nullptr;
        // Colours, line width and size come from this entry's inputs, so all rows of a marker
        // scheme differ in shape alone.
        return markerFromInputs(lines[size_t(i)]->pointStyle().whichTagSelected(), r, *pointColor_, *lineWidth_,
                                *fillColor_, *pointSize_, scale);
    }
    return nullptr;
}

// Remembers which tab fits the variable's type, with "Nothing" for no variable or any other type.
// Nothing is recorded while no settings view exists.
void KRCustomLegendCommandEntryVariable::updateViews() {
    if (!viewExists()) return;
    const std::string type = variable_->variable() ? variable_->variable()->type() : std::string();
    const std::string tab = type == "Marker Scheme" ? "Marker" : type == "Color Scheme" ? "Color" : "Nothing";
    if (tab != shownTab_) shownTab_ = tab;
}

// There is no "Legend" key because the texts belong to the scheme's lines. The list is worked out
// from the variable's type, not from shownTab_, so it also holds without a loaded view.
std::vector<std::string> KRCustomLegendCommandEntryVariable::shownSettings() const {
    const std::string type = variable_->variable() ? variable_->variable()->type() : std::string();
    if (type == "Marker Scheme") return {"Variable", "Point Size", "Point Color", "Line Width", "Fill Color"};
    if (type == "Color Scheme") return {"Variable", "Border"};
    return {"Variable"};
}

void KRCustomLegendCommandEntryVariable::establishDependencyConnections() {
    // The base class makes its connections first, so updateViews reads the variable after that
    // step.
    KRCustomLegendCommandEntry::establishDependencyConnections();
    updateViews();
}

void KRCustomLegendCommandEntryVariable::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier == variable_.get()) updateViews();
    KRCustomLegendCommandEntry::entryChangedAlreadySentFor(supplier, visited);
}

void KRCustomLegendCommandEntryVariable::clearView() {
    KRCustomLegendCommandEntry::clearView();
    // Forgets the tab together with the view, so a view loaded later starts without the old one's
    // choice.
    shownTab_.clear();
}

bool KRCustomLegendCommandEntryVariable::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           KRCustomLegendCommandEntry::answers(question);
}

// The marker entry's limits and rounding fit here because both kinds connect these inputs under
// the same names, "Point Size" and "Line Width". Renaming one here would drop it to the fallback
// range.
VQBoundingRange KRCustomLegendCommandEntryVariable::rangeOfSliderFor(KRNumberInputController& input) {
    return KRCustomLegendCommandEntryMarker::markerSliderRange(nameForObject(input));
}

double KRCustomLegendCommandEntryVariable::valueForSliderForRangeProposedValue(KRNumberInputController& input,
                                                                               const VQBoundingRange&, double proposed) {
    return KRCustomLegendCommandEntryMarker::markerSliderValue(nameForObject(input), proposed);
}

KRCustomLegendCommandEntry::Ptr KRCustomLegendCommandEntryVariable::makeScratchEntry() const {
    return scratchOf<KRCustomLegendCommandEntryVariable>();
}

void KRCustomLegendCommandEntryVariable::settingsViewLoaded(KRCustomLegendCommandEntry&) { updateViews(); }
