// The settings of the box plot: their defaults and keys in the order they
// are connected, the menus the command builds, and small queries.
#include "app/Graphs/Commands/Box/KRBoxCommand.h"

#include <algorithm>
#include <cmath>
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Model/CommandBase/KRStyleSettings.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"

namespace {

// Builds the box plot's inputs with their defaults, connects each under its key, and answers small
// queries from them. createForCommandLine makes the inputs, and finishConnections gives them
// menus, parameters and names, creating them first if that has not happened. Several defaults are
// parameter names such as "pen" or "pdfMax", which get their values from other inputs or only when
// the plot is drawn. The percentage and whisker lists share one filter, and the row names of the
// short table depend on the current box type.
std::shared_ptr<KRColorSelectorController> colorSetting(int32_t type, const VQColor& color) {
    auto c = std::make_shared<KRColorSelectorController>(color);
    c->setInitialColorType(type);
    return c;
}

// The numbers of a list setting inside [low, high] (open ends when `open`), sorted, each once.
std::vector<double> sortedDistinctWithin(const std::optional<std::vector<double>>& numbers, bool open) {
    std::vector<double> kept;
    // A list setting without a value counts as empty.
    for (double v : numbers.value_or(std::vector<double>())) {
        // NaN fails both forms of the test and is dropped, which the sort below relies on for a
        // valid order.
        const bool inside = open ? (v > 0 && v < 1) : (v >= 0 && v <= 1);
        if (inside) kept.push_back(v);
    }
    std::sort(kept.begin(), kept.end());
    // unique removes only equal neighbours, so it has to follow the sort. It compares exactly;
    // values that differ in the last bit both stay.
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

}  // namespace

// Code elsewhere compares the tags, not the positions: densityShape treats a tag above 1 as
// filled, so "Nothing" has to keep 1 and a new fill needs a higher tag. The description is built
// once and shared by later calls.
KRMenuDescription KRBoxCommand::fillMenu() {
    static const auto m = KRMenuOf({{"Nothing", 1}, KRMenuEntry::separator(), {"Solid color", 2}, {"Pattern", 3},
                                    {"Gradient", 5}, {"Noise", 6}, KRMenuEntry::separator(),
                                    {"Color Scheme", kFillColorScheme}});
    return m;
}

KRBoxCommand::KRBoxCommand() = default;
KRBoxCommand::~KRBoxCommand() {
    // The listener is registered by address, so it must be removed before the command goes away.
    if (listeningTo_) listeningTo_->removeListenerForSelector(this, KRDocumentNotice::UpdateViewIfNeeded);
}

std::shared_ptr<KRBoxCommand> KRBoxCommand::createNewFor(DataDocumentDrawing* graph) {
    return DataDrawingCommand::createNewFor<KRBoxCommand>(graph);
}

// Numbers given to the menu inputs are tags of the menus attached in finishConnections, so a
// default and its menu have to be changed together. The base class goes first.
void KRBoxCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    values_ = std::make_shared<KRColumnSelectorController>();
    locations_ = std::make_shared<KRColumnSelectorController>();
    hoverNames_ = std::make_shared<KRColumnSelectorController>();
    binType_ = std::make_shared<KRMenuInputController>(1);
    stringValues_ = std::make_shared<KRColumnSelectorController>();
    displayStringValues_ = std::make_shared<KRColumnSelectorController>();
    binForLocations_ = std::make_shared<KRNumberInputController>("1");
    offsetForBins_ = std::make_shared<KRNumberInputController>("0");
    // A new plot starts unfilled, with the outline alone visible; the fill colour is set up for
    // when a fill is chosen.
    fillType_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kNothing, VQColor::grey(1));
    fillType_->setInitialFillColorType(KRColorSelectorController::kPoint);
    colorScheme_ = std::make_shared<KRVariableSelectorController>();
    xOrY_ = std::make_shared<KRMenuInputController>(1);
    lineColor_ = colorSetting(KRColorSelectorController::kPen, VQColor::grey(0));
    // "pen" here and "point" for the point size are names, not numbers. They are tied to the
    // drawing's style settings in finishConnections, so an untouched plot follows the drawing's
    // line width and marker size.
    lineWidth_ = std::make_shared<KRNumberInputController>("pen");
    location_ = std::make_shared<KRNumberInputController>("1");
    pointSize_ = std::make_shared<KRNumberInputController>("point");
    width_ = std::make_shared<KRNumberInputController>("1/2");
    mask_ = std::make_shared<KRMaskInputController>();
    fillVariable_ = std::make_shared<KRColumnSelectorController>();
    fillScheme_ = std::make_shared<KRVariableSelectorController>();
    pointType_ = std::make_shared<KRMenuInputController>(3);
    pointFillColor_ = colorSetting(KRColorSelectorController::kPoint, VQColor::grey(1));
    intervalPoint_ = std::make_shared<KRMenuInputController>(2);
    // New plots start with the median as point, while convertOlderKeys gives an older stored plot
    // without this key the mean unless its method was percentiles.
    intervalPointOption_ = std::make_shared<KRMenuInputController>(1);
    // Tag 4 is "Minimum to Maximum", so the 90% below plays a part only once another method is
    // picked.
    intervalMethod_ = std::make_shared<KRMenuInputController>(4);
    intervalEndCap_ = std::make_shared<KRMenuInputController>(1);
    intervalPercent_ = std::make_shared<KRNumberInputController>("90%");
    intervalLine_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    boxType_ = std::make_shared<KRMenuInputController>(kBoxAndWhisker);
    propMax_ = std::make_shared<KRNumberInputController>("1");
    binSize_ = std::make_shared<KRNumberInputController>("1");
    kernelWidth_ = std::make_shared<KRNumberInputController>("1");
    // The default stands for the largest density over all groups, which densityShape supplies, so
    // the widest shape fills the width exactly. A typed number fixes the scale instead, for
    // example to compare several plots.
    violinCountMax_ = std::make_shared<KRNumberInputController>("countMax");
    violinPDFMax_ = std::make_shared<KRNumberInputController>("pdfMax");
    drawOutliers_ = std::make_shared<KRButtonInputController>(true);
    whiskerChoice_ = std::make_shared<KRMenuInputController>(1);
    whiskerLocations_ = std::make_shared<KRNumberListInputController>("2.5%,10%,90%,97.5%");
    fontStyle_ = std::make_shared<KRFontInputController>(4);
    numberFormat_ = std::make_shared<KRMenuInputController>(1);
    drawMedian_ = std::make_shared<KRButtonInputController>(true);
    percentageValues_ = std::make_shared<KRNumberListInputController>("");
    // Made only when the call to the base class, or an earlier one, has left none, so an existing
    // input and whatever refers to it are kept.
    if (!magnificationChoice_) magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
}

// The names given here are the stored keys, and convertOlderKeys writes to several of them, such
// as "Fill" and "Violin PDF Max"; renaming one here alone would lose stored settings. What an
// input accepts is set before it is connected.
void KRBoxCommand::finishConnections() {
    // values_ stands for the whole set, as createForCommandLine makes the inputs together.
    if (!values_) createForCommandLine();
    connectWithName(values_, "Values");
    locations_->shouldAllowStringColumns();
    connectWithName(locations_, "Locations");
    hoverNames_->shouldAllowStringColumns();
    hoverNames_->shouldAllowRowNumberColumn();
    connectWithName(hoverNames_, "Hover Names");
    binType_->setSharedMenuDescription(KRMenuOf({{"Each Value", 1}, {"Bins", 2}}));
    connectWithName(binType_, "Bin Type");
    stringValues_->shouldAllowStringColumns();
    connectWithName(stringValues_, "String Values");
    displayStringValues_->shouldAllowStringColumns();
    connectWithName(displayStringValues_, "Display String Values");
    // Lets the bin size be written in terms of the box width: the name "width" takes its value
    // from width_, so changing that input changes the bins too. The bin offset below works the
    // same way.
    binForLocations_->setParameterUsingInput("width", width_.get());
    connectWithName(binForLocations_, "Bin For Locations");
    offsetForBins_->setParameterUsingInput("width", width_.get());
    connectWithName(offsetForBins_, "Offset for Bins");
    fillType_->setSharedMenuDescription(fillMenu());
    connectWithName(fillType_, "Fill");
    colorScheme_->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    colorScheme_->setCanCreate({"Color Scheme"});
    connectWithName(colorScheme_, "Fill Scheme");
    xOrY_->setSharedMenuDescription(KRMenuOf({{"Groups along X", 1}, {"Groups along Y", 2}}));
    connectWithName(xOrY_, "X or Y");
    connectWithName(lineColor_, "Line Color");
    // Null when the command is not inside a drawing or the drawing has no style settings; "pen"
    // and "point" are then left without a source here.
    KRStyleSettings* style = insideDrawing() ? insideDrawing()->styleSettingsCommand() : nullptr;
    if (style) lineWidth_->setParameterUsingInput("pen", style->mainLineWidth());
    connectWithName(lineWidth_, "Line Width");
    connectWithName(location_, "Location");
    if (style) pointSize_->setParameterUsingInput("point", style->markerSize());
    connectWithName(pointSize_, "Point Size");
    connectWithName(width_, "Width");
    connectWithName(mask_, "Mask");
    fillVariable_->shouldAllowStringColumns();
    connectWithName(fillVariable_, "Fill Color Variable");
    fillScheme_->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    fillScheme_->setCanCreate({"Color Scheme"});
    // An older stored index names a colour scheme.
    fillScheme_->setUndefinedType("Color Scheme");
    connectWithName(fillScheme_, "Fill Color Method");
    pointType_->setSharedMenuDescription(KRCommandMenus::sharedPointStyle());
    connectWithName(pointType_, "Point Type");
    pointFillColor_->shouldAllowNoColor();
    connectWithName(pointFillColor_, "Point Fill Color");
    intervalPoint_->setSharedMenuDescription(KRCommandMenus::sharedPointStyle());
    connectWithName(intervalPoint_, "intervalPoint");
    intervalPointOption_->setSharedMenuDescription(KRMenuOf({{"Median", 1}, {"Mean", 2}, {"No Point", 3}}));
    connectWithName(intervalPointOption_, "intervalPoint Option");
    intervalMethod_->setSharedMenuDescription(KRMenuOf(
        {{"Percentiles", 1}, {"Mean and Deviation", 2}, {"Mean and Standard Error", 3}, {"Minimum to Maximum", 4}}));
    connectWithName(intervalMethod_, "intervalMethod");
    intervalEndCap_->setSharedMenuDescription(
        KRMenuOf({{"No Caps", 1}, {"Caps Before", 2}, {"Caps After", 3}, {"Centered Caps", 4}}));
    connectWithName(intervalEndCap_, "intervalEndCap");
    // Makes the percent sign a factor of 0.01, so the default "90%" reads as 90 * 0.01 = 0.9, the
    // 0 to 1 form the coverage check expects.
    intervalPercent_->setParameters({{"%", 0.01}});
    connectWithName(intervalPercent_, "intervalPercent");
    connectWithName(intervalLine_, "intervalLine");
    // The tag, not the place in the list, is the box type that is stored and compared, so entries
    // may be moved but not renumbered. Separators carry no tag.
    static const KRMenuDescription kBoxTypes = KRMenuOf(
        {{"Box and Whisker", 1}, {"Histogram", 2}, {"Histogram, Density", 3}, {"Points", 4}, KRMenuEntry::separator(),
         {"Violin", 5}, {"Violin, Counts", 6}, {"Smooth Histogram", 7}, {"Smooth Histogram, Counts", 8},
         {"Smooth Histogram, Reversed", 9}, {"Smooth Histogram, Reversed Counts", 10}, KRMenuEntry::separator(),
         {"Interval", 11}});
    boxType_->setSharedMenuDescription(kBoxTypes);
    connectWithName(boxType_, "Box Type");
    connectWithName(propMax_, "Probability Maximum");
    connectWithName(binSize_, "Bin Size");
    connectWithName(kernelWidth_, "Kernel Width");
    // Only the name is permitted here, without a value. densityShape passes the value when it
    // evaluates the entry, because the largest density is not known until the data are grouped.
    violinCountMax_->allowParameters({"countMax"});
    connectWithName(violinCountMax_, "Violin Count Max");
    violinPDFMax_->allowParameters({"pdfMax"});
    connectWithName(violinPDFMax_, "Violin PDF Max");
    connectWithName(drawOutliers_, "Draw Outliers");
    whiskerChoice_->setSharedMenuDescription(KRMenuOf(
        {{"Outliers Beyond", 1}, {"Minimum to Maximum", 2}, {"Minimum to Maximum, Marked", 3}}));
    connectWithName(whiskerChoice_, "Whisker Bars");
    // The default "2.5%,10%,90%,97.5%" thereby gives 0.025, 0.1, 0.9 and 0.975, inside the range
    // whiskerLocations keeps.
    whiskerLocations_->setParametersOnCreation({{"%", 0.01}});
    connectWithName(whiskerLocations_, "Whisker Locations");
    fontStyle_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    connectWithName(fontStyle_, "Font Style");
    numberFormat_->setSharedMenuDescription(KRCommandMenus::valueLabelFormatMenu());
    connectWithName(numberFormat_, "Number Format");
    connectWithName(drawMedian_, "Draw Median");
    percentageValues_->setParametersOnCreation({{"%", 0.01}});
    connectWithName(percentageValues_, "Percentages");
    // The base class comes last here, the reverse of createForCommandLine, so its own connections
    // follow those of the box plot.
    KRDrawingCommand::finishConnections();
}

// Both setters use their input directly, so createForCommandLine must have run before either is
// called.
void KRBoxCommand::setValueColumn(int64_t index) { values_->setStartingSelection(index); }
void KRBoxCommand::setPositionColumn(int64_t index) { locations_->setStartingSelection(index); }

// Both lists are static, so the returned reference stays valid, but it names the list for the box
// type at the time of the call. Ask again after the type changes: an interval plot has 11 rows,
// the others 9.
const std::vector<std::string>& KRBoxCommand::entriesInParameterTable() const {
    static const std::vector<std::string> common = {"#",      "Minimum", "Maximum",      "Range", "1st Quartile",
                                                    "Median", "Mean",    "3rd Quartile", "IQR"};
    // The first nine rows are the common ones in the same order, so a row number below 9 means the
    // same statistic in either list.
    static const std::vector<std::string> interval = [] {
        std::vector<std::string> rows = common;
        rows.push_back("Lower");
        rows.push_back("Upper");
        return rows;
    }();
    return boxType() == kInterval ? interval : common;
}

std::vector<std::pair<std::string, double>> KRBoxCommand::percentages() {
    // Values that print alike ("95%" and 0.95) are one percentage.
    std::vector<std::pair<std::string, double>> named;
    // The open range leaves out 0 and 1, which the minimum and maximum rows already cover.
    for (double p : sortedDistinctWithin(percentageValues_->numbers(), true)) {
        // Fifteen digits hide the rounding of the product: 0.07 * 100 is slightly more than 7 in
        // binary, yet is named "7%".
        std::string name = VQAsciiFormat::formatG(p * 100, 15) + "%";
        // The values are sorted, so equal names can only be neighbours and comparing with the last
        // one is enough. The smaller value is kept.
        if (named.empty() || named.back().first != name) named.emplace_back(std::move(name), p);
    }
    return named;
}

// Unlike the percentages, 0 and 1 are kept here, so whiskers may be placed at the very ends of the
// data.
std::vector<double> KRBoxCommand::whiskerLocations() { return sortedDistinctWithin(whiskerLocations_->numbers(), false); }

// The asking input is ignored, so each gets the same names. They follow the current box type, with
// "Lower" and "Upper" at the end for an interval plot.
std::vector<std::string> KRBoxCommand::labelsFor(const KRDependencyBase&) {
    std::vector<std::string> names = {"Values", "Values Group"};
    const std::vector<std::string>& rows = entriesInParameterTable();
    names.insert(names.end(), rows.begin(), rows.end());
    return names;
}

// Claims the four questions this class handles and leaves the rest to the base class, so what that
// one answers is kept. A newly handled question has to be added here too.
bool KRBoxCommand::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::LabelsFor || question == KROwnerQuestion::ValueForNumberInput ||
           question == KROwnerQuestion::FormatValue || question == KROwnerQuestion::ValidateMenu ||
           KRDrawingCommand::answers(question);
}

// The title is put together from the value column after "of" and the location column after "by",
// so it follows what is selected in those two inputs.
std::string KRBoxCommand::rowTitle() const {
    return titleOfKind("Box", {{"of", {values_.get()}}, {"by", {locations_.get()}}});
}
