/*
 * Resolves the names of an expression to values and passes requests for callback objects to a
 * delegate. Lookup tries the caller's map before the constant table, so a caller may redefine a
 * name such as "e" for one evaluation. The table is shared by all instances, while the map and the
 * delegate pointer belong to each one.
 */
#include "shared/VQExpression/Handlers/VQExpressionArgument.h"

#include <cmath>
#include <limits>

#include "shared/Support/Errors/VQMessageCenter.h"

VQExpressionArgument::VQExpressionArgument(VQArgumentMap arguments,
                                           std::shared_ptr<const VQFunctionDefinitions> functions)
    : argumentsFromUser_(std::move(arguments)), knownFunctions_(std::move(functions)) {}

VQExpressionArgument VQExpressionArgument::singleArgumentWithValue(const std::string& name, const VQExprValue& value) {
    VQArgumentMap map;
    // An empty name or a none value leaves the map empty, so a later lookup of that name falls
    // through to the constants.
    if (!name.empty() && !value.isNone()) map.emplace(name, value);
    return VQExpressionArgument(std::move(map), nullptr);
}

const std::map<std::string, double, std::less<>>& VQExpressionArgument::knownConstants() {
    // The static is initialised on first use and never changed, so the reference returned stays
    // valid. Names are case-sensitive: "Inf" and "inf" are both listed, "INF" is not.
    static const std::map<std::string, double, std::less<>> constants = [] {
        const double pi = 3.141592653589793;
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return std::map<std::string, double, std::less<>>{
            {"pi", pi},   {"\u03C0", pi}, {"e", 2.718281828459045},   {"Inf", inf},
            {"inf", inf}, {"\u221E", inf}, {"nan", nan},              {"NaN", nan},
            {"\u02DA", 0.017453292519943295}, {"\u00B0", 0.017453292519943295}};
    }();
    return constants;
}

bool VQExpressionArgument::isKnownConstant(std::string_view name) {
    const auto& c = knownConstants();
    // The transparent comparator std::less<> lets find take the string_view without building a
    // string.
    return c.find(name) != c.end();
}

VQExprValue VQExpressionArgument::argumentByName(std::string_view name) const {
    if (auto it = argumentsFromUser_.find(name); it != argumentsFromUser_.end()) return it->second;
    const auto& c = knownConstants();
    if (auto it = c.find(name); it != c.end()) return VQExprValue(it->second);
    return {};
}

std::shared_ptr<VQExpressionCallbackFunction> VQExpressionArgument::callbackFunction(const std::string& name) const {
    // The delegate is a plain pointer, so whoever sets it must keep it alive for as long as
    // callbacks may be requested.
    if (!delegate_) {
        VQMessageCenter::seriousErrorMessage(std::string("Not set"));
        return nullptr;
    }
    return delegate_->callbackFunction(name);
}
