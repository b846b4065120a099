// The settings of the line plot: their defaults, how they are attached and
// read back (older keys converted), and what a change of one of them drops.
#include "app/Graphs/Commands/Shared/KRGraphicFillTakeOver.h"
#include "app/Graphs/Commands/Shared/KROldPlotKeys.h"
#include "app/Graphs/Commands/LinePlot/KRPlotCommand.h"

#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStoredValueInputController.h"
#include "app/Settings/InputControllers/KRYAxisSelectorController.h"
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
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Graphs/Commands/Shared/KRPlotNothingDrawn.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

// The point commands' error styles, and 10: the bars kept in the ranges but not drawn.
KRMenuDescription errorStyleMenu() {
    // The lambda runs on the first call and later calls return the same description. The shared
    // point menu's entries are copied into a vector first, so the separator and tag 10 are added
    // to the copy and the point commands' own menu keeps its entries.
    static const KRMenuDescription menu = [] {
        std::vector<KRMenuEntry> styles = *KRCommandMenus::pointErrorStyleMenu();
        styles.push_back(KRMenuEntry::separator());
        styles.push_back({"Ranges Only", 10});
        return KRMenuOf(std::move(styles));
    }();
    return menu;
}
std::shared_ptr<KRColumnSelectorController> columnSelector() { return std::make_shared<KRColumnSelectorController>(); }
std::shared_ptr<KRMenuInputController> menuAt(int32_t tag) { return std::make_shared<KRMenuInputController>(tag); }
}  // namespace

// Makes the controllers with their starting values; the number given to menuAt is the menu's
// starting tag. finishConnections dereferences these pointers without a test, so this has to run
// before it, and a new setting needs a line in both.
void KRPlotCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = menuAt(1);
    xColumn_ = columnSelector();
    yColumn_ = columnSelector();
    lineStyle_ = std::make_shared<KRLineStyleInputController>(2);
    // Tag 1 is the marker that drawsNothing counts as none, so with untouched markers the plot
    // relies on its line, fill or labels to show.
    pointStyle_ = menuAt(1);
    // The default is a name, not a number: connectLength has to supply "point" before the text can
    // be worked out as a size. The same goes for "pen" in the error bar size.
    pointSize_ = std::make_shared<KRNumberInputController>("point");
    pointColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0));
    fillType_ = std::make_shared<KRFillStyleInputController>(
        1, VQColor::rgb(152.0 / 255, 169.0 / 255, 234.0 / 255, 0.5));
    // Tag 1 is below 10, so a new plot fills along x; the spline code reads the same tag to choose
    // the direction a smooth line runs in.
    fillMethod_ = menuAt(1);
    betweenY_ = columnSelector();
    betweenX_ = columnSelector();
    betweenYAxis_ = std::make_shared<KRYAxisSelectorController>();
    legend_ = KRTokenInputController::initWithStringUsedInside("<Label>Y Label</Label>", this);
    legendPosition_ = menuAt(1);
    errorStyle_ = menuAt(1);
    errorColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 0, 0));
    errorFillColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 1));
    errorBarSize_ = std::make_shared<KRNumberInputController>("pen");
    errorNegX_ = columnSelector();
    errorPosX_ = columnSelector();
    errorNegY_ = columnSelector();
    errorPosY_ = columnSelector();
    errorXType_ = menuAt(1);
    errorYType_ = menuAt(1);
    offset_ = std::make_shared<KRPointInputController>("0,0");
    crop_ = KRRangeInputController::initWithEverything();
    labels_ = columnSelector();
    // The formatter is handed the plain pointer of the labels column, so labels_ has to be made
    // first.
    labelFormatter_ = KRLabelFormatter::initForCommandLineWithColumn(labels_.get());
    labelsOffset_ = std::make_shared<KRNumberListInputController>("point");
    labelFont_ = std::make_shared<KRFontInputController>(4);
    labelBackground_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 1));
    stepType_ = menuAt(1);
    lineType_ = menuAt(1);
    lineJoin_ = menuAt(1);
    splineType_ = menuAt(1);
    bridgeGaps_ = std::make_shared<KRButtonInputController>(false);
    showInHover_ = std::make_shared<KRButtonInputController>(true);
    connectionType_ = menuAt(1);
    mask_ = std::make_shared<KRMaskInputController>();
    sparsifyPointOption_ = menuAt(1);
    // The stride has a value from the start, but it belongs to tag 2 of the option above, which
    // starts at tag 1, "Every Point".
    sparsifyPointStride_ = std::make_shared<KRNumberInputController>("2");
}

// A length: "pen" (and "point") follow the style sheet, the canvas units are known.
template <class Input>
void KRPlotCommand::connectLength(const std::shared_ptr<Input>& input, const std::string& name, bool withPoint) {
    // Without a drawing, or in one without a style command, "pen" and "point" are not tied to the
    // style sheet here and the input gets the canvas units alone.
    if (KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr) {
        input->setParameterUsingInput("pen", style->mainLineWidth());
        if (withPoint) input->setParameterUsingInput("point", style->markerSize());
    }
    // The names are handed over before connectWithName, so a text such as "point" has its units by
    // the time the controller is attached.
    input->setParameters(KRCanvasSettings::knownLengthConstants());
    connectWithName(input, name);
}

// Attaches the controllers under their setting names, then gives them menus and limits. The names
// are also keys elsewhere: topSettingNames lists "X", "Y", "Line Style" and the point settings by
// the same strings, so a name changed here has to change there too.
void KRPlotCommand::finishConnections() {
    connectWithName(xColumn_, "X");
    connectWithName(yColumn_, "Y");
    connectWithName(lineStyle_, "Line Style");
    connectWithName(pointStyle_, "Point Style");
    connectLength(pointSize_, "Point Size", true);
    connectWithName(pointColor_, "Point Fill Color");
    connectWithName(fillType_, "Fill");
    connectWithName(fillMethod_, "Fill Method");
    connectWithName(betweenY_, "Between");
    connectWithName(betweenX_, "Between X");
    connectWithName(betweenYAxis_, "Between Which Axis");
    connectWithName(legend_, "Legend");
    connectWithName(legendPosition_, "Legend Position");
    connectWithName(errorStyle_, "Error Style");
    connectWithName(errorColor_, "Error Color");
    connectWithName(errorFillColor_, "Error Fill Color");
    // The error bar size is measured in pens: false leaves "point" untied to the style's marker
    // size, unlike the point size and the two offsets.
    connectLength(errorBarSize_, "Error Bar Size", false);
    connectWithName(errorNegX_, "Negative X Error");
    connectWithName(errorPosX_, "Positive X Error");
    connectWithName(errorNegY_, "Negative Y Error");
    connectWithName(errorPosY_, "Positive Y Error");
    connectWithName(errorXType_, "X Error Type");
    connectWithName(errorYType_, "Y Error Type");
    connectLength(offset_, "Offset", true);
    connectWithName(crop_, "Crop");
    connectWithName(labelFormatter_, "Label Formatter");
    connectWithName(labels_, "Labels");
    connectLength(labelsOffset_, "Labels Offset", true);
    connectWithName(labelFont_, "Label Font");
    connectWithName(labelBackground_, "Label Background");
    connectWithName(stepType_, "Step Type");
    connectWithName(lineType_, "Connections");
    connectWithName(lineJoin_, "Line Join");
    connectWithName(splineType_, "Spline Type");
    connectWithName(bridgeGaps_, "Bridge Gaps");
    connectWithName(showInHover_, "Show in Hover");
    connectWithName(connectionType_, "Connection Type");
    connectWithName(mask_, "Mask");
    connectWithName(sparsifyPointOption_, "Sparsify Points");
    connectWithName(sparsifyPointStride_, "Sparsify Points Stride");

    // The data columns and the labels may be row numbers or text. The between and error columns
    // are left out of this loop and keep the selector's own rules.
    for (KRColumnSelectorController* c : {xColumn_.get(), yColumn_.get(), labels_.get()}) {
        c->shouldAllowRowNumberColumn();
        c->shouldAllowStringColumns();
    }
    lineStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    lineStyle_->setHideInlineFieldForNoLine(false);
    pointStyle_->setSharedMenuDescription(KRCommandMenus::pointStyleMenu());
    pointColor_->shouldAllowNoColor();
    pointColor_->setInitialColorType(2);
    fillType_->setSharedMenuDescription(KRCommandMenus::fillMenu());
    errorColor_->setInitialColorType(17);
    errorFillColor_->shouldAllowNoColor();
    errorFillColor_->setInitialColorType(24);
    labelsOffset_->setMinNumberMaxNumber(1, 2);
    // The 4 is the same number the font controller was constructed with in createForCommandLine;
    // keep the two in step.
    labelFont_->setDefaultTagMenuDescription(4, KRCommandMenus::plotLabelFontMenu());
    labelBackground_->shouldAllowNoColor();
    labelBackground_->setInitialColorType(-1);
    lineType_->setSharedMenuDescription(KRCommandMenus::connectionsMenu());
    // The titles of the menus whose tags alone the drawing reads.
    const KRMenuEntry sep = KRMenuEntry::separator();
    // Pointers to members let one static table, built on the first call, serve all line plots; the
    // loop below applies it to this command. The tags carry meaning: fill methods below 10 run
    // along x and those above 10 along y, so "Only Where Right" (12) makes the spline run along y.
    // A new fill method has to take a tag on the proper side of 10.
    static const std::pair<std::shared_ptr<KRMenuInputController> KRPlotCommand::*, KRMenuDescription> menus[] = {
        {&KRPlotCommand::fillMethod_,
         KRMenuOf({{"Fill to Column", 1}, {"Only Where Above", 2}, {"Only Where Below", 3}, sep,
                   {"Fill Across to Column", 11}, {"Only Where Right", 12}, {"Only Where Left", 13}})},
        {&KRPlotCommand::stepType_, KRMenuOf({{"Across, Then Up", 1}, {"Up, Then Across", 2}, {"Centred", 3}})},
        {&KRPlotCommand::splineType_, KRMenuOf({{"Natural", 1}, {"Approximated Ends", 2}})},
        {&KRPlotCommand::connectionType_,
         KRMenuOf({{"Consecutive Points", 1}, {"Only Where X Increases", 2}, {"Only Where X Decreases", 3}})},
        {&KRPlotCommand::lineJoin_, KRMenuOf({{"Mitred", 1}, {"Bevelled", 2}, {"Rounded", 3}})},
        {&KRPlotCommand::legendPosition_, KRMenuOf({{"In the Legend", 1}, {"Beside the Last Point", 2}})},
        {&KRPlotCommand::sparsifyPointOption_, KRMenuOf({{"Every Point", 1}, {"Every n-th Point", 2}})},
        {&KRPlotCommand::errorStyle_, errorStyleMenu()},
        {&KRPlotCommand::errorXType_, KRCommandMenus::errorTypeMenu()},
        {&KRPlotCommand::errorYType_, KRCommandMenus::errorTypeMenu()},
    };
    for (const auto& [menu, items] : menus) (this->*menu)->setSharedMenuDescription(items);
    // The ranges of the error bars start out invalid, which stands for "no extent known" until
    // bars have been measured.
    xBarRange_ = yBarRange_ = VQBoundingRangeCreateInvalid();
    KRDrawingCommand::finishConnections();
}

// Old keys are converted before the base class reads the list, so the settings meet current names
// alone. An old graphic fill comes back separately through graphicFill.
void KRPlotCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    platform::PropertyList graphicFill;
    const platform::PropertyList converted = KROldPlotKeys::convertOldPropertyList(list, &graphicFill);
    // The old graphic fill is kept for updateIfNeeded, which takes it over later. A list without
    // one leaves storedForUpdate_ as it was.
    if (!graphicFill.isNone()) storedForUpdate_ = graphicFill;
    KRDrawingCommand::fillFromPropertyListDataFile(converted, file);
    refreshViews();
}

void KRPlotCommand::updateIfNeeded() {
    KRDrawingCommand::updateIfNeeded();
    // An old graphic fill that names a file becomes an anchored image before
    // this command; any other is written back as it was read.
    KRGraphicFillTakeOver::takeOverGraphicFill(storedForUpdate_, *this);
}

void KRPlotCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    // The formatter's view is refreshed after the base class has made the connections, as it
    // depends on the labels column.
    if (labelFormatter_) labelFormatter_->updateView();
}

void KRPlotCommand::setAxisWithXCountYCount(int64_t xCount, int64_t yCount) {
    KRDrawingCommand::setAxisWithXCountYCount(xCount, yCount);
    // The axis of the "Between" column is a second axis selector beside the plot's own, so it has
    // to be told the counts here. It picks a y axis and needs no x count.
    betweenYAxis_->setAxisWithYCount(yCount);
}

void KRPlotCommand::newNumberOfYAxisControllers(int64_t count) {
    KRDrawingCommand::newNumberOfYAxisControllers(count);
    betweenYAxis_->newNumberOfYAxisControllers(count);
}

// Forgets the geometry worked out from the columns: the joined, thinned and filled paths with
// their second derivatives. The serials go to -1 so that they no longer stand for the columns the
// caches were built from.
void KRPlotCommand::dropGeometryCaches() {
    serialX_ = serialY_ = serialFillTo_ = -1;
    fillCacheCurrent_ = false;
    cachedPlot_.reset();
    cachedSecondDerivatives_.reset();
    sparsifiedCachedPlot_.reset();
    cachedFilledPath_.reset();
    cachedFilledSecondDerivative_.reset();
}

void KRPlotCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // A command already visited in this round of notifications stops here, so a change that
    // arrives by two routes is handled once.
    if (visited.contains(this)) return;
    if (errorStyle_->whichTagSelected() == 1) {
        for (KRDependencyBase* e : std::initializer_list<KRDependencyBase*>{
                 errorPosX_.get(), errorNegY_.get(), errorPosY_.get(), errorColor_.get(), errorFillColor_.get(),
                 errorBarSize_.get()})
            if (supplier == e) return;
    }
    // These settings shape the path itself or what is placed along it, so the cached geometry is
    // dropped. Colours and the line style are not in the list: a change of colour redraws with the
    // same geometry.
    for (KRDependencyBase* g : std::initializer_list<KRDependencyBase*>{
             lineType_.get(), mask_.get(), offset_.get(), bridgeGaps_.get(), connectionType_.get(),
             splineType_.get(), fillMethod_.get(), stepType_.get(), crop_.get(), labelsOffset_.get(), labels_.get(),
             legendPosition_.get()})
        if (supplier == g) dropGeometryCaches();
    // A size or a stride is read while drawing; the cache says what cannot be read, or stops saying it.
    for (const KRNumberInputController* size : {pointSize_.get(), errorBarSize_.get(), sparsifyPointStride_.get()})
        if (supplier == size && (size->fieldInvalid() || hasErrorExplanation())) dropGeometryCaches();
    // The icon and the panel follow the settings they show.
    forceIconUpdate();
    // Marker and line style decide which other settings show in the panel, so the panel's model is
    // brought up to date before the change is passed on.
    if (supplier == pointStyle_.get() || supplier == lineStyle_.get()) updatePointStyleVisibility();
    if (supplier == errorStyle_.get()) updateErrorView();
    // The base class comes last, so whatever it notifies finds the caches already dropped and the
    // icon marked.
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

bool KRPlotCommand::drawsNothing() const {
    // Error bars are not asked about: with no line, marker 1, no fill and no labels the answer is
    // true even if an error style is chosen.
    return lineStyle_->whichLineStyle() <= 1 && pointStyle_->whichTagSelected() == 1 && !fillType_->fillSpecified() &&
           labels_->nothingSelected();
}

void KRPlotCommand::validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                                       int32_t previousTag) {
    // drawsNothing() is worked out before the helper runs, so it describes the settings just after
    // the user's menu change.
    KRPlotNothingDrawn::afterMenuChange(input, *pointStyle_, *lineStyle_, *fillType_, drawsNothing());
}
