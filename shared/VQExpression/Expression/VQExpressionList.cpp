/*
 * Keeps several nodes as one and applies each operation entry by entry. The rewriting methods
 * share mapEntries, which builds a new list and gives up as a whole when one entry fails.
 * Evaluation gathers one value per entry into a list output, which function calls bind by
 * position.
 */
#include "shared/VQExpression/Expression/VQExpressionList.h"

#include <algorithm>

#include "shared/VQExpression/Handlers/VQExpressionListOutput.h"

// Entries of depth 1 and 3 give a list of depth 4. An empty list has depth 1 and counts as
// simplified; a null entry prevents the mark.
VQExpressionList::VQExpressionList(std::vector<VQNodePtr> list) : expressionList_(std::move(list)) {
    int32_t deepest = 0;
    bool simplified = true;  // simplifying a list simplifies its entries one by one
    for (const auto& e : expressionList_) {
        deepest = std::max(deepest, depthOf(e));
        simplified = simplified && e && e->isSimplified();
    }
    setDepth(deepest + 1);
    setSimplified(simplified);
}

std::shared_ptr<const VQExpressionList> VQExpressionList::createFromList(std::vector<VQNodePtr> list) {
    auto node = std::make_shared<const VQExpressionList>(std::move(list));
    // The constructor works out the depth, so the limit can be tested only afterwards.
    return node->depth() > kMaximumDepth ? nullptr : node;
}

template <class F>
VQNodePtr VQExpressionList::mapEntries(F f) const {
    std::vector<VQNodePtr> entries;
    entries.reserve(expressionList_.size());
    for (const auto& e : expressionList_) {
        // A null entry fails like a failed rewrite. Skipping it would shift the entries after it
        // to other argument positions.
        VQNodePtr r = e ? f(*e) : nullptr;
        if (!r) return nullptr;
        entries.push_back(std::move(r));
    }
    return createFromList(std::move(entries));
}

VQNodePtr VQExpressionList::simplify() const {
    if (isSimplified()) return self();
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
        // Stops at the first entry without a value, so later entries are not evaluated.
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

size_t VQExpressionList::memoryUsed() const {
    size_t total = 8;
    for (const auto& e : expressionList_)
        if (e) total += e->memoryUsed();
    return total;
}

// One entry without a partial leaves the whole list without one.
VQNodePtr VQExpressionList::partial(const std::string& variable) const {
    return mapEntries([&variable](const VQExpressionManipulation& e) { return e.partial(variable); });
}
