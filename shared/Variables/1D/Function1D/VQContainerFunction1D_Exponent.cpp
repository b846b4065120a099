/*
 * Builds an exponential function from three numbers by putting them into a parsed formula, and
 * keeps the numbers beside the resulting expression. Evaluation and drawing are inherited and use
 * the expression, while the description and the parameter lookup use the stored numbers. The two
 * must therefore describe the same curve, which the factory method ensures by filling both from
 * the same arguments.
 */
#include "shared/Variables/1D/Function1D/VQContainerFunction1D_Exponent.h"

#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Variables/VQContainerTextForm.h"

std::shared_ptr<VQContainerFunction1D_Exponent> VQContainerFunction1D_Exponent::exponentWithConstantScalePower(
    double constant, double scale, double power) {
    VQExpression::ReplacementMap values;
    // The keys must match the names in the formula text below; x is left out so that it remains
    // the unknown.
    values["C"].number = constant;
    values["S"].number = scale;
    values["p"].number = power;
    VQExpression::Ptr e = VQExpression::createFromString("C+S*exp(p*x)");
    // Numbers go in before simplifying, so that the simplification can work with them. If a step
    // gives null the object is still made: it counts as empty, yet answers its parameters.
    if (e) e = e->insertValues(values);
    if (e) e = e->simplify();
    return std::make_shared<VQContainerFunction1D_Exponent>(e, constant, scale, power);
}

VQContainerFunction1D_Exponent::VQContainerFunction1D_Exponent(Expression expression, double constant, double scale,
                                                               double power)
    : VQContainerFunction1D(std::move(expression), std::nullopt), constant_(constant), scale_(scale), power_(power) {
    registerParameters({"Constant", "Scale", "Power"});
}

// The shortest of the formula's forms: a constant, e^x, a scale or a power of
// 1 or 0 left out.
std::string VQContainerFunction1D_Exponent::description() const {
    // The comparisons are exact, so a power of 0.999 is written out. C = 2, S = 3, p = 1 gives "y
    // = 2 + 3 e^x".
    const double C = constant_, S = scale_, p = power_;
    if (C == 0) {
        if (S == 1) {
            if (p == 0) return "y = 1";
            if (p == 1) return "y = exp(x)";
            return "y = e^{" + VQTextG(p) + " x}";
        }
        if (p == 0) return "y = " + VQTextG(S);
        if (p == 1) return "y = " + VQTextG(S) + " e^x";
        return "y = " + VQTextG(S) + " e^{" + VQTextG(p) + " x}";
    }
    // Tested before the power, which has no influence once the scale is 0.
    if (S == 0) return "y = " + VQTextG(C);
    if (S == 1) {
        if (p == 0) return "y = " + VQTextG(C) + " + 1";
        if (p == 1) return "y = " + VQTextG(C) + " + e^x";
        return "y = " + VQTextG(C) + " + e^{" + VQTextG(p) + " x}";
    }
    if (p == 0) return "y = " + VQTextG(C) + " + " + VQTextG(S);
    if (p == 1) return "y = " + VQTextG(C) + " + " + VQTextG(S) + " e^x";
    return "y = " + VQTextG(C) + " + " + VQTextG(S) + " e^{" + VQTextG(p) + " x}";
}

VQValue VQContainerFunction1D_Exponent::returnParameter(const std::optional<std::string>& name) const {
    if (name == "Constant") return VQNumber::real(constant_);
    if (name == "Scale") return VQNumber::real(scale_);
    if (name == "Power") return VQNumber::real(power_);
    // Other names go to the base class. A missing name equals none of the strings above and ends
    // up here too.
    return VQContainerFunction1D::returnParameter(name);
}
