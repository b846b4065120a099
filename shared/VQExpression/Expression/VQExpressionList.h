/*
 * Keeps child nodes in a fixed order and answers the node interface for them as a group, so a list
 * can stand wherever a single node can. Its text is the entries in that order, separated by commas
 * inside parentheses.
 */
#pragma once
// The comma list node: its value is the list of its elements' values.
#include "shared/VQExpression/Expression/VQExpressionManipulation.h"

class VQExpressionList : public VQExpressionManipulation {
public:
    explicit VQExpressionList(std::vector<VQNodePtr> list);
    // None when the list would be nested deeper than kMaximumDepth.
    static std::shared_ptr<const VQExpressionList> createFromList(std::vector<VQNodePtr> list);
    const std::vector<VQNodePtr>& expressionList() const { return expressionList_; }

    // Counts slots, not usable nodes: a null entry is included, just as descriptionString still
    // writes its comma, giving (a,,b).
    int32_t numberOfEntries() const override { return static_cast<int32_t>(expressionList_.size()); }
    int32_t expType() const override { return kList; }
    VQNodePtr simplify() const override;
    VQNodePtr insertValues(const VQNodeMap& values) const override;
    VQNodePtr insertFunctions(const VQFunctionDefinitions& definitions) const override;
    VQExprValue evaluateExpression(const VQExpressionArgument& context,
                               VQExpressionEvaluationErrorHandler* errors) const override;
    // The name sets are ignored because even a list of one scalar is still a list.
    bool returnIsAScalarForScalarsLists(const VQNameSet&, const VQNameSet&) const override { return false; }
    void addTokensForConstantToArray(const std::string& name, std::vector<VQTokenPtr>& tokens) const override;
    void descriptionString(std::string& out, VQExpressionTextState& state) const override;
    size_t memoryUsed() const override;
    VQNodePtr partial(const std::string& variable) const override;

private:
    template <class F>
    VQNodePtr mapEntries(F f) const;
    // Entries are shared with other trees, so a transformation must build a new vector rather than
    // alter these nodes.
    std::vector<VQNodePtr> expressionList_;
};
