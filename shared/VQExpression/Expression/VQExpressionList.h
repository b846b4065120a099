#pragma once
// The comma list node: its value is the list of its elements' values.
#include "shared/VQExpression/Expression/VQExpressionManipulation.h"

class VQExpressionList : public VQExpressionManipulation {
public:
    explicit VQExpressionList(std::vector<VQNodePtr> list) : expressionList_(std::move(list)) {}
    static std::shared_ptr<const VQExpressionList> createFromList(std::vector<VQNodePtr> list) {
        return std::make_shared<const VQExpressionList>(std::move(list));
    }
    const std::vector<VQNodePtr>& expressionList() const { return expressionList_; }

    int32_t numberOfEntries() const override { return static_cast<int32_t>(expressionList_.size()); }
    int32_t expType() const override { return kList; }
    VQNodePtr simplify() const override;
    VQNodePtr insertValues(const VQNodeMap& values) const override;
    VQNodePtr insertFunctions(const VQFunctionDefinitions& definitions) const override;
    VQExprValue evaluateExpression(const VQExpressionArgument& context,
                               VQExpressionEvaluationErrorHandler* errors) const override;
    bool returnIsAScalarForScalarsLists(const VQNameSet&, const VQNameSet&) const override { return false; }
    void addTokensForConstantToArray(const std::string& name, std::vector<VQTokenPtr>& tokens) const override;
    std::string description() const override;
    size_t memoryUsed() const override;

private:
    template <class F>
    VQNodePtr mapEntries(F f) const;
    std::vector<VQNodePtr> expressionList_;
};
