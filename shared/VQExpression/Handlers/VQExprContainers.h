#pragma once
// The array containers are the values callers hand to an evaluation and get
// back from it. A container given as an argument is read in place (never
// written); a result array becomes a new mutable container.
#include <memory>

#include "shared/VQExpression/Handlers/VQExprValue.h"

class VQDoubleArrayContainer;
class VQFloatArrayContainer;

VQExprValue VQExprValueFromContainer(const std::shared_ptr<VQDoubleArrayContainer>& container);
VQExprValue VQExprValueFromContainer(const std::shared_ptr<VQFloatArrayContainer>& container);
// None when the value is not an array of that precision.
std::shared_ptr<VQDoubleArrayContainer> VQExprValueDoubleContainer(const VQExprValue& value);
std::shared_ptr<VQFloatArrayContainer> VQExprValueFloatContainer(const VQExprValue& value);
