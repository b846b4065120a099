#pragma once
// Function definitions: what the caller tells the parser and the evaluator
// about a name used as a function, and the usage records the parser keeps of
// the non-built-in functions a formula calls.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/VQExpression/Handlers/VQExprValue.h"

class VQExpression;
class VQExpressionArgument;

// An object that computes a function (random numbers and the like).
class VQExpressionCallbackFunction {
public:
    virtual ~VQExpressionCallbackFunction() = default;
    // The function of the evaluated argument; none on failure.
    virtual VQExprValue evaluateWithArgumentAndInput(const VQExpressionArgument& context, const VQExprValue& input) = 0;
    virtual std::string description() const { return "callback"; }
};

struct VQFunctionDefinition {
    std::optional<std::string> type;                 // "Type": "Sub", "Callback" or a user function
    std::optional<int32_t> count;                    // "Count"
    std::optional<std::vector<std::string>> order;   // "Order"
    std::optional<int32_t> minCount, maxCount;       // "MinCount", "MaxCount"
    std::shared_ptr<const VQExpression> expression;  // "Expression"
    std::shared_ptr<VQExpressionCallbackFunction> function;  // "Function" (insertion only)
    VQExprValue array;                                   // "Array" (insertion only)
    std::shared_ptr<const std::vector<int8_t>> mask; // "Mask" (insertion only)
    bool returnsScalar = false;                      // "Returns Scalar"

    bool isSubscript() const { return type && *type == "Sub"; }
    bool isCallback() const { return type && *type == "Callback"; }
};

using VQFunctionDefinitions = std::map<std::string, VQFunctionDefinition>;

// A usage record: {"Order": count} or {"Order": count, "Type": "Sub"}.
struct VQFunctionUsage {
    int32_t order = 0;
    bool subscript = false;
    bool operator==(const VQFunctionUsage&) const = default;
};
using VQFunctionUsageMap = std::map<std::string, VQFunctionUsage>;

// The object a parse may consult for further definitions and for whether
// names may be written as paths.
class VQExpressionParseCallback {
public:
    virtual ~VQExpressionParseCallback() = default;
    virtual std::optional<VQFunctionDefinition> functionDefinitionForName(const std::string& name) = 0;
    virtual bool allowPaths() = 0;
};
