#pragma once
// A binary operator node: sends its operation to the left value with the
// right value, short-circuits "||" and "&&", and folds constants.
#include <optional>

#include "shared/VQExpression/Expression/VQExpressionManipulation.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

class VQExpressionBinaryOperator : public VQExpressionManipulation {
public:
    enum Type : int32_t {
        kNone = 0, kAdd, kSubtract, kMultiply, kDivide, kPower, kOr, kAnd, kNotEqual, kEqual, kLess, kGreater,
        kLessEqual, kGreaterEqual
    };

    explicit VQExpressionBinaryOperator(VQTokenPtr token);
    VQExpressionBinaryOperator(VQTokenPtr token, std::string opName, std::optional<VQOperation> functionSel,
                               int32_t functionType, VQNodePtr firstArg, VQNodePtr secondArg);
    // Types 1 to 13; null for any other.
    static std::shared_ptr<VQExpressionBinaryOperator> operatorWithOfType(int32_t type);
    static std::shared_ptr<VQExpressionBinaryOperator> operatorWithToken(VQTokenPtr token) {
        return std::make_shared<VQExpressionBinaryOperator>(std::move(token));
    }
    // A node of the given type over two operands (no token).
    static VQNodePtr make(int32_t type, VQNodePtr first, VQNodePtr second);
    // The precedence pass of an operator text (1 to 7).
    static int passNumber(const std::string& operatorText);
    // The type of an operator text, 0 outside the table.
    static int32_t typeOfText(const std::string& operatorText);

    void setFirstSecond(VQNodePtr first, VQNodePtr second) {
        firstArgument_ = std::move(first);
        secondArgument_ = std::move(second);
    }
    bool argumentsDefined() const { return firstArgument_ && secondArgument_; }
    const VQTokenPtr& token() const { return token_; }
    int32_t functionType() const { return functionType_; }
    const std::string& operatorName() const { return operatorName_; }
    const VQNodePtr& firstArgument() const { return firstArgument_; }
    const VQNodePtr& secondArgument() const { return secondArgument_; }

    int32_t numberOfEntries() const override;
    int32_t expType() const override { return kBinaryOperator; }
    VQNodePtr simplify() const override;
    VQNodePtr insertValues(const VQNodeMap& values) const override;
    VQNodePtr insertFunctions(const VQFunctionDefinitions& definitions) const override;
    VQExprValue evaluateExpression(const VQExpressionArgument& context,
                               VQExpressionEvaluationErrorHandler* errors) const override;
    bool returnIsAScalarForScalarsLists(const VQNameSet& scalars, const VQNameSet& lists) const override;
    void addTokensForConstantToArray(const std::string& name, std::vector<VQTokenPtr>& tokens) const override;
    std::string description() const override;
    size_t memoryUsed() const override;

private:
    VQNodePtr withOperands(VQNodePtr first, VQNodePtr second) const;
    // Both operands passed through rewrite; none when either gives none.
    template <class Rewrite>
    VQNodePtr withRewrittenOperands(Rewrite rewrite) const;
    VQNodePtr simplifyWithLeftNumber(double a, const VQNodePtr& left, const VQNodePtr& right) const;
    VQNodePtr simplifyWithRightNumber(double a, const VQNodePtr& left, const VQNodePtr& right) const;

    VQTokenPtr token_;
    std::string operatorName_;
    std::optional<VQOperation> functionSelector_;
    int32_t functionType_ = 0;
    VQNodePtr firstArgument_;
    VQNodePtr secondArgument_;
};
