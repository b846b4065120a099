/*
 * Joins the expression the base class evaluates with the three numbers that describe it.
 */
#pragma once
// The exponential C + S exp(p x), with the parameters "Constant", "Scale" and "Power".
#include "shared/Variables/1D/Function1D/VQContainerFunction1D.h"

class VQContainerFunction1D_Exponent : public VQContainerFunction1D {
public:
    static std::shared_ptr<VQContainerFunction1D_Exponent> exponentWithConstantScalePower(double constant,
                                                                                       double scale, double power);
    // Takes the expression as given, without comparing it with the numbers; the factory method
    // above keeps them consistent.
    VQContainerFunction1D_Exponent(Expression expression, double constant, double scale, double power);
    std::string className() const override { return "VQContainerFunction1D_Exponent"; }
    std::string description() const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;

private:
    // Set at construction and not changed by the methods here.
    double constant_, scale_, power_;
};
