#pragma once
// What the fit command's nonlinear models share: a container of numbers, a
// number read out of the fit's answer, and an expression with values put in.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/VQExpression/Expression/VQExpression.h"

class VQDoubleArrayContainer;
struct VQDictionary;

namespace fit_nonlinear {

std::shared_ptr<VQDoubleArrayContainer> containerOf(const std::vector<double>& values);
// The number under the key; none when it is missing or no number.
std::optional<double> numberIn(const std::shared_ptr<VQDictionary>& d, const std::string& key);
// The values inserted (and the result simplified when asked); none for none.
VQExpression::Ptr withValues(const VQExpression::Ptr& e, const std::map<std::string, double>& values,
                             bool simplify = true);
// The text of the formula with base name "f" and 6 significant digits;
// "Could not find the closest function" when there is none.
std::string displayOf(const VQExpression::Ptr& expression);

}  // namespace fit_nonlinear
