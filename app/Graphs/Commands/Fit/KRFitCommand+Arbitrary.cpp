// The fit of an expression with named constants. Optimised constants with a
// range are fitted through a bounded transform of a free variable of the
// same name (a square for a half-open range, a sine for a closed one), so
// that the fit cannot leave the range; a constant that ends up where its
// bound would serve as well is reported as exactly the bound. Standard
// errors are published only for unweighted fits.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Fit/KRFitFromOtherStarts.h"
#include "app/Graphs/Commands/Fit/KRFitNonlinearSupport.h"
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/VQExpression/Handlers/VQExprContainers.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

using ArrayPtr = KRFitCommand::ArrayPtr;
using Values = std::map<std::string, double>;
using fit_nonlinear::containerOf;
using fit_nonlinear::displayOf;
using fit_nonlinear::numberIn;
using fit_nonlinear::withValues;

constexpr double kAngleNearBound = 1.5697963267948967;  // π/2 − 0.001

// The expression at the x values; a single number is spread over them.
std::vector<double> valuesAt(const VQExpression::Ptr& e, const ArrayPtr& x) {
    if (!e || !x) return {};
    VQArgumentMap arguments;
    arguments.emplace("x", VQExprValueFromContainer(x));
    const VQExprValue v = e->evaluateWithArguments(arguments);
    if (v.isNumber()) return std::vector<double>(x->length(), v.doubleValue());
    const ArrayPtr a = VQExprValueDoubleContainer(v);
    if (!a) return {};
    return std::vector<double>(a->constDoublePointer(), a->constDoublePointer() + a->length());
}

// A fit ended where every constant, the distance to the points and the
// model at every point are finite numbers; otherwise it ran away.
bool converged(const VQExpression::Ptr& model, const Values& values, const ArrayPtr& x, std::optional<double> fnorm) {
    if (!fnorm || !std::isfinite(*fnorm)) return false;
    for (const auto& [name, value] : values)
        if (!std::isfinite(value)) return false;
    const std::vector<double> f = valuesAt(model, x);
    if (f.size() != static_cast<size_t>(x->length())) return false;
    return std::all_of(f.begin(), f.end(), [](double v) { return std::isfinite(v); });
}

// The transform that keeps a constant inside [lo, hi], written in the
// constant's own name, and the raw start value of that free variable; none
// for an unbounded constant.
struct Transform {
    VQExpression::Ptr expression;
    double raw = 0;
};
std::optional<Transform> boundedTransform(const std::string& name, double lo, double hi, double g) {
    const bool lowFinite = std::isfinite(lo), highFinite = std::isfinite(hi);
    if (!lowFinite && !highFinite) return std::nullopt;
    std::string text;
    Values bounds;
    double raw = 0;
    if (lowFinite && !highFinite) {
        text = lo == 0 ? "x^2" : "x^2+lower";
        bounds["lower"] = lo;
        raw = g > lo + 1e-6 ? std::sqrt(g - lo) : 0.001;
    } else if (!lowFinite) {
        text = "-x^2+upper";
        bounds["upper"] = hi;
        raw = g < hi - 1e-6 ? std::sqrt(hi - g) : 0.001;
    } else {
        text = "shift + scale*sin(x)";
        bounds["shift"] = (lo + hi) / 2, bounds["scale"] = (hi - lo) / 2;
        if (g >= hi - 1e-4 * (hi - lo)) raw = kAngleNearBound;
        else if (g <= lo + 1e-4 * (hi - lo)) raw = -kAngleNearBound;
        else raw = std::asin((g - bounds["shift"]) / bounds["scale"]);
    }
    VQExpression::Ptr e = withValues(VQExpression::createFromString(text), bounds, false);
    VQExpression::Replacement renamed;
    renamed.name = name;
    if (e) e = e->insertValueForVariable(renamed, "x");
    if (!e) return std::nullopt;
    return Transform{e, raw};
}

using Dictionary = VQContainerPlot1D::Dictionary;

// Moves each bounded constant onto its lower, then its upper bound when
// that changes the curve at the points by less than 1e-4 of the residual
// norm; answers the constants so moved.
std::set<std::string> snapOntoBounds(const VQExpression::Ptr& plain, const ArrayPtr& x,
                                     const std::map<std::string, VQBoundingRange>& ranges, double fnorm,
                                     Values& values) {
    std::set<std::string> atBound;
    for (const auto& [name, range] : ranges) {
        if (!values.count(name)) continue;
        for (double bound : {range.minR, range.maxR}) {
            if (!std::isfinite(bound)) continue;
            const std::vector<double> y0 = valuesAt(withValues(plain, values), x);
            Values moved = values;
            moved[name] = bound;
            const std::vector<double> y1 = valuesAt(withValues(plain, moved), x);
            if (y0.size() != y1.size()) continue;
            double sum = 0;
            for (size_t i = 0; i < y0.size(); ++i) sum += (y0[i] - y1[i]) * (y0[i] - y1[i]);
            const double d = std::sqrt(sum) / fnorm;
            if (std::isfinite(d) && d < 1e-4) {
                values[name] = bound;
                atBound.insert(name);
            }
        }
    }
    return atBound;
}

// "SE name" of every constant not held at a bound, from the unweighted fit.
// The logarithmic mode gets ln y and the model's own values.
void publishStandardErrors(KRFitResult& result, const VQExpression::Ptr& plain, const Values& values,
                           const std::set<std::string>& atBound, const ArrayPtr& x, const ArrayPtr& y,
                           bool logarithmic) {
    Values held, free;
    for (const auto& [name, value] : values) (atBound.count(name) ? held : free)[name] = value;
    if (free.empty()) return;
    const VQExpression::Ptr model = withValues(plain, held);
    const std::vector<double> f = valuesAt(withValues(model, free), x);
    if (f.size() != static_cast<size_t>(x->length())) return;
    Dictionary parameters = VQDictionary::create();
    for (const auto& [name, value] : free) parameters->set(name, VQNumber::real(value));
    const Dictionary quality = VQContainerPlot1D::qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
        model, parameters, x, y, containerOf(f), nullptr, logarithmic, VQDictionary::create());
    const VQValue* se = quality ? quality->find("SE") : nullptr;
    const Dictionary errors = se ? VQAsDictionary(*se) : nullptr;
    if (!errors) return;
    for (const auto& [name, v] : errors->entries)
        if (const VQNumber* n = VQAsNumber(v)) result.setParameter("SE " + name, n->doubleValue());
}

}  // namespace

KRFitCommand::ResultPtr KRFitCommand::fitArbitrary(const ArrayPtr& points) {
    const std::vector<ConstantPtr> rows = constants();
    const auto clearRows = [&rows] {
        for (const ConstantPtr& row : rows) row->setOptimizedResultString("");
    };
    const auto giveUp = [&clearRows]() -> ResultPtr {
        clearRows();
        return nullptr;
    };

    // The points; in logarithmic mode only those with a finite x and ln y, as ln y.
    const bool logarithmic = valueErrorType_->whichTagSelected() == 2;
    std::vector<double> xs, ys, rootW;
    if (points && points->length() > 0 && points->doubleArray().m() >= 2) {
        const int64_t m = points->doubleArray().m(), n = points->length() / m;
        const double* p = points->constDoublePointer();
        for (int64_t j = 0; j < n; ++j) {
            const double x = p[j * m], y = logarithmic ? std::log(p[j * m + 1]) : p[j * m + 1];
            if (logarithmic && !(std::isfinite(x) && std::isfinite(y))) continue;
            xs.push_back(x), ys.push_back(y);
            if (m >= 3) rootW.push_back(std::sqrt(p[j * m + 2]));
        }
    }
    const bool weighted = points && points->length() > 0 && points->doubleArray().m() >= 3;
    const ArrayPtr xValues = containerOf(xs), yValues = containerOf(ys);
    const ArrayPtr weights = weighted ? containerOf(rootW) : nullptr;
    const VQContainerPlot1D::Ptr plot = VQContainerPlot1D::createWithDomainAndValues(xValues, yValues);
    if (!plot) return giveUp();

    const VQExpression::Ptr expression = VQExpression::createFromString(arbitraryExpression_->stringValue());
    if (!expression || expression->numberOfEntries() != 1) return giveUp();

    auto result = std::make_shared<KRFitResult>();
    Values fixed;
    const std::set<std::string> unknowns = expression->unknowns();
    for (const std::string& name : globalConstants_) {
        if (name == "x" || !unknowns.count(name)) continue;
        const std::optional<double> v = document() ? document()->valueForParameter(name) : std::nullopt;
        if (!v) {
            clearRows();
            result->display = name + " has a circular definition.";
            result->cyclic = name;
            return result;
        }
        fixed[name] = *v;
    }

    // The constants: fixed ones are inserted, bounded ones transformed.
    Values guesses;
    std::map<std::string, VQExpression::Ptr> transforms;
    std::map<std::string, VQBoundingRange> ranges;
    VQExpression::Ptr working = expression;
    int64_t optimised = 0;
    for (const ConstantPtr& row : rows) {
        const std::optional<double> value = row->number();
        if (!value) return giveUp();
        const std::string& name = row->name();
        if (!row->optimized()) {
            fixed[name] = *value;
            result->setParameter(name, *value);
            continue;
        }
        ++optimised;
        guesses[name] = *value;
        const VQBoundingRange range = row->validRange() ? row->rangeForOptimization() : VQBoundingRangeCreateInvalid();
        if (!range.couldBeFound || range.isEmpty) continue;
        const std::optional<Transform> t = boundedTransform(name, range.minR, range.maxR, *value);
        if (!t) continue;
        VQExpression::Replacement replacement;
        replacement.expression = t->expression;
        if (VQExpression::Ptr e = working->insertValueForVariable(replacement, name)) working = e;
        else continue;
        transforms[name] = t->expression;
        ranges[name] = range;
        guesses[name] = t->raw;
    }

    const VQExpression::Ptr toFit = withValues(working, fixed);
    const VQExpression::Ptr plain = withValues(expression, fixed);
    if (!toFit || !plain) return giveUp();
    result->guessExpression = withValues(toFit, guesses);
    // Nothing left to fit (no constants, or every one held): the curve is
    // the expression as it stands, if it has a value at the points.
    if (optimised == 0) {
        result->expression = plain;
        const std::vector<double> f = valuesAt(plain, xValues);
        if (f.size() != static_cast<size_t>(xValues->length()) ||
            !std::all_of(f.begin(), f.end(), [](double v) { return std::isfinite(v); })) {
            result->failed = true;
            result->whyFailed = "The expression \"" + arbitraryExpression_->stringValue() +
                                "\" has no finite value at some of the points, and has no constant to fit";
            return result;
        }
        result->display = displayOf(result->expression);
        result->numberOfParameters = 0;
        return result;
    }

    Dictionary start = VQDictionary::create();
    for (const auto& [name, value] : guesses) start->set(name, VQNumber::real(value));
    const Dictionary warnings = VQDictionary::create();
    const Dictionary fit =
        plot->nonlinearFitInitialGuessWeightsLogarithmicWarnings(toFit, start, weights, logarithmic, warnings);
    if (!fit) {
        result->display = "Could not find the closest function";
        return result;
    }
    result->logarithmic = logarithmic;

    // The fitted values, back through their transforms.
    Values values;
    for (const auto& [name, v] : fit->entries)
        if (const VQNumber* number = VQAsNumber(v)) values[name] = number->doubleValue();
    for (const auto& [name, t] : transforms) {
        auto it = values.find(name);
        if (it == values.end()) continue;
        VQArgumentMap arguments;
        arguments.emplace(name, VQExprValue(it->second));
        const VQExprValue v = t->evaluateWithArguments(arguments);
        if (v.isNumber()) it->second = v.doubleValue();
    }

    std::set<std::string> atBound = snapOntoBounds(plain, xValues, ranges, numberIn(warnings, "fnorm").value_or(NAN), values);

    result->expression = withValues(plain, values);
    if (!converged(result->expression, values, xValues, numberIn(warnings, "fnorm"))) {
        clearRows();
        result->failed = true;
        result->whyFailed = "The fit of \"" + arbitraryExpression_->stringValue() +
                            "\" did not converge: its constants or its values at the points are not finite";
        return result;
    }
    // A poor curve may be a local minimum of these start values: other starts tell.
    const auto run = [&](const Values& from) -> std::optional<double> {
        Dictionary other = VQDictionary::create();
        for (const auto& [name, value] : from) other->set(name, VQNumber::real(value));
        const Dictionary said = VQDictionary::create();
        const Dictionary ended = plot->nonlinearFitInitialGuessWeightsLogarithmicWarnings(toFit, other, weights, logarithmic, said);
        if (!ended || ended->empty()) return std::nullopt;
        for (const auto& [name, v] : ended->entries)
            if (const VQNumber* number = VQAsNumber(v); !number || !std::isfinite(number->doubleValue())) return std::nullopt;
        return numberIn(said, "fnorm");
    };
    if (std::optional<KRFitRestart> restart =
            KRFitFromOtherStarts(ys, rootW, guesses, numberIn(warnings, "fnorm").value_or(NAN), run)) {
        // The start values in the constants' own terms, back through their transforms.
        for (auto& [name, value] : restart->start)
            if (auto t = transforms.find(name); t != transforms.end()) {
                VQArgumentMap arguments;
                arguments.emplace(name, VQExprValue(value));
                if (const VQExprValue v = t->second->evaluateWithArguments(arguments); v.isNumber()) value = v.doubleValue();
            }
        clearRows();
        result->failed = true;
        result->whyFailed = KRFitRestartExplanation("The fit of \"" + arbitraryExpression_->stringValue() + "\"", *restart);
        return result;
    }
    for (const auto& [name, value] : values) result->setParameter(name, value);
    result->display = displayOf(result->expression);
    for (const ConstantPtr& row : rows) {
        auto it = values.find(row->name());
        row->setOptimizedResultString(it == values.end() ? std::string()
                                                         : KRFitSingleConstant::resultFormatter().convertNumber(it->second));
    }
    result->numberOfParameters = optimised;
    if (!weighted) publishStandardErrors(*result, plain, values, atBound, xValues, yValues, logarithmic);
    return result;
}
