#pragma once
// The value of a comma list: the ordered values of its elements (numbers and
// arrays, never another list). Immutable after creation.
#include <memory>
#include <string>
#include <vector>

#include "shared/VQExpression/Handlers/VQExprValue.h"

class VQExpressionListOutput {
public:
    explicit VQExpressionListOutput(std::vector<VQExprValue> values) : expressionOutput_(std::move(values)) {}
    static std::shared_ptr<const VQExpressionListOutput> createFromList(std::vector<VQExprValue> values) {
        return std::make_shared<const VQExpressionListOutput>(std::move(values));
    }
    const std::vector<VQExprValue>& expressionOutput() const { return expressionOutput_; }
    std::string description() const;
    size_t memoryUsed() const;

private:
    std::vector<VQExprValue> expressionOutput_;
};
