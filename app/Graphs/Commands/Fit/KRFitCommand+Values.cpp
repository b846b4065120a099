// What the fit command publishes by name: the values of each model (read
// by document parameters, the streamed language, the embedding classes and
// the token labels), the rows of the panel's parameter table and its cells.
#include <algorithm>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// These exact strings are also the lookup keys into a result's parameterValues. A label spelled
// differently here still shows as a name, but its value is no longer found.
const char* const kStatistics[] = {"R\u00B2", "RMSE", "Sample Size"};

void append(std::vector<std::string>& names, std::initializer_list<const char*> list) {
    for (const char* n : list) names.emplace_back(n);
}

// Called last by both name lists, so the shared statistics close the list. Models with another set
// or order of statistics return before reaching it.
void appendStatistics(std::vector<std::string>& names) {
    for (const char* n : kStatistics) names.emplace_back(n);
}

}  // namespace

// Walks from comma to comma: "1,x^2" gives "1" from position 0, then "x^2" from position 2, where
// no further comma ends the loop. The answer is never empty: an empty text gives one empty name,
// and "a," gives "a" and an empty name.
std::vector<std::string> KRFitCommand::sumEntries(const std::string& text) {
    std::vector<std::string> names;
    for (size_t from = 0;;) {
        const size_t comma = text.find(',', from);
        names.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) return names;
        from = comma + 1;
    }
}

std::vector<std::string> KRFitCommand::numericalValueNames() { return publishedNames(); }

std::vector<std::string> KRFitCommand::publishedNames() const {
    std::vector<std::string> names;
    switch (model()) {
        // The line places r between R² and RMSE, so it spells out its statistics and returns
        // instead of breaking to the shared ones.
        case kLinear:
            append(names, {"Slope", "Intercept", "X Intercept", "SE Intercept", "SE Slope", "R\u00B2", "r", "RMSE",
                           "Sample Size"});
            return names;
        case kQuadratic:
            append(names, {"Intercept", "Slope", "Quadratic", "X0", "X1", "X at Minima", "Y at Minima", "X at Maxima",
                           "Y at Maxima"});
            break;
        case kCubic: append(names, {"Intercept", "Slope", "Quadratic", "Cubic"}); break;
        // The entries themselves serve as names: "1,x^2" publishes "1", "x^2", then the three
        // statistics.
        case kSum: names = sumEntries(sumOfEntries_->stringValue()); break;
        case kPolynomial: append(names, {"Intercept"}); break;
        case kScale: append(names, {"Slope"}); break;
        case kExponential:
        case kPower: append(names, {"Scale", "Power"}); break;
        case kLOESS: return {"R\u00B2", "RMSE"};
        case kArbitrary:
            names = theConstants_;
            // Standard errors are offered only without a weight column. Constants a and b then
            // give a, b, SE a, SE b and the statistics; with weights the SE names are left out.
            if (!weightColumn_->selectedColumn())
                for (const std::string& c : theConstants_) names.push_back("SE " + c);
            break;
        case kGaussian: append(names, {"Center", "Deviation", "Scale", "Offset"}); break;
        case kPeaks: break;
        case kNoFit: return {"Sample Size"};
        default: return {};
    }
    appendStatistics(names);
    return names;
}

// Differs from publishedNames for three models: the line puts each error after its value, the
// quadratic leaves out its roots and extremes, and the polynomial keeps only the statistics.
std::vector<std::string> KRFitCommand::parameterInfoForTable() const {
    std::vector<std::string> names;
    switch (model()) {
        case kLinear:
            append(names, {"Slope", "SE Slope", "Intercept", "SE Intercept", "X Intercept", "R\u00B2", "r", "RMSE",
                           "Sample Size"});
            return names;
        case kQuadratic: append(names, {"Intercept", "Slope", "Quadratic"}); break;
        case kPolynomial: break;
        default: return publishedNames();
    }
    appendStatistics(names);
    return names;
}

std::vector<std::string> KRFitCommand::parameterInfo() const {
    const int32_t tag = model();
    // These four models get no "Function" or "Display" entry in front of their values.
    if (tag == kLOESS || tag == kGaussian || tag == kPeaks || tag == kNoFit) return parameterInfoForTable();
    // The line takes the table's order here, with each standard error beside its value; the names
    // are the same as the published ones.
    const std::vector<std::string> published = tag == kLinear
                                                   ? parameterInfoForTable()
                                                   : publishedNames();
    if (published.empty()) return {};
    // A constant of the expression may itself be called "Function". The two text entries are then
    // left out, so that the name is not listed twice.
    const bool named = tag == kArbitrary &&
                       std::find(theConstants_.begin(), theConstants_.end(), "Function") != theConstants_.end();
    std::vector<std::string> names;
    if (!named) append(names, {"Function", "Display"});
    names.insert(names.end(), published.begin(), published.end());
    return names;
}

std::optional<platform::PropertyList> KRFitCommand::numericalValueFor(const std::string& name) {
    using platform::PropertyList;
    // The update and the lookup run inside the guard together. When the guard does not run the
    // block, as while the command is already computing, the answer stays empty and the circular
    // reply below is given.
    std::optional<PropertyList> answer = derivedDataGuard_.tryRun([&]() -> PropertyList {
        PropertyList reply = PropertyList::dictionary();
        updateCache();
        const KRFitResult* fit = resultInForce();
        // The result in force may be the refit without outliers, so the first fit's flag is
        // checked as well: a cycle found in either one counts.
        if (fit && (fit->cyclic || (fitResult_ && fitResult_->cyclic))) {
            reply.set("Circular", PropertyList::string("YES"));
            return reply;
        }
        // No fit and an unknown name both give an empty dictionary, which a caller can tell apart
        // from a circular answer.
        if (!fit) return reply;
        auto it = fit->parameterValues.find(name);
        if (it == fit->parameterValues.end()) return reply;
        if (const double* v = std::get_if<double>(&it->second)) reply.set("Number", PropertyList::real(*v));
        else reply.set("Number", PropertyList::string(std::get<std::string>(it->second)));
        return reply;
    });
    if (answer) return answer;
    PropertyList circular = PropertyList::dictionary();
    circular.set("Circular", PropertyList::string("YES"));
    return circular;
}

// Unlike numericalValueFor, this does not go through the guard and reports no cycle; it keeps the
// value's own type, number or text.
std::optional<KRFitValue> KRFitCommand::publishedValue(const std::string& name) {
    updateCache();
    const KRFitResult* fit = resultInForce();
    if (!fit) return std::nullopt;
    auto it = fit->parameterValues.find(name);
    if (it == fit->parameterValues.end()) return std::nullopt;
    return it->second;
}

int64_t KRFitCommand::numberOfRowsInTableView() const {
    // The list controller is made in finishConnections. Until then the table reports no rows.
    if (!specifiedFunctionController_) return 0;
    return static_cast<int64_t>(parameterInfoForTable().size());
}

// Reads the result as it stands without updating it, so drawing a cell never starts a fit. The
// names are rebuilt on each call from the current model, which is why the row is checked against
// them first.
std::string KRFitCommand::tableCellValue(const std::string& column, int64_t row) {
    const std::vector<std::string> names = parameterInfoForTable();
    if (row < 0 || row >= static_cast<int64_t>(names.size())) {
        VQMessageCenter::seriousErrorMessage("Out of bounds");
        return std::string();
    }
    const std::string& name = names[size_t(row)];
    if (column == "Key") return name;
    const KRFitResult* fit = resultInForce();
    if (!fit) return std::string();
    auto it = fit->parameterValues.find(name);
    if (it == fit->parameterValues.end()) return std::string();
    if (const std::string* text = std::get_if<std::string>(&it->second)) return *text;
    const std::shared_ptr<VQNumberFormatter> formatter =
        VQNumberFormatter::createWithSignificantDigits(howManyDigitsInExpression_);
    formatter->setFancyExponent(true);
    return formatter->convertNumber(std::get<double>(it->second));
}
