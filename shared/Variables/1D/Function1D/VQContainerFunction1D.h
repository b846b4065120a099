#pragma once
// A function of one variable given by an expression: evaluated over arrays of
// x values (in chunks for long ones, so a long evaluation can be followed and
// stopped), at one x, and drawn as a path over the visible part of a graph.
// Immutable.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Arrays/DoubleArray/DoubleArray.h"
#include "shared/Support/Misc/Container/VQContainer.h"
#include "shared/Support/Misc/Container/VQValue.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"

class VQExpression;
class VQDoubleArrayContainer;
class VQFloatArrayContainer;
class VQContainerPath2D;
class VQ1DAdezDrawingInfo;

class VQContainerFunction1D : public VQContainer {
public:
    using Ptr = std::shared_ptr<VQContainerFunction1D>;
    using Expression = std::shared_ptr<const VQExpression>;
    using ArrayPtr = std::shared_ptr<VQDoubleArrayContainer>;
    using FloatArrayPtr = std::shared_ptr<VQFloatArrayContainer>;

    // The function of the empty text (it draws and evaluates nothing).
    static Ptr createEmpty();
    // None for no expression; a function when the expression has at most one
    // unknown and exactly one top-level entry, else reported and none.
    static Ptr createFromExpressionDescription(const Expression& expression,
                                               const std::optional<std::string>& description);
    VQContainerFunction1D(Expression expression, std::optional<std::string> description);
    ~VQContainerFunction1D() override;

    std::string className() const override { return "VQContainerFunction1D"; }
    bool isEmpty() const override;
    int64_t memoryUsed() const override { return memoryUsed_; }
    const Expression& expression() const { return expression_; }
    // The description given at creation, or the expression's own.
    virtual std::string description() const;

    // One value per x, or none. Long arrays (more than 30,000 values) are
    // evaluated in chunks that report to the progress object.
    ArrayPtr evaluateFunctionAt(const ArrayPtr& x) const { return evaluateFunctionAtProgress(x, VQProgressCPP()); }
    virtual ArrayPtr evaluateFunctionAtProgress(const ArrayPtr& x, const VQProgressCPP& progress) const;
    FloatArrayPtr evaluateFloatArray(const FloatArrayPtr& x) const;
    std::optional<double> valueFor(double x) const;

    // The curve in drawing coordinates over the visible box, sampled three
    // times per drawing unit, cut where it jumps across the whole visible
    // height (poles), cropped and simplified to 0.1 drawing units; none when
    // nothing can be drawn (VQContainerFunction1D+Path.cpp).
    std::shared_ptr<VQContainerPath2D> pathVersion(const VQ1DAdezDrawingInfo* information) const;

    // The coefficients of the linear combination of basis functions (each
    // evaluated at the m data points, a double-array container) closest to
    // the data in the least-squares sense, weighted when weights of length m
    // are given; none for an empty or linearly dependent basis
    // (VQContainerFunction1D+LeastSquares.cpp).
    static std::optional<std::vector<double>> leastSquaresFitToData(const std::vector<VQValue>& basis,
                                                                    const ArrayPtr& data);
    static std::optional<std::vector<double>> leastSquaresFitToDataWeights(const std::vector<VQValue>& basis,
                                                                           const ArrayPtr& data,
                                                                           const ArrayPtr& weights);

protected:
    // For the closed forms: their parameter names, each a "Real Number".
    void registerParameters(std::initializer_list<const char*> names);

private:
    Expression expression_;
    std::optional<std::string> description_;
    int64_t memoryUsed_ = 0;
};

// Sum of u_i v_i (times w_i); 0 when empty. Arrays of different lengths are
// reported and give 0.
double ComputeInnerProduct(const DoubleArray& u, const DoubleArray& v);
double ComputeInnerProduct(const DoubleArray& u, const DoubleArray& v, const DoubleArray& w);
