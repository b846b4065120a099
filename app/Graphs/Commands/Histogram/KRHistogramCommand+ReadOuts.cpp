// What the rest of the program reads of a histogram without drawing it:
// values by name (for variables and expressions), the tokens of label and
// legend texts, the rows of the statistics table and the hints that tell the
// axes whether they show whole numbers.
#include <cmath>

#include "app/Graphs/Commands/Histogram/KRHistogramCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {

// Names are compared as whole strings with case respected, so "q1" does not match "Q1".
bool isOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// The names whose values are dates when the data column holds dates.
bool isDateValueName(const std::string& name) {
    return isOneOf(name, {"Maximum", "Minimum", "Q1", "Median", "Q3", "IQR"});
}

}  // namespace

// These strings are lookup keys as well as titles: except for "Bin Width", each must be spelled as
// computeStatistics stores it, or parameterByName finds nothing.
std::vector<std::string> KRHistogramCommand::numericalValueNames() {
    const int32_t bar = barType_->whichTagSelected();
    std::vector<std::string> names{"Average", "Q1",      "Median",  "Q3",      "IQR",       "σ",     "s",
                                   "Skewness", "Kurtosis", "Maximum", "Minimum", "Bin Width", "Range", "#"};
    // With smooth or no bars the bin width is not offered, though parameterByName would still
    // answer for it.
    if (bar == kSmooth || bar == kNoBars) std::erase(names, "Bin Width");
    return names;
}

// The first two names are answered with column titles by labelForTokenName, the rest with numbers
// from the statistics.
std::vector<std::string> KRHistogramCommand::labelsFor(const KRDependencyBase&) {
    std::vector<std::string> labels{"Column Name", "Column Group"};
    for (std::string& name : numericalValueNames()) labels.push_back(std::move(name));
    return labels;
}

// Computes the statistics on the first request and reads the cached map afterwards. "Bin Width" is
// the exception, because it comes from the binning and not from that map. An unknown name gives no
// value.
std::optional<double> KRHistogramCommand::parameterByName(const std::string& name) {
    computeStatistics();
    if (cache_.parameters)
        if (auto it = cache_.parameters->find(name); it != cache_.parameters->end()) return it->second;
    if (name == "Bin Width") return cache_.binWidth;
    return std::nullopt;
}

std::optional<platform::PropertyList> KRHistogramCommand::numericalValueFor(const std::string& name) {
    // The guard gives no answer when the calculation could not be run, and that case is reported
    // below as "Circular". A failed binning or an unknown name still yields a dictionary, only
    // without "Number", so callers can tell the cases apart.
    std::optional<platform::PropertyList> answer = derivedDataGuard_.tryRun([&] {
        platform::PropertyList result = platform::PropertyList::dictionary();
        // Has to come before the lookup, since binningFailed_ and the cache are read right after
        // it.
        updateCommandResultNeeded();
        if (binningFailed_) return result;
        if (std::optional<double> value = parameterByName(name))
            result.set("Number", platform::PropertyList::real(*value));
        if (isDateValueName(name) && dataIsDates()) result.set("Is Date", platform::PropertyList::string("YES"));
        return result;
    });
    if (answer) return answer;
    platform::PropertyList circular = platform::PropertyList::dictionary();
    circular.set("Circular", platform::PropertyList::string("YES"));
    return circular;
}

// Unlike numericalValueFor this does not bring the result up to date first: with an empty cache it
// answers an empty text. The two column names need no computed values and are therefore handled
// before that check.
platform::PropertyList KRHistogramCommand::labelForTokenName(const std::string& label) {
    KRColumnLink* column = data_->selectedColumn();
    if (label == "Column Name")
        return platform::PropertyList::string(column ? column->displayNameForToken() : std::string());
    if (label == "Column Group") {
        const KRColumnLink* group = column ? column->parentGroupColumn() : nullptr;
        return platform::PropertyList::string(group ? group->displayNameForToken() : std::string());
    }
    if (cache_.empty()) return platform::PropertyList::string(std::string());
    const std::optional<double> value = parameterByName(label);
    return value ? platform::PropertyList::real(*value) : platform::PropertyList();
}

bool KRHistogramCommand::propertyIsADate(const std::string& label) {
    return dataIsDates() && (label == "Average" || isDateValueName(label));
}

std::optional<std::string> KRHistogramCommand::stringForSpotLight() const { return legendName(); }

std::string KRHistogramCommand::objectValueForTableColumnRow(const std::string& identifier, int64_t row) {
    // The row indexes parameterList_ unchecked below, so numberOfRowsInTableView must not exceed
    // its length.
    if (row < 0 || row >= numberOfRowsInTableView()) return std::string();
    const std::string& name = parameterList_[static_cast<size_t>(row)];
    if (identifier == "Key") return name;
    if (!cache_.values || cache_.values->IsEmpty()) return std::string();
    const std::optional<double> value = parameterByName(name);
    if (!value) return std::string();
    if ((name == "Average" || isDateValueName(name)) && dataIsDates()) return VQNumberFormatter::convertFromDate(*value);
    // The count is the sum of the weights when a weight column is chosen, so 12.6 is shown as 13.
    // The test for a finite number is needed because llround has no defined result for NaN or
    // infinity.
    if (name == "#" && std::isfinite(*value)) return VQNumberFormatter::convertToLocalizedCount(std::llround(*value));
    static const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(6);
    return formatter->convertNumber(*value);
}

// ---- axis hints ----

bool KRHistogramCommand::requiresXFloatAxis() const {
    if (!cache_.values || cache_.values->IsEmpty() || barType_->whichTagSelected() == kNoBars) return false;
    if (orientation_->whichTagSelected() == 1) return true;
    return !(units_->whichTagSelected() == 1 && barType_->whichTagSelected() != kSmooth);
}

// Mirror of requiresXFloatAxis with the orientations exchanged; change both together.
bool KRHistogramCommand::requiresYFloatAxis() const {
    if (!cache_.values || cache_.values->IsEmpty() || barType_->whichTagSelected() == kNoBars) return false;
    if (orientation_->whichTagSelected() == 2) return true;
    return !(units_->whichTagSelected() == 1 && barType_->whichTagSelected() != kSmooth);
}

// Whole numbers suit x only when the counts run along it, which means values along y. The cache is
// not consulted, so the hint holds before any values are collected.
bool KRHistogramCommand::xWantsIntegerAxis() const {
    const int32_t bar = barType_->whichTagSelected();
    return bar != kNoBars && bar != kSmooth && orientation_->whichTagSelected() == 2 && units_->whichTagSelected() == 1;
}

bool KRHistogramCommand::yWantsIntegerAxis() const {
    const int32_t bar = barType_->whichTagSelected();
    return bar != kNoBars && bar != kSmooth && orientation_->whichTagSelected() == 1 && units_->whichTagSelected() == 1;
}
