#pragma once
// A one-dimensional plot as a data container: what object code, caches and
// drawing commands pass around as a curve. Owns one Plot1D and never
// changes it: every computation answers a new container (or this one where
// nothing changes), and none (null) where it fails.
//
// Stored in a data storage as the plot array itself (headers included)
// under its name; a plain text form writes the column count, then each
// segment's count followed by its (x, f) lines.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/Classes/Box2D.h"
#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Variables/1D/Plot1D/Plot1D.h"

class VQDoubleArrayContainer;
class VQContainerRange;
class VQContainerPath2D;
class VQ1DAdezDrawingInfo;
class VQExpression;
struct VQDictionary;

class VQContainerPlot1D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerPlot1D>;
    using ArrayPtr = std::shared_ptr<VQDoubleArrayContainer>;
    // A function of x evaluated at an array of x values (none when it cannot).
    using FunctionOfX = std::function<ArrayPtr(const ArrayPtr& x)>;

    // ---- creation ----
    // None for a null pointer; otherwise the container owns the plot.
    static Ptr overtakePointer(std::unique_ptr<Plot1D> plot);
    // Owns a copy of the value (sharing its array).
    static Ptr createFromObject(const Plot1D& plot);
    // One segment (x[i], f[i]); none when either is none.
    static Ptr createWithDomainAndValues(const ArrayPtr& x, const ArrayPtr& f);
    // The one-array Plot1D constructor on the array; none for none.
    static Ptr createWithArray(const ArrayPtr& array);
    static Ptr createEmpty();
    // The plain text form; none (after a message) when it cannot be read.
    static Ptr createFromTextFile(FILE* stream);
    // Not meant to be used: reports and gives an empty container.
    static Ptr init();
    // The data storage reader for the type "Plot1D": the plot array of the
    // name, or one segment of (name_x, name) when an "_x" entry exists.
    static std::shared_ptr<VQContainer> readPlot1D(VQDataStorage& storage, const std::string& name);
    static void registerReader();

    // initByOvertakingPointer: a null pointer is reported; such a container
    // answers every query as an empty plot would.
    explicit VQContainerPlot1D(std::unique_ptr<Plot1D> plot);
    ~VQContainerPlot1D() override;
    std::string className() const override { return "VQContainerPlot1D"; }

    // ---- queries ----
    Plot1D plot() const;
    const Plot1D* plotPointer() const { return plot_.get(); }
    bool isEmpty() const override { return !plot_ || plot_->IsEmpty(); }
    bool containsNonFiniteNumbers() const { return plot_ && plot_->containsNonFinite(); }
    int64_t memoryUsed() const override;
    bool equallySpacedPoints() const { return plot_ && plot_->EquallySpacedPoints() == 1; }
    bool increasingPoints() const { return plot_ && plot_->IncreasingPoints() == 1; }
    bool strictlyIncreasingPoints() const { return plot_ && plot_->StrictlyIncreasingPoints() == 1; }
    int failsToBeIncreasingAt() const { return plot_ ? plot_->FailsToBeIncreasingAt() : -1; }
    int failsToBeStrictlyIncreasingAt() const { return plot_ ? plot_->FailsToBeStrictlyIncreasingAt() : -1; }
    int numberOfPoints() const { return plot_ ? plot_->HowManyPoints() : 0; }
    int numberOfSegments() const { return plot_ ? plot_->HowManySegments() : 0; }
    VQBoundingRange boundingRange() const;
    VQBoundingRange valueRange() const;
    ArrayPtr xValues() const;
    ArrayPtr fValues() const;
    // The plot array itself, headers included, sharing its storage.
    ArrayPtr underlyingValues() const;
    std::string description() const;
    VQValue returnParameter(const std::optional<std::string>& name) const override;

    // ---- saving ----
    bool appendAsText(FILE* stream) const;
    void saveIntoFile(VQDataStorage& storage, const std::string& name) const override;

    // ---- values and norms (Functions) ----
    // The ends of the value range (0 when the plot has no finite value).
    double minimumValue() const;
    double maximumValue() const;
    // Norms of kinds 0 to 4; none for an empty plot.
    std::optional<double> infinityNorm() const { return norm(0); }
    std::optional<double> oneNorm() const { return norm(1); }
    std::optional<double> twoNorm() const { return norm(2); }
    std::optional<double> oneNormAveraged() const { return norm(3); }
    std::optional<double> twoNormAveraged() const { return norm(4); }
    double integrate() const;
    // The value at x: mode 1 nearest (ties to the right), 2 linear, 3 cubic
    // (linear in the end intervals of a segment), any other the left value.
    // None when no segment holds x.
    std::optional<double> valueFor(double x) const { return valueForInterpolation(x, 2); }
    std::optional<double> valueForInterpolation(double x, int mode) const;
    // One value per entry (NaN where no segment holds it): linear for flag
    // 0, cubic otherwise. None for none or an empty plot.
    ArrayPtr valuesAt(const ArrayPtr& x) const { return valuesAtInterpolation(x, 0); }
    ArrayPtr valuesAtInterpolation(const ArrayPtr& x, int flag) const;

    // ---- plot to plot (Functions) ----
    Ptr cropWith1D(const std::shared_ptr<VQContainerRange>& range) const;
    Ptr cropValuesWith(const std::shared_ptr<VQContainerRange>& range) const;
    Ptr cropOutsideRange(VQBoundingRange range) const;
    // Not provided: reports and answers none.
    Ptr cropWithRange(VQBoundingRange range) const;
    Ptr removeNegativeAndZeroValues() const;
    Ptr removeNanAndInf() const;
    Ptr removeNanAndInfXValues() const;
    // None unless type is 0 or 1 and count >= 2.
    Ptr sampleAtUniformPointsInterpolationType(int count, int type) const;
    Ptr secondDerivativesNormalSplineXDirection() const;
    Ptr secondDerivativesApproximateEndSlopeXDirection() const;
    Ptr secondDerivativesNormalSplineYDirection() const;
    Ptr secondDerivativesApproximateEndSlopeYDirection() const;
    Ptr logOfX() const;
    Ptr logOfY() const;
    Ptr logOfXandY() const;
    // The argument's values at this plot's x.
    Ptr evaluatePlotAtPoints(const Ptr& values) const;
    // The function's values at this plot's x, segment by segment (0 where
    // the function answers nothing).
    Ptr evaluateFunctionAtPoints(const FunctionOfX& function) const;
    // This minus the argument, point by point; the structures must agree.
    Ptr subtractPlot(const Ptr& other) const;
    // Segments cut where the values run off to infinity, the cut ends
    // continued to ±infinity at the midpoint between the straddling samples.
    Ptr splitInfinityAsymptotes() const;

    // ---- drawing paths (Functions) ----
    // The path as drawn in the graph: cropped to the visible x range,
    // thinned to a tenth of a drawing unit, mapped and cut at the draw region.
    std::shared_ptr<VQContainerPath2D> pathVersion(const VQ1DAdezDrawingInfo& information) const;
    std::shared_ptr<VQContainerPath2D> pathVersionXLinearShiftScaleYLinearShiftScaleCropWith(
        bool xLinear, double xShift, double xScale, bool yLinear, double yShift, double yScale,
        const Box2D& edges) const;
    // The same with the edges at ±10000.
    std::shared_ptr<VQContainerPath2D> pathVersionXLinearShiftScaleYLinearShiftScale(bool xLinear, double xShift,
                                                                                   double xScale, bool yLinear,
                                                                                   double yShift,
                                                                                   double yScale) const;
    // Drops the points whose removal moves the drawn line by less than the
    // allowed error (in drawing units); the segments stay.
    Ptr simplifyXLinearShiftScaleYLinearShiftScaleAllowingError(bool xLinear, double xShift, double xScale,
                                                                bool yLinear, double yShift, double yScale,
                                                                double error) const;

    // ---- decimation (Functions) ----
    // At most four points (first, lowest, highest, last) per bucket of a
    // third of a drawing unit; scale is drawing units per unit of x (of ln x).
    // This container when it has fewer than 300 columns or nothing thins.
    Ptr simplifyInXDirectionForScale(double scale) const;
    Ptr simplifyInXDirectionForLogScale(double scale) const;
    Ptr simplifyInXDirectionForScaleOutsideRange(double scale, const std::shared_ptr<VQContainerRange>& range) const;

    // ---- nonlinear least squares (NonLinearLeastSquares) ----
    // Fits the unknowns of the expression other than "x" to this plot's points
    // (all segments) by Levenberg-Marquardt: a dictionary of the fitted
    // values, an empty one when no fit could be made. A parameter missing from
    // the initial guess starts at 1. Weights of another length than the plot
    // are dropped. In logarithmic mode the model is compared with the plot's
    // values as logarithms (the caller passes the logarithms of its values).
    // The warnings dictionary, when given, gets "fnorm" (the final residual
    // norm) and "Warning" = "Slow" when the fit ended on its evaluation budget.
    using Expression = std::shared_ptr<const VQExpression>;
    using Dictionary = std::shared_ptr<VQDictionary>;
    Dictionary nonlinearFitInitialGuess(const Expression& expression, const Dictionary& guess) const;
    Dictionary nonlinearFitInitialGuessWarnings(const Expression& expression, const Dictionary& guess,
                                                const Dictionary& warnings) const;
    Dictionary nonlinearFitInitialGuessWeightsWarnings(const Expression& expression, const Dictionary& guess,
                                                       const ArrayPtr& weights, const Dictionary& warnings) const;
    Dictionary nonlinearFitInitialGuessWeightsLogarithmicWarnings(const Expression& expression,
                                                                  const Dictionary& guess, const ArrayPtr& weights,
                                                                  bool logarithmic,
                                                                  const Dictionary& warnings) const;
    // The same over named fixed entries (numbers or double-array containers)
    // and y values; null without y values.
    static Dictionary nonLinearFitFixedEntriesYValuesInitialGuessWeightsWarnings(
        const Expression& expression, const Dictionary& fixedEntries, const ArrayPtr& y, const Dictionary& guess,
        const ArrayPtr& weights, const Dictionary& warnings);
    static Dictionary nonLinearFitFixedEntriesYValuesInitialGuessWeightsLogarithmicWarnings(
        const Expression& expression, const Dictionary& fixedEntries, const ArrayPtr& y, const Dictionary& guess,
        const ArrayPtr& weights, bool logarithmic, const Dictionary& warnings);
    // Standard errors of fitted parameters, {"SE": {name: error}}, from the
    // exact partial derivatives and a QR factorisation; null when they cannot
    // be formed. In logarithmic mode the y values are logarithms (as for the
    // fit) and the fit values the model's own values: the residuals and the
    // derivatives are then taken of the logarithm of the model.
    static Dictionary qualityOfNonlinearFitFitParametersXValuesYValuesFitValuesWeightsLogarithmicWarnings(
        const Expression& expression, const Dictionary& parameters, const ArrayPtr& x, const ArrayPtr& y,
        const ArrayPtr& fitValues, const ArrayPtr& weights, bool logarithmic, const Dictionary& warnings);
    static Dictionary qualityOfNonlinearFitFitParametersInputValuesYValuesFitValuesWeightsLogarithmicWarnings(
        const Expression& expression, const Dictionary& parameters, const Dictionary& inputs, const ArrayPtr& y,
        const ArrayPtr& fitValues, const ArrayPtr& weights, bool logarithmic, const Dictionary& warnings);

private:
    Ptr self() const {
        return std::const_pointer_cast<VQContainerPlot1D>(
            std::static_pointer_cast<const VQContainerPlot1D>(shared_from_this()));
    }
    std::optional<double> norm(int kind) const;
    // Wraps a computed plot; none when it failed (no storage) while this has some.
    Ptr unlessFailed(const Plot1D& computed) const;

    std::unique_ptr<Plot1D> plot_;
};
