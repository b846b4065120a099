// The settings of the histogram: their defaults and keys in the order they
// are connected, the menus the command builds, and small queries.
#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"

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
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/Menu.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

// The titles belong to the settings view; these serve the context menu and
// the panels without one. The tags are what the command acts on.
KRMenuDescription KRHistogramCommand::barTypeMenu() {
    // Built on the first call and shared by all histograms afterwards, as are the other menus
    // below, so the description must not depend on a single command's state.
    static const auto m = KRMenuOf({{"Line", kLine},
                                    {"Steps", kSteps},
                                    {"Bars", kSeparate},
                                    {"Spaced Bars", kSpaced},
                                    {"Left Half Bars", kLeftHalf},
                                    {"Right Half Bars", kRightHalf},
                                    KRMenuEntry::separator(),
                                    {"Smooth", kSmooth},
                                    {"None", kNoBars}});
    return m;
}
KRMenuDescription KRHistogramCommand::orientationMenu() {
    // Tag 1 puts the values on x and the counts on y; tag 2 exchanges them. The axis hints, the
    // date axis queries and valueAxisIsLinear compare with these numbers directly.
    static const auto m = KRMenuOf({{"Values along x", 1}, {"Values along y", 2}});
    return m;
}
KRMenuDescription KRHistogramCommand::spacingMenu() {
    // Tag 4 does more than choose the bins: valueAxisIsLinear then answers false, and values at or
    // below 0 are no longer collected.
    static const auto m = KRMenuOf({{"Automatic", 1}, {"Centered", 2}, {"Aligned", 3}, {"Logarithmic", 4},
                                    {"Calendar", 5}});
    return m;
}
KRMenuDescription KRHistogramCommand::unitsMenu() {
    // Only tag 1 leads to whole-number axes. Tags 1 and 4 together with smooth bars bring up the
    // hint in validateMenuForInputTagWasSelected.
    static const auto m = KRMenuOf({{"Counts", 1}, {"Density", 2}, {"Probability", 3}, {"Percent", 4}});
    return m;
}
KRMenuDescription KRHistogramCommand::cdfMenu() {
    static const auto m = KRMenuOf({{"Plain", 1}, {"Cumulative", 2}, {"1 - Cumulative", 3}});
    return m;
}
KRMenuDescription KRHistogramCommand::widthOptionMenu() {
    // Tag 1 makes computeGaussianWidth read the slider; with tag 2 it reads the field, and
    // settingProblem checks that text when the bars are smooth.
    static const auto m = KRMenuOf({{"Slider", 1}, {"Field", 2}});
    return m;
}
KRMenuDescription KRHistogramCommand::dateStepMenu() {
    // The tags are not consecutive, so an entry's place in the menu cannot be used as its tag.
    static const auto m = KRMenuOf({{"Years", 1}, {"Quarters", 2}, {"Months", 3}, KRMenuEntry::separator(),
                                    {"Weeks from Sunday", 10}, {"Weeks from Monday", 11}, {"Days", 20}, {"Hours", 30},
                                    {"Minutes", 40}, {"Seconds", 50}});
    return m;
}

KRHistogramCommand::KRHistogramCommand() = default;
KRHistogramCommand::~KRHistogramCommand() = default;

std::shared_ptr<KRHistogramCommand> KRHistogramCommand::createNewFor(DataDocumentDrawing* graph) {
    return DataDrawingCommand::createNewFor<KRHistogramCommand>(graph);
}

// Creates the inputs with their defaults. This has to happen before finishConnections, which
// dereferences them to attach menus and connect names.
void KRHistogramCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    data_ = std::make_shared<KRColumnSelectorController>();
    weight_ = std::make_shared<KRColumnSelectorController>();
    hoverNames_ = std::make_shared<KRColumnSelectorController>();
    // Names shown on hovering may be text or plain row numbers, so this selector is opened to
    // both, unlike the ones for data and weight.
    hoverNames_->shouldAllowStringColumns();
    hoverNames_->shouldAllowRowNumberColumn();
    fill_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kSolid,
                                                         VQColor::rgb(152.0 / 255, 169.0 / 255, 234.0 / 255, 1));
    lineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    lineStyle_->setTopIsNoLine(false);
    barType_ = std::make_shared<KRMenuInputController>(kSteps);
    spacedBarWidth_ = std::make_shared<KRNumberInputController>("0.9");
    // The starting tag 1 here, and for spacing, units, CDF and width option, equals the fallback
    // that an unknown stored tag is read as. Change both places together.
    orientation_ = std::make_shared<KRMenuInputController>(1);
    spacing_ = std::make_shared<KRMenuInputController>(1);
    stepSize_ = std::make_shared<KRNumberInputController>("1");
    // Starts without limits, so no value is cropped until a range is entered.
    cropValues_ = KRRangeInputController::initWithEverything();
    units_ = std::make_shared<KRMenuInputController>(1);
    cdf_ = std::make_shared<KRMenuInputController>(1);
    // The label inside the text is one of the names from labelsFor, and labelForTokenName supplies
    // the column's title for it. Renaming "Column Name" there would leave this default without its
    // title.
    legend_ = KRTokenInputController::initWithStringUsedInside("Histogram of <Label>Column Name</Label>", this);
    widthOption_ = std::make_shared<KRMenuInputController>(1);
    dateStep_ = std::make_shared<KRMenuInputController>(1);
    // The number is a fraction of the value range and not a width in data units: 0.05 over a range
    // of 200 smooths with a width of 10.
    widthSlider_ = std::make_shared<KRNumberSliderInputController>(0.01, 0.1, 0.05, "0.05");
    // In contrast to the slider, the field's result is taken as the width itself, so 0.5 means 0.5
    // in data units whatever the range is.
    widthField_ = std::make_shared<KRNumberInputController>("0.5");
    probabilityLineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    probabilityLines_ = std::make_shared<KRNumberListInputController>("");
    // Defines % as a factor of 0.01, so 25 times % comes to 0.25.
    probabilityLines_->setParametersOnCreation({{"%", 0.01}});
    clipProbabilityLines_ = std::make_shared<KRButtonInputController>(true);
    smoothPerBin_ = std::make_shared<KRButtonInputController>(false);
    mask_ = std::make_shared<KRMaskInputController>();
}

// Attaches the menus and gives each input the name it is found by. The names also serve as keys of
// the stored form, so changing one cuts the setting off from documents already saved.
void KRHistogramCommand::finishConnections() {
    // The line plot's menus are the same: every dash kind and the style
    // sheet's dash lists, and the fills without an image.
    fill_->setSharedMenuDescription(KRCommandMenus::fillMenu());
    lineStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    probabilityLineStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    barType_->setSharedMenuDescription(barTypeMenu());
    orientation_->setSharedMenuDescription(orientationMenu());
    spacing_->setSharedMenuDescription(spacingMenu());
    units_->setSharedMenuDescription(unitsMenu());
    cdf_->setSharedMenuDescription(cdfMenu());
    widthOption_->setSharedMenuDescription(widthOptionMenu());
    dateStep_->setSharedMenuDescription(dateStepMenu());
    connectWithName(data_, "Data");
    connectWithName(weight_, "Weight");
    connectWithName(hoverNames_, "Hover Names");
    connectWithName(fill_, "Fill");
    connectWithName(lineStyle_, "Line Style");
    // "Bar Type", "Orientation", "Spacing", "Units", "CDF" and "Width Option" are looked up again
    // by these exact names in readAsDefaultsWhatIsUnknown. A name that differs there is skipped
    // silently, and an unknown tag would stay in place.
    connectWithName(barType_, "Bar Type");
    connectWithName(spacedBarWidth_, "Spaced Bar Width");
    connectWithName(orientation_, "Orientation");
    connectWithName(spacing_, "Spacing");
    connectWithName(stepSize_, "Step Size");
    connectWithName(cropValues_, "Crop Values");
    connectWithName(units_, "Units");
    connectWithName(cdf_, "CDF");
    connectWithName(legend_, "Legend");
    connectWithName(widthOption_, "Width Option");
    connectWithName(dateStep_, "Date Step");
    connectWithName(widthSlider_, "Width Slider");
    connectWithName(widthField_, "Width Field");
    // The small s in "style" is part of the name and has to stay as it is.
    connectWithName(probabilityLineStyle_, "Probability Line style");
    connectWithName(probabilityLines_, "Probability Lines");
    connectWithName(clipProbabilityLines_, "Clip Probability Lines");
    connectWithName(smoothPerBin_, "Smooth Per Bin");
    connectWithName(mask_, "Mask");
    // Ties the style of the probability lines to the histogram's own line style input, which
    // therefore has to exist by now.
    probabilityLineStyle_->setSameAsLineStyle(lineStyle_.get());
    cache_ = Cache();
    // Lets the field's text mention "width", the parameter that computeGaussianWidth fills with
    // the value range. The two spellings must agree; "0.1 * width" over a range of 50 then gives
    // 5.
    widthField_->allowParameters({"width"});
    KRDrawingCommand::finishConnections();
}

// Claims the questions this class handles itself, among them the token names, the date test and
// the menu check; anything else is left to the base class. An override for a further question
// needs its case here as well.
bool KRHistogramCommand::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::LabelForTokenName:
        case KROwnerQuestion::LabelsFor:
        case KROwnerQuestion::PropertyIsANumber:
        case KROwnerQuestion::PropertyIsADate:
        case KROwnerQuestion::PropertyIsAText:
        case KROwnerQuestion::ValidateMenu:
            return true;
        default:
            return KRDrawingCommand::answers(question);
    }
}

// False when no column is selected, so callers need no check of their own.
bool KRHistogramCommand::dataIsDates() const {
    const KRColumnLink* column = data_->selectedColumn();
    return column && column->isDateColumn();
}

// Dates can appear only on the axis the values run along. With a date column and values along x, x
// answers true and y false, because y then carries counts or densities.
bool KRHistogramCommand::xUsesDateAxis() const { return orientation_->whichTagSelected() == 1 && dataIsDates(); }
bool KRHistogramCommand::yUsesDateAxis() const { return orientation_->whichTagSelected() == 2 && dataIsDates(); }

void KRHistogramCommand::setValueColumn(int64_t index) { data_->setStartingSelection(index); }

void KRHistogramCommand::changeFillColor(KRColorWell& control) { fill_->changeFillColor(control); }

void KRHistogramCommand::addToContextMenu(platform::Menu& menu) {
    // The units are offered only while interactive changes are allowed; otherwise the menu is left
    // as it came.
    if (allowInteractiveChange()) units_->addToContextMenuWithTitle(menu, "Y units");
}

std::string KRHistogramCommand::rowTitle() const {
    return titleOfKind("Histogram", {{"of", {data_.get()}}});
}
