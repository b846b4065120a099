/*
 * Builds a shifted and scaled power of x from four numbers, which are inserted into a parsed
 * formula and also stored. The inherited evaluation uses the expression, whereas the description
 * and the parameter lookup use the stored numbers, so both must come from the same values.
 */
#include "shared/Variables/1D/Function1D/VQContainerFunction1D_Power.h"

#include "shared/VQExpression/Expression/VQExpression.h"
#include "shared/Variables/VQContainerTextForm.h"

std::shared_ptr<VQContainerFunction1D_Power> VQContainerFunction1D_Power::mappingWithConstantScaleCenterPower(
    double constant, double scale, double center, double power) {
    VQExpression::ReplacementMap values;
    values["C"].number = constant;
    values["S"].number = scale;
    values["cent"].number = center;
    values["p"].number = power;
    VQExpression::Ptr e = VQExpression::createFromString("C+S*(x-cent)^(p)");
    // Each step is guarded because the one before may give null. The container is then created
    // around a null expression and counts as empty.
    if (e) e = e->insertValues(values);
    if (e) e = e->simplify();
    return std::make_shared<VQContainerFunction1D_Power>(e, constant, scale, center, power);
}

VQContainerFunction1D_Power::VQContainerFunction1D_Power(Expression expression, double constant, double scale,
                                                         double center, double power)
    : VQContainerFunction1D(std::move(expression), std::nullopt),
      constant_(constant),
      scale_(scale),
      center_(center),
      power_(power) {
    registerParameters({"Constant", "Scale", "Center", "Power"});
}

std::string VQContainerFunction1D_Power::description() const {
    // The full form, used for a nonzero constant: 1, 2, 4 and 3 give "y = 1 + 2 (x - 4)^{3}".
    if (constant_ != 0)
        return "y = " + VQTextG(constant_) + " + " + VQTextG(scale_) + " (x - " + VQTextG(center_) + ")^{" +
               VQTextG(power_) + "}";
    // With the constant 0 and the center 0 the parentheses can go: scale 2 and power 3 give "y = 2
    // x^{3}".
    if (center_ == 0) return "y = " + VQTextG(scale_) + " x^{" + VQTextG(power_) + "}";
    return "y = " + VQTextG(scale_) + " (x - " + VQTextG(center_) + ")^{" + VQTextG(power_) + "}";
}

VQValue VQContainerFunction1D_Power::returnParameter(const std::optional<std::string>& name) const {
    // These strings must stay the same as those registered in the constructor.
    if (name == "Constant") return VQNumber::real(constant_);
    if (name == "Scale") return VQNumber::real(scale_);
    if (name == "Center") return VQNumber::real(center_);
    if (name == "Power") return VQNumber::real(power_);
    return VQContainerFunction1D::returnParameter(name);
}
