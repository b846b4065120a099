#pragma once
// A function call: a built-in function (a message sent to the argument's
// value), a user function defined by an expression, a subscripted name, or a
// function computed by a callback object.
#include <optional>

#include "shared/VQExpression/Expression/VQExpressionManipulation.h"
#include "shared/VQExpression/Handlers/VQExpressionEvaluationHandler.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

class VQExpression;

class VQExpressionFunction : public VQExpressionManipulation {
public:
    enum Type : int32_t { kAnonymous = 0, kBuiltIn = 1, kUser = 2, kSubscript = 3, kCallback = 4 };

    VQExpressionFunction() = default;
    // Resolves the name while parsing; none when it names no function.
    static std::shared_ptr<VQExpressionFunction> functionWithTokenHandler(VQTokenPtr token,
                                                                          VQExpressionEvaluationHandler& handler);
    static std::shared_ptr<VQExpressionFunction> functionWithSelectorName(std::optional<VQFunctionSelector> sel,
                                                                          const std::string& name);
    static std::shared_ptr<VQExpressionFunction> initWithExpressionArgumentOrderArgCountTokenFunctionNameArgument(
        std::shared_ptr<const VQExpression> expression, std::vector<std::string> order, int32_t count,
        VQTokenPtr token, std::optional<VQFunctionSelector> sel, std::string name, VQNodePtr argument);
    static std::shared_ptr<VQExpressionFunction> initWithCallbackTokenArgument(
        std::shared_ptr<VQExpressionCallbackFunction> callback, VQTokenPtr token, std::string name,
        VQNodePtr argument);
    static std::shared_ptr<VQExpressionFunction> initWithExpression(std::shared_ptr<const VQExpression> expression);
    static std::shared_ptr<VQExpressionFunction> initWithSubscriptArrayMaskTokenNameArgument(
        VQExprValue array, std::shared_ptr<const std::vector<int8_t>> mask, VQTokenPtr token, std::string name,
        VQNodePtr argument);
    // The definition of a subscript with count indices.
    static const VQFunctionDefinition& subscriptDefinition(int32_t count);
    // The argument counts of a built-in name ({0, 0} for one argument that is not a list).
    static std::pair<int32_t, int32_t> builtInCounts(const std::string& name);

    // Sets the argument of a node not yet shared (while parsing). The caller
    // checks depth() against kMaximumDepth.
    void setArgument(VQNodePtr argument);
    const VQNodePtr& argument() const { return argument_; }
    const VQTokenPtr& token() const { return token_; }
    const std::string& functionName() const { return functionName_; }
    // The defining expression of a user function (none for the other kinds).
    const std::shared_ptr<const VQExpression>& expression() const { return expression_; }
    const std::vector<std::string>& argumentOrder() const { return argumentOrder_; }
    int32_t functionType() const { return functionType_; }
    const std::optional<VQFunctionSelector>& functionSelector() const { return functionSelector_; }
    bool isSubscript() const { return functionType_ == kSubscript; }
    int32_t minArgumentCount() const { return minArgumentCount_; }
    int32_t maxArgumentCount() const { return maxArgumentCount_; }
    bool legalArgument(const VQNodePtr& argument) const;

    int32_t numberOfEntries() const override { return 1; }
    int32_t expType() const override { return kFunction; }
    VQNodePtr simplify() const override;
    VQNodePtr insertValues(const VQNodeMap& values) const override;
    VQNodePtr insertFunctions(const VQFunctionDefinitions& definitions) const override;
    VQExprValue evaluateExpression(const VQExpressionArgument& context,
                               VQExpressionEvaluationErrorHandler* errors) const override;
    bool returnIsAScalarForScalarsLists(const VQNameSet& scalars, const VQNameSet& lists) const override;
    void addTokensForConstantToArray(const std::string& name, std::vector<VQTokenPtr>& tokens) const override {
        if (argument_) argument_->addTokensForConstantToArray(name, tokens);
    }
    void descriptionString(std::string& out, VQExpressionTextState& state) const override;
    size_t memoryUsed() const override;
    VQNodePtr partial(const std::string& variable) const override;

private:
    // The node's depth brought up to date: one more than the deeper of its
    // argument and its defining expression (evaluated inside the call).
    void updateDepth();
    // The node itself, or none when it is nested too deeply.
    static std::shared_ptr<VQExpressionFunction> checked(std::shared_ptr<VQExpressionFunction> f);
    std::shared_ptr<VQExpressionFunction> builtInOver(const VQNodePtr& q) const;
    std::shared_ptr<VQExpressionFunction> simplifiedCopy(std::shared_ptr<const VQExpression> expression,
                                                         const VQNodePtr& q) const;
    std::shared_ptr<VQExpressionFunction> cloneWithArgument(VQNodePtr argument) const;
    std::shared_ptr<VQExpressionFunction> copyWithExpressionArgument(std::shared_ptr<const VQExpression> expression,
                                                                     VQNodePtr argument) const;
    VQExprValue evaluateUserFunction(const VQExprValue& v, const VQExpressionArgument& context,
                                 VQExpressionEvaluationErrorHandler* errors) const;
    VQExprValue evaluateSubscript(const VQExprValue& v, VQExpressionEvaluationErrorHandler* errors) const;

    VQTokenPtr token_;
    std::string functionName_;
    int32_t functionType_ = kAnonymous;
    int32_t minArgumentCount_ = 0, maxArgumentCount_ = 0;
    std::optional<VQFunctionSelector> functionSelector_;
    std::shared_ptr<const VQExpression> expression_;
    std::vector<std::string> argumentOrder_;
    VQExprValue subscriptArray_;
    std::shared_ptr<const std::vector<int8_t>> subscriptMask_;
    std::shared_ptr<VQExpressionCallbackFunction> functionCallback_;
    std::optional<VQFunctionDefinition> definitionForFunction_;
    VQNodePtr argument_;
};
