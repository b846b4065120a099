#pragma once
// What a tree is evaluated against: the caller's values by name, then the
// known constants; the definitions of user functions; and a delegate that
// hands out callback objects.
#include <map>
#include <memory>
#include <string>

#include "shared/VQExpression/Handlers/VQFunctionDefinition.h"
#include "shared/VQExpression/Handlers/VQExprValue.h"

using VQArgumentMap = std::map<std::string, VQExprValue, std::less<>>;

class VQExpressionArgumentDelegate {
public:
    virtual ~VQExpressionArgumentDelegate() = default;
    virtual std::shared_ptr<VQExpressionCallbackFunction> callbackFunction(const std::string& name) = 0;
};

class VQExpressionArgument {
public:
    VQExpressionArgument() = default;
    VQExpressionArgument(VQArgumentMap arguments, std::shared_ptr<const VQFunctionDefinitions> functions);
    static VQExpressionArgument argumentList(VQArgumentMap arguments) { return {std::move(arguments), nullptr}; }
    static VQExpressionArgument argumentListFunctions(VQArgumentMap arguments,
                                                      std::shared_ptr<const VQFunctionDefinitions> functions) {
        return {std::move(arguments), std::move(functions)};
    }
    static VQExpressionArgument singleArgumentWithValue(const std::string& name, const VQExprValue& value);

    // The shared table of known constants, built once.
    static const std::map<std::string, double, std::less<>>& knownConstants();
    static bool isKnownConstant(std::string_view name);

    // The caller's value, else the known constant, else none.
    VQExprValue argumentByName(std::string_view name) const;
    const VQArgumentMap& arguments() const { return argumentsFromUser_; }
    const std::shared_ptr<const VQFunctionDefinitions>& knownFunctions() const { return knownFunctions_; }

    // Without a delegate this reports "Not set" and gives none.
    std::shared_ptr<VQExpressionCallbackFunction> callbackFunction(const std::string& name) const;
    void setDelegate(VQExpressionArgumentDelegate* delegate) { delegate_ = delegate; }

private:
    VQArgumentMap argumentsFromUser_;
    std::shared_ptr<const VQFunctionDefinitions> knownFunctions_;
    VQExpressionArgumentDelegate* delegate_ = nullptr;  // not owned
};
