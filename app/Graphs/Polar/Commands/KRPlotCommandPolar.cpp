// The settings of the polar plot: defaults, how they are attached, and what
// a change of one of them drops.
#include "app/Graphs/Polar/Commands/KRPlotCommandPolar.h"

#include <cmath>
#include <initializer_list>

#include "app/Graphs/Commands/Shared/KRPlotSliders.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRCanvasSettings.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Graphs/Commands/Shared/KRPlotNothingDrawn.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/2D/Containers/VQContainerPointCollection2D.h"

namespace {
std::shared_ptr<KRColumnSelectorController> columnSelector() { return std::make_shared<KRColumnSelectorController>(); }
// The tag is the starting choice. The menu itself is attached in finishConnections(), and the
// menus defined below all contain the tag 1 used as default.
std::shared_ptr<KRMenuInputController> menuAt(int32_t tag) { return std::make_shared<KRMenuInputController>(tag); }

const KRMenuEntry kSep = KRMenuEntry::separator();

// The error bars' sizes; the command's own menu.
KRMenuDescription errorStyleMenu() {
    // Tags do not follow the menu order: "Tiny Bars" is 7 yet stands above "Small Bars" with 2.
    // Code compares tags, such as 1 for no error bars, so an entry that is moved or renamed must
    // keep its number.
    static const auto m = KRMenuOf({{"No Error", 1}, kSep, {"No Bars", 5}, {"Tiny Bars", 7}, {"Small Bars", 2},
                                    {"Medium Bars", 3}, {"Wide Bars", 4}, kSep, {"Single Line", 6}});
    return m;
}
// The menus the panel brings; only their tags have meaning to the command.
KRMenuDescription fillMethodMenu() {
    // The gap between 3 and 10 carries meaning: drawIcon() treats a tag below 10 as a fill to a
    // column, so a further column method needs a number below 10.
    static const auto m = KRMenuOf({{"Fill to column", 1}, {"Only where above column", 2},
                                    {"Only where below column", 3}, kSep, {"Fill to centre", 10}});
    return m;
}
KRMenuDescription stepTypeMenu() {
    static const auto m = KRMenuOf({{"Theta then R", 1}, {"R then Theta", 2}, {"Centred", 3}});
    return m;
}
KRMenuDescription splineTypeMenu() {
    // With a single entry, the choice stays at the 1 given by createForCommandLine().
    static const auto m = KRMenuOf({{"Default", 1}});
    return m;
}
KRMenuDescription legendPositionMenu() {
    static const auto m = KRMenuOf({{"In the legend", 1}, {"Not in the legend", 2}});
    return m;
}
KRMenuDescription errorTypeMenu() {
    // One description serves both the theta and the r error type.
    static const auto m = KRMenuOf({{"Symmetric", 1}, {"Separate negative", 2}});
    return m;
}
}  // namespace

// Leaves the setting pointers null. createForCommandLine() has to run before methods that read a
// setting, since most of them dereference without a check.
KRPlotCommandPolar::KRPlotCommandPolar() = default;
KRPlotCommandPolar::~KRPlotCommandPolar() = default;

// Makes the settings with their defaults only. Their names, menus and length values come in
// finishConnections(), which has to follow.
void KRPlotCommandPolar::createForCommandLine() {
    KRDrawingCommandPolar::createForCommandLine();
    thetaColumn_ = columnSelector();
    rColumn_ = columnSelector();
    lineStyle_ = std::make_shared<KRLineStyleInputController>(2);
    pointStyle_ = menuAt(1);
    // An expression, not a number: the name "point" gets its value in finishConnections(), so
    // inside a drawing with style settings the default follows the style's marker size.
    pointSize_ = std::make_shared<KRNumberInputController>("point");
    pointColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(0, 0, 0));
    fillType_ = std::make_shared<KRFillStyleInputController>(
        1, VQColor::rgb(0.596078431372549, 0.6627450980392157, 0.9176470588235294, 1));
    fillMethod_ = menuAt(1);
    betweenR_ = columnSelector();
    legend_ = KRTokenInputController::initWithStringUsedInside("<Label>Y Label</Label> vs <Label>X Label</Label>", this);
    legendPosition_ = menuAt(1);
    errorStyle_ = menuAt(1);
    errorColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 0, 0));
    errorBarSize_ = std::make_shared<KRNumberInputController>("pen");
    errorNegTheta_ = columnSelector();
    errorPosTheta_ = columnSelector();
    errorNegR_ = columnSelector();
    errorPosR_ = columnSelector();
    errorThetaType_ = menuAt(1);
    errorRType_ = menuAt(1);
    labels_ = columnSelector();
    // Takes the raw pointer of labels_, so labels_ has to be made first; with the two lines
    // swapped the formatter would be given null.
    labelFormatter_ = KRLabelFormatter::initForCommandLineWithColumn(labels_.get());
    // Two expressions in one text, matching the limit of one to two numbers set in
    // finishConnections().
    labelsOffset_ = std::make_shared<KRNumberListInputController>("point,point");
    labelFont_ = std::make_shared<KRFontInputController>(4);
    stepType_ = menuAt(1);
    lineType_ = menuAt(1);
    splineType_ = menuAt(1);
    bridgeGaps_ = std::make_shared<KRButtonInputController>(false);
    mask_ = std::make_shared<KRMaskInputController>();
}

void KRPlotCommandPolar::finishConnections() {
    // Null outside a drawing, and also when the drawing returns no style settings; the lambda
    // below then leaves out "pen" and "point".
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    // Gives a length input the names its expression may use. It is generic because it serves
    // number inputs as well as the number list of the labels offset. withPoint is false for the
    // error bar size, whose default is written in "pen" alone.
    auto lengths = [&](auto& input, bool withPoint) {
        if (style) {
            input->setParameterUsingInput("pen", style->mainLineWidth());
            if (withPoint) input->setParameterUsingInput("point", style->markerSize());
        }
        input->setParameters(KRCanvasSettings::knownLengthConstants());
    };
    // These names are the keys by which the base restores the settings, and they differ from the
    // members: thetaColumn_ is "X", rColumn_ is "Y" and lineType_ is "Connections". A changed name
    // would no longer find the value in a stored document.
    connectWithName(thetaColumn_, "X");
    connectWithName(rColumn_, "Y");
    connectWithName(lineStyle_, "Line Style");
    connectWithName(pointStyle_, "Point Style");
    // Comes before the input is connected, so its expression already has values for its names at
    // that point. The other two lengths() calls keep the same order.
    lengths(pointSize_, true);
    connectWithName(pointSize_, "Point Size");
    connectWithName(pointColor_, "Point Fill Color");
    connectWithName(fillType_, "Fill");
    connectWithName(fillMethod_, "Fill Method");
    connectWithName(betweenR_, "Between");
    connectWithName(legend_, "Legend");
    connectWithName(legendPosition_, "Legend Position");
    connectWithName(errorStyle_, "Error Style");
    connectWithName(errorColor_, "Error Color");
    lengths(errorBarSize_, false);
    connectWithName(errorBarSize_, "Error Bar Size");
    connectWithName(errorNegTheta_, "Negative Theta Error");
    connectWithName(errorPosTheta_, "Positive Theta Error");
    connectWithName(errorNegR_, "Negative R Error");
    connectWithName(errorPosR_, "Positive R Error");
    connectWithName(errorThetaType_, "Theta Error Type");
    connectWithName(errorRType_, "R Error Type");
    connectWithName(labelFormatter_, "Label Formatter");
    connectWithName(labels_, "Labels");
    lengths(labelsOffset_, true);
    connectWithName(labelsOffset_, "Labels Offset");
    connectWithName(labelFont_, "Label Font");
    connectWithName(stepType_, "Step Type");
    connectWithName(lineType_, "Connections");
    connectWithName(splineType_, "Spline Type");
    connectWithName(bridgeGaps_, "Bridge Gaps");
    connectWithName(mask_, "Mask");

    // Theta, r and the labels may use the row number in place of a column. The fill and error
    // selectors are not given this choice here.
    for (KRColumnSelectorController* c : {thetaColumn_.get(), rColumn_.get(), labels_.get()}) c->shouldAllowRowNumberColumn();
    labels_->shouldAllowStringColumns();
    lineStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    pointStyle_->setSharedMenuDescription(KRCommandMenus::pointStyleMenu());
    pointColor_->shouldAllowNoColor();
    pointColor_->setInitialColorType(2);
    fillType_->setSharedMenuDescription(KRCommandMenus::fillMenu());
    errorColor_->setInitialColorType(17);
    labelsOffset_->setMinNumberMaxNumber(1, 2);
    // The tag 4 is the one labelFont_ was created with, so the two have to change together.
    labelFont_->setDefaultTagMenuDescription(4, KRCommandMenus::plotLabelFontMenu());
    lineType_->setSharedMenuDescription(KRCommandMenus::connectionsMenu());
    errorStyle_->setSharedMenuDescription(errorStyleMenu());
    fillMethod_->setSharedMenuDescription(fillMethodMenu());
    stepType_->setSharedMenuDescription(stepTypeMenu());
    splineType_->setSharedMenuDescription(splineTypeMenu());
    legendPosition_->setSharedMenuDescription(legendPositionMenu());
    errorThetaType_->setSharedMenuDescription(errorTypeMenu());
    errorRType_->setSharedMenuDescription(errorTypeMenu());
    rBarRange_ = VQBoundingRangeCreateInvalid();
    // Needs the marker and line style settings with their menus in place. Without a row or mini
    // panel its only effect is on the line style.
    updatePointStyleVisibility();
    updateErrorView();
    plotIconChanged_ = true;
    // The base comes last here, after every setting is connected, whereas in
    // createForCommandLine() it comes first.
    KRDrawingCommandPolar::finishConnections();
}

void KRPlotCommandPolar::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    // The base goes first because the calls below derive their state from the settings; run
    // earlier, they would follow the defaults instead of the restored values.
    KRDrawingCommandPolar::fillFromPropertyListDataFile(list, file);
    if (labelFormatter_) labelFormatter_->updateView();
    updatePointStyleVisibility();
    updateErrorView();
    plotIconChanged_ = true;
}

void KRPlotCommandPolar::setThetaColumnRColumn(int64_t theta, int64_t r) {
    thetaColumn_->setStartingSelection(theta);
    rColumn_->setStartingSelection(r);
}

double KRPlotCommandPolar::pointSizeValue() {
    const std::optional<double> size = pointSize_->number();
    // No number gives 5; 0, -3 and infinity give 4; 0.5 stays 0.5; and 450 becomes 300. The test
    // for finite values has to precede std::min, which would return a NaN first argument
    // unchanged.
    if (!size) return 5;
    if (!std::isfinite(*size) || *size <= 0) return 4;
    return std::min(*size, 300.0);
}

bool KRPlotCommandPolar::usesMask() const { return mask_->maskIsDefined(); }

VQBoundingRange KRPlotCommandPolar::rangeOfSliderFor(KRNumberInputController& input) {
    // The helper is built anew for each call and gets the addresses of the two inputs that have
    // limits of their own, so it can tell which one is asking.
    return KRPlotSliders{pointSize_.get(), errorBarSize_.get()}.range(input);
}

double KRPlotCommandPolar::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange&,
                                                               double proposed) {
    // The range passed in is not used: the snapping depends only on which input asks and on the
    // proposed value.
    return KRPlotSliders{pointSize_.get(), errorBarSize_.get()}.value(input, proposed);
}

void KRPlotCommandPolar::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // While "No Error" is chosen, a change of one of the listed settings ends here: no cache is
    // dropped, and neither the panel nor the base hears of it. A new error colour with tag 1 has
    // no effect, but with tag 3 it runs through to the base.
    if (errorStyle_->whichTagSelected() == 1)
        for (KRDependencyBase* e : std::initializer_list<KRDependencyBase*>{
                 errorPosTheta_.get(), errorNegTheta_.get(), errorPosR_.get(), errorColor_.get(), errorBarSize_.get()})
            if (supplier == e) return;
    for (KRDependencyBase* g : std::initializer_list<KRDependencyBase*>{
             lineType_.get(), mask_.get(), bridgeGaps_.get(), splineType_.get(), fillMethod_.get(), stepType_.get()})
        if (supplier == g) {
            // Going back to -1, the initial value, makes the next comparison of serials fail. The
            // column serials alone would miss such a change: switching the step type from 1 to 2
            // leaves both columns as they were, and the old plot would still look current. Nothing
            // is rebuilt here; that waits for valueRangeLinear().
            serialTheta_ = serialR_ = serialFillTo_ = -1;
            cachedPlot_.reset();
            // The thinned copy is made from the cached plot, so it has to go with it, or a large
            // plot would still be drawn in its old shape.
            sparsifiedCachedPlot_.reset();
        }
    // Precedes the base call, so the panel model and the icon already match the new setting when
    // the base deals with the change.
    panelPartsFollow(supplier);
    KRDrawingCommandPolar::entryChangedAlreadySentFor(supplier, visited);
}

bool KRPlotCommandPolar::drawsNothing() const {
    // Tag 1 of the point style means no marker. Error bars do not count: with wide bars chosen but
    // no line, marker, fill or labels, the result is still true.
    return !lineStyle_->lineStyleSpecified() && pointStyle_->whichTagSelected() == 1 && !fillType_->fillSpecified() &&
           labels_->nothingSelected();
}

void KRPlotCommandPolar::validateMenuForInputTagWasSelected(platform::ActionSender*, KRMenuInputController& input,
                                                            int32_t) {
    // drawsNothing() is evaluated at the call, so it reflects the settings as they stand after the
    // choice. The sender and the previous tag play no part.
    KRPlotNothingDrawn::afterMenuChange(input, *pointStyle_, *lineStyle_, *fillType_, drawsNothing());
}
