#pragma once
// A model y = f(x; p) given by code with its closed-form partial
// derivatives, fitted by the same Levenberg-Marquardt runs as an expression
// (the same tolerances, budget, retries and answer), but without the
// expression evaluator and with the Jacobian from the derivatives instead of
// forward differences. For the fixed shapes of the fits (bell curves and
// peaks), whose evaluations are most of a fit's time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LMWorkspace;
class VQDoubleArrayContainer;
struct VQDictionary;

struct VQLeastSquaresModel {
    // The parameters, in the order of the arrays below.
    std::vector<std::string> names;
    // f(x_i; p) for count values x_i into f.
    std::function<void(const double* p, const double* x, int64_t count, double* f)> values;
    // ∂f/∂p_k (x_i; p) for count values x_i into columns[k], for every parameter k.
    std::function<void(const double* p, const double* x, int64_t count, double* const* columns)> derivatives;
};

// Fits the model to the points (x_i, y_i), each residual multiplied by its
// weight when weights are given (of the length of y; others are dropped): a
// dictionary of the fitted values, an empty one when no fit could be made
// (no model, x and y of different lengths, fewer points than parameters).
// A parameter missing from the guess starts at 1. The Jacobian's room comes
// from the workspace when one is given. The warnings dictionary, when given,
// gets "fnorm" and "Warning" = "Slow" as for an expression's fit.
std::shared_ptr<VQDictionary> VQFitLeastSquaresModel(const VQLeastSquaresModel& model,
                                                     const std::shared_ptr<VQDoubleArrayContainer>& x,
                                                     const std::shared_ptr<VQDoubleArrayContainer>& y,
                                                     const std::shared_ptr<VQDictionary>& guess,
                                                     const std::shared_ptr<VQDoubleArrayContainer>& weights,
                                                     LMWorkspace* workspace,
                                                     const std::shared_ptr<VQDictionary>& warnings);
