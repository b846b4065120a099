// The models that are linear in their parameters: the line through the
// origin, the straight line (sums of the points), polynomials (orthonormal
// polynomials over the points by a three-term recurrence, not normal
// equations: the recurrence is kept with the result and the curve evaluated
// through it), and a sum of given functions (least squares over their
// values); and the evaluation of any result but a local regression.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "app/Graphs/Commands/Shared/KRFunctionSampling.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/VQExpression/Handlers/VQExprContainers.h"
#include "shared/Variables/1D/Function1D/VQContainerFunction1D.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

namespace {

using ArrayPtr = KRFitCommand::ArrayPtr;
using ResultPtr = KRFitCommand::ResultPtr;

// The fit points: m rows (x, y and maybe w) of n columns, stored by column.
struct Points {
    // Points into the container's storage and does not own it, so the array passed to the
    // constructor must outlive this object.
    const double* p = nullptr;
    int64_t m = 0, n = 0;
    // Null or empty input and arrays of fewer than 2 rows all end with n = 0; callers test n
    // before they read a point. With m = 3 the point j = 2 is p[6], p[7] and weight p[8].
    explicit Points(const ArrayPtr& points) {
        if (!points || points->length() == 0) return;
        const DoubleArray a = points->doubleArray();
        m = a.m();
        n = m >= 2 ? points->length() / m : 0;
        p = points->constDoublePointer();
    }
    bool weighted() const { return m >= 3; }
    double x(int64_t j) const { return p[j * m]; }
    double y(int64_t j) const { return p[j * m + 1]; }
    // Without a weight row each point counts 1, so the sums below need no separate unweighted
    // form.
    double w(int64_t j) const { return m >= 3 ? p[j * m + 2] : 1.0; }
};

std::string significant(double value, int digits) {
    return VQNumberFormatter::createWithSignificantDigits(digits)->convertNumber(value);
}

// Returns null if the text cannot be parsed. An empty expression passes through without insertion
// or simplification; fitPolynomialOrder produces an empty text when all its coefficients are 0.
VQExpression::Ptr withValues(const std::string& text, const std::map<std::string, double>& values, bool simplified) {
    VQExpression::Ptr parsed = VQExpression::createFromString(text);
    if (!parsed) return nullptr;
    VQExpression::ReplacementMap replacements;
    for (const auto& [name, value] : values) replacements[name].number = value;
    VQExpression::Ptr inserted = parsed->isEmpty() ? parsed : parsed->insertValues(replacements);
    if (inserted && simplified && !inserted->isEmpty()) inserted = inserted->simplify();
    return inserted;
}

// The readable text of an expression with numbers of 4 significant digits.
std::string readable(const VQExpression::Ptr& expression) {
    if (!expression) return std::string();
    std::string text;
    const auto formatter = VQNumberFormatter::createWithSignificantDigits(4);
    expression->descriptionStringReturnListIndentBaseNameExtraInfo(text, nullptr, "", "f", formatter.get(), false);
    return text;
}

ArrayPtr vectorOf(int64_t n) { return VQDoubleArrayContainer::createArrayOfLength(static_cast<uint64_t>(n)); }

// ---- the polynomial's texts and published values ----

void addExtremeAndRoots(KRFitResult& fit, double c0, double c1, double c2) {
    // Each of the six names is set on every path, to a number or to "None", so a text that uses
    // one finds it whatever the shape of the parabola.
    const std::string none = "None";
    if (std::fabs(c2) > 1e-10) {
        // The vertex is where the derivative c1 + 2·c2·x vanishes. For 3 - 4x + x² it is x = 2, y
        // = 3 - 8 + 4 = -1, a minimum because c2 > 0.
        const double xe = -c1 / (c2 + c2), ye = c0 + c1 * xe + c2 * xe * xe;
        const bool minimum = c2 > 0;
        fit.setParameter(minimum ? "X at Minima" : "X at Maxima", xe);
        fit.setParameter(minimum ? "Y at Minima" : "Y at Maxima", ye);
        fit.setParameter(minimum ? "X at Maxima" : "X at Minima", none);
        fit.setParameter(minimum ? "Y at Maxima" : "Y at Minima", none);
    } else {
        for (const char* name : {"X at Minima", "Y at Minima", "X at Maxima", "Y at Maxima"}) fit.setParameter(name, none);
    }
    // Treated as a straight line: its one root is published under both names, which avoids
    // dividing by a vanishing 2·c2.
    if (std::fabs(c2) < 1e-10) {
        fit.setParameter("X0", -c0 / c1);
        fit.setParameter("X1", -c0 / c1);
        return;
    }
    const double delta = c1 * c1 - 4 * c2 * c0;
    if (delta < 0) {
        fit.setParameter("X0", none);
        fit.setParameter("X1", none);
        return;
    }
    // For 3 - 4x + x² delta is 4, giving X0 = 1 and X1 = 3. With a negative c2 the divisor changes
    // sign, and X0 is then the larger root. A delta of 0 gives the same root twice.
    fit.setParameter("X0", (-c1 - std::sqrt(delta)) / (2 * c2));
    fit.setParameter("X1", (std::sqrt(delta) - c1) / (2 * c2));
}

// Gives each coefficient just enough digits for the range of the data: the error of a term at the
// largest |x| should stay near a thousandth of the y range, shared among the d degrees.
std::string polynomialDisplay(const std::vector<double>& F, double xMin, double xMax, double yMin, double yMax) {
    const int d = static_cast<int>(F.size()) - 1;
    const double xMagnitude = std::log10(std::max(std::fabs(xMax), std::fabs(xMin)));
    const double resolution = std::log10((yMax - yMin) * 0.001 / d);
    std::string text;
    for (int i = 0; i <= d; ++i) {
        const double c = F[static_cast<size_t>(i)];
        if (c == 0) continue;
        // For d = 2, |x| up to 100 and a y range of 200, resolution is log10(0.1) = -1. A c2 of
        // 0.02 then wants 4 - 1.7 + 1 = 3.3, so 3 digits; a c0 of 5 wants 1.7 and is raised to 2.
        const double wanted = i * xMagnitude + std::log10(std::fabs(c)) - resolution;
        // The argument order matters: std::max(2.0, wanted) returns 2.0 when wanted is NaN, as can
        // happen for a constant (d = 0) through 0/0. Equal y with d > 0 make wanted infinite,
        // which the upper limit turns into 15.
        const int digits = static_cast<int>(std::round(std::min(15.0, std::max(2.0, wanted))));
        if (c > 0) {
            if (!text.empty()) text += " + ";
            text += significant(c, digits);
        } else {
            // The sign is written separately and the number made positive, so that no "+ -"
            // appears between terms.
            if (!text.empty()) text += " ";
            text += "- " + significant(-c, digits);
        }
        if (i == 1) text += "x";
        if (i >= 2) text += "x^" + std::to_string(i);
    }
    return text;
}

}  // namespace

// ---- line through the origin ----

ResultPtr KRFitCommand::fitScale(const ArrayPtr& points) {
    const Points P(points);
    if (P.n < 2) return nullptr;
    // The lambda adds only to the sum it is handed and reads the points without changing them, so
    // that blocks of rows can be summed independently.
    const std::vector<double> s = QXBlockSums(P.n, 2, [&](int64_t b, int64_t e, double* sum) {
        for (int64_t j = b; j < e; ++j) {
            const double w = P.w(j), x = P.x(j);
            sum[0] += w * x * P.y(j);
            sum[1] += w * x * x;
        }
    });
    // Minimises Σw·(y - b·x)². For the points (1, 2) and (2, 3) this is (2 + 6) / (1 + 4) = 1.6.
    const double b = s[0] / s[1];
    auto fit = std::make_shared<KRFitResult>();
    fit->setParameter("Slope", b);
    fit->display = significant(b, 4) + "*x";
    fit->expression = withValues("b*x", {{"b", b}}, false);
    // With straightLine set, evaluation over many x computes a + b·x directly and does not go
    // through the expression.
    fit->straightLine = {0.0, b};
    fit->numberOfParameters = 1;
    fit->fitMethod = "Scale";
    return fit;
}

// ---- straight line ----

ResultPtr KRFitCommand::fitLinear(const ArrayPtr& points) {
    const Points P(points);
    if (P.n < 2) return nullptr;
    const std::vector<double> s = QXBlockSums(P.n, 6, [&](int64_t b, int64_t e, double* sum) {
        for (int64_t j = b; j < e; ++j) {
            const double w = P.w(j), x = P.x(j), y = P.y(j);
            sum[0] += w, sum[1] += w * x, sum[2] += w * x * x;
            sum[3] += w * y, sum[4] += w * x * y, sum[5] += w * y * y;
        }
    });
    const double S = s[0], Sx = s[1], Sxx = s[2], Sy = s[3], Sxy = s[4], Syy = s[5];
    // For (0, 1), (1, 3), (2, 5) the sums are S = 3, Sx = 3, Sxx = 5, Sy = 9, Sxy = 13; so D = 6,
    // b = (39 - 27) / 6 = 2 and a = (45 - 39) / 6 = 1.
    const double D = S * Sxx - Sx * Sx;
    const double q = D == 0 ? 0 : 1 / D;
    const double b = (S * Sxy - Sx * Sy) * q, a = (Sxx * Sy - Sx * Sxy) * q;
    // Two separate roots instead of one root of the product, which could overflow although r
    // itself lies between -1 and 1.
    const double r = (S * Sxy - Sx * Sy) / std::sqrt(D) / std::sqrt(S * Syy - Sy * Sy);
    const double xBar = Sx / S;
    // A second pass over the points, since the residuals need a and b and the spread of x needs
    // its mean, all of which come from the first sums.
    const std::vector<double> t = QXBlockSums(P.n, 2, [&](int64_t lo, int64_t e, double* sum) {
        for (int64_t j = lo; j < e; ++j) {
            const double w = P.w(j), x = P.x(j), residual = P.y(j) - (a + b * x);
            sum[0] += w * residual * residual;
            sum[1] += w * (x - xBar) * (x - xBar);
        }
    });
    // Divided by n - 2 because the slope and the intercept take up two degrees of freedom. Qx is
    // the weighted spread of x about its mean, used by both standard errors.
    const double sigma = std::sqrt(t[0] / static_cast<double>(P.n - 2)), Qx = t[1];

    auto fit = std::make_shared<KRFitResult>();
    fit->setParameter("Intersect", a);
    fit->setParameter("Intercept", a);
    fit->setParameter("X Intercept", -a / b);
    fit->setParameter("Slope", b);
    fit->setParameter("r", r);
    fit->setParameter("Correlation", r);
    fit->setParameter("SE Slope", sigma / std::sqrt(Qx));
    fit->setParameter("SE Intercept", sigma * std::sqrt(Sxx / (S * Qx)));
    if (b > 0)
        fit->display = significant(a, 4) + " + " + significant(b, 4) + "*x";
    else if (b < 0)
        fit->display = significant(a, 4) + " - " + significant(-b, 4) + "*x";
    else
        fit->display = significant(a, 4);
    fit->expression = withValues("a+b*x", {{"a", a}, {"b", b}}, false);
    fit->straightLine = {a, b};
    fit->numberOfParameters = 2;
    return fit;
}

// ---- polynomial ----

ResultPtr KRFitCommand::fitPolynomialOrder(const ArrayPtr& points, int order) {
    const Points P(points);
    if (P.n == 0) return nullptr;
    order = std::max(order, 0);
    const int64_t n = P.n;
    // A polynomial through n points has at most degree n - 1: 3 points with order 5 give d = 2.
    // The requested order is kept, as it decides below which parameters are published.
    int d = n >= order + 1 ? order : static_cast<int>(n - 1);

    // Σw·x², Σw·y², Σw and Σw·y; the extremes of x and y.
    const std::vector<double> s0 = QXBlockSums(n, 4, [&](int64_t b, int64_t e, double* sum) {
        for (int64_t j = b; j < e; ++j) {
            const double w = P.w(j), x = P.x(j), y = P.y(j);
            sum[0] += w * x * x, sum[1] += w * y * y, sum[2] += w, sum[3] += w * y;
        }
    });
    double xMin = HUGE_VAL, xMax = -HUGE_VAL, yMin = HUGE_VAL, yMax = -HUGE_VAL;
    for (int64_t j = 0; j < n; ++j) {
        xMin = std::min(xMin, P.x(j)), xMax = std::max(xMax, P.x(j));
        yMin = std::min(yMin, P.y(j)), yMax = std::max(yMax, P.y(j));
    }
    // Thresholds relative to the size of the data, below which a norm (tolX) or a coefficient
    // (tolY) is taken for rounding noise.
    const double tolX = std::sqrt(s0[0]) * 1e-13, tolY = std::sqrt(s0[1]) * 1e-16;
    // p0 is chosen so that Σw·p0² = 1, and c0·p0 is the weighted mean of y. For y = 1, 2, 3, 6
    // with weights 1: nu0 = 2, p0 = 0.5, c0 = 6 and the mean is 3.
    const double nu0 = std::sqrt(s0[2]), p0 = 1 / nu0, c0 = s0[3] * p0;

    const size_t width = static_cast<size_t>(d) + 1;
    // A, APrev and ANew hold the current, previous and next orthonormal polynomial as coefficients
    // of powers of x; F sums them, each times its c, into the fitted polynomial in powers.
    std::vector<double> A(width, 0.0), APrev(width, 0.0), ANew(width, 0.0), F(width, 0.0);
    A[0] = p0;
    for (size_t i = 0; i < width; ++i) F[i] += c0 * A[i];
    std::vector<double> coefficients{0, 0, nu0, c0};  // by column: α, β, ν, c

    // Two passes a degree: α and β (with the last coefficient taken out of
    // the residual Y), then the next polynomial before normalising with its
    // norm and its inner product with Y. p_0 is the constant p0; the others
    // live in two buffers used in turn, each holding its polynomial times the
    // norm (the buffer's scale is 1/ν).
    const auto buffer = [n] { return std::unique_ptr<double[]>(new double[static_cast<size_t>(n)]); };
    // Left uninitialised: the first pass for k = 0 writes each element before anything reads it,
    // and for d = 0 the loop never runs.
    std::unique_ptr<double[]> Y = buffer(), current, previous;
    double currentScale = 1, previousScale = 1;
    double pending = 0;  // the coefficient of p_k still to take out of Y
    for (int k = 0; k < d; ++k) {
        const double* pk = current.get();   // none: the constant p0
        const double* pm = previous.get();  // none: 0 (k = 0) or the constant p0 (k = 1)
        // For k = 0 there is no earlier polynomial, so the 0 makes beta vanish. The scales are
        // copied here because currentScale and previousScale change at the end of the round.
        const double pmConstant = k == 0 ? 0 : p0, sk = currentScale, sm = previousScale;
        double* y = Y.get();
        const std::vector<double> ab = QXBlockSums(n, 2, [&](int64_t b, int64_t e, double* sum) {
            for (int64_t j = b; j < e; ++j) {
                const double p = pk ? pk[j] * sk : p0, q = pm ? pm[j] * sm : pmConstant, wx = P.w(j) * P.x(j);
                // The residual is brought up to date in the same pass that forms α and β, where
                // the value of p_k is at hand anyway. This pass must be complete before the next
                // one takes its inner product with y.
                if (k == 0)
                    y[j] = P.y(j) - c0 * p0;
                else if (pending != 0)
                    y[j] -= pending * p;
                sum[0] += wx * p * p, sum[1] += wx * p * q;
            }
        });
        const double alpha = ab[0], beta = ab[1];
        // From k = 2 on, the new polynomial overwrites the buffer of p_(k-1), so pm and q then
        // point to the same memory. No third buffer is needed.
        std::unique_ptr<double[]> next = previous ? std::move(previous) : buffer();
        double* q = next.get();
        const std::vector<double> nc = QXBlockSums(n, 2, [&](int64_t b, int64_t e, double* sum) {
            for (int64_t j = b; j < e; ++j) {
                // m must be read before q[j] is written, because both may be the same element;
                // each row depends only on its own values, so overwriting it row by row is
                // allowed.
                const double p = pk ? pk[j] * sk : p0, m = pm ? pm[j] * sm : pmConstant, w = P.w(j);
                q[j] = (P.x(j) - alpha) * p - beta * m;
                sum[0] += w * q[j] * q[j], sum[1] += w * y[j] * q[j];
            }
        });
        const double nu = std::sqrt(nc[0]);
        if (tolX > nu) {  // the next polynomial vanishes on the points
            // Happens when there are fewer distinct x than the degree needs: ten rows with only x
            // = 1 and x = 2 stop at k = 1, leaving a line. The coefficient columns 0 to k are
            // already stored, so their number stays d + 1.
            d = k;
            break;
        }
        double c = nc[1] / nu;
        ANew[0] = (-alpha * A[0] - beta * APrev[0]) / nu;
        // The same recurrence as for the values, on power coefficients: multiplying by x moves A[i
        // - 1] to place i. Place 0 has nothing to receive and is handled before the loop.
        for (size_t i = 1; i < width; ++i) ANew[i] = (A[i - 1] - alpha * A[i] - beta * APrev[i]) / nu;
        if (tolY > std::fabs(c)) {
            // With c = 0 the polynomial adds nothing to F and nothing is taken out of Y in the
            // next round, but its column is still stored, as the recurrence of higher degrees runs
            // through it.
            c = 0;
        } else {
            for (size_t i = 0; i < width; ++i) F[i] += c * ANew[i];
        }
        pending = c;
        coefficients.insert(coefficients.end(), {alpha, beta, nu, c});
        // previous must take over current before current takes next, and each scale moves with its
        // buffer; otherwise a polynomial would be read with the norm of another.
        previous = std::move(current);
        previousScale = currentScale;
        current = std::move(next);
        currentScale = 1 / nu;
        // After both swaps APrev is the old A, A is the new polynomial, and ANew holds the old
        // APrev, which is fully overwritten in the next round. No vector is copied.
        std::swap(APrev, A);
        std::swap(A, ANew);
    }
    F.resize(static_cast<size_t>(d) + 1);

    auto fit = std::make_shared<KRFitResult>();
    fit->coefficients = VQDoubleArrayContainer::createArrayOfSizeMN(4, d + 1);
    std::copy(coefficients.begin(), coefficients.begin() + 4 * (d + 1), fit->coefficients->mutableDoublePointer());
    // A degree that was requested but not reached counts as 0, so its parameter is published all
    // the same.
    const auto coefficient = [&](int i) { return i <= d ? F[static_cast<size_t>(i)] : 0.0; };
    fit->setParameter("Intersect", coefficient(0));
    fit->setParameter("Intercept", coefficient(0));
    if (order >= 1 && order <= 3) fit->setParameter("Slope", coefficient(1));
    if (order == 2 || order == 3) fit->setParameter("Quadratic", coefficient(2));
    if (order == 3) fit->setParameter("Cubic", coefficient(3));
    if (order == 2) addExtremeAndRoots(*fit, coefficient(0), coefficient(1), coefficient(2));

    std::string model;
    std::map<std::string, double> values;
    for (int i = 0; i <= d; ++i) {
        const double c = F[static_cast<size_t>(i)];
        // Terms with coefficient 0 are left out of the model; if none is left the text is empty,
        // which withValues lets through.
        if (c == 0) continue;
        if (!model.empty()) model += " + ";
        model += "C" + std::to_string(i) + "*x^" + std::to_string(i);
        values["C" + std::to_string(i)] = c;
    }
    fit->expression = withValues(model, values, true);
    fit->display = d <= 39 ? polynomialDisplay(F, xMin, xMax, yMin, yMax) : "Not a useful function";
    // Counts the degree actually reached, not the one requested.
    fit->numberOfParameters = d + 1;
    return fit;
}

// ---- sum of functions ----

ResultPtr KRFitCommand::fitSumOfFunctions(const ArrayPtr& points, const std::string& functions) {
    const Points P(points);
    const std::vector<std::string> parts = sumEntries(functions);
    if (parts.empty() || P.n == 0) return nullptr;
    const ArrayPtr x = vectorOf(P.n), y = vectorOf(P.n);
    const ArrayPtr w = P.weighted() ? vectorOf(P.n) : nullptr;
    // Splits the interleaved points into one array per quantity, the form in which the functions
    // are evaluated at x and the least squares take y and w.
    for (int64_t j = 0; j < P.n; ++j) {
        x->mutableDoublePointer()[j] = P.x(j);
        y->mutableDoublePointer()[j] = P.y(j);
        if (w) w->mutableDoublePointer()[j] = P.w(j);
    }
    std::vector<VQValue> basis;
    for (const std::string& part : parts) {
        VQExpression::Ptr f = VQExpression::createFromString(part);
        ArrayPtr values = f ? KRFunctionSampling::valuesOfFunctionAt(f, x) : nullptr;
        // One function that cannot be parsed or evaluated rejects the whole fit, since a sum
        // without that term would be a different model.
        if (!values) return nullptr;
        basis.emplace_back(std::shared_ptr<VQArrayContainer>(values));
    }
    const std::optional<std::vector<double>> c = VQContainerFunction1D::leastSquaresFitToDataWeights(basis, y, w);
    if (!c || c->size() != parts.size()) return nullptr;
    // A solution with an infinite or NaN coefficient counts as no fit.
    for (double v : *c)
        if (!std::isfinite(v)) return nullptr;

    auto fit = std::make_shared<KRFitResult>();
    std::string model;
    std::map<std::string, double> values;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Each coefficient is published under the text of its function, so two identical entries
        // would share one name.
        fit->setParameter(parts[i], (*c)[i]);
        const std::string name = "C" + std::to_string(i);
        values[name] = (*c)[i];
        // The parentheses keep an entry such as x+1 together as one factor. For the entries x and
        // x^2 the model is "C0*(x)+ C1*(x^2)".
        model += (i == 0 ? "" : "+ ") + name + "*(" + parts[i] + ")";
    }
    fit->expression = withValues(model, values, true);
    fit->display = readable(fit->expression);
    fit->numberOfParameters = static_cast<int64_t>(parts.size());
    return fit;
}

// ---- evaluation ----

namespace {

// Σ c_k·P_k(x) by the recurrence of the orthonormal polynomials.
double polynomialAt(double x, const double* C, int64_t columns) {
    // Each column of C is α, β, ν, c; the first uses only ν and c. With columns (0, 0, 2, 6) and
    // (1, 0, 1, 4), x = 3 starts at p = 0.5 and sum = 3, then next = (1.5 - 0.5) / 1 = 1 and the
    // sum becomes 7.
    double pPrev = 0, p = 1 / C[2], sum = C[3] * p;
    for (int64_t k = 1; k < columns; ++k) {
        const double* c = C + 4 * k;
        const double next = (x * p - c[0] * p - c[1] * pPrev) / c[2];
        pPrev = p, p = next;
        sum += c[3] * p;
    }
    return sum;
}

}  // namespace

ArrayPtr KRFitCommand::evaluateExpressionFromAtLocations(const KRFitResult& fit, const ArrayPtr& x) {
    if (!x) return nullptr;
    if (!fit.coefficients && !fit.straightLine)
        return fit.expression ? KRFunctionSampling::valuesOfFunctionAt(fit.expression, x) : nullptr;
    ArrayPtr values = vectorOf(x->length());
    double* to = values->mutableDoublePointer();
    // Blocks cover separate ranges of the output, so their order does not matter and they need no
    // lock.
    evaluateExpressionFromAtPoints(fit, x->constDoublePointer(), 1, x->length(),
                                   [&](int64_t first, int64_t end, const double* v) { std::copy(v, v + (end - first), to + first); });
    return values;
}

void KRFitCommand::forEachEvaluationBlock(int64_t n, const std::function<void(int64_t, int64_t)>& work) {
    // Rounded up, so that a last, shorter block covers the remainder; its end is cut to n below.
    // As blocks may run on several threads, work must keep to its own range of rows.
    const int64_t blocks = (n + kEvaluationBlock - 1) / kEvaluationBlock;
    QXRunChunks(blocks, QXChunkCountFor(n, int64_t(1) << 16), [&](int64_t b0, int64_t b1, int) {
        for (int64_t b = b0; b < b1; ++b) work(b * kEvaluationBlock, std::min(n, (b + 1) * kEvaluationBlock));
    });
}

bool KRFitCommand::evaluateExpressionFromAtPoints(const KRFitResult& fit, const double* x, int64_t stride, int64_t n,
                                                  const ValuesUse& use) {
    // The path for closed formulas. Each block has its own array on the stack, so use must copy or
    // consume the values before it returns, and must cope with blocks that arrive concurrently or
    // out of order.
    const auto direct = [&](auto&& valueAt) {
        forEachEvaluationBlock(n, [&](int64_t first, int64_t end) {
            double values[kEvaluationBlock];
            // The stride lets the x row be read in place: for points stored with m rows, a stride
            // of m steps from one x to the next.
            for (int64_t i = first; i < end; ++i) values[i - first] = valueAt(x[i * stride]);
            use(first, end, values);
        });
        return true;
    };
    // The recurrence comes before the straight line and the expression: evaluating in powers of x
    // would lose accuracy at higher degrees.
    if (fit.coefficients && fit.coefficients->length() >= 4) {
        const int64_t columns = fit.coefficients->length() / 4;
        const double* C = fit.coefficients->constDoublePointer();
        return direct([&](double at) { return polynomialAt(at, C, columns); });
    }
    if (fit.straightLine) {
        const auto [a, b] = *fit.straightLine;
        return direct([&](double at) { return a + b * at; });
    }
    if (!fit.expression) return false;
    // The expression on one block at a time, on this thread: no array of all points is made.
    const ArrayPtr at = vectorOf(std::min(n, kEvaluationBlock));
    for (int64_t first = 0; first < n; first += kEvaluationBlock) {
        const int64_t end = std::min(n, first + kEvaluationBlock);
        // The array is reused for full blocks; a shorter last block gets its own, because the
        // function is evaluated over the whole length of the array it receives.
        const ArrayPtr block = end - first == at->length() ? at : vectorOf(end - first);
        double* to = block->mutableDoublePointer();
        for (int64_t i = first; i < end; ++i) to[i - first] = x[i * stride];
        const ArrayPtr values = KRFunctionSampling::valuesOfFunctionAt(fit.expression, block);
        // Blocks before the failing one have already been handed to use, so on false the caller
        // may hold partial results.
        if (!values) return false;
        use(first, end, values->constDoublePointer());
    }
    return true;
}

std::optional<double> KRFitCommand::evaluateExpressionFromAtPoint(const KRFitResult& fit, double x) {
    // Unlike the block evaluation, a single point is computed from the expression even when the
    // recurrence is stored. Anything but a plain number gives no value.
    if (!fit.expression) return std::nullopt;
    const VQExprValue value = fit.expression->evaluateAt(VQExprValue(x));
    if (!value.isNumber()) return std::nullopt;
    return value.doubleValue();
}

KRFitCommand::PlotPtr KRFitCommand::evaluateExpressionFromMinXMaxXHowManyXLinear(const KRFitResult& fit, double a,
                                                                                double b, int n, bool xLinear) {
    // Results with their own formula are sampled through it, so that the drawn curve matches the
    // values computed at the points; the others go to the general function sampler.
    if (fit.coefficients || fit.straightLine) {
        const ArrayPtr x = samplePositions(a, b, n, xLinear);
        const ArrayPtr values = evaluateExpressionFromAtLocations(fit, x);
        return values ? VQContainerPlot1D::createWithDomainAndValues(x, values) : nullptr;
    }
    return KRFunctionSampling::computeFunction(fit.expression, a, b, n, xLinear);
}
