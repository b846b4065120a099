#pragma once
// What one fit of the fit command found: the formula with the fitted values
// inserted and the texts shown to the user, the published values by name,
// what the curve is evaluated from (an expression, the recurrence of
// orthonormal polynomials, or the sorted points of a local regression), the
// residuals and sums that the statistics and confidence bands read, and the
// refit without outliers. A fit makes a new result; only the fit cycle adds
// its entries afterwards. The result in force (for the curve, the labels
// and the published values) is the refit when there is one.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/Model/CommandBase/KRDerivedColumn.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/VQExpression/Expression/VQExpression.h"

class VQDoubleArrayContainer;
class VQIntArrayContainer;

// A published value: a number, or the text "None" (an extreme or a root of
// a quadratic that does not exist).
using KRFitValue = std::variant<double, std::string>;

// The points of one run of consecutive rows in a local regression.
struct KRLOESSSegment {
    std::shared_ptr<VQDoubleArrayContainer> sortedXY;      // 2 rows (x, y) sorted by x; never weights
    std::shared_ptr<VQDoubleArrayContainer> computedY;     // smoothed y in the order of the segment's points
    std::shared_ptr<VQDoubleArrayContainer> xIndexValues;  // 2 × n: the sorted x and the index in the segment
    VQBoundingRange evaluateRange = VQBoundingRangeCreateInvalid();
};

struct KRFitResult {
    using Ptr = std::shared_ptr<KRFitResult>;
    using ArrayPtr = std::shared_ptr<VQDoubleArrayContainer>;
    using IntArrayPtr = std::shared_ptr<VQIntArrayContainer>;
    static constexpr const char* kNotPossible = "Not possible to fit";

    // ---- what every fit fills ----
    std::string display;                                // the formula shown, or why there is none
    bool failed = false;
    std::string whyFailed;                              // when known: why no model was fitted
    VQExpression::Ptr expression;                       // the model in x, fitted values inserted
    std::map<std::string, KRFitValue> parameterValues;  // published by name
    std::optional<int64_t> numberOfParameters;          // the fitted parameters (degrees of freedom)
    std::string fitMethod;                              // "Scale" for a fit through the origin
    ArrayPtr coefficients;                              // 4 × (d + 1): α, β, ν, c of each orthonormal polynomial
    std::optional<std::pair<double, double>> straightLine;  // a + b·x of the line fits, evaluated directly
    VQExpression::Ptr guessExpression;                  // the arbitrary model with its initial guesses
    bool logarithmic = false;                           // residuals taken on a logarithmic scale
    std::optional<std::string> cyclic;                  // a parameter with a circular definition

    // ---- a peak fit: one entry per peak asked for, in the order found ----
    struct PeakValues {
        std::vector<std::string> names;  // "Peak 1" …
        ArrayPtr centers, scales;        // a peak not fitted reads 0 (its scale 0, or NaN for a Lorentzian)
        ArrayPtr deviations;             // Gaussian shape only
        ArrayPtr widths;                 // Lorentzian shape only
        std::optional<double> offset;    // the common offset
    };
    std::optional<PeakValues> peaks;

    // ---- a local regression (no expression) ----
    ArrayPtr sortedXY;      // without segments: 2 rows, or 3 with √w
    ArrayPtr computedY;     // the smoothed y of every point, in the order of the fit points
    ArrayPtr xIndexValues;  // 2 × n: the sorted x and the index of the point
    std::optional<VQBoundingRange> evaluateRange;
    std::optional<double> radius;
    std::optional<std::vector<KRLOESSSegment>> segments;

    // ---- the fit cycle ----
    ArrayPtr xyUsedForFit;         // the fitted points (the command's own ones share their storage)
    IntArrayPtr originalLocation;  // the table row of every fitted point; none when point i is row i
    std::optional<double> removeResidualsOutside;
    IntArrayPtr outliers;          // point indices of the first fit, only in the refit, only when any
    Ptr afterOutlierRemoval;
    // The derived columns handed out for this result, by name; a refit makes
    // a new result, so nothing else ever clears them.
    std::map<std::string, KRDerivedColumn> derivedColumns;

    // ---- residuals: residual i belongs to point i of xyUsedForFit ----
    ArrayPtr residual;        // per point (on the logarithmic scale in logarithmic mode)
    ArrayPtr residualValues;  // y minus the fitted value
    std::optional<double> minEvaluate, maxEvaluate, minResidual, maxResidual;
    std::optional<double> sigmaForResidual, sumOfResidualSquares;
    std::optional<double> xAverage, sumOfXSquares;  // line, exponential (x) and power (log10 x) only

    static Ptr failedResult();
    // The x at which each residual was taken: those of the points, as a new container.
    ArrayPtr evaluateResidualAt() const;
    const KRFitResult& inForce() const { return afterOutlierRemoval ? *afterOutlierRemoval : *this; }
    // The published value of the name when it is a number.
    std::optional<double> number(const std::string& name) const;
    void setParameter(const std::string& name, KRFitValue value) { parameterValues[name] = std::move(value); }
    int64_t memoryUsed() const;
};
