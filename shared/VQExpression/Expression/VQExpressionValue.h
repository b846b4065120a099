#pragma once
// The literal leaf: a number written in the text (dates and times already
// turned into seconds), or a value put into the tree by another operation.
#include "shared/VQExpression/Expression/VQExpressionManipulation.h"

class VQExpressionValue : public VQExpressionManipulation {
public:
    explicit VQExpressionValue(VQTokenPtr token);  // reads the number token
    explicit VQExpressionValue(VQExprValue value);
    static std::shared_ptr<const VQExpressionValue> createFromToken(VQTokenPtr token) {
        return std::make_shared<const VQExpressionValue>(std::move(token));
    }
    static std::shared_ptr<const VQExpressionValue> createWithValue(VQExprValue value) {
        return std::make_shared<const VQExpressionValue>(std::move(value));
    }

    const VQExprValue& value() const { return numberValue_; }
    const VQTokenPtr& token() const { return token_; }

    // The value of a number literal's text (NaN for an invalid date or time).
    static double valueOfLiteral(const std::string& text);
    // Whether a text is a date literal.
    static bool isADate(const std::string& text);

    int32_t numberOfEntries() const override { return 1; }
    int32_t expType() const override { return kValue; }
    VQNodePtr simplify() const override { return self(); }
    VQNodePtr insertValues(const VQNodeMap&) const override { return self(); }
    VQNodePtr insertFunctions(const VQFunctionDefinitions&) const override { return self(); }
    VQExprValue evaluateExpression(const VQExpressionArgument&, VQExpressionEvaluationErrorHandler*) const override {
        return numberValue_;
    }
    bool returnIsAScalarForScalarsLists(const VQNameSet&, const VQNameSet&) const override {
        return numberValue_.isNumber();
    }
    void addTokensForConstantToArray(const std::string&, std::vector<VQTokenPtr>&) const override {}
    void descriptionString(std::string& out, VQExpressionTextState& state) const override;
    size_t memoryUsed() const override { return numberValue_.memoryUsed() + 8; }
    VQNodePtr partial(const std::string& variable) const override;

private:
    VQTokenPtr token_;
    std::string numberString_;
    VQExprValue numberValue_;
};
