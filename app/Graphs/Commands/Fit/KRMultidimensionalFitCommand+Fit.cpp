// The multidimensional fit: which rows take part, the model (a linear
// combination of the inputs, with or without a constant, or the arbitrary
// expression), the nonlinear least-squares fit, its statistics and standard
// errors, the constants that follow the arbitrary expression, and the x
// values of the drawn input.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRFitNonlinearSupport.h"
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Graphs/Commands/Fit/KRLinearLeastSquares.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommand.h"
#include "app/Graphs/Commands/Fit/KRMultidimensionalFitCommandSingleLine.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/Threads/ParallelParts.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/VQExpression/Handlers/VQExprArray.h"
#include "shared/VQExpression/Handlers/VQExpressionErrorHandler.h"
#include "shared/VQExpression/Handlers/VQExpressionArgument.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

using PL = platform::PropertyList;
using Dictionary = std::shared_ptr<VQDictionary>;

// Rows per part when the rows are worked through on several processors.
constexpr int64_t kRowsPerPart = 100'000;

// An input of the fit: the variable name it has in the model and its column.
struct UsedInput {
    std::string variable;
    // The entry points at the column and does not own it.
    KRColumnLink* column;
    // Both views stay empty until runFit fills them, because the number of rows to read is known
    // only after the mask has been computed.
    KRColumnNumbers values;
    KRColumnFlags included;
};

// The container gets its own copy, so the vector may change or go away afterwards.
std::shared_ptr<VQDoubleArrayContainer> containerOf(const std::vector<double>& v) {
    auto c = VQDoubleArrayContainer::createArrayOfLength(static_cast<int64_t>(v.size()));
    std::copy(v.begin(), v.end(), c->mutableDoublePointer());
    return c;
}

VQValue arrayValue(const std::vector<double>& v) { return std::static_pointer_cast<VQArrayContainer>(containerOf(v)); }

// Gives "1 row" but "0 rows" and "2 rows", for use inside the messages.
std::string rowCount(size_t n) {
    return VQNumberFormatter::convertToLocalizedCount(int64_t(n)) + (n == 1 ? " row" : " rows");
}

// The formatter is made at the first call and shared by later ones.
const VQNumberFormatter& sixDigits() {
    static const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(6);
    return *formatter;
}

}  // namespace

// What one fit gathers before it runs.
struct KRMultidimensionalFitCommand::Inputs {
    // In the order of the rows. For the linear models the position i in this list becomes the
    // names xi and Ci, so the order must not change once the inputs are collected.
    std::vector<std::string> usableNames;
    std::map<std::string, KRColumnLink*> columnOf;
    // For the linear models this runs parallel to usableNames: used[i] is the column behind
    // usableNames[i].
    std::vector<UsedInput> used;
    // Guesses are the free constants with their start values, known the names with fixed values.
    // Parameters holds just the fixed constants of the expression, which are copied into the
    // result.
    std::map<std::string, double> guesses, known, parameters;
    // From the user's name of an input to its name in the model, such as x0. Stays empty for the
    // arbitrary expression, which uses the user's names directly.
    std::map<std::string, std::string> conversionNames;
    // The shortest length among y, the weights and the inputs used so far.
    int64_t length = 0;
};

// Sets the flag and nothing more; the fit itself runs at the next update.
void KRMultidimensionalFitCommand::markFitOutOfDate() {
    functionFitUpToDate_ = false;
    markTableOutOfDate();
}

// Several changes before one update therefore cost a single fit.
void KRMultidimensionalFitCommand::updateEverythingXLinearYLinear(bool, bool) {
    if (!functionFitUpToDate_) fitData();
}

// Steps up to the fit basis record: the usable rows, the inputs of the model
// and the free and fixed names. False when a name of the expression is unknown.
bool KRMultidimensionalFitCommand::collectInputs(Inputs& in, PL& record) {
    // The record describes the settings of the fit, and fitData compares it with the previous one
    // to decide whether to fit again. A new setting that affects the fit has to be entered here
    // too.
    PL columns = PL::dictionary();
    for (const RowPtr& row : rows()) {
        KRColumnLink* column = row->selectedColumn();
        const std::string& name = row->name();
        // When two rows share a name the first one counts, since the model could not tell them
        // apart.
        if (name.empty() || !row->useInFit() || !column || in.columnOf.count(name)) continue;
        in.usableNames.push_back(name);
        in.columnOf[name] = column;
        columns.set(name, PL::integer(column->serialNumber()));
    }
    record.set("Columns", std::move(columns));
    KRColumnLink* y = yColumn_->selectedColumn();
    KRColumnLink* w = weightColumn_->selectedColumn();
    if (y) record.set("Y", PL::integer(y->serialNumber()));
    if (w) record.set("Weight", PL::integer(w->serialNumber()));
    record.set("Mask", PL::integer(maskController_->serialNumber()));
    // Without a y column the length is 0, and runFit ends before it reads anything.
    in.length = y ? y->howManyEntries() : 0;
    if (w) in.length = std::min(in.length, w->howManyEntries());

    // Adds an input to the model and shortens the fit to its column. A row number column has no
    // length of its own to impose, so it takes the current length and leaves it unchanged.
    auto use = [&](const std::string& variable, KRColumnLink* column) {
        const int64_t count = column->isRowNumberColumn() ? in.length : column->howManyEntries();
        in.length = std::min(in.length, count);
        in.used.push_back({variable, column, {}, {}});
    };
    const int32_t tag = model();
    if (tag == kArbitrary) {
        VQExpression::Ptr parsed = VQExpression::createFromString(arbitraryExpression_->stringValue());
        // The names of the expression that have no meaning yet. Constants claim theirs first, then
        // the input rows, then the variables of the document; a name claimed earlier is not looked
        // up again.
        std::set<std::string> pending = parsed ? parsed->unknowns() : std::set<std::string>();
        for (const ConstantPtr& c : constants()) {
            // A constant without a readable number counts as 0.
            const double value = c->number().value_or(0);
            if (c->optimized())
                in.guesses[c->name()] = value;
            else
                in.known[c->name()] = in.parameters[c->name()] = value;
            pending.erase(c->name());
        }
        record.set("Arbitrary Expression", PL::string(arbitraryExpression_->stringValue()));
        record.set("Log Values", PL::boolean(logarithmic()));
        const std::set<std::string> unknowns = parsed ? parsed->unknowns() : std::set<std::string>();
        // An input takes part only when the expression names it. With rows a, b and c and the
        // expression k*a+c, column b neither shortens the fit nor excludes rows by its empty
        // cells.
        for (const RowPtr& row : rows()) {
            const std::string& name = row->name();
            auto found = in.columnOf.find(name);
            if (name.empty() || !row->useInFit() || !unknowns.count(name) || found == in.columnOf.end() ||
                !pending.count(name))
                continue;
            use(name, found->second);
            pending.erase(name);
        }
        // What is left must have a value in the document. The set is sorted, so the message names
        // the alphabetically first name without one.
        for (const std::string& name : pending) {
            const std::optional<double> value = document() ? document()->valueForParameter(name) : std::nullopt;
            if (!value) {
                fitProblem_ = "The expression \"" + arbitraryExpression_->stringValue() + "\" names \"" + name +
                              "\", which is no input, constant or variable with a value";
                return false;
            }
            // Unlike a fixed constant, a document variable does not go into parameters, so it is
            // not listed with the results.
            in.known[name] = *value;
        }
    } else {
        // Inputs get names by position, so user names that would not parse in an expression do no
        // harm. Inputs "Dose" and "Time" become x0 and x1 with the coefficients C0 and C1.
        for (size_t i = 0; i < in.usableNames.size(); ++i) {
            const std::string xi = "x" + std::to_string(i);
            in.conversionNames[in.usableNames[i]] = xi;
            use(xi, in.columnOf[in.usableNames[i]]);
            in.guesses["C" + std::to_string(i)] = 0;
        }
        // The model through the origin has no C, which also lowers the number of free constants by
        // one.
        if (tag != kThroughOrigin) in.guesses["C"] = 0;
    }
    PL guesses = PL::dictionary(), known = PL::dictionary();
    // Start values belong to the record, so changing one leads to a new fit.
    for (const auto& [name, value] : in.guesses) guesses.set(name, PL::real(value));
    record.set("Initial Guesses", std::move(guesses));
    if (tag == kArbitrary) {
        for (const auto& [name, value] : in.known) known.set(name, PL::real(value));
        record.set("Known Constants", std::move(known));
    }
    return true;
}

void KRMultidimensionalFitCommand::fitData() {
    // Set before the work, so a fit that fails is not tried again at each update but waits until
    // something marks it out of date.
    functionFitUpToDate_ = true;
    // Constants the stored settings did not list follow the expression, at their start values.
    if (model() == kArbitrary) updateExpressionConstants();
    Inputs in;
    PL record = PL::dictionary();
    if (!collectInputs(in, record)) {
        // With the record gone, the next call cannot match it and return early with this failure's
        // state still in place.
        fitBasedOn_.reset();
        fitResult_.reset();
        functionDisplay_ = "Failed";
        setErrorExplanation(fitProblem_);
        schedulePanelRefresh();
        return;
    }
    // Same settings as last time: the result, the shown function and any explanation stay as they
    // are.
    if (fitBasedOn_ && *fitBasedOn_ == record) return;
    fitBasedOn_ = record;
    fitResult_.reset();
    // Cleared only now, since collectInputs uses the same field for its own failure, and before
    // runFit, which may set it again.
    fitProblem_.reset();
    if (!runFit(in)) {
        // A successful runFit marks the table itself; after a failure it has to be done here so
        // that the old values disappear.
        markTableOutOfDate();
        functionDisplay_.clear();
    }
    setErrorExplanation(fitProblem_);
    // The panel shows the new function and values once the change is done.
    schedulePanelRefresh();
}

// Empty when the text parses to exactly one expression, the same condition runFit demands.
// Otherwise the parser's own message is preferred, and a general reason stands in when it gave
// none.
std::optional<std::string> KRMultidimensionalFitCommand::whyExpressionFails() const {
    const std::string text = arbitraryExpression_->stringValue();
    VQExpressionErrorHandler errors;
    const VQExpression::Ptr parsed = VQExpression::createFromStringErrorHandler(text, &errors);
    if (parsed && parsed->numberOfEntries() == 1) return std::nullopt;
    std::string why = errors.errorString();
    if (why.empty()) why = parsed ? "it is not one expression" : "it is empty";
    return "The expression \"" + text + "\" cannot be fitted: " + why;
}

// The rows, the model, the fit and its result; false when it ends without one.
bool KRMultidimensionalFitCommand::runFit(Inputs& in) {
    KRColumnLink* y = yColumn_->selectedColumn();
    // No y column is an unfinished setup and not a failure, so no problem is reported.
    if (!y) return false;
    KRColumnLink* w = weightColumn_->selectedColumn();
    const int64_t L = std::max<int64_t>(in.length, 0);
    const bool logMode = logarithmic();

    // One byte per row, non-zero where the mask lets the row through. It stays empty when the mask
    // gives nothing, and then N is 0 and no row takes part.
    std::vector<char> M;
    if (maskController_->maskIsDefined()) {
        if (auto mask = maskController_->computeMaskWithLength(L))
            M.assign(mask->constCharPointer(), mask->constCharPointer() + mask->length());
    } else {
        M.assign(static_cast<size_t>(L), 1);
    }
    // A mask shorter than the columns ends the rows early.
    const int64_t N = std::min<int64_t>(static_cast<int64_t>(M.size()), L);
    const KRColumnNumbers yv = y->numbersView(N);
    const KRColumnFlags yf = y->includedView(N);
    KRColumnNumbers wv;
    if (w) wv = w->numbersView(N);
    for (UsedInput& u : in.used) u.values = u.column->numbersView(N), u.included = u.column->includedView(N);

    FitResult result;
    // Which rows take part: a row past the end of a column, empty there or
    // not finite is left out. Decided column by column over parts of the
    // rows on several processors.
    const auto within = [&](const auto& view) { return std::min<int64_t>(N, view.size()); };
    // The first row that some view no longer covers. The loops below read the views without bounds
    // checks, so they must stop here.
    int64_t end = std::min(within(yv), within(yf));
    for (const UsedInput& u : in.used) end = std::min({end, within(u.values), within(u.included)});
    if (w) end = std::min(end, within(wv));
    end = std::max<int64_t>(end, 0);
    // Sized for N rows and zeroed, so the rows from end to N count as left out without being
    // visited.
    std::vector<char> keep(static_cast<size_t>(N), 0);
    const int parts = platform::partsFor(end, kRowsPerPart);
    std::vector<int64_t> kept(static_cast<size_t>(parts), 0);
    // Each part ends where the next begins, so no row is missed or taken twice. For end 250,000
    // and 3 parts the limits are 0, 83,333, 166,666 and 250,000.
    const auto partRange = [&](int part) {
        return std::pair<int64_t, int64_t>{end * part / parts, end * (part + 1) / parts};
    };
    platform::runInParts(parts, [&](int part) {
        const auto [from, to] = partRange(part);
        char* k = keep.data();
        // Clears the flag of a row whose cell is excluded or not finite. A flag once cleared stays
        // cleared, so the order of the columns does not matter.
        const auto require = [&](const double* v, const char* f) {
            for (int64_t i = from; i < to; ++i) k[i] &= static_cast<char>(f[i] != 0 && std::isfinite(v[i]));
        };
        // Must come first: it turns any non-zero mask byte into 1, and the steps below and the
        // count at the end rely on flags that are exactly 0 or 1.
        for (int64_t i = from; i < to; ++i) k[i] = M[i] != 0;
        require(yv.data(), yf.data());
        // The logarithm of y is fitted in this mode, so y has to be above 0.
        if (logMode)
            for (int64_t i = from; i < to; ++i) k[i] &= static_cast<char>(yv[i] > 0);
        for (const UsedInput& u : in.used) require(u.values.data(), u.included.data());
        // A row of weight 0 is left out altogether, so it does not count toward the number of rows
        // the fit needs.
        if (w)
            for (int64_t i = from; i < to; ++i) k[i] &= static_cast<char>(std::isfinite(wv[i]) && wv[i] != 0);
        kept[static_cast<size_t>(part)] = std::count(k + from, k + to, 1);
    });
    int64_t total = 0;
    std::vector<int64_t> firstOf(static_cast<size_t>(parts), 0);
    // Running totals tell each part where its rows start in the list. Parts that kept 3, 0 and 2
    // rows start at 0, 3 and 3, and the list has 5 entries.
    for (int part = 0; part < parts; ++part) firstOf[static_cast<size_t>(part)] = total, total += kept[static_cast<size_t>(part)];
    result.locations.resize(static_cast<size_t>(total));
    // Each part writes to its own stretch of the list, so no lock is needed, and the row numbers
    // come out ascending. makeSureXColumnHasBeenCached depends on that order.
    platform::runInParts(parts, [&](int part) {
        const auto [from, to] = partRange(part);
        int64_t* out = result.locations.data() + firstOf[static_cast<size_t>(part)];
        for (int64_t i = from; i < to; ++i)
            if (keep[i]) *out++ = i;
    });
    const size_t K = result.locations.size();
    // With N at 0 there are no rows to explain, and the fit ends without a message.
    if (K == 0) {
        // Rows, but not one with a finite number in each column the fit reads.
        if (N > 0) {
            std::vector<const KRColumnLink*> read{y};
            for (const UsedInput& u : in.used) read.push_back(u.column);
            if (w) read.push_back(w);
            std::string leftOutBy = maskController_->maskIsDefined() ? "inside its mask" : "";
            if (logMode) leftOutBy += std::string(leftOutBy.empty() ? "" : " ") + "with y above 0";
            fitProblem_ = KRNoNumbersExplanation(N, read, leftOutBy);
        }
        return false;
    }
    // When no row was left out, locations is simply 0 to K-1, and the columns can be read as one
    // stretch without going through it.
    result.singleBlock = static_cast<int64_t>(K) == N;
    result.minimumNumber = L;

    // The values of a column at the rows that take part, in the order of locations, so index k
    // means the same row in y, the inputs and the weights.
    auto gather = [&](const KRColumnNumbers& view) {
        if (result.singleBlock) return std::vector<double>(view.data(), view.data() + K);
        std::vector<double> values(K);
        for (size_t k = 0; k < K; ++k) values[k] = view[result.locations[k]];
        return values;
    };
    // The plain y values, also in the logarithmic mode; the logarithm is taken later on a copy.
    result.yValues = gather(yv);
    const int32_t tag = model();
    std::map<std::string, double> values;
    std::optional<KRLinearSolution> direct;
    if (tag != kArbitrary) {
        // The linear models' least-squares minimum, found directly: the one
        // the general fit converges to, in a fraction of its time.
        KRLinearDesign design;
        // The design holds pointers into the views and copies nothing, so the views must outlive
        // the solving.
        for (const UsedInput& u : in.used) design.inputs.push_back(u.values.data());
        design.y = yv.data();
        design.weights = w ? wv.data() : nullptr;
        design.rows = result.singleBlock ? nullptr : result.locations.data();
        design.count = static_cast<int64_t>(K);
        design.constant = tag != kThroughOrigin;
        // May come back empty. The code below then either explains why or goes on to the general
        // fit.
        direct = KRSolveLinearLeastSquares(design);
    }
    Dictionary fixed = VQDictionary::create();
    VQArgumentMap arguments;
    std::shared_ptr<VQDoubleArrayContainer> fitTargets;
    VQExpression::Ptr expression;
    // The general fit needs the inputs twice: as fixed entries for the fitting and as arguments
    // for evaluating the fitted model. The direct solution needs neither, which spares the copies.
    if (!direct) {
        for (const UsedInput& u : in.used) {
            const std::vector<double> inputValues = gather(u.values);
            fixed->set(u.variable, arrayValue(inputValues));
            arguments[u.variable] =
                VQExprValue(VQExprDoubleArray::createCopy(inputValues.data(), static_cast<int64_t>(K), 1, 1));
        }
    }

    if (tag == kArbitrary) {
        VQExpression::Ptr parsed = VQExpression::createFromString(arbitraryExpression_->stringValue());
        if (!parsed || parsed->numberOfEntries() != 1) {
            // Results of an earlier fit must not stay beside the constants of an expression that
            // cannot be fitted.
            for (const ConstantPtr& c : constants()) c->setOptimizedResultString(std::string());
            fitProblem_ = whyExpressionFails();
            return false;
        }
        // Fixed values go in before the fit, so that the free constants and the inputs are the
        // names that remain.
        VQExpression::ReplacementMap known;
        for (const auto& [name, value] : in.known) known[name].number = value;
        expression = parsed->insertValues(known);
        if (expression) expression = expression->simplify();
    } else {
        // Two inputs give "C  + C0*x0 + C1*x1", or "C0*x0 + C1*x1" through the origin, where the
        // first term gets no plus sign.
        std::string text = tag == kThroughOrigin ? "" : "C ";
        for (size_t i = 0; i < in.used.size(); ++i) {
            const std::string term = "C" + std::to_string(i) + "*x" + std::to_string(i);
            text += text.empty() ? term : " + " + term;
        }
        expression = VQExpression::createFromString(text);
    }
    if (!expression) {
        // The expression may parse properly and still fail when values are inserted;
        // whyExpressionFails then has no reason to give, and the general message is used.
        fitProblem_ = tag == kArbitrary ? whyExpressionFails() : std::nullopt;
        if (!fitProblem_) fitProblem_ = std::string(KRFitResult::kNotPossible);
        return false;
    }

    // Two inputs and a constant make 3 free values. Two rows are refused, while three pass and can
    // be fitted, but leave nothing to estimate the RMSE from.
    const size_t freeCount = in.guesses.size();
    if (K < freeCount) {
        fitProblem_ = "A fit of " + VQNumberFormatter::convertToLocalizedCount(int64_t(freeCount)) + " constants needs " +
                      rowCount(freeCount) + " or more with finite numbers, and " + rowCount(K) +
                      (K == 1 ? " has them" : " have them");
        return false;
    }
    // The linear models' normal equations are singular only when the inputs do not determine the coefficients.
    if (tag != kArbitrary && !direct && K > freeCount && in.used.size() <= KRLinearDesign::kMostInputs) {
        // With exactly as many rows as constants, or more inputs than the direct solution takes,
        // its absence proves nothing about the inputs, and the general fit is tried instead.
        fitProblem_ = "The inputs do not determine the fit: at its " + rowCount(K) +
                      " an input holds one value throughout, or equals a combination of the others";
        return false;
    }
    Dictionary warnings = VQDictionary::create();
    // The direct solution is filed under the names the general fit would use, so the formula and
    // the parameters below are built the same way for both.
    if (direct) {
        if (tag != kThroughOrigin) values["C"] = direct->constant;
        for (size_t i = 0; i < in.used.size(); ++i) values["C" + std::to_string(i)] = direct->coefficients[i];
    } else {
        // A copy, because the statistics and the result need y itself.
        std::vector<double> targets = result.yValues;
        if (logMode)
            for (double& t : targets) t = std::log(t);
        fitTargets = containerOf(targets);
        std::shared_ptr<VQDoubleArrayContainer> weights = w ? containerOf(gather(wv)) : nullptr;
        Dictionary guess = VQDictionary::create();
        for (const auto& [name, value] : in.guesses) guess->set(name, VQNumber::real(value));
        // Besides the fitted values, the call fills warnings, from which "fnorm" is read for the
        // check that follows.
        const Dictionary fitted =
            VQContainerPlot1D::nonLinearFitFixedEntriesYValuesInitialGuessWeightsLogarithmicWarnings(
                expression, fixed, fitTargets, guess, weights, logMode, warnings);
        if (!fitted || fitted->empty()) {
            fitProblem_ = std::string(KRFitResult::kNotPossible) + " (" + VQNumberFormatter::convertToLocalizedCount(int64_t(K)) +
                          (K == 1 ? " row" : " rows") + " with finite numbers)";
            return false;
        }
        for (const auto& [name, value] : fitted->entries)
            if (const VQNumber* n = VQAsNumber(value)) values[name] = n->doubleValue();
        // A fit can converge and still be refused here. This comes before the constants and the
        // result are touched, so a refused fit leaves no values behind.
        if (std::optional<std::string> why = whyArbitraryFitIsPoor(expression, fixed, fitTargets, weights, in.guesses,
                                                                   values, fit_nonlinear::numberIn(warnings, "fnorm"))) {
            fitProblem_ = why;
            return false;
        }
    }

    VQExpression::ReplacementMap fittedValues;
    for (const auto& [name, value] : values) fittedValues[name].number = value;
    // The formula for display is a separate expression. The one with free constants is still
    // needed for evaluating the model and for the standard errors.
    VQExpression::Ptr shown = expression->insertValues(fittedValues);
    if (shown) shown = shown->simplify();

    result.conversionNames = in.conversionNames;
    result.parameters = in.parameters;
    if (tag == kArbitrary) {
        for (const auto& [name, value] : values) result.parameters[name] = value;
        // A constant that was held fixed has no fitted value and shows its current one.
        for (const ConstantPtr& c : constants()) {
            auto found = values.find(c->name());
            if (found != values.end())
                c->setOptimizedResultString(sixDigits().convertNumber(found->second));
            else
                c->setOptimizedResultFromCurrentValue();
        }
    } else {
        // The coefficient of the first input is stored under "x0", while its standard error is
        // stored under "SE C0". Code that reads the parameters has to allow for the two ways of
        // naming.
        if (tag != kThroughOrigin && values.count("C")) result.parameters["Constant"] = values["C"];
        VQExpression::ReplacementMap userNames;
        for (size_t i = 0; i < in.used.size(); ++i) {
            const std::string xi = "x" + std::to_string(i);
            if (auto c = values.find("C" + std::to_string(i)); c != values.end()) result.parameters[xi] = c->second;
            // The user's names come in after the fitted numbers, so an input that is itself called
            // "C0" cannot be mistaken for a coefficient.
            userNames[xi].name = in.usableNames[i];
        }
        if (shown) shown = shown->insertValues(userNames);
    }
    result.display = KRFitCommand::formulaText(shown, 6, false);
    // A second form of the same formula; both are rounded to 6 digits, whereas parameters keeps
    // the full values.
    result.functionString = KRFitCommand::formulaText(shown, 6, true, std::string("x"));
    if (result.display.empty()) result.display = kNoFunction;
    if (result.functionString.empty()) result.functionString = kNoFunction;
    functionDisplay_ = result.display == kNoFunction ? std::string() : result.display;

    if (direct) {
        // The function values must be in place before computeStatistics, which compares them with
        // yValues row by row.
        result.functionValues = std::move(direct->fitValues);
        computeStatistics(result, in.guesses.size());
        if (tag != kThroughOrigin) result.parameters["SE C"] = direct->constantError;
        for (size_t i = 0; i < in.used.size(); ++i)
            result.parameters["SE C" + std::to_string(i)] = direct->standardErrors[i];
        // The result is stored as the last step, once it is complete, so an early return never
        // leaves a partly filled one.
        fitResult_ = std::move(result);
        markTableOutOfDate();
        return true;
    }
    // The inputs are already among the arguments; with the fitted constants added, the model gives
    // one value per row.
    for (const auto& [name, value] : values) arguments[name] = VQExprValue(value);
    const VQExprValue evaluated = expression->evaluateWithArguments(arguments);
    if (evaluated.isDoubleArray() && evaluated.doubleArray()->length() == static_cast<int64_t>(K)) {
        const double* f = evaluated.doubleArray()->constPointer();
        result.functionValues.assign(f, f + K);
    } else if (evaluated.isNumber()) {
        // An expression in which no input is left evaluates to a single number, which then holds
        // for each row.
        result.functionValues.assign(K, evaluated.doubleValue());
    } else {
        VQMessageCenter::addMessage(
            "Unexpected result from multiple fit. Please report.  Include a screen shot of the fit command that "
            "shows the expression and column names.");
        fitProblem_ = "The fitted expression did not give one value per row";
        return false;
    }
    computeStatistics(result, in.guesses.size());

    // The standard errors see the fit targets (ln y in the logarithmic mode)
    // and the model's own values, and no weights.
    Dictionary parameters = VQDictionary::create();
    for (const auto& [name, value] : values) parameters->set(name, VQNumber::real(value));
    const Dictionary quality =
        VQContainerPlot1D::qualityOfNonlinearFitFitParametersInputValuesYValuesFitValuesWeightsLogarithmicWarnings(
            expression, parameters, fixed, fitTargets, containerOf(result.functionValues), nullptr, logMode, warnings);
    // Missing standard errors are no failure: the fit is kept and its "SE" entries are simply
    // absent.
    const VQValue* se = quality ? quality->find("SE") : nullptr;
    if (const Dictionary errors = se ? VQAsDictionary(*se) : nullptr)
        for (const auto& [name, value] : errors->entries)
            if (const VQNumber* n = VQAsNumber(value)) result.parameters["SE " + name] = n->doubleValue();
    fitResult_ = std::move(result);
    markTableOutOfDate();
    return true;
}

// Expects yValues and functionValues of equal length, both in units of y. Fills the residuals, the
// extremes and the RMSE, sample size and R² parameters.
void KRMultidimensionalFitCommand::computeStatistics(FitResult& result, size_t freeParameters) const {
    const bool logMode = logarithmic();
    const int64_t K = static_cast<int64_t>(result.yValues.size());
    result.residual.resize(static_cast<size_t>(K));
    // Per part of the rows (several processors): the counted rows, Σ d², Σ y
    // (their logarithms in the logarithmic mode), the extremes; then Σ (y − mean)².
    struct Part {
        // Each part adds to its own record, so the processors share no sums.
        double n = 0, ssRes = 0, sum = 0, ssTot = 0;
        double yMin = HUGE_VAL, yMax = -HUGE_VAL, fMin = HUGE_VAL, fMax = -HUGE_VAL;
    };
    const int parts = platform::partsFor(K, kRowsPerPart);
    std::vector<Part> sums(static_cast<size_t>(parts));
    const double* Y = result.yValues.data();
    const double* F = result.functionValues.data();
    double* R = result.residual.data();
    platform::runInParts(parts, [&](int part) {
        Part& s = sums[static_cast<size_t>(part)];
        for (int64_t k = K * part / parts, to = K * (part + 1) / parts; k < to; ++k) {
            const double y = Y[k], f = F[k];
            // In the logarithmic mode the deviation is measured in decades. A fitted 200 against a
            // y of 20 gives d = 1, while the stored residual is the plain difference 180.
            const double d = logMode ? std::log10(f / y) : f - y;
            R[k] = logMode ? f - y : (std::isfinite(d) ? d : NAN);
            // A row without a finite deviation, such as a fitted value of 0 or below in the
            // logarithmic mode, does not enter the sample size, the sums or the extremes.
            if (!std::isfinite(d) || (logMode && !(y > 0))) continue;
            s.n += 1;
            s.ssRes += d * d;
            s.sum += logMode ? std::log10(y) : y;
            s.yMin = std::min(s.yMin, y), s.yMax = std::max(s.yMax, y);
            s.fMin = std::min(s.fMin, f), s.fMax = std::max(s.fMax, f);
        }
    });
    double n = 0, ssRes = 0, sum = 0;
    for (const Part& s : sums) {
        n += s.n, ssRes += s.ssRes, sum += s.sum;
        result.yMin = std::min(result.yMin, s.yMin), result.yMax = std::max(result.yMax, s.yMax);
        result.fMin = std::min(result.fMin, s.fMin), result.fMax = std::max(result.fMax, s.fMax);
    }
    // The mean needs the sums of all parts, which is why the squares around it take a second pass
    // over the rows.
    const double mean = sum / n;
    platform::runInParts(parts, [&](int part) {
        Part& s = sums[static_cast<size_t>(part)];
        for (int64_t k = K * part / parts, to = K * (part + 1) / parts; k < to; ++k) {
            const double y = Y[k];
            if (logMode && !(y > 0)) continue;
            const double v = logMode ? std::log10(y) : y;
            s.ssTot += (v - mean) * (v - mean);
        }
    });
    double ssTot = 0;
    for (const Part& s : sums) ssTot += s.ssTot;
    const double p = static_cast<double>(freeParameters);
    // Divides by the degrees of freedom: 10 rows, 3 free constants and a sum of squares of 28 give
    // the root of 28/7, which is 2. Without rows to spare the RMSE is undefined.
    result.parameters["RMSE"] = n > p ? std::sqrt(ssRes / (n - p)) : NAN;
    result.parameters["Sample Size"] = n;
    // Measured against the mean of y for the model through the origin as well, so it can be
    // negative when the fit does worse than that mean.
    result.parameters["R\u00B2"] = 1 - ssRes / ssTot;
}

// ---- the constants of the arbitrary expression ----

void KRMultidimensionalFitCommand::updateExpressionConstants() {
    if (model() != kArbitrary || !specifiedFunctionController_) return;
    if (!memoryOfPreviousSettings_) memoryOfPreviousSettings_ = PL::dictionary();
    VQExpression::Ptr parsed = VQExpression::createFromString(arbitraryExpression_->stringValue());
    // What remains after the input rows and the document's variables are taken out are the
    // constants. Text that does not parse leaves none, so the rows disappear until it parses
    // again.
    std::set<std::string> names = parsed ? parsed->unknowns() : std::set<std::string>();
    for (const RowPtr& row : rows())
        if (row->useInFit()) names.erase(row->name());
    if (KRDocumentLink* doc = document())
        for (const std::string& p : doc->listOfNumericalParameters()) names.erase(p);
    // The set makes the list sorted and free of duplicates, so a+b*x and b*x+a give the same list,
    // and the comparison below keeps the existing rows and their settings.
    std::vector<std::string> list(names.begin(), names.end());
    if (list == theConstants_) return;

    parameterNames_.reset();
    // Settings are remembered by name before the rows go, so a constant that vanishes while the
    // expression is being edited gets its value back when its name returns.
    for (const ConstantPtr& c : constants()) memoryOfPreviousSettings_->set(c->name(), c->propertyList(PL()));
    KRDocumentLink* doc = document();
    // Reading a document also leads here, and that must not appear as a step the user can undo.
    if (doc && !doc->beingRead() && doc->hasStartedAnUndoStream())
        recordUndoFor(*this, "resetMemory:", *memoryOfPreviousSettings_);
    theConstants_ = std::move(list);
    specifiedExpression_ = parsed;
    // The old rows are detached from this command and from the document before the controller
    // drops them.
    for (const ConstantPtr& c : constants()) {
        disconnectAsSupplier(c.get());
        c->setDocument(nullptr);
    }
    specifiedFunctionController_->removeAllControllers();
    for (const std::string& name : theConstants_) {
        ConstantPtr c = KRFitSingleConstant::createCommandLineWithNameForCommand(name, this);
        // A name seen before starts from its remembered settings, a new one from its defaults.
        if (const PL* kept = memoryOfPreviousSettings_->get(name)) c->setFromPropertyList(*kept);
        connectAsSupplier(c.get());
        specifiedFunctionController_->addControllerToEnd(c);
    }
    markTableOutOfDate();
    specifiedFunctionController_->forceViewReset();
    connectParameters();
}

// The undo step recorded by updateExpressionConstants calls this. It first records the present
// memory in turn, so the step can be redone.
void KRMultidimensionalFitCommand::resetMemory(const PL& memory) {
    if (memoryOfPreviousSettings_) recordUndoFor(*this, "resetMemory:", *memoryOfPreviousSettings_);
    memoryOfPreviousSettings_ = memory.isDictionary() ? memory : PL::dictionary();
}

void KRMultidimensionalFitCommand::connectParameters() {
    KRConstantRows::linkParameters(*this, document(), theConstants_);
}

// ---- the x values of the drawn input ----

void KRMultidimensionalFitCommand::makeSureXColumnHasBeenCached() {
    // The values are gathered when an input is drawn and kept inside the fit result, one entry per
    // input name, so a new result starts with none.
    if (!fitResult_) return;
    KRMultidimensionalFitCommandSingleLine* row = rowAt(whichIsSelected_);
    if (!row || fitResult_->xCaches.count(row->name())) return;
    FitResult::XCache& cache = fitResult_->xCaches[row->name()];
    KRColumnLink* column = row->selectedColumn();
    if (!column) return;
    const std::vector<int64_t>& at = fitResult_->locations;
    // The locations ascend, so the last one tells how far the column must be read: rows 2, 5 and 9
    // need 10 entries.
    const int64_t wanted = at.empty() ? 0 : at.back() + 1;
    const KRColumnNumbers view = column->numbersView(wanted);
    double lo = HUGE_VAL, hi = -HUGE_VAL, positive = HUGE_VAL;
    for (int64_t r : at) {
        // The drawn input need not be part of the model, so its column may be shorter than the
        // fitted rows. NaN fills the gap and keeps the values in step with locations.
        const double x = r < view.size() ? view[r] : NAN;
        cache.values.push_back(x);
        if (std::isnan(x)) continue;
        lo = std::min(lo, x), hi = std::max(hi, x);
        // Kept apart from the minimum because x may be 0 or negative; it stays HUGE_VAL when no x
        // is positive.
        if (x > 0) positive = std::min(positive, x);
    }
    // Without a single number lo is still HUGE_VAL, and the limits of the cache keep their initial
    // values.
    if (std::isfinite(lo)) cache.xMin = lo, cache.xMinPositive = positive, cache.xMax = hi;
}
