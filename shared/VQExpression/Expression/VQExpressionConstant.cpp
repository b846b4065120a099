/*
 * Resolves a name in three ways: to a replacement node, to a value from the evaluation context, or
 * to a derivative of 1 or 0.
 */
#include "shared/VQExpression/Expression/VQExpressionConstant.h"

#include "shared/VQExpression/Expression/VQExpressionValue.h"

VQExpressionConstant::VQExpressionConstant(VQTokenPtr token)
    : token_(std::move(token)), constantName_(token_ ? token_->tokenName() : std::string()) {
    setSimplified(true);
}

VQExpressionConstant::VQExpressionConstant(std::string name) : constantName_(std::move(name)) { setSimplified(true); }

VQNodePtr VQExpressionConstant::insertValues(const VQNodeMap& values) const {
    // The mapped node itself is returned, not a copy; a name mapped to null stays as it is.
    if (auto it = values.find(constantName_); it != values.end() && it->second) return it->second;
    return self();
}

VQExprValue VQExpressionConstant::evaluateExpression(const VQExpressionArgument& context,
                                                 VQExpressionEvaluationErrorHandler* errors) const {
    VQExprValue v = context.argumentByName(constantName_);
    // The error is reported and the none value still returned, so callers must handle it.
    if (v.isNone()) VQEvaluationError(errors, "Unknown argument (" + constantName_ + ")");
    return v;
}

void VQExpressionConstant::addTokensForConstantToArray(const std::string& name,
                                                       std::vector<VQTokenPtr>& tokens) const {
    if (token_ && constantName_ == name) tokens.push_back(token_);
}

VQNodePtr VQExpressionConstant::partial(const std::string& variable) const {
    // Any other name counts as independent of the variable, so its slope is 0.
    return VQExpressionValue::createWithValue(VQExprValue(constantName_ == variable ? 1.0 : 0.0));
}
