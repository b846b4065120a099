// What the multidimensional fit hands out: its published values (the names
// of the parameter table) and the derived columns "Residual", "Fit", "Mask"
// and "Y Values", each guarded against a request that comes back to it.
#include <cmath>

#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

// The list is built once and kept in parameterNames_ until markTableOutOfDate() clears it, so a
// change that adds, renames or drops a name has to go through that. Under tag 1, two included rows
// x1 and x2 with columns give "Constant", "C x1", "C x2" and the three statistics; tag 2 gives the
// same without "Constant".
std::vector<std::string> KRMultidimensionalFitCommand::parameterInfoForTable() {
    if (parameterNames_) return *parameterNames_;
    std::vector<std::string> names;
    const int32_t tag = model();
    if (tag == kLinear || tag == kThroughOrigin) {
        if (tag == kLinear) names.emplace_back("Constant");
        std::set<std::string> seen;
        for (const RowPtr& row : rows())
            if (!row->name().empty() && row->useInFit() && row->selectedColumn() && seen.insert(row->name()).second)
                names.push_back("C " + row->name());
    } else if (tag == kArbitrary) {
        names = theConstants_;
        if (!weightColumn_->selectedColumn())
            for (const std::string& c : theConstants_) names.push_back("SE " + c);
    } else {
        // A tag outside the three models stores nothing in parameterNames_, so the next call
        // decides again.
        return {};
    }
    for (const char* statistic : {"R\u00B2", "RMSE", "Sample Size"}) names.emplace_back(statistic);
    parameterNames_ = names;
    return names;
}

// Reads the result as it stands and does not fit again; a caller that needs current numbers brings
// the fit up to date first, as numericalValueFor() does.
std::optional<double> KRMultidimensionalFitCommand::valueOfName(const std::string& name) const {
    if (!fitResult_) return std::nullopt;
    const auto& parameters = fitResult_->parameters;
    auto lookUp = [&](const std::string& key) -> std::optional<double> {
        auto it = parameters.find(key);
        return it == parameters.end() ? std::nullopt : std::optional<double>(it->second);
    };
    const int32_t tag = model();
    // Coefficients are stored under internal names: with x1 converted to x0, "C x1" loses its
    // prefix and is read from the entry "x0". Under tag 30 the prefix means nothing and the whole
    // name is the key.
    if ((tag == kLinear || tag == kThroughOrigin) && name.rfind("C ", 0) == 0) {
        const std::string rest = name.substr(2);
        auto internal = fitResult_->conversionNames.find(rest);
        if (internal != fitResult_->conversionNames.end())
            if (std::optional<double> v = lookUp(internal->second)) return v;
        return lookUp(rest);
    }
    return lookUp(name);
}

std::optional<double> KRMultidimensionalFitCommand::resultParameter(const std::string& name) const {
    if (!fitResult_) return std::nullopt;
    auto it = fitResult_->parameters.find(name);
    return it == fitResult_->parameters.end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<platform::PropertyList> KRMultidimensionalFitCommand::numericalValueFor(const std::string& name) {
    // An empty answer means the guard did not run the work, and the reader gets "Circular". A name
    // without a value still gives an answer, a dictionary without "Number", so the two cases stay
    // apart.
    std::optional<platform::PropertyList> answer = derivedDataGuard_.tryRun([&] {
        platform::PropertyList result = platform::PropertyList::dictionary();
        updateEverythingXLinearYLinear(true, true);
        if (std::optional<double> value = valueOfName(name)) result.set("Number", platform::PropertyList::real(*value));
        return result;
    });
    if (answer) return answer;
    platform::PropertyList circular = platform::PropertyList::dictionary();
    circular.set("Circular", platform::PropertyList::string("YES"));
    return circular;
}

std::vector<std::string> KRMultidimensionalFitCommand::columnNamesExtractedFromCommand() {
    // derivedColumnWithName() compares against these same spellings, so the two must change
    // together.
    return {"Residual", "Fit", "Mask", "Y Values"};
}

namespace {

KRDerivedColumn derivedColumnOfLength(int64_t length, double value, char flag) {
    KRDerivedColumn column;
    column.values = VQDoubleArrayContainer::createArrayOfLength(length);
    column.mask = VQCharacterArrayContainer::createArrayOfLength(length);
    std::fill_n(column.values->mutableDoublePointer(), length, value);
    std::fill_n(column.mask->mutableCharPointer(), length, flag);
    return column;
}

}  // namespace

std::optional<KRDerivedColumn> KRMultidimensionalFitCommand::derivedColumnWithName(const std::string& name) {
    // The outer optional is empty when the guard refused the request, the inner one when there is
    // no fit to take a column from; only the first becomes the circular answer.
    std::optional<std::optional<KRDerivedColumn>> answer =
        derivedDataGuard_.tryRun([&]() -> std::optional<KRDerivedColumn> {
            updateEverythingXLinearYLinear(true, true);
            if (!fitResult_ || fitResult_->locations.empty()) return std::nullopt;
            FitResult& fit = *fitResult_;
            // The columns are kept inside the fit result, so they go away with it and cannot
            // outlast the numbers they were made from.
            if (auto kept = fit.derivedColumns.find(name); kept != fit.derivedColumns.end()) return kept->second;
            const std::vector<int64_t>& at = fit.locations;
            const std::vector<double>* source = name == "Residual"   ? &fit.residual
                                                : name == "Fit"      ? &fit.functionValues
                                                : name == "Y Values" ? &fit.yValues
                                                                     : nullptr;
            KRDerivedColumn column;
            if (source) {
                // The locations increase, so the last one fixes the length. Rows 0, 2 and 5 give
                // six entries, of which 1, 3 and 4 stay NaN with flag 0.
                column = derivedColumnOfLength(at.back() + 1, NAN, 0);
                for (size_t i = 0; i < at.size(); ++i) {
                    column.values->mutableDoublePointer()[at[i]] = (*source)[i];
                    column.mask->mutableCharPointer()[at[i]] = 1;
                }
            } else if (name == "Mask") {
                // Here each entry is flagged as present and the value itself tells whether the row
                // was used: length 7 with rows 0, 2 and 5 gives 1, 0, 1, 0, 0, 1, 0. Every
                // location has to lie below minimumNumber.
                column = derivedColumnOfLength(fit.minimumNumber, 0, 1);
                for (int64_t r : at) column.values->mutableDoublePointer()[r] = 1;
            } else {
                column = derivedColumnOfLength(0, 0, 0);
            }
            fit.derivedColumns[name] = column;
            return column;
        });
    if (!answer) return KRDerivedColumn::circularAnswer();
    return *answer;
}
