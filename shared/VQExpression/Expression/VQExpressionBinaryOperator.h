#pragma once
// A binary operator node: sends its operation to the left value with the
// right value, short-circuits "||" and "&&", and folds constants.
//
// One node holds a whole run of operators of one precedence level as it was
// written: a+b-c+d is one node with the operands a, b, c, d and the links
// "+", "-", "+", so a generated sum of 100,000 columns is one level deep
// rather than 100,000. Such a chain means exactly the binary tree it stands
// for: left-leaning, (((a + b) - c) + d), for every level but "^", and
// right-leaning, a ^ (b ^ c), for "^". Evaluation, simplification, the text
// and the symbolic rules all behave as they would on that tree; they walk
// the operands in a loop instead of recursing down it. A node of two
// operands is the ordinary binary node.
//
// Code that works on the tree may keep using the binary view
// (firstArgument(), secondArgument(), functionType()), which for a chain of
// more than two operands makes the shorter chain it needs anew (time linear
// in the chain). Walks over long chains use operands() and links() instead:
// a rule that maps operand by operand (the derivative of a run of "+" and
// "-", substitution) makes one chain with the same links through chain();
// a rule that folds (evaluation, simplification, the product and quotient
// rules) takes the links in the binary tree's order, left to right (right to
// left for "^"). Nodes are made through make() and chain(), which refuse a
// node nested deeper than kMaximumDepth, so every walk stays within it.
#include <optional>

#include "shared/VQExpression/Expression/VQExpressionManipulation.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"

class VQExpressionBinaryOperator : public VQExpressionManipulation {
public:
    enum Type : int32_t {
        kNone = 0, kAdd, kSubtract, kMultiply, kDivide, kPower, kOr, kAnd, kNotEqual, kEqual, kLess, kGreater,
        kLessEqual, kGreaterEqual
    };

    // One operator of a chain: the token from the source (none for operators
    // made by type or by a rule), its text, operation (none for a text
    // outside the table) and type (0 outside the table).
    struct Link {
        VQTokenPtr token;
        std::string name;
        std::optional<VQOperation> selector;
        int32_t type = kNone;

        static Link ofToken(VQTokenPtr token);
        static Link ofType(int32_t type);  // types 1 to 13
    };

    // An operator from its token, without operands yet.
    explicit VQExpressionBinaryOperator(VQTokenPtr token);
    VQExpressionBinaryOperator(VQTokenPtr token, std::string opName, std::optional<VQOperation> functionSel,
                               int32_t functionType, VQNodePtr firstArg, VQNodePtr secondArg);
    // A chain: links[k] joins operands[k] and operands[k + 1]; all links of
    // one precedence level. Use chain() to have the depth checked.
    VQExpressionBinaryOperator(std::vector<VQNodePtr> operands, std::vector<Link> links);

    // Types 1 to 13; null for any other.
    static std::shared_ptr<VQExpressionBinaryOperator> operatorWithOfType(int32_t type);
    static std::shared_ptr<VQExpressionBinaryOperator> operatorWithToken(VQTokenPtr token) {
        return std::make_shared<VQExpressionBinaryOperator>(std::move(token));
    }
    // A node of the given type over two operands (no token); none for a type
    // outside 1 to 13 or when the node would be nested too deeply. A first
    // operand that is a run of the same level (the second, for "^") is
    // extended instead: the same tree, one level deep (made in time linear in
    // the run).
    static VQNodePtr make(int32_t type, VQNodePtr first, VQNodePtr second);
    // A chain of at least two operands, none when it is nested too deeply
    // or the counts do not agree.
    static std::shared_ptr<VQExpressionBinaryOperator> chain(std::vector<VQNodePtr> operands,
                                                             std::vector<Link> links);
    // The precedence pass of an operator text (1 to 7).
    static int passNumber(const std::string& operatorText);
    // The precedence pass of a type (1 "^" binds tightest, 7 "||" loosest;
    // 0 outside the table).
    static int passOfType(int32_t type);
    // The type of an operator text, 0 outside the table.
    static int32_t typeOfText(const std::string& operatorText);
    // Whether an operator type groups from the right ("^" only).
    static bool groupsFromRight(int32_t type) { return type == kPower; }

    // Replaces the operands of a node of two (a node not yet shared).
    void setFirstSecond(VQNodePtr first, VQNodePtr second);
    bool argumentsDefined() const;

    const std::vector<VQNodePtr>& operands() const { return operands_; }
    const std::vector<Link>& links() const { return links_; }
    bool groupsFromRight() const { return groupsFromRight(links_.front().type); }

    // The binary view: the operator at the top of the tree the chain stands
    // for (the last link, or the first for "^") and its two operands.
    const Link& topLink() const { return groupsFromRight() ? links_.front() : links_.back(); }
    const VQTokenPtr& token() const { return topLink().token; }
    int32_t functionType() const { return topLink().type; }
    const std::string& operatorName() const { return topLink().name; }
    VQNodePtr firstArgument() const;
    VQNodePtr secondArgument() const;

    int32_t numberOfEntries() const override { return entries_; }
    int32_t expType() const override { return kBinaryOperator; }
    VQNodePtr simplify() const override;
    VQNodePtr insertValues(const VQNodeMap& values) const override;
    VQNodePtr insertFunctions(const VQFunctionDefinitions& definitions) const override;
    VQExprValue evaluateExpression(const VQExpressionArgument& context,
                                   VQExpressionEvaluationErrorHandler* errors) const override;
    bool returnIsAScalarForScalarsLists(const VQNameSet& scalars, const VQNameSet& lists) const override;
    void addTokensForConstantToArray(const std::string& name, std::vector<VQTokenPtr>& tokens) const override;
    void descriptionString(std::string& out, VQExpressionTextState& state) const override;
    size_t memoryUsed() const override;
    VQNodePtr partial(const std::string& variable) const override;

private:
    // Depth and entry count from the operands.
    void update();
    // A chain of the same links over new operands; none when any is none.
    template <class Rewrite>
    VQNodePtr withRewrittenOperands(Rewrite rewrite) const;
    VQNodePtr simplifyFromLeft() const;
    VQNodePtr simplifyFromRight() const;
    VQExprValue evaluateFromLeft(const VQExpressionArgument& context, VQExpressionEvaluationErrorHandler* errors) const;
    VQExprValue evaluateFromRight(const VQExpressionArgument& context,
                                  VQExpressionEvaluationErrorHandler* errors) const;

    std::vector<VQNodePtr> operands_;  // links_.size() + 1 of them; two missing ones for an operator alone
    std::vector<Link> links_;          // at least one
    int32_t entries_ = 0;
};
