#include "shared/VQExpression/Expression/VQExpressionList.h"

#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

template <class F>
VQNodePtr VQExpressionList::mapEntries(F f) const {
    std::vector<VQNodePtr> entries;
    entries.reserve(expressionList_.size());
    for (const auto& e : expressionList_) {
        VQNodePtr r = e ? f(*e) : nullptr;
        if (!r) return nullptr;
        entries.push_back(std::move(r));
    }
    return createFromList(std::move(entries));
}

VQNodePtr VQExpressionList::simplify() const {
    return mapEntries([](const VQExpressionManipulation& e) { return e.simplify(); });
}

VQNodePtr VQExpressionList::insertValues(const VQNodeMap& values) const {
    return mapEntries([&values](const VQExpressionManipulation& e) { return e.insertValues(values); });
}

VQNodePtr VQExpressionList::insertFunctions(const VQFunctionDefinitions& definitions) const {
    return mapEntries([&definitions](const VQExpressionManipulation& e) { return e.insertFunctions(definitions); });
}

VQExprValue VQExpressionList::evaluateExpression(const VQExpressionArgument& context,
                                             VQExpressionEvaluationErrorHandler* errors) const {
    std::vector<VQExprValue> values;
    values.reserve(expressionList_.size());
    for (const auto& e : expressionList_) {
        if (!e) return {};
        VQExprValue v = e->evaluateExpression(context, errors);
        if (v.isNone()) return {};
        if (v.isList()) {
            VQEvaluationError(errors, "Can't have nested lists, i.e. (0,(1,2))");
            return {};
        }
        values.push_back(std::move(v));
    }
    return VQExprValue(VQExpressionListOutput::createFromList(std::move(values)));
}

void VQExpressionList::addTokensForConstantToArray(const std::string& name, std::vector<VQTokenPtr>& tokens) const {
    for (const auto& e : expressionList_)
        if (e) e->addTokensForConstantToArray(name, tokens);
}

std::string VQExpressionList::description() const {
    std::string s;
    for (size_t i = 0; i < expressionList_.size(); ++i) {
        if (i) s += ",";
        if (expressionList_[i]) s += expressionList_[i]->description();
    }
    return s;
}

size_t VQExpressionList::memoryUsed() const {
    size_t total = 8;
    for (const auto& e : expressionList_)
        if (e) total += e->memoryUsed();
    return total;
}
