/*
 * Decides whether a nonlinear fit is poor enough to repeat and looks for start values that bring
 * it much closer. The squared residual norm is compared with the weighted spread of the targets;
 * if too much is left, each start set from otherStarts goes to the caller's run function and the
 * closest acceptable run is kept. The explanation function then words that result for the user.
 */
#include "app/Graphs/Commands/Fit/KRFitFromOtherStarts.h"

#include <cmath>

#include "shared/Inputs/VQNumberFormatter.h"

namespace {

// Rows beyond which a poor fit is not run again, the most runs, the share of
// the spread a fit may leave before it is, and the share of the first fit's
// squared distance a closer one must come within.
constexpr size_t kMostRows = 5000;
constexpr size_t kMostRuns = 24;
constexpr double kPoorShare = 0.1;
constexpr double kCloserShare = 0.5;

constexpr double kScales[] = {3, 1.0 / 3, 10, 0.1, -1, -3, 2, 0.5};

// Multiplying would leave a zero start at zero, so the factor itself is used: 0 by 3 gives 3,
// while 2 by 3 gives 6.
double scaled(double value, double by) { return value == 0 ? by : value * by; }

// Σ f²·(t − mean)², the weighted mean taken with f² as weights.
double spreadAboutMean(const std::vector<double>& targets, const std::vector<double>& factors) {
    double sw = 0, swt = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const double w = factors.empty() ? 1 : factors[i] * factors[i];
        sw += w, swt += w * targets[i];
    }
    // No rows, or factors that are all zero, give NaN, which fails the caller's spread > 0 test
    // and ends the search.
    if (!(sw > 0)) return NAN;
    const double mean = swt / sw;
    double spread = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const double w = factors.empty() ? 1 : factors[i] * factors[i];
        spread += w * (targets[i] - mean) * (targets[i] - mean);
    }
    return spread;
}

// The start values to try: every constant scaled together, then each alone.
std::vector<std::map<std::string, double>> otherStarts(const std::map<std::string, double>& start) {
    std::vector<std::map<std::string, double>> starts;
    for (double by : kScales) {
        std::map<std::string, double> s = start;
        for (auto& [name, value] : s) value = scaled(value, by);
        starts.push_back(std::move(s));
    }
    // With a single constant, scaling it alone would repeat the sets already made above.
    if (start.size() > 1)
        for (double by : kScales)
            for (const auto& [name, value] : start) {
                std::map<std::string, double> s = start;
                s[name] = scaled(value, by);
                starts.push_back(std::move(s));
            }
    // Two constants give 8 + 16 = 24 sets, which just fit. Three give 8 + 24 = 32, so the cut
    // falls within the factor -3 and later single changes are not tried; the order of kScales
    // therefore sets the priority.
    if (starts.size() > kMostRuns) starts.resize(kMostRuns);
    return starts;
}

}  // namespace

std::optional<KRFitRestart> KRFitFromOtherStarts(const std::vector<double>& targets,
                                                 const std::vector<double>& factors,
                                                 const std::map<std::string, double>& start, double norm,
                                                 const KRFitRun& run) {
    // There must be more rows than constants, and factors must be empty or match the targets,
    // since the spread indexes them together.
    if (start.empty() || targets.size() > kMostRows || targets.size() <= start.size() || !std::isfinite(norm) ||
        (!factors.empty() && factors.size() != targets.size()))
        return std::nullopt;
    const double spread = spreadAboutMean(targets, factors);
    // For a spread of 100, a norm of 3 leaves 9 and is good enough, while a norm of 4 leaves 16
    // and is run again.
    if (!(spread > 0) || norm * norm <= kPoorShare * spread) return std::nullopt;
    std::optional<KRFitRestart> best;
    // The share applies to squared distances but norms are compared, hence the root: a first norm
    // of 4 sets the bar at about 2.83, whose square is 8.
    double bestNorm = norm * std::sqrt(kCloserShare);
    for (const std::map<std::string, double>& s : otherStarts(start)) {
        const std::optional<double> n = run(s);
        // The bar drops with each accepted run, so a later run with an equal norm does not replace
        // the earlier one.
        if (!n || !std::isfinite(*n) || *n >= bestNorm) continue;
        bestNorm = *n;
        best = KRFitRestart{s, 1 - *n * *n / spread, 1 - norm * norm / spread};
    }
    return best;
}

std::string KRFitRestartExplanation(const std::string& what, const KRFitRestart& restart) {
    std::string values;
    for (const auto& [name, value] : restart.start)
        values += (values.empty() ? "" : ", ") + name + " = " + VQNumberFormatter::shortDouble(value);
    return what + " stopped at a poor local minimum: from the start values " + values +
           " it comes closer to the points (R\u00B2 " + VQNumberFormatter::shortDouble(restart.rSquared) + " against " +
           VQNumberFormatter::shortDouble(restart.firstRSquared) + "); give the constants those start values";
}
