/*
 * Keeps the two numbers of a line next to the expression the base class evaluates, so callers can
 * read them without examining the expression.
 */
#pragma once
// The straight line y0 + slope x, with the parameters "Intersection" and "Slope".
#include "shared/Variables/1D/Function1D/VQContainerFunction1D.h"

class VQContainerFunction1D_Linear : public VQContainerFunction1D {
public:
    static std::shared_ptr<VQContainerFunction1D_Linear> mappingWithIntersectionSlope(double yzero, double slope);
    // Does not check that the expression matches the two numbers; the factory method above derives
    // both from the same arguments.
    VQContainerFunction1D_Linear(Expression expression, double yzero, double slope);
    std::string className() const override { return "VQContainerFunction1D_Linear"; }
    double yzero() const { return yzero_; }
    double slope() const { return slope_; }
    std::string description() const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;

private:
    double yzero_, slope_;
};
