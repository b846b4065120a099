/*
 * Creates the settings of the points command with their defaults, connects them under their names
 * and answers small questions about columns, sizes, axes and memory. finishConnections() makes the
 * settings if there are none, tells them which columns, variables and menu tags they take, gives
 * the length settings their named constants, connects them and then lets the base class finish.
 * Most queries use the setting pointers untested, so they may be called only once the settings
 * exist. A column's state is followed through its change serial, with -1 standing for no column,
 * which is also how the cache serials start. Sizes and widths that cannot be drawn are replaced by
 * usable ones, not refused.
 */
#include "app/Graphs/Commands/Points/KRPointsCommand.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRMarkerSchemeInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {

// The entry selects the initial colour type, while the specified colour goes to the controller's
// constructor; the two are independent of each other.
std::shared_ptr<KRColorSelectorController> colorSetting(int32_t entry, const VQColor& specified) {
    auto c = std::make_shared<KRColorSelectorController>(specified);
    c->setInitialColorType(entry);
    return c;
}

const VQColor kWhite = VQColor::grey(1);
const VQColor kBlack = VQColor::grey(0);
const VQColor kRed = VQColor::rgb(1, 0, 0);

}  // namespace

// Both ranges start invalid so that no bar extent counts before any bar is computed.
// finishConnections() puts them back into this state.
KRPointsCommand::KRPointsCommand() { xBarRange_ = yBarRange_ = VQBoundingRangeCreateInvalid(); }

KRPointsCommand::~KRPointsCommand() = default;

// Every setting with the default a new command gets; a stored document overrides them.
void KRPointsCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    x_ = std::make_shared<KRColumnSelectorController>();
    // Number settings hold text that is evaluated. "1" is a plain constant, while "pen" and
    // "point" below are names whose values are supplied by finishConnections().
    defaultX_ = std::make_shared<KRNumberInputController>("1");
    y_ = std::make_shared<KRColumnSelectorController>();
    defaultY_ = std::make_shared<KRNumberInputController>("1");
    // Tag 1 is treated as no marker in entryChangedAlreadySentFor(), so a new command starts with
    // a visible style.
    pointStyle_ = std::make_shared<KRMenuInputController>(2);
    pointSize_ = std::make_shared<KRNumberInputController>("point");
    pointColor_ = colorSetting(1, kBlack);
    // The command passes itself along because it supplies the value of the "Y Label" token;
    // answers() says yes to that question.
    legend_ = KRTokenInputController::initWithStringUsedInside("<Label>Y Label</Label>", this);
    // Tag 1 counts as no error bars, since only tags above 1 let the error settings change the
    // icon.
    errorStyle_ = std::make_shared<KRMenuInputController>(1);
    errorColor_ = colorSetting(17, kRed);
    errorFillColor_ = colorSetting(24, kWhite);
    errorFillColor_->shouldAllowNoColor();
    errorBarSize_ = std::make_shared<KRNumberInputController>("pen");
    negativeXError_ = std::make_shared<KRColumnSelectorController>();
    positiveXError_ = std::make_shared<KRColumnSelectorController>();
    negativeYError_ = std::make_shared<KRColumnSelectorController>();
    positiveYError_ = std::make_shared<KRColumnSelectorController>();
    xErrorType_ = std::make_shared<KRMenuInputController>(1);
    yErrorType_ = std::make_shared<KRMenuInputController>(1);
    pointSizeScale_ = std::make_shared<KRNumberInputController>("1");
    pointSizeColumn_ = std::make_shared<KRColumnSelectorController>();
    // Tag 2 is "Area": a size value four times as large means a marker of twice the diameter.
    pointSizeType_ = std::make_shared<KRMenuInputController>(2);
    labels_ = std::make_shared<KRColumnSelectorController>();
    // The formatter is given labels_ as a plain pointer, so labels_ has to be created before it.
    labelFormatter_ = KRLabelFormatter::initForCommandLineWithColumn(labels_.get());
    hover_ = std::make_shared<KRColumnSelectorController>();
    constantLabel_ = KRTokenInputController::initWithStringUsedInside("", this);
    labelBorderWidth_ = std::make_shared<KRNumberInputController>("1");
    labelBorderColor_ = colorSetting(24, kWhite);
    // One expression for each direction, so a label starts one marker size away from its point
    // both ways.
    labelsOffset_ = std::make_shared<KRPointInputController>("point,point");
    labelsRotation_ = std::make_shared<KRMenuInputController>(1);
    labelBackground_ = colorSetting(24, kWhite);
    labelBackgroundType_ = std::make_shared<KRMenuInputController>(1);
    labelAlignment_ = std::make_shared<KRMenuInputController>(1);
    labelFont_ = std::make_shared<KRFontInputController>(4);
    pointLineWidth_ = std::make_shared<KRNumberInputController>("pen");
    pointFillColor_ = colorSetting(2, kWhite);
    pointFillColor_->shouldAllowNoColor();
    pointColorVariable_ = std::make_shared<KRColumnSelectorController>();
    pointColorMethod_ = std::make_shared<KRVariableSelectorController>();
    fillColorVariable_ = std::make_shared<KRColumnSelectorController>();
    clickOption_ = std::make_shared<KRButtonInputController>(false);
    overwriteVariable_ = std::make_shared<KRVariableSelectorController>();
    clickOptionSet_ = std::make_shared<KRButtonInputController>(false);
    overwriteSetVariable_ = std::make_shared<KRVariableSelectorController>();
    overwriteSetVariableLabel_ = std::make_shared<KRColumnSelectorController>();
    fillColorMethod_ = std::make_shared<KRVariableSelectorController>();
    pointStyleVariable_ = std::make_shared<KRColumnSelectorController>();
    pointMarkerScheme_ = std::make_shared<KRMarkerSchemeInputController>();
    mask_ = std::make_shared<KRMaskInputController>();
    // This setting is inherited; one that already exists is kept.
    if (!magnificationChoice_) magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
}

void KRPointsCommand::finishConnections() {
    // x_ speaks for the whole set, because createForCommandLine() makes all the settings together.
    // Settings that exist already keep their values.
    if (!x_) createForCommandLine();
    x_->shouldAllowRowNumberColumn();
    x_->shouldAllowStringColumns();
    y_->shouldAllowRowNumberColumn();
    y_->shouldAllowStringColumns();
    // Sizes are used as numbers, so unlike x, y, labels and hover this column is not opened to
    // text.
    pointSizeColumn_->shouldAllowRowNumberColumn();
    labels_->shouldAllowRowNumberColumn();
    labels_->shouldAllowStringColumns();
    hover_->shouldAllowRowNumberColumn();
    hover_->shouldAllowStringColumns();
    // Colour and marker columns are matched against a scheme, where text entries make sense, so
    // text is allowed here.
    pointColorVariable_->shouldAllowStringColumns();
    fillColorVariable_->shouldAllowStringColumns();
    pointStyleVariable_->shouldAllowStringColumns();
    overwriteSetVariableLabel_->setAllowStrings(true);
    pointStyle_->setSharedMenuDescription(KRCommandMenus::sharedPointStyle());
    labelFont_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    labelBackground_->initialColorPicker(kWhite);
    for (auto* method : {pointColorMethod_.get(), fillColorMethod_.get()}) {
        // An existing ramp can be chosen as well as a scheme, but only a scheme can be created
        // from these settings.
        method->setAcceptableTypes({"Color Scheme", "Color Ramp"});
        method->setCanCreate({"Color Scheme"});
        method->setUndefinedType("Color Scheme");
    }
    // The two click options write to different kinds of variable: a single number here, a text set
    // below.
    overwriteVariable_->setAcceptableTypes({"Number"});
    overwriteSetVariable_->setAcceptableTypes({"Text Set"});

    // The style's line width ("pen") and marker size ("point") and the canvas's length units.
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    // Outside a drawing style is null and "pen" and "point" are not supplied, though the length
    // constants still are. Should a setting then give no number, pointSizeValue() and
    // theLineWidth() have their own fallbacks. The parameter is auto because labelsOffset_ is a
    // point input and the others are number inputs.
    auto bind = [&](auto& input, bool pen, bool point, bool lengths) {
        if (style && pen) input->setParameterUsingInput("pen", style->mainLineWidth());
        if (style && point) input->setParameterUsingInput("point", style->markerSize());
        if (lengths) input->setParameters(KRCanvasSettings::knownLengthConstants());
    };
    // The three flags stand for "pen", "point" and the length constants, in that order. An
    // expression can use only the names it is given here: the line widths get "pen" alone and the
    // size scale "point" alone.
    bind(pointSize_, true, true, true);
    bind(labelsOffset_, true, true, true);
    bind(errorBarSize_, true, false, false);
    bind(pointLineWidth_, true, false, false);
    bind(pointSizeScale_, false, true, false);

    // The names are also the keys of the stored list: convertOlderKeys() writes "X Error Type" and
    // "Fill Color Method" so that they fit the names used here. Renaming one would cut older
    // documents off from their value unless a conversion is added there.
    connectWithName(x_, "X");
    connectWithName(defaultX_, "Default X");
    connectWithName(y_, "Y");
    connectWithName(defaultY_, "Default Y");
    connectWithName(pointStyle_, "Point Style");
    connectWithName(pointSize_, "Point Size");
    connectWithName(pointColor_, "Point Color");
    connectWithName(legend_, "Legend");
    errorStyle_->setSharedMenuDescription(KRCommandMenus::pointErrorStyleMenu());
    connectWithName(errorStyle_, "Error Style");
    connectWithName(errorColor_, "Error Color");
    connectWithName(errorFillColor_, "Error Fill Color");
    connectWithName(errorBarSize_, "Error Bar Size");
    connectWithName(negativeXError_, "Negative X Error");
    connectWithName(positiveXError_, "Positive X Error");
    connectWithName(negativeYError_, "Negative Y Error");
    connectWithName(positiveYError_, "Positive Y Error");
    xErrorType_->setSharedMenuDescription(KRCommandMenus::errorTypeMenu());
    connectWithName(xErrorType_, "X Error Type");
    yErrorType_->setSharedMenuDescription(KRCommandMenus::errorTypeMenu());
    connectWithName(yErrorType_, "Y Error Type");
    connectWithName(pointSizeScale_, "Point Size Scale");
    connectWithName(pointSizeColumn_, "Point Size Column");
    // Other code compares these tags by number: rangeOfSliderFor() takes the square root of the
    // largest size when the tag is 2.
    pointSizeType_->setSharedMenuDescription(KRMenuOf({{"Diameter", 1}, {"Area", 2}}));
    connectWithName(pointSizeType_, "Point Size Type");
    connectWithName(labelFormatter_, "Label Formatter");
    connectWithName(labels_, "Labels");
    connectWithName(hover_, "Hover");
    connectWithName(constantLabel_, "Constant Label");
    connectWithName(labelBorderWidth_, "Label Border Width");
    connectWithName(labelBorderColor_, "Label Border Color");
    connectWithName(labelsOffset_, "Labels Offset");
    labelsRotation_->setSharedMenuDescription(KRCommandMenus::pointLabelRotationMenu());
    connectWithName(labelsRotation_, "Labels Rotation");
    connectWithName(labelBackground_, "Label Background");
    // convertOlderKeys() writes tags 1 and 3 of this menu, so their meaning has to stay as it is.
    labelBackgroundType_->setSharedMenuDescription(
        KRMenuOf({{"No Background", 1}, {"Outline", 2}, {"Filled", 3}}));
    connectWithName(labelBackgroundType_, "Label Background Type");
    // Which point of the label lies at its place (offset included).
    static const KRMenuDescription kAlignments = KRMenuOf(
        {{"Automatic", 1}, {"Automatic with Arrow", 13}, {"Beside", 2}, {"Above or Below", 3}, KRMenuEntry::separator(),
         {"Top Left", 12}, {"Top Center", 9}, {"Top Right", 6}, {"Middle Left", 11}, {"Center", 8},
         {"Middle Right", 5}, {"Bottom Left", 10}, {"Bottom Center", 7}, {"Bottom Right", 4}});
    // The description is static and so is built once for all points commands. Its tags are
    // independent of the order shown; 13, for example, stands second.
    labelAlignment_->setSharedMenuDescription(kAlignments);
    connectWithName(labelAlignment_, "Label Alignment");
    connectWithName(labelFont_, "Label Font");
    connectWithName(pointLineWidth_, "Point Line Width");
    connectWithName(pointFillColor_, "Point Fill Color");
    connectWithName(pointColorVariable_, "Point Color Variable");
    connectWithName(pointColorMethod_, "Point Color Method");
    connectWithName(fillColorVariable_, "Fill Color Variable");
    connectWithName(clickOption_, "Click Option");
    connectWithName(overwriteVariable_, "Overwrite Variable");
    connectWithName(clickOptionSet_, "Click Option Set");
    connectWithName(overwriteSetVariable_, "Overwrite Set Variable");
    connectWithName(overwriteSetVariableLabel_, "Overwrite Set Variable Label");
    connectWithName(fillColorMethod_, "Fill Color Method");
    connectWithName(pointStyleVariable_, "Point Style Variable");
    connectWithName(pointMarkerScheme_, "Point Marker Scheme");
    connectWithName(mask_, "Mask");

    xBarRange_ = yBarRange_ = VQBoundingRangeCreateInvalid();
    iconChangedFlag_ = true;
    // The base class finishes last, when all the settings above are configured and connected.
    KRDrawingCommand::finishConnections();
}

// ---- columns as the command reads them ----

KRColumnLink* KRPointsCommand::columnOf(KRColumnSelectorController& selector) const {
    return selector.selectedColumn();
}

KRColumnLink* KRPointsCommand::rowNumberColumn() const {
    KRDocumentLink* doc = document();
    KRDataTableLink* table = doc ? doc->table() : nullptr;
    // Column 0 of the table is the row-number column. There is none without a document or a table.
    return table ? table->columnNumber(0) : nullptr;
}

// A row-number column has no entries of its own to limit the row count, so it is left out like a
// missing column. derivedColumnWithName() takes lengths only from columns that pass this test.
bool KRPointsCommand::counts(const KRColumnLink* column) { return column && !column->isRowNumberColumn(); }

int64_t KRPointsCommand::serialOf(KRColumnSelectorController& selector) const {
    KRColumnLink* c = columnOf(selector);
    // The -1 makes a cleared selection visible as a change: if the cache was built with serial 7
    // and the column is then deselected, -1 differs from 7.
    return c ? c->serialNumber() : -1;
}

int64_t KRPointsCommand::maskSerial() const { return mask_ ? mask_->serialNumber() : -1; }

std::optional<double> KRPointsCommand::number(KRNumberInputController& input) const { return input.number(); }

// The kind of the axis the command is drawn against; linear without a graph.
bool KRPointsCommand::axisIsLinear(bool xAxis) const {
    // The graph is looked up at each call, so a command moved to another axis or an axis switched
    // to another kind gets the current answer.
    auto* graph = KRCartesianGraphLink::of(insideDrawing());
    if (!graph) return true;
    auto* axis = dynamic_cast<KRDrawingCommand*>(xAxis ? graph->xAxisController(whichXAxis())
                                                       : graph->yAxisController(whichYAxis()));
    // Reached when the graph gives no such axis or one that is not a drawing command; both count
    // as linear.
    if (!axis) return true;
    return xAxis ? axis->xLinear() : axis->yLinear();
}

// The command names the values of its legend tokens and hears of chosen columns.
bool KRPointsCommand::answers(KROwnerQuestion question) const {
    // Each question accepted here goes with an override in this class: labelForTokenName(),
    // labelsFor(), newColumnSelected() and columnUsedWithScheme(). All others are left to the base
    // class.
    switch (question) {
        case KROwnerQuestion::LabelForTokenName:
        case KROwnerQuestion::LabelsFor:
        case KROwnerQuestion::NewColumnSelected:
        case KROwnerQuestion::ColumnUsedWithScheme:
            return true;
        default:
            return KRDrawingCommand::answers(question);
    }
}

// ---- small queries ----

bool KRPointsCommand::usesMask() { return mask_ && mask_->maskIsDefined(); }
bool KRPointsCommand::variesSize() { return pointSizeColumn_->somethingSelected(); }
bool KRPointsCommand::variesColor() {
    return pointColorVariable_->somethingSelected() || fillColorVariable_->somethingSelected();
}
// Compares x and y only. A changed mask, size column or error column does not show here.
bool KRPointsCommand::somethingChanged() { return serialOf(*x_) != serialX_ || serialOf(*y_) != serialY_; }
bool KRPointsCommand::clickOptionIsActive() { return clickOption_->selected() || clickOptionSet_->selected(); }

std::vector<std::string> KRPointsCommand::columnNamesExtractedFromCommand() {
    // This is the one name derivedColumnWithName() knows. It is offered only while a mask is
    // defined, though asking for it without a mask still gives an empty column.
    if (usesMask()) return {"Mask"};
    return {};
}

void KRPointsCommand::setXColumnYColumn(int64_t x, int64_t y) {
    x_->setStartingSelection(x);
    y_->setStartingSelection(y);
}

int64_t KRPointsCommand::xColumnNumber() { return x_->locationOfSelectedColumn(); }
int64_t KRPointsCommand::yColumnNumber() { return y_->locationOfSelectedColumn(); }

double KRPointsCommand::pointSizeValue() {
    const std::optional<double> n = pointSize_->number();
    if (!n) return 5;
    // The test for finite values comes before the upper limit, so an infinite size gives 4 and not
    // 1000, while 2500 gives 1000.
    if (!std::isfinite(*n) || *n <= 0) return 4;
    return std::min(*n, 1000.0);
}

double KRPointsCommand::theLineWidth() {
    const std::optional<double> n = pointLineWidth_->number();
    // Zero is accepted as a width, unlike for the marker size, where it is replaced.
    if (!n || !std::isfinite(*n) || *n < 0) return 0.5;
    return std::min(*n, 300.0);
}

bool KRPointsCommand::xIsCategories() const {
    KRColumnLink* c = columnOf(*x_);
    // A column that counts as numbers is never categories, even if it also answers yes to being
    // text. Without a column the constant is used, so there are no categories either.
    return c && !c->isNumberColumn() && c->isStringColumn();
}

bool KRPointsCommand::yIsCategories() const {
    KRColumnLink* c = columnOf(*y_);
    return c && !c->isNumberColumn() && c->isStringColumn();
}

bool KRPointsCommand::xUsesDateAxis() const {
    KRColumnLink* c = columnOf(*x_);
    return c && c->isDateColumn();
}

bool KRPointsCommand::yUsesDateAxis() const {
    KRColumnLink* c = columnOf(*y_);
    return c && c->isDateColumn();
}

int64_t KRPointsCommand::memoryUsed() const {
    // Caches that are not built add nothing. The derived columns and the groups kept from the last
    // drawing are not part of the sum.
    int64_t total = 0;
    if (cachedPoints_) total += cachedPoints_->memoryUsed();
    if (cachedRadius_) total += cachedRadius_->memoryUsed();
    if (cachedMask_) total += cachedMask_->memoryUsed();
    if (errorBars_) total += errorBars_->memoryUsed();
    if (barTypes_) total += barTypes_->memoryUsed();
    return total;
}

std::string KRPointsCommand::rowTitle() const {
    // The y column is named first, so the title reads as points of y against x.
    return titleOfKind("Points", {{"of", {y_.get()}}, {"against", {x_.get()}}});
}
