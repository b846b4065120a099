/*
 * Serves a parse in two ways: it answers which names are functions, and it records the names and
 * calls the parser meets. Definitions come from the callback first and then from the known
 * functions, while built-in names have a static table of their own. Recorded variables are
 * filtered against the known constants only when they are read out.
 */
#include "shared/VQExpression/Handlers/VQExpressionEvaluationHandler.h"

#include <unordered_map>

#include "shared/VQExpression/Handlers/VQExpressionArgument.h"

VQExpressionEvaluationHandler::VQExpressionEvaluationHandler(
    VQExpressionErrorHandler* errorHandler, std::shared_ptr<const VQFunctionDefinitions> knownFunctions,
    std::shared_ptr<VQExpressionParseCallback> callback)
    : errorHandler_(errorHandler), knownFunctions_(std::move(knownFunctions)), callback_(std::move(callback)) {}

std::optional<VQFunctionSelector> VQExpressionEvaluationHandler::messageForFunctionName(const std::string& name) {
    // The table is built once from all selectors, which must therefore run without gaps from 0 to
    // Count. The selector iffcn is entered as "if", a word C++ reserves.
    static const std::unordered_map<std::string, VQFunctionSelector> table = [] {
        std::unordered_map<std::string, VQFunctionSelector> t;
        for (int i = 0; i < static_cast<int>(VQFunctionSelector::Count); ++i) {
            const auto f = static_cast<VQFunctionSelector>(i);
            t.emplace(f == VQFunctionSelector::iffcn ? "if" : VQFunctionSelectorName(f), f);
        }
        return t;
    }();
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::optional<VQFunctionDefinition> VQExpressionEvaluationHandler::functionDefinitionForName(
    const std::string& name) const {
    if (callback_) {
        if (auto d = callback_->functionDefinitionForName(name)) return d;
    }
    if (knownFunctions_) {
        if (auto it = knownFunctions_->find(name); it != knownFunctions_->end()) return it->second;
    }
    return std::nullopt;
}

bool VQExpressionEvaluationHandler::isAFunction(const std::string& name) const {
    if (name.empty()) return false;
    auto d = functionDefinitionForName(name);
    // A name defined as a subscript is not a function here, even though a definition was found.
    return d && !d->isSubscript();
}

bool VQExpressionEvaluationHandler::containsSubscriptFunction() const {
    if (!knownFunctions_) return false;
    // Only the known functions are searched; the callback cannot list its definitions and is not
    // asked.
    for (const auto& [name, d] : *knownFunctions_)
        if (d.isSubscript()) return true;
    return false;
}

bool VQExpressionEvaluationHandler::allowPaths() const { return callback_ && callback_->allowPaths(); }

void VQExpressionEvaluationHandler::addToVariables(const std::string& name) {
    // The set comes into being with the first name, which keeps "nothing recorded" apart from
    // "only constants recorded": after "pi" alone, variables() gives an empty set, not none.
    if (!variables_) variables_.emplace();
    variables_->insert(name);
}

std::optional<std::set<std::string>> VQExpressionEvaluationHandler::variables() const {
    if (!variables_) return std::nullopt;
    std::set<std::string> result;
    for (const auto& n : *variables_)
        if (!VQExpressionArgument::isKnownConstant(n)) result.insert(n);
    return result;
}

std::optional<std::set<std::string>> VQExpressionEvaluationHandler::takeVariables() {
    if (!variables_) return std::nullopt;
    std::set<std::string> result = std::move(*variables_);
    // A moved-from optional still holds a value, so it is reset explicitly. A second call then
    // gives none until another name is recorded.
    variables_.reset();
    std::erase_if(result, [](const std::string& n) { return VQExpressionArgument::isKnownConstant(n); });
    return result;
}

void VQExpressionEvaluationHandler::addToFunctionsArgumentCount(const std::string& name, int32_t count) {
    // try_emplace keeps the first entry for a name: after calls with 1 and then 2 arguments the
    // count stays 1. The subscript flag is likewise fixed by the first use.
    functionsUsed_.try_emplace(name, VQFunctionUsage{count, false});
}

void VQExpressionEvaluationHandler::addSubscriptToFunctionsArgumentCount(const std::string& name, int32_t count) {
    functionsUsed_.try_emplace(name, VQFunctionUsage{count, true});
}

void VQExpressionEvaluationHandler::error(const std::string& message, VQTokenPtr token, int32_t number) {
    if (errorHandler_) errorHandler_->miscErrorErrorNumberForToken(message, number, std::move(token));
}
