#pragma once
// Whether a nonlinear fit stopped at a poor local minimum. A fit whose curve
// leaves more than a tenth of the points' spread about their mean
// unexplained is run again from other start values (each constant scaled
// together and one by one, up and down and across 0); a run that ends with
// at most half the squared distance to the points shows the first stopped
// short of a closer curve. Only fits of a few thousand rows are run again,
// so that a poor fit of many rows is not made many times slower.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct KRFitRestart {
    std::map<std::string, double> start;  // the start values the closer fit ran from
    double rSquared = 0;                  // its share of the spread explained
    double firstRSquared = 0;             // the first fit's
};

// The fit from these start values: the norm of its weighted residuals, none
// when it failed or did not end at finite values.
using KRFitRun = std::function<std::optional<double>(const std::map<std::string, double>& start)>;

// `targets` are the values the fit compared (ln y in a logarithmic fit),
// `factors` the residuals' multipliers (the roots of the weights; empty: 1),
// `start` the first run's start values and `norm` its residual norm.
std::optional<KRFitRestart> KRFitFromOtherStarts(const std::vector<double>& targets,
                                                 const std::vector<double>& factors,
                                                 const std::map<std::string, double>& start, double norm,
                                                 const KRFitRun& run);

// "<start> stopped at a poor local minimum: from the start values a = 3,
// b = 3 it comes closer to the points (R² 0.99 against 0.0016); give the
// constants those start values", `what` being the fit ("The fit of "…"").
std::string KRFitRestartExplanation(const std::string& what, const KRFitRestart& restart);
