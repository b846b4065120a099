// The settings of the fit command: their defaults and keys, the menus and
// units, the document it listens to and the token labels it offers.
#include "app/Graphs/Commands/Fit/KRFitCommand.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Foundation/Views/MBGraphicView.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

// The residual graphic's view in the panel.
constexpr double kResidualWidth = 380, kResidualHeight = 150;


// Seconds of the time units a radius may be given in.
std::map<std::string, double> timeUnits() {
    // A month counts as 30 days: 30 × 86400 = 2592000 seconds. Singular and plural are separate
    // keys with equal values.
    return {{"month", 2592000}, {"months", 2592000}, {"week", 604800}, {"weeks", 604800},
            {"day", 86400},     {"days", 86400},     {"hour", 3600},   {"hours", 3600},
            {"minute", 60},     {"minutes", 60},     {"second", 1},    {"seconds", 1}};
}

std::string tokenNameOf(KRColumnLink* column) { return column ? column->displayNameForToken() : std::string(); }

// Both a missing column and a column outside any group give an empty text.
std::string groupNameOf(KRColumnLink* column) {
    KRColumnLink* group = column ? column->parentGroupColumn() : nullptr;
    return group ? group->displayNameForToken() : std::string();
}

}  // namespace

// The setting controllers stay null until createForCommandLine has made them. model() and the
// accessors dereference them without a check, so nothing may read a setting before that.
KRFitCommand::KRFitCommand() = default;

KRFitCommand::~KRFitCommand() {
    // The controller holds this command as its delegate. The link is cut first, so that tearing
    // down the list cannot call back into a half-destroyed command. It is null if
    // finishConnections never ran.
    if (specifiedFunctionController_) specifiedFunctionController_->setDelegate(nullptr);
}

// Built once and shared by all fit commands. The numbers behind the entries are the Model tags, so
// entries can be moved freely while the tags must stay. kNoFit has no entry and cannot be picked
// here.
KRMenuDescription KRFitCommand::functionTypeMenu() {
    static const auto m = KRMenuOf({{"Scale", kScale}, {"Linear", kLinear}, {"Quadratic", kQuadratic},
                                    {"Cubic", kCubic}, {"Polynomial", kPolynomial}, KRMenuEntry::separator(),
                                    {"Sum", kSum}, KRMenuEntry::separator(), {"Arbitrary", kArbitrary},
                                    KRMenuEntry::separator(), {"Exponential", kExponential}, {"Power", kPower},
                                    KRMenuEntry::separator(), {"Gaussian", kGaussian}, {"Peaks", kPeaks},
                                    KRMenuEntry::separator(), {"LOESS", kLOESS}});
    return m;
}

// The line plot's entries without "No Line" at the top; the fills without an image.
KRMenuDescription KRFitCommand::lineStyleMenu() {
    static const auto m = [] {
        // Copies the shared menu from its third entry on. The first two are dropped, so a change
        // to the top of the line plot's menu must be matched by this offset.
        std::vector<KRMenuEntry> entries(KRCommandMenus::lineStyleMenu()->begin() + 2,
                                         KRCommandMenus::lineStyleMenu()->end());
        return KRMenuOf(std::move(entries));
    }();
    return m;
}

KRMenuDescription KRFitCommand::fillMenu() {
    // The tags skip 4, since the entry for an image is left out. Closing the gap would make the
    // later entries select other fills.
    static const auto m = KRMenuOf({{"Nothing", 1}, {"Solid color", 2}, {"Pattern", 3}, {"Gradient", 5}, {"Noise", 6}});
    return m;
}

// Makes each controller with its default. Names, most menus and units follow in finishConnections,
// which dereferences these pointers and so has to come later.
void KRFitCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    xColumn_ = std::make_shared<KRColumnSelectorController>();
    // Only x may be the row number, which allows a fit against the position in the table; y and
    // the weight have to be real columns.
    xColumn_->shouldAllowRowNumberColumn();
    yColumn_ = std::make_shared<KRColumnSelectorController>();
    weightColumn_ = std::make_shared<KRColumnSelectorController>();
    lineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    // Matches lineStyleMenu, which has no "No Line" entry at its top.
    lineStyle_->setTopIsNoLine(false);
    functionType_ = std::make_shared<KRMenuInputController>(kLinear);
    // The defaults fit all rows and draw over the range of the data. The intervals given here
    // matter once the range types are switched to use them.
    fitRangeInterval_ = KRRangeInputController::initWithEverything();
    fitRangeType_ = std::make_shared<KRMenuInputController>(1);
    displayRangeInterval_ = std::make_shared<KRRangeInputController>("0,1");
    displayRangeInclude_ = std::make_shared<KRNumberListInputController>("0");
    displayRangeType_ = std::make_shared<KRMenuInputController>(1);
    legend_ = KRTokenInputController::initWithStringUsedInside("<Label>Y Label</Label> = <Label>Display</Label>", this);
    removeOutliers_ = std::make_shared<KRButtonInputController>(false);
    gaussianOffset_ = std::make_shared<KRButtonInputController>(false);
    numberOfPeaks_ = std::make_shared<KRNumberInputController>("1");
    valueErrorType_ = std::make_shared<KRMenuInputController>(1);
    peakType_ = std::make_shared<KRMenuInputController>(1);
    // The σ in this text is a parameter name, admitted in finishConnections by allowParameters.
    outlierDistance_ = std::make_shared<KRNumberInputController>("1.5\u03C3");
    sumOfEntries_ = std::make_shared<KRTextInputController>("1,x^2");
    polynomialOrder_ = std::make_shared<KRNumberInputController>("5");
    digitsInExpression_ = std::make_shared<KRNumberInputController>("6");
    // Tag 3 is the quadratic variant with its radius from the slider, so a new command smooths
    // with the slider's 0.1 while the text "0.3width" waits for a variant with a given radius.
    smoothingOptionLOESS_ = std::make_shared<KRMenuInputController>(3);
    smoothLOESSRadius_ = std::make_shared<KRNumberInputController>("0.3width");
    smoothLOESSRadiusSlider_ = std::make_shared<KRNumberSliderInputController>(0, 0.3, 0.1, "0.1");
    arbitraryExpression_ = std::make_shared<KRTextInputController>("a+b*x^2");
    guessStyle_ = std::make_shared<KRLineStyleInputController>(5);
    guessStyle_->lineWidthController()->setNumberStringDuringCreation("2");
    // Tag 2 is "Until Fitted": the guess curve shows as long as there is no fit.
    drawGuess_ = std::make_shared<KRMenuInputController>(2);
    fillType_ = std::make_shared<KRFillStyleInputController>(
        KRFillStyleInputController::kNothing, VQColor::rgb(152.0 / 255, 169.0 / 255, 234.0 / 255, 0.5));
    confidencePercentage_ = std::make_shared<KRNumberInputController>("95%");
    confidenceLineStyle_ = std::make_shared<KRLineStyleInputController>(5);
    confidenceOption_ = std::make_shared<KRMenuInputController>(1);
    maskController_ = std::make_shared<KRMaskInputController>();
}

void KRFitCommand::finishConnections() {
    // The name given with each controller is its key. Renaming one cuts the setting off from
    // anything that stores it or looks it up under the old name.
    connectWithName(xColumn_, "X");
    connectWithName(yColumn_, "Y");
    connectWithName(weightColumn_, "Weight");
    connectWithName(lineStyle_, "Line Style");
    connectWithName(functionType_, "Function Type");
    connectWithName(fitRangeInterval_, "Fit Range Interval");
    // The tags must agree with the defaults chosen in createForCommandLine and with the code that
    // branches on them; the titles are only what the user reads.
    fitRangeType_->setSharedMenuDescription(KRMenuOf({{"All Rows", 1}, {"Rows in the Interval", 2}}));
    connectWithName(fitRangeType_, "Fit Range Type");
    connectWithName(displayRangeInterval_, "Display Range Interval");
    connectWithName(displayRangeInclude_, "Display Range Include");
    displayRangeType_->setSharedMenuDescription(
        KRMenuOf({{"Range of the Data", 1}, {"The Interval", 2}, {"Data Range Extended", 3}}));
    connectWithName(displayRangeType_, "Display Range Type");
    connectWithName(legend_, "Legend");
    connectWithName(removeOutliers_, "Remove Outliers");
    connectWithName(gaussianOffset_, "Gaussian Offset");
    connectWithName(numberOfPeaks_, "Number of Peaks");
    valueErrorType_->setSharedMenuDescription(KRMenuOf({{"Absolute Errors", 1}, {"Relative Errors", 2}}));
    connectWithName(valueErrorType_, "Value Error Type");
    peakType_->setSharedMenuDescription(KRMenuOf({{"Gaussian", 1}, {"Lorentzian", 2}}));
    connectWithName(peakType_, "Type of Peak");
    connectWithName(outlierDistance_, "Outlier Distance");
    connectWithName(sumOfEntries_, "Sum of Entries");
    connectWithName(polynomialOrder_, "Polynomial Order");
    connectWithName(digitsInExpression_, "Digits in Expression");
    // Tags 1 and 2 are linear, 3 and 4 quadratic; within each pair the odd tag takes the radius
    // from the slider and the even one from the text field.
    smoothingOptionLOESS_->setSharedMenuDescription(KRMenuOf({{"Linear, Radius by Slider", 1}, {"Linear, Radius Given", 2},
                                                         {"Quadratic, Radius by Slider", 3},
                                                         {"Quadratic, Radius Given", 4}}));
    connectWithName(smoothingOptionLOESS_, "LOESS Options");
    connectWithName(smoothLOESSRadius_, "LOESS Radius");
    connectWithName(smoothLOESSRadiusSlider_, "LOESS Radius Slider");
    connectWithName(arbitraryExpression_, "Expression");
    connectWithName(guessStyle_, "Guess Style");
    drawGuess_->setSharedMenuDescription(KRMenuOf({{"Never", 1}, {"Until Fitted", 2}, {"Always", 3}}));
    connectWithName(drawGuess_, "Draw Guess");
    connectWithName(fillType_, "Fill");
    connectWithName(confidencePercentage_, "Confidence Percentage");
    connectWithName(confidenceLineStyle_, "Confidence Line Style");
    confidenceOption_->setSharedMenuDescription(KRMenuOf({{"No Band", 1}, {"Confidence Band", 2}, {"Prediction Band", 3}}));
    connectWithName(confidenceOption_, "Confidence Option");
    connectWithName(maskController_, "Mask");

    functionType_->setSharedMenuDescription(functionTypeMenu());
    lineStyle_->setSharedMenuDescription(lineStyleMenu());
    guessStyle_->setSharedMenuDescription(lineStyleMenu());
    confidenceLineStyle_->setSharedMenuDescription(lineStyleMenu());
    fillType_->setSharedMenuDescription(fillMenu());
    outlierDistance_->allowParameters({"\u03C3"});
    // The percent sign acts as a factor of 0.01, so the default "95%" reads as 0.95, inside the
    // open interval from 0 to 1 that the bands require.
    confidencePercentage_->setParameters({{"%", 0.01}});
    // Here "width" is only admitted as a name, without a value, whereas the time units come with
    // fixed factors: "2 days" stands for 172800 seconds.
    smoothLOESSRadius_->allowParameters({"width"});
    smoothLOESSRadius_->setParameters(timeUnits());
    smoothLOESSRadiusSlider_->setMinValue(0);
    smoothLOESSRadiusSlider_->setMaxValue(0.3);
    guessStyle_->lineColorController()->setInitialColorType(17);

    // The list and the residual view are made only when missing, so a second call keeps the
    // constant rows and the view already in use.
    if (!specifiedFunctionController_) specifiedFunctionController_ = VQDraggableViewsController::initWithDelegate(this);
    if (!residualGraph_) residualGraph_ = std::make_unique<MBGraphicView>(kResidualWidth, kResidualHeight);
    iconChangedFlag_ = true;
    // The base finishes last, when the controllers, their menus and the constants' list are in
    // place.
    KRDrawingCommand::finishConnections();
}

// Three parties need the document: the notices for parameter and view changes, the constant rows,
// and the base. Leaving one out would keep it on the previous document.
void KRFitCommand::setDocument(KRDocumentLink* document) {
    notices_.follow(document);
    KRConstantRows::followDocument(*this, constants(), document);
    KRDrawingCommand::setDocument(document);
}

void KRFitCommand::setXColumnYColumn(int64_t x, int64_t y) {
    xColumn_->setStartingSelection(x);
    yColumn_->setStartingSelection(y);
    // Only marks the readout of the function as out of date; no fit is run here.
    needToUpdateFunctionOutput_ = true;
}

int64_t KRFitCommand::xColumnNumber() const { return xColumn_->locationOfSelectedColumn(); }
int64_t KRFitCommand::yColumnNumber() const { return yColumn_->locationOfSelectedColumn(); }

// The graphic is recomputed only when it is switched on. Hiding it keeps the old drawing, which
// the next showing replaces.
void KRFitCommand::setResidualVisible(bool flag) {
    residualVisible_ = flag;
    if (flag) updateResidualGraphic();
}

// ---- texts ----

std::string KRFitCommand::changeParameterName(const std::string& name) {
    // The names are compared in full, so "σ_Slope" becomes "SE Slope" while any other name,
    // including one already new, passes through unchanged.
    if (name == "\u03C3_Intercept") return "SE Intercept";
    if (name == "\u03C3_Slope") return "SE Slope";
    return name;
}

// Keeps no state and leaves the given expression alone: a renamed x goes into a new expression. No
// expression gives an empty text.
std::string KRFitCommand::formulaText(const VQExpression::Ptr& expression, int digits, bool typeset,
                                      const std::optional<std::string>& xName) {
    if (!expression) return std::string();
    VQExpression::Ptr shown = expression;
    if (xName) {
        VQExpression::ReplacementMap replacements;
        replacements["x"].name = *xName;
        // Should the renaming yield nothing, the formula is still written, with its plain x.
        if (VQExpression::Ptr renamed = expression->insertValues(replacements)) shown = renamed;
    }
    const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(digits);
    // Superscript exponents and the true minus sign are set together with a column name, so
    // "Display" gets them and "Function" does not.
    if (xName) {
        formatter->setFancyExponent(true);
        formatter->setUseUnicodeMinus(true);
    }
    std::string text;
    shown->descriptionStringReturnListIndentBaseNameExtraInfo(text, nullptr, "", "f", formatter.get(), typeset);
    return text;
}

// Offers the four column labels first, then the fit's names. The asker plays no part in the
// answer.
std::vector<std::string> KRFitCommand::labelsFor(const KRDependencyBase&) {
    std::vector<std::string> names{"X Label", "Y Label", "X Group", "Y Group"};
    const std::vector<std::string> info = parameterInfo();
    if (!info.empty()) {
        // An empty name divides the column labels from the fit's names; it is added only when such
        // names follow.
        names.emplace_back();
        names.insert(names.end(), info.begin(), info.end());
    }
    return names;
}

// Works by exclusion: whatever is not one of these six texts counts as a number, including the
// constants of an expression, whose names cannot be known here.
bool KRFitCommand::propertyIsANumber(const std::string& label) {
    return label != "X Label" && label != "Y Label" && label != "X Group" && label != "Y Group" &&
           label != "Function" && label != "Display";
}

platform::PropertyList KRFitCommand::labelForTokenName(const std::string& label) {
    // The four column labels need only the selected columns, so they are answered without starting
    // a fit.
    if (label != "X Label" && label != "Y Label" && label != "X Group" && label != "Y Group") updateCache();
    return labelInForce(label);
}

// Answers in steps: column labels, then the two formula labels, then the named values. Without a
// result, only the column labels have an answer.
platform::PropertyList KRFitCommand::labelInForce(const std::string& label) const {
    using platform::PropertyList;
    if (label == "X Label") return PropertyList::string(tokenNameOf(xColumn_->selectedColumn()));
    if (label == "Y Label") return PropertyList::string(tokenNameOf(yColumn_->selectedColumn()));
    if (label == "X Group") return PropertyList::string(groupNameOf(xColumn_->selectedColumn()));
    if (label == "Y Group") return PropertyList::string(groupNameOf(yColumn_->selectedColumn()));
    const KRFitResult* fit = resultInForce();
    if (!fit) return PropertyList();
    const int digits = howManyDigitsInExpression_;
    if (label == "Function" || label == "Display") {
        // The polynomial hands out its stored display text for "Function"; its "Display" still
        // goes through the expression below.
        if (label == "Function" && model() == kPolynomial) return PropertyList::string(fit->display);
        // Local regression has no single formula, so its name stands in. Any other fit without an
        // expression gives an empty answer.
        if (!fit->expression) return model() == kLOESS ? PropertyList::string("LOESS") : PropertyList();
        KRColumnLink* x = xColumn_->selectedColumn();
        // "Function" keeps the letter x. "Display" writes the x column's name instead, and falls
        // back to the same text when no column is selected.
        if (label == "Function" || !x) return PropertyList::string(formulaText(fit->expression, digits, true));
        return PropertyList::string(formulaText(fit->expression, digits, true, x->displayNameForToken()));
    }
    if (std::optional<double> value = fit->number(label)) return PropertyList::real(*value);
    return PropertyList();
}

std::map<std::string, std::string> KRFitCommand::parameterDictionary() {
    // A fit needs both columns. With one missing there is nothing to bring up to date, and the
    // texts below hold just the label of the column that is there.
    if (xColumn_->selectedColumn() && yColumn_->selectedColumn()) updateCache();
    return parameterTextsInForce();
}

std::map<std::string, std::string> KRFitCommand::parameterTextsInForce() const {
    std::map<std::string, std::string> texts;
    KRColumnLink* x = xColumn_->selectedColumn();
    KRColumnLink* y = yColumn_->selectedColumn();
    // The order of these tests lets a lone column still give its label: only x gives "X Label",
    // only y gives "Y Label", and neither gives an empty map.
    if (x) texts["X Label"] = x->displayNameForToken();
    if (!y) return texts;
    texts["Y Label"] = y->displayNameForToken();
    if (!x) return texts;
    const KRFitResult* fit = resultInForce();
    if (!fit) {
        // Both columns are chosen but no result exists, so the reader gets a message in place of
        // the formula.
        texts["Function"] = KRFitResult::kNotPossible;
        return texts;
    }
    // A value may be a number or a text; texts are passed on as they are. Numbers take the
    // formatter's standard conversion, while "Digits in Expression" applies to the formula only.
    for (const auto& [name, value] : fit->parameterValues)
        texts[name] = std::holds_alternative<double>(value) ? VQNumberFormatter::convert(std::get<double>(value))
                                                            : std::get<std::string>(value);
    // Without an expression the entry is still set, to an empty text, so the key exists whenever
    // both columns are selected.
    texts["Function"] = fit->expression ? formulaText(fit->expression, howManyDigitsInExpression_, false) : "";
    return texts;
}

std::string KRFitCommand::rowTitle() const {
    return titleOfKind("Fit", {{"of", {yColumn_.get()}}, {"against", {xColumn_.get()}}});
}
