/*
 * Makes the bars command's input controls, connects them under their names, and answers what
 * controls and axes ask about them. createForCommandLine gives the controls their starting values;
 * finishConnections then adds menus, parameters and names, and makes the controls first if that
 * has not happened. The short queries read the controls afresh on each call, so no second copy of
 * the bar type or fill can go stale. Bar types below 10 put the positions along x, the others
 * along y, and the category and date answers for the two axes follow from that.
 */
#include "app/Graphs/Commands/Bars/KRBarsCommand.h"

#include <cmath>

#include "app/Graphs/Commands/Shared/KRSchemeFromColumn.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

const KRMenuEntry kSeparator = KRMenuEntry::separator();


std::shared_ptr<KRColorSelectorController> colorSetting(int32_t choice, const VQColor& color) {
    auto c = std::make_shared<KRColorSelectorController>(color);
    c->setInitialColorType(choice);
    return c;
}

// A column that holds text but also counts as numbers is not text here, so it keeps a numeric
// axis. No column at all gives false.
bool isText(const KRColumnLink* c) { return c && c->isStringColumn() && !c->isNumberColumn(); }
bool isDate(const KRColumnLink* c) { return c && c->isDateColumn(); }

}  // namespace

KRBarsCommand::KRBarsCommand() = default;
KRBarsCommand::~KRBarsCommand() = default;

// The list is built once and shared. The tags are tested by number in the drawing code, where 1
// draws no fill and 2 is one plain colour, so they must not be renumbered. Tag 4 has no entry;
// convertOlderKeys turns a stored 4 that comes with a graphic into 1.
KRMenuDescription KRBarsCommand::fillMenu() {
    static const auto m = KRMenuOf({{"Nothing", 1}, kSeparator, {"Solid color", 2}, {"Pattern", 3}, {"Gradient", 5},
                                    {"Noise", 6}, kSeparator, {"Color Scheme", kFillColorScheme}, {"Neg/Pos", kFillNegPos}});
    return m;
}

// Makes each control anew with its default, so a second call replaces the controls made by the
// first. It only creates; menus and names follow in finishConnections.
void KRBarsCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    widthColumn_ = std::make_shared<KRColumnSelectorController>();
    widthValue_ = std::make_shared<KRNumberInputController>("");
    barType_ = std::make_shared<KRMenuInputController>(1);
    // Number inputs start from a text and not a number, because they also take expressions such as
    // "0.9/2".
    spacedBarWidth_ = std::make_shared<KRNumberInputController>("0.9");
    barOffset_ = std::make_shared<KRNumberInputController>("0");
    location_ = std::make_shared<KRColumnSelectorController>();
    location_->setStartingSelection(0);
    value_ = std::make_shared<KRColumnSelectorController>();
    valueFrom_ = std::make_shared<KRColumnSelectorController>();
    fromValue_ = std::make_shared<KRNumberInputController>("0");
    labels_ = std::make_shared<KRColumnSelectorController>();
    // The formatter is built around the labels column, which therefore has to be made before it.
    labelFormatter_ = KRLabelFormatter::initForCommandLineWithColumn(labels_.get());
    fontStyle_ = std::make_shared<KRFontInputController>(4);
    labelPlacement_ = std::make_shared<KRMenuInputController>(3);
    labelRotation_ = std::make_shared<KRMenuInputController>(1);
    // The token holds the label "Values", which labelForTokenName replaces with the name of the
    // chosen Values column. The legend thus follows the column until the user edits it.
    legend_ = KRTokenInputController::initWithStringUsedInside("<Label>Values</Label>", this);
    colorBasedOn_ = std::make_shared<KRColumnSelectorController>();
    colorScheme_ = std::make_shared<KRVariableSelectorController>();
    negColor_ = colorSetting(17, VQColor::rgb(1, 0, 0));
    posColor_ = colorSetting(18, VQColor::grey(0));
    mask_ = std::make_shared<KRMaskInputController>();
    lineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    includeBottom_ = std::make_shared<KRButtonInputController>(false);
    fill_ = std::make_shared<KRFillStyleInputController>(
        KRFillStyleInputController::kSolid, VQColor::rgb(0.596078431372549, 0.6627450980392157, 0.9176470588235294, 1));
    fill_->setInitialFillColorType(18);
    errorStyle_ = std::make_shared<KRMenuInputController>(1);
    errorNeg_ = std::make_shared<KRColumnSelectorController>();
    errorPos_ = std::make_shared<KRColumnSelectorController>();
    errorColor_ = colorSetting(17, VQColor::rgb(1, 0, 0));
    // "pen" is a parameter and gets its value in finishConnections, from the main line width of
    // the drawing's style settings.
    errorBarSize_ = std::make_shared<KRNumberInputController>("pen");
    errorType_ = std::make_shared<KRMenuInputController>(1);
    // Unlike the controls above, one that already exists is kept.
    if (!magnificationChoice_) magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
}

void KRBarsCommand::finishConnections() {
    // The width column is the first control createForCommandLine makes, so a null here stands for
    // none of them being made yet.
    if (!widthColumn_) createForCommandLine();
    // Marks the stored label state as out of date, the same value resetCache uses.
    serialLabel_ = -1;
    connectWithName(widthColumn_, "Width");
    // The units are counted in seconds, so a bar width can be given as a length of time. A month
    // counts as 30 days: 30 x 86400 = 2592000.
    widthValue_->setParameters({{"second", 1},
                                {"seconds", 1},
                                {"minute", 60},
                                {"minutes", 60},
                                {"hour", 3600},
                                {"hours", 3600},
                                {"day", 86400},
                                {"days", 86400},
                                {"week", 604800},
                                {"weeks", 604800},
                                {"month", 2592000},
                                {"months", 2592000}});
    connectWithName(widthValue_, "Width Value");
    // Stairs end in 2 and bars in 1, and the horizontal types are 10 higher. Code elsewhere relies
    // on this pattern through barType() % 10 and barType() < 10.
    barType_->setSharedMenuDescription(KRMenuOf(
        {{"Vertical Bars", 1}, {"Vertical Stairs", 2}, {"Horizontal Bars", 11}, {"Horizontal Stairs", 12}}));
    // convertOlderKeys writes this name and others used here, such as "Spaced Bar Width" and "Bar
    // Offset", as keys, so a name changed here has to change there too.
    connectWithName(barType_, "Bar Type");
    connectWithName(spacedBarWidth_, "Spaced Bar Width");
    // Lets the offset be written in terms of the bar's share of its slot. For two grouped bars the
    // share "0.9/2" is 0.45, and the offsets "-width/2" and "width/2" become -0.225 and 0.225,
    // which puts the bars side by side.
    barOffset_->setParameterUsingInput("width", spacedBarWidth_.get());
    connectWithName(barOffset_, "Bar Offset");
    // Positions may be row numbers or text; text positions turn the axis into categories. The
    // Values column gets neither permission.
    location_->shouldAllowRowNumberColumn();
    location_->shouldAllowStringColumns();
    connectWithName(location_, "Position");
    connectWithName(value_, "Values");
    connectWithName(valueFrom_, "From Values");
    connectWithName(fromValue_, "From Value");
    connectWithName(labelFormatter_, "Label Formatter");
    labels_->shouldAllowRowNumberColumn();
    labels_->shouldAllowStringColumns();
    connectWithName(labels_, "Labels");
    colorBasedOn_->shouldAllowRowNumberColumn();
    colorBasedOn_->shouldAllowStringColumns();
    connectWithName(colorBasedOn_, "Color From");
    // An existing scheme or ramp can be chosen, but only a scheme can be created from this
    // selector. updateIcon handles these two types and reports an error for others.
    colorScheme_->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    colorScheme_->setCanCreate({"Color Scheme"});
    colorScheme_->setUndefinedType("Color Scheme");
    connectWithName(colorScheme_, "Color Scheme");
    connectWithName(negColor_, "Negative Color");
    connectWithName(posColor_, "Positive Color");
    connectWithName(mask_, "Mask");
    lineStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    connectWithName(lineStyle_, "Line Style");
    connectWithName(includeBottom_, "Include Bottom");
    fontStyle_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    connectWithName(fontStyle_, "Font Style");
    labelPlacement_->setSharedMenuDescription(KRCommandMenus::barLabelPlacementMenu());
    connectWithName(labelPlacement_, "Label Placement");
    labelRotation_->setSharedMenuDescription(KRCommandMenus::quarterTurnMenu(true));
    connectWithName(labelRotation_, "Label Rotation");
    connectWithName(legend_, "Legend");
    fill_->setSharedMenuDescription(fillMenu());
    connectWithName(fill_, "Fill");
    // The views exist only once a panel has been taken over. When they arrive later, moveUIFrom
    // attaches them.
    if (viewForColorPicker_) fill_->fillStyle().setViewForTag(viewForColorPicker_, kFillColorScheme);
    if (viewForNegativePositive_) fill_->fillStyle().setViewForTag(viewForNegativePositive_, kFillNegPos);
    errorStyle_->setSharedMenuDescription(KRCommandMenus::barErrorStyleMenu());
    connectWithName(errorStyle_, "Error Style");
    errorColor_->setInitialColorType(17);
    connectWithName(errorColor_, "Error Color");
    // A command that is not in a drawing has no style settings, and "pen" is then left without an
    // input.
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    if (style) errorBarSize_->setParameterUsingInput("pen", style->mainLineWidth());
    connectWithName(errorBarSize_, "Error Bar Size");
    connectWithName(errorNeg_, "Negative Error");
    connectWithName(errorPos_, "Positive Error");
    errorType_->setSharedMenuDescription(KRCommandMenus::errorTypeMenu());
    connectWithName(errorType_, "Error Type");
    // Needs the error style control made above, and returns at once while there is no panel.
    updateErrorView();
    KRDrawingCommand::finishConnections();
}

// Sets the columns a new command starts with, given by their positions.
void KRBarsCommand::setXColumnYColumn(int64_t position, int64_t values) {
    location_->setStartingSelection(position);
    value_->setStartingSelection(values);
}

// Names the questions this class answers itself and leaves the rest to the base class.
bool KRBarsCommand::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::LabelForTokenName:
        case KROwnerQuestion::LabelsFor:
        case KROwnerQuestion::UserSelectedANewColumn:
        case KROwnerQuestion::ColumnUsedWithScheme:
        case KROwnerQuestion::RangeOfSlider:
        case KROwnerQuestion::ValueForSlider:
        case KROwnerQuestion::FormatValue:
            return true;
        default:
            return KRDrawingCommand::answers(question);
    }
}

// Inputs are told apart by address, so the reference must be the command's own control. Inputs
// without a case of their own get -20 to 20. The ranges bind the slider only; a typed offset such
// as "-width" can lie outside.
VQBoundingRange KRBarsCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == spacedBarWidth_.get()) return VQBoundingRangeCreate(0.1, 1);
    if (&input == barOffset_.get()) return VQBoundingRangeCreate(0, 1);
    if (&input == errorBarSize_.get()) return VQBoundingRangeCreate(0.25, 10);
    return VQBoundingRangeCreate(-20, 20);
}

double KRBarsCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange&,
                                                          double v) {
    // Snaps to steps of 0.05: 0.52 x 20 = 10.4 rounds to 10 and gives 0.5.
    if (&input == spacedBarWidth_.get() || &input == barOffset_.get()) return std::round(v * 20) * 0.05;
    if (&input == errorBarSize_.get()) {
        // The steps are 0.25, 0.5 and then whole numbers. A proposed 0.3 gives 0.25, 0.7 gives 0.5
        // and 0.8 gives 1, so the result cannot round down to zero.
        if (v < 0.35) return 0.25;
        if (v < 0.75) return 0.5;
        return std::round(v);
    }
    return v;
}

KRColumnLink* KRBarsCommand::columnUsedWithScheme(KRInputController&) { return colorBasedOn_->selectedColumn(); }

void KRBarsCommand::variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) {
    // Other selectors are ignored; only a variable made from the colour scheme selector is filled
    // from the Color From column.
    if (&selector != colorScheme_.get() || !variable) return;
    KRStartSchemeFromColumn(*variable, colorBasedOn_->selectedColumn(), "bar command");
}

void KRBarsCommand::userSelectedANewColumn(KRColumnSelectorController& selector) {
    // The icon draws raised bars when a From column is chosen, so the stored picture no longer
    // fits after such a choice.
    if (&selector == valueFrom_.get() || &selector == widthColumn_.get()) iconChangedFlag_ = true;
    // An error column chosen while the error style draws none: the error
    // bars are drawn (medium caps), in the same undo step, so the choice shows.
    constexpr int32_t kNoError = 1, kMediumCaps = 3;
    const bool error = &selector == errorPos_.get() || &selector == errorNeg_.get();
    // Clearing an error column changes nothing, and a style the user has already chosen is not
    // overwritten.
    if (error && selector.selectedColumn() && errorStyle_->whichTagSelected() == kNoError)
        errorStyle_->setTagRecordUndo(kMediumCaps, true);
}

bool KRBarsCommand::usesMask() const { return mask_->maskIsDefined(); }
int32_t KRBarsCommand::barType() const { return barType_->whichTagSelected(); }
bool KRBarsCommand::barsAlongX() const { return barType() < 10; }
int32_t KRBarsCommand::fillTag() const { return fill_->fillStyle().whichTagSelected(); }

// Only one axis can have categories: this one for the vertical types 1 and 2, the y axis for the
// rest, and in both cases only with a text column as Position.
bool KRBarsCommand::xIsCategories() const {
    const int32_t t = barType();
    return (t == 1 || t == 2) && isText(location_->selectedColumn());
}

bool KRBarsCommand::yIsCategories() const {
    const int32_t t = barType();
    return t != 1 && t != 2 && isText(location_->selectedColumn());
}

// The Position column, named by its identity number.
std::optional<platform::PropertyList> KRBarsCommand::xCategoryInfo() const {
    KRColumnLink* c = location_->selectedColumn();
    // No Position column means no category information, which differs from an empty dictionary.
    if (!c) return std::nullopt;
    platform::PropertyList info = platform::PropertyList::dictionary();
    info.set("Column", platform::PropertyList::integer(c->columnSerialNumber()));
    return info;
}

// Both axes give the same answer because the categories come from the Position column in either
// direction; xIsCategories and yIsCategories tell which axis uses it.
std::optional<platform::PropertyList> KRBarsCommand::yCategoryInfo() const { return xCategoryInfo(); }

// Along x the positions decide. For horizontal bars x carries the values, and one date column
// among Values and From Values is enough.
bool KRBarsCommand::xUsesDateAxis() const {
    if (barsAlongX()) return isDate(location_->selectedColumn());
    return isDate(value_->selectedColumn()) || isDate(valueFrom_->selectedColumn());
}

bool KRBarsCommand::yUsesDateAxis() const {
    if (!barsAlongX()) return isDate(location_->selectedColumn());
    return isDate(value_->selectedColumn()) || isDate(valueFrom_->selectedColumn());
}

// Adds up the stored plots that exist and the geometry. Each bar counts two edges and a row
// number, 2 x 8 + 4 = 20 bytes, so 1000 bars add 20000. The vectors' spare capacity is not
// counted.
int64_t KRBarsCommand::memoryUsed() const {
    int64_t total = 0;
    for (const PlotPtr& p : {cachedPlot_, cachedClosedPlot_})
        if (p) total += p->memoryUsed();
    for (const PlotPtr& p : closedPlotByColorNumber_)
        if (p) total += p->memoryUsed();
    const size_t bars = geometry_.left.size();
    return total + static_cast<int64_t>(bars * (2 * sizeof(double) + sizeof(int32_t)));
}

void KRBarsCommand::changeLineColor(const VQColor& color) {
    // The line style may have no colour control, and the request is then dropped. Otherwise the
    // change is recorded for undo.
    if (KRColorSelectorController* c = lineStyle_->lineColorController()) c->setColorRecordUndo(color, true);
}

void KRBarsCommand::changeFont(const std::shared_ptr<const platform::GraphicsFont>& font) { fontStyle_->setNewFont(font); }

void KRBarsCommand::changeAllFontNames(const std::string& family) { fontStyle_->changeFontName(family); }

std::string KRBarsCommand::rowTitle() const {
    return titleOfKind("Bar", {{"of", {value_.get()}}, {"at", {location_.get()}}});
}
