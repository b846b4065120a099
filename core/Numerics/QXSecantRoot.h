#pragma once
// The root of an increasing function of one variable (a distribution
// function minus a probability) by the secant method, inside a bracket found
// first. Without the bracket the secant steps from 0 and 1 can leave a flat
// tail of the function and never come back, so the root is enclosed before it
// is refined, and a step that would leave the enclosure bisects it instead.
#include <functional>

struct QXSecantRule {
    double tolerance;  // settled when two iterates differ by at most tolerance * max(1, |t|)
    int maximumSteps;  // of refinement, after the bracket is found
    bool unsettledIsNaN;  // an unsettled run: NaN, or else the mean of its last two iterates
};

// g must increase. The search starts from 0 and 1 and widens by doubling
// until g changes sign; a root beyond the doubles' range gives an infinity of
// its side. Any NaN value of g gives NaN at once.
double QXSecantRoot(const std::function<double(double)>& g, const QXSecantRule& rule);
