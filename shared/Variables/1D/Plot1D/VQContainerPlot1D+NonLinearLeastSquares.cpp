// Nonlinear least-squares fits of expressions and the standard errors of
// their parameters.
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/Support/QXChunkTeam.h"
#include "core/Support/QXParallelChunks.h"
#include "platform/Loading/LazyLibrary.h"
#include "shared/Arrays/Storage/VQArrayMemory.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/VQExpression/Handlers/VQExprContainers.h"
#include "shared/VQExpression/Handlers/VQExpression_PartialDerivativeEvaluation.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"
#include "shared/Variables/1D/Plot1D/VQControlStructure.h"
#include "shared/Variables/1D/Plot1D/VQLeastSquaresModel.h"
#include "shared/Variables/1D/Plot1D/VQLevenbergMarquardt.h"

extern "C" {
void dgeqrf_(const int* m, const int* n, double* a, const int* lda, double* tau, double* work, const int* lwork,
             int* info);
void dtrtri_(const char* uplo, const char* diag, const int* n, double* a, const int* lda, int* info);
}

namespace {

// LAPACK (and the BLAS and Fortran run time it loads) is opened by the first
// fit that asks for its standard errors, not at every start.
platform::LazyLibrary lapackLibrary(AMBREL_SONAME_LAPACK);

using Dictionary = VQContainerPlot1D::Dictionary;
using ArrayPtr = VQContainerPlot1D::ArrayPtr;

// What a fit compares: the y values, the weights (none, or one per y value),
// and whether the model is compared on the logarithmic scale; and the team
// that evaluates the model in pieces of rows, when it may be (none: over all
// rows at once).
struct Observations {
    const double* y = nullptr;
    const double* weights = nullptr;
    int m = 0;
    bool logarithmic = false;
    QXChunkTeam* pieces = nullptr;
};

// A model evaluated in pieces is evaluated over the minimiser's blocks of
// rows, which also keeps its temporaries in the cache. A fit's team has a
// member per so many rows (shorter fits stay on the calling thread).
constexpr int64_t kRowsPerMember = 4 * lm_kBlockRows;

// Numbers and double arrays of a dictionary as evaluation arguments; false
// for an entry of any other kind.
bool argumentsFrom(const Dictionary& entries, VQArgumentMap& arguments) {
    if (!entries) return true;
    for (const auto& [name, value] : entries->entries) {
        if (const VQNumber* number = VQAsNumber(value)) {
            arguments[name] = number->doubleValue();
        } else if (auto array = std::dynamic_pointer_cast<VQDoubleArrayContainer>(VQAsArrayContainer(value))) {
            arguments[name] = VQExprValueFromContainer(array);
        } else {
            return false;
        }
    }
    return true;
}

// The model's values as m doubles: a number stands for a constant model.
// False for anything else, an array of another length included.
bool modelValues(const VQExprValue& result, int m, std::vector<double>& f) {
    f.resize(static_cast<size_t>(m));
    if (result.isNumber()) {
        std::fill(f.begin(), f.end(), result.doubleValue());
        return true;
    }
    const VQExprDoubleArrayRef array = VQExprValueAsDoubleArray(result);
    if (!array || array->length() != m) return false;
    std::copy(array->constPointer(), array->constPointer() + m, f.begin());
    return true;
}

// The residuals of the rows [from, to) from the model's value there: a
// number stands for a constant model, a double array must have one value per
// row. False for anything else.
bool residualsOf(const VQExprValue& model, const Observations& data, int64_t from, int64_t to, double* residuals) {
    const int64_t count = to - from;
    double* r = residuals + from;
    const double* y = data.y + from;
    if (model.isNumber()) {
        const double f = data.logarithmic ? std::log(model.doubleValue()) : model.doubleValue();
        for (int64_t i = 0; i < count; ++i) r[i] = y[i] - f;
    } else {
        const VQExprDoubleArrayRef array = VQExprValueAsDoubleArray(model);
        if (!array || array->length() != count) return false;
        const double* f = array->constPointer();
        if (data.logarithmic) {
            for (int64_t i = 0; i < count; ++i) r[i] = y[i] - std::log(f[i]);
        } else {
            for (int64_t i = 0; i < count; ++i) r[i] = y[i] - f[i];
        }
    }
    if (data.weights) {
        const double* w = data.weights + from;
        for (int64_t i = 0; i < count; ++i) r[i] *= w[i];
    }
    return true;
}

// Whether the model may be evaluated in pieces of rows with the values it
// has over all rows: element-wise, and every array among the fixed entries
// holds one value per row (all of one shape).
bool evaluatesInPieces(const VQExpression& expression, const VQArgumentMap& fixed, int m) {
    if (!expression.isElementwise()) return false;
    const VQExprDoubleArray* shape = nullptr;
    for (const auto& [name, value] : fixed) {
        if (value.isNumber()) continue;
        if (!value.isDoubleArray() || !value.doubleArray() || value.doubleArray()->length() != m) return false;
        const VQExprDoubleArray& array = *value.doubleArray();
        if (shape && !array.sameShape(*shape)) return false;
        shape = &array;
    }
    return true;
}

// Directs the messages of a member of a team to the caller's centre while
// it works on a block (a member has no centre of its own).
class CentreOnThisThread {
public:
    explicit CentreOnThisThread(const std::shared_ptr<VQMessageCenter>& centre)
        : moved_(VQMessageCenter::centerForCurrentThread() != centre) {
        if (moved_) VQMessageCenter::installCenterForCurrentThread(centre);
    }
    ~CentreOnThisThread() {
        if (moved_) VQMessageCenter::installCenterForCurrentThread(nullptr);
    }
    CentreOnThisThread(const CentreOnThisThread&) = delete;
    CentreOnThisThread& operator=(const CentreOnThisThread&) = delete;

private:
    bool moved_;
};

// The argument map of one evaluation: every parameter with its value, and
// the fixed entries over them.
VQArgumentMap argumentsWith(const VQArgumentMap& fixedEntries, const double* parameters,
                            const std::vector<std::string>& names) {
    VQArgumentMap arguments = fixedEntries;
    for (size_t i = 0; i < names.size(); ++i) arguments.emplace(names[i], parameters[i]);  // fixed entries win
    return arguments;
}

// Evaluations of the residual vector at count parameter sets. Evaluated in
// pieces, each piece of rows is evaluated at every set before filled is told
// of it, so the rows of x and y are read once for all sets.
bool EvaluateDiff(const VQArgumentMap& fixedEntries, int count, const double* const* parameters,
                  const Observations& data, double* const* residuals, const VQExpression& expression,
                  const std::vector<std::string>& names, const LMRowsFilled* filled) {
    try {
        std::vector<VQArgumentMap> arguments;
        for (int k = 0; k < count; ++k) arguments.push_back(argumentsWith(fixedEntries, parameters[k], names));
        if (!data.pieces) {
            for (int k = 0; k < count; ++k)
                if (!residualsOf(expression.evaluateWithArguments(arguments[static_cast<size_t>(k)]), data, 0, data.m,
                                 residuals[k]))
                    return false;
            if (filled) (*filled)(0, data.m);
            return true;
        }
        std::atomic<bool> failed{false};
        // Messages of the evaluation go to the caller's centre from every member.
        const std::shared_ptr<VQMessageCenter> centre = VQMessageCenter::centerForCurrentThread();
        data.pieces->runRows(0, data.m, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t) {
            const CentreOnThisThread messages(centre);
            try {
                for (int k = 0; k < count; ++k) {
                    if (failed.load(std::memory_order_relaxed)) return;
                    const VQExprValue model =
                        expression.evaluateWithArgumentsFromTo(arguments[static_cast<size_t>(k)], from, to);
                    if (!residualsOf(model, data, from, to, residuals[k])) failed.store(true);
                }
                if (filled && !failed.load(std::memory_order_relaxed)) (*filled)(from, to);
            } catch (const std::exception&) {
                failed.store(true);
            }
        });
        return !failed.load();
    } catch (const std::exception&) {
        return false;
    }
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// How a fit's runs evaluate: the residuals, and the Jacobian's columns when
// the model has closed-form derivatives (none: forward differences).
struct Evaluations {
    const LMEvaluation& residuals;
    QXChunkTeam& team;
    const LMJacobian* jacobian = nullptr;
    LMWorkspace* workspace = nullptr;
};

// One attempt from the current parameters under the control record.
void runAttempt(VQControlStructure& control, std::vector<double>& parameters, double* residuals, int m,
                int budgetFactor, const Evaluations& evaluations) {
    const int n = static_cast<int>(parameters.size());
    std::vector<double> diag(parameters.size());
    control.maxcall = budgetFactor;
    lm_lmdif(m, n, parameters.data(), residuals, control.ftol, control.xtol, control.gtol,
             budgetFactor * (n + 1), control.epsilon, diag.data(), 1, control.stepbound, &control.info,
             &control.nfev, evaluations.residuals, &evaluations.team, evaluations.jacobian, evaluations.workspace);
    // A failed evaluation ends the fit (a failed first one leaves no residuals).
    control.fnorm = control.info < 0 ? NAN : lm_enorm(m, residuals);
}

void loosen(VQControlStructure& control) {
    control.ftol *= 100;
    control.xtol *= 100;
    control.gtol *= 100;
    control.epsilon *= 100;
}

// The runs of one fit: a first attempt; one that spent its budget continued
// with looser tolerances, twice; still on the budget, a long last attempt
// when the first was quick, kept only when it ends no worse. False when an
// evaluation failed.
bool runAttempts(std::vector<double>& parameters, double* residuals, int m, const Evaluations& evaluations,
                 const Dictionary& warnings) {
    VQControlStructure control;
    const auto started = std::chrono::steady_clock::now();
    runAttempt(control, parameters, residuals, m, 100, evaluations);
    const double firstSeconds = secondsSince(started);
    for (int retry = 0; retry < 2 && control.info == 5; ++retry) {
        loosen(control);
        runAttempt(control, parameters, residuals, m, 100, evaluations);
    }
    if (control.info < 0) return false;
    if (control.info == 5 && firstSeconds < 1) {
        const std::vector<double> kept = parameters;
        const double keptNorm = control.fnorm;
        runAttempt(control, parameters, residuals, m, 500, evaluations);
        if (control.info < 0 || control.fnorm > keptNorm) {
            parameters = kept;
            control.fnorm = keptNorm;
        }
    }
    if (warnings) {
        if (control.info == 5) warnings->set("Warning", std::string("Slow"));
        warnings->set("fnorm", VQNumber::real(control.fnorm));
    }
    return true;
}

Dictionary parameterDictionary(const std::vector<std::string>& names, const std::vector<double>& values) {
    auto result = VQDictionary::create();
    for (size_t i = 0; i < names.size(); ++i) result->set(names[i], VQNumber::real(values[i]));
    return result;
}

// The m values of a value-derivative pair's part: a number fills all.
bool partValues(const VQExprValue& part, int m, std::vector<double>& out) { return modelValues(part, m, out); }

// Column k of the Jacobian: the derivative of the model (of its logarithm in
// logarithmic mode) with respect to parameter k at the fitted values.
bool jacobianColumn(const VQExpression& expression, const std::vector<std::string>& names,
                    const std::vector<double>& values, size_t k, const VQArgumentMap& inputs, int m,
                    bool logarithmic, double* column) {
    VQExpression::ReplacementMap others;
    for (size_t j = 0; j < names.size(); ++j)
        if (j != k) others[names[j]].number = values[j];
    VQExpression::Ptr partial = expression.insertValues(others);
    if (partial) partial = partial->simplify();
    if (!partial) return false;
    VQArgumentMap arguments = inputs;
    arguments[names[k]] = VQExpression_PartialDerivativeEvaluation::initWithValueDerivative(values[k], 1.0);
    const VQExprValue result = partial->evaluateWithArguments(arguments);
    if (!result.isPair() || !result.pair()) return false;
    std::vector<double> derivative, value;
    if (!partValues(result.pair()->derivative(), m, derivative)) return false;
    if (logarithmic && !partValues(result.pair()->value(), m, value)) return false;
    for (int i = 0; i < m; ++i) {
        const size_t s = static_cast<size_t>(i);
        column[i] = logarithmic ? derivative[s] / value[s] : derivative[s];
    }
    return true;
}

// The diagonal of (J^T J)^-1 through J = QR: the squared row norms of R^-1.
// Empty when LAPACK cannot form it.
std::vector<double> inverseDiagonal(std::vector<double>& jacobian, int m, int p) {
    std::string missing;
    if (!lapackLibrary.available(&missing)) {
        VQMessageCenter::seriousErrorMessage("No standard errors: " + missing);
        return {};
    }
    std::vector<double> tau(static_cast<size_t>(p));
    int info = 0, lwork = -1;
    double query = 0;
    AMBREL_LAZY_CALL(lapackLibrary, dgeqrf_)(&m, &p, jacobian.data(), &m, tau.data(), &query, &lwork, &info);
    lwork = static_cast<int>(query);
    if (info != 0 || lwork < 1) return {};
    std::vector<double> work(static_cast<size_t>(lwork));
    AMBREL_LAZY_CALL(lapackLibrary, dgeqrf_)(&m, &p, jacobian.data(), &m, tau.data(), work.data(), &lwork, &info);
    if (info != 0) {
        VQMessageCenter::seriousErrorMessage("Problem with dgeqrf - " + std::to_string(info));
        return {};
    }
    const char upper = 'U', nonUnit = 'N';
    AMBREL_LAZY_CALL(lapackLibrary, dtrtri_)(&upper, &nonUnit, &p, jacobian.data(), &m, &info);
    if (info != 0) return {};
    std::vector<double> v(static_cast<size_t>(p), 0.0);
    for (int k = 0; k < p; ++k)
        for (int j = k; j < p; ++j) v[static_cast<size_t>(k)] += std::pow(jacobian[static_cast<size_t>(k + j * m)], 2);
    return v;
}

Dictionary standardErrors(const VQContainerPlot1D::Expression& expression, const Dictionary& parameters,
                          const VQArgumentMap& inputs, const ArrayPtr& y, const ArrayPtr& fit, bool logarithmic) {
    if (!expression || !parameters || !y || !fit) return nullptr;
    const long length = y->doubleArray().Length();
    if (length == 0 || fit->doubleArray().Length() != length || length > INT32_MAX) return nullptr;
    const int m = static_cast<int>(length), p = static_cast<int>(parameters->count());
    std::vector<std::string> names;
    std::vector<double> values;
    for (const auto& [name, value] : parameters->entries) {
        names.push_back(name);
        values.push_back(VQDoubleValueOf(value));
    }
    if (p == 0) return nullptr;
    std::vector<double> jacobian(static_cast<size_t>(m) * static_cast<size_t>(p));
    try {
        for (int k = 0; k < p; ++k)
            if (!jacobianColumn(*expression, names, values, static_cast<size_t>(k), inputs, m, logarithmic,
                                &jacobian[static_cast<size_t>(k) * static_cast<size_t>(m)]))
                return nullptr;
    } catch (const std::exception& exception) {
        VQMessageCenter::addMessageForException("Failed to evaluate", exception);
        return nullptr;
    }
    for (double d : jacobian)
        if (!std::isfinite(d)) return nullptr;
    const std::vector<double> v = inverseDiagonal(jacobian, m, p);
    if (v.empty()) return nullptr;
    // The residual variance on the scale of the fit: the logarithms of the
    // fit values against the logarithmic y values in logarithmic mode.
    const DoubleArray yv = y->doubleArray(), fv = fit->doubleArray();
    double sum = 0;
    for (long i = 0; i < length; ++i) {
        const double model = logarithmic ? std::log(fv(i)) : fv(i);
        sum += (yv(i) - model) * (yv(i) - model);
    }
    const double s2 = sum / (m - p);
    auto errors = VQDictionary::create();
    for (size_t k = 0; k < names.size(); ++k) errors->set(names[k], VQNumber::real(std::sqrt(v[k] * s2)));
    auto result = VQDictionary::create();
    result->set("SE", errors);
    return result;
}

}  // namespace

using Dictionary = VQContainerPlot1D::Dictionary;

Dictionary VQContainerPlot1D::nonlinearFitInitialGuess(const Expression& expression, const Dictionary& guess) const {
    return nonlinearFitInitialGuessWeightsLogarithmicWarnings(expression, guess, nullptr, false, nullptr);
}

Dictionary VQContainerPlot1D::nonlinearFitInitialGuessWarnings(const Expression& expression, const Dictionary& guess,
                                                               const Dictionary& warnings) const {
    return nonlinearFitInitialGuessWeightsLogarithmicWarnings(expression, guess, nullptr, false, warnings);
}

Dictionary VQContainerPlot1D::nonlinearFitInitialGuessWeightsWarnings(const Expression& expression,
                                                                      const Dictionary& guess,
                                                                      const ArrayPtr& weights,
                                                                      const Dictionary& warnings) const {
    return nonlinearFitInitialGuessWeightsLogarithmicWarnings(expression, guess, weights, false, warnings);
}

Dictionary VQContainerPlot1D::nonlinearFitInitialGuessWeightsLogarithmicWarnings(const Expression& expression,
                                                                                 const Dictionary& guess,
                                                                                 const ArrayPtr& weights,
                                                                                 bool logarithmic,
                                                                                 const Dictionary& warnings) const {
    auto fixed = VQDictionary::create();
    fixed->set("x", std::static_pointer_cast<VQArrayContainer>(xValues()));
    return nonLinearFitFixedEntriesYValuesInitialGuessWeightsLogarithmicWarnings(expression, fixed, fValues(), guess,
                                                                                  weights, logarithmic, warnings);
}

Dictionary VQContainerPlot1D::nonLinearFitFixedEntriesYValuesInitialGuessWeightsWarnings(
    const Expression& expression, const Dictionary& fixedEntries, const ArrayPtr& y, const Dictionary& guess,
    const ArrayPtr& weights, const Dictionary& warnings) {
    return nonLinearFitFixedEntriesYValuesInitialGuessWeightsLogarithmicWarnings(expression, fixedEntries, y, guess,
                                                                                  weights, false, warnings);
}

Dictionary VQContainerPlot1D::nonLinearFitFixedEntriesYValuesInitialGuessWeightsLogarithmicWarnings(
    const Expression& expression, const Dictionary& fixedEntries, const ArrayPtr& y, const Dictionary& guess,
    const ArrayPtr& weights, bool logarithmic, const Dictionary& warnings) {
    if (!y) return nullptr;
    const DoubleArray yValues = y->doubleArray();
    DoubleArray weightValues;
    if (weights && weights->doubleArray().Length() == yValues.Length()) weightValues = weights->doubleArray();
    auto empty = VQDictionary::create();
    VQArgumentMap fixed;
    if (!expression || yValues.Length() > INT32_MAX || !argumentsFrom(fixedEntries, fixed)) return empty;

    std::vector<std::string> names;
    for (const std::string& name : expression->unknowns())
        if (!fixed.count(name)) names.push_back(name);
    const int n = static_cast<int>(names.size()), m = static_cast<int>(yValues.Length());
    if (n == 0 || m < n) return empty;

    std::vector<double> parameters;
    for (const std::string& name : names) {
        const VQValue* start = guess ? guess->find(name) : nullptr;
        parameters.push_back(start && VQAsNumber(*start) ? VQAsNumber(*start)->doubleValue() : 1.0);
    }
    // Not cleared: the first evaluation writes every residual, on the team,
    // which also makes the first touches of the memory.
    const std::unique_ptr<double[]> residuals(VQAllocateBlock<double>(static_cast<size_t>(m)));
    if (!residuals) throw std::bad_alloc();
    QXChunkTeam team(QXChunkCountFor(m, kRowsPerMember));
    const bool inPieces = m > lm_kBlockRows && evaluatesInPieces(*expression, fixed, m);
    const Observations data{yValues.Pointer(), weightValues.IsEmpty() ? nullptr : weightValues.Pointer(), m,
                            logarithmic, inPieces ? &team : nullptr};
    const LMEvaluation evaluate = [&](int count, const double* const* p, double* const* r,
                                      const LMRowsFilled* filled) {
        return EvaluateDiff(fixed, count, p, data, r, *expression, names, filled);
    };

    if (!runAttempts(parameters, residuals.get(), m, Evaluations{evaluate, team}, warnings)) return empty;
    return parameterDictionary(names, parameters);
}

Dictionary VQFitLeastSquaresModel(const VQLeastSquaresModel& model, const ArrayPtr& x, const ArrayPtr& y,
                                  const Dictionary& guess, const ArrayPtr& weights, LMWorkspace* workspace,
                                  const Dictionary& warnings) {
    auto empty = VQDictionary::create();
    if (!x || !y || !model.values || !model.derivatives) return empty;
    const DoubleArray xValues = x->doubleArray(), yValues = y->doubleArray();
    if (xValues.Length() != yValues.Length() || yValues.Length() > INT32_MAX) return empty;
    DoubleArray weightValues;
    if (weights && weights->doubleArray().Length() == yValues.Length()) weightValues = weights->doubleArray();
    const int n = static_cast<int>(model.names.size()), m = static_cast<int>(yValues.Length());
    if (n == 0 || m < n) return empty;
    std::vector<double> parameters;
    for (const std::string& name : model.names) {
        const VQValue* start = guess ? guess->find(name) : nullptr;
        parameters.push_back(start && VQAsNumber(*start) ? VQAsNumber(*start)->doubleValue() : 1.0);
    }
    const std::unique_ptr<double[]> residuals(VQAllocateBlock<double>(static_cast<size_t>(m)));
    if (!residuals) throw std::bad_alloc();
    QXChunkTeam team(QXChunkCountFor(m, kRowsPerMember));
    const double* xs = xValues.Pointer();
    const double* ys = yValues.Pointer();
    const double* ws = weightValues.IsEmpty() ? nullptr : weightValues.Pointer();
    // Both run over the minimiser's blocks of rows on the team, each block
    // at every parameter set before filled is told of it.
    const LMEvaluation evaluate = [&](int count, const double* const* p, double* const* r,
                                      const LMRowsFilled* filled) {
        team.runRows(0, m, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t) {
            for (int k = 0; k < count; ++k) {
                double* out = r[k] + from;
                model.values(p[k], xs + from, to - from, out);
                for (int64_t i = from; i < to; ++i) {
                    const double residual = ys[i] - out[i - from];
                    out[i - from] = ws ? residual * ws[i] : residual;
                }
            }
            if (filled) (*filled)(from, to);
        });
        return true;
    };
    // The residuals' derivatives are the model's, negated and weighted.
    const LMJacobian jacobian = [&](const double* p, double* const* columns, const LMRowsFilled* filled) {
        team.runRows(0, m, lm_kBlockRows, [&](int64_t from, int64_t to, int64_t) {
            std::vector<double*> at(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) at[static_cast<size_t>(k)] = columns[k] + from;
            model.derivatives(p, xs + from, to - from, at.data());
            for (int k = 0; k < n; ++k) {
                double* column = at[static_cast<size_t>(k)];
                for (int64_t i = from; i < to; ++i) column[i - from] *= ws ? -ws[i] : -1.0;
            }
            if (filled) (*filled)(from, to);
        });
        return true;
    };
    if (!runAttempts(parameters, residuals.get(), m, Evaluations{evaluate, team, &jacobian, workspace}, warnings))
        return empty;
    return parameterDictionary(model.names, parameters);
}

Dictionary VQContainerPlot1D::qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
    const Expression& expression, const Dictionary& parameters, const ArrayPtr& x, const ArrayPtr& y,
    const ArrayPtr& fitValues, const ArrayPtr& weights, bool logarithmic, const Dictionary& warnings) {
    if (!x || !y || x->doubleArray().Length() != y->doubleArray().Length()) return nullptr;
    VQArgumentMap inputs;
    inputs["x"] = VQExprValueFromContainer(x);
    return standardErrors(expression, parameters, inputs, y, fitValues, logarithmic);
}

Dictionary VQContainerPlot1D::qualityOfNonlinearFitFitParametersInputValuesYValuesFitValuesWeightsLogarithmicWarnings(
    const Expression& expression, const Dictionary& parameters, const Dictionary& inputValues, const ArrayPtr& y,
    const ArrayPtr& fitValues, const ArrayPtr& weights, bool logarithmic, const Dictionary& warnings) {
    VQArgumentMap inputs;
    if (!inputValues || !argumentsFrom(inputValues, inputs)) return nullptr;
    return standardErrors(expression, parameters, inputs, y, fitValues, logarithmic);
}
