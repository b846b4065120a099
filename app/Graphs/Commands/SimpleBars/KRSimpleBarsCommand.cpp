/*
 * Builds the settings of the simple bars command, connects them, and answers small questions about
 * them. createForCommandLine makes the controllers with their defaults; finishConnections then
 * gives them their menus, named parameters and setting names, and makes them first if they are
 * missing. The queries read the controllers directly, so they may run only once these exist.
 * announceChange is where a change to the rows discards the cached values and geometry before the
 * rest of the graph hears of it.
 */
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsCommand.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Shared/KRDocumentDragTypes.h"
#include "app/Graphs/Commands/SimpleBars/KRSimpleBarsSingleController.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "platform/Undo/UndoManager.h"

namespace {

const KRMenuEntry kSeparator = KRMenuEntry::separator();


// The colour and the entry are separate: the controller holds the given colour even while the
// entry makes it start on another kind of colour.
std::shared_ptr<KRColorSelectorController> colorSetting(const VQColor& color, int32_t entry) {
    auto c = std::make_shared<KRColorSelectorController>(color);
    c->setInitialColorType(entry);
    return c;
}

// Joins key and number with one space, so ("Solid Color", 3) gives "Solid Color 3".
std::string indexed(const char* key, int n) { return std::string(key) + " " + std::to_string(n); }

}  // namespace

KRSimpleBarsCommand::KRSimpleBarsCommand() = default;
KRSimpleBarsCommand::~KRSimpleBarsCommand() = default;

// The tags carry meaning that other code computes with. Tags below 10 run along x, the others
// along y, and the last digit gives the kind: 2 to 5 stacked, 4 and 5 percentages, 3 and 5 areas.
// "Y Stacked %" is 14, so 14 % 10 = 4 makes it stacked and a percentage, but not an area.
// Renumbering an entry would break these tests; the order in the menu is free.
KRMenuDescription KRSimpleBarsCommand::barTypeMenu() {
    static const auto m = KRMenuOf({{"X Standard", 1}, {"X Stacked", 2}, {"X Stacked %", 4}, {"X Area", 3},
                                    {"X Area %", 5}, kSeparator, {"Y Standard", 11}, {"Y Stacked", 12},
                                    {"Y Stacked %", 14}, {"Y Area", 13}, {"Y Area %", 15}});
    return m;
}

// The tags are the class constants, so styleTag() can be compared with kSolid, kPattern, kNoise
// and kGradient directly.
KRMenuDescription KRSimpleBarsCommand::styleMenu() {
    static const auto m = KRMenuOf({{"Solid", kSolid}, {"Pattern", kPattern}, {"Noise", kNoise}, {"Gradient", kGradient}});
    return m;
}

// n counts from 1. Anything below 1 gives the first colour, and the table repeats after twelve: n
// = 13 gives (13 - 1) % 12 = 0, the first colour again. The 24 solid colours therefore run through
// it twice.
VQColor KRSimpleBarsCommand::defaultColor(int n) {
    static const double table[12][3] = {{0.9, 0.1, 0.11}, {0.21, 0.49, 0.72}, {0.29, 0.69, 0.3}, {0.6, 0.31, 0.64},
                                        {1, 0, 1},        {0, 1, 1},          {1, 0, 0.5},       {0, 1, 0.5},
                                        {0, 0.5, 0},      {0.5, 0, 1},        {0, 0.5, 0},       {0.5, 1, 0}};
    const double* c = table[(std::max(n, 1) - 1) % 12];
    return VQColor::rgb(c[0], c[1], c[2], 1);
}

// Makes all the controllers in one go, without names or menus; those come in finishConnections.
// Until this has run the pointers are null, and the accessors and queries dereference them
// unchecked.
void KRSimpleBarsCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    barType_ = std::make_shared<KRMenuInputController>(1);
    categoryColumn_ = std::make_shared<KRColumnSelectorController>();
    lineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    styleType_ = std::make_shared<KRMenuInputController>(kSolid);
    // "pen" is a parameter, not a number. finishConnections ties it to the main line width of the
    // graph style.
    lineWidth_ = std::make_shared<KRNumberInputController>("pen");
    // The same 0.9 is the fallback in combineWidthValue; keep the two equal.
    combinedWidth_ = std::make_shared<KRNumberInputController>("0.9");
    lineColor_ = colorSetting(VQColor::grey(0), KRColorSelectorController::kPen);
    errorStyle_ = std::make_shared<KRMenuInputController>(2);
    errorColor_ = colorSetting(VQColor::rgb(1, 0, 0), KRColorSelectorController::kErrorColor);
    errorWidth_ = std::make_shared<KRNumberInputController>("same");
    labelFont_ = std::make_shared<KRFontInputController>(4);
    labelPlacement_ = std::make_shared<KRMenuInputController>(3);
    labelRotation_ = std::make_shared<KRMenuInputController>(1);
    labelBackground_ = colorSetting(VQColor::grey(1), KRColorSelectorController::kNoColor);
    labelBackground_->shouldAllowNoColor();
    maskController_ = std::make_shared<KRMaskInputController>();
    patternWidth_ = std::make_shared<KRNumberInputController>("same");
    patternSize_ = std::make_shared<KRMenuInputController>(2);
    patternSizeExactly_ = std::make_shared<KRNumberInputController>("5");
    noiseSize_ = std::make_shared<KRMenuInputController>(2);
    positionOffset_ = std::make_shared<KRNumberInputController>("0");
    betweenBars_ = std::make_shared<KRNumberInputController>("0");
    // Every colour follows one of the graph style's six fill colours in turn.
    for (int n = 1; n <= kSolidColors; ++n) solidColors_[n - 1] = colorSetting(defaultColor(n), 18 + (n - 1) % 6);
    // The style entries repeat every six colours but the specified colours every twelve. Colours 2
    // and 8 both start on entry 18 + 1 = 19, yet hold different specified colours.
    for (int n = 1; n <= kGradientColors; ++n) gradColors_[n - 1] = colorSetting(defaultColor(n), 18 + (n - 1) % 6);
    startGradColor_ = colorSetting(VQColor::rgb(1, 1, 1, 0.5), KRColorSelectorController::kSpecified);
    patternLineColor_ = colorSetting(VQColor::grey(0), KRColorSelectorController::kPassThrough);
    patternLineColor_->shouldAllowPassThroughColor();
    for (int n = 1; n <= kPatterns; ++n) {
        pattColors_[n - 1] = colorSetting(VQColor::grey(1), KRColorSelectorController::kDefaultBackground);
        pattColors_[n - 1]->shouldAllowNoColor();
        // Pattern n starts with hatch tag n, so no two of the patterns start on the same tag.
        pattTypes_[n - 1] = std::make_shared<KRMenuInputController>(n);
    }
    // All four boxes start off, so clickActionOn() is false for a new command.
    overwriteWithBarLabel_ = std::make_shared<KRButtonInputController>(false);
    overwriteWithRowNumber_ = std::make_shared<KRButtonInputController>(false);
    overwriteWithValue_ = std::make_shared<KRButtonInputController>(false);
    overwriteSetWithBarLabel_ = std::make_shared<KRButtonInputController>(false);
    overwriteBarLabelVariable_ = std::make_shared<KRVariableSelectorController>();
    overwriteRowNumberVariable_ = std::make_shared<KRVariableSelectorController>();
    overwriteValueVariable_ = std::make_shared<KRVariableSelectorController>();
    overwriteSetVariable_ = std::make_shared<KRVariableSelectorController>();
    // A row list that already exists is kept.
    if (!hasLineList()) makeLineList();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
}

// Menus and parameters are set on a controller before it is connected under its name. The base
// class's own step and adjustView come last, when every setting is in place.
void KRSimpleBarsCommand::finishConnections() {
    // barType_ is the first controller made and stands for all of them: if it is null, none has
    // been made yet.
    if (!barType_) createForCommandLine();
    // Both steps can come up empty: the command may be outside a drawing, or there may be no
    // style. pen is then null.
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    KRNumberInputController* pen = style ? style->mainLineWidth() : nullptr;
    // Without a style width the "pen" parameter is simply not bound here.
    auto bindPen = [pen](KRNumberInputController& input) {
        if (pen) input.setParameterUsingInput("pen", pen);
    };
    barType_->setSharedMenuDescription(barTypeMenu());
    styleType_->setSharedMenuDescription(styleMenu());
    labelFont_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    connectWithName(barType_, "Bar Type");
    categoryColumn_->shouldAllowStringColumns();
    categoryColumn_->shouldAllowRowNumberColumn();
    connectWithName(categoryColumn_, "Categories");
    connectWithName(lineStyle_, "Line Style");
    connectWithName(styleType_, "Style");
    bindPen(*lineWidth_);
    connectWithName(lineWidth_, "Line Width");
    connectWithName(combinedWidth_, "Combined Width");
    connectWithName(lineColor_, "Line Color");
    errorStyle_->setSharedMenuDescription(KRCommandMenus::barCapsMenu());
    connectWithName(errorStyle_, "Error Style");
    connectWithName(errorColor_, "Error Color");
    bindPen(*errorWidth_);
    // The defaults form a chain: "same" reads the line width, whose own default "pen" reads the
    // style. A change of the style's width thus reaches the error bars until either setting is
    // given a number.
    errorWidth_->setParameterUsingInput("same", lineWidth_.get());
    connectWithName(errorWidth_, "Error Width");
    connectWithName(labelFont_, "Label Font");
    labelPlacement_->setSharedMenuDescription(KRCommandMenus::barLabelPlacementMenu());
    connectWithName(labelPlacement_, "Label Placement");
    labelRotation_->setSharedMenuDescription(KRCommandMenus::quarterTurnMenu(true));
    connectWithName(labelRotation_, "Label Rotation");
    connectWithName(labelBackground_, "Label Background");
    connectWithName(maskController_, "Mask");
    bindPen(*patternWidth_);
    patternWidth_->setParameterUsingInput("same", lineWidth_.get());
    connectWithName(patternWidth_, "Pattern Line Width");
    patternSize_->setSharedMenuDescription(KRCommandMenus::patternSizeMenu());
    connectWithName(patternSize_, "Pattern Size");
    patternSizeExactly_->setParameters(KRCanvasSettings::knownLengthConstants());
    bindPen(*patternSizeExactly_);
    connectWithName(patternSizeExactly_, "Pattern Size Exactly");
    noiseSize_->setSharedMenuDescription(KRCommandMenus::noiseSizeMenu());
    connectWithName(noiseSize_, "Noise Size");
    // "width" stands for the combined width, so with the default 0.9 the text "width/2" gives an
    // offset of 0.45.
    positionOffset_->setParameterUsingInput("width", combinedWidth_.get());
    connectWithName(positionOffset_, "Position Offset");
    betweenBars_->setParameterUsingInput("width", combinedWidth_.get());
    connectWithName(betweenBars_, "Between Bars");
    for (int n = 1; n <= kSolidColors; ++n) connectWithName(solidColors_[n - 1], indexed("Solid Color", n));
    for (int n = 1; n <= kGradientColors; ++n) connectWithName(gradColors_[n - 1], indexed("Gradient Color", n));
    connectWithName(startGradColor_, "Start Gradient Color");
    connectWithName(patternLineColor_, "Pattern Line Color");
    for (int n = 1; n <= kPatterns; ++n) {
        connectWithName(pattColors_[n - 1], indexed("Pattern Background", n));
        pattTypes_[n - 1]->setSharedMenuDescription(KRCommandMenus::hatchMenu());
        connectWithName(pattTypes_[n - 1], indexed("Pattern Type", n));
    }
    connectWithName(overwriteWithBarLabel_, "Overwrite Bar Label");
    // The accepted type follows what each box writes: a string for the label, a number for the row
    // number and the value, a text set for the toggle.
    overwriteBarLabelVariable_->setAcceptableTypes({"String"});
    connectWithName(overwriteBarLabelVariable_, "Overwrite Bar Label Variable");
    connectWithName(overwriteWithRowNumber_, "Overwrite Row Number");
    overwriteRowNumberVariable_->setAcceptableTypes({"Number"});
    connectWithName(overwriteRowNumberVariable_, "Overwrite Row Number Variable");
    connectWithName(overwriteWithValue_, "Overwrite Value");
    overwriteValueVariable_->setAcceptableTypes({"Number"});
    connectWithName(overwriteValueVariable_, "Overwrite Value Variable");
    connectWithName(overwriteSetWithBarLabel_, "Toggle Set");
    overwriteSetVariable_->setAcceptableTypes({"Text Set"});
    connectWithName(overwriteSetVariable_, "Overwrite Set Variable");

    // A command without rows gets its first one here, because other code starts from the first
    // row. Rows already in the list are left as they are, with none added.
    if (numberOfLines() == 0) {
        lineList().setAcceptableDraggedTypes({KRDocumentDragType(document(), "KRBar-")});
        addFirstLine(false);
    }
    // Nothing has been measured yet, and an invalid range cannot be mistaken for real data the way
    // a range of zeros could.
    valueRange_ = valueRangeLogarithmic_ = domainRange_ = sideBySideRange_ = sideBySideRangeForLog_ =
        VQBoundingRangeCreateInvalid();
    KRDrawingCommand::finishConnections();
    adjustView();
}

// The rows belong to KRLineListOwner, a separate base class, so they must be given the document as
// well as the command.
void KRSimpleBarsCommand::setDocument(KRDocumentLink* document) {
    setLinesDocument(document);
    KRDrawingCommand::setDocument(document);
}

void KRSimpleBarsCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    establishLinesConnections();
}

// Returns a new vector on each call: reordering it does not touch the list, but the pointers lead
// to the shared rows. Empty before the list is made.
std::vector<KRSimpleBarsCommand::RowPtr> KRSimpleBarsCommand::rows() const {
    return hasLineList() ? linesOfType<KRSimpleBarsSingleController>() : std::vector<RowPtr>();
}

KRLineListOwner::LinePtr KRSimpleBarsCommand::newLine() { return KRSimpleBarsSingleController::createNewCommandLineFor(this); }

// Does nothing when there is no undo manager.
void KRSimpleBarsCommand::nameUndoAction(const std::string& name) {
    if (platform::UndoManager* undo = undoManager()) undo->setActionName(name);
}

void KRSimpleBarsCommand::announceChange() {
    // The icon shows as many bars as there are rows (up to six).
    iconChangedFlag_ = true;
    // Dropped before the announcement below, so that whoever reacts to it cannot read values or
    // shapes of the old rows.
    cachedValues_.reset();
    dropGeometry();
    // The base class is named on purpose: this class overrides entryChanged with an empty body, so
    // a plain call would tell nobody.
    KRDrawingCommand::entryChanged(nullptr);
}

int32_t KRSimpleBarsCommand::barType() const { return barType_->whichTagSelected(); }
int32_t KRSimpleBarsCommand::styleTag() const { return styleType_->whichTagSelected(); }

bool KRSimpleBarsCommand::clickActionOn() const {
    return overwriteWithBarLabel_->selected() || overwriteWithRowNumber_->selected() ||
           overwriteWithValue_->selected() || overwriteSetWithBarLabel_->selected();
}

// Without a Categories column neither axis is a category axis. With one, bar type 2 makes it x and
// type 12 makes it y.
bool KRSimpleBarsCommand::xIsCategories() const { return barType() < 10 && categoryColumn_->somethingSelected(); }
bool KRSimpleBarsCommand::yIsCategories() const { return barType() >= 10 && categoryColumn_->somethingSelected(); }

// The Categories column, named by its identity number.
std::optional<platform::PropertyList> KRSimpleBarsCommand::xCategoryInfo() const {
    KRColumnLink* c = categoryColumn_->selectedColumn();
    if (!c) return std::nullopt;
    platform::PropertyList info = platform::PropertyList::dictionary();
    info.set("Column", platform::PropertyList::integer(c->columnSerialNumber()));
    return info;
}

// The same column serves both axes; xIsCategories and yIsCategories decide which one it belongs
// to.
std::optional<platform::PropertyList> KRSimpleBarsCommand::yCategoryInfo() const { return xCategoryInfo(); }

namespace {
// One date column is enough, and rows with no column selected are passed over.
bool anyDateColumn(const std::vector<KRSimpleBarsCommand::RowPtr>& rows) {
    for (const auto& row : rows)
        if (KRColumnLink* c = row->column().selectedColumn(); c && c->isDateColumn()) return true;
    return false;
}
}  // namespace

// Dates count on the value axis, which is y for bars along x and x for bars along y.
bool KRSimpleBarsCommand::yUsesDateAxis() const { return barType() < 10 && anyDateColumn(rows()); }
bool KRSimpleBarsCommand::xUsesDateAxis() const { return barType() >= 10 && anyDateColumn(rows()); }

// A missing, infinite or undefined number counts as no offset. The sign is kept, so a negative
// offset stays negative.
double KRSimpleBarsCommand::positionOffsetValue() const {
    const double v = positionOffset_->number().value_or(0);
    return std::isfinite(v) ? v : 0;
}

// The sign is dropped and the result held to at most 50: -0.5 gives 0.5 and 80 gives 50. A missing
// number becomes NaN, fails the finite test and gives 0.9, while an entered 0 stays 0.
double KRSimpleBarsCommand::combineWidthValue() const {
    const double v = combinedWidth_->number().value_or(std::nan(""));
    return std::isfinite(v) ? std::min(std::fabs(v), 50.0) : 0.9;
}

// Unlike the combined width, this value keeps its sign and has no upper limit.
double KRSimpleBarsCommand::betweenBarsValue() const {
    const double v = betweenBars_->number().value_or(0);
    return std::isfinite(v) ? v : 0;
}

// Lists the value column of each row in row order after "of", then the Categories column after
// "by".
std::string KRSimpleBarsCommand::rowTitle() const {
    std::vector<KRColumnSelectorController*> values;
    for (int64_t n = 0, count = int64_t(rows().size()); n < count; ++n) values.push_back(columnNumber(n));
    return titleOfKind("Bars", {{"of", values}, {"by", {categoryColumn_.get()}}});
}
