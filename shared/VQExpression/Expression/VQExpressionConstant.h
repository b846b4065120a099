/*
 * A leaf of the expression tree that holds just a name, so one node can serve many evaluations
 * with different contexts. Rewrites that have nothing to change hand back the node itself instead
 * of a copy.
 */
#pragma once
// A named value: a variable or a known constant, looked up by name when the
// tree is evaluated.
#include "shared/VQExpression/Expression/VQExpressionManipulation.h"

class VQExpressionConstant : public VQExpressionManipulation {
public:
    explicit VQExpressionConstant(VQTokenPtr token);
    // Leaves the token null; such a node evaluates like any other but adds nothing in
    // addTokensForConstantToArray.
    explicit VQExpressionConstant(std::string name);
    static std::shared_ptr<const VQExpressionConstant> withToken(VQTokenPtr token) {
        return std::make_shared<const VQExpressionConstant>(std::move(token));
    }
    static std::shared_ptr<const VQExpressionConstant> withConstant(std::string name) {
        return std::make_shared<const VQExpressionConstant>(std::move(name));
    }

    const VQTokenPtr& token() const { return token_; }
    const std::string& constantName() const { return constantName_; }

    int32_t numberOfEntries() const override { return 1; }
    int32_t expType() const override { return kConstant; }
    // A leaf has nothing to fold, which is why both constructors already mark it simplified.
    VQNodePtr simplify() const override { return self(); }
    VQNodePtr insertValues(const VQNodeMap& values) const override;
    VQNodePtr insertFunctions(const VQFunctionDefinitions&) const override { return self(); }
    VQExprValue evaluateExpression(const VQExpressionArgument& context,
                               VQExpressionEvaluationErrorHandler* errors) const override;
    bool returnIsAScalarForScalarsLists(const VQNameSet& scalars, const VQNameSet&) const override {
        // The list names are ignored: a name missing from the scalars is not a scalar, whether or
        // not it is a known list.
        return scalars.count(constantName_) > 0;
    }
    void addTokensForConstantToArray(const std::string& name, std::vector<VQTokenPtr>& tokens) const override;
    void descriptionString(std::string& out, VQExpressionTextState& state) const override;
    size_t memoryUsed() const override { return constantName_.capacity() + 8; }
    VQNodePtr partial(const std::string& variable) const override;

private:
    VQTokenPtr token_;
    std::string constantName_;
};
