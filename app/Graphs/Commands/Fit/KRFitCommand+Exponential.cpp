// The exponential y = S·exp(P·x) and the power law y = S·x^P, fitted as a
// straight line in the logarithmic plane (ln y against x or ln x) with the
// table's weights, not by a nonlinear fit.
#include <cmath>

#include "app/Graphs/Commands/Fit/KRFitCommand.h"
#include "core/Support/QXParallelChunks.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

namespace {

using ResultPtr = KRFitCommand::ResultPtr;

ResultPtr logarithmicLine(const KRFitCommand::ArrayPtr& points, bool power) {
    if (!points || points->length() == 0) return nullptr;
    const int64_t m = points->doubleArray().m();
    if (m < 2) return nullptr;
    const int64_t n = points->length() / m;
    const double* p = points->constDoublePointer();
    const bool weighted = m >= 3;
    // N, Σw, Σw·u, Σw·u², Σw·v, Σw·u·v and the unweighted Σu².
    const std::vector<double> s = QXBlockSums(n, 7, [&](int64_t begin, int64_t end, double* sum) {
        for (int64_t j = begin; j < end; ++j) {
            const double x = p[j * m], y = p[j * m + 1];
            const bool qualifies = power ? std::isfinite(x) && std::isfinite(y) && x > 0 && y > 0 : y > 0;
            if (!qualifies) continue;
            const double u = power ? std::log(x) : x, v = std::log(y), w = weighted ? p[j * m + 2] : 1.0;
            sum[0] += 1, sum[1] += w, sum[2] += w * u, sum[3] += w * u * u;
            sum[4] += w * v, sum[5] += w * u * v, sum[6] += u * u;
        }
    });
    if (s[0] < 2) return nullptr;
    double S = 0, P = 1;  // every u is 0: all x = 0 (exponential) or all x = 1 (power law)
    if (s[6] != 0) {
        const double K = weighted ? s[1] : s[0];
        const double Su = s[2], Suu = s[3], Sv = s[4], Suv = s[5];
        const double D = K * Suu - Su * Su;
        P = (K * Suv - Su * Sv) / D;
        S = std::exp((Suu * Sv - Su * Suv) / D);
    }
    // Equal transformed x other than 0 leave the line undetermined.
    if (!std::isfinite(S) || !std::isfinite(P)) return nullptr;

    auto fit = std::make_shared<KRFitResult>();
    fit->setParameter("Scale", S);
    fit->setParameter("Power", P);
    VQExpression::Ptr model = VQExpression::createFromString(power ? "S*x^P" : "S*exp(P*x)");
    VQExpression::ReplacementMap values;
    values["P"].number = P;
    values["S"].number = S;
    if (model) model = model->insertValues(values);
    if (model) model = model->simplify();
    fit->expression = model;
    if (model) {
        const auto formatter = VQNumberFormatter::createWithSignificantDigits(4);
        model->descriptionStringReturnListIndentBaseNameExtraInfo(fit->display, nullptr, "", "f", formatter.get(),
                                                                  false);
    }
    fit->numberOfParameters = 2;
    return fit;
}

}  // namespace

ResultPtr KRFitCommand::fitExponential(const ArrayPtr& points) { return logarithmicLine(points, false); }

ResultPtr KRFitCommand::fitPower(const ArrayPtr& points) { return logarithmicLine(points, true); }
