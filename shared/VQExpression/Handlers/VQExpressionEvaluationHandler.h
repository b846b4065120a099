#pragma once
// The parse context: what the tokenizer and parser consult while they build
// a tree (error record, function definitions, callback, built-in names), and
// what they record (names used as values, non-built-in functions called).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/VQExpression/Handlers/VQExpressionErrorHandler.h"
#include "shared/VQExpression/Handlers/VQExpressionOperators.h"
#include "shared/VQExpression/Handlers/VQFunctionDefinition.h"

class VQExpressionEvaluationHandler {
public:
    VQExpressionEvaluationHandler(VQExpressionErrorHandler* errorHandler,
                                  std::shared_ptr<const VQFunctionDefinitions> knownFunctions,
                                  std::shared_ptr<VQExpressionParseCallback> callback);
    static VQExpressionEvaluationHandler withErrorHandlerKnownFunctions(
        VQExpressionErrorHandler* errorHandler, std::shared_ptr<const VQFunctionDefinitions> knownFunctions) {
        return {errorHandler, std::move(knownFunctions), nullptr};
    }

    VQExpressionErrorHandler* errorHandler() const { return errorHandler_; }
    const std::shared_ptr<const VQFunctionDefinitions>& knownFunctions() const { return knownFunctions_; }
    void setKnownFunctions(std::shared_ptr<const VQFunctionDefinitions> f) { knownFunctions_ = std::move(f); }

    // The message of a built-in function ("if" gives iffcn), none otherwise.
    static std::optional<VQFunctionSelector> messageForFunctionName(const std::string& name);
    // The callback's definition, else the caller's, else none.
    std::optional<VQFunctionDefinition> functionDefinitionForName(const std::string& name) const;
    bool isAFunction(const std::string& name) const;
    bool containsSubscriptFunction() const;
    bool allowPaths() const;

    void addToVariables(const std::string& name);
    // The recorded names that are not known constants; none when nothing was recorded.
    std::optional<std::set<std::string>> variables() const;
    // The same, moved out of the context at the end of a parse.
    std::optional<std::set<std::string>> takeVariables();
    void addToFunctionsArgumentCount(const std::string& name, int32_t count);
    void addSubscriptToFunctionsArgumentCount(const std::string& name, int32_t count);
    const VQFunctionUsageMap& functionsUsed() const { return functionsUsed_; }

    // Records a parse error (dropped without an error record).
    void error(const std::string& message, VQTokenPtr token, int32_t number = -1);

private:
    VQExpressionErrorHandler* errorHandler_;
    std::shared_ptr<const VQFunctionDefinitions> knownFunctions_;
    std::shared_ptr<VQExpressionParseCallback> callback_;
    std::optional<std::set<std::string>> variables_;
    VQFunctionUsageMap functionsUsed_;
};
