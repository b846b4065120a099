// The pie command: its settings, the cached slice data, the percentages
// rounded to add up, the derived column "Percentages", and what a changed
// setting drops.
#include "app/Graphs/Commands/Pie/KRPieCommand.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"

#include <cmath>

#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Pie/KRPiePercentages.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPointInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Quartz/Text/VQDrawingText.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

// The serial number stands for the chosen column when updateCache looks for changes. With no
// column it is -1, so choosing or clearing one also shows up as a change, provided real serial
// numbers differ from -1.
int64_t serialOf(KRColumnSelectorController& selector) {
    KRColumnLink* column = selector.selectedColumn();
    return column ? column->serialNumber() : -1;
}

}  // namespace

KRPieCommand::KRPieCommand() = default;
KRPieCommand::~KRPieCommand() = default;

// n counts from 1 and must not be lower, since it is reduced by one to index the table. Past the
// twelfth colour the table starts over: 13 gives the first colour again.
VQColor KRPieCommand::defaultColor(int n) {
    // Colours 9 and 11 are the same dark green.
    static const double rgb[12][3] = {{0.9, 0.1, 0.11}, {0.21, 0.49, 0.72}, {0.29, 0.69, 0.3}, {0.6, 0.31, 0.64},
                                      {1, 0, 1},        {0, 1, 1},          {1, 0, 0.5},      {0, 1, 0.5},
                                      {0, 0.5, 0},      {0.5, 0, 1},        {0, 0.5, 0},      {0.5, 1, 0}};
    const double* c = rgb[(n - 1) % 12];
    return VQColor::rgb(c[0], c[1], c[2]);
}

// Makes the complete set of settings with their defaults. The menu numbers given here are the tags
// listed in finishConnections, so a new pie sits in the plot, starts at 0 degrees and shows the
// names.
void KRPieCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    valueColumn_ = std::make_shared<KRColumnSelectorController>();
    labelColumn_ = std::make_shared<KRColumnSelectorController>();
    fromColumn_ = std::make_shared<KRColumnSelectorController>();
    widthColumn_ = std::make_shared<KRColumnSelectorController>();
    offsetColumn_ = std::make_shared<KRColumnSelectorController>();
    nameColumn_ = std::make_shared<KRColumnSelectorController>();
    anchorOption_ = std::make_shared<KRMenuInputController>(1);
    anchorOffsetFrom_ = std::make_shared<KRMenuInputController>(1);
    anchorOffsetCoordinate_ = std::make_shared<KRPointInputController>("0,0");
    anchorCoordinate_ = std::make_shared<KRPointInputController>("0,0");
    startAtDegreeOption_ = std::make_shared<KRMenuInputController>(1);
    startAtDegreeValue_ = std::make_shared<KRNumberInputController>("0");
    fillOption_ = std::make_shared<KRMenuInputController>(1);
    includeInLegend_ = std::make_shared<KRButtonInputController>(true);
    constantColor_ = std::make_shared<KRColorSelectorController>(VQColor::rgb(1, 1, 1));
    constantColor_->setInitialColorType(24);
    fillVariable_ = std::make_shared<KRColumnSelectorController>();
    fillScheme_ = std::make_shared<KRVariableSelectorController>();
    displayOption_ = std::make_shared<KRMenuInputController>(2);
    percentageResolution_ = std::make_shared<KRMenuInputController>(1);
    // A formatter is given the pointer of its column selector, so the selector has to be made
    // first. The same holds for labelFormatter_ and labelColumn_.
    valueFormatter_ = KRLabelFormatter::initForCommandLineWithColumn(valueColumn_.get());
    clockwise_ = std::make_shared<KRButtonInputController>(false);
    defaultFrom_ = std::make_shared<KRNumberInputController>("0");
    defaultWidth_ = std::make_shared<KRNumberInputController>("100");
    labelOffset_ = std::make_shared<KRNumberInputController>("15");
    lineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    labelFormatter_ = KRLabelFormatter::initForCommandLineWithColumn(labelColumn_.get());
    fontStyle_ = std::make_shared<KRFontInputController>(4);
    maskController_ = std::make_shared<KRMaskInputController>();
    for (int n = 1; n <= kSolidColors; ++n) {
        solidColors_[static_cast<size_t>(n - 1)] = std::make_shared<KRColorSelectorController>(defaultColor(n));
        // The initial types run through 18 to 23 and start over: colour 1 gets 18, colour 6 gets
        // 23 and colour 7 gets 18 again.
        solidColors_[static_cast<size_t>(n - 1)]->setInitialColorType(18 + (n - 1) % 6);
    }
    overwriteWithRowNumber_ = std::make_shared<KRButtonInputController>(false);
    overwriteRowNumberVariable_ = std::make_shared<KRVariableSelectorController>();
    overwriteWithName_ = std::make_shared<KRButtonInputController>(false);
    overwriteNameVariable_ = std::make_shared<KRVariableSelectorController>();
    overwriteWithLabel_ = std::make_shared<KRButtonInputController>(false);
    overwriteLabelVariable_ = std::make_shared<KRVariableSelectorController>();
}

void KRPieCommand::finishConnections() {
    // valueColumn_ stands for the whole set: createForCommandLine makes the settings together, so
    // if this one is missing they are all made now, before the lines below use them.
    if (!valueColumn_) createForCommandLine();
    valueColumn_->setAllowDates(false);
    connectWithName(valueColumn_, "Values");
    labelColumn_->shouldAllowStringColumns();
    labelColumn_->shouldAllowRowNumberColumn();
    connectWithName(labelColumn_, "Labels");
    connectWithName(fromColumn_, "From");
    connectWithName(widthColumn_, "Width");
    connectWithName(offsetColumn_, "Offset");
    nameColumn_->shouldAllowStringColumns();
    connectWithName(nameColumn_, "Name");
    // These tags are compared as plain numbers elsewhere: the drag and unreadableSetting treat 1
    // and 2 as an offset from a region and 3 as a coordinate. Renumbering the menu would mean
    // changing both.
    anchorOption_->setSharedMenuDescription(
        KRMenuOf({{"In the Plot", 1}, {"In the Drawing", 2}, {"At a Coordinate", 3}}));
    connectWithName(anchorOption_, "Anchor Option");
    anchorOffsetFrom_->setSharedMenuDescription(KRMenuOf(
        {{"Center", 1}, {"Top Left", 2}, {"Top Right", 3}, {"Bottom Left", 4}, {"Bottom Right", 5}}));
    connectWithName(anchorOffsetFrom_, "Anchor Offset");
    connectWithName(anchorOffsetCoordinate_, "Anchor Offset Coordinate");
    connectWithName(anchorCoordinate_, "Anchor Coordinate");
    // Only tag 10 uses startAtDegreeValue_; entryChangedAlreadySentFor and unreadableSetting both
    // test for that number.
    startAtDegreeOption_->setSharedMenuDescription(
        KRMenuOf({{"At 0 Degrees", 1}, {"At 90 Degrees", 2}, {"At the Start Value", 10}}));
    connectWithName(startAtDegreeOption_, "Start Option");
    connectWithName(startAtDegreeValue_, "Start Value");
    fillOption_->setSharedMenuDescription(
        KRMenuOf({{"Solid Colors", 1}, {"Single Color", 2}, {"Color Scheme", 3}}));
    connectWithName(fillOption_, "Fill Option");
    connectWithName(includeInLegend_, "Include in Legend");
    constantColor_->shouldAllowNoColor();
    connectWithName(constantColor_, "Single Color");
    fillVariable_->shouldAllowStringColumns();
    connectWithName(fillVariable_, "Fill Variable");
    // An existing colour ramp may be chosen too, but a variable made from this selector can only
    // be a colour scheme.
    fillScheme_->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    fillScheme_->setCanCreate({"Color Scheme"});
    connectWithName(fillScheme_, "Fill Scheme");
    displayOption_->setSharedMenuDescription(KRMenuOf(
        {{"Nothing", 1}, {"Name", 2}, {"Name and Value", 3}, {"Name and Percentage", 4}, {"Value", 5}, {"Label", 6},
         {"Label and Value", 7}, {"Label and Percentage", 8}, {"Percentage", 9}}));
    connectWithName(displayOption_, "Display Option");
    // The tag carries meaning beyond the menu: the tag less one is the number of decimals, and
    // computePercentages uses it as a power of ten.
    percentageResolution_->setSharedMenuDescription(
        KRMenuOf({{"12%", 1}, {"12.3%", 2}, {"12.34%", 3}, {"12.345%", 4}}));
    connectWithName(percentageResolution_, "Display Digits for %");
    connectWithName(valueFormatter_, "Value Formatter");
    connectWithName(clockwise_, "Orientation");
    // The two radii settings and the label offset are connected as lengths, unlike the start value
    // above, which is an angle.
    connectLengthMeasureWithName(defaultFrom_, "Default From");
    connectLengthMeasureWithName(defaultWidth_, "Default Width");
    connectLengthMeasureWithName(labelOffset_, "Default Offset");
    lineStyle_->setSharedMenuDescription(KRCommandMenus::lineStyleMenu());
    connectWithName(lineStyle_, "Line Style");
    connectWithName(labelFormatter_, "Label Formatter");
    fontStyle_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    connectWithName(fontStyle_, "Label Font");
    connectWithName(maskController_, "Mask");
    for (int n = 1; n <= kSolidColors; ++n) {
        solidColors_[static_cast<size_t>(n - 1)]->initialColorPicker(defaultColor(n));
        connectWithName(solidColors_[static_cast<size_t>(n - 1)], "Solid Color " + std::to_string(n));
    }
    // The types have to fit what clickOnSlice writes: a number for the row, and strings for the
    // name and the label.
    overwriteRowNumberVariable_->setAcceptableTypes({"Number"});
    overwriteNameVariable_->setAcceptableTypes({"String"});
    overwriteLabelVariable_->setAcceptableTypes({"String"});
    connectWithName(overwriteWithRowNumber_, "Overwrite With Row");
    connectWithName(overwriteRowNumberVariable_, "Overwrite With Row Variable");
    connectWithName(overwriteWithName_, "Overwrite With Name");
    connectWithName(overwriteNameVariable_, "Overwrite With Name Variable");
    connectWithName(overwriteWithLabel_, "Overwrite With Label");
    connectWithName(overwriteLabelVariable_, "Overwrite With Label Variable");
    KRDrawingCommand::finishConnections();
}

void KRPieCommand::fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) {
    if (!list.isDictionary()) return;
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    // The loaded settings may describe other data, so the slices are made again at the next
    // updateCache whatever the serial numbers say.
    cache_.reset();
}

void KRPieCommand::setValueColumnSelectionSelectName(int64_t value, int64_t name) {
    valueColumn_->setStartingSelection(value);
    nameColumn_->setStartingSelection(name);
}

std::string KRPieCommand::rowTitle() const {
    return VQDrawingText::substituteSymbols(titleOfKind("Pie", {{"of", {valueColumn_.get()}}, {"by", {nameColumn_.get()}}}));
}

double KRPieCommand::number(KRNumberInputController& input) const {
    // Not a number, rather than 0, marks an unreadable setting, so a caller can tell it from a
    // typed 0.
    return input.number().value_or(std::numeric_limits<double>::quiet_NaN());
}

// ---- the slice data ----

const KRPieCommand::Cache* KRPieCommand::updateCache() {
    // The cache is keyed by the serial numbers of the four columns and the mask. Nothing changed:
    // it is returned as it is. Otherwise the drawing is dropped, and the slice data is made again
    // only if the values or the mask changed. The pointer returned looks into cache_, so it must
    // not be kept across a call that may rebuild or reset it.
    const int64_t values = serialOf(*valueColumn_), from = serialOf(*fromColumn_), width = serialOf(*widthColumn_),
                  offset = serialOf(*offsetColumn_), m = maskController_->serialNumber();
    const bool dataSame = cache_ && values == serialValues_ && m == serialM_;
    if (dataSame && from == serialFrom_ && width == serialWidth_ && offset == serialOffset_) return &*cache_;
    clearCachedDrawing();
    // The From, Width and Offset columns change only the drawing.
    if (dataSame) {
        // The new serial numbers are noted so that the next call takes the short way. The
        // percentages stored in the cache survive too, since they depend on the values alone.
        serialFrom_ = from, serialWidth_ = width, serialOffset_ = offset;
        return &*cache_;
    }
    // Emptied before the column is looked up: with no value column the answer is null and no old
    // slices linger.
    cache_.reset();
    setErrorExplanation(std::nullopt);
    KRColumnLink* column = valueColumn_->selectedColumn();
    if (!column) return nullptr;
    const int64_t n = column->howManyEntries();
    const KRColumnNumbers v = column->numbersView(n);
    const KRColumnFlags ok = column->includedView(n);
    std::shared_ptr<VQCharacterArrayContainer> mask;
    if (maskController_->maskIsDefined()) mask = maskController_->computeMaskWithLength(n);
    Cache c;
    // Counted apart to choose the explanation after the loop. Negative values count as finite too,
    // but they are reported first; then come a column without numbers, a sum of 0 and, when the
    // data itself is fine, an unreadable setting.
    int64_t finite = 0, negative = 0;
    c.values.assign(static_cast<size_t>(n), 0);
    c.indices.resize(static_cast<size_t>(n));
    // Each row starts as included and is only ever switched off below, by a bad value or by the
    // mask, so the order of those two tests doesn't matter.
    c.include.assign(static_cast<size_t>(n), 1);
    for (int64_t i = 0; i < n; ++i) {
        // The view may hold fewer numbers than the column has rows; a row past its end counts as
        // having no number.
        const double value = i < v.size() ? v[i] : std::numeric_limits<double>::quiet_NaN();
        // Without flags each row counts as included; with flags, a row past their end doesn't.
        const bool finiteValue = (!ok || (i < ok.size() && ok[i])) && std::isfinite(value);
        // A slice is a share of the whole: a value below 0 has none.
        const bool valid = finiteValue && value >= 0;
        negative += finiteValue && value < 0 ? 1 : 0;
        // An unusable value is stored as 0 rather than removed, so positions in the cache stay
        // equal to row numbers. The values 2, -1, nothing, 3 become 2, 0, 0, 3 with a sum of 5,
        // and only the first and last rows are included.
        c.values[static_cast<size_t>(i)] = valid ? value : 0;
        if (!valid) c.include[static_cast<size_t>(i)] = 0;
        // A masked row keeps its share of the circle; its wedge stays empty.
        if (mask && (i >= int64_t(mask->length()) || mask->constCharPointer()[i] == 0)) c.include[static_cast<size_t>(i)] = 0;
        c.indices[static_cast<size_t>(i)] = static_cast<int32_t>(i);
        // Masked rows are added too: for 2 and 4 with the second masked the sum stays 6, and the
        // first slice keeps its third of the circle.
        c.sum += c.values[static_cast<size_t>(i)];
        finite += finiteValue ? 1 : 0;
    }
    // Rows, but no slice to draw.
    if (negative > 0)
        setErrorExplanation(VQNumberFormatter::convertToLocalizedCount(negative) + " of the values of \"" +
                            column->name() + "\"" + (negative == 1 ? " is below 0 and has" : " are below 0 and have") +
                            " no slice: a pie shows shares of a whole");
    else if (n > 0 && finite == 0)
        setErrorExplanation(KRNoNumbersExplanation(n, {column}));
    else if (n > 0 && c.sum == 0)
        setErrorExplanation("The values of \"" + column->name() + "\" add up to 0, so no slice was drawn");
    else
        setErrorExplanation(unreadableSetting());
    cache_ = std::move(c);
    // Stored only together with a finished cache. They are the numbers read at the start of the
    // call, so a later change is noticed by the comparison above.
    serialValues_ = values, serialM_ = m, serialFrom_ = from, serialWidth_ = width, serialOffset_ = offset;
    return &*cache_;
}

std::vector<double> KRPieCommand::computePercentages() {
    // Results are kept in the cache per menu tag, so asking again with the same number of digits
    // costs only a copy, and new slice data drops them along with the cache.
    const int32_t d = percentageResolution_->whichTagSelected();
    const Cache* c = updateCache();
    if (!c) return {};
    for (const auto& [tag, stored] : c->percentages)
        if (tag == d) return stored;
    // The last argument is the scale for the chosen digits: tag 1 gives 1 for whole percents, and
    // tag 3 gives 100 for two decimals.
    std::vector<double> computed = KRPiePercentages::compute(c->values, c->sum, std::pow(10.0, d - 1));
    // updateCache hands out a const pointer, so the result is added through cache_, which is the
    // same object and is known to be filled here.
    cache_->percentages.emplace_back(d, computed);
    return computed;
}

std::optional<KRDerivedColumn> KRPieCommand::derivedColumnWithName(const std::string&) {
    // The lock catches a pie whose values depend on its own percentages: a request that arrives
    // while one is being answered doesn't run the calculation, and gets the circular answer
    // instead of recursing.
    auto answer = lockForDerivedData_.tryRun([&] {
        KRDerivedColumn column;
        const std::vector<double> percentages = computePercentages();
        // Read after computePercentages, which brings the cache up to date. If there is none, the
        // column comes back with length 0.
        const Cache* c = cache_ ? &*cache_ : nullptr;
        const uint64_t n = c ? percentages.size() : 0;
        column.values = VQDoubleArrayContainer::createArrayOfLength(n);
        column.mask = VQCharacterArrayContainer::createArrayOfLength(n);
        for (uint64_t i = 0; i < n; ++i) {
            column.values->mutableDoublePointer()[i] = percentages[i];
            // A masked row keeps its percentage in the values but is marked as excluded, in line
            // with the wedge that stays empty in the circle.
            column.mask->mutableCharPointer()[i] = c->include[i];
        }
        return column;
    });
    return answer ? *answer : KRDerivedColumn::circularAnswer();
}

void KRPieCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    auto is = [supplier](const auto& input) { return supplier && supplier == input.get(); };
    // The click options only matter when a slice is clicked, so a change in them returns here
    // before the drawing or anything that depends on the pie is told.
    if (is(overwriteWithRowNumber_) || is(overwriteWithName_) || is(overwriteWithLabel_)) return;
    if (is(overwriteRowNumberVariable_) || is(overwriteNameVariable_) || is(overwriteLabelVariable_)) return;
    // A setting that isn't in use passes nothing on: the start value counts only with "At the
    // Start Value", and the fill scheme only with "Color Scheme".
    if (is(startAtDegreeValue_) && startAtDegreeOption_->whichTagSelected() != 10) return;
    if (is(fillScheme_) && fillOption_->whichTagSelected() != 3) return;
    // A changed mask may keep its serial number: the slice data is made again.
    if (is(maskController_)) {
        // Resetting the cache is what forces the rebuild, as updateCache reuses nothing without
        // one.
        serialM_ = -1;
        cache_.reset();
    }
    if (is(percentageResolution_) && cache_) cache_->percentages.clear();
    // These are the settings that mark the icon as out of date. The cast takes in the solid
    // colours and the single colour without naming them one by one.
    if (is(clockwise_) || is(defaultFrom_) || is(defaultWidth_) || is(lineStyle_) || is(startAtDegreeOption_) ||
        is(startAtDegreeValue_) || is(fillScheme_) || dynamic_cast<KRColorSelectorController*>(supplier))
        iconChangedFlag_ = true;
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
    DataDrawingCommand::entryChanged(this);
}

// A number or point the slices or their labels are placed with that cannot
// be read: it stands at its default.
std::optional<std::string> KRPieCommand::unreadableSetting() const {
    // Collects just the settings that have an effect at the moment, so a bad number in an unused
    // field raises no message. A default radius or width, for instance, counts only while no
    // column supplies it, and the label offset only while labels are shown.
    KRSettingsInUse used;
    const int32_t anchor = anchorOption_->whichTagSelected();
    if (anchor == 3) used.push_back({anchorCoordinate_.get(), "centre"});
    if (anchor == 1 || anchor == 2) used.push_back({anchorOffsetCoordinate_.get(), "offset of the centre"});
    if (startAtDegreeOption_->whichTagSelected() == 10) used.push_back({startAtDegreeValue_.get(), "start angle"});
    if (!fromColumn_->selectedColumn()) used.push_back({defaultFrom_.get(), "inner radius"});
    if (!widthColumn_->selectedColumn()) used.push_back({defaultWidth_.get(), "width of the slices"});
    if (displayOption_->whichTagSelected() != 1) used.push_back({labelOffset_.get(), "offset of the labels"});
    return KRSettingProblem(used);
}
