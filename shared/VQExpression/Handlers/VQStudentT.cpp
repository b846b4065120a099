#include "shared/VQExpression/Handlers/VQStudentT.h"

#include <cmath>
#include <limits>

#include "core/Numerics/QXIncompleteBeta.h"
#include "core/Numerics/QXSecantRoot.h"

namespace {

// The language's own rule: a shorter fraction and a looser stop than the
// statistics functions of the graph commands use.
constexpr QXContinuedFractionRule kFraction{200, 1e-8};
// A run that has not settled after 100 steps is no answer.
constexpr QXSecantRule kSecant{1e-10, 100, true};

}  // namespace

double VQ_incbeta(double a, double b, double x) { return QXIncompleteBeta(a, b, x, kFraction); }

double VQ_tcdf(double t, double nu) {
    const double s = std::sqrt(t * t + nu);
    return VQ_incbeta(nu / 2, nu / 2, (t + s) / (2 * s));
}

double VQ_tpdf(double t, double nu) {
    constexpr double kPi = 3.141592653589793;
    return std::exp(std::lgamma((nu + 1) / 2) - std::lgamma(nu / 2)) /
           (std::pow(t * t / nu + 1, (nu + 1) / 2) * std::sqrt(kPi * nu));
}

// Outside (0, 1) there is no root.
double VQ_tinv(double p, double nu) {
    if (!(p > 0 && p < 1)) return std::numeric_limits<double>::quiet_NaN();
    return QXSecantRoot([p, nu](double t) { return VQ_tcdf(t, nu) - p; }, kSecant);
}
