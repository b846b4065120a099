/*
 * Builds a straight line by inserting an intersection and a slope into a parsed formula, and
 * stores both numbers for the description and the parameter lookup. Evaluation is inherited and
 * works on the expression alone, so the numbers and the expression have to agree.
 */
#include "shared/Variables/1D/Function1D/VQContainerFunction1D_Linear.h"

#include <cmath>

#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Variables/VQContainerTextForm.h"

std::shared_ptr<VQContainerFunction1D_Linear> VQContainerFunction1D_Linear::mappingWithIntersectionSlope(double yzero,
                                                                                                       double slope) {
    VQExpression::ReplacementMap values;
    values["y0"].number = yzero;
    values["slope"].number = slope;
    auto parsed = VQExpression::createFromString("y0+slope*x");
    // A formula that fails to parse leads to an object with a null expression, which is empty but
    // still knows its two numbers. The expression is used as inserted, without a simplifying step.
    return std::make_shared<VQContainerFunction1D_Linear>(parsed ? parsed->insertValues(values) : nullptr, yzero,
                                                          slope);
}

VQContainerFunction1D_Linear::VQContainerFunction1D_Linear(Expression expression, double yzero, double slope)
    : VQContainerFunction1D(std::move(expression), std::nullopt), yzero_(yzero), slope_(slope) {
    registerParameters({"Intersection", "Slope"});
}

// A value that is not a number differs from every constant tested.
std::string VQContainerFunction1D_Linear::description() const {
    const double y0 = yzero_, a = slope_;
    // Without an intersection the slope carries its own sign, so a negative one needs no separate
    // form here.
    if (y0 == 0) {
        if (a == 0) return "y = 0";
        if (a == 1) return "y = x";
        return "y = " + VQTextG(a) + " x";
    }
    if (a == 0) return "y = " + VQTextG(y0);
    if (a == 1) return "y = " + VQTextG(y0) + " + x";
    if (a == -1) return "y = " + VQTextG(y0) + " - x";
    if (a > 0) return "y = " + VQTextG(y0) + " + " + VQTextG(a) + " x";
    // The sign is written as the operator and the size follows: y0 = 2 and a = -3 give "y = 2 - 3
    // x" instead of "2 + -3 x". A slope that is not a number fails a > 0 and also ends here.
    return "y = " + VQTextG(y0) + " - " + VQTextG(std::fabs(a)) + " x";
}

VQValue VQContainerFunction1D_Linear::returnParameter(const std::optional<std::string>& name) const {
    if (name == "Intersection") return VQNumber::real(yzero_);
    if (name == "Slope") return VQNumber::real(slope_);
    return VQContainerFunction1D::returnParameter(name);
}
