/*
 * Holds the four doubles of a shifted and scaled power curve and answers them by name. Apart from
 * the constructor and the static factory, the methods declared here are const, so other parameters
 * mean another object.
 */
#pragma once
// The power function C + S (x - cent)^p, with the parameters "Constant",
// "Scale", "Center" and "Power".
#include "shared/Variables/1D/Function1D/VQContainerFunction1D.h"

class VQContainerFunction1D_Power : public VQContainerFunction1D {
public:
    static std::shared_ptr<VQContainerFunction1D_Power> mappingWithConstantScaleCenterPower(double constant,
                                                                                         double scale, double center,
                                                                                         double power);
    VQContainerFunction1D_Power(Expression expression, double constant, double scale, double center, double power);
    std::string className() const override { return "VQContainerFunction1D_Power"; }
    std::string description() const override;
    VQValue returnParameter(const std::optional<std::string>& name) const override;

private:
    // By the formula above, the values 1, 2, 3 and 2 give 1 + 2·(5 - 3)² = 9 at x = 5.
    double constant_, scale_, center_, power_;
};
