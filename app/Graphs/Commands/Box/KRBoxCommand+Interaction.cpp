// How the box plot's settings view works with the user: the guessed bin
// step and probability maximum, the floating sliders' ranges and snapping,
// the "pdfMax"/"countMax" texts of the violin maxima, copying the group
// statistics, the gear menu and the hints of the interval menus.
#include <algorithm>
#include <cmath>
#include <map>

#include "app/Graphs/Commands/Shared/KRSchemeFromColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/KRCartesianGraphLink.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/UI/View.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/DataStorage/VQAsciiFormat.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::PropertyList;

double significant(double v, int digits) {
    return VQNumberFormatter::createWithSignificantDigits(digits)->valueAfterConversion(v);
}

std::string significantText(double v, int digits) {
    return VQNumberFormatter::createWithSignificantDigits(digits)->convertNumber(v);
}

// The bin width the guesses start from: about ten values per bin, at most a thousand bins, at most a tenth of R.
double unroundedStep(double R, int64_t n) {
    // `n` must not be 0. With R = 50, 200 values give 2.5, that is 20 bins; 20000 values would
    // give 0.025 and 2000 bins, so the step is raised to 0.05; 50 values would give 10, which the
    // last line lowers to 5.
    double a = R / double(n) * 10;
    if (R / a > 1000) a = R / 1000;
    return std::min(R / 10, a);
}

}  // namespace

// ---- guesses ----

std::optional<platform::PropertyList> KRBoxCommand::computeGuesses() {
    // The values are collected only if none are held yet. Returning when there are still none
    // protects the division by `n` in unroundedStep().
    if (groups_.howManyValues == 0) updateValues();
    const int64_t n = groups_.howManyValues;
    const VQBoundingRange range = groups_.valueRange;
    if (n == 0 || !range.couldBeFound) return std::nullopt;
    const double R = range.maxR - range.minR;
    const double step = significant(unroundedStep(R, n), 4);
    PropertyList guesses = PropertyList::dictionary({{"Step", PropertyList::real(step)},
                                                     {"Step String", PropertyList::string(significantText(step, 4))}});
    // Bins are centred on whole multiples of the step, and `f` and `g` are the numbers of the
    // first and last one. Values from 3 to 53 with step 2.5 give f = 1 and g = 21, so 21 bins.
    const double f = std::round(range.minR / step), g = std::round(range.maxR / step);
    // Written as a negation so that NaN takes this branch as well: if all values are equal the
    // step is 0 and g - f is not a number. Past this point the size of `bins` is known to be
    // small.
    if (!(g - f < 2001)) {
        guesses.set("Prob Max", PropertyList::real(1));
        guesses.set("Prob Max String", PropertyList::string("1"));
        return guesses;
    }
    std::vector<int64_t> bins(size_t(g - f + 1), 0);
    for (const KRBoxGroupEntry& entry : groups_.entries)
        for (long i = 0; i < long(entry.computed.count); ++i) {
            // Uses the same rounding as `f`, so the smallest value falls into bin 0; with step 2.5
            // and f = 1 the value 10 goes to bin 3. The range test also drops a NaN before it is
            // turned into an index.
            const double b = std::round(entry.computed.values(i) / step) - f;
            if (b >= 0 && b < double(bins.size())) ++bins[size_t(b)];
        }
    const double m = double(*std::max_element(bins.begin(), bins.end()));
    // The height of the fullest bin as a density, its share of the values divided by the step,
    // held to 1. With 32 of 200 values in a bin of width 2.5 it is 32 / 500 = 0.064.
    const double u = std::min(1.0, m / (step * double(n)));
    if (u > 0) {
        // Rounded up, never down, so that the fullest bin fits below the maximum: 0.064 becomes
        // 0.07 and 0.31 becomes 0.4. Anything under 0.001 becomes 0.001.
        const double rounded = u >= 0.1    ? std::ceil(10 * u) / 10
                               : u >= 0.01 ? std::ceil(100 * u) / 100
                               : u >= 0.001 ? std::ceil(1000 * u) / 1000
                                            : 0.001;
        guesses.set("Prob Max", PropertyList::real(rounded));
        guesses.set("Prob Max String", PropertyList::string(significantText(rounded, 4)));
    }
    return guesses;
}

// These names have to match the ones valueForProperty() compares with; it returns nothing for any
// other name.
std::vector<std::string> KRBoxCommand::propertyNames() { return {"Guess Step", "Guess Max"}; }

std::optional<platform::PropertyList> KRBoxCommand::valueForProperty(const std::string& name) {
    const char* key = name == "Guess Step" ? "Step" : name == "Guess Max" ? "Prob Max" : nullptr;
    if (!key) return std::nullopt;
    const std::optional<PropertyList> guesses = computeGuesses();
    // The pointer refers into the local `guesses`, so the value is returned as a copy. The "Prob
    // Max" key can be missing even when there are guesses, hence the second test.
    const PropertyList* value = guesses ? guesses->get(key) : nullptr;
    if (!value) return std::nullopt;
    return *value;
}

// ---- sliders ----

namespace {

// The length of the graph's range along the box plot's location axis; none without a graph.
std::optional<VQBoundingRange> locationAxisRange(KRBoxCommand& box) {
    KRCartesianGraphLink* graph = KRCartesianGraphLink::of(box.insideDrawing());
    if (!graph) return std::nullopt;
    // The range can be present and still be marked as not found, so a caller that needs its length
    // has to test `couldBeFound` too.
    return box.locationsAlongX() ? graph->xRangeForAxis(box.whichXAxis()) : graph->yRangeForAxis(box.whichYAxis());
}

}  // namespace

VQBoundingRange KRBoxCommand::rangeOfSliderFor(KRNumberInputController& input) {
    auto valueRange = [&] {
        updateValues();
        return groups_.valueRange;
    };
    // The values are brought up to date before the cache, and `overall_.pdfMax` is read only after
    // both. The other methods here that use the peak keep the same order.
    auto peakDensity = [&] {
        updateValues();
        updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
        return overall_.pdfMax;
    };
    // Inputs are told apart by address, not by name or tag. An input that matches none of the
    // tests gets the range from -20 to 20 at the end.
    const KRNumberInputController* in = &input;
    if (in == lineWidth_.get()) return VQBoundingRangeCreate(0.25, 10);
    if (in == pointSize_.get()) return VQBoundingRangeCreate(2, 40);
    if (in == offsetForBins_.get()) return VQBoundingRangeCreate(-1, 1);
    if (in == intervalPercent_.get()) return VQBoundingRangeCreate(0.01, 0.99);
    if (in == location_.get()) {
        const std::optional<VQBoundingRange> axis = locationAxisRange(*this);
        return axis ? *axis : VQBoundingRangeCreateEmpty();
    }
    if (in == kernelWidth_.get()) {
        const VQBoundingRange r = valueRange();
        if (!r.couldBeFound) return VQBoundingRangeCreate(0.2, 2);
        // The range takes in both the present width and a tenth of the data range. For data from 0
        // to 50 and a width of 4, d is 5 and the slider runs from 0.5 to 8.
        const double k = std::fabs(kernelWidth_->number().value_or(1)), d = (r.maxR - r.minR) / 10;
        return VQBoundingRangeCreate(std::min(k / 2, d / 10), std::max(2 * k, d));
    }
    if (in == binSize_.get()) {
        const VQBoundingRange r = valueRange();
        if (!r.couldBeFound || groups_.howManyValues == 0) return VQBoundingRangeCreate(0.2, 2);
        const double guess = unroundedStep(r.maxR - r.minR, groups_.howManyValues);
        const std::optional<double> setting = binSize_->number();
        // Without a usable setting the guess stands in for it. With a guess of 2.5 and a setting
        // of 1 the slider runs from 0.1 to 10; with no setting it runs from 0.25 to 25.
        const double b = setting && std::isfinite(*setting) ? std::fabs(*setting) : guess;
        return VQBoundingRangeCreate(std::min(b / 10, guess / 2), std::max(10 * b, 2 * guess));
    }
    if (in == violinPDFMax_.get() || in == violinCountMax_.get()) {
        const double P = peakDensity();
        // A peak of 0 would make both ends 0 and leave the slider no length, so a fixed range is
        // used instead. A peak of 0.3 gives 0.15 to 0.6.
        return P == 0 ? VQBoundingRangeCreate(0.5, 2) : VQBoundingRangeCreate(P / 2, 2 * P);
    }
    if (in == propMax_.get()) {
        peakDensity();
        // A missing number becomes NaN and so ends in the fixed range; a setting of 0.4 gives 0.2
        // to 0.8.
        const double v = std::fabs(propMax_->number().value_or(NAN));
        return std::isfinite(v) ? VQBoundingRangeCreate(v / 2, 2 * v) : VQBoundingRangeCreate(0.5, 2);
    }
    if (in == binForLocations_.get() || in == width_.get()) {
        const std::optional<double> setting = input.number();
        const double v = setting && std::isfinite(*setting) && *setting > 0 ? *setting : 1;
        const std::optional<VQBoundingRange> axis = locationAxisRange(*this);
        // 0 stands for an unknown axis length, which lets the formulas below fall back on the
        // setting `v` alone for the upper end.
        const double A = axis && axis->couldBeFound ? axis->maxR - axis->minR : 0;
        const VQBoundingRange locations = groups_.locationRange;
        if (locations.couldBeFound) {
            // Takes the larger tenth of the two lengths. For locations from 1 to 5, an axis of
            // length 6 and a setting of 1, `o` is 0.6 and the slider runs from 0.12 to 2.
            const double o = std::max((locations.maxR - locations.minR) / 10, A / 10);
            return VQBoundingRangeCreate(std::min(o / 5, v / 2), std::max(2 * o, 2 * v));
        }
        return VQBoundingRangeCreate(std::min(A / 50, v / 2), std::max(2 * v, A / 2));
    }
    return VQBoundingRangeCreate(-20, 20);
}

double KRBoxCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                                         double proposed) {
    if (&input == lineWidth_.get()) return snapSliderValue(proposed);
    if (&input == pointSize_.get()) return std::round(proposed);
    if (&input == violinPDFMax_.get() || &input == violinCountMax_.get()) {
        updateValues();
        updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
        const double P = overall_.pdfMax;
        // Within a fortieth of the slider's length the peak itself is returned, unrounded.
        // formatValueForInput() recognises it only within a relative 1e-6, so a peak of 0.3127
        // rounded to 0.31 would no longer count as "pdfMax". For a range from 0.15 to 0.6 the
        // catch distance is 0.01125.
        if (std::fabs(P - proposed) < 2 * (range.maxR - range.minR) / 80) return P;
    }
    return significant(proposed, 2);
}

double KRBoxCommand::valueForNumberInput(KRNumberInputController& input) {
    // Only the two violin maxima may use a name in their text, and both names stand for the same
    // peak. The other inputs return their plain number, or NaN without one.
    const char* parameter = &input == violinCountMax_.get() ? "countMax"
                            : &input == violinPDFMax_.get() ? "pdfMax"
                                                            : nullptr;
    if (!parameter) return input.number().value_or(NAN);
    // The parameter only adds a name, so a text that does not use it evaluates as it stands.
    updateValues();
    updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
    const std::map<std::string, double> values{{parameter, overall_.pdfMax}};
    const std::optional<double> v = input.numberOverwriteParameters(&values);
    // A text that cannot be evaluated is reported, and the caller gets NaN, so the result has to
    // be tested before use.
    if (!v) VQMessageCenter::addMessage(std::nullopt);
    return v.value_or(NAN);
}

std::optional<std::string> KRBoxCommand::formatValueForInput(double value, KRNumberInputController& input) {
    // The setting is a fraction and is shown as a whole percentage: 0.95 becomes "95%".
    if (&input == intervalPercent_.get()) return std::to_string(std::lround(value * 100)) + "%";
    const bool pdf = &input == violinPDFMax_.get();
    if (!pdf && &input != violinCountMax_.get()) return std::nullopt;
    updateValues();
    updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false));
    const double P = overall_.pdfMax;
    // This is the reverse of valueForNumberInput(): a value equal to the peak is shown by its
    // name. With a peak of 0 the quotient is NaN or infinite, the test fails, and no special text
    // is given.
    if (std::fabs((P - value) / P) < 1e-6) return std::string(pdf ? "pdfMax" : "countMax");
    return std::nullopt;
}

void KRBoxCommand::setLineWidthTo(const std::string& text) { lineWidth_->setNumberStringRecordUndo(text, true); }

// The number goes through the text version, so both ways of setting the width change the input by
// the same route.
void KRBoxCommand::setLineWidthTo(double width) { setLineWidthTo(VQAsciiFormat::formatG(width, 15)); }

// ---- copies ----

void KRBoxCommand::copyColumnsRows(const std::vector<TableColumn>& columns,
                                   const std::optional<std::vector<int64_t>>& rows) {
    // Holds the entry numbers to copy, in the order asked for. Requested rows outside the entries
    // are dropped silently; no row list at all means every group.
    std::vector<int64_t> which;
    if (rows) {
        for (int64_t r : *rows)
            if (r >= 0 && size_t(r) < groups_.entries.size()) which.push_back(r);
    } else {
        for (size_t r = 0; r < groups_.entries.size(); ++r) which.push_back(int64_t(r));
    }
    // With at least one row left, each `values` array below has an element, which the call to
    // back() relies on.
    if (columns.empty() || which.empty()) return;
    std::vector<PropertyList> list;
    for (const TableColumn& column : columns) {
        PropertyList values = PropertyList::array();
        for (int64_t r : which) {
            PropertyList v = objectValueForTableColumnRow(StatisticsTable::Full, column.identifier, r);
            // A statistic the group lacks is copied as a missing number, not as an empty text.
            values.push(v.isString() && v.asString().empty() && column.identifier != "Category"
                            ? PropertyList::real(NAN)
                            : std::move(v));
        }
        // The last row decides the type of the whole column, and the type also selects the key,
        // "Strings" or "Values". Empty statistics have been replaced by numbers by then, so a gap
        // in the last row does not turn a numeric column into text.
        const bool texts = values.asArray().back().isString();
        list.push_back(PropertyList::dictionary({{"Name", PropertyList::string(column.title)},
                                                 {"Convert to text", PropertyList::boolean(true)},
                                                 {"Type", PropertyList::string(texts ? "String" : "Ascii")},
                                                 {texts ? "Strings" : "Values", values}}));
    }
    DataDocumentTable::copyColumnList(list);
}

void KRBoxCommand::copyFromTable(const std::vector<TableColumn>& columns, const std::vector<int64_t>& selectedRows,
                                 const std::vector<TableColumn>& selectedColumns) {
    // Selected rows take precedence and are copied with all of `columns`. Otherwise the selected
    // columns are copied for every group, and nothing is copied if none are selected.
    if (!selectedRows.empty()) copyColumnsRows(columns, selectedRows);
    else copyColumnsRows(selectedColumns, std::nullopt);
}

void KRBoxCommand::copyTableContent() {
    if (!locations_->selectedColumn()) return;
    std::vector<TableColumn> columns;
    // Each name serves as both identifier and title of its column. Unnamed columns and "Outliers"
    // are left out.
    for (const std::string& name : columnNamesExtractedFromCommand())
        if (!name.empty() && name != "Outliers") columns.push_back({name, name});
    copyColumnsRows(columns, std::nullopt);
}

// ---- menus ----

std::shared_ptr<platform::Menu> KRBoxCommand::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    // With automatic enabling off, the enabled state set by hand below is the one that counts.
    menu->setAutoenablesItems(false);
    if (locations_->selectedColumn()) {
        // Until the cache is valid the item has no target and is disabled, though still listed.
        // The action text has to equal the one performAction() compares with.
        auto copy = platform::MenuItem::createWithAction("Copy result to clipboard", cacheValid_ ? this : nullptr,
                                                         "copyTableContent:");
        copy->setEnabled(cacheValid_);
        menu->addItem(copy);
        menu->addItem(platform::MenuItem::separatorItem());
    }
    commonEndToContextMenu(*menu);
    return menu;
}

void KRBoxCommand::performAction(const std::string& action, platform::ActionSender& sender) {
    // Only the copy action is handled here; every other one goes on to the base class, including
    // those of the common menu items.
    if (action == "copyTableContent:") copyTableContent();
    else KRDrawingCommand::performAction(action, sender);
}

KRColumnLink* KRBoxCommand::columnUsedWithScheme(const KRVariableLink* variable) const {
    // The null test comes first because the scheme may have no variable either, and two null
    // pointers would compare as equal.
    return variable && variable == fillScheme_->variable() ? fillVariable_->selectedColumn() : nullptr;
}

void KRBoxCommand::variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) {
    // Only the fill scheme's selector is expected here; any other is reported and its variable is
    // left as it is.
    if (&selector != fillScheme_.get()) {
        VQMessageCenter::addMessage(std::nullopt);
        return;
    }
    if (!variable) return;
    KRStartSchemeFromColumn(*variable, fillVariable_->selectedColumn(), "box command");
}

void KRBoxCommand::validateMenuForInputTagWasSelected(platform::ActionSender* sender, KRMenuInputController& input,
                                                      int32_t) {
    if (&input != intervalMethod_.get() && &input != intervalPointOption_.get()) return;
    // Both menus are read afresh, so the check is the same whichever of the two was changed, and
    // the tag passed in is not needed.
    const int32_t method = intervalMethod_->whichTagSelected(), point = intervalPointOption_->whichTagSelected();
    const auto* view = dynamic_cast<const platform::View*>(sender);
    // Method 1 conflicts with point 2, and methods 2 and 3 conflict with point 1. The user only
    // gets a hint; neither menu is changed. Point option 3, for which the icon draws no marker,
    // never gives one.
    if (method == 1 && point == 2)
        KRFloatingAlert::createAlertWithStringForView("The selected interval is around the median point, not the mean",
                                                      view);
    else if ((method == 2 || method == 3) && point == 1)
        KRFloatingAlert::createAlertWithStringForView("The selected interval is around the mean point, not the median",
                                                      view);
}
