/*
 * Samples functions of x into plot data and derives further curves from such data. computeFunction
 * places the points, evaluates them in one batch, moves the samples at local extrema through
 * refineExtrema and has the curve split at poles. connectWithFunction relies on
 * computeFunctionAtXFrom to pair a curve with a function point by point. An operation that fails
 * returns a null pointer or an empty optional, so callers must test before use. The only shared
 * state is the offset table, which is filled once.
 */
#include "app/Graphs/Commands/Shared/KRFunctionSampling.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "core/Utilities/QXRandom.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/VQExpression/Handlers/VQExprContainers.h"
#include "shared/Variables/1D/Plot1D/Plot1DArrayBuilder.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

using ArrayPtr = KRFunctionSampling::ArrayPtr;
using Expression = KRFunctionSampling::Expression;

ArrayPtr containerOf(const std::vector<double>& values) {
    ArrayPtr container = VQDoubleArrayContainer::createArrayOfLength(values.size());
    std::copy(values.begin(), values.end(), container->mutableDoublePointer());
    return container;
}

// The function's values at the points, one per point.
std::optional<std::vector<double>> valuesAt(const Expression& function, const ArrayPtr& points, size_t count) {
    const ArrayPtr values = KRFunctionSampling::valuesOfFunctionAt(function, points);
    if (!values || static_cast<size_t>(values->length()) != count) return std::nullopt;
    const double* v = values->constDoublePointer();
    return std::vector<double>(v, v + count);
}

// Needs n of at least 2, which computeFunction checks, since the step divides by n - 1; on a
// logarithmic axis a and b must be positive. For a = 0, b = 10 and n = 11 on a linear axis d is 1,
// and sample 3 lands at 3 plus its offset.
std::vector<double> samplePositions(double a, double b, int n, bool xLinear) {
    const std::vector<double>& offsets = KRFunctionSampling::sampleOffsets();
    const bool shifted = n < KRFunctionSampling::kOffsetTableLength;
    const double from = xLinear ? a : std::log(a);
    const double d = ((xLinear ? b : std::log(b)) - from) / (n - 1);
    std::vector<double> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // An offset is less than 0.35 of a step either way, so neighbours stay more than 0.3 of a
        // step apart and the positions keep their order.
        const double at = from + (i + (shifted && i > 0 ? offsets[static_cast<size_t>(i)] : 0.0)) * d;
        t[static_cast<size_t>(i)] = xLinear ? at : std::exp(at);
    }
    // Setting the ends exactly removes the last sample's offset and the rounding of exp(log(a)).
    t.front() = a;
    t.back() = b;
    return t;
}

// A local extremum among the samples: the sample after `left` lies strictly
// above or strictly below both its neighbours.
struct Candidate {
    size_t left;
    double position;
};

std::vector<Candidate> extremumCandidates(const std::vector<double>& t, const std::vector<double>& y) {
    std::vector<Candidate> found;
    for (size_t i = 0; i + 2 < y.size(); ++i) {
        // The two differences share a sign only at a peak or a valley: values 1, 3, 2 give 2 * 1 =
        // 2, while the flat step 1, 3, 3 gives 0 and is passed over. A non-finite value among the
        // three makes D non-finite and is skipped too.
        const double D = (y[i + 1] - y[i]) * (y[i + 1] - y[i + 2]);
        if (std::isfinite(D) && D > 0) found.push_back({i, t[i + 1]});
    }
    return found;
}

// The value of one candidate in a result that is a number (for all) or an array (one each).
double entry(const VQExprValue& v, size_t k) { return v.isNumber() ? v.doubleValue() : v.doubleArray()->constPointer()[k]; }

// A single number passes as well, since entry reads it for any k. A failure posts its message
// here, so the caller only has to give up.
bool validDerivative(const VQExprValue& v, size_t count, const char* which, const VQExpression& function) {
    if (v.isNumber() || (v.isDoubleArray() && static_cast<size_t>(v.doubleArray()->length()) == count)) return true;
    VQMessageCenter::addMessageLongVersion("Could not compute partial", std::string("Could not compute ") + which +
                                                                            " derivative for \"" + function.description());
    return false;
}

// Five Newton steps on the derivative, for all candidates at once; a step
// is taken only when it stays strictly between the candidate's neighbours.
// False (the plain samples stay) when a derivative gives no usable values.
bool refineCandidates(const Expression& function, const std::vector<double>& t, std::vector<Candidate>& candidates) {
    const Expression first = function->partial("x");
    const Expression second = first ? first->partial("x") : nullptr;
    if (!first || !second) return false;
    const size_t m = candidates.size();
    std::vector<double> positions(m);
    for (int step = 0; step < 5; ++step) {
        // All candidates of a step are evaluated together at the positions the previous step left.
        for (size_t k = 0; k < m; ++k) positions[k] = candidates[k].position;
        const ArrayPtr at = containerOf(positions);
        const VQExprValue d1 = first->evaluateAt(VQExprValueFromContainer(at));
        const VQExprValue d2 = second->evaluateAt(VQExprValueFromContainer(at));
        if (d1.isNone() || d2.isNone()) return false;
        if (!validDerivative(d1, m, "first", *function) || !validDerivative(d2, m, "second", *function)) return false;
        for (size_t k = 0; k < m; ++k) {
            Candidate& c = candidates[k];
            // A candidate at 2 with first derivative 1 and second derivative 4 moves to 1.75. A
            // zero second derivative gives an infinite or NaN target, which the next test drops,
            // leaving the candidate where it was.
            const double next = c.position - entry(d1, k) / entry(d2, k);
            if (std::isfinite(next) && next > t[c.left] && next < t[c.left + 2]) c.position = next;
        }
    }
    return true;
}

// Samples are replaced, not added, and only after the new positions have been evaluated, so an
// early return leaves t and y untouched.
void refineExtrema(const Expression& function, std::vector<double>& t, std::vector<double>& y) {
    std::vector<Candidate> candidates = extremumCandidates(t, y);
    if (candidates.empty() || !refineCandidates(function, t, candidates)) return;
    std::vector<double> positions;
    positions.reserve(candidates.size());
    for (const Candidate& c : candidates) positions.push_back(c.position);
    const VQExprValue values = function->evaluateAt(VQExprValueFromContainer(containerOf(positions)));
    if (!values.isDoubleArray() || static_cast<size_t>(values.doubleArray()->length()) != candidates.size()) return;
    const double* v = values.doubleArray()->constPointer();
    for (size_t k = 0; k < candidates.size(); ++k) {
        // Position and value are replaced as a pair; when the new value is not finite, the old
        // sample stays.
        if (!std::isfinite(v[k])) continue;
        t[candidates[k].left + 1] = candidates[k].position;
        y[candidates[k].left + 1] = v[k];
    }
}

}  // namespace

const std::vector<double>& KRFunctionSampling::sampleOffsets() {
    static std::once_flag once;
    static std::vector<double> table;
    // Concurrent first callers wait here until the table is complete; after that it is only read.
    std::call_once(once, [] {
        QXRandom random(QXRandom::kDefaultSeed);
        table.resize(kOffsetTableLength);
        // A draw of 0.9 gives 0.4 * 0.7 = 0.28. The fixed seed makes equal arguments sample the
        // same points in every run.
        for (double& offset : table) offset = (random.UniformOpen() - 0.5) * 0.7;
    });
    return table;
}

KRFunctionSampling::PlotPtr KRFunctionSampling::computeFunction(const Expression& function, double a, double b, int n,
                                                              bool xLinear) {
    if (!function || n < 2) return nullptr;
    std::vector<double> t = samplePositions(a, b, n, xLinear);
    std::optional<std::vector<double>> y = valuesAt(function, containerOf(t), t.size());
    if (!y) return nullptr;
    if (n > 2) refineExtrema(function, t, *y);
    PlotPtr curve = VQContainerPlot1D::createWithDomainAndValues(containerOf(t), containerOf(*y));
    if (!curve) return nullptr;
    const VQBoundingRange range = curve->valueRange();
    // A curve that reaches both below -20 and above 20 is treated as possibly crossing a pole even
    // when its samples are all finite, as with 1/x sampled on either side of 0. A range of -30 to
    // 10 does not count.
    const bool acrossPole = range.couldBeFound && !range.isEmpty && range.minR < -20 && range.maxR > 20;
    if (acrossPole || curve->containsNonFiniteNumbers()) curve = curve->splitInfinityAsymptotes();
    return curve;
}

KRFunctionSampling::ArrayPtr KRFunctionSampling::valuesOfFunctionAt(const Expression& function, const ArrayPtr& x) {
    if (!function || !x) return nullptr;
    const VQExprValue result = function->evaluateAt(VQExprValueFromContainer(x));
    if (result.isNumber()) {
        ArrayPtr filled = VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(x->length()));
        filled->setAllValues(result.doubleValue());
        return filled;
    }
    // An array of another length could not be matched to x point by point, so it counts as a
    // failure.
    if (!result.isDoubleArray() || result.doubleArray()->length() != x->length()) return nullptr;
    return VQExprValueDoubleContainer(result);
}

KRFunctionSampling::PlotPtr KRFunctionSampling::computeFunctionAtXFrom(const Expression& function,
                                                                     const PlotPtr& curve) {
    if (!function || !curve || !curve->plotPointer()) return nullptr;
    const Plot1D& plot = *curve->plotPointer();
    const DoubleArray x = plot.X();
    const size_t count = static_cast<size_t>(x.Length());
    std::optional<std::vector<double>> values =
        valuesAt(function, VQDoubleArrayContainer::createArrayWithConstObject(x), count);
    if (!values) return nullptr;
    MutableDoubleArray copy = plot.data().Copy();
    double* column = copy.Pointer();
    size_t next = 0;
    ForEachPlot1DSegment(plot.data(), [&](const Plot1DSegment& s) {
        // Column c holds x at 2c and y at 2c + 1. Only the y entries inside segments are
        // overwritten, and next runs on across segments, so whatever lies between them stays as
        // copied.
        for (long c = s.first(); c <= s.last() && next < count; ++c) column[2 * c + 1] = (*values)[next++];
    });
    return VQContainerPlot1D::createWithArray(VQDoubleArrayContainer::createArrayWithMutableObject(copy));
}

std::optional<double> KRFunctionSampling::findRootOf(const Expression& function, double a, double b) {
    if (!function) return std::nullopt;
    const Expression derivative = function->partial("x");
    if (!derivative) return std::nullopt;
    double c = (a + b) * 0.5;
    for (int step = 0; step < 10; ++step) {
        const VQExprValue slope = derivative->evaluateNumberAt(VQExprValue(c));
        const VQExprValue value = function->evaluateNumberAt(VQExprValue(c));
        if (!slope.isNumber() || !value.isNumber()) return std::nullopt;
        // For x*x - 2 on [1, 2], c starts at 1.5 and the first step subtracts 0.25 / 3, giving
        // about 1.4167.
        c -= value.doubleValue() / slope.doubleValue();
        // A NaN passes both comparisons, which is why finiteness is tested again after the loop.
        if (c < a || c > b) return std::nullopt;
    }
    if (!std::isfinite(c)) return std::nullopt;
    return c;
}

KRFunctionSampling::PlotPtr KRFunctionSampling::connectWithFunction(const PlotPtr& curve, const Expression& function,
                                                                  VQBoundingRange* range) {
    if (!curve || !function) return nullptr;
    // Non-finite points go first and the function is evaluated on what remains, so both plots hold
    // matching points in the same columns and one index serves both.
    const PlotPtr clean = curve->removeNanAndInf();
    const PlotPtr lower = computeFunctionAtXFrom(function, clean);
    if (!clean || !lower || lower->isEmpty()) return nullptr;
    const DoubleArray& g = lower->plotPointer()->data();
    const DoubleArray& f = clean->plotPointer()->data();
    if (g.n() != f.n()) return nullptr;
    if (range) *range = lower->valueRange();
    const double* gv = g.Pointer();
    const double* fv = f.Pointer();
    Plot1DArrayBuilder out(static_cast<size_t>(2 * g.n()));
    ForEachPlot1DSegment(g, [&](const Plot1DSegment& s) {
        for (long o = s.first(); o <= s.last();) {
            long end = o;
            while (end <= s.last() && std::isfinite(gv[2 * end + 1])) ++end;
            // A run of one point encloses no area and is dropped.
            if (end - o >= 2) {
                // Three points give the outline g0, g1, g2, f2, f1, f0, which is then closed.
                for (long k = o; k < end; ++k) out.add(gv[2 * k], gv[2 * k + 1]);
                for (long k = end - 1; k >= o; --k) out.add(fv[2 * k], fv[2 * k + 1]);
                out.close();
            }
            // Here end is past the segment or on a non-finite value; stepping over it starts the
            // next run and keeps the loop moving even when the run was empty.
            o = end + 1;
        }
    });
    if (out.columns() == 0) return nullptr;
    return VQContainerPlot1D::createWithArray(VQDoubleArrayContainer::createArrayWithConstObject(out.array()));
}
